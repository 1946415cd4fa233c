#pragma once
// TSvcWTDOptions: the tutorial groups and options interface (IKcSvcWTDOptions).
// A TD is a resource of genre TD in a named partition of its promotion; an
// option a resource of genre Option in the promotion's unnamed partition.
// TD/option keys pass through the resource table's key index whatever the
// resource's genre, so every operation but the validity ones and those that
// keep genres also works on a promotion's or a teacher's key. Creation goes
// through the partition, TD and option services, renaming and deletion of
// partitions through the partition service, the other changes through the
// typed treatments; reads come from the published base.

#include <cstdint>
#include <vector>

#include "webservice/KcSvcW_TDOptions_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TBaseXiKC;

class TSvcWTDOptions : public IKcSvcWTDOptions, public TSvcWInvokableBaseXi {
 public:
  bool ClePartitionEstValide(TKcSvcWClePartition APartition) override;
  TKcSvcWTableauClesPartitions ClesPartitionsValidesTableauDePartitions(const TKcSvcWTableauClesPartitions& ATableau) override;
  TKcSvcWTableauClesPartitions ClesPartitionsInvalidesTableauDePartitions(const TKcSvcWTableauClesPartitions& ATableau) override;
  bool CleTDOptionEstValide(TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesTDOptions ClesTDOptionsValidesTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  TKcSvcWTableauClesTDOptions ClesTDOptionsInvalidesTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  uint32_t NombrePartitions() override;
  TKcSvcWTableauClesPartitions ToutesLesPartitions() override;
  uint32_t NombreTDOptions() override;
  TKcSvcWTableauClesTDOptions TousLesTDOptions() override;
  // Codes compared exactly (case counts); the code is not checked.
  TKcSvcWTableauClesTDOptions TousLesTDOptionsDeCode(const std::string& ACode) override;
  bool TDOptionEstUnTD(TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesTDOptions RestreindreTableauDeTDOptionsAuxTD(const TKcSvcWTableauClesTDOptions& ATableau) override;
  TKcSvcWTableauClesTDOptions RestreindreTableauDeTDOptionsAuxOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  TKcSvcWClePartition CreerPartitionDeLaPromotion(TKcSvcWClePromotion APromotion, const std::string& ANom) override;
  // A TD gets grey, its relations with the other TDs and head count 0.
  TKcSvcWCleTDOption CreerTD(TKcSvcWClePartition APartition, const std::string& ANom, const std::string& ACode) override;
  // The TD or option stays when its UID is then refused.
  TKcSvcWCleTDOption CreerTDAvecIdentifiant(TKcSvcWClePartition APartition, const std::string& ANom, const std::string& ACode, const std::string& AIdentifiant) override;
  // An option goes to the promotion's unnamed partition (0 when it has
  // none: the option service decides).
  TKcSvcWCleTDOption CreerOptionDeLaPromotion(TKcSvcWClePromotion APromotion, const std::string& ANom, const std::string& ACode) override;
  TKcSvcWCleTDOption CreerOptionDeLaPromotionAvecIdentifiant(TKcSvcWClePromotion APromotion, const std::string& ANom, const std::string& ACode, const std::string& AIdentifiant) override;
  void SupprimerPartition(TKcSvcWClePartition APartition) override;
  // A key given twice is deleted once and named once when refused.
  void SupprimerTableauDePartitions(const TKcSvcWTableauClesPartitions& ATableau) override;
  void SupprimerTDOption(TKcSvcWCleTDOption ATDOption) override;
  void SupprimerTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  TKcSvcWClePartition AccederPartitionParPromotionEtNom(TKcSvcWClePromotion APromotion, const std::string& ANom) override;
  TKcSvcWCleTDOption AccederTDParPartitionNomEtCode(TKcSvcWClePartition APartition, const std::string& ANom, const std::string& ACode) override;
  TKcSvcWCleTDOption AccederOptionParPromotionNomEtCode(TKcSvcWClePromotion APromotion, const std::string& ANom, const std::string& ACode) override;
  // A TD is preferred to an option of the same UID.
  TKcSvcWCleTDOption AccederTDOptionParIdentifiant(const std::string& AIdentifiant) override;
  // --- properties (SvcWTDOptionsProprietes.cpp)
  std::string NomPartition(TKcSvcWClePartition APartition) override;
  void ModifierNomPartition(TKcSvcWClePartition APartition, const std::string& ANom) override;
  TKcSvcWTableauChaines NomsTableauDePartitions(const TKcSvcWTableauClesPartitions& ATableau) override;
  std::string NomTDOption(TKcSvcWCleTDOption ATDOption) override;
  void ModifierNomTDOption(TKcSvcWCleTDOption ATDOption, const std::string& ANom) override;
  TKcSvcWTableauChaines NomsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  std::string CodeTDOption(TKcSvcWCleTDOption ATDOption) override;
  // Codes that differ only by case are the same code.
  void ModifierCodeTDOption(TKcSvcWCleTDOption ATDOption, const std::string& ACode) override;
  TKcSvcWTableauChaines CodesTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  std::string IdentifiantTDOption(TKcSvcWCleTDOption ATDOption) override;
  void ModifierIdentifiantTDOption(TKcSvcWCleTDOption ATDOption, const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  uint32_t EffectifSaisiTDOption(TKcSvcWCleTDOption ATDOption) override;
  // Above 99999 refused before the record is read.
  void ModifierEffectifSaisiTDOption(TKcSvcWCleTDOption ATDOption, uint32_t AEffectif) override;
  TKcSvcWTableauEntiersNS EffectifsSaisisTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  // --- curricula, personalised subjects, counts, cost and durations
  // (SvcWTDOptionsCursus.cpp). Once per assignment, by curriculum then
  // period.
  TKcSvcWTableauClesCursus TableauCursusDeTDOption(TKcSvcWCleTDOption ATDOption) override;
  // Period 0 is the whole year; any other is the order of a period of the
  // calendar, refused when the calendar has none of that order.
  void AffecterCursusPourLaPeriodeAuTDOption(TKcSvcWCleTDOption ATDOption, TKcSvcWCleCursus ACursus, uint32_t APeriode) override;
  void EnleverCursusTDOption(TKcSvcWCleTDOption ATDOption, TKcSvcWCleCursus ACursus) override;
  void EnleverCursusTableauTDOptions(const TKcSvcWTableauClesTDOptions& ATableau, TKcSvcWCleCursus ACursus) override;
  void EnleverTousLesCursusTDOption(TKcSvcWCleTDOption ATDOption) override;
  void EnleverTousLesCursusTableauTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  uint32_t NombreEtudiantsTDOption(TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauEntiersNS NombresEtudiantsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  uint32_t NombreEtudiantsTDOptionALaDate(TKcSvcWCleTDOption ATDOption, TDateSoap ADate) override;
  TKcSvcWTableauEntiersNS NombresEtudiantsTableauDeTDOptionsALaDate(const TKcSvcWTableauClesTDOptions& ATableau, TDateSoap ADate) override;
  // Hour limits as hours, separator ("h" when empty) and two-digit minutes;
  // "" for no limit.
  std::string MHJTDOption(TKcSvcWCleTDOption ATDOption, const std::string& ASeparateur) override;
  void ModifierMHJTDOption(TKcSvcWCleTDOption ATDOption, const std::string& AMHJ) override;
  TKcSvcWTableauChaines MHJTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau, const std::string& ASeparateur) override;
  std::string MHHTDOption(TKcSvcWCleTDOption ATDOption, const std::string& ASeparateur) override;
  void ModifierMHHTDOption(TKcSvcWCleTDOption ATDOption, const std::string& AMHH) override;
  TKcSvcWTableauChaines MHHTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau, const std::string& ASeparateur) override;
  std::string LibelleLongTDOption(TKcSvcWCleTDOption ATDOption) override;
  void ModifierLibelleLongTDOption(TKcSvcWCleTDOption ATDOption, const std::string& ALibelleLong) override;
  TKcSvcWTableauChaines LibellesLongsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  std::string EMailTDOption(TKcSvcWCleTDOption ATDOption) override;
  void ModifierEMailTDOption(TKcSvcWCleTDOption ATDOption, const std::string& AEMail) override;
  TKcSvcWTableauChaines EMailsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  // "" for a TD or option without owner.
  std::string ProprietaireTDOption(TKcSvcWCleTDOption ATDOption) override;
  // Only a connected user who administers the current data server.
  void ModifierProprietaireTDOption(TKcSvcWCleTDOption ATDOption, const std::string& ANomProprietaire, const std::string& APrenomProprietaire) override;
  TKcSvcWTableauChaines ProprietairesTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  // A subject without personalisation answers itself.
  TKcSvcWCleMatiere PersonnalisationMatiereTDOption(TKcSvcWCleTDOption ATDOption, TKcSvcWCleMatiere AMatiere) override;
  // The subject itself as personalisation removes it.
  void ModifierPersonnalisationMatiereTDOption(TKcSvcWCleTDOption ATDOption, TKcSvcWCleMatiere AMatiere, TKcSvcWCleMatiere AMatierePerso) override;
  TKcSvcWTableauClesMatieres PersonnalisationMatiereTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau, TKcSvcWCleMatiere AMatiere) override;
  TKcSvcWTableauClesMatieres PersonnalisationTableauDeMatieresTDOption(TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauClesMatieres& ATableau) override;
  TKcSvcWTableauClesMatieres TableauDeMatierePersonnaliseeTDOption(TKcSvcWCleTDOption ATDOption) override;
  // The weeks are checked once per TD/option: never for an empty array.
  double CoutTDOption(TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWTableauDecimaux CoutsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWDuree DureeCoursTDOption(TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees DureesCoursTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWDuree DureeDisponibleTDOption(TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees DureesDisponiblesTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  std::string CalendrierTDOption(TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauChaines CalendriersTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  // --- where they stand, groupings, courses, timetables
  // (SvcWTDOptionsPartitions.cpp)
  TKcSvcWClePromotion PromotionPartition(TKcSvcWClePartition APartition) override;
  TKcSvcWTableauClesPromotions PromotionsTableauDePartitions(const TKcSvcWTableauClesPartitions& ATableau) override;
  // The named partitions only, by name.
  TKcSvcWTableauClesPartitions PartitionsPromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWClePromotion PromotionTDOption(TKcSvcWCleTDOption ATDOption) override;
  // A promotion gives itself, a TD or option its promotion, others 0.
  TKcSvcWTableauClesPromotions PromotionsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) override;
  TKcSvcWTableauClesTDOptions TDOptionsPromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWClePartition PartitionTD(TKcSvcWCleTDOption ATD) override;
  TKcSvcWTableauClesPartitions PartitionsTableauDeTD(const TKcSvcWTableauClesTDOptions& ATableau) override;
  TKcSvcWTableauClesTDOptions TDPartition(TKcSvcWClePartition APartition) override;
  TKcSvcWTableauClesRegroupements RegroupementsTDOption(TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesTDOptions TDOptionsRegroupement(TKcSvcWCleRegroupement ARegroupement) override;
  // Nothing when the TD/option is already in the grouping.
  void AjouterTDOptionAuRegroupement(TKcSvcWCleTDOption ATDOption, TKcSvcWCleRegroupement ARegroupement) override;
  void EnleverTDOptionDuRegroupement(TKcSvcWCleTDOption ATDOption, TKcSvcWCleRegroupement ARegroupement) override;
  TKcSvcWTableauClesCours CoursTDOption(TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesCours CoursTDOptionEntre2Dates(TKcSvcWCleTDOption ATDOption, TDateSoap ADate1, TDateSoap ADate2) override;
  TKcSvcWTableauClesTDOptions TDOptionsCours(TKcSvcWCleCours ACours) override;
  TKcSvcWTableauSemaines DomaineTDOptionDansLeCours(TKcSvcWCleTDOption ATDOption, TKcSvcWCleCours ACours) override;
  // Empty weeks for a TD/option not in the course change nothing; a
  // refused change is rejected.
  void ModifierDomaineTDOptionDansLeCours(TKcSvcWCleTDOption ATDOption, TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) override;
  // --- links and shared students (SvcWTDOptionsLiens.cpp). Keys are
  // converted in the operations' own orders; the link changes answer a
  // refusal by False, never by a fault.
  bool TDOptionsSontLies(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2) override;
  bool TDOptionsSontLiesManuel(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2) override;
  bool TDOptionsSontLiesAutoALaDate(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2, TDateSoap ADate) override;
  bool TDOptionsSontLiesAutoSurLeDomaine(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2, const TKcSvcWTableauSemaines& ADomaine) override;
  bool AjouterLienEntreTDOptions(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2) override;
  bool EnleverLienTDOptions(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2) override;
  TKcSvcWTableauClesTDOptions TDOptionsLiesATDOption(TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesTDOptions TDOptionsLiesManuelATDOption(TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesTDOptions TDOptionsLiesAutoATDOptionALaDate(TKcSvcWCleTDOption ATDOption, TDateSoap ADate) override;
  TKcSvcWTableauClesTDOptions TDOptionsLiesAutoATDOptionSurLeDomaine(TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauTypesIntervalles IntervallesValiditeDuLienAutoEntreTDOptions(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2) override;
  bool PromotionEtTDOptionSontLies(TKcSvcWClePromotion APromotion, TKcSvcWCleTDOption ATDOption) override;
  bool PromotionEtTDOptionSontLiesManuel(TKcSvcWClePromotion APromotion, TKcSvcWCleTDOption ATDOption) override;
  bool PromotionEtTDOptionSontLiesAutoALaDate(TKcSvcWClePromotion APromotion, TKcSvcWCleTDOption ATDOption, TDateSoap ADate) override;
  bool PromotionEtTDOptionSontLiesAutoSurLeDomaine(TKcSvcWClePromotion APromotion, TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine) override;
  bool AjouterLienAvecPromotion(TKcSvcWCleTDOption ATDOption, TKcSvcWClePromotion APromotion) override;
  // APromotion comes typed as a TD/option key and is read as a promotion's.
  bool EnleverLienAvecPromotion(TKcSvcWCleTDOption ATDOption, TKcSvcWCleTDOption APromotion) override;
  TKcSvcWTableauClesPromotions PromotionsLieesATDOption(TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesPromotions PromotionsLieesManuelATDOption(TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesPromotions PromotionsLieesAutoATDOptionALaDate(TKcSvcWCleTDOption ATDOption, TDateSoap ADate) override;
  TKcSvcWTableauClesPromotions PromotionsLieesAutoATDOptionSurLeDomaine(TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauTypesIntervalles IntervallesValiditeDuLienAutoEntreTDOptionEtPromotion(TKcSvcWCleTDOption ATDOption, TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesEtudiants EtudiantsEnCommunEntreTDOptions(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2) override;
  TKcSvcWTableauClesEtudiants EtudiantsEnCommunEntreTDOptionsALaDate(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2, TDateSoap ADate) override;
  TKcSvcWTableauClesEtudiants EtudiantsEnCommunEntreTDOptionsSurLeDomaine(TKcSvcWCleTDOption ATDOption1, TKcSvcWCleTDOption ATDOption2, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauClesEtudiants EtudiantsEnCommunEntrePromotionEtTDOption(TKcSvcWClePromotion APromotion, TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesEtudiants EtudiantsEnCommunEntrePromotionEtTDOptionALaDate(TKcSvcWClePromotion APromotion, TKcSvcWCleTDOption ATDOption, TDateSoap ADate) override;
  TKcSvcWTableauClesEtudiants EtudiantsEnCommunEntrePromotionEtTDOptionSurLeDomaine(TKcSvcWClePromotion APromotion, TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine) override;
  // The timetables: each TD/option by its relation with itself (left out
  // without it); the switches choose the courses of its promotion and of
  // the linked TD/options; the single form answers "" without text.
  std::string IcalEmploiDuTempsTDOption(TKcSvcWCleTDOption ATDOption, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteAutresTD, TKcSvcWFormatTexteICAL AFormatTexteAutresOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles, bool AAvecCoursDeLaPromotion, bool AAvecCoursDesTDOptionsLies) override;
  TKcSvcWTableauChaines IcalEmploiDuTempsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteAutresTD, TKcSvcWFormatTexteICAL AFormatTexteAutresOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles, bool AAvecCoursDeLaPromotion, bool AAvecCoursDesTDOptionsLies) override;

  // --- sorts (SvcWTDOptionsLiens.cpp); duplicates kept, equal places in
  // input order.
  TKcSvcWTableauClesPartitions TrierTableauDePartitionsParCle(const TKcSvcWTableauClesPartitions& ATableau) override;
  // By promotion (name, code), then partition name.
  TKcSvcWTableauClesPartitions TrierTableauDePartitionsParPromotion(const TKcSvcWTableauClesPartitions& ATableau) override;
  TKcSvcWTableauClesTDOptions TrierTableauDeTDOptionsParCle(const TKcSvcWTableauClesTDOptions& ATableau) override;
  // TDs, then options; each by promotion, partition, then name and code.
  // A resource in no partition faults as a missing partition record.
  TKcSvcWTableauClesTDOptions TrierTableauDeTDOptionsParPromotionEtPartition(const TKcSvcWTableauClesTDOptions& ATableau) override;
  TKcSvcWTableauClesTDOptions TrierTableauDeTDOptionsParIdentifiant(const TKcSvcWTableauClesTDOptions& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

// The checks of the texts: partition name (not empty, at most 30), TD/option
// name (not empty, at most 50), code (at most 16) and UID (at most 80); none
// may start or end with a blank.
void VerifierNomPartition(const std::string& nom);
void VerifierNomTDOption(const std::string& nom);
void VerifierCodeTDOption(const std::string& code);
void VerifierIdentifiantTDOption(const std::string& identifiant);

// The renaming and the deletion through the root's partition service: False when anything
// raises (or, for the deletion, when the service names a failure); an empty
// array is True at once.
bool ModifierNomPartitionParService(TBaseXiKC* ABaseXi, uint32_t ANumeroPartition, const std::string& ANom);
bool SupprimerTableauPartitionsParService(TBaseXiKC* ABaseXi, const std::vector<uint32_t>& ATableauPartitions);

}  // namespace kc
