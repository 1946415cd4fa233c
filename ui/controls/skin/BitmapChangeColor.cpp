#include "ui/controls/skin/BitmapChangeColor.h"

#include <QImage>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "ui/controls/Graphique.h"
#include "ui/controls/skin/JeuxCouleurs.h"

namespace kc::ui {

namespace recoloration_bitmap {

constexpr uint32_t kBlanc = 0xFFFFFF;
constexpr uint32_t kNoir = 0;
// The fourth byte of an opaque pixel of a bitmap (QImage's Format_RGB32):
// painting a bitmap takes that byte as the pixel's alpha, so 0 there would
// make a recoloured pixel vanish once drawn.
constexpr uint8_t kOctetOpaque = 0xFF;

// Pixel to pixel (all four bytes) during one run, a direct-mapped memo in
// front of the table, whose look-up (a binary search) costs several times
// the rest of a pixel's work. Every slot starts with a pair known to be
// right (the first pixel's), so a slot is never empty: a pixel either meets
// its own pair or is recoloured through the table and takes the slot.
class TMemoPixels {
 public:
  struct TCase {
    uint32_t Avant;
    uint32_t Apres;
  };
  // About one slot for 16 pixels, from 16 to 65,536 slots (512 KB).
  TMemoPixels(size_t nombrePixels, TCase premier) {
    const size_t cases = std::bit_ceil(std::clamp<size_t>(nombrePixels / 16, 16, 65536));
    FDecalage = 32 - std::countr_zero(cases);
    FCases.assign(cases, premier);
  }
  TCase& Case(uint32_t avant) { return FCases[(avant * 0x9E3779B1u) >> FDecalage]; }

 private:
  std::vector<TCase> FCases;
  int FDecalage;
};

}  // namespace recoloration_bitmap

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
  if (couleur == recoloration_bitmap::kBlanc || couleur == recoloration_bitmap::kNoir) return;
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
  pixel.Reserved = recoloration_bitmap::kOctetOpaque;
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
    const auto avant = std::bit_cast<uint32_t>(pixel[0]);
    ChangerPixel(pixel[0]);
    recoloration_bitmap::TMemoPixels memo(nombre, {avant, std::bit_cast<uint32_t>(pixel[0])});
    for (size_t i = 1; i < nombre; ++i) {
      const auto brut = std::bit_cast<uint32_t>(pixel[i]);
      recoloration_bitmap::TMemoPixels::TCase& c = memo.Case(brut);
      if (c.Avant == brut) {
        pixel[i] = std::bit_cast<TypeCouleurRGB>(c.Apres);
      } else {
        ChangerPixel(pixel[i]);
        c = {brut, std::bit_cast<uint32_t>(pixel[i])};
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  // Nothing to rebuild for the transparency: a bitmap's transparent colour
  // becomes transparent only when it is drawn (TBitmap::PourDessin).
  return true;
}

void AjouterCorrespondancesJeux(TBitmapChangeColor& changeur, const TJeuxCouleurs& source,
                                const TJeuxCouleurs& destination) {
  if (TUtilitairesCouleur::EstUnNiveauDeGris(destination.CouleurSombre)) changeur.FIgnoreGris = false;
  changeur.AjouterCouleursEnCorrespondance(source.CouleurSombre, destination.CouleurSombre);
  changeur.AjouterCouleursEnCorrespondance(source.CouleurFoncee, destination.CouleurFoncee);
  changeur.AjouterCouleursEnCorrespondance(source.CouleurMoyen2, destination.CouleurMoyen2);
  changeur.AjouterCouleursEnCorrespondance(source.CouleurMoyen1, destination.CouleurMoyen1);
  changeur.AjouterCouleursEnCorrespondance(source.CouleurClaire, destination.CouleurClaire);
  changeur.AjouterCouleursEnCorrespondance(source.CouleurLegere, destination.CouleurLegere);
  changeur.AjouterCouleursEnCorrespondance(source.CouleurLight, destination.CouleurLight);
}

}  // namespace kc::ui
