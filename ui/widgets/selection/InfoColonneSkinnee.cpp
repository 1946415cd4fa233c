/*
 * Gives grid columns their common drawing helpers and packs the parameters of cell and edit calls
 * into structures. A caller fills a structure with an Initialiser method, works on it, then copies
 * the results back with the matching Restituer method. Drawing goes to the canvas supplied by
 * GetCanvasDeDessin and is skipped when there is none.
 */
#include "ui/widgets/selection/InfoColonneSkinnee.h"

#include "ui/controls/Canevas.h"
#include "ui/controls/TexteCellule.h"
#include "ui/controls/list/SkinListe.h"

namespace kc::ui {

TColor TNvInfoColonneClientGraphique::GetCouleurNonEditable() const { return 0x808080; }

void TNvInfoColonneClientGraphique::InitialiserParametresEdition(TypeInfosEdition& AInfosEdition, int ACol, int ARow,
                                                                 TypeToucheDeValidation AToucheFinale,
                                                                 bool AContinuerEdition, bool ATrier) {
  AInfosEdition = TypeInfosEdition{ACol, ARow, AToucheFinale, AContinuerEdition, ATrier};
}

void TNvInfoColonneClientGraphique::InitialiserParametresCellule(TypeInfosCellule& AInfosCellule, int ACol, int ARow,
                                                                 const TRect& ARect, TListVespraDrawState AState) {
  AInfosCellule = TypeInfosCellule{ACol, ARow, ARect, AState};
}

// Only the final key and the wish to continue come back; changes made to the column, row or sort
// flag in the structure stay there.
void TNvInfoColonneClientGraphique::RestituerParametresEdition(TypeToucheDeValidation& AToucheFinale,
                                                               bool& AContinuerEdition,
                                                               const TypeInfosEdition& AInfosEdition) {
  AToucheFinale = AInfosEdition.ToucheFinale;
  AContinuerEdition = AInfosEdition.ContinuerEdition;
}

void TNvInfoColonneClientGraphique::RestituerParametresCellule(TRect& ARect, const TypeInfosCellule& AInfosCellule) {
  ARect = AInfosCellule.Rect;
}

void TNvInfoColonneClientGraphique::AfficherTitre(const TRect& ARect, const std::string& AChaine) const {
  TCanvas* canevas = GetCanvasDeDessin();
  if (canevas == nullptr) return;
  // The canvas's present colours are passed on, so only the bold style differs from what the
  // caller had set.
  AfficherTitreEnCouleurSurFondEnCouleur(ARect, AChaine, canevas->Font.Color, canevas->Brush.Color);
}

void TNvInfoColonneClientGraphique::AfficherTitreEnCouleurSurFondEnCouleur(const TRect& ARect,
                                                                           const std::string& AChaine,
                                                                           TColor ACouleurTexte,
                                                                           TColor ACouleurFond) const {
  TCanvas* canevas = GetCanvasDeDessin();
  if (canevas == nullptr) return;
  // Style and colours are set on the shared canvas and not restored here, so later drawing must
  // set its own.
  canevas->Font.Style = fsBold;
  canevas->Font.Color = ACouleurTexte;
  canevas->Brush.Color = ACouleurFond;
  // A column not attached to a grid draws its title as enabled.
  const bool actif = VespraStringList == nullptr || VespraStringList->isEnabled();
  DessinerTitreCentre(*canevas, ARect, AChaine, actif);
}

void TNvInfoColonneClientGraphique::AfficherChaine(const TypeInfosCellule& AInfosCellule, bool ACouleurNonEditable,
                                                   const std::string& ATexte, uint32_t AFormat) const {
  TCanvas* canevas = GetCanvasDeDessin();
  if (canevas == nullptr) return;
  // A selected cell keeps the brush already set, so the selection stays visible on cells that
  // cannot be edited.
  if (ACouleurNonEditable && (AInfosCellule.State & gdSelected) == 0) canevas->Brush.Color = GetCouleurNonEditable();
  DessinerTexteCellule(*canevas, AInfosCellule.Rect, 2, AFormat, ATexte, 2);
}

// Takes the colour from the list skin of the attached grid instead of the fixed grey 0x808080; it
// is asked for at each call and not stored here.
TColor TNvInfoColonneSkinnee::GetCouleurNonEditable() const {
  return TNvSkinListe::GetCouleurLegereListe(VespraStringList);
}

}  // namespace kc::ui
