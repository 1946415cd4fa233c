#pragma once
// Recolours a bitmap in place from a table of colour correspondences: a
// colour of the table takes its partner; any other colour takes the hue of
// the destinations and a value and a saturation read from two
// piecewise-linear curves through the correspondences' (source, destination)
// values and saturations, from (0, 0) to (100, 100). The transparent colour,
// white, black and (unless switched off) grey levels are left alone. The
// table also caches every colour computed, so each distinct colour of a
// bitmap is converted once.

#include "core/base/UtilitairesCouleur.h"
#include "core/object/AssociationCardinalCardinal.h"
#include "model/Couleur.h"
#include "ui/controls/skin/DroitesParMorceaux.h"

namespace kc::ui {

class TBitmap;
struct TJeuxCouleurs;

class TBitmapChangeColor {
 public:
  TBitmapChangeColor();
  TBitmapChangeColor(const TBitmapChangeColor&) = delete;
  TBitmapChangeColor& operator=(const TBitmapChangeColor&) = delete;

  // Declares that `source` becomes `destination` (colour values); a
  // destination 0 removes the source, 0 being the table's absence.
  void AjouterCouleursEnCorrespondance(TColor source, TColor destination);
  TColor GetColorTransparent() const;
  void SetColorTransparent(TColor couleur);

  // Recolours the bitmap's pixels in place. False for an empty bitmap (left
  // as it is) and when the run stops on an error (the pixels done stay
  // changed). Builds the curves on the first call.
  bool ChangeImage(TBitmap& bitmap);

  // Pixels of the transparent colour are left alone.
  bool FTransparent = true;
  // Grey levels are left alone.
  bool FIgnoreGris = true;
  // Only the table's source colours are changed.
  bool FChangeSeulementCouleursDuJeuDeCouleur = false;
  // The hue of the computed colours; 0 until set, then taken from the
  // destinations when the curves are built.
  double FTeinte = 0;

  // Source to destination colour values, computed colours included.
  TAssociationCardinalCardinal& AssociationCouleurs() { return FAssociationCouleurs; }
  const TDroitesParMorceaux& CourbeValeur() const { return FCourbeValeur; }
  const TDroitesParMorceaux& CourbeSaturation() const { return FCourbeSaturation; }

 private:
  void ConstruireCourbes();
  // The pixel recoloured in place.
  void ChangerPixel(TypeCouleurRGB& pixel);

  TypeCouleurRGB FColorTransparent{255, 0, 255, 0};
  TDroitesParMorceaux FCourbeValeur;
  TDroitesParMorceaux FCourbeSaturation;
  TAssociationCardinalCardinal FAssociationCouleurs;
};

// Declares every colour of one set as becoming the same colour of the other
// (CouleurLegere2 excepted); grey levels are changed too when the
// destination's darkest colour is a grey.
void AjouterCorrespondancesJeux(TBitmapChangeColor& changeur, const TJeuxCouleurs& source,
                                const TJeuxCouleurs& destination);

}  // namespace kc::ui
