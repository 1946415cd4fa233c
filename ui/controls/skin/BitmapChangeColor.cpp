#include "ui/controls/skin/BitmapChangeColor.h"

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "ui/controls/Graphique.h"

namespace kc::ui {

namespace {

constexpr uint32_t kBlanc = 0xFFFFFF;
constexpr uint32_t kNoir = 0;
// The fourth byte of an opaque pixel of a bitmap (QImage's Format_RGB32):
// painting a bitmap takes that byte as the pixel's alpha, so 0 there would
// make a recoloured pixel vanish once drawn.
constexpr uint8_t kOctetOpaque = 0xFF;

}  // namespace

TBitmapChangeColor::TBitmapChangeColor() : FAssociationCouleurs(0, false) {}

void TBitmapChangeColor::AjouterCouleursEnCorrespondance(TColor source, TColor destination) {
  FAssociationCouleurs.SetValeur(static_cast<uint32_t>(source), static_cast<uint32_t>(destination));
}

TColor TBitmapChangeColor::GetColorTransparent() const { return TUtilitairesCouleur::SetRGB(FColorTransparent); }

void TBitmapChangeColor::SetColorTransparent(TColor couleur) { FColorTransparent = TUtilitairesCouleur::GetRGB(couleur); }

void TBitmapChangeColor::ConstruireCourbes() {
  uint32_t source = 0;
  for (bool encore = FAssociationCouleurs.PremiereCle(source); encore; encore = FAssociationCouleurs.CleSuivante(source)) {
    const uint32_t destination = FAssociationCouleurs.GetValeur(source);
    double teinteS, saturationS, valeurS, teinteD, saturationD, valeurD;
    TUtilitairesCouleur::RGBtoHSV(static_cast<int32_t>(source), teinteS, saturationS, valeurS);
    TUtilitairesCouleur::RGBtoHSV(static_cast<int32_t>(destination), teinteD, saturationD, valeurD);
    FCourbeValeur.AjoutePoint(valeurS, valeurD);
    FCourbeSaturation.AjoutePoint(saturationS, saturationD);
    if (FTeinte == 0) FTeinte = teinteD;
  }
  for (TDroitesParMorceaux* courbe : {&FCourbeValeur, &FCourbeSaturation}) {
    courbe->AjoutePoint(0, 0);
    courbe->AjoutePoint(100, 100);
  }
}

void TBitmapChangeColor::ChangerPixel(TypeCouleurRGB& pixel) {
  if (FTransparent && TUtilitairesCouleur::CouleursIdentique(pixel, FColorTransparent)) return;
  if (FIgnoreGris && TUtilitairesCouleur::EstUnNiveauDeGris(pixel)) return;
  const auto couleur = static_cast<uint32_t>(TUtilitairesCouleur::SetRGB(pixel));
  if (couleur == kBlanc || couleur == kNoir) return;
  // A stored partner is never 0 (0 means absence), so one look-up tells
  // both whether the colour is known and its partner.
  uint32_t partenaire = FAssociationCouleurs.GetValeur(couleur);
  if (partenaire == 0) {
    if (FChangeSeulementCouleursDuJeuDeCouleur) return;
    double teinte, saturation, valeur, nouvelleSaturation, nouvelleValeur;
    TUtilitairesCouleur::RGBtoHSV(static_cast<int32_t>(couleur), teinte, saturation, valeur);
    if (!FCourbeValeur.CalculeYFromX(valeur, nouvelleValeur) ||
        !FCourbeSaturation.CalculeYFromX(saturation, nouvelleSaturation))
      return;
    partenaire = static_cast<uint32_t>(TUtilitairesCouleur::HSVtoRGB(FTeinte, nouvelleSaturation, nouvelleValeur));
    // A colour computed as black is not kept (0 is the table's absence): it
    // is computed again for each of its pixels, to the same result.
    FAssociationCouleurs.SetValeur(couleur, partenaire);
  }
  pixel = TUtilitairesCouleur::GetRGB(static_cast<int32_t>(partenaire));
  pixel.Reserved = kOctetOpaque;
}

bool TBitmapChangeColor::ChangeImage(TBitmap& bitmap) {
  const int largeur = bitmap.Width();
  const int hauteur = bitmap.Height();
  if (largeur <= 0 || hauteur <= 0) return false;
  if (bitmap.Image().format() != QImage::Format_RGB32)
    bitmap.Image() = bitmap.Image().convertToFormat(QImage::Format_RGB32);
  try {
    if (FCourbeValeur.NombrePoints() == 0) ConstruireCourbes();
    // The rows of a Format_RGB32 picture follow one another without padding
    // (four bytes a pixel), bottom-up or top-down: one run of width × height
    // pixels from the lower of the first and last rows' addresses.
    TypeCouleurRGB* premiere = bitmap.ScanLine(0);
    TypeCouleurRGB* derniere = bitmap.ScanLine(hauteur - 1);
    TypeCouleurRGB* pixel = std::min(premiere, derniere);
    const size_t nombre = static_cast<size_t>(largeur) * static_cast<size_t>(hauteur);
    for (size_t i = 0; i < nombre; ++i) ChangerPixel(pixel[i]);
  } catch (const std::exception&) {
    return false;
  }
  // Nothing to rebuild for the transparency: a bitmap's transparent colour
  // becomes transparent only when it is drawn (TBitmap::PourDessin).
  return true;
}

}  // namespace kc::ui
