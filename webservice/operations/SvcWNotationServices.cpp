// TSvcWNotation: marking services (creation alone, in a marking module or
// under a parent; subject, coefficient, optional flag, assignments, publics
// and teachers, active periods, sub-services and their coefficients per
// period).
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/LiensNotation.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/services/ServiceNotation_idl.h"
#include "placement/TraitementsKC_Notation.h"
#include "webservice/ClesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/ConversionsNotationSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWNotation.h"
#include "webservice/operations/SvcWNotationCommun.h"

namespace kc {

using namespace svcw_notation;
using namespace svcw_operations;

namespace {

namespace TSN = TraitementsKC_ServiceNotation;
using G = TypeGenreRessource;

// The relation (period, service): the missing-article exception when there
// is none (period 0 carries the service's own coefficient).
const TypeRelationPeriodeNotationServiceNotation& RelationPeriodeService(TBaseXiKC& base, uint32_t periode,
                                                                         uint32_t service) {
  TXiRelationPeriodeNotationServiceNotation& relations = *base.XiRelationPeriodeNotationServiceNotation();
  // The answer is not tested by itself: it goes to Donnees as it is, and the absence of a record
  // is what decides.
  const uint32_t n = relations.GetRelation(periode, service);
  const TypeRelationPeriodeNotationServiceNotation* r = relations.Donnees(n);
  // The exception carries the table and the relation number looked up, not the period or the
  // service. RelationSousService below replaces the text where the caller needs to know more.
  if (!r) throw EExceptionArticleInexistant(&relations, n);
  return *r;
}

// A service is a sub-service exactly when the relation gives it a parent, 0 standing for none. The
// choice of message in RelationSousService, the refusals in the coefficient modifiers and
// EstUnSousService all rest on this one test, so they have to change together.
bool EstSousService(TBaseXiKC& base, uint32_t service) {
  return base.XiRelationServicesNotation()->GetServicePere(service) != 0;
}

// The relation (period, service) that holds a sub-service's coefficient for
// the period. When there is none, the missing-article exception says why:
// the service is not a sub-service, or it has no coefficient for that
// period (`sansCoefficient`, with the service key and the period key).
const TypeRelationPeriodeNotationServiceNotation& RelationSousService(TBaseXiKC& base, uint32_t periode,
                                                                      uint32_t service, uint32_t cleService,
                                                                      uint32_t clePeriode,
                                                                      const std::string& sansCoefficient) {
  TXiRelationPeriodeNotationServiceNotation& relations = *base.XiRelationPeriodeNotationServiceNotation();
  // The relation is looked for first and the parent is not consulted when it exists. A service
  // that has a coefficient for the period is therefore accepted here even if it has no parent; a
  // caller that must refuse it has to call EstSousService itself beforehand.
  if (const auto* r = relations.Donnees(relations.GetRelation(periode, service))) return *r;
  // Made as an object first, so that its text can be replaced before the throw. The relation
  // number is 0 because no relation was found. The type stays that of a missing article, so a
  // handler for that type also catches this case.
  EExceptionArticleInexistant e(&relations, 0);
  e.SetMessage(EstSousService(base, service)
                   ? Format(sansCoefficient, {cleService, clePeriode})
                   : Format(rs::SupSvcWNotation_RS_EchecPasSsServiceNotation_D(), {cleService}));
  throw e;
}

// A coefficient as received, refused with `message` outside 0 to 255.99 or
// when not finite, before any key is converted.
uint16_t CoefficientRecu(TKcSvcWCoefficient coefficient, const std::string& message) {
  // The callers prepare `message` from the keys as received and use it twice: here for a number
  // that does not fit, and in ChangerCoefficient for a refusal by the treatment. This exit is a
  // direct throw, without RejeterOperation.
  uint16_t decimal = 0;
  if (!DecimalDeCoefficientSvcW(coefficient.Valeur, decimal)) throw Exception(message);
  return decimal;
}

// Sets the coefficient of the service for the period unless it has it
// (`actuel`); a refusal rejects the operation with `message`.
void ChangerCoefficient(uint32_t service, uint32_t periode, uint16_t actuel, uint16_t coefficient,
                        const std::string& message) {
  // Both values are in the stored 16-bit form, so the equality is exact and no tolerance is
  // needed.
  if (actuel == coefficient) return;
  // Un wraps the single service in the list the treatment expects. Period 0 is a valid argument
  // and designates the service's own coefficient; another number designates the coefficient held
  // for that period.
  if (!TSN::ModifierCoefficientDePeriodeNotation(Un(service), periode, coefficient)) RejeterOperation(message);
}

// The coefficients of the sub-services of the array for one period: the
// service keys first, then, for each service, the period key.
template <class CleP>
TKcSvcWTableauCoefficients CoefficientsPourPeriode(TBaseXiKC& base, const TKcSvcWTableauClesServicesNotation& cles,
                                                   CleP clePeriode, uint32_t (*convertir)(CleP),
                                                   const std::string& sansCoefficient) {
  // A service key that fails anywhere in the array is met before the period key is looked at. With
  // an empty array the loop does not run, so the period key is not converted and the result is
  // empty.
  const TCardinalDynArray services = NumerosDeTableauClesServicesNotation(cles);
  TKcSvcWTableauCoefficients r;
  r.reserve(services.size());
  // The index ties two arrays together: services[i] is the number of cles[i]. The number finds the
  // relation, the key goes into the message, so a failure names the service the caller sent.
  // `convertir` is what lets one loop serve both kinds of period. A failure on the third service
  // drops the first two coefficients with the exception.
  for (size_t i = 0; i < services.size(); ++i)
    r.push_back(CoefficientSvcWDeDecimal(
        RelationSousService(base, convertir(clePeriode), services[i], Cle(cles[i]), Cle(clePeriode), sansCoefficient)
            .CoefficientService));
  return r;
}

// --- publics and teachers

const TypeEnsembleGenresRessource kGenresRegroupements{G::Groupe};
// The relation between resources and services holds publics and teachers together. The kind sets
// are what separates them: they decide what each reader returns and what ChangerRessource regards
// as already there.
const TypeEnsembleGenresRessource kGenresEnseignants{G::Professeur};

// The readers and ChangerRessource all come through here, so what an operation regards as present
// is what the matching reader would list.
std::vector<uint32_t> RessourcesDeGenres(TBaseXiKC& base, uint32_t service, TypeEnsembleGenresRessource genres) {
  return base.XiRelationRessourceServiceNotation()->GetRessourcesDuServiceDeGenres(service, genres);
}

// Takes the key and not the number, so each reader only has to choose its kind set and the
// conversion of the result.
TCardinalDynArray RessourcesDuService(TBaseXiKC& base, TKcSvcWCleServiceNotation cle,
                                      TypeEnsembleGenresRessource genres) {
  const std::vector<uint32_t> r = RessourcesDeGenres(base, NumeroDeCleServiceNotation(cle), genres);
  return TCardinalDynArray(r.begin(), r.end());
}

// Adds (ajouter) or removes the resource (converted already) to or from the
// service unless it is already there (or already absent) among the
// resources of the kind set; a refusal rejects the operation with `message`
// (%0: resource key, %1: service key).
void ChangerRessource(TBaseXiKC& base, uint32_t ressource, TKcSvcWCleServiceNotation cleService,
                      TypeEnsembleGenresRessource genres, bool ajouter, std::string_view message,
                      uint32_t cleRessource) {
  // The caller has converted the resource by now, so when both keys are wrong the error is about
  // the resource.
  const uint32_t service = NumeroDeCleServiceNotation(cleService);
  const std::vector<uint32_t> actuelles = RessourcesDeGenres(base, service, genres);
  // The search covers only resources of the kind set. With the wrong set, a resource already
  // attached would look absent, and an addition would be sent to the treatment a second time.
  const bool presente = std::find(actuelles.begin(), actuelles.end(), ressource) != actuelles.end();
  // One comparison settles four cases. Present and to be added, or absent and to be removed: the
  // two values are equal and the call ends as a success. Absent and to be added, or present and to
  // be removed: they differ and a change is needed.
  if (presente == ajouter) return;
  // Only one of the two treatments runs. The addition takes plain numbers while the removal takes
  // lists, hence Un around both of its arguments.
  const bool fait =
      ajouter ? TSN::AjouterRessources(service, ressource) : TSN::EnleverRessources(Un(service), Un(ressource));
  // The order in the braces fixes %0 and %1. Both keys go in as plain numbers, so an exchange
  // would still compile and give a message that names them the wrong way round.
  if (!fait) RejeterOperation(Format(message, {cleRessource, Cle(cleService)}));
}

// --- active periods

// The active periods of the service of one kind: in a calendar
// (dansCalendrier) or outside any.
TCardinalDynArray PeriodesActivesDeGenre(TBaseXiKC& base, uint32_t service, bool dansCalendrier) {
  TCardinalDynArray r;
  TXiPeriodeNotation& periodes = *base.XiPeriodeNotation();
  for (uint32_t p : base.XiRelationPeriodeNotationServiceNotation()->GetPeriodesActivesDuService(service)) {
    // The relation gives period numbers only; the calendar is known from the period's record. A
    // number without a record is left out of both lists and raises nothing.
    const TypePeriodeNotation* periode = periodes.Donnees(p);
    // Calendar number 0 means outside any calendar. Comparing two booleans lets one test serve
    // both kinds: a period with calendar 3 gives true and is kept when dansCalendrier is true, one
    // with calendar 0 gives false and is kept when it is false. No period can appear in both
    // lists.
    if (periode && (periode->NumeroCalendrierNotation != 0) == dansCalendrier) r.push_back(p);
  }
  return r;
}

// Makes the period (converted already) active or not for the service
// (converted already) unless it is so, judged on the active periods of both
// kinds; a refusal rejects the operation with `message` (%0: period key,
// %1: service key).
void ChangerPeriodeActive(TBaseXiKC& base, uint32_t service, uint32_t periode, bool active, std::string_view message,
                          uint32_t clePeriode, uint32_t cleService) {
  // Reads the relation directly and not through PeriodesActivesDeGenre. A period whose record
  // cannot be found, which that function would leave out, still counts as active here.
  const std::vector<uint32_t> actives =
      base.XiRelationPeriodeNotationServiceNotation()->GetPeriodesActivesDuService(service);
  const bool presente = std::find(actives.begin(), actives.end(), periode) != actives.end();
  // The same shortcut as in ChangerRessource: activating an active period, or deactivating an
  // inactive one, succeeds without a write.
  if (presente == active) return;
  if (!TSN::ModifierPeriodesActives(Un(service), Un(periode), active))
    RejeterOperation(Format(message, {clePeriode, cleService}));
}

// --- creation

// The creation common to the three operations (module 0: none; parent 0:
// none). The publics are converted first and gathered ascending, each once;
// then the module and the parent. Every later failure (a teacher or subject
// key, a refusal of the business service, a refused placement in the
// module) gives the creation message.
TKcSvcWCleServiceNotation CreerService(TBaseXiKC& base, TKcSvcWCleMatiere AMatiere, TKcSvcWCleModuleNotation AModule,
                                       TKcSvcWCleServiceNotation APere, const TKcSvcWTableauClesPromotions& APromotions,
                                       const TKcSvcWTableauClesTDOptions& ATDOptions,
                                       const TKcSvcWTableauClesRegroupements& ARegroupements,
                                       const TKcSvcWTableauClesEnseignants& AEnseignants) {
  // Starts as the list of promotions and then receives the other publics. The conversions down to
  // the parent's stand before the try, so their exceptions reach the caller as they are, without
  // the creation message.
  TCardinalDynArray publics = NumerosDeTableauClesPromotions(APromotions);
  const TCardinalDynArray tds = NumerosDeTableauClesTDOptions(ATDOptions);
  const TCardinalDynArray regroupements = NumerosDeTableauClesRegroupements(ARegroupements);
  publics.insert(publics.end(), tds.begin(), tds.end());
  publics.insert(publics.end(), regroupements.begin(), regroupements.end());
  // The sort has to come before unique, which removes only equal neighbours. Promotions 12, 5, 12
  // and option 8 are gathered as 12, 5, 12, 8, sorted to 5, 8, 12, 12 and reduced to 5, 8, 12.
  std::sort(publics.begin(), publics.end());
  // unique moves the kept values to the front and returns where they end; erase then cuts off what
  // is left behind. Without erase the array would keep its old length.
  publics.erase(std::unique(publics.begin(), publics.end()), publics.end());
  // A key of 0 is tested before the conversion, because here it means that no module is wanted and
  // must not be looked up as a key. The parent below follows the same rule.
  const uint32_t module = Cle(AModule) == 0 ? 0 : NumeroDeCleModuleNotation(AModule);
  const uint32_t pere = Cle(APere) == 0 ? 0 : NumeroDeCleServiceNotation(APere);
  try {
    // From here on, an exception serves only as a signal: the outer catch replaces it with the
    // creation message, so the short texts thrown below do not reach the caller. A conversion that
    // belongs to the caller's own error has to stay above the try.
    const TCardinalDynArray enseignants = NumerosDeTableauClesEnseignants(AEnseignants);
    const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
    Intf<IServiceServiceNotation> services;
    // Has to succeed before `services` is used. Nothing has been created yet, so there is nothing
    // to take back on this exit.
    if (!GetServiceDeBase(&base, services)) throw Exception("IServiceServiceNotation");
    uint32_t numero = 0;
    // `numero` is filled in by the call and starts at 0, so a creation that gives no number can be
    // recognised just after.
    services->Creer(matiere, pere, publics, enseignants, numero);
    const TKcSvcWCleServiceNotation cle = CleServiceNotationDeNumero(numero);
    // Catches a creation that raised nothing and yet left no usable number: a key of 0 counts as a
    // failure.
    if (Cle(cle) == 0) throw Exception("0");
    // For module 0 the table is not read, the pointer is null and the whole placement is skipped.
    const TypeModuleNotation* m = module == 0 ? nullptr : base.XiModuleNotation()->Donnees(module);
    if (m) {
      // A service left outside the module was never asked for, and the
      // caller would not get its key: a refusal, raised or reported, takes
      // it away again.
      const uint32_t promotion = m->NumeroRessource;
      // Starts as false and becomes true only if the placement reports no error. A refusal raised
      // and a refusal reported thus end in the same state and share the removal below.
      bool place = false;
      try {
        // The promotion comes from the module's own record and not from the publics received, so
        // the service is placed under the promotion to which the module belongs.
        place = traitements::SansErreur(services->ModifierModule(Un(numero), promotion, module, OOT_AnnulerSiErreur));
      } catch (...) {
        // The exception has to stop here. If it went on to the outer catch, the removal below
        // would be skipped and the service just created would remain in the base.
        place = false;
      }
      if (!place) {
        // Comes before the throw, which leaves the try at once. The exception then takes the same
        // way as every other failure, and the caller receives the creation message.
        TSN::Supprimer(Un(numero));
        throw Exception("module");
      }
    }
    return cle;
  } catch (...) {
    // RejeterOperation must not return, since the function has no value to give after the catch.
    // The message names the subject, whichever step failed.
    RejeterOperation(Format(rs::SupSvcWNotation_RS_CreationImpossibleServiceNot_D(), {Cle(AMatiere)}));
  }
}

}  // namespace

// --- marking services: creation

TKcSvcWCleServiceNotation TSvcWNotation::CreerServiceNotation(TKcSvcWCleMatiere AMatiere,
                                                              const TKcSvcWTableauClesPromotions& APromotions,
                                                              const TKcSvcWTableauClesTDOptions& ATDOptions,
                                                              const TKcSvcWTableauClesRegroupements& ARegroupements,
                                                              const TKcSvcWTableauClesEnseignants& AEnseignants) {
  // The two zero keys stand for no module and no parent. Each of the three creation operations
  // fills in at most one of these two places, so CreerService is not asked for both a module and a
  // parent at once.
  return CreerService(Base(), AMatiere, TKcSvcWCleModuleNotation(0), TKcSvcWCleServiceNotation(0), APromotions,
                      ATDOptions, ARegroupements, AEnseignants);
}

TKcSvcWCleServiceNotation TSvcWNotation::CreerServiceNotationDansModuleNotation(
    TKcSvcWCleModuleNotation AModule, TKcSvcWCleMatiere AMatiere, const TKcSvcWTableauClesPromotions& APromotions,
    const TKcSvcWTableauClesTDOptions& ATDOptions, const TKcSvcWTableauClesRegroupements& ARegroupements,
    const TKcSvcWTableauClesEnseignants& AEnseignants) {
  // The order changes on the way: this operation receives the module before the subject, while
  // CreerService takes the subject first. A placement that is refused leaves no service behind, so
  // the caller gets either a key or the creation message.
  return CreerService(Base(), AMatiere, AModule, TKcSvcWCleServiceNotation(0), APromotions, ATDOptions, ARegroupements,
                      AEnseignants);
}

TKcSvcWCleServiceNotation TSvcWNotation::CreerSousServiceDuServiceNotation(
    TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWCleMatiere AMatiere,
    const TKcSvcWTableauClesPromotions& APromotions, const TKcSvcWTableauClesTDOptions& ATDOptions,
    const TKcSvcWTableauClesRegroupements& ARegroupements, const TKcSvcWTableauClesEnseignants& AEnseignants) {
  // The key received goes into the parent's place and the module stays at 0, so the placement step
  // is skipped. The publics and teachers are those given in the call; nothing is copied here from
  // the parent.
  return CreerService(Base(), AMatiere, TKcSvcWCleModuleNotation(0), AServiceNotation, APromotions, ATDOptions,
                      ARegroupements, AEnseignants);
}

// --- marking services: subject, coefficient, optional flag, assignments,
// services of a promotion, sub-services

TKcSvcWCleMatiere TSvcWNotation::MatiereDeServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) {
  return Premier(MatieresTableauDeServicesNotation(TableauClesServicesNotationDe(AServiceNotation)));
}

TKcSvcWTableauClesMatieres TSvcWNotation::MatieresTableauDeServicesNotation(
    const TKcSvcWTableauClesServicesNotation& ATableau) {
  // The record holds the subject as a number, turned into a key for each service. Services that
  // share a subject give the same key several times, since the array follows the services.
  return LireServices<TKcSvcWCleMatiere>(
      Base(), ATableau, [](const TypeServiceNotation& s) { return CleMatiereDeNumero(s.NumeroMatiere); });
}

void TSvcWNotation::ModifierMatiereDeServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                     TKcSvcWCleMatiere AMatiere) {
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
  // Both keys are converted by now, so an unknown subject is reported even when the service would
  // not have changed.
  if (ServiceNotation(Base(), service).NumeroMatiere == matiere) return;
  if (!TSN::ModifierMatiere(service, matiere))
    RejeterOperation(
        Format(rs::SupSvcWNotation_RS_EchecModificationMatiereServiceNotation_D(), {Cle(AServiceNotation)}));
}

TKcSvcWCoefficient TSvcWNotation::CoefficientDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) {
  return Premier(CoefficientsTableauDeServicesNotation(TableauClesServicesNotationDe(AServiceNotation)));
}

TKcSvcWTableauCoefficients TSvcWNotation::CoefficientsTableauDeServicesNotation(
    const TKcSvcWTableauClesServicesNotation& ATableau) {
  // LireServices does not fit here: the coefficient is not taken from the service's record but
  // from its relation with period 0. The loop therefore reads the relations itself, after
  // converting the keys.
  TBaseXiKC& base = Base();
  const TCardinalDynArray services = NumerosDeTableauClesServicesNotation(ATableau);
  TKcSvcWTableauCoefficients r;
  r.reserve(services.size());
  // A service without a relation for period 0 raises the missing-article exception and ends the
  // whole call. Sub-services are not set apart here: whatever period 0 holds for them is returned,
  // although the modifier below refuses to change it.
  for (uint32_t s : services)
    r.push_back(CoefficientSvcWDeDecimal(RelationPeriodeService(base, 0, s).CoefficientService));
  return r;
}

void TSvcWNotation::ModifierCoefficientDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                         TKcSvcWCoefficient ACoefficient) {
  const std::string message =
      Format(rs::SupSvcWNotation_RS_EchecModificationCoefficientServiceNotation_D(), {Cle(AServiceNotation)});
  // The order of the checks decides which error the caller sees: the coefficient first, then the
  // service key, then the sub-service test, and last the relation for period 0.
  const uint16_t coefficient = CoefficientRecu(ACoefficient, message);
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  TBaseXiKC& base = Base();
  // A sub-service's own coefficient is per period: refused even unchanged.
  if (EstSousService(base, service))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecPasServiceNotation_D(), {Cle(AServiceNotation)}));
  // The relation is read while the arguments are prepared, so a missing one raises its exception
  // before ChangerCoefficient starts. The 0 is the period that carries the service's own
  // coefficient.
  ChangerCoefficient(service, 0, RelationPeriodeService(base, 0, service).CoefficientService, coefficient, message);
}

bool TSvcWNotation::ServiceNotationEstFacultatif(TKcSvcWCleServiceNotation AServiceNotation) {
  return Premier(TableauDeServicesNotationFacultatifs(TableauClesServicesNotationDe(AServiceNotation)));
}

TKcSvcWTableauBooleens TSvcWNotation::TableauDeServicesNotationFacultatifs(
    const TKcSvcWTableauClesServicesNotation& ATableau) {
  return LireServices<bool>(Base(), ATableau, [](const TypeServiceNotation& s) { return s.Facultatif; });
}

void TSvcWNotation::RendreServiceNotationFacultatif(TKcSvcWCleServiceNotation AServiceNotation, bool AEstFacultatif) {
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  // Reading the record first gives a missing service its own exception; the treatment is called
  // only when the flag really changes.
  if (ServiceNotation(Base(), service).Facultatif == AEstFacultatif) return;
  if (!TSN::ModifierEstFacultatif(Un(service), AEstFacultatif))
    RejeterOperation(
        Format(rs::SupSvcWNotation_RS_EchecModificationFacultatifServiceNotation_D(), {Cle(AServiceNotation)}));
}

TKcSvcWTableauClesDevoirs TSvcWNotation::DevoirsDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) {
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  // The search is made for this service number alone. Nothing is added here for its sub-services,
  // which a caller can get from SousServicesDuServiceNotation.
  const std::vector<uint32_t> devoirs = Base().XiDevoir()->GetDevoirsDuService(service);
  return TableauClesDevoirsDeNumeros(TCardinalDynArray(devoirs.begin(), devoirs.end()));
}

TKcSvcWTableauClesServicesNotation TSvcWNotation::ServicesNotationDePromotion(TKcSvcWClePromotion APromotion) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  // Asks the same relation as RessourcesDeGenres, but from the resource's side: that function goes
  // from a service to its resources, this one from a promotion to its services.
  const std::vector<uint32_t> services = Base().XiRelationRessourceServiceNotation()->GetServicesDeRessource(promotion);
  return TableauClesServicesNotationDeNumeros(TCardinalDynArray(services.begin(), services.end()));
}

TKcSvcWTableauClesServicesNotation TSvcWNotation::SousServicesDuServiceNotation(
    TKcSvcWCleServiceNotation AServiceNotation) {
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  // Goes down from the parent, while EstSousService goes up from the child; both read the same
  // relation. A service without sub-services gives an empty list.
  const std::vector<uint32_t> fils = Base().XiRelationServicesNotation()->GetSousServices(service);
  return TableauClesServicesNotationDeNumeros(TCardinalDynArray(fils.begin(), fils.end()));
}

bool TSvcWNotation::EstUnSousService(TKcSvcWCleServiceNotation AServiceNotation) {
  return EstSousService(Base(), NumeroDeCleServiceNotation(AServiceNotation));
}

// --- marking services: publics and teachers. Readers keep the resources
// of their kind set; adders and removers convert the resource first.

TKcSvcWTableauClesPromotions TSvcWNotation::PromotionsDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) {
  // Only resources of the promotion kinds are kept, so options, groups and teachers attached to
  // the same service do not appear.
  return TableauClesPromotionsDeNumeros(RessourcesDuService(Base(), AServiceNotation, kGenresPromotions));
}

void TSvcWNotation::AjouterPromotionAuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                      TKcSvcWClePromotion APromotion) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  // Both the number and the key are handed over: the number is searched for and written, the key
  // serves only the message. Adding a promotion already attached ends without error.
  ChangerRessource(Base(), promotion, AServiceNotation, kGenresPromotions, true,
                   rs::SupSvcWNotation_RS_EchecAjoutPromotionServiceNotation_DD(), Cle(APromotion));
}

void TSvcWNotation::EnleverPromotionAuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                      TKcSvcWClePromotion APromotion) {
  const uint32_t promotion = NumeroDeClePromotion(APromotion);
  // The same call as for the addition, with false and another message. A promotion that is not
  // attached is left as it is, without error.
  ChangerRessource(Base(), promotion, AServiceNotation, kGenresPromotions, false,
                   rs::SupSvcWNotation_RS_EchecEnleverPromotionServiceNotation_DD(), Cle(APromotion));
}

TKcSvcWTableauClesTDOptions TSvcWNotation::TDOptionsDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) {
  return TableauClesTDOptions(RessourcesDuService(Base(), AServiceNotation, kGenresTDOptions));
}

void TSvcWNotation::AjouterTDOptionAuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                     TKcSvcWCleTDOption ATDOption) {
  const uint32_t td = NumeroDeCleTDOption(ATDOption);
  // The kind set has to be the one the reader above uses, so that an option already listed is
  // recognised and not added again.
  ChangerRessource(Base(), td, AServiceNotation, kGenresTDOptions, true,
                   rs::SupSvcWNotation_RS_EchecAjoutTDOptionServiceNotation_DD(), Cle(ATDOption));
}

void TSvcWNotation::EnleverTDOptionAuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                     TKcSvcWCleTDOption ATDOption) {
  const uint32_t td = NumeroDeCleTDOption(ATDOption);
  // Options have a key type and a conversion of their own, but from here on they are plain
  // resources: the removal takes the same path as for promotions.
  ChangerRessource(Base(), td, AServiceNotation, kGenresTDOptions, false,
                   rs::SupSvcWNotation_RS_EchecEnleverTDOptionServiceNotation_DD(), Cle(ATDOption));
}

TKcSvcWTableauClesRegroupements TSvcWNotation::RegroupementsDuServiceNotation(
    TKcSvcWCleServiceNotation AServiceNotation) {
  return TableauClesRegroupementsDeNumeros(RessourcesDuService(Base(), AServiceNotation, kGenresRegroupements));
}

void TSvcWNotation::AjouterRegroupementAuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                         TKcSvcWCleRegroupement ARegroupement) {
  const uint32_t regroupement = NumeroDeCleRegroupement(ARegroupement);
  // The set for groups holds the single kind Groupe, so the presence test ignores the promotions
  // and options of the service.
  ChangerRessource(Base(), regroupement, AServiceNotation, kGenresRegroupements, true,
                   rs::SupSvcWNotation_RS_EchecAjoutRegroupementServiceNotation_DD(), Cle(ARegroupement));
}

void TSvcWNotation::EnleverRegroupementAuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                         TKcSvcWCleRegroupement ARegroupement) {
  const uint32_t regroupement = NumeroDeCleRegroupement(ARegroupement);
  // For a group that is not attached, `presente` and `ajouter` are both false, so ChangerRessource
  // returns before the treatment.
  ChangerRessource(Base(), regroupement, AServiceNotation, kGenresRegroupements, false,
                   rs::SupSvcWNotation_RS_EchecEnleverRegroupementServiceNotation_DD(), Cle(ARegroupement));
}

TKcSvcWTableauClesEnseignants TSvcWNotation::EnseignantsDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) {
  // Teachers come from the same relation as the publics and are told apart only by their kind,
  // Professeur.
  return TableauClesEnseignantsDeNumeros(RessourcesDuService(Base(), AServiceNotation, kGenresEnseignants));
}

void TSvcWNotation::AjouterEnseignantAuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                       TKcSvcWCleEnseignant AEnseignant) {
  const uint32_t enseignant = NumeroDeCleEnseignant(AEnseignant);
  // Adds one teacher beside those already there. To replace a teacher, the caller has to make a
  // removal and an addition, which are two separate operations.
  ChangerRessource(Base(), enseignant, AServiceNotation, kGenresEnseignants, true,
                   rs::SupSvcWNotation_RS_EchecAjoutEnseignantServiceNotation_DD(), Cle(AEnseignant));
}

void TSvcWNotation::EnleverEnseignantAuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                       TKcSvcWCleEnseignant AEnseignant) {
  const uint32_t enseignant = NumeroDeCleEnseignant(AEnseignant);
  // Whether the service would be left without a teacher is not checked here; the treatment alone
  // may refuse, and its refusal becomes the rejection message.
  ChangerRessource(Base(), enseignant, AServiceNotation, kGenresEnseignants, false,
                   rs::SupSvcWNotation_RS_EchecEnleverEnseignantServiceNotation_DD(), Cle(AEnseignant));
}

// --- marking services: active periods. Adders and removers convert the
// service first, then the period.

TKcSvcWTableauClesPeriodesNotation TSvcWNotation::PeriodesNotationActivesDuServiceNotation(
    TKcSvcWCleServiceNotation AServiceNotation) {
  // The true keeps periods that belong to a calendar. The others are left out without a word, so
  // the full set of active periods takes this operation and its counterpart for periods outside
  // calendars.
  return TableauClesPeriodesNotationDeNumeros(
      PeriodesActivesDeGenre(Base(), NumeroDeCleServiceNotation(AServiceNotation), true));
}

void TSvcWNotation::AjouterPeriodeNotationActiveDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                                  TKcSvcWClePeriodeNotation APeriodeNotation) {
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  const uint32_t periode = NumeroDeClePeriodeNotation(APeriodeNotation);
  // The numbers go in as service then period, the keys at the end as period then service, to match
  // %0 and %1. All four are plain integers, so the compiler would not notice an exchange.
  ChangerPeriodeActive(Base(), service, periode, true,
                       rs::SupSvcWNotation_RS_EchecAjoutPeriodeActiveServiceNotation_DD(), Cle(APeriodeNotation),
                       Cle(AServiceNotation));
}

void TSvcWNotation::EnleverPeriodeNotationActiveDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation,
                                                                  TKcSvcWClePeriodeNotation APeriodeNotation) {
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  const uint32_t periode = NumeroDeClePeriodeNotation(APeriodeNotation);
  // The false asks for the period to be made inactive. One that is not active already is left
  // alone and the call succeeds.
  ChangerPeriodeActive(Base(), service, periode, false,
                       rs::SupSvcWNotation_RS_EchecEnleverPeriodeActiveServiceNotation_DD(), Cle(APeriodeNotation),
                       Cle(AServiceNotation));
}

TKcSvcWTableauClesPeriodesHorsCalendrier TSvcWNotation::PeriodesHorsCalendrierActivesDuServiceNotation(
    TKcSvcWCleServiceNotation AServiceNotation) {
  // The false keeps periods whose calendar number is 0, which are the ones this key type stands
  // for.
  return TableauClesPeriodesHorsCalendrierDeNumeros(
      PeriodesActivesDeGenre(Base(), NumeroDeCleServiceNotation(AServiceNotation), false));
}

void TSvcWNotation::AjouterPeriodeHorsCalendrierActiveDuServiceNotation(
    TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) {
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  // Only the conversion of the key and the messages depend on the kind of period. Once it is a
  // number, ChangerPeriodeActive handles it like a period of a calendar.
  const uint32_t periode = NumeroDeClePeriodeHorsCalendrier(APeriodeHorsCalendrier);
  ChangerPeriodeActive(Base(), service, periode, true,
                       rs::SupSvcWNotation_RS_EchecAjoutPeriodeHCActiveServiceNotation_DD(),
                       Cle(APeriodeHorsCalendrier), Cle(AServiceNotation));
}

void TSvcWNotation::EnleverPeriodeHorsCalendrierActiveDuServiceNotation(
    TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) {
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  const uint32_t periode = NumeroDeClePeriodeHorsCalendrier(APeriodeHorsCalendrier);
  // Removal uses the same presence test on the periods of both kinds, so no kind has to be passed
  // along with the number.
  ChangerPeriodeActive(Base(), service, periode, false,
                       rs::SupSvcWNotation_RS_EchecEnleverPeriodeHCActiveServiceNotation_DD(),
                       Cle(APeriodeHorsCalendrier), Cle(AServiceNotation));
}

// --- marking services: coefficients of sub-services per period

TKcSvcWCoefficient TSvcWNotation::CoefficientDuSousServiceNotationPourPeriodeNotation(
    TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeNotation APeriodeNotation) {
  // The period key travels unconverted to the shared loop, which converts it after the service key
  // and needs it as received for its message.
  return Premier(CoefficientsTableauDeSousServicesNotationPourPeriodeNotation(
      TableauClesServicesNotationDe(AServiceNotation), APeriodeNotation));
}

void TSvcWNotation::ModifierCoefficientDuSousServiceNotationPourPeriodeNotation(
    TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeNotation APeriodeNotation,
    TKcSvcWCoefficient ACoefficient) {
  const std::string message = Format(rs::SupSvcWNotation_RS_EchecModificationCoefficientsSsServiceNotation_DD(),
                                     {Cle(AServiceNotation), Cle(APeriodeNotation)});
  const uint16_t coefficient = CoefficientRecu(ACoefficient, message);
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  const uint32_t periode = NumeroDeClePeriodeNotation(APeriodeNotation);
  TBaseXiKC& base = Base();
  // Tested before the relation is read, because RelationSousService would accept a service without
  // a parent if it had a coefficient for the period. This is the line that refuses it.
  if (!EstSousService(base, service))
    RejeterOperation(Format(rs::SupSvcWNotation_RS_EchecPasSsServiceNotation_D(), {Cle(AServiceNotation)}));
  // The service is known to have a parent here, so a missing relation can only give the message
  // about the missing coefficient. A coefficient is thus changed where one exists; this operation
  // does not set a first one.
  const uint16_t actuel = RelationSousService(base, periode, service, Cle(AServiceNotation), Cle(APeriodeNotation),
                                             rs::SupSvcWNotation_RS_SsServiceSansCoefficient_DD())
                             .CoefficientService;
  ChangerCoefficient(service, periode, actuel, coefficient, message);
}

TKcSvcWTableauCoefficients TSvcWNotation::CoefficientsTableauDeSousServicesNotationPourPeriodeNotation(
    const TKcSvcWTableauClesServicesNotation& ATableau, TKcSvcWClePeriodeNotation APeriodeNotation) {
  // The conversion passed has to match the kind of key, and the message has to speak of the same
  // kind of period. A service without a parent is refused only when it has no coefficient for the
  // period.
  return CoefficientsPourPeriode<TKcSvcWClePeriodeNotation>(Base(), ATableau, APeriodeNotation,
                                                            &NumeroDeClePeriodeNotation,
                                                            rs::SupSvcWNotation_RS_SsServiceSansCoefficient_DD());
}

TKcSvcWCoefficient TSvcWNotation::CoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(
    TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) {
  return Premier(CoefficientsTableauDeSousServicesNotationPourPeriodeHorsCalendrier(
      TableauClesServicesNotationDe(AServiceNotation), APeriodeHorsCalendrier));
}

void TSvcWNotation::ModifierCoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(
    TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier,
    TKcSvcWCoefficient ACoefficient) {
  // Prepared from the keys as received, before either is converted, because the check of the
  // coefficient on the next line already needs it.
  const std::string message = Format(rs::SupSvcWNotation_RS_EchecModificationCoefficientsSsServiceNotationHC_DD(),
                                     {Cle(AServiceNotation), Cle(APeriodeHorsCalendrier)});
  const uint16_t coefficient = CoefficientRecu(ACoefficient, message);
  const uint32_t service = NumeroDeCleServiceNotation(AServiceNotation);
  const uint32_t periode = NumeroDeClePeriodeHorsCalendrier(APeriodeHorsCalendrier);
  // No sub-service test for a period outside calendar: a service that has
  // a coefficient for the period has it changed.
  const uint16_t actuel =
      RelationSousService(Base(), periode, service, Cle(AServiceNotation), Cle(APeriodeHorsCalendrier),
                          rs::SupSvcWNotation_RS_SsServiceSansCoefficientHC_DD())
          .CoefficientService;
  // Reached only when a relation exists for the period, so `actuel` is a stored coefficient and
  // not a default. If it equals the one received, the call ends without a write.
  ChangerCoefficient(service, periode, actuel, coefficient, message);
}

TKcSvcWTableauCoefficients TSvcWNotation::CoefficientsTableauDeSousServicesNotationPourPeriodeHorsCalendrier(
    const TKcSvcWTableauClesServicesNotation& ATableau, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) {
  // Differs from the reader for calendar periods only in the key type, the conversion and the
  // message. The order of conversions and the result of one coefficient per service, in order, are
  // those of the shared loop.
  return CoefficientsPourPeriode<TKcSvcWClePeriodeHorsCalendrier>(
      Base(), ATableau, APeriodeHorsCalendrier, &NumeroDeClePeriodeHorsCalendrier,
      rs::SupSvcWNotation_RS_SsServiceSansCoefficientHC_DD());
}

}  // namespace kc
