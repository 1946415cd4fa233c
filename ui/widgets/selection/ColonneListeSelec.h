#pragma once
// The columns of a selection list: each knows its identifier (-1 the check
// column) and hands its drawing and in-place editing to the list.

#include <string>

#include "ui/widgets/selection/InfoColonneSkinnee.h"

namespace kc::ui {

class TListeSelec;

class TColonneListeSelec : public TNvInfoColonneSkinnee {
 public:
  TColonneListeSelec(TListeSelec* liste, int id, const std::string& nom, int largeur, const std::string& titre);
  const int Id;

  bool GetEditable() const override;
  void DessinerCellule(int ACol, int ARow, TRect& ARect, TListVespraDrawState AState) override;
  void DessinerCelluleTitre(int ACol, int ARow, TRect& ARect, TListVespraDrawState AState) override;
  void DessinerCelluleCreation(int ACol, int ARow, TRect& ARect, TListVespraDrawState AState) override;
  void AppliquerProcedureEdition(int ACol, int ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

 private:
  TListeSelec* FListe;
};

}  // namespace kc::ui
