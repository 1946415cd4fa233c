/*
 * Maps export and import kinds to fixed labels by using the enumerator as an array index, so each
 * array must follow its enumeration's order.
 */
#include "model/ImportExport.h"

namespace kc {

const char* LibelleExportAsciiAutomatique(TypeExportAsciiAutomatique type) {
  static constexpr const char* kLibelles[] = {"Matieres",   "Enseignants",  "Groupes",        "Promotions",
                                              "Salles",     "Etudiants",    "Cursus",         "Cours",
                                              "Calendrier", "BaseStatutaire", "MatieresPerso.", "Parents",
                                              "Logisticiens", "Entreprises", "MaitresDeStage", "Stages"};
  // The bound keeps a value beyond the last kind from reading past the array.
  return type <= teaStage ? kLibelles[type] : "";
}

const char* LibelleImportAsciiAutomatique(TypeImportAsciiAutomatique type) {
  // "LiensTDOptions" exists for imports only, so "Parents" is 12 here but 11 among exports.
  static constexpr const char* kLibelles[] = {
      "Matieres",   "Enseignants",    "Groupes",        "Promotions",     "Salles",  "Etudiants",
      "Cursus",     "Cours",          "Calendrier",     "BaseStatutaire", "MatieresPerso.", "LiensTDOptions",
      "Parents",    "Logisticiens",   "Entreprises",    "MaitresDeStage", "Stages"};
  return type <= tiaStage ? kLibelles[type] : "";
}

}  // namespace kc
