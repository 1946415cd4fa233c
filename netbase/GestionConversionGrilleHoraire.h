#pragma once
// The time-grid conversion of a base being read into another week grid: the
// old grid (as the file holds it) and the positions of the courses to place
// again once the base is read. The readers find it in the data-model root's
// per-class objects and convert only when the root holds one; nothing in
// the program registers one yet.
//
// This is the part the table readers use: the old grid and the positions.
// The conversion of single places and ranges, the re-placement and the
// subscription to the base's events come with the parameter blocks' reader.

#include <cstdint>
#include <unordered_map>

#include "model/BaseXi.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/Jours.h"

namespace kc {

// Where a course stood before it was read unplaced.
struct TypeInfosPositionCours {
  int32_t Place = 0;
  TypeEtatCours Etat = TypeEtatCours::EnEchec;
  TypeDomaine Domaine;
};

class TGestionConversionGrilleHoraire {
 public:
  // The old grid: its working days, places per day and places per hour.
  TGestionConversionGrilleHoraire(TypeEnsembleJoursKC joursOuvres, int32_t placesParJour, int32_t placesParHeure);

  // Adds or replaces the course's position.
  void SetInfosDeReplacement(uint32_t identCours, const TypeInfosPositionCours& infos);
  // False when the course has none.
  bool GetInfosDeReplacement(uint32_t identCours, TypeInfosPositionCours& infos) const;

  TJoursOuvres FJoursOuvresAConvertir;
  int32_t FNONPLACEAConvertir = 0;  // old places per day x old working days
  int32_t FPlacesParJourAConvertir = 0;
  int32_t FPlacesParHeureAConvertir = 0;

 private:
  std::unordered_map<uint32_t, TypeInfosPositionCours> FInfosReplacementCours;
};

// The root's manager; null when it holds none.
TGestionConversionGrilleHoraire* GetGestionConversionGrilleHoraire(const TBaseXi* base);

}  // namespace kc
