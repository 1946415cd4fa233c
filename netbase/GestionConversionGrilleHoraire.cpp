// The old grid and the positions of the courses to place again.
#include "netbase/GestionConversionGrilleHoraire.h"

namespace kc {

TGestionConversionGrilleHoraire::TGestionConversionGrilleHoraire(TypeEnsembleJoursKC joursOuvres,
                                                                 int32_t placesParJour, int32_t placesParHeure)
    : FPlacesParJourAConvertir(placesParJour), FPlacesParHeureAConvertir(placesParHeure) {
  FJoursOuvresAConvertir.SetValeur(joursOuvres);
  FNONPLACEAConvertir = placesParJour * FJoursOuvresAConvertir.Count();
}

void TGestionConversionGrilleHoraire::SetInfosDeReplacement(uint32_t identCours, const TypeInfosPositionCours& infos) {
  FInfosReplacementCours[identCours] = infos;
}

bool TGestionConversionGrilleHoraire::GetInfosDeReplacement(uint32_t identCours, TypeInfosPositionCours& infos) const {
  auto it = FInfosReplacementCours.find(identCours);
  if (it == FInfosReplacementCours.end()) return false;
  infos = it->second;
  return true;
}

TGestionConversionGrilleHoraire* GetGestionConversionGrilleHoraire(const TBaseXi* base) {
  return base ? base->GetObjetParClasse<TGestionConversionGrilleHoraire>() : nullptr;
}

}  // namespace kc
