#pragma once
// TSvcWPromotions: the promotions interface (IKcSvcWPromotions). A promotion
// is a resource of genre Classe. Keys pass through the resource table's key
// index whatever the resource's genre, so every operation but the validity
// ones also works on a teacher's or a room's key. Creation goes through the
// base's class service, the UID and deletion through the typed treatments of
// resources; reads come from the published base.

#include "webservice/KcSvcW_Promotions_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TBaseXiKC;

class TSvcWPromotions : public IKcSvcWPromotions, public TSvcWInvokableBaseXi {
 public:
  bool ClePromotionEstValide(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesPromotions ClesPromotionsValidesTableauDePromotions(
      const TKcSvcWTableauClesPromotions& ATableau) override;
  TKcSvcWTableauClesPromotions ClesPromotionsInvalidesTableauDePromotions(
      const TKcSvcWTableauClesPromotions& ATableau) override;
  uint32_t NombrePromotions() override;
  TKcSvcWTableauClesPromotions ToutesLesPromotions() override;
  // Codes compared exactly (case counts); the code is not checked.
  TKcSvcWTableauClesPromotions ToutesLesPromotionsDeCode(const std::string& ACode) override;
  TKcSvcWClePromotion CreerPromotion(const std::string& ANom, const std::string& ACode) override;
  // The promotion stays when its UID is then refused.
  TKcSvcWClePromotion CreerPromotionAvecIdentifiant(const std::string& ANom, const std::string& ACode,
                                                    const std::string& AIdentifiant) override;
  void SupprimerPromotion(TKcSvcWClePromotion APromotion) override;
  // A key given twice is deleted once and named once when refused.
  void SupprimerTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  TKcSvcWClePromotion AccederPromotionParNomEtCode(const std::string& ANom, const std::string& ACode) override;
  TKcSvcWClePromotion AccederPromotionParIdentifiant(const std::string& AIdentifiant) override;
  // --- properties (SvcWPromotionsProprietes.cpp)
  std::string NomPromotion(TKcSvcWClePromotion APromotion) override;
  void ModifierNomPromotion(TKcSvcWClePromotion APromotion, const std::string& ANom) override;
  TKcSvcWTableauChaines NomsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  std::string CodePromotion(TKcSvcWClePromotion APromotion) override;
  // Codes compared exactly: a change of case is a change.
  void ModifierCodePromotion(TKcSvcWClePromotion APromotion, const std::string& ACode) override;
  TKcSvcWTableauChaines CodesTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  TKcSvcWCouleur CouleurPromotion(TKcSvcWClePromotion APromotion) override;
  void ModifierCouleurPromotion(TKcSvcWClePromotion APromotion, TKcSvcWCouleur ACouleur) override;
  TKcSvcWTableauCouleurs CouleursTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  std::string IdentifiantPromotion(TKcSvcWClePromotion APromotion) override;
  void ModifierIdentifiantPromotion(TKcSvcWClePromotion APromotion, const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  std::string LibelleLongPromotion(TKcSvcWClePromotion APromotion) override;
  void ModifierLibelleLongPromotion(TKcSvcWClePromotion APromotion, const std::string& ALibelleLong) override;
  TKcSvcWTableauChaines LibellesLongsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  std::string EMailPromotion(TKcSvcWClePromotion APromotion) override;
  void ModifierEMailPromotion(TKcSvcWClePromotion APromotion, const std::string& AEMail) override;
  TKcSvcWTableauChaines EMailsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  uint32_t EffectifSaisiPromotion(TKcSvcWClePromotion APromotion) override;
  // Above 99999 refused before the record is read.
  void ModifierEffectifSaisiPromotion(TKcSvcWClePromotion APromotion, uint32_t AEffectif) override;
  TKcSvcWTableauEntiersNS EffectifsSaisisTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  // --- curricula (SvcWPromotionsCursus.cpp)
  // Once per assignment, by curriculum then period.
  TKcSvcWTableauClesCursus TableauCursusDePromotion(TKcSvcWClePromotion APromotion) override;
  // Period 0 is the whole year; any other is the order of a period of the
  // promotion's calendar, refused when the calendar has none of that order.
  void AffecterCursusPourLaPeriodeALaPromotion(TKcSvcWClePromotion APromotion, TKcSvcWCleCursus ACursus, uint32_t APeriode) override;
  void EnleverCursusPromotion(TKcSvcWClePromotion APromotion, TKcSvcWCleCursus ACursus) override;
  void EnleverCursusTableauPromotions(const TKcSvcWTableauClesPromotions& ATableau, TKcSvcWCleCursus ACursus) override;
  void EnleverTousLesCursusPromotion(TKcSvcWClePromotion APromotion) override;
  void EnleverTousLesCursusTableauPromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  // --- computed head counts (properties)
  uint32_t NombreEtudiantsPromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauEntiersNS NombresEtudiantsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  uint32_t NombreEtudiantsPromotionALaDate(TKcSvcWClePromotion APromotion, TDateSoap ADate) override;
  TKcSvcWTableauEntiersNS NombresEtudiantsTableauDePromotionsALaDate(const TKcSvcWTableauClesPromotions& ATableau, TDateSoap ADate) override;
  // Hour limits as hours, separator ("h" when empty) and two-digit minutes;
  // "" for no limit.
  std::string MHJPromotion(TKcSvcWClePromotion APromotion, const std::string& ASeparateur) override;
  void ModifierMHJPromotion(TKcSvcWClePromotion APromotion, const std::string& AMHJ) override;
  TKcSvcWTableauChaines MHJTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau, const std::string& ASeparateur) override;
  std::string MHHPromotion(TKcSvcWClePromotion APromotion, const std::string& ASeparateur) override;
  void ModifierMHHPromotion(TKcSvcWClePromotion APromotion, const std::string& AMHH) override;
  TKcSvcWTableauChaines MHHTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau, const std::string& ASeparateur) override;
  // "" for a promotion without owner.
  std::string ProprietairePromotion(TKcSvcWClePromotion APromotion) override;
  // Only a connected user who administers the current data server.
  void ModifierProprietairePromotion(TKcSvcWClePromotion APromotion, const std::string& ANomProprietaire,
                                     const std::string& APrenomProprietaire) override;
  TKcSvcWTableauChaines ProprietairesTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  // --- personalised subjects, cost and durations (SvcWPromotionsCursus.cpp)
  // A subject without personalisation answers itself.
  TKcSvcWCleMatiere PersonnalisationMatierePromotion(TKcSvcWClePromotion APromotion, TKcSvcWCleMatiere AMatiere) override;
  // The subject itself as personalisation removes it.
  void ModifierPersonnalisationMatierePromotion(TKcSvcWClePromotion APromotion, TKcSvcWCleMatiere AMatiere,
                                                TKcSvcWCleMatiere AMatierePerso) override;
  TKcSvcWTableauClesMatieres PersonnalisationMatiereTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau, TKcSvcWCleMatiere AMatiere) override;
  TKcSvcWTableauClesMatieres PersonnalisationTableauDeMatieresPromotion(
      TKcSvcWClePromotion APromotion, const TKcSvcWTableauClesMatieres& ATableau) override;
  TKcSvcWTableauClesMatieres TableauDeMatierePersonnaliseePromotion(TKcSvcWClePromotion APromotion) override;
  // The weeks are checked once per promotion: never for an empty array.
  double CoutPromotion(TKcSvcWClePromotion APromotion, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWTableauDecimaux CoutsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWDuree DureeCoursPromotion(TKcSvcWClePromotion APromotion, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees DureesCoursTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWDuree DureeDisponiblePromotion(TKcSvcWClePromotion APromotion, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees DureesDisponiblesTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  // --- calendar and link management (properties)
  std::string CalendrierPromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauChaines CalendriersTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  bool GestionAutomatiqueDesLiensPromotion(TKcSvcWClePromotion APromotion) override;
  bool GestionManuelleDesLiensPromotion(TKcSvcWClePromotion APromotion) override;
  void RendreGestionDesLiensAutomatiquePromotion(TKcSvcWClePromotion APromotion, bool AAutomatique) override;
  TKcSvcWTableauBooleens GestionAutomatiqueDesLiensTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  TKcSvcWTableauBooleens GestionManuelleDesLiensTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  // --- links, students in common, groupings and courses (SvcWPromotionsLiens.cpp)
  bool PromotionsSontLiees(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2) override;
  bool PromotionsSontLieesManuel(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2) override;
  bool PromotionsSontLieesAutoALaDate(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2, TDateSoap ADate) override;
  bool PromotionsSontLieesAutoSurLeDomaine(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2, const TKcSvcWTableauSemaines& ADomaine) override;
  // False, nothing called, when a manual link already exists.
  bool AjouterLienEntrePromotions(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2) override;
  // False, nothing called, without manual link.
  bool EnleverLienEntrePromotions(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2) override;
  TKcSvcWTableauClesTDOptions TDOptionsLiesALaPromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesPromotions PromotionsLieesALaPromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesTDOptions TDOptionsLiesManuelALaPromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesPromotions PromotionsLieesManuelALaPromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesTDOptions TDOptionsLiesAutoALaPromotionALaDate(TKcSvcWClePromotion APromotion, TDateSoap ADate) override;
  TKcSvcWTableauClesPromotions PromotionsLieesAutoALaPromotionALaDate(TKcSvcWClePromotion APromotion, TDateSoap ADate) override;
  // The weeks are checked only when a linked resource of the kept genres
  // exists.
  TKcSvcWTableauClesTDOptions TDOptionsLiesAutoALaPromotionSurLeDomaine(TKcSvcWClePromotion APromotion, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauClesPromotions PromotionsLieesAutoALaPromotionSurLeDomaine(TKcSvcWClePromotion APromotion, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauTypesIntervalles IntervallesValiditeDuLienAutoEntrePromotions(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2) override;
  TKcSvcWTableauClesEtudiants EtudiantsEnCommunEntrePromotions(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2) override;
  TKcSvcWTableauClesEtudiants EtudiantsEnCommunEntrePromotionsALaDate(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2, TDateSoap ADate) override;
  TKcSvcWTableauClesEtudiants EtudiantsEnCommunEntrePromotionsSurLeDomaine(TKcSvcWClePromotion APromotion1, TKcSvcWClePromotion APromotion2, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauClesRegroupements RegroupementsPromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesPromotions PromotionsRegroupement(TKcSvcWCleRegroupement ARegroupement) override;
  // Nothing when the promotion is already in the grouping.
  void AjouterPromotionAuRegroupement(TKcSvcWClePromotion APromotion, TKcSvcWCleRegroupement ARegroupement) override;
  void EnleverPromotionDuRegroupement(TKcSvcWClePromotion APromotion, TKcSvcWCleRegroupement ARegroupement) override;
  TKcSvcWTableauClesCours CoursPromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesCours CoursPromotionEntre2Dates(TKcSvcWClePromotion APromotion, TDateSoap ADate1, TDateSoap ADate2) override;
  TKcSvcWTableauClesPromotions PromotionsCours(TKcSvcWCleCours ACours) override;
  TKcSvcWTableauSemaines DomainePromotionDansLeCours(TKcSvcWClePromotion APromotion, TKcSvcWCleCours ACours) override;
  // Empty weeks for a promotion not in the course change nothing; a refused
  // change is rejected.
  void ModifierDomainePromotionDansLeCours(TKcSvcWClePromotion APromotion, TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) override;
  // The timetables: each promotion by its relation with itself (left out
  // without it); the three switches choose the courses of the promotion, of
  // its TDs and of its options; the single form answers "" without text.
  std::string IcalEmploiDuTempsPromotion(TKcSvcWClePromotion APromotion, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTexteAutresPromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles, bool AAvecCoursDeLaPromotion, bool AAvecCoursDesTD, bool AAvecCoursDesOptions) override;
  TKcSvcWTableauChaines IcalEmploiDuTempsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTexteAutresPromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles, bool AAvecCoursDeLaPromotion, bool AAvecCoursDesTD, bool AAvecCoursDesOptions) override;
  TKcSvcWTableauClesPromotions TrierTableauDePromotionsParCle(const TKcSvcWTableauClesPromotions& ATableau) override;
  TKcSvcWTableauClesPromotions TrierTableauDePromotionsParNomEtCode(
      const TKcSvcWTableauClesPromotions& ATableau) override;
  TKcSvcWTableauClesPromotions TrierTableauDePromotionsParIdentifiant(
      const TKcSvcWTableauClesPromotions& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

// The checks of a promotion's texts: name (not empty, at most 50), code (at
// most 16) and UID (at most 80); none may start or end with a blank.
void VerifierNomPromotion(const std::string& nom);
void VerifierCodePromotion(const std::string& code);
void VerifierIdentifiantPromotion(const std::string& identifiant);

}  // namespace kc
