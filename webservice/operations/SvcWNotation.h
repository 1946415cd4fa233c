/*
 * Declares the marking operations offered through the SOAP interface, as one class whose public
 * methods are overrides of inherited virtual functions. A caller works by key: a creation, a list
 * or a search by name yields keys, and the readers, modifiers and deletions take them back. Many
 * readers come in a single form and in an array form that takes an array of keys. The class adds
 * no data member of its own; its one private helper gives the method bodies the base they read
 * from.
 */
#pragma once
// TSvcWNotation: the marking interface (IKcSvcWNotation). Six kinds of record,
// each with its key: assignments, marking modules, marking services, marking
// calendars, marking periods of a calendar and periods outside any calendar
// (both kinds of period share the period table, calendar 0 for the latter;
// a key of either kind passes both conversions). Reads come from the
// published base, changes go through the typed treatments of placement/ or
// the base's business services. The method table's order: validity, counts
// and lists, access by name, deletion, calendars and periods, services,
// modules and ECTS settings, assignments, marks and statistics, sorts.
// SvcWNotation.cpp holds the operations common to the six kinds,
// SvcWNotationCalendriers.cpp those of calendars and periods,
// SvcWNotationServices.cpp those of marking services,
// SvcWNotationDevoirs.cpp those of assignments and marks.

#include <string>

#include "webservice/KcSvcW_Notation_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

// A forward declaration is enough because this header only names the type as the reference
// returned by Base(). A source file that calls a member on that reference must include the full
// definition.
class TBaseXiKC;

// Both bases are public, so a pointer to this object converts to either one. With two bases the
// conversion may shift the address, so let the compiler convert or use static_cast, never
// reinterpret_cast. The override mark on the public methods makes the build fail when a signature
// here no longer matches an inherited virtual function, so a signature has to change on both sides
// together.
class TSvcWNotation : public IKcSvcWNotation, public TSvcWInvokableBaseXi {
 public:
  // --- validity of keys: a key is valid when its record exists.
  bool CleDevoirEstValide(TKcSvcWCleDevoir ADevoir) override;
  // The result is made of keys and not of one flag per entry, so it cannot be matched with the
  // argument by position. A caller who wants a yes or no for one given key asks
  // CleDevoirEstValide.
  TKcSvcWTableauClesDevoirs ClesDevoirsValidesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  TKcSvcWTableauClesDevoirs ClesDevoirsInvalidesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  bool CleModuleNotationEstValide(TKcSvcWCleModuleNotation AModuleNotation) override;
  TKcSvcWTableauClesModulesNotation ClesModulesNotationValidesTableauDeModulesNotation(
      const TKcSvcWTableauClesModulesNotation& ATableau) override;
  TKcSvcWTableauClesModulesNotation ClesModulesNotationInvalidesTableauDeModulesNotation(
      const TKcSvcWTableauClesModulesNotation& ATableau) override;
  bool CleServiceNotationEstValide(TKcSvcWCleServiceNotation AServiceNotation) override;
  TKcSvcWTableauClesServicesNotation ClesServicesNotationValidesTableauDeServicesNotation(
      const TKcSvcWTableauClesServicesNotation& ATableau) override;
  TKcSvcWTableauClesServicesNotation ClesServicesNotationInvalidesTableauDeServicesNotation(
      const TKcSvcWTableauClesServicesNotation& ATableau) override;
  bool CleCalendrierNotationEstValide(TKcSvcWCleCalendrierNotation ACalendrierNotation) override;
  TKcSvcWTableauClesCalendriersNotation ClesCalendriersNotationValidesTableauDeCalendriersNotation(
      const TKcSvcWTableauClesCalendriersNotation& ATableau) override;
  TKcSvcWTableauClesCalendriersNotation ClesCalendriersNotationInvalidesTableauDeCalendriersNotation(
      const TKcSvcWTableauClesCalendriersNotation& ATableau) override;
  bool ClePeriodeNotationEstValide(TKcSvcWClePeriodeNotation APeriodeNotation) override;
  TKcSvcWTableauClesPeriodesNotation ClesPeriodesNotationValidesTableauDePeriodesNotation(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  TKcSvcWTableauClesPeriodesNotation ClesPeriodesNotationInvalidesTableauDePeriodesNotation(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  // What sets the two kinds of period apart is the calendar number held in the record, 0 for a
  // period outside any calendar. A key that converts without error is therefore no proof of the
  // period's kind.
  bool ClePeriodeHorsCalendrierEstValide(TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier ClesPeriodesHorsCalendrierValidesTableauDePeriodesHorsCalendrier(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier ClesPeriodesHorsCalendrierInvalidesTableauDePeriodesHorsCalendrier(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  // --- counts and lists, ascending record number (none for modules).
  uint32_t NombreDevoirs() override;
  // The count and the list are two separate calls, and nothing in their signatures ties them to
  // the same state of the base. A caller who needs a number that agrees with the list should take
  // the size of the array.
  TKcSvcWTableauClesDevoirs TousLesDevoirs() override;
  uint32_t NombreServicesNotation() override;
  TKcSvcWTableauClesServicesNotation TousLesServicesNotation() override;
  uint32_t NombreCalendriersNotation() override;
  TKcSvcWTableauClesCalendriersNotation TousLesCalendriersNotation() override;
  uint32_t NombrePeriodesNotation() override;
  TKcSvcWTableauClesPeriodesNotation ToutesLesPeriodesNotation() override;
  uint32_t NombrePeriodesHorsCalendrier() override;
  TKcSvcWTableauClesPeriodesHorsCalendrier ToutesLesPeriodesHorsCalendrier() override;
  // --- access by name (VerifierNom with 30); both period operations
  // search every period.
  TKcSvcWCleCalendrierNotation AccederCalendrierNotationParNom(const std::string& ANom) override;
  // The name is the only search argument, so a request cannot say which calendar it means when two
  // calendars each have a period of that name. To stay within one calendar, list its periods with
  // PeriodesNotationDeCalendrierNotation and compare the names.
  TKcSvcWClePeriodeNotation AccederPeriodeNotationParNom(const std::string& ANom) override;
  // Because the search is not limited to calendar 0, the type of the returned key does not show
  // that the period found lies outside the calendars.
  TKcSvcWClePeriodeHorsCalendrier AccederPeriodeHorsCalendrierParNom(const std::string& ANom) override;
  // --- deletion: every key converted first; the records still there after
  // the treatment are named, ascending and once each.
  void SupprimerDevoir(TKcSvcWCleDevoir ADevoir) override;
  // Converting the whole array first makes a key that cannot be converted show up before a
  // deletion has begun, not halfway through. A report of remaining records does not mean that
  // nothing was deleted, since the others may be gone. If the records left over come from keys 12,
  // 7 and 12, the report names 7, then 12.
  void SupprimerTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  void SupprimerModuleNotation(TKcSvcWCleModuleNotation AModuleNotation) override;
  void SupprimerTableauDeModulesNotation(const TKcSvcWTableauClesModulesNotation& ATableau) override;
  void SupprimerServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) override;
  void SupprimerTableauDeServicesNotation(const TKcSvcWTableauClesServicesNotation& ATableau) override;
  void SupprimerCalendrierNotation(TKcSvcWCleCalendrierNotation ACalendrier) override;
  void SupprimerTableauDeCalendriersNotation(const TKcSvcWTableauClesCalendriersNotation& ATableau) override;
  void SupprimerPeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation) override;
  void SupprimerTableauDePeriodesNotation(const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  void SupprimerPeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) override;
  void SupprimerTableauDePeriodesHorsCalendrier(const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  // --- marking calendars, periods in a calendar and periods outside any
  // calendar, the calendar and the periods outside calendar of promotions.
  TKcSvcWCleCalendrierNotation CreerCalendrierNotation(const std::string& ANom) override;
  // The two dates have the same type, so the compiler does not notice when start and end are
  // swapped. The calendar is chosen here, and the class has no method that moves an existing
  // period to another calendar.
  TKcSvcWClePeriodeNotation CreerPeriodePourCalendrierNotation(
      TKcSvcWCleCalendrierNotation ACalendrierNotation, const std::string& ANom, TDateSoap ADateDebut, TDateSoap ADateFin) override;
  // Takes no dates, unlike the creation of a period in a calendar. Start, end, colour,
  // abbreviation and owner each have their own modifier, called with the key returned here.
  TKcSvcWClePeriodeHorsCalendrier CreerPeriodeHorsCalendrier(const std::string& ANom) override;
  std::string NomDuCalendrierNotation(TKcSvcWCleCalendrierNotation ACalendrierNotation) override;
  // The array result carries names without the keys they belong to, so a caller can relate a name
  // to its calendar only by position. The same holds for the other array readers that return plain
  // values.
  TKcSvcWTableauChaines NomsTableauDeCalendriersNotation(
      const TKcSvcWTableauClesCalendriersNotation& ATableau) override;
  void ModifierNomDuCalendrierNotation(
      TKcSvcWCleCalendrierNotation ACalendrierNotation, const std::string& ANom) override;
  // Starts from one calendar key. Periods outside any calendar are reached through
  // ToutesLesPeriodesHorsCalendrier or through a promotion instead.
  TKcSvcWTableauClesPeriodesNotation PeriodesNotationDeCalendrierNotation(
      TKcSvcWCleCalendrierNotation ACalendrierNotation) override;
  std::string ProprietaireCalendrierNotation(TKcSvcWCleCalendrierNotation ACalendrierNotation) override;
  TKcSvcWTableauChaines ProprietairesTableauDeCalendriersNotation(
      const TKcSvcWTableauClesCalendriersNotation& ATableau) override;
  // Surname and first name are passed apart, while ProprietaireCalendrierNotation returns a single
  // string, so a value read there cannot be handed back here as it is. Both parameters are
  // strings, and swapping them still compiles.
  void ModifierProprietaireCalendrierNotation(
      TKcSvcWCleCalendrierNotation ACalendrierNotation, const std::string& ANomProprietaire, const std::string& APrenomProprietaire) override;
  TKcSvcWTableauClesPromotions PromotionsDeCalendrierNotation(
      TKcSvcWCleCalendrierNotation ACalendrierNotation) override;
  // The link is one calendar per promotion, while PromotionsDeCalendrierNotation returns an array
  // for the opposite direction. A change to how the link is stored affects both readers.
  TKcSvcWCleCalendrierNotation CalendrierNotationDePromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesCalendriersNotation CalendriersNotationTableauDePromotions(
      const TKcSvcWTableauClesPromotions& ATableau) override;
  // Sets the promotion's single calendar, so there is no add and remove pair as there is for
  // periods outside any calendar.
  void ModifierCalendrierNotationDePromotion(
      TKcSvcWClePromotion APromotion, TKcSvcWCleCalendrierNotation ACalendrierNotation) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier PeriodesHorsCalendrierDePromotion(
      TKcSvcWClePromotion APromotion) override;
  // A promotion can hold several of these periods, hence one call per period to attach and one to
  // detach. The promotion comes first in the arguments and the period second.
  void AjouterPeriodeHorsCalendrierALaPromotion(
      TKcSvcWClePromotion APromotion, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  void EnleverPeriodeHorsCalendrierALaPromotion(
      TKcSvcWClePromotion APromotion, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  std::string NomDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation) override;
  TKcSvcWTableauChaines NomsTableauDePeriodesNotation(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  void ModifierNomDePeriodeNotation(
      TKcSvcWClePeriodeNotation APeriodeNotation, const std::string& ANom) override;
  TKcSvcWCouleur CouleurDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation) override;
  TKcSvcWTableauCouleurs CouleursTableauDePeriodesNotation(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  void ModifierCouleurDePeriodeNotation(
      TKcSvcWClePeriodeNotation APeriodeNotation, TKcSvcWCouleur ACouleur) override;
  TDateSoap DateDebutDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation) override;
  TKcSvcWTableauDates DatesDebutTableauDePeriodesNotation(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  // Start and end have separate modifiers, so moving a period takes two calls and leaves an
  // intermediate state. To move days 1-10 to days 20-30, change the end first: the period passes
  // through 1-30, whereas changing the start first passes through 20-10, which ends before it
  // starts.
  void ModifierDateDebutDePeriodeNotation(
      TKcSvcWClePeriodeNotation APeriodeNotation, TDateSoap ADateDebut) override;
  TDateSoap DateFinDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation) override;
  TKcSvcWTableauDates DatesFinTableauDePeriodesNotation(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  // Moving a period earlier needs the opposite order, start first. From days 20-30 to days 1-10
  // that gives 1-30 in between, while changing the end first gives 20-10.
  void ModifierDateFinDePeriodeNotation(
      TKcSvcWClePeriodeNotation APeriodeNotation, TDateSoap ADateFin) override;
  std::string AbreviationDePeriodeNotation(TKcSvcWClePeriodeNotation APeriodeNotation) override;
  TKcSvcWTableauChaines AbreviationsTableauDePeriodesNotation(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  void ModifierAbreviationDePeriodeNotation(
      TKcSvcWClePeriodeNotation APeriodeNotation, const std::string& AAbreviation) override;
  // Read only: a period gives one calendar key, and that calendar can be chosen only when the
  // period is created. For a period outside any calendar the stored number is 0.
  TKcSvcWCleCalendrierNotation CalendrierNotationDePeriodeNotation(
      TKcSvcWClePeriodeNotation APeriodeNotation) override;
  TKcSvcWTableauClesCalendriersNotation CalendriersNotationTableauDePeriodesNotation(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  // The methods from here on mirror those of periods in a calendar for name, colour, dates and
  // abbreviation. Both kinds live in the same table, so a change to how one of these fields is
  // read or written most likely concerns both families.
  std::string NomDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) override;
  TKcSvcWTableauChaines NomsTableauDePeriodesHorsCalendrier(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  void ModifierNomDePeriodeHorsCalendrier(
      TKcSvcWClePeriodeHorsCalendrier APeriodeHC, const std::string& ANom) override;
  TKcSvcWCouleur CouleurDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) override;
  TKcSvcWTableauCouleurs CouleursTableauDePeriodesHorsCalendrier(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  void ModifierCouleurDePeriodeHorsCalendrier(
      TKcSvcWClePeriodeHorsCalendrier APeriodeHC, TKcSvcWCouleur ACouleur) override;
  TDateSoap DateDebutDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) override;
  TKcSvcWTableauDates DatesDebutTableauDePeriodesHorsCalendrier(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  void ModifierDateDebutDePeriodeHorsCalendrier(
      TKcSvcWClePeriodeHorsCalendrier APeriodeHC, TDateSoap ADateDebut) override;
  TDateSoap DateFinDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) override;
  TKcSvcWTableauDates DatesFinTableauDePeriodesHorsCalendrier(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  // The same two-call constraint applies as for periods in a calendar: choose the order of start
  // and end so that the interval does not reverse between the calls.
  void ModifierDateFinDePeriodeHorsCalendrier(
      TKcSvcWClePeriodeHorsCalendrier APeriodeHC, TDateSoap ADateFin) override;
  std::string AbreviationDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) override;
  TKcSvcWTableauChaines AbreviationsTableauDePeriodesHorsCalendrier(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  void ModifierAbreviationDePeriodeHorsCalendrier(
      TKcSvcWClePeriodeHorsCalendrier APeriodeHC, const std::string& AAbreviation) override;
  // The owner is asked of the period itself because there is no calendar to carry it. Periods in a
  // calendar have no such method; for them the owner is read from the calendar.
  std::string ProprietairePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier APeriodeHC) override;
  TKcSvcWTableauChaines ProprietairesTableauDePeriodesHorsCalendrier(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  void ModifierProprietairePeriodeHorsCalendrier(
      TKcSvcWClePeriodeHorsCalendrier APeriodeHC, const std::string& ANomProprietaire, const std::string& APrenomProprietaire) override;
  // The opposite direction of PeriodesHorsCalendrierDePromotion. The link is changed from the
  // promotion's side, with AjouterPeriodeHorsCalendrierALaPromotion and
  // EnleverPeriodeHorsCalendrierALaPromotion.
  TKcSvcWTableauClesPromotions PromotionsDePeriodeHorsCalendrier(
      TKcSvcWClePeriodeHorsCalendrier APeriodeHC) override;
  // --- marking services: creation, subject, coefficient, optional flag,
  // publics and teachers, active periods, coefficients of sub-services.
  TKcSvcWCleServiceNotation CreerServiceNotation(
      TKcSvcWCleMatiere AMatiere, const TKcSvcWTableauClesPromotions& APromotions, const TKcSvcWTableauClesTDOptions& ATDOptions, const TKcSvcWTableauClesRegroupements& ARegroupements, const TKcSvcWTableauClesEnseignants& AEnseignants) override;
  // The three creations share the same tail of arguments (subject, promotions, TD/options,
  // groupings, teachers) and differ only in what comes before it: nothing, a module or a parent
  // service. A change to that tail has to be made in all three and in the interface.
  TKcSvcWCleServiceNotation CreerServiceNotationDansModuleNotation(
      TKcSvcWCleModuleNotation AModule, TKcSvcWCleMatiere AMatiere, const TKcSvcWTableauClesPromotions& APromotions, const TKcSvcWTableauClesTDOptions& ATDOptions, const TKcSvcWTableauClesRegroupements& ARegroupements, const TKcSvcWTableauClesEnseignants& AEnseignants) override;
  // The parent is given here once, and the class has no method that attaches an existing service
  // to another parent.
  TKcSvcWCleServiceNotation CreerSousServiceDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWCleMatiere AMatiere, const TKcSvcWTableauClesPromotions& APromotions, const TKcSvcWTableauClesTDOptions& ATDOptions, const TKcSvcWTableauClesRegroupements& ARegroupements, const TKcSvcWTableauClesEnseignants& AEnseignants) override;
  TKcSvcWCleMatiere MatiereDeServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) override;
  TKcSvcWTableauClesMatieres MatieresTableauDeServicesNotation(
      const TKcSvcWTableauClesServicesNotation& ATableau) override;
  void ModifierMatiereDeServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWCleMatiere AMatiere) override;
  // This coefficient belongs to the service alone. The coefficient of a sub-service for a given
  // period is a separate value with its own methods, so changing one is not a way to set the
  // other.
  TKcSvcWCoefficient CoefficientDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) override;
  TKcSvcWTableauCoefficients CoefficientsTableauDeServicesNotation(
      const TKcSvcWTableauClesServicesNotation& ATableau) override;
  void ModifierCoefficientDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWCoefficient ACoefficient) override;
  bool ServiceNotationEstFacultatif(TKcSvcWCleServiceNotation AServiceNotation) override;
  TKcSvcWTableauBooleens TableauDeServicesNotationFacultatifs(
      const TKcSvcWTableauClesServicesNotation& ATableau) override;
  // The flag decides the direction: true makes the service optional and false makes it compulsory
  // again. Assignments work differently, with one method for each state and no flag.
  void RendreServiceNotationFacultatif(
      TKcSvcWCleServiceNotation AServiceNotation, bool AEstFacultatif) override;
  TKcSvcWTableauClesDevoirs DevoirsDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) override;
  TKcSvcWTableauClesServicesNotation ServicesNotationDePromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesServicesNotation SousServicesDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation) override;
  // Tells that a service has a parent but not which one, and no method here returns the parent. To
  // find it, a caller goes through candidate services and looks for the key in the result of
  // SousServicesDuServiceNotation.
  bool EstUnSousService(TKcSvcWCleServiceNotation AServiceNotation) override;
  // The public of a service is spread over three lists: promotions, TD/options and groupings.
  // Reading only this one misses students who come in through the other two.
  TKcSvcWTableauClesPromotions PromotionsDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation) override;
  // Links one promotion per call, as there is no array form; adding three promotions takes three
  // calls. The arrays passed at creation avoid this for a new service.
  void AjouterPromotionAuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePromotion APromotion) override;
  void EnleverPromotionAuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesTDOptions TDOptionsDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) override;
  void AjouterTDOptionAuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWCleTDOption ATDOption) override;
  void EnleverTDOptionAuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesRegroupements RegroupementsDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation) override;
  void AjouterRegroupementAuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWCleRegroupement ARegroupement) override;
  void EnleverRegroupementAuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWCleRegroupement ARegroupement) override;
  TKcSvcWTableauClesEnseignants EnseignantsDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation) override;
  void AjouterEnseignantAuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWCleEnseignant AEnseignant) override;
  void EnleverEnseignantAuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWCleEnseignant AEnseignant) override;
  // Active periods are split by kind over two methods. The complete set for a service is this list
  // together with that of PeriodesHorsCalendrierActivesDuServiceNotation.
  TKcSvcWTableauClesPeriodesNotation PeriodesNotationActivesDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation) override;
  void AjouterPeriodeNotationActiveDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeNotation APeriodeNotation) override;
  void EnleverPeriodeNotationActiveDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeNotation APeriodeNotation) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier PeriodesHorsCalendrierActivesDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation) override;
  void AjouterPeriodeHorsCalendrierActiveDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  void EnleverPeriodeHorsCalendrierActiveDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  // The value is found by a pair, sub-service and period, so the same sub-service can weigh
  // differently from one period to the next.
  TKcSvcWCoefficient CoefficientDuSousServiceNotationPourPeriodeNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeNotation APeriodeNotation) override;
  void ModifierCoefficientDuSousServiceNotationPourPeriodeNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeNotation APeriodeNotation, TKcSvcWCoefficient ACoefficient) override;
  // One period is given for the whole array. Reading 3 sub-services over 2 periods takes 2 calls
  // this way, against 6 calls with the single form.
  TKcSvcWTableauCoefficients CoefficientsTableauDeSousServicesNotationPourPeriodeNotation(
      const TKcSvcWTableauClesServicesNotation& ATableau, TKcSvcWClePeriodeNotation APeriodeNotation) override;
  // Twin of the methods above for periods outside any calendar. A correction to the lookup or the
  // update of one set should be checked against the other.
  TKcSvcWCoefficient CoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  void ModifierCoefficientDuSousServiceNotationPourPeriodeHorsCalendrier(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier, TKcSvcWCoefficient ACoefficient) override;
  TKcSvcWTableauCoefficients CoefficientsTableauDeSousServicesNotationPourPeriodeHorsCalendrier(
      const TKcSvcWTableauClesServicesNotation& ATableau, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  // --- marking modules and ECTS settings of promotions, modules and services.
  TKcSvcWTableauClesModulesNotation ModulesNotationDePromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesServicesNotation ServicesNotationDeModuleNotation(
      TKcSvcWCleModuleNotation AModuleNotation) override;
  // The promotion is needed as well as the service because a service can have several promotions,
  // and its module is asked for within one of them.
  TKcSvcWCleModuleNotation ModuleNotationDeServiceNotationDePromotion(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWClePromotion APromotion) override;
  bool ModeAttributionECTSDePromotionEstParModule(TKcSvcWClePromotion APromotion) override;
  // One flag holds the choice between two modes: true attributes ECTS points per module, false
  // selects the other mode.
  void ModifierModeAttributionECTSDePromotionParModule(
      TKcSvcWClePromotion APromotion, bool AParModule) override;
  bool AutoriserRattrapageECTSDePromotion(TKcSvcWClePromotion APromotion) override;
  void ModifierAutorisationRattrapageECTSDePromotion(
      TKcSvcWClePromotion APromotion, bool AAvecRattrapage) override;
  TKcSvcWNote NoteSeuilECTSDuRattrapageDePromotion(TKcSvcWClePromotion APromotion) override;
  // This threshold concerns the promotion's retakes. Modules and services each have a threshold of
  // their own, read and changed by separate methods, so setting one here does not go through
  // theirs.
  void ModifierNoteSeuilECTSDuRattrapageDePromotion(
      TKcSvcWClePromotion APromotion, TKcSvcWNote ANoteSeuil) override;
  std::string LibelleDeModuleNotation(TKcSvcWCleModuleNotation AModuleNotation) override;
  TKcSvcWTableauChaines LibellesTableauDeModulesNotation(
      const TKcSvcWTableauClesModulesNotation& ATableau) override;
  void ModifierLibelleDeModuleNotation(
      TKcSvcWCleModuleNotation AModuleNotation, const std::string& ALibelle) override;
  TKcSvcWCoefficient CoefficientDeModuleNotation(TKcSvcWCleModuleNotation AModuleNotation) override;
  TKcSvcWTableauCoefficients CoefficientsTableauDeModulesNotation(
      const TKcSvcWTableauClesModulesNotation& ATableau) override;
  void ModifierCoefficientDeModuleNotation(
      TKcSvcWCleModuleNotation AModuleNotation, TKcSvcWCoefficient ACoefficient) override;
  uint32_t NbPointsECTSDeModuleNotation(TKcSvcWCleModuleNotation AModuleNotation) override;
  TKcSvcWTableauEntiersNS NbPointsECTSTableauDeModulesNotation(
      const TKcSvcWTableauClesModulesNotation& ATableau) override;
  // The number is unsigned, so a negative value cannot be expressed: -1 converted to uint32_t
  // arrives as 4294967295. Callers have to check the sign before converting.
  void ModifierNbPointsECTSDeModuleNotation(
      TKcSvcWCleModuleNotation AModuleNotation, uint32_t ANbPoint) override;
  TKcSvcWNote NoteSeuilECTSDeModuleNotation(TKcSvcWCleModuleNotation AModuleNotation) override;
  TKcSvcWTableauNotes NotesSeuilECTSTableauDeModulesNotation(
      const TKcSvcWTableauClesModulesNotation& ATableau) override;
  // The threshold has the same type as a student's mark, a type that also carries special values
  // such as Absent(). The signature alone does not keep such a value out.
  void ModifierNoteSeuilECTSDeModuleNotation(
      TKcSvcWCleModuleNotation AModuleNotation, TKcSvcWNote ANoteSeuil) override;
  uint32_t NbPointsECTSDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) override;
  TKcSvcWTableauEntiersNS NbPointsECTSTableauDeServicesNotation(
      const TKcSvcWTableauClesServicesNotation& ATableau) override;
  // Points are held on the service as well as on the module, through separate methods.
  // ModifierModeAttributionECTSDePromotionParModule is the setting that chooses between
  // attribution per module or not.
  void ModifierNbPointsECTSDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, uint32_t ANbPoint) override;
  TKcSvcWNote NoteSeuilECTSDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) override;
  TKcSvcWTableauNotes NotesSeuilECTSTableauDeServicesNotation(
      const TKcSvcWTableauClesServicesNotation& ATableau) override;
  void ModifierNoteSeuilECTSDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWNote ANoteSeuil) override;
  TKcSvcWNote NoteEliminatoireECTSDuServiceNotation(TKcSvcWCleServiceNotation AServiceNotation) override;
  TKcSvcWTableauNotes NotesEliminatoiresECTSTableauDeServicesNotation(
      const TKcSvcWTableauClesServicesNotation& ATableau) override;
  // A service has two limits of the same type, the threshold and this eliminatory mark. The
  // compiler does not notice when a value is sent to the wrong one of the two methods.
  void ModifierNoteEliminatoireECTSDuServiceNotation(
      TKcSvcWCleServiceNotation AServiceNotation, TKcSvcWNote ANoteEliminatoire) override;
  // --- assignments: creation, students and service, attributes, optional
  // state, periods per promotion or TD/option.
  TKcSvcWCleDevoir CreerDevoir(TKcSvcWCleServiceNotation AService) override;
  // Read only: no method here adds a student to an assignment or removes one. Creation takes
  // nothing but the service.
  TKcSvcWTableauClesEtudiants EtudiantsDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWCleServiceNotation ServiceNotationDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauClesServicesNotation ServicesNotationTableauDeDevoirs(
      const TKcSvcWTableauClesDevoirs& ATableau) override;
  // An assignment has a single service, so this replaces the link instead of adding one. The
  // result also shows from the other side, in DevoirsDuServiceNotation of the old and the new
  // service.
  void ModifierServiceNotationDuDevoir(TKcSvcWCleDevoir ADevoir, TKcSvcWCleServiceNotation AServiceNotation) override;
  TDateSoap DateDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauDates DatesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  void ModifierDateDuDevoir(TKcSvcWCleDevoir ADevoir, TDateSoap ADate) override;
  TDateSoap DatePublicationDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauDates DatesPublicationTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  // The publication date is a value apart from the assignment's own date, and each has its
  // modifier. Moving an assignment to another day therefore takes a second call when its
  // publication should follow.
  void ModifierDatePublicationDuDevoir(TKcSvcWCleDevoir ADevoir, TDateSoap ADate) override;
  std::string CommentaireDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauChaines CommentairesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  void ModifierCommentaireDuDevoir(TKcSvcWCleDevoir ADevoir, const std::string& ACommentaire) override;
  bool DevoirEstVerrouille(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauBooleens TableauDeDevoirsVerrouilles(const TKcSvcWTableauClesDevoirs& ATableau) override;
  // Despite its name the method works in both directions: true locks the assignment and false
  // unlocks it.
  void VerrouillerDevoir(TKcSvcWCleDevoir ADevoir, bool AVerrouille) override;
  TKcSvcWNote BaremeDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauNotes BaremesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  // The scale is passed in the type used for marks and not as a plain number, so a caller must
  // build it the way it builds a mark.
  void ModifierBaremeDuDevoir(TKcSvcWCleDevoir ADevoir, TKcSvcWNote ABareme) override;
  bool RamenerSurDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauBooleens RamenerSurTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  void ModifierRamenerSurDuDevoir(TKcSvcWCleDevoir ADevoir, bool ARamenerSur) override;
  TKcSvcWCoefficient CoefficientDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauCoefficients CoefficientsTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  void ModifierCoefficientDuDevoir(TKcSvcWCleDevoir ADevoir, TKcSvcWCoefficient ACoefficient) override;
  // This method and DevoirEstFacultatifCommeBonus together describe three states: optional as a
  // mark, optional as a bonus, or not optional when both answer false. One answer of false is not
  // enough to conclude that the assignment is compulsory.
  bool DevoirEstFacultatifCommeNote(TKcSvcWCleDevoir ADevoir) override;
  bool DevoirEstFacultatifCommeBonus(TKcSvcWCleDevoir ADevoir) override;
  void RendreDevoirFacultatifCommeNote(TKcSvcWCleDevoir ADevoir) override;
  void RendreDevoirFacultatifCommeBonus(TKcSvcWCleDevoir ADevoir) override;
  // The three setters take no flag, each naming the state it leads to. This one is the way back
  // from both optional states, so a caller need not know which of them applied.
  void RendreDevoirNonFacultatif(TKcSvcWCleDevoir ADevoir) override;
  // The periods depend on the promotion as well as on the assignment, so one assignment can count
  // in different periods for two promotions that take it.
  TKcSvcWTableauClesPeriodesNotation PeriodesNotationDuDevoirPourLaPromotion(
      TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion) override;
  void AjouterPeriodeNotationDuDevoirPourLaPromotion(
      TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion, TKcSvcWClePeriodeNotation APeriodeNotation) override;
  void EnleverPeriodeNotationDuDevoirPourLaPromotion(
      TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion, TKcSvcWClePeriodeNotation APeriodeNotation) override;
  // The same operations keyed by TD/option. Twelve methods cover the four combinations of
  // promotion or TD/option with a period in a calendar or outside, each with read, add and remove;
  // a rule changed in one combination should be checked in the other three.
  TKcSvcWTableauClesPeriodesNotation PeriodesNotationDuDevoirPourLeTDOption(
      TKcSvcWCleDevoir ADevoir, TKcSvcWCleTDOption ATDOption) override;
  void AjouterPeriodeNotationDuDevoirPourLeTDOption(
      TKcSvcWCleDevoir ADevoir, TKcSvcWCleTDOption ATDOption, TKcSvcWClePeriodeNotation APeriodeNotation) override;
  void EnleverPeriodeNotationDuDevoirPourLeTDOption(
      TKcSvcWCleDevoir ADevoir, TKcSvcWCleTDOption ATDOption, TKcSvcWClePeriodeNotation APeriodeNotation) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier PeriodesHorsCalendrierDuDevoirPourLaPromotion(
      TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion) override;
  void AjouterPeriodeHorsCalendrierDuDevoirPourLaPromotion(
      TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  void EnleverPeriodeHorsCalendrierDuDevoirPourLaPromotion(
      TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier PeriodesHorsCalendrierDuDevoirPourLeTDOption(
      TKcSvcWCleDevoir ADevoir, TKcSvcWCleTDOption ATDOption) override;
  // The arguments keep one order in all these period methods: the assignment, then the public,
  // then the period.
  void AjouterPeriodeHorsCalendrierDuDevoirPourLeTDOption(
      TKcSvcWCleDevoir ADevoir, TKcSvcWCleTDOption ATDOption, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  void EnleverPeriodeHorsCalendrierDuDevoirPourLeTDOption(
      TKcSvcWCleDevoir ADevoir, TKcSvcWCleTDOption ATDOption, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  // --- special mark values, students' marks, statistics of assignments.
  TKcSvcWNote PasEncoreNote() override;
  // The special values are returned in the same type as ordinary marks and take no argument.
  // Callers should obtain them from these methods and compare with the result, not write the
  // underlying value into their own code.
  TKcSvcWNote Absent() override;
  TKcSvcWNote Dispense() override;
  TKcSvcWNote NonNote() override;
  TKcSvcWNote Inapte() override;
  TKcSvcWNote NonRendu() override;
  TKcSvcWNote NoteDuDevoirDeLEtudiant(TKcSvcWCleDevoir ADevoir, TKcSvcWCleEtudiant AEtudiant) override;
  // Special marks need no method of their own: the result of Absent() or Dispense() fits the same
  // parameter as an ordinary mark. A caller that builds marks from numbers must keep the two cases
  // apart itself.
  void ModifierNoteDuDevoirDeLEtudiant(
      TKcSvcWCleDevoir ADevoir, TKcSvcWCleEtudiant AEtudiant, TKcSvcWNote ANote) override;
  TKcSvcWTableauNotes NotesTableauDeDevoirsDeLEtudiant(
      const TKcSvcWTableauClesDevoirs& ATableau, TKcSvcWCleEtudiant AEtudiant) override;
  // Here the array is the second argument, while in NotesTableauDeDevoirsDeLEtudiant it is the
  // first; the assignment side leads in both. For a grid of 4 assignments and 30 students, this
  // form takes 4 calls and the other takes 30.
  TKcSvcWTableauNotes NotesDuDevoirTableauDEtudiants(
      TKcSvcWCleDevoir ADevoir, const TKcSvcWTableauClesEtudiants& ATableau) override;
  // The average, highest, lowest and median marks are only read; there is no modifier for them.
  // They come back in the mark type, which can also hold a special value, so compare with the
  // special marks before doing arithmetic on the result.
  TKcSvcWNote MoyenneDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauNotes MoyennesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  TKcSvcWNote NoteMaxDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauNotes NotesMaxTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  TKcSvcWNote NoteMinDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauNotes NotesMinTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  TKcSvcWNote MedianeDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauNotes MedianesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  // --- sorts along the tables' indexes (stable; ties by record number;
  // duplicates kept).
  TKcSvcWTableauClesDevoirs TrierTableauDeDevoirsParCle(const TKcSvcWTableauClesDevoirs& ATableau) override;
  // The argument is const and the order is delivered in a new array, so the caller's own array
  // stays as it was. If records 8 and 5 share day 3 and record 2 has day 9, the result is 5, 8, 2;
  // a key given twice appears twice.
  TKcSvcWTableauClesDevoirs TrierTableauDeDevoirsParDate(const TKcSvcWTableauClesDevoirs& ATableau) override;
  TKcSvcWTableauClesDevoirs TrierTableauDeDevoirsParServiceNotation(const TKcSvcWTableauClesDevoirs& ATableau) override;
  TKcSvcWTableauClesModulesNotation TrierTableauDeModulesNotationParCle(
      const TKcSvcWTableauClesModulesNotation& ATableau) override;
  // The promotion is compared first and the label only decides within one promotion. The result is
  // therefore not alphabetical across the whole array.
  TKcSvcWTableauClesModulesNotation TrierTableauDeModulesNotationParPromotionEtLibelle(
      const TKcSvcWTableauClesModulesNotation& ATableau) override;
  TKcSvcWTableauClesServicesNotation TrierTableauDeServicesNotationParCle(
      const TKcSvcWTableauClesServicesNotation& ATableau) override;
  TKcSvcWTableauClesServicesNotation TrierTableauDeServicesNotationParMatiere(
      const TKcSvcWTableauClesServicesNotation& ATableau) override;
  TKcSvcWTableauClesCalendriersNotation TrierTableauDeCalendriersNotationParCle(
      const TKcSvcWTableauClesCalendriersNotation& ATableau) override;
  TKcSvcWTableauClesCalendriersNotation TrierTableauDeCalendriersNotationParNom(
      const TKcSvcWTableauClesCalendriersNotation& ATableau) override;
  TKcSvcWTableauClesPeriodesNotation TrierTableauDePeriodesNotationParCle(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  // Orders by name without regard to the calendar, so periods of different calendars can alternate
  // in the result.
  TKcSvcWTableauClesPeriodesNotation TrierTableauDePeriodesNotationParNom(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  // The start date decides only among periods of the same calendar. A period starting on day 1 can
  // thus come after one starting on day 9 when its calendar sorts later.
  TKcSvcWTableauClesPeriodesNotation TrierTableauDePeriodesNotationParCalendrierEtDateDebut(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier TrierTableauDePeriodesHorsCalendrierParCle(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier TrierTableauDePeriodesHorsCalendrierParNom(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  // No calendar takes part in the order, since these periods all carry calendar 0; the start date
  // comes first, and equal dates fall back on the record number.
  TKcSvcWTableauClesPeriodesHorsCalendrier TrierTableauDePeriodesHorsCalendrierParDateDebut(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

}  // namespace kc
