// The curricula of TDs and options, their personalised subjects, their
// cost, course time and free time over chosen weeks.
#include <span>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "model/MatieresPonderations.h"
#include "placement/TraitementsKC_Ressource.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWTDOptions.h"
#include "webservice/operations/SvcWTDOptionsCommun.h"

namespace kc {

using namespace svcw_operations;
using namespace svcw_tdoptions;
using svcw_promotions::AffecterCursusOuRejeter;
using svcw_promotions::CoutDeRessource;
using svcw_promotions::CursusDeRessource;
using svcw_promotions::EnleverOuRejeter;
using svcw_promotions::MatierePersonnalisee;
using svcw_promotions::ServiceRessourceCursus;

// --- curricula

TKcSvcWTableauClesCursus TSvcWTDOptions::TableauCursusDeTDOption(TKcSvcWCleTDOption ATDOption) {
  // Base() and the key conversion are arguments of one call, and C++ leaves their order open, so
  // do not rely on which of a missing base or a bad key raises first.
  return TableauClesCursusDeNumeros(CursusDeRessource(Base(), NumeroDeCleTDOption(ATDOption)));
}

void TSvcWTDOptions::AffecterCursusPourLaPeriodeAuTDOption(TKcSvcWCleTDOption ATDOption, TKcSvcWCleCursus ACursus,
                                                           uint32_t APeriode) {
  // The TD/option key is converted before the base is asked for, so a bad key is met first.
  // ACursus goes on unconverted, its handling left to AffecterCursusOuRejeter.
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  TBaseXiKC& base = Base();
  // The result is dropped: the call stands here for its own effect, ahead of the attempt to
  // assign.
  Ressource(base, n);
  // The refusal text is composed before the attempt, whether it is needed or not. Its arguments go
  // curriculum, TD/option, period: curriculum 7 for TD 12 over the whole year fills it with 7, 12,
  // 0.
  AffecterCursusOuRejeter(base, n, ACursus, APeriode,
                          AvecCles(rs::SupSvcWTDOptions_RS_ImpossibleAffecterCursusPourLaPeriodeAuTDOption_DDD(),
                                   static_cast<uint32_t>(ACursus), static_cast<uint32_t>(ATDOption), APeriode));
}

void TSvcWTDOptions::EnleverCursusTDOption(TKcSvcWCleTDOption ATDOption, TKcSvcWCleCursus ACursus) {
  // The message is built from the raw keys, outside the lambda, so it exists even when converting
  // those keys fails. The conversions run inside the lambda and so under EnleverOuRejeter; moving
  // them out would take their failures away from it.
  EnleverOuRejeter(AvecCles(rs::SupSvcWTDOptions_RS_EchecEnleverCursusTDOption_DD(), static_cast<uint32_t>(ACursus),
                            static_cast<uint32_t>(ATDOption)),
                   [&] {
                     const uint32_t cursus = NumeroDeCleCursus(ACursus);
                     const uint32_t n = NumeroDeCleTDOption(ATDOption);
                     // The service takes a list, so the single number is shown as a span of one.
                     // It points at the local n and is valid only while the lambda runs.
                     return ServiceRessourceCursus(Base())->EnleverCursusAuxRessourcesTableau(
                         std::span<const uint32_t>(&n, 1), cursus, OOT_ContinuerSiErreur);
                   });
}

void TSvcWTDOptions::EnleverCursusTableauTDOptions(const TKcSvcWTableauClesTDOptions& ATableau,
                                                   TKcSvcWCleCursus ACursus) {
  EnleverOuRejeter(
      AvecCles(rs::SupSvcWTDOptions_RS_EchecEnleverCursusTableauTDOptions_D(), static_cast<uint32_t>(ACursus)), [&] {
        // The curriculum is converted before the array, so with both wrong the curriculum's
        // failure comes first.
        const uint32_t cursus = NumeroDeCleCursus(ACursus);
        const TCardinalDynArray numeros = NumerosDeTableauClesTDOptions(ATableau);
        return ServiceRessourceCursus(Base())->EnleverCursusAuxRessourcesTableau(numeros, cursus,
                                                                                 OOT_ContinuerSiErreur);
      });
}

void TSvcWTDOptions::EnleverTousLesCursusTDOption(TKcSvcWCleTDOption ATDOption) {
  EnleverOuRejeter(
      AvecCles(rs::SupSvcWTDOptions_RS_EchecEnleverTousLesCursusTDOption_D(), static_cast<uint32_t>(ATDOption)), [&] {
        // A single TD/option goes to the service by its number, with no span, unlike the removal
        // of one curriculum above.
        const uint32_t n = NumeroDeCleTDOption(ATDOption);
        return ServiceRessourceCursus(Base())->EnleverTousLesCursusDeLaRessource(n, OOT_ContinuerSiErreur);
      });
}

void TSvcWTDOptions::EnleverTousLesCursusTableauTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) {
  // This text takes no key, hence no AvecCles; a refusal does not tell which TD/option caused it.
  EnleverOuRejeter(rs::SupSvcWTDOptions_RS_EchecEnleverTousLesCursusTableauTDOptions(), [&] {
    const TCardinalDynArray numeros = NumerosDeTableauClesTDOptions(ATableau);
    return ServiceRessourceCursus(Base())->EnleverTousLesCursusAuTableau(numeros, OOT_ContinuerSiErreur);
  });
}

// --- personalised subjects

TKcSvcWCleMatiere TSvcWTDOptions::PersonnalisationMatiereTDOption(TKcSvcWCleTDOption ATDOption,
                                                                  TKcSvcWCleMatiere AMatiere) {
  // One key in gives one value out, which is why [0] is valid. The array form converts the subject
  // before the TD/option, and this form inherits that order.
  return PersonnalisationMatiereTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption), AMatiere)[0];
}

void TSvcWTDOptions::ModifierPersonnalisationMatiereTDOption(TKcSvcWCleTDOption ATDOption, TKcSvcWCleMatiere AMatiere,
                                                             TKcSvcWCleMatiere AMatierePerso) {
  // The three keys are converted before anything is read or changed: subject, personalisation,
  // then TD/option. That order decides which bad key is reported.
  const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
  const uint32_t perso = NumeroDeCleMatiere(AMatierePerso);
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // Nothing is written when the wanted state already holds. With subject 5 personalised as 9,
  // asking for 9 returns here, while asking for 5 goes on and passes 0. With no personalisation, 5
  // reads as 5, so asking for 5 also returns here.
  if (MatierePersonnalisee(Base(), n, matiere) == perso) return;
  // The subject itself as personalisation: 0 removes it.
  if (!TraitementsKC_RelationRessourceMatiere::ModifierMatierePersoDuTableau(
          std::span<const uint32_t>(&n, 1), matiere, perso == matiere ? 0 : perso, false))
    RejeterOperation(AvecCles(rs::SupSvcWTDOptions_RS_EchecModificationPersoMatiere_DDD(),
                              static_cast<uint32_t>(ATDOption), static_cast<uint32_t>(AMatiere),
                              static_cast<uint32_t>(AMatierePerso)));
}

TKcSvcWTableauClesMatieres TSvcWTDOptions::PersonnalisationMatiereTableauDeTDOptions(
    const TKcSvcWTableauClesTDOptions& ATableau, TKcSvcWCleMatiere AMatiere) {
  // Converted once, ahead of the array, so a bad subject key raises even when the array is empty.
  const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
  TBaseXiKC& base = Base();
  return TableauClesMatieresDeNumeros(
      ValeursTDOptions<uint32_t>(ATableau, [&](uint32_t n) { return MatierePersonnalisee(base, n, matiere); }));
}

TKcSvcWTableauClesMatieres TSvcWTDOptions::PersonnalisationTableauDeMatieresTDOption(
    TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauClesMatieres& ATableau) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  TBaseXiKC& base = Base();
  TCardinalDynArray persos;
  // The range expression is evaluated once, before the first pass, so the subject keys are
  // converted before any personalisation is read. A subject without one contributes its own
  // number, which keeps the results aligned with the numbers read.
  for (uint32_t m : NumerosDeTableauClesMatieres(ATableau)) persos.push_back(MatierePersonnalisee(base, n, m));
  return TableauClesMatieresDeNumeros(persos);
}

TKcSvcWTableauClesMatieres TSvcWTDOptions::TableauDeMatierePersonnaliseeTDOption(TKcSvcWCleTDOption ATDOption) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  TBaseXiKC& base = Base();
  TCardinalDynArray personnalisees;
  // This walks the whole subject table with one lookup per subject, so the cost grows with the
  // table and not with the number of personalisations.
  for (uint32_t m : base.XiMatiere()->GetNumerosArticles())
    if (MatierePersonnalisee(base, n, m) != m) personnalisees.push_back(m);
  // The list holds the subjects that are replaced, not their replacements: if 5 reads as 9 and 6
  // as 6, the answer is 5. Passing it to PersonnalisationTableauDeMatieresTDOption gives the
  // replacements.
  return TableauClesMatieresDeNumeros(personnalisees);
}

// --- cost and durations

double TSvcWTDOptions::CoutTDOption(TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine,
                                    bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) {
  return CoutsTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption), ADomaine, AAvecCoursNonPlace,
                                 AAvecCoursNonPlacable, AAvecJoursFerie)[0];
}

TKcSvcWTableauDecimaux TSvcWTDOptions::CoutsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau,
                                                               const TKcSvcWTableauSemaines& ADomaine,
                                                               bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable,
                                                               bool AAvecJoursFerie) {
  // Taken before the keys are converted, so a missing base raises ahead of an unknown key, and
  // even for an empty array.
  TBaseXiKC& base = Base();
  const TypeOptionsOccupation options = OptionsOccupation(AAvecCoursNonPlace, AAvecCoursNonPlacable, AAvecJoursFerie);
  // The weeks are handed over as received; CoutDeRessource gets them once per TD/option.
  return ValeursTDOptions<double>(ATableau, [&](uint32_t n) { return CoutDeRessource(base, n, ADomaine, options); });
}

TKcSvcWDuree TSvcWTDOptions::DureeCoursTDOption(TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine,
                                                bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable,
                                                bool AAvecJoursFerie) {
  return DureesCoursTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption), ADomaine, AAvecCoursNonPlace,
                                       AAvecCoursNonPlacable, AAvecJoursFerie)[0];
}

TKcSvcWTableauDurees TSvcWTDOptions::DureesCoursTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau,
                                                                   const TKcSvcWTableauSemaines& ADomaine,
                                                                   bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable,
                                                                   bool AAvecJoursFerie) {
  const TypeOptionsOccupation options = OptionsOccupation(AAvecCoursNonPlace, AAvecCoursNonPlacable, AAvecJoursFerie);
  // The weeks are converted inside the lambda, after ValeursTDOptions has converted the keys, so
  // an unknown key is reported before bad weeks. Converting them once outside would reverse that
  // and make bad weeks fail on an empty array.
  return ValeursTDOptions<TKcSvcWDuree>(
      ATableau, [&](uint32_t n) { return DureeCoursDeRessource(n, DomaineDeTableauSemaines(ADomaine), options); });
}

TKcSvcWDuree TSvcWTDOptions::DureeDisponibleTDOption(TKcSvcWCleTDOption ATDOption,
                                                     const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) {
  return DureesDisponiblesTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption), ADomaine, AAvecJoursFerie)[0];
}

TKcSvcWTableauDurees TSvcWTDOptions::DureesDisponiblesTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau,
                                                                         const TKcSvcWTableauSemaines& ADomaine,
                                                                         bool AAvecJoursFerie) {
  TBaseXiKC& base = Base();
  return ValeursTDOptions<TKcSvcWDuree>(ATableau, [&](uint32_t n) {
    // Same placing of the week conversion as for the course durations. The holiday switch is
    // passed as it is, since no occupation options are built here.
    return DureeDisponibleDeRessource(&base, n, DomaineDeTableauSemaines(ADomaine), AAvecJoursFerie);
  });
}

}  // namespace kc
