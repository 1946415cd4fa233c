/*
 * Answers web service requests on marking data: assignments, marking modules, marking services,
 * calendars and periods. Requests arrive as typed keys, are converted to record numbers, go
 * through a table, an index or a deletion treatment of the base, and come back as keys. One-key
 * operations wrap their key in an array and use the array version, so both follow the same rules.
 * Periods inside and outside a calendar have distinct key types but share one table, and only the
 * counts and full lists separate them. Nothing is kept between calls except the root from which
 * Base() obtains the base.
 */
#include "webservice/operations/SvcWNotation.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/PeriodesNotation.h"
#include "model/ServicesNotation.h"
#include "placement/TraitementsKC_Notation.h"
#include "webservice/ClesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

// Common limit for the three lookups by name. Each passes it to VerifierNom before searching the
// index.
constexpr int32_t kLongueurMaxNomNotation = 30;

// The periods outside any calendar (calendar 0) or those of a calendar,
// ascending record number.
TCardinalDynArray PeriodesHorsCalendrier(TXiPeriodeNotation& periodes, bool horsCalendrier) {
  TCardinalDynArray r;
  // The numbers come from the table itself, so their records are read without a null test. A
  // period is kept when "has calendar 0" equals the flag: calendar 0 with true is kept, calendar 3
  // with true is dropped, calendar 3 with false is kept. Each period thus falls into exactly one
  // of the two lists.
  for (uint32_t n : periodes.GetNumerosArticles())
    if ((periodes.Donnees(n)->NumeroCalendrierNotation == 0) == horsCalendrier) r.push_back(n);
  return r;
}

// The deletion of converted record numbers: each sent once, ascending; the
// treatment's answer is not used, since the records still there after it
// tell which were refused: their keys, ascending record number, form one
// composed message.
template <class F, class C>
void SupprimerNumeros(TXiClientServeur_& table, TCardinalDynArray numeros, TypeChaineComposee refus, F&& supprimer,
                      C&& cleDe) {
  // An empty request is a success: the treatment isn't called and no message is raised.
  if (numeros.empty()) return;
  // The sort must come before the next step, because std::unique removes only neighbouring
  // duplicates. {7, 3, 7} becomes {3, 7, 7} and then {3, 7}. It also fixes the order of the keys
  // in the message.
  std::sort(numeros.begin(), numeros.end());
  numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
  // The span only refers to the local array, which must stay unchanged until the loop below has
  // gone through the same numbers.
  supprimer(std::span<const uint32_t>(numeros));
  // If {3, 7} was sent and record 7 still exists, the message receives one fragment, the key of 7.
  // Record 3 is gone and stays deleted: a refusal of some records doesn't undo the deletion of the
  // others.
  for (uint32_t n : numeros)
    if (table.ArticleExiste(n)) refus.AjouterFragment(std::to_string(static_cast<uint32_t>(cleDe(n))));
  // Called after the loop, so that one exception can carry the keys of all refused records. It is
  // also called when no fragment was added, and the object must then raise nothing.
  refus.DeclencherExceptionSiNecessaire();
}

// The record whose name is `nom`, through a unique name index; 0 when none.
template <class T>
uint32_t NumeroDeLibelle(TIndexComparaison<T>& index, const std::string& nom) {
  // Only the name is filled in the search record and the other fields keep their zero values. This
  // suits an index that compares the name alone; one that also compared other fields would need
  // them set.
  T cle{};
  cle.Libelle = nom;
  return index.ChercherNumero(cle, 0);
}

}  // namespace

// The base is obtained from the service root at each call and isn't stored here, so operations
// take it afresh through this method.
TBaseXiKC& TSvcWNotation::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity of keys

bool TSvcWNotation::CleDevoirEstValide(TKcSvcWCleDevoir ADevoir) {
  // The key is valid when the filter keeps it, that is when one element remains out of one. An
  // invalid key gives false and not an exception, so a client can test a key before using it.
  return ClesDevoirsValidesTableauDeDevoirs(TableauClesDevoirsDe(ADevoir)).size() == 1;
}
TKcSvcWTableauClesDevoirs TSvcWNotation::ClesDevoirsValidesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) {
  // The last argument chooses which side of the filter is returned: true gives the keys whose
  // record is valid in this table. The companion operation passes false for the same table, so the
  // two answers complement each other.
  return FiltrerClesSelonValidite(*Base().XiDevoir(), ATableau, true);
}
TKcSvcWTableauClesDevoirs TSvcWNotation::ClesDevoirsInvalidesTableauDeDevoirs(
    const TKcSvcWTableauClesDevoirs& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiDevoir(), ATableau, false);
}

// Follows the same path as the test for assignments, against the table of marking modules. The
// table passed to the filter decides what the key means, so it must match the key type.
bool TSvcWNotation::CleModuleNotationEstValide(TKcSvcWCleModuleNotation AModuleNotation) {
  return ClesModulesNotationValidesTableauDeModulesNotation(TableauClesModulesNotationDe(AModuleNotation)).size() ==
         1;
}
TKcSvcWTableauClesModulesNotation TSvcWNotation::ClesModulesNotationValidesTableauDeModulesNotation(
    const TKcSvcWTableauClesModulesNotation& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiModuleNotation(), ATableau, true);
}
TKcSvcWTableauClesModulesNotation TSvcWNotation::ClesModulesNotationInvalidesTableauDeModulesNotation(
    const TKcSvcWTableauClesModulesNotation& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiModuleNotation(), ATableau, false);
}

// The key is looked for among marking services only. The same number may be valid for another kind
// of record, which has no effect here.
bool TSvcWNotation::CleServiceNotationEstValide(TKcSvcWCleServiceNotation AServiceNotation) {
  return ClesServicesNotationValidesTableauDeServicesNotation(TableauClesServicesNotationDe(AServiceNotation))
             .size() == 1;
}
TKcSvcWTableauClesServicesNotation TSvcWNotation::ClesServicesNotationValidesTableauDeServicesNotation(
    const TKcSvcWTableauClesServicesNotation& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiServiceNotation(), ATableau, true);
}
TKcSvcWTableauClesServicesNotation TSvcWNotation::ClesServicesNotationInvalidesTableauDeServicesNotation(
    const TKcSvcWTableauClesServicesNotation& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiServiceNotation(), ATableau, false);
}

// An array of one goes through the calendar filter, so this answer can't differ from the one given
// for the same key within a larger array.
bool TSvcWNotation::CleCalendrierNotationEstValide(TKcSvcWCleCalendrierNotation ACalendrierNotation) {
  return ClesCalendriersNotationValidesTableauDeCalendriersNotation(
             TableauClesCalendriersNotationDe(ACalendrierNotation))
             .size() == 1;
}
TKcSvcWTableauClesCalendriersNotation TSvcWNotation::ClesCalendriersNotationValidesTableauDeCalendriersNotation(
    const TKcSvcWTableauClesCalendriersNotation& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiCalendrierNotation(), ATableau, true);
}
TKcSvcWTableauClesCalendriersNotation TSvcWNotation::ClesCalendriersNotationInvalidesTableauDeCalendriersNotation(
    const TKcSvcWTableauClesCalendriersNotation& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiCalendrierNotation(), ATableau, false);
}

// Both kinds of period test the one period table.
bool TSvcWNotation::ClePeriodeNotationEstValide(TKcSvcWClePeriodeNotation APeriodeNotation) {
  // The calendar of the period isn't looked at, so the key of a period outside any calendar is
  // accepted too.
  return ClesPeriodesNotationValidesTableauDePeriodesNotation(TableauClesPeriodesNotationDe(APeriodeNotation))
             .size() == 1;
}
TKcSvcWTableauClesPeriodesNotation TSvcWNotation::ClesPeriodesNotationValidesTableauDePeriodesNotation(
    const TKcSvcWTableauClesPeriodesNotation& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiPeriodeNotation(), ATableau, true);
}
TKcSvcWTableauClesPeriodesNotation TSvcWNotation::ClesPeriodesNotationInvalidesTableauDePeriodesNotation(
    const TKcSvcWTableauClesPeriodesNotation& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiPeriodeNotation(), ATableau, false);
}

// Valid means here that the period exists, not that it is outside a calendar. A period of calendar
// 3 passes this test although ToutesLesPeriodesHorsCalendrier doesn't list it. A caller that needs
// the distinction must use the lists.
bool TSvcWNotation::ClePeriodeHorsCalendrierEstValide(TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) {
  return ClesPeriodesHorsCalendrierValidesTableauDePeriodesHorsCalendrier(
             TableauClesPeriodesHorsCalendrierDe(APeriodeHorsCalendrier))
             .size() == 1;
}
TKcSvcWTableauClesPeriodesHorsCalendrier
TSvcWNotation::ClesPeriodesHorsCalendrierValidesTableauDePeriodesHorsCalendrier(
    const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) {
  // Uses the same table and the same flag as the version for periods of calendars; only the type
  // of the keys differs.
  return FiltrerClesSelonValidite(*Base().XiPeriodeNotation(), ATableau, true);
}
TKcSvcWTableauClesPeriodesHorsCalendrier
TSvcWNotation::ClesPeriodesHorsCalendrierInvalidesTableauDePeriodesHorsCalendrier(
    const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) {
  return FiltrerClesSelonValidite(*Base().XiPeriodeNotation(), ATableau, false);
}

// --- counts and lists

uint32_t TSvcWNotation::NombreDevoirs() { return Base().XiDevoir()->GetNbArticles(); }
TKcSvcWTableauClesDevoirs TSvcWNotation::TousLesDevoirs() {
  // The table returns a std::vector while the key converter takes a TCardinalDynArray, hence the
  // copy by iterators. The order is the one the table gives.
  const std::vector<uint32_t> n = Base().XiDevoir()->GetNumerosArticles();
  return TableauClesDevoirsDeNumeros(TCardinalDynArray(n.begin(), n.end()));
}
// The count is read straight from the table, which is possible because it holds a single kind of
// record. Periods can't be counted this way.
uint32_t TSvcWNotation::NombreServicesNotation() { return Base().XiServiceNotation()->GetNbArticles(); }
TKcSvcWTableauClesServicesNotation TSvcWNotation::TousLesServicesNotation() {
  const std::vector<uint32_t> n = Base().XiServiceNotation()->GetNumerosArticles();
  return TableauClesServicesNotationDeNumeros(TCardinalDynArray(n.begin(), n.end()));
}
uint32_t TSvcWNotation::NombreCalendriersNotation() { return Base().XiCalendrierNotation()->GetNbArticles(); }
TKcSvcWTableauClesCalendriersNotation TSvcWNotation::TousLesCalendriersNotation() {
  // Calendars themselves are listed without any filter; the value 0 that separates periods is a
  // calendar number stored in the period and concerns only the period lists.
  const std::vector<uint32_t> n = Base().XiCalendrierNotation()->GetNumerosArticles();
  return TableauClesCalendriersNotationDeNumeros(TCardinalDynArray(n.begin(), n.end()));
}
uint32_t TSvcWNotation::NombrePeriodesNotation() {
  // The table's own count would mix both kinds of period, so the filtered list is built and
  // measured. The cost grows with the whole table, not just with the periods that are counted.
  return static_cast<uint32_t>(PeriodesHorsCalendrier(*Base().XiPeriodeNotation(), false).size());
}
TKcSvcWTableauClesPeriodesNotation TSvcWNotation::ToutesLesPeriodesNotation() {
  // Uses the same filter as the count, so the number and the length of this list agree as long as
  // the table hasn't changed in between.
  return TableauClesPeriodesNotationDeNumeros(PeriodesHorsCalendrier(*Base().XiPeriodeNotation(), false));
}
uint32_t TSvcWNotation::NombrePeriodesHorsCalendrier() {
  // Together with NombrePeriodesNotation this adds up to the whole table: with calendars 0, 3, 0,
  // 5 and 5 there are two periods here and three there.
  return static_cast<uint32_t>(PeriodesHorsCalendrier(*Base().XiPeriodeNotation(), true).size());
}
TKcSvcWTableauClesPeriodesHorsCalendrier TSvcWNotation::ToutesLesPeriodesHorsCalendrier() {
  // The flag true keeps the periods whose calendar number is 0. The flag and the key type must be
  // changed together, since the converter receives plain record numbers and can't tell the kinds
  // apart.
  return TableauClesPeriodesHorsCalendrierDeNumeros(PeriodesHorsCalendrier(*Base().XiPeriodeNotation(), true));
}

// --- access by name

TKcSvcWCleCalendrierNotation TSvcWNotation::AccederCalendrierNotationParNom(const std::string& ANom) {
  // The name is checked before the search, so a name that breaks the rules gets the error of that
  // check and not the "not found" text.
  VerifierNom(ANom, kLongueurMaxNomNotation);
  const uint32_t n = NumeroDeLibelle(*Base().XiCalendrierNotation()->FIndexLibelle, ANom);
  // An unknown name raises an exception that quotes it. No key is returned for record number 0.
  if (n == 0) throw Exception(Format(rs::SupSvcWNotation_RS_NomCalendrierIntrouvable_S(), {ANom}));
  return CleCalendrierNotationDeNumero(n);
}

// Both period operations search every period, whatever its kind.
TKcSvcWClePeriodeNotation TSvcWNotation::AccederPeriodeNotationParNom(const std::string& ANom) {
  // The same check and limit as for calendars, but the search runs on the name index of the
  // periods.
  VerifierNom(ANom, kLongueurMaxNomNotation);
  const uint32_t n = NumeroDeLibelle(*Base().XiPeriodeNotation()->FIndexLibelle, ANom);
  if (n == 0) throw Exception(Format(rs::SupSvcWNotation_RS_NomPeriodeIntrouvable_S(), {ANom}));
  // The record found is returned as this key type without a look at its calendar number, so the
  // key may designate a period outside any calendar.
  return ClePeriodeNotationDeNumero(n);
}

// For a given name this finds the same record as AccederPeriodeNotationParNom. Only the type of
// the returned key and the text for an unknown name differ.
TKcSvcWClePeriodeHorsCalendrier TSvcWNotation::AccederPeriodeHorsCalendrierParNom(const std::string& ANom) {
  VerifierNom(ANom, kLongueurMaxNomNotation);
  const uint32_t n = NumeroDeLibelle(*Base().XiPeriodeNotation()->FIndexLibelle, ANom);
  if (n == 0) throw Exception(Format(rs::SupSvcWNotation_RS_NomPeriodeHCIntrouvable_S(), {ANom}));
  return ClePeriodeHorsCalendrierDeNumero(n);
}

// --- deletion

void TSvcWNotation::SupprimerDevoir(TKcSvcWCleDevoir ADevoir) {
  // Deleting one record takes the array path, so a refusal is detected in the same way, by the
  // record still being there, and reported by the same composed message.
  SupprimerTableauDeDevoirs(TableauClesDevoirsDe(ADevoir));
}
void TSvcWNotation::SupprimerTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) {
  // The keys are converted before any deletion starts. If the conversion throws, no record has
  // been touched.
  TCardinalDynArray numeros = NumerosDeTableauClesDevoirs(ATableau);
  // The table given here is the one asked afterwards which records survived, so it must be the
  // table that the treatment deletes from. The lambda adapts the treatment to the helper, which
  // ignores its answer.
  SupprimerNumeros(*Base().XiDevoir(), std::move(numeros),
                   TypeChaineComposee::Create(rs::SupSvcWNotation_RS_UnDevoirNonSupprimable(),
                                              rs::SupSvcWNotation_RS_DeuxDevoirNonSupprimables(),
                                              rs::SupSvcWNotation_RS_TroisDevoirNonSupprimables()),
                   [](std::span<const uint32_t> n) { return TraitementsKC_Devoir::SupprimerTableau(n); },
                   CleDevoirDeNumero);
}

void TSvcWNotation::SupprimerModuleNotation(TKcSvcWCleModuleNotation AModuleNotation) {
  SupprimerTableauDeModulesNotation(TableauClesModulesNotationDe(AModuleNotation));
}
void TSvcWNotation::SupprimerTableauDeModulesNotation(const TKcSvcWTableauClesModulesNotation& ATableau) {
  TCardinalDynArray numeros = NumerosDeTableauClesModulesNotation(ATableau);
  // The table, the three texts, the treatment and the key converter form a matching set for
  // marking modules. When one of them is replaced, the other three must be checked as well.
  SupprimerNumeros(*Base().XiModuleNotation(), std::move(numeros),
                   TypeChaineComposee::Create(rs::SupSvcWNotation_RS_UnModuleNotationNonSupprimable(),
                                              rs::SupSvcWNotation_RS_DeuxModuleNotationNonSupprimables(),
                                              rs::SupSvcWNotation_RS_TroisModuleNotationNonSupprimables()),
                   [](std::span<const uint32_t> n) { return TraitementsKC_ModuleNotation::Supprimer(n); },
                   CleModuleNotationDeNumero);
}

void TSvcWNotation::SupprimerServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) {
  SupprimerTableauDeServicesNotation(TableauClesServicesNotationDe(AServiceNotation));
}
void TSvcWNotation::SupprimerTableauDeServicesNotation(const TKcSvcWTableauClesServicesNotation& ATableau) {
  TCardinalDynArray numeros = NumerosDeTableauClesServicesNotation(ATableau);
  // The converter at the end turns the record numbers that survive into client keys, so the
  // message shows values that the client knows.
  SupprimerNumeros(*Base().XiServiceNotation(), std::move(numeros),
                   TypeChaineComposee::Create(rs::SupSvcWNotation_RS_UnServiceNotationNonSupprimable(),
                                              rs::SupSvcWNotation_RS_DeuxServiceNotationNonSupprimables(),
                                              rs::SupSvcWNotation_RS_TroisServiceNotationNonSupprimables()),
                   [](std::span<const uint32_t> n) { return TraitementsKC_ServiceNotation::Supprimer(n); },
                   CleServiceNotationDeNumero);
}

void TSvcWNotation::SupprimerCalendrierNotation(TKcSvcWCleCalendrierNotation ACalendrier) {
  SupprimerTableauDeCalendriersNotation(TableauClesCalendriersNotationDe(ACalendrier));
}
void TSvcWNotation::SupprimerTableauDeCalendriersNotation(const TKcSvcWTableauClesCalendriersNotation& ATableau) {
  TCardinalDynArray numeros = NumerosDeTableauClesCalendriersNotation(ATableau);
  // Only the calendars named in the request are checked for survival afterwards. What becomes of
  // their periods is left to the treatment and isn't reported here.
  SupprimerNumeros(*Base().XiCalendrierNotation(), std::move(numeros),
                   TypeChaineComposee::Create(rs::SupSvcWNotation_RS_UnCalendrierNotationNonSupprimable(),
                                              rs::SupSvcWNotation_RS_DeuxCalendrierNotationNonSupprimables(),
                                              rs::SupSvcWNotation_RS_TroisCalendrierNotationNonSupprimables()),
                   [](std::span<const uint32_t> n) { return TraitementsKC_CalendrierNotation::Supprimer(n); },
                   CleCalendrierNotationDeNumero);
}

void TSvcWNotation::SupprimerPeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation) {
  SupprimerTableauDePeriodesNotation(TableauClesPeriodesNotationDe(APeriodeNotation));
}
// The calendar number of the periods isn't tested, so the kind of the key doesn't restrict what is
// deleted. The treatment is the one that the deletion of periods outside a calendar also uses.
void TSvcWNotation::SupprimerTableauDePeriodesNotation(const TKcSvcWTableauClesPeriodesNotation& ATableau) {
  TCardinalDynArray numeros = NumerosDeTableauClesPeriodesNotation(ATableau);
  SupprimerNumeros(*Base().XiPeriodeNotation(), std::move(numeros),
                   TypeChaineComposee::Create(rs::SupSvcWNotation_RS_UnPeriodeNotationNonSupprimable(),
                                              rs::SupSvcWNotation_RS_DeuxPeriodeNotationNonSupprimables(),
                                              rs::SupSvcWNotation_RS_TroisPeriodeNotationNonSupprimables()),
                   [](std::span<const uint32_t> n) { return TraitementsKC_PeriodeNotation::Supprimer(n); },
                   ClePeriodeNotationDeNumero);
}

void TSvcWNotation::SupprimerPeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) {
  SupprimerTableauDePeriodesHorsCalendrier(TableauClesPeriodesHorsCalendrierDe(APeriodeHC));
}
void TSvcWNotation::SupprimerTableauDePeriodesHorsCalendrier(
    const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) {
  TCardinalDynArray numeros = NumerosDeTableauClesPeriodesHorsCalendrier(ATableau);
  // Differs from the deletion of calendar periods only in the message texts and in the type of key
  // shown for the refused records. Table and treatment are the same, so a change in the treatment
  // affects both operations.
  SupprimerNumeros(*Base().XiPeriodeNotation(), std::move(numeros),
                   TypeChaineComposee::Create(rs::SupSvcWNotation_RS_UnPeriodeHCNonSupprimable(),
                                              rs::SupSvcWNotation_RS_DeuxPeriodeHCNonSupprimables(),
                                              rs::SupSvcWNotation_RS_TroisPeriodeHCNonSupprimables()),
                   [](std::span<const uint32_t> n) { return TraitementsKC_PeriodeNotation::Supprimer(n); },
                   ClePeriodeHorsCalendrierDeNumero);
}

// Here come, in the method table, the operations of marking calendars and
// periods, marking services, marking modules and ECTS settings (not served
// yet); those of assignments, marks and statistics are in
// SvcWNotationDevoirs.cpp.

// --- sorts

TKcSvcWTableauClesDevoirs TSvcWNotation::TrierTableauDeDevoirsParCle(const TKcSvcWTableauClesDevoirs& ATableau) {
  // The sorts share one pattern: keys to record numbers, numbers ordered by an index of the table,
  // numbers back to keys. The index alone determines the order, and the records themselves aren't
  // modified.
  return TableauClesDevoirsDeNumeros(Trier(*Base().XiDevoir()->IndexIdent(), NumerosDeTableauClesDevoirs(ATableau)));
}
TKcSvcWTableauClesDevoirs TSvcWNotation::TrierTableauDeDevoirsParDate(const TKcSvcWTableauClesDevoirs& ATableau) {
  // Changes only the index compared with the sort by key, so the two sorts differ in order and not
  // in how they treat the keys received.
  return TableauClesDevoirsDeNumeros(Trier(*Base().XiDevoir()->FIndexDate, NumerosDeTableauClesDevoirs(ATableau)));
}
TKcSvcWTableauClesDevoirs TSvcWNotation::TrierTableauDeDevoirsParServiceNotation(
    const TKcSvcWTableauClesDevoirs& ATableau) {
  // The index combines the marking service with the date, so the assignments of one service stay
  // together and are ordered by date within it.
  return TableauClesDevoirsDeNumeros(
      Trier(*Base().XiDevoir()->FIndexServiceDate, NumerosDeTableauClesDevoirs(ATableau)));
}

TKcSvcWTableauClesModulesNotation TSvcWNotation::TrierTableauDeModulesNotationParCle(
    const TKcSvcWTableauClesModulesNotation& ATableau) {
  // The identity index of the marking modules gives an order that doesn't depend on their names.
  return TableauClesModulesNotationDeNumeros(
      Trier(*Base().XiModuleNotation()->IndexIdent(), NumerosDeTableauClesModulesNotation(ATableau)));
}
TKcSvcWTableauClesModulesNotation TSvcWNotation::TrierTableauDeModulesNotationParPromotionEtLibelle(
    const TKcSvcWTableauClesModulesNotation& ATableau) {
  // The promotion of the operation corresponds to the resource field of the index, and the name
  // orders the modules within one resource.
  return TableauClesModulesNotationDeNumeros(
      Trier(*Base().XiModuleNotation()->FIndexRessourceLibelle, NumerosDeTableauClesModulesNotation(ATableau)));
}

TKcSvcWTableauClesServicesNotation TSvcWNotation::TrierTableauDeServicesNotationParCle(
    const TKcSvcWTableauClesServicesNotation& ATableau) {
  return TableauClesServicesNotationDeNumeros(
      Trier(*Base().XiServiceNotation()->IndexIdent(), NumerosDeTableauClesServicesNotation(ATableau)));
}
TKcSvcWTableauClesServicesNotation TSvcWNotation::TrierTableauDeServicesNotationParMatiere(
    const TKcSvcWTableauClesServicesNotation& ATableau) {
  // Marking services are ordered by the index on their subject, so those of the same subject come
  // next to each other.
  return TableauClesServicesNotationDeNumeros(
      Trier(*Base().XiServiceNotation()->FIndexMatiere, NumerosDeTableauClesServicesNotation(ATableau)));
}

TKcSvcWTableauClesCalendriersNotation TSvcWNotation::TrierTableauDeCalendriersNotationParCle(
    const TKcSvcWTableauClesCalendriersNotation& ATableau) {
  return TableauClesCalendriersNotationDeNumeros(
      Trier(*Base().XiCalendrierNotation()->IndexIdent(), NumerosDeTableauClesCalendriersNotation(ATableau)));
}
TKcSvcWTableauClesCalendriersNotation TSvcWNotation::TrierTableauDeCalendriersNotationParNom(
    const TKcSvcWTableauClesCalendriersNotation& ATableau) {
  // This is the index that AccederCalendrierNotationParNom searches, so sorting and searching
  // compare names by the same rules.
  return TableauClesCalendriersNotationDeNumeros(
      Trier(*Base().XiCalendrierNotation()->FIndexLibelle, NumerosDeTableauClesCalendriersNotation(ATableau)));
}

TKcSvcWTableauClesPeriodesNotation TSvcWNotation::TrierTableauDePeriodesNotationParCle(
    const TKcSvcWTableauClesPeriodesNotation& ATableau) {
  return TableauClesPeriodesNotationDeNumeros(
      Trier(*Base().XiPeriodeNotation()->IndexIdent(), NumerosDeTableauClesPeriodesNotation(ATableau)));
}
TKcSvcWTableauClesPeriodesNotation TSvcWNotation::TrierTableauDePeriodesNotationParNom(
    const TKcSvcWTableauClesPeriodesNotation& ATableau) {
  // Orders by the name index that both lookups of periods use. It covers both kinds of period, so
  // the order doesn't depend on the calendar.
  return TableauClesPeriodesNotationDeNumeros(
      Trier(*Base().XiPeriodeNotation()->FIndexLibelle, NumerosDeTableauClesPeriodesNotation(ATableau)));
}
TKcSvcWTableauClesPeriodesNotation TSvcWNotation::TrierTableauDePeriodesNotationParCalendrierEtDateDebut(
    const TKcSvcWTableauClesPeriodesNotation& ATableau) {
  // The calendar is the first criterion, then the start date, then the name. A period of calendar
  // 5 thus comes after those of calendar 3 even if it starts earlier.
  return TableauClesPeriodesNotationDeNumeros(Trier(*Base().XiPeriodeNotation()->FIndexCalendrierDateLibelle,
                                                    NumerosDeTableauClesPeriodesNotation(ATableau)));
}

TKcSvcWTableauClesPeriodesHorsCalendrier TSvcWNotation::TrierTableauDePeriodesHorsCalendrierParCle(
    const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) {
  // The keys come back with the type they had on entry. The calendar number isn't tested, so a
  // period that belongs to a calendar isn't removed from the array by this step.
  return TableauClesPeriodesHorsCalendrierDeNumeros(
      Trier(*Base().XiPeriodeNotation()->IndexIdent(), NumerosDeTableauClesPeriodesHorsCalendrier(ATableau)));
}
TKcSvcWTableauClesPeriodesHorsCalendrier TSvcWNotation::TrierTableauDePeriodesHorsCalendrierParNom(
    const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) {
  // Gives the same order as the sort by name of calendar periods, because the index is the same
  // and only the key conversions differ.
  return TableauClesPeriodesHorsCalendrierDeNumeros(
      Trier(*Base().XiPeriodeNotation()->FIndexLibelle, NumerosDeTableauClesPeriodesHorsCalendrier(ATableau)));
}
// Periods outside any calendar all have calendar 0: by start date, then name.
TKcSvcWTableauClesPeriodesHorsCalendrier TSvcWNotation::TrierTableauDePeriodesHorsCalendrierParDateDebut(
    const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) {
  // Reuses the three-part index instead of one on the date alone. This gives a pure date order
  // only while the calendar numbers are equal: a period of calendar 3 in the array would come
  // after those with calendar 0, whatever its date.
  return TableauClesPeriodesHorsCalendrierDeNumeros(Trier(*Base().XiPeriodeNotation()->FIndexCalendrierDateLibelle,
                                                          NumerosDeTableauClesPeriodesHorsCalendrier(ATableau)));
}

}  // namespace kc
