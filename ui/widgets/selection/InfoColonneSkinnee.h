#pragma once
// The column descriptors of the skinned lists. Windows derive their columns
// from TNvInfoColonneSkinnee and draw and edit with the helpers of
// TNvInfoColonneClientGraphique, in the house style:
//  - AfficherTitre: bold, centred, engraved on a disabled list;
//  - AfficherChaine: the cell filled and its text written with 2 pixels of
//    side and top margin; a non-editable cell that is not selected is
//    filled in GetCouleurNonEditable (grey 128,128,128; for a skinned
//    column the skin's CouleurLegere, white without a skinned list).
// Everything is drawn on the list's drawing canvas, so that the list's text
// export reads exactly what these helpers write.
#include <string>

#include "ui/controls/list/ListeChaines.h"

namespace kc::ui {

struct TypeInfosCellule {
  int Col = 0;
  int Row = 0;
  TRect Rect;
  TListVespraDrawState State = 0;
};

struct TypeInfosEdition {
  int Col = 0;
  int Row = 0;
  TypeToucheDeValidation ToucheFinale = tvAucune;
  bool ContinuerEdition = false;
  // The list must be sorted again after the edit.
  bool Trier = false;
};

class TNvInfoColonneClientGraphique : public TInfoColonne {
 public:
  using TInfoColonne::TInfoColonne;

  // Grey (RGB 128, 128, 128).
  virtual TColor GetCouleurNonEditable() const;

  static void InitialiserParametresEdition(TypeInfosEdition& AInfosEdition, int ACol, int ARow,
                                           TypeToucheDeValidation AToucheFinale, bool AContinuerEdition,
                                           bool ATrier);
  static void InitialiserParametresCellule(TypeInfosCellule& AInfosCellule, int ACol, int ARow, const TRect& ARect,
                                           TListVespraDrawState AState);
  static void RestituerParametresEdition(TypeToucheDeValidation& AToucheFinale, bool& AContinuerEdition,
                                         const TypeInfosEdition& AInfosEdition);
  static void RestituerParametresCellule(TRect& ARect, const TypeInfosCellule& AInfosCellule);

  // The title in the canvas's current font and brush colours.
  void AfficherTitre(const TRect& ARect, const std::string& AChaine) const;
  void AfficherTitreEnCouleurSurFondEnCouleur(const TRect& ARect, const std::string& AChaine, TColor ACouleurTexte,
                                              TColor ACouleurFond) const;
  void AfficherChaine(const TypeInfosCellule& AInfosCellule, bool ACouleurNonEditable, const std::string& ATexte,
                      uint32_t AFormat) const;
};

class TNvInfoColonneSkinnee : public TNvInfoColonneClientGraphique {
 public:
  using TNvInfoColonneClientGraphique::TNvInfoColonneClientGraphique;

  // The skin's CouleurLegere of the skinned list owning the column's list.
  TColor GetCouleurNonEditable() const override;
};

}  // namespace kc::ui
