/*
 * Forwards a list column's drawing and in-place editing to its TListeSelec. Cells, titles and the
 * creation row all reach the same list method, which receives the column's Id in place of the
 * grid's column number.
 */
#include "ui/widgets/selection/ColonneListeSelec.h"

#include "ui/widgets/selection/ListeSelec.h"

namespace kc::ui {

TColonneListeSelec::TColonneListeSelec(TListeSelec* liste, int id, const std::string& nom, int largeur,
                                       const std::string& titre)
    : TNvInfoColonneSkinnee(nom, largeur, titre), Id(id), FListe(liste) {}

bool TColonneListeSelec::GetEditable() const {
  // The check column, Id -1, is refused before the list's options and editable columns are looked
  // at.
  return Id >= 0 && (FListe->Options & oslLectureSeule) == 0 && FListe->ColonnesEditables.IndexOf(Id) >= 0;
}

void TColonneListeSelec::DessinerCellule(int, int ARow, TRect& ARect, TListVespraDrawState AState) {
  FListe->DessinerCelluleSelec(Id, ARow, ARect, AState);
}

void TColonneListeSelec::DessinerCelluleTitre(int, int ARow, TRect& ARect, TListVespraDrawState AState) {
  FListe->DessinerCelluleSelec(Id, ARow, ARect, AState);
}

void TColonneListeSelec::DessinerCelluleCreation(int, int ARow, TRect& ARect, TListVespraDrawState AState) {
  FListe->DessinerCelluleSelec(Id, ARow, ARect, AState);
}

void TColonneListeSelec::AppliquerProcedureEdition(int, int ARow, TypeToucheDeValidation& AToucheFinale,
                                                   bool& AContinuerEdition) {
  // Both answers are fixed before the list edits the cell, so editing does not move on to another
  // cell, whether the change is accepted or not.
  AToucheFinale = tvAucune;
  AContinuerEdition = false;
  const bool accepte = FListe->ModifierCellule(Id, FListe->LigneDeRangee(ARow));
  FListe->DoubleClicAutorise = accepte && (FListe->Options & oslSansSelection) == 0;
}

}  // namespace kc::ui
