/*
 * Answers which classes, services, modules and students are linked to which grading periods,
 * through tables whose records hold the numbers of the records they link. Each constructor keeps
 * the linked tables and declares the indexes; DeclarerReferencements ties the number fields to
 * those tables. A GetRelation fills a key record and asks a composite index for the link's number,
 * which the getters pass to Donnees. The list functions ask an index by its first field, and some
 * then read another field of the links found, with NumerosDe or, where values can repeat, with
 * EnsembleDe.
 */
#include "model/LiensNotation.h"

#include "core/xi/Listes.h"
#include "model/ArithmetiqueNotes.h"

namespace kc {

namespace {

// The field of each listed record, ascending, each value once.
template <class T>
std::vector<uint32_t> EnsembleDe(const TXiClientServeur<T>& table, const std::vector<uint32_t>& numeros,
                                 uint32_t T::*champ) {
  // Links whose field reads 7, 4, 7 give 4, 7. Donnees is dereferenced untested, so numeros must
  // name records present in the table, such as those an index has just listed.
  TypeEnsembleCardinal e;
  for (uint32_t n : numeros) e.Add(table.Donnees(n)->*champ);
  return e.Items();
}

}  // namespace

// --- classes and groups in periods

using TRRP = TypeRelationRessourcePeriodeNotation;

TXiRelationRessourcePeriodeNotation_Base::TXiRelationRessourcePeriodeNotation_Base(TXiCalendrierNotation* calendriers,
                                                                                   TXiPeriodeNotation* periodes,
                                                                                   TXiRessource* ressources)
    : FCalendriers(calendriers), FPeriodes(periodes), FRessources(ressources) {
  // The order of the fields matters: the lists below search an index by its first field. A search
  // by another field needs an index that starts with it, as FIndexPeriode does for the period,
  // which comes second here.
  FIndexRessourcePeriode = DeclarerIndex(true, {"NumeroRessource", "NumeroPeriodeNotation"});
  FIndexRessourceCalendrier = DeclarerIndex(false, {"NumeroRessource", "NumeroCalendrierNotation"});
  FIndexCalendrier = DeclarerIndex(false, {"NumeroCalendrierNotation"});
  FIndexPeriode = DeclarerIndex(false, {"NumeroPeriodeNotation"});
}

void TXiRelationRessourcePeriodeNotation_Base::DeclarerReferencements() {
  // The base class declares its own first; each string below names a number field of the record
  // and is paired with the table it points into.
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCalendrierNotation", FCalendriers, true);
  DeclarerReferencement("NumeroPeriodeNotation", FPeriodes, false);
  DeclarerReferencement("NumeroRessource", FRessources, true);
}

uint32_t TXiRelationRessourcePeriodeNotation_Base::GetRelation(uint32_t ressource, uint32_t periode) {
  // Only the two fields of the index are filled; the rest of the key keeps its defaults and takes
  // no part in the search.
  TRRP cle;
  cle.NumeroRessource = ressource;
  cle.NumeroPeriodeNotation = periode;
  return FIndexRessourcePeriode->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationRessourcePeriodeNotation_Base::GetRelationsDeRessource(uint32_t ressource) {
  return FIndexRessourceCalendrier->ListeNumerosDe(&TRRP::NumeroRessource, ressource);
}

std::vector<uint32_t> TXiRelationRessourcePeriodeNotation_Base::GetRelationsDeCalendrier(uint32_t calendrier) {
  return FIndexCalendrier->ListeNumerosDe(&TRRP::NumeroCalendrierNotation, calendrier);
}

std::vector<uint32_t> TXiRelationRessourcePeriodeNotation_Base::GetRelationsDePeriode(uint32_t periode) {
  return FIndexPeriode->ListeNumerosDe(&TRRP::NumeroPeriodeNotation, periode);
}

std::vector<uint32_t> TXiRelationRessourcePeriodeNotation_Base::GetPeriodesDeRessource(uint32_t ressource) {
  return NumerosDe(*this, FIndexRessourcePeriode->ListeNumerosDe(&TRRP::NumeroRessource, ressource),
                   &TRRP::NumeroPeriodeNotation);
}

std::vector<uint32_t> TXiRelationRessourcePeriodeNotation_Base::GetRessourcesDePeriode(uint32_t periode) {
  return NumerosDe(*this, GetRelationsDePeriode(periode), &TRRP::NumeroRessource);
}

std::vector<uint32_t> TXiRelationRessourcePeriodeNotation_Base::GetRessourcesDuCalendrier(uint32_t calendrier) {
  // A class linked to three periods of one calendar has three links there, so a set is needed to
  // list it once.
  return EnsembleDe(*this, GetRelationsDeCalendrier(calendrier), &TRRP::NumeroRessource);
}

uint32_t TXiRelationRessourcePeriodeNotation_Base::GetCalendrierNotationDeClasse(uint32_t ressource) {
  const TypeRessource* r = FRessources ? FRessources->Donnees(ressource) : nullptr;
  // Groups and other kinds get 0, as do a resource without a record and a table built without
  // resources.
  if (!r || r->Genre != TypeGenreRessource::Classe) return 0;
  uint32_t calendrier = 0;
  // The last link with a calendar wins: links holding 3, 0 and 5 give 5, and 0 is left only when
  // no link holds one.
  for (uint32_t n : GetRelationsDeRessource(ressource))
    if (const uint32_t c = Donnees(n)->NumeroCalendrierNotation) calendrier = c;
  return calendrier;
}

bool TXiRelationRessourcePeriodeNotation_Base::EstPeriodeCloturee(uint32_t periode, uint32_t ressource) {
  // The parameters come in the opposite order to GetRelation's, and both are plain numbers, so a
  // swap would compile and look up the wrong link. A pair without a link counts as not closed.
  const TRRP* r = Donnees(GetRelation(ressource, periode));
  return r && r->EstCloture;
}

bool TXiRelationRessourcePeriodeNotation_Base::AvecPeriodeNonCloturee(uint32_t ressource) {
  // Only periods linked to the resource are tried, stopping at the first open one; a resource with
  // no period gives false, the same answer as one whose periods are all closed.
  for (uint32_t periode : GetPeriodesDeRessource(ressource))
    if (!EstPeriodeCloturee(periode, ressource)) return true;
  return false;
}

void TXiRelationRessourcePeriodeNotation::InitialiserArticle(TRRP& record) {
  TXiRelationRessourcePeriodeNotation_Base::InitialiserArticle(record);
  // This flag is separate from EstCloture, the one EstPeriodeCloturee reads, so setting it does
  // not make a new link count as closed.
  record.EstClotureAuto = true;
  record.Coefficient = kCoefficientUn;
  record.Arrondi = TypeArrondi::PasDArrondi;
}

// --- resources in services

using TRRS = TypeRelationRessourceServiceNotation;

TXiRelationRessourceServiceNotation_Base::TXiRelationRessourceServiceNotation_Base(TXiRessource* ressources,
                                                                                   TXiServiceNotation* services)
    : FRessources(ressources), FServices(services) {
  // The pair index serves exact searches and the services of a resource; the service comes second
  // in it, so listing the resources of a service needs FIndexService.
  FIndexRessourceService = DeclarerIndex(true, {"NumeroRessource", "NumeroServiceNotation"});
  FIndexService = DeclarerIndex(false, {"NumeroServiceNotation"});
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
}

void TXiRelationRessourceServiceNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroRessource", FRessources, false);
  DeclarerReferencement("NumeroServiceNotation", FServices, false);
}

uint32_t TXiRelationRessourceServiceNotation_Base::GetRelation(uint32_t ressource, uint32_t service) {
  TRRS cle;
  cle.NumeroRessource = ressource;
  cle.NumeroServiceNotation = service;
  return FIndexRessourceService->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationRessourceServiceNotation_Base::GetRelationsDeRessource(uint32_t ressource) {
  return FIndexRessource->ListeNumerosDe(&TRRS::NumeroRessource, ressource);
}

std::vector<uint32_t> TXiRelationRessourceServiceNotation_Base::GetServicesDeRessource(uint32_t ressource) {
  return NumerosDe(*this, FIndexRessourceService->ListeNumerosDe(&TRRS::NumeroRessource, ressource),
                   &TRRS::NumeroServiceNotation);
}

std::vector<uint32_t> TXiRelationRessourceServiceNotation_Base::GetRessourcesDuService(uint32_t service) {
  return NumerosDe(*this, FIndexService->ListeNumerosDe(&TRRS::NumeroServiceNotation, service),
                   &TRRS::NumeroRessource);
}

std::vector<uint32_t> TXiRelationRessourceServiceNotation_Base::GetRessourcesDuServiceDeGenres(
    uint32_t service, TypeEnsembleGenresRessource genres) {
  // The kind is read from the resources table, so that table must have been given to the
  // constructor. Resources 9 and 4 of a wanted kind and 6 of another give 4, 9.
  TypeEnsembleCardinal e;
  for (uint32_t r : GetRessourcesDuService(service))
    if (genres.Contient(FRessources->GetGenre(r))) e.Add(r);
  return e.Items();
}

// --- services in periods

using TRPS = TypeRelationPeriodeNotationServiceNotation;

TXiRelationPeriodeNotationServiceNotation_Base::TXiRelationPeriodeNotationServiceNotation_Base(
    TXiCalendrierNotation* calendriers, TXiPeriodeNotation* periodes, TXiServiceNotation* services)
    : FCalendriers(calendriers), FPeriodes(periodes), FServices(services) {
  // Two mirrored pairs cover both directions: the first starts with the period, for GetRelation
  // and a period's services, the second with the service, for a service's periods.
  FIndexPeriodeService = DeclarerIndex(true, {"NumeroPeriodeNotation", "NumeroServiceNotation"});
  FIndexServicePeriode = DeclarerIndex(false, {"NumeroServiceNotation", "NumeroPeriodeNotation"});
  FIndexPeriodeActive = DeclarerIndex(false, {"PeriodeActive"});
  FIndexCalendrier = DeclarerIndex(false, {"NumeroCalendrierNotation"});
}

void TXiRelationPeriodeNotationServiceNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCalendrierNotation", FCalendriers, true);
  DeclarerReferencement("NumeroPeriodeNotation", FPeriodes, true);
  DeclarerReferencement("NumeroServiceNotation", FServices, false);
}

void TXiRelationPeriodeNotationServiceNotation::InitialiserArticle(TRPS& record) {
  TXiRelationPeriodeNotationServiceNotation_Base::InitialiserArticle(record);
  // A new link is inactive, so GetPeriodeActive answers false and GetPeriodesActivesDuService
  // leaves it out until the flag is set.
  record.PeriodeActive = false;
  // True here matches a missing link: EstSansMoyenneParSousMatiere answers false for both.
  record.MoyenneParSousMatiere = true;
  record.AvecBonus = false;
  // GetCoefficientService answers this same constant for a pair without a link, so creating a link
  // with its defaults does not change that answer.
  record.CoefficientService = kCoefficientUn;
  record.CoefficientNoteBasse = kCoefficientUn;
  record.CoefficientNoteHaute = kCoefficientUn;
  record.Arrondi = TypeArrondi::PasDArrondi;
  record.ArrondiMoyClasseGroupe = TypeArrondi::PasDArrondi;
}

uint32_t TXiRelationPeriodeNotationServiceNotation::GetRelation(uint32_t periode, uint32_t service) {
  // The period is the first argument here but the second in the class and group table; both being
  // plain numbers, the compiler would not notice a swap.
  TRPS cle;
  cle.NumeroPeriodeNotation = periode;
  cle.NumeroServiceNotation = service;
  return FIndexPeriodeService->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationPeriodeNotationServiceNotation::GetRelationsDePeriode(uint32_t periode) {
  return FIndexPeriodeService->ListeNumerosDe(&TRPS::NumeroPeriodeNotation, periode);
}

std::vector<uint32_t> TXiRelationPeriodeNotationServiceNotation::GetRelationsDeCalendrier(uint32_t calendrier) {
  return FIndexCalendrier->ListeNumerosDe(&TRPS::NumeroCalendrierNotation, calendrier);
}

std::vector<uint32_t> TXiRelationPeriodeNotationServiceNotation::GetServicesDePeriode(uint32_t periode) {
  return NumerosDe(*this, GetRelationsDePeriode(periode), &TRPS::NumeroServiceNotation);
}

std::vector<uint32_t> TXiRelationPeriodeNotationServiceNotation::GetPeriodesDuService(uint32_t service) {
  return NumerosDe(*this, FIndexServicePeriode->ListeNumerosDe(&TRPS::NumeroServiceNotation, service),
                   &TRPS::NumeroPeriodeNotation);
}

std::vector<uint32_t> TXiRelationPeriodeNotationServiceNotation::GetServicesDuCalendrier(uint32_t calendrier) {
  // A service linked to several periods of the calendar has a link for each; the set keeps it
  // once.
  return EnsembleDe(*this, GetRelationsDeCalendrier(calendrier), &TRPS::NumeroServiceNotation);
}

std::vector<uint32_t> TXiRelationPeriodeNotationServiceNotation::GetPeriodesActivesDuService(uint32_t service) {
  // Works on a local list of link numbers and filters before reading the periods, because the flag
  // belongs to the link between a period and a service, not to the period.
  std::vector<uint32_t> relations = FIndexServicePeriode->ListeNumerosDe(&TRPS::NumeroServiceNotation, service);
  std::erase_if(relations, [&](uint32_t n) { return !Donnees(n)->PeriodeActive; });
  // Links to periods 6 (active), 2 (inactive) and 4 (active) end as 4, 6.
  return EnsembleDe(*this, relations, &TRPS::NumeroPeriodeNotation);
}

bool TXiRelationPeriodeNotationServiceNotation::GetPeriodeActive(uint32_t periode, uint32_t service) {
  const TRPS* r = Donnees(GetRelation(periode, service));
  return r && r->PeriodeActive;
}

bool TXiRelationPeriodeNotationServiceNotation::EstSansMoyenneParSousMatiere(uint32_t periode, uint32_t service) {
  // True only for an existing link whose flag is off; a pair without a link gives false, as if it
  // were averaged by sub-subject.
  const TRPS* r = Donnees(GetRelation(periode, service));
  return r && !r->MoyenneParSousMatiere;
}

uint16_t TXiRelationPeriodeNotationServiceNotation::GetCoefficientService(uint32_t periode, uint32_t service) {
  const TRPS* r = Donnees(GetRelation(periode, service));
  return r ? r->CoefficientService : kCoefficientUn;
}

uint32_t TXiRelationPeriodeNotationServiceNotation::GetNumeroPeriodeNotation(uint32_t relation) const {
  // Takes a link number, not a period or service number; 0 is the answer when the link has no
  // record, so callers should test for it before using the result.
  const TRPS* r = Donnees(relation);
  return r ? r->NumeroPeriodeNotation : 0;
}

uint32_t TXiRelationPeriodeNotationServiceNotation::GetNumeroServiceNotation(uint32_t relation) const {
  const TRPS* r = Donnees(relation);
  return r ? r->NumeroServiceNotation : 0;
}

// --- modules in periods

using TRPM = TypeRelationPeriodeNotationModuleNotation;

TXiRelationPeriodeNotationModuleNotation_Base::TXiRelationPeriodeNotationModuleNotation_Base(
    TXiCalendrierNotation* calendriers, TXiModuleNotation* modules, TXiPeriodeNotation* periodes)
    : FCalendriers(calendriers), FModules(modules), FPeriodes(periodes) {
  // The module comes second in the pair index, which therefore serves a period's modules but not a
  // module's periods; FIndexModule covers those.
  FIndexPeriodeModule = DeclarerIndex(true, {"NumeroPeriodeNotation", "NumeroModuleNotation"});
  FIndexCalendrier = DeclarerIndex(false, {"NumeroCalendrierNotation"});
  FIndexModule = DeclarerIndex(false, {"NumeroModuleNotation"});
}

void TXiRelationPeriodeNotationModuleNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCalendrierNotation", FCalendriers, true);
  DeclarerReferencement("NumeroModuleNotation", FModules, true);
  DeclarerReferencement("NumeroPeriodeNotation", FPeriodes, true);
}

uint32_t TXiRelationPeriodeNotationModuleNotation::GetRelation(uint32_t periode, uint32_t module) {
  TRPM cle;
  cle.NumeroPeriodeNotation = periode;
  cle.NumeroModuleNotation = module;
  return FIndexPeriodeModule->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationPeriodeNotationModuleNotation::GetRelationsDeCalendrier(uint32_t calendrier) {
  return FIndexCalendrier->ListeNumerosDe(&TRPM::NumeroCalendrierNotation, calendrier);
}

std::vector<uint32_t> TXiRelationPeriodeNotationModuleNotation::GetModulesDePeriode(uint32_t periode) {
  return NumerosDe(*this, FIndexPeriodeModule->ListeNumerosDe(&TRPM::NumeroPeriodeNotation, periode),
                   &TRPM::NumeroModuleNotation);
}

std::vector<uint32_t> TXiRelationPeriodeNotationModuleNotation::GetPeriodesDuModule(uint32_t module) {
  return NumerosDe(*this, FIndexModule->ListeNumerosDe(&TRPM::NumeroModuleNotation, module),
                   &TRPM::NumeroPeriodeNotation);
}

std::vector<uint32_t> TXiRelationPeriodeNotationModuleNotation::GetModulesDuCalendrier(uint32_t calendrier) {
  // A module linked to two periods of the calendar is met twice and listed once.
  return EnsembleDe(*this, GetRelationsDeCalendrier(calendrier), &TRPM::NumeroModuleNotation);
}

// --- students of classes in periods

using TRERP = TypeRelationEleveRessourcePeriodeNotation;

TXiRelationEleveRessourcePeriodeNotation_Base::TXiRelationEleveRessourcePeriodeNotation_Base(
    TXiDecision* decisions, TXiEleve* eleves, TXiPeriodeNotation* periodes, TXiRessource* ressources)
    : FDecisions(decisions), FEleves(eleves), FPeriodes(periodes), FRessources(ressources) {
  // All three numbers together identify a link. Only the student, being first, can be searched
  // alone in this index, so periods and resources have indexes of their own.
  FIndexEleveRessourcePeriode =
      DeclarerIndex(true, {"NumeroEleve", "NumeroRessource", "NumeroPeriodeNotation"});
  FIndexDecision = DeclarerIndex(false, {"NumeroDecision"});
  FIndexPeriode = DeclarerIndex(false, {"NumeroPeriodeNotation"});
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
}

void TXiRelationEleveRessourcePeriodeNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroDecision", FDecisions, true);
  DeclarerReferencement("NumeroEleve", FEleves, false);
  DeclarerReferencement("NumeroPeriodeNotation", FPeriodes, false);
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

uint32_t TXiRelationEleveRessourcePeriodeNotation::GetRelation(uint32_t eleve, uint32_t ressource, uint32_t periode) {
  TRERP cle;
  cle.NumeroEleve = eleve;
  cle.NumeroRessource = ressource;
  cle.NumeroPeriodeNotation = periode;
  return FIndexEleveRessourcePeriode->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationEleveRessourcePeriodeNotation::GetRelationsDeEleve(uint32_t eleve) {
  return FIndexEleveRessourcePeriode->ListeNumerosDe(&TRERP::NumeroEleve, eleve);
}

std::vector<uint32_t> TXiRelationEleveRessourcePeriodeNotation::GetRelationsDePeriode(uint32_t periode) {
  return FIndexPeriode->ListeNumerosDe(&TRERP::NumeroPeriodeNotation, periode);
}

std::vector<uint32_t> TXiRelationEleveRessourcePeriodeNotation::GetRelationsDeRessource(uint32_t ressource) {
  return FIndexRessource->ListeNumerosDe(&TRERP::NumeroRessource, ressource);
}

void TXiRelationEleveRessourcePeriodeNotation::GetObservationGenerale(uint32_t relation,
                                                                     std::string& observation) const {
  const TRERP* r = Donnees(relation);
  // The text is assigned in both cases, so a string the caller filled earlier is emptied when the
  // link has no record.
  observation = r ? r->ObservationGenerale : std::string();
}

uint32_t TXiRelationEleveRessourcePeriodeNotation::GetNumeroDecision(uint32_t relation) const {
  const TRERP* r = Donnees(relation);
  return r ? r->NumeroDecision : 0;
}

uint32_t TXiRelationEleveRessourcePeriodeNotation::GetNumeroPeriodeNotation(uint32_t relation) const {
  const TRERP* r = Donnees(relation);
  return r ? r->NumeroPeriodeNotation : 0;
}

uint16_t TXiRelationEleveRessourcePeriodeNotation::GetCorrection(uint32_t relation) const {
  const TRERP* r = Donnees(relation);
  // A stored 0 is read as no correction and answered as PasEncoreNote, like a missing record; a
  // stored 1250 is returned as it is.
  return r && r->Correction != 0 ? r->Correction : PasEncoreNote;
}

// --- bonus points of students

using TRES = TypeRelationEleveServiceNotation;

TXiRelationEleveServiceNotation_Base::TXiRelationEleveServiceNotation_Base(
    TXiEleve* eleves, TXiRelationPeriodeNotationServiceNotation* periodesServices)
    : FEleves(eleves), FPeriodesServices(periodesServices) {
  // The second number is that of a service-in-period link, so one field stands for both the period
  // and the service. The mirrored index lets a search start from that link instead of the student.
  FIndexEleveRelation = DeclarerIndex(true, {"NumeroEleve", "NumeroRelationPeriodeNotationService"});
  FIndexRelationEleve = DeclarerIndex(false, {"NumeroRelationPeriodeNotationService", "NumeroEleve"});
}

void TXiRelationEleveServiceNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroEleve", FEleves, false);
  DeclarerReferencement("NumeroRelationPeriodeNotationService", FPeriodesServices, false);
}

uint32_t TXiRelationEleveServiceNotation::GetRelation(uint32_t eleve, uint32_t relationPeriodeService) {
  // Starting from a period and a service takes two steps:
  // TXiRelationPeriodeNotationServiceNotation::GetRelation gives the link number, then this search
  // uses it. Passing a service number here would compile but look up an unrelated link.
  TRES cle;
  cle.NumeroEleve = eleve;
  cle.NumeroRelationPeriodeNotationService = relationPeriodeService;
  return FIndexEleveRelation->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationEleveServiceNotation::GetRelationsDeEleve(uint32_t eleve) {
  return FIndexEleveRelation->ListeNumerosDe(&TRES::NumeroEleve, eleve);
}

std::vector<uint32_t> TXiRelationEleveServiceNotation::GetRelationsDeRelationPeriodeService(
    uint32_t relationPeriodeService) {
  return FIndexRelationEleve->ListeNumerosDe(&TRES::NumeroRelationPeriodeNotationService, relationPeriodeService);
}

// --- appreciations

TXiAppreciation_Base::TXiAppreciation_Base(TXiEleve* eleves, TXiRelationPeriodeNotationServiceNotation* periodesServices)
    : FEleves(eleves), FPeriodesServices(periodesServices) {
  // The field is named NumeroRelationPeriodeNotationServiceNotation here and
  // NumeroRelationPeriodeNotationService in the bonus table above, so declarations cannot be
  // copied unchanged from one to the other.
  FIndexEleveRelation = DeclarerIndex(true, {"NumeroEleve", "NumeroRelationPeriodeNotationServiceNotation"});
  FIndexRelation = DeclarerIndex(false, {"NumeroRelationPeriodeNotationServiceNotation"});
}

void TXiAppreciation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroEleve", FEleves, false);
  DeclarerReferencement("NumeroRelationPeriodeNotationServiceNotation", FPeriodesServices, false);
}

std::vector<uint32_t> TXiAppreciation::GetAppreciationsDeEleve(uint32_t eleve) {
  return FIndexEleveRelation->ListeNumerosDe(&TypeAppreciation::NumeroEleve, eleve);
}

std::vector<uint32_t> TXiAppreciation::GetAppreciationsDeRelation(uint32_t relationPeriodeService) {
  // Needs FIndexRelation because the link number is only the second field of the pair index. The
  // argument is a service-in-period link number, as for bonus points, not a service number.
  return FIndexRelation->ListeNumerosDe(&TypeAppreciation::NumeroRelationPeriodeNotationServiceNotation,
                                        relationPeriodeService);
}

}  // namespace kc
