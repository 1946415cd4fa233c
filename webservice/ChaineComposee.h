#pragma once
// Composed messages: one French sentence listing any number of fragments
// (keys that designate nothing, types that do not exist) with the grammar of
// one, two, or three and more ("Les clés de matières 1, 2, 3 et 4 ne sont pas
// valides."). Three templates hold "$1", "$2" and "$3" where the fragments go.

#include <cstdint>
#include <string>
#include <string_view>

namespace kc {

struct TypeChaineComposee {
  uint32_t FNombreDeFragments = 0;
  // The first fragments (joined by the repeated separator), then the last two.
  std::string FChaine1, FChaine2, FChaine3;
  std::string FPrefixeUnFragment, FSuffixeUnFragment;
  std::string FPrefixeDeuxFragments, FSeparateurDeuxFragments, FSuffixeDeuxFragments;
  std::string FPrefixeNFragments, FSeparateurRepeteNFragments, FSeparateurFinalNFragments, FSuffixeNFragments;

  // Cuts the templates. The one-fragment template must hold "$1"; the second
  // "$1" then "$2"; the third "$1", "$2" then "$3" (first occurrences, in
  // that order). Raises "Erreur de format de chaine composée ..." with the
  // template that breaks its rule.
  static TypeChaineComposee Create(std::string_view formatUneChaine, std::string_view formatDeuxChaines,
                                   std::string_view formatTroisChaines);

  void AjouterFragment(std::string_view fragment);
  // The sentence; empty when no fragment was added.
  std::string EnChaine() const;
  // Raises an Exception whose message is the sentence, when there is one.
  void DeclencherExceptionSiNecessaire() const;
};

// The builders, one per kind of object: ChaineComposeeMatieresInvalides()...
// X(plural, one-key text, two-key text, three-key text).
#define KC_CHAINES_COMPOSEES(X)                                                                                      \
  X(Matieres, RS_UneMatiereInvalide, RS_DeuxMatieresInvalides, RS_TroisMatieresInvalides)                            \
  X(Modules, RS_UnModuleInvalide, RS_DeuxModulesInvalides, RS_TroisModulesInvalides)                                 \
  X(Cursus, RS_UnCursusInvalide, RS_DeuxCursusInvalides, RS_TroisCursusInvalides)                                    \
  X(Enseignants, RS_UnEnseignantInvalide, RS_DeuxEnseignantsInvalides, RS_TroisEnseignantsInvalides)                 \
  X(Promotions, RS_UnDiplomeInvalide, RS_DeuxDiplomesInvalides, RS_TroisDiplomesInvalides)                           \
  X(Partitions, RS_UnePartitionInvalide, RS_DeuxPartitionsInvalides, RS_TroisPartitionsInvalides)                    \
  X(TDOptions, RS_UnTDOptionInvalide, RS_DeuxTDOptionsInvalides, RS_TroisTDOptionsInvalides)                         \
  X(Etudiants, RS_UnEtudiantInvalide, RS_DeuxEtudiantsInvalides, RS_TroisEtudiantsInvalides)                         \
  X(Regroupements, RS_UnRegroupementInvalide, RS_DeuxRegroupementsInvalides, RS_TroisRegroupementsInvalides)         \
  X(Salles, RS_UneSalleInvalide, RS_DeuxSallesInvalides, RS_TroisSallesInvalides)                                    \
  X(Appariteurs, RS_UnAppariteurInvalide, RS_DeuxAppariteursInvalides, RS_TroisAppariteursInvalides)                 \
  X(Familles, RS_UneFamilleInvalide, RS_DeuxFamillesInvalides, RS_TroisFamillesInvalides)                            \
  X(Rubriques, RS_UneRubriqueInvalide, RS_DeuxRubriquesInvalides, RS_TroisRubriquesInvalides)                        \
  X(AbsencesEtudiants, RS_AbsenceUneAbsenceEtudiantInvalide, RS_AbsenceDeuxAbsencesEtudiantsInvalides,               \
    RS_AbsenceTroisAbsencesEtudiantsInvalides)                                                                       \
  X(Ponderations, RS_UnePonderationInvalide, RS_DeuxPonderationsInvalides, RS_TroisPonderationsInvalides)            \
  X(Cours, RS_UnCoursInvalide, RS_DeuxCoursInvalides, RS_TroisCoursInvalides)                                        \
  X(CoursAnnules, RS_UnCoursAnnuleInvalide, RS_DeuxCoursAnnuleInvalides, RS_TroisCoursAnnuleInvalides)               \
  X(Types, RS_UnTypeInvalide, RS_DeuxTypesInvalides, RS_TroisTypesInvalides)                                         \
  X(Parents, RS_UnParentInvalide, RS_DeuxParentsInvalides, RS_TroisParentsInvalides)                                 \
  X(Entreprises, RS_UneEntrepriseInvalide, RS_DeuxEntreprisesInvalides, RS_TroisEntreprisesInvalides)                \
  X(MaitresStage, RS_UnMaitreStageInvalide, RS_DeuxMaitresStageInvalides, RS_TroisMaitresStageInvalides)             \
  X(Stages, RS_UnStageInvalide, RS_DeuxStagesInvalides, RS_TroisStagesInvalides)                                     \
  X(Devoirs, RS_UnDevoirInvalide, RS_DeuxDevoirsInvalides, RS_TroisDevoirsInvalides)                                 \
  X(ModulesNotation, RS_UnModuleNotationInvalide, RS_DeuxModulesNotationInvalides, RS_TroisModulesNotationInvalides) \
  X(ServicesNotation, RS_UnServiceInvalide, RS_DeuxServicesInvalides, RS_TroisServicesInvalides)                     \
  X(CalendriersNotation, RS_UnCalendrierInvalide, RS_DeuxCalendriersInvalides, RS_TroisCalendriersInvalides)         \
  X(PeriodesNotation, RS_UnePeriodeInvalide, RS_DeuxPeriodesInvalides, RS_TroisPeriodesInvalides)                    \
  X(PeriodesHorsCalendrier, RS_UnePeriodeHCInvalide, RS_DeuxPeriodesHCInvalides, RS_TroisPeriodesHCInvalides)

#define KC_DECLARER_CHAINE_COMPOSEE(Pluriel, Un, Deux, Trois) TypeChaineComposee ChaineComposee##Pluriel##Invalides();
KC_CHAINES_COMPOSEES(KC_DECLARER_CHAINE_COMPOSEE)
#undef KC_DECLARER_CHAINE_COMPOSEE

}  // namespace kc
