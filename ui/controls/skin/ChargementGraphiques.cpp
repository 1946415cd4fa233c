/*
 * Produces pictures from resources and writes text over them. ChargerGraphic picks the ordinary or
 * the variant resource and falls back to a small picture; EcrireTexte then draws on the result,
 * through a magenta-backed bitmap when the picture is not a bitmap itself;
 * TTraitementImageEcriture chains the two. The variant set and the mode are read at each load, so
 * changing them affects later loads, not pictures already made.
 */
#include "ui/controls/skin/ChargementGraphiques.h"

#include <QImage>
#include <QRgb>

#include <exception>
#include <set>
#include <utility>

#include "platform/Casse.h"

namespace kc::ui {

namespace chargement_graphiques {

// The declared variants' keys in upper case, made on first use.
std::set<std::string>& VariantesDaltonien() {
  // A static local is built on the first call, so a declaration made while other globals are still
  // being initialised finds a usable set.
  static std::set<std::string> variantes;
  return variantes;
}

bool ModeDaltonienActif = false;

constexpr QRgb kMagentaOpaque = 0xFFFF00FFu;
constexpr QRgb kMagentaTransparent = 0x00FF00FFu;

// Every magenta pixel of the picture made transparent, its colour kept.
void MagentaTransparent(QImage& image) {
  // The loop below reads each pixel as 32 bits of unpremultiplied ARGB; in another format the
  // comparison, or even the pixel size, would not match.
  if (image.format() != QImage::Format_ARGB32) image.convertTo(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (ligne[x] == kMagentaOpaque) ligne[x] = kMagentaTransparent;
  }
}

// The text centred on the bitmap, glyphs only.
void EcrireSurBitmap(TBitmap& bitmap, const std::string& texte, const TFont& police) {
  TCanvas canevas(bitmap.Image());
  canevas.Brush.Style = TBrushStyle::bsClear;
  canevas.ModeFond = TModeFond::Transparent;
  canevas.Font = police;
  const TSize etendue = canevas.TextExtent(texte);
  // Each half is rounded down separately: a text 31 wide on a bitmap 20 wide starts at 10 - 15 =
  // -5 and overflows on both sides.
  canevas.TextOut(bitmap.Width() / 2 - etendue.cx / 2, bitmap.Height() / 2 - etendue.cy / 2, texte);
}

}  // namespace chargement_graphiques

using namespace chargement_graphiques;

std::string CleGraphique(const TClasseGraphique& classe, const std::string& nom) {
  return std::string(classe.Nom) + "-#" + nom;
}

void DeclarerVarianteDaltonien(const TClasseGraphique& classe, const std::string& nom) {
  VariantesDaltonien().insert(platform::MajusculesAscii(CleGraphique(classe, nom)));
}

bool EstVarianteDaltonien(const std::string& cle) {
  return VariantesDaltonien().contains(platform::MajusculesAscii(cle));
}

bool ModeDaltonien() { return ModeDaltonienActif; }

void SetModeDaltonien(bool actif) { ModeDaltonienActif = actif; }

std::unique_ptr<TGraphic> ChargerGraphic(const TClasseGraphique& classe, const std::string& nom) {
  // The key holds the ordinary name; the prefix is added only to the resource name. A declared
  // variant that fails to load ends in the 2 x 2 picture, with no second try under the ordinary
  // name.
  const bool variante = ModeDaltonienActif && EstVarianteDaltonien(CleGraphique(classe, nom));
  std::unique_ptr<TGraphic> graphic = classe.Creer();
  if (graphic->ChargerRessource(variante ? "Daltonien" + nom : nom)) return graphic;
  try {
    if (dynamic_cast<TNvPngImage*>(graphic.get()) != nullptr)
      graphic->Assign(TBitmap(2, 2));
    else
      graphic->SetSize(2, 2);
  } catch (const std::exception&) {
    // The picture is returned as it is: loading never fails.
  }
  return graphic;
}

void EcrireTexte(TGraphic& graphic, const std::string& texte, const std::string& fontName, TFontStyles fontStyle,
                 TColor fontColor, unsigned fontSize) {
  if (graphic.Empty()) return;  // nothing to write on
  const TFont police{fontName, static_cast<int>(fontSize), fontColor, fontStyle};
  if (auto* bitmap = dynamic_cast<TBitmap*>(&graphic)) {
    EcrireSurBitmap(*bitmap, texte, police);
    return;
  }
  TBitmap bitmap(graphic.Width(), graphic.Height());
  {
    // The inner block ends this canvas before EcrireSurBitmap opens another on the same image.
    TCanvas canevas(bitmap.Image());
    canevas.Brush.Color = clFuchsia;
    canevas.Brush.Style = TBrushStyle::bsSolid;
    canevas.FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
    canevas.Draw(0, 0, graphic);
  }
  EcrireSurBitmap(bitmap, texte, police);
  graphic.Assign(bitmap);
  // Must follow Assign, which replaces the picture being edited here. The match is exact: text in
  // pure fuchsia turns transparent too, while a pixel merely blended with magenta keeps its alpha.
  if (dynamic_cast<TNvPngImage*>(&graphic) != nullptr) MagentaTransparent(graphic.Image());
}

TTraitementImage::~TTraitementImage() = default;

// Keeps the address of classGraphic, not a copy, so the kind must outlive this object.
TTraitementImageEcriture::TTraitementImageEcriture(const TClasseGraphique& classGraphic, std::string nomRessource,
                                                   std::string texte, std::string fontName, unsigned fontSize,
                                                   TColor fontColor, TFontStyles fontStyle)
    : FClassGraphic(&classGraphic),
      FTexte(std::move(texte)),
      FNomRessource(std::move(nomRessource)),
      FFontName(std::move(fontName)),
      FFontSize(fontSize),
      FFontColor(fontColor),
      FFontStyle(fontStyle) {}

std::unique_ptr<TGraphic> TTraitementImageEcriture::Traitement() {
  // Loaded afresh at each call, so texts from earlier calls do not pile up.
  std::unique_ptr<TGraphic> graphic = ChargerGraphic(*FClassGraphic, FNomRessource);
  EcrireTexte(*graphic, FTexte, FFontName, FFontStyle, FFontColor, FFontSize);
  return graphic;
}

void TNvPngImage::InitTransparentBitmap(TBitmap& bitmap, TColor couleurTransparente) const {
  bitmap.SetSize(Width(), Height());
  if (!Empty()) {
    // The canvas is this call's own: no brush of the caller's to restore.
    TCanvas canevas(bitmap.Image());
    // Where the drawing leaves the background untouched this colour remains, and it is the one
    // declared transparent below.
    canevas.Brush.Color = couleurTransparente;
    canevas.Brush.Style = TBrushStyle::bsSolid;
    canevas.FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
    canevas.Draw(0, 0, *this);
  }
  bitmap.TransparentColor = couleurTransparente;
  bitmap.Transparent = true;
}

}  // namespace kc::ui
