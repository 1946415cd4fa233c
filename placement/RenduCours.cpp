/*
 * Builds the default rendering of a course and gives access to its elements by content number. The
 * constructor of the rendering sets what is shown and in which style, then the form of the names,
 * and last fills the order list. That list holds content numbers by position, which Info turns
 * back into the matching field.
 */
#include "placement/RenduCours.h"

namespace kc {

TOrdresNodeTreeControl::TOrdresNodeTreeControl(int32_t ALength)
    : FNombreElements(ALength < 0 ? 0 : ALength), FListe(static_cast<size_t>(FNombreElements)) {
  // The list is created filled with 0, which is itself a content element (impContenuDateSeance),
  // so each slot must be set to -1 to read as empty.
  Vider();
}

void TOrdresNodeTreeControl::Vider() {
  for (int32_t& e : FListe) e = -1;
}

void TOrdresNodeTreeControl::SetElement(int32_t AOrdre, int32_t AValue) {
  // Only the position is checked; the value is stored as given.
  if (AOrdre >= 0 && AOrdre < static_cast<int32_t>(FListe.size())) FListe[static_cast<size_t>(AOrdre)] = AValue;
}

TRenduCoursKC::TRenduCoursKC() {
  const auto montrer = [](TypeRenduInfoCours& info, TypeStylesPolice style) {
    info.Activer(true);
    info.Style = style;
  };
  montrer(FMatiere, {spGras});
  montrer(FSalle, {spItalique});
  montrer(FEnseignant, {});
  montrer(FDiplome, {});
  FSite.Style = {spItalique};
  FDateSeance.Style = {spSouligne};

  FRenduMatiere = FRenduDiplome = FRenduTD = FRenduOption = FRenduGroupe = {impAffLibelle};
  FRenduAutreDiplome = FRenduAutreTD = FRenduAutreOption = FRenduAutreRegroupement = {impAffLibelle};
  FRenduSalle = FRenduSalleDemandee = {impAffSalleNom};
  FRenduProf = {impAffProfNom, impAffProfCivilite};
  FRenduSite = {impAffSiteTous};
  FRenduMemo = {impAffMemoPremiereLigne};

  // Position and content number coincide at the start: order 1 holds 1, the subject.
  for (int32_t k = 0; k < kNombreContenus; ++k) FOrdreContenu.SetElement(k, k);
}

// Returns the field itself, so a change through the reference alters the rendering. An element
// added to TypeContenu needs its own case here, otherwise it falls through to the subject's
// rendering.
TypeRenduInfoCours& TRenduCoursKC::Info(TypeContenu AContenu) {
  switch (AContenu) {
    case impContenuDateSeance: return FDateSeance;
    case impContenuMatiere: return FMatiere;
    case impContenuEnseignant: return FEnseignant;
    case impContenuRegroupement: return FRegroupement;
    case impContenuAutreRegroupement: return FAutreRegroupement;
    case impContenuDiplome: return FDiplome;
    case impContenuAutreDiplome: return FAutreDiplome;
    case impContenuTD: return FTD;
    case impContenuAutreTD: return FAutreTD;
    case impContenuOption: return FOption;
    case impContenuAutreOption: return FAutreOption;
    case impContenuSalle: return FSalle;
    case impContenuSite: return FSite;
    case impContenuTypologie: return FTypologie;
    case impContenuDuree: return FDuree;
    case impContenuDureePonderee: return FDureePonderee;
    case impContenuPonderation: return FPonderation;
    case impContenuMemoLigne: return FMemoLigne;
    case impContenuMemo: return FMemo;
    case impContenuEffectif: return FEffectif;
    case impContenuNumeroSeance: return FNumeroSeance;
    case impContenuSalleDemandee: return FSalleDemandee;
  }
  return FMatiere;
}

}  // namespace kc
