/*
 * Turns a user parameter, given as an enumeration value or by name, into the three-part path of
 * its event.
 */
#include "model/EvenementUtilitaire.h"

#include <array>

namespace kc {

namespace {

// The enumeration value is the index, so both lists must keep the same order: FiltrageDonnees is 6
// and picks the seventh string.
const std::array<std::string, kNombreEvenementsParametreUtilisateur> kNomsParametres = {
    "DomaineAffichage",
    "PlacementSurJourFerie",
    "AutorisationModifCoursVerrouilles",
    "OccupationCompterJoursFeries",
    "OccupationCompterCoursNonPlaces",
    "OccupationCompterCoursNonPlacables",
    "FiltrageDonnees",
    "ChangementLangue",
    "SauvegardeClientModeExclusif",
    "GenreLibelleGrille",
    "HoraireVisibleEcranZuz",
    "HoraireVisibleEcranPlanning",
    "SequenceVisibleEcranZuz",
    "SequenceVisibleEcranPlanning",
    "CoursAAfficherRessourceLiee",
};

}  // namespace

const std::string& TEvenementUtilitaire::NomParametreUtilisateur(TypeEvemementParametreUtilisateur parametre) {
  const auto i = static_cast<size_t>(parametre);
  // A number cast from outside the enumeration raises std::out_of_range; a negative one becomes a
  // huge size_t and is refused too.
  return kNomsParametres.at(i);
}

std::vector<std::string> TEvenementUtilitaire::EvenementParametreUtilisateur(const std::string& nomParametre,
                                                                             TypeOperation operation) {
  return {cRacineEvenementsParametreUtilisateur, TPublisherStd::NomOperation(operation), nomParametre};
}

}  // namespace kc
