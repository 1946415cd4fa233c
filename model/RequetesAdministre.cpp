/*
 * Decides whether a user or group copy may be deleted by looking up its number in the tables of
 * owned objects, courses and booking requests and testing the returned lists for emptiness. The
 * ownership and participation tests are joined in the header, so a single match is enough to block
 * deletion.
 */
#include "model/RequetesAdministre.h"

namespace kc {

bool TRequetesAdministre::EstProprietaire(uint32_t copie) {
  return !FMatieres->GetMatieresDuProprietaire(copie).empty() ||
         !FRessources->GetRessourcesDuProprietaire(copie).empty() ||
         !FEleves->GetElevesDuProprietaire(copie).empty() || !FCours->GetCoursDuProprietaire(copie).empty() ||
         !FCalendriers->GetCalendriersDuProprietaire(copie).empty() ||
         !FCursus->GetCursusDuProprietaire(copie).empty() || !FFamilles->GetFamillesDeProprietaire(copie).empty() ||
         !FModeles->GetModelesDeProprietaire(copie).empty() || !FModules->GetModulesDuProprietaire(copie).empty();
}

bool TRequetesAdministre::EstIntervenant(uint32_t copie) {
  using D = TypeDemandeurDemandeReservation;
  // The dmUtilisateur, ddrUtilisateur and User kinds go with the number, so that a reference of
  // another kind under the same number does not count.
  return !FCours->GetCoursModifiesPar(copie, TypeGenreModifiant::dmUtilisateur).empty() ||
         !FCours->GetCoursCreesPar(copie, TypeGenreModifiant::dmUtilisateur).empty() ||
         !FDemandes->GetDemandesTraiteesPar(copie, D::ddrUtilisateur).empty() ||
         !FDemandes->GetDemandesDuDemandeur(copie, D::ddrUtilisateur).empty() ||
         !FDemandes->GetDemandesTransfereesPar(copie).empty() ||
         !FDestinataires->GetRelationsDeAdministre(copie, TypeGenreAdministre::User).empty();
}

bool TRequetesAdministre::EstGroupeDestinataire(uint32_t groupe) {
  return !FDestinataires->GetRelationsDeAdministre(groupe, TypeGenreAdministre::Grp).empty();
}

bool TRequetesAdministre::GroupeSupprimable(uint32_t groupe) {
  return FCopies->GetCopiesDuGroupe(groupe).empty() && !EstGroupeDestinataire(groupe);
}

}  // namespace kc
