#pragma once
// TSvcWNotation: the marking interface (IKcSvcWNotation). Six kinds of record,
// each with its key: assignments, marking modules, marking services, marking
// calendars, marking periods of a calendar and periods outside any calendar
// (both kinds of period share the period table, calendar 0 for the latter;
// a key of either kind passes both conversions). Reads come from the
// published base, changes go through the typed treatments of placement/ or
// the base's business services. The method table's order: validity, counts
// and lists, access by name, deletion, (the calendars, periods, services and
// modules, not served yet), assignments, marks and statistics, sorts.
// SvcWNotation.cpp holds the operations common to the six kinds,
// SvcWNotationDevoirs.cpp those of assignments and marks.

#include <string>

#include "webservice/KcSvcW_Notation_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TBaseXiKC;

class TSvcWNotation : public IKcSvcWNotation, public TSvcWInvokableBaseXi {
 public:
  // --- validity of keys: a key is valid when its record exists.
  bool CleDevoirEstValide(TKcSvcWCleDevoir ADevoir) override;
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
  bool ClePeriodeHorsCalendrierEstValide(TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier ClesPeriodesHorsCalendrierValidesTableauDePeriodesHorsCalendrier(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier ClesPeriodesHorsCalendrierInvalidesTableauDePeriodesHorsCalendrier(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  // --- counts and lists, ascending record number (none for modules).
  uint32_t NombreDevoirs() override;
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
  TKcSvcWClePeriodeNotation AccederPeriodeNotationParNom(const std::string& ANom) override;
  TKcSvcWClePeriodeHorsCalendrier AccederPeriodeHorsCalendrierParNom(const std::string& ANom) override;
  // --- deletion: every key converted first; the records still there after
  // the treatment are named, ascending and once each.
  void SupprimerDevoir(TKcSvcWCleDevoir ADevoir) override;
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
  // Here come, in the method table (not served yet): marking calendars and
  // periods, marking services, marking modules and ECTS settings.
  // --- assignments: creation, students and service, attributes, optional
  // state, periods per promotion or TD/option.
  TKcSvcWCleDevoir CreerDevoir(TKcSvcWCleServiceNotation AService) override;
  TKcSvcWTableauClesEtudiants EtudiantsDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWCleServiceNotation ServiceNotationDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauClesServicesNotation ServicesNotationTableauDeDevoirs(
      const TKcSvcWTableauClesDevoirs& ATableau) override;
  void ModifierServiceNotationDuDevoir(TKcSvcWCleDevoir ADevoir, TKcSvcWCleServiceNotation AServiceNotation) override;
  TDateSoap DateDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauDates DatesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  void ModifierDateDuDevoir(TKcSvcWCleDevoir ADevoir, TDateSoap ADate) override;
  TDateSoap DatePublicationDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauDates DatesPublicationTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  void ModifierDatePublicationDuDevoir(TKcSvcWCleDevoir ADevoir, TDateSoap ADate) override;
  std::string CommentaireDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauChaines CommentairesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  void ModifierCommentaireDuDevoir(TKcSvcWCleDevoir ADevoir, const std::string& ACommentaire) override;
  bool DevoirEstVerrouille(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauBooleens TableauDeDevoirsVerrouilles(const TKcSvcWTableauClesDevoirs& ATableau) override;
  void VerrouillerDevoir(TKcSvcWCleDevoir ADevoir, bool AVerrouille) override;
  TKcSvcWNote BaremeDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauNotes BaremesTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  void ModifierBaremeDuDevoir(TKcSvcWCleDevoir ADevoir, TKcSvcWNote ABareme) override;
  bool RamenerSurDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauBooleens RamenerSurTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  void ModifierRamenerSurDuDevoir(TKcSvcWCleDevoir ADevoir, bool ARamenerSur) override;
  TKcSvcWCoefficient CoefficientDuDevoir(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauCoefficients CoefficientsTableauDeDevoirs(const TKcSvcWTableauClesDevoirs& ATableau) override;
  void ModifierCoefficientDuDevoir(TKcSvcWCleDevoir ADevoir, TKcSvcWCoefficient ACoefficient) override;
  bool DevoirEstFacultatifCommeNote(TKcSvcWCleDevoir ADevoir) override;
  bool DevoirEstFacultatifCommeBonus(TKcSvcWCleDevoir ADevoir) override;
  void RendreDevoirFacultatifCommeNote(TKcSvcWCleDevoir ADevoir) override;
  void RendreDevoirFacultatifCommeBonus(TKcSvcWCleDevoir ADevoir) override;
  void RendreDevoirNonFacultatif(TKcSvcWCleDevoir ADevoir) override;
  TKcSvcWTableauClesPeriodesNotation PeriodesNotationDuDevoirPourLaPromotion(
      TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion) override;
  void AjouterPeriodeNotationDuDevoirPourLaPromotion(
      TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion, TKcSvcWClePeriodeNotation APeriodeNotation) override;
  void EnleverPeriodeNotationDuDevoirPourLaPromotion(
      TKcSvcWCleDevoir ADevoir, TKcSvcWClePromotion APromotion, TKcSvcWClePeriodeNotation APeriodeNotation) override;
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
  void AjouterPeriodeHorsCalendrierDuDevoirPourLeTDOption(
      TKcSvcWCleDevoir ADevoir, TKcSvcWCleTDOption ATDOption, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  void EnleverPeriodeHorsCalendrierDuDevoirPourLeTDOption(
      TKcSvcWCleDevoir ADevoir, TKcSvcWCleTDOption ATDOption, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  // --- special mark values, students' marks, statistics of assignments.
  TKcSvcWNote PasEncoreNote() override;
  TKcSvcWNote Absent() override;
  TKcSvcWNote Dispense() override;
  TKcSvcWNote NonNote() override;
  TKcSvcWNote Inapte() override;
  TKcSvcWNote NonRendu() override;
  TKcSvcWNote NoteDuDevoirDeLEtudiant(TKcSvcWCleDevoir ADevoir, TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierNoteDuDevoirDeLEtudiant(
      TKcSvcWCleDevoir ADevoir, TKcSvcWCleEtudiant AEtudiant, TKcSvcWNote ANote) override;
  TKcSvcWTableauNotes NotesTableauDeDevoirsDeLEtudiant(
      const TKcSvcWTableauClesDevoirs& ATableau, TKcSvcWCleEtudiant AEtudiant) override;
  TKcSvcWTableauNotes NotesDuDevoirTableauDEtudiants(
      TKcSvcWCleDevoir ADevoir, const TKcSvcWTableauClesEtudiants& ATableau) override;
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
  TKcSvcWTableauClesDevoirs TrierTableauDeDevoirsParDate(const TKcSvcWTableauClesDevoirs& ATableau) override;
  TKcSvcWTableauClesDevoirs TrierTableauDeDevoirsParServiceNotation(const TKcSvcWTableauClesDevoirs& ATableau) override;
  TKcSvcWTableauClesModulesNotation TrierTableauDeModulesNotationParCle(
      const TKcSvcWTableauClesModulesNotation& ATableau) override;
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
  TKcSvcWTableauClesPeriodesNotation TrierTableauDePeriodesNotationParNom(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  TKcSvcWTableauClesPeriodesNotation TrierTableauDePeriodesNotationParCalendrierEtDateDebut(
      const TKcSvcWTableauClesPeriodesNotation& ATableau) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier TrierTableauDePeriodesHorsCalendrierParCle(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier TrierTableauDePeriodesHorsCalendrierParNom(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;
  TKcSvcWTableauClesPeriodesHorsCalendrier TrierTableauDePeriodesHorsCalendrierParDateDebut(
      const TKcSvcWTableauClesPeriodesHorsCalendrier& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

}  // namespace kc
