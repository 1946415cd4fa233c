// The curricula of promotions, their personalised subjects, their cost,
// course time and free time over chosen weeks.
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "model/AccesseursServices.h"
#include "model/Cursus.h"
#include "model/MatieresPonderations.h"
#include "model/Periodes.h"
#include "model/RequetesMatieres.h"
#include "model/services/Cursus_idl.h"
#include "placement/Traitements.h"
#include "placement/TraitementsKC_Ressource.h"
#include "webservice/CacheSeancesProfesseur.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWPromotions.h"
#include "webservice/operations/SvcWPromotionsCommun.h"

namespace kc {

using namespace svcw_operations;
using namespace svcw_promotions;

// --- curricula

TKcSvcWTableauClesCursus TSvcWPromotions::TableauCursusDePromotion(TKcSvcWClePromotion APromotion) {
  // A curriculum assigned for two periods appears twice in the answer, since CursusDeRessource
  // pushes one number per assignment and nothing here removes repetitions.
  return TableauClesCursusDeNumeros(CursusDeRessource(Base(), NumeroDeClePromotion(APromotion)));
}

// Two kinds of failure leave here differently. The promotion's key is converted outside any try,
// so its exception keeps its own message, while an unknown curriculum is caught inside
// AffecterCursusOuRejeter and comes out as `refus`.
void TSvcWPromotions::AffecterCursusPourLaPeriodeALaPromotion(TKcSvcWClePromotion APromotion,
                                                              TKcSvcWCleCursus ACursus, uint32_t APeriode) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  TBaseXiKC& base = Base();
  // Composed before the call because the helper receives the promotion as a record number, while
  // the message shows the keys the client sent. The order of the keys is curriculum, promotion,
  // period.
  const std::string refus = AvecCles(rs::SupSvcWPromotions_RS_EchecAffectationCursus_DDD(),
                                     static_cast<uint32_t>(ACursus), static_cast<uint32_t>(APromotion), APeriode);
  // The period is looked up before the curriculum's key is converted. With order 3 in a calendar
  // that has two periods, the lookup gives 0 and the operation is rejected without the curriculum
  // being examined.
  AffecterCursusOuRejeter(base, n, ACursus, APeriode, refus);
}

// Both keys are converted inside the body run by EnleverOuRejeter, so an unknown promotion or
// curriculum gives the same rejection message as a failed removal. Moving a conversion out of the
// lambda would change the message the client gets.
void TSvcWPromotions::EnleverCursusPromotion(TKcSvcWClePromotion APromotion, TKcSvcWCleCursus ACursus) {
  EnleverOuRejeter(AvecCles(rs::SupSvcWPromotions_RS_EchecEnleverCursus_DD(), static_cast<uint32_t>(ACursus),
                            static_cast<uint32_t>(APromotion)),
                   [&] {
                     const uint32_t cursus = NumeroDeCleCursus(ACursus);
                     const uint32_t n = NumeroDeClePromotion(APromotion);
                     // The service takes a list, so the single number is passed as a span of
                     // length 1 over the local `n`, which outlives the call. The answer is
                     // returned, not ignored: EnleverOuRejeter rejects on a result that reports a
                     // failure, even when nothing was thrown.
                     return ServiceRessourceCursus(Base())->EnleverCursusAuxRessourcesTableau(
                         std::span<const uint32_t>(&n, 1), cursus, OOT_ContinuerSiErreur);
                   });
}

void TSvcWPromotions::EnleverCursusTableauPromotions(const TKcSvcWTableauClesPromotions& ATableau,
                                                     TKcSvcWCleCursus ACursus) {
  // The message names the curriculum alone; a rejection doesn't tell the client which promotion of
  // the array caused it.
  EnleverOuRejeter(AvecCles(rs::SupSvcWPromotions_RS_EchecEnleverCursusTableau_D(), static_cast<uint32_t>(ACursus)),
                   [&] {
                     const uint32_t cursus = NumeroDeCleCursus(ACursus);
                     // The whole array is converted before the service is called, so one unknown
                     // key rejects the operation with no curriculum removed from the other
                     // promotions.
                     const TCardinalDynArray numeros = NumerosDeTableauClesPromotions(ATableau);
                     return ServiceRessourceCursus(Base())->EnleverCursusAuxRessourcesTableau(numeros, cursus,
                                                                                              OOT_ContinuerSiErreur);
                   });
}

void TSvcWPromotions::EnleverTousLesCursusPromotion(TKcSvcWClePromotion APromotion) {
  EnleverOuRejeter(AvecCles(rs::SupSvcWPromotions_RS_EchecEnleverTousLesCursus_D(), static_cast<uint32_t>(APromotion)),
                   [&] {
                     // Converted inside the body, so that an unknown promotion is reported with
                     // the message composed above instead of the conversion's own.
                     const uint32_t n = NumeroDeClePromotion(APromotion);
                     return ServiceRessourceCursus(Base())->EnleverTousLesCursusDeLaRessource(n, OOT_ContinuerSiErreur);
                   });
}

void TSvcWPromotions::EnleverTousLesCursusTableauPromotions(const TKcSvcWTableauClesPromotions& ATableau) {
  // This message takes no key. Unknown keys, a missing service and a failed removal all end in the
  // same text.
  EnleverOuRejeter(rs::SupSvcWPromotions_RS_EchecEnleverTousLesCursusTableau(), [&] {
    const TCardinalDynArray numeros = NumerosDeTableauClesPromotions(ATableau);
    return ServiceRessourceCursus(Base())->EnleverTousLesCursusAuTableau(numeros, OOT_ContinuerSiErreur);
  });
}

// --- personalised subjects

TKcSvcWCleMatiere TSvcWPromotions::PersonnalisationMatierePromotion(TKcSvcWClePromotion APromotion,
                                                                    TKcSvcWCleMatiere AMatiere) {
  // Index 0 exists because the array form answers one value per key and gets exactly one key here.
  // Single and array operations therefore share one rule.
  return PersonnalisationMatiereTableauDePromotions(TableauClesPromotionsDe(APromotion), AMatiere)[0];
}

// The three keys are converted outside any try, subject first, so an unknown key raises its own
// exception; the rejection message below is kept for a treatment that answers False.
void TSvcWPromotions::ModifierPersonnalisationMatierePromotion(TKcSvcWClePromotion APromotion,
                                                               TKcSvcWCleMatiere AMatiere,
                                                               TKcSvcWCleMatiere AMatierePerso) {
  const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
  const uint32_t perso = NumeroDeCleMatiere(AMatierePerso);
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // Compares with the effective subject, not with a stored relation. For subject 12 without
  // personalisation, MatierePersonnalisee gives 12, so asking for 12 returns here and no treatment
  // runs. If 12 is personalised as 30, asking for 12 goes on and passes 0, and asking for 30
  // returns here.
  if (MatierePersonnalisee(Base(), n, matiere) == perso) return;
  // The subject itself as personalisation: 0 removes it.
  if (!TraitementsKC_RelationRessourceMatiere::ModifierMatierePersoDuTableau(
          std::span<const uint32_t>(&n, 1), matiere, perso == matiere ? 0 : perso, false))
    RejeterOperation(AvecCles(rs::SupSvcWPromotions_RS_EchecPersonnalisationMatiere_DDD(),
                              static_cast<uint32_t>(APromotion), static_cast<uint32_t>(AMatiere),
                              static_cast<uint32_t>(AMatierePerso)));
}

TKcSvcWTableauClesMatieres TSvcWPromotions::PersonnalisationMatiereTableauDePromotions(
    const TKcSvcWTableauClesPromotions& ATableau, TKcSvcWCleMatiere AMatiere) {
  // Converted once, ahead of the promotions' keys: when both the subject and a promotion are
  // unknown, the subject is the one reported, and the subject is checked even for an empty array.
  const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
  TBaseXiKC& base = Base();
  return TableauClesMatieresDeNumeros(
      ValeursPromotions<uint32_t>(ATableau, [&](uint32_t n) { return MatierePersonnalisee(base, n, matiere); }));
}

// The answer runs parallel to the subjects' numbers, a subject without personalisation standing
// for itself. If 7 is personalised as 20 and 4 is not, the subjects 4 and 7 give the keys of 4 and
// 20.
TKcSvcWTableauClesMatieres TSvcWPromotions::PersonnalisationTableauDeMatieresPromotion(
    TKcSvcWClePromotion APromotion, const TKcSvcWTableauClesMatieres& ATableau) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  TBaseXiKC& base = Base();
  TCardinalDynArray persos;
  for (uint32_t m : NumerosDeTableauClesMatieres(ATableau)) persos.push_back(MatierePersonnalisee(base, n, m));
  return TableauClesMatieresDeNumeros(persos);
}

// Answers the subjects that are personalised, not the subjects that replace them;
// PersonnalisationTableauDeMatieresPromotion gives the replacements for this list.
TKcSvcWTableauClesMatieres TSvcWPromotions::TableauDeMatierePersonnaliseePromotion(TKcSvcWClePromotion APromotion) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  TBaseXiKC& base = Base();
  TCardinalDynArray personnalisees;
  // Goes through all the subject records with one query for each, so the cost grows with the
  // base's subjects and not with the promotion's relations. A subject whose personal subject is
  // itself counts as not personalised.
  for (uint32_t m : base.XiMatiere()->GetNumerosArticles())
    if (MatierePersonnalisee(base, n, m) != m) personnalisees.push_back(m);
  return TableauClesMatieresDeNumeros(personnalisees);
}

// --- cost and durations

double TSvcWPromotions::CoutPromotion(TKcSvcWClePromotion APromotion, const TKcSvcWTableauSemaines& ADomaine,
                                      bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) {
  // One key in, one value out, hence index 0. An exception from the array form passes through
  // unchanged.
  return CoutsTableauDePromotions(TableauClesPromotionsDe(APromotion), ADomaine, AAvecCoursNonPlace,
                                  AAvecCoursNonPlacable, AAvecJoursFerie)[0];
}

TKcSvcWTableauDecimaux TSvcWPromotions::CoutsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau,
                                                                 const TKcSvcWTableauSemaines& ADomaine,
                                                                 bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable,
                                                                 bool AAvecJoursFerie) {
  TBaseXiKC& base = Base();
  // The options don't depend on the promotion, so they are built once and shared by all the calls.
  // The weeks are left to CoutDeRessource, which converts them before it looks for the course
  // cache; with an empty array neither step takes place.
  const TypeOptionsOccupation options = OptionsOccupation(AAvecCoursNonPlace, AAvecCoursNonPlacable, AAvecJoursFerie);
  return ValeursPromotions<double>(ATableau, [&](uint32_t n) { return CoutDeRessource(base, n, ADomaine, options); });
}

TKcSvcWDuree TSvcWPromotions::DureeCoursPromotion(TKcSvcWClePromotion APromotion,
                                                  const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace,
                                                  bool AAvecCoursNonPlacable, bool AAvecJoursFerie) {
  return DureesCoursTableauDePromotions(TableauClesPromotionsDe(APromotion), ADomaine, AAvecCoursNonPlace,
                                        AAvecCoursNonPlacable, AAvecJoursFerie)[0];
}

TKcSvcWTableauDurees TSvcWPromotions::DureesCoursTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau,
                                                                     const TKcSvcWTableauSemaines& ADomaine,
                                                                     bool AAvecCoursNonPlace,
                                                                     bool AAvecCoursNonPlacable, bool AAvecJoursFerie) {
  const TypeOptionsOccupation options = OptionsOccupation(AAvecCoursNonPlace, AAvecCoursNonPlacable, AAvecJoursFerie);
  return ValeursPromotions<TKcSvcWDuree>(ATableau, [&](uint32_t n) {
    // The weeks are converted inside the lambda, once per promotion. The promotions' keys have all
    // been converted by then, so an unknown promotion is reported before a problem in the weeks.
    return DureeCoursDeRessource(n, DomaineDeTableauSemaines(ADomaine), options);
  });
}

TKcSvcWDuree TSvcWPromotions::DureeDisponiblePromotion(TKcSvcWClePromotion APromotion,
                                                       const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) {
  // Takes element 0 of a one-key array, as the cost and course time of a single promotion do.
  return DureesDisponiblesTableauDePromotions(TableauClesPromotionsDe(APromotion), ADomaine, AAvecJoursFerie)[0];
}

TKcSvcWTableauDurees TSvcWPromotions::DureesDisponiblesTableauDePromotions(
    const TKcSvcWTableauClesPromotions& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) {
  TBaseXiKC& base = Base();
  return ValeursPromotions<TKcSvcWDuree>(ATableau, [&](uint32_t n) {
    // Same order as for course time: all keys first, then the weeks again for each promotion. Only
    // the holiday choice is passed on, as free time has no options for unplaced courses here.
    return DureeDisponibleDeRessource(&base, n, DomaineDeTableauSemaines(ADomaine), AAvecJoursFerie);
  });
}

}  // namespace kc
