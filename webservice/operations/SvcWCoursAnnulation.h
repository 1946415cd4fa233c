#pragma once
// TSvcWCoursAnnulation: the cancelled-courses interface (IKcSvcWCoursAnnules):
// keys of cancellations, cancelling a course over weeks (it is deleted or
// shortened, and the data server records the cancellation with its reason),
// deleting cancellation records, and the reasons for cancellation, which
// travel by label; the lists of cancellations (of the base, a subject, a
// resource or a student, each also between two dates) and what a
// cancellation kept of its course, week by week. Every change is a call of a
// business service of the data server (courses, cancellations, reasons).

#include <cstdint>
#include <string>

#include "webservice/KcSvcW_CoursAnnules_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TBaseXiKC;

class TSvcWCoursAnnulation : public IKcSvcWCoursAnnules, public TSvcWInvokableBaseXi {
 public:
  bool CleCoursAnnuleEstValide(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauClesCoursAnnules ClesCoursAnnulesValidesTableauDeCoursAnnules(
      const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  TKcSvcWTableauClesCoursAnnules ClesCoursAnnulesInvalidesTableauDeCoursAnnules(
      const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  // Under the label of the default reason (empty when there is none: refused
  // once something is to be cancelled).
  void AnnulerCours(TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) override;
  // Weeks where the course has no session change nothing; a new label
  // creates its reason first, which stays when the cancelling fails.
  void AnnulerCoursDeMotif(TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine,
                           const std::string& AMotif) override;
  void SupprimerCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  // Each cancellation once, over the whole year; an empty array calls nothing.
  void SupprimerTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) override;

  // Lists (SvcWCoursAnnulationListes.cpp). Keys converted first; dated
  // lists answer each cancellation once, in record-number order, and nothing
  // when a date lies outside the product year.
  TKcSvcWTableauClesCoursAnnules TousLesCoursAnnules() override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesEntre2Dates(TDateSoap ADateDebut, TDateSoap ADateFin) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParMatiere(TKcSvcWCleMatiere AMatiere) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParMatiereEntre2Dates(TKcSvcWCleMatiere AMatiere, TDateSoap ADateDebut, TDateSoap ADateFin) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParEnseignantEntre2Dates(TKcSvcWCleEnseignant AEnseignant, TDateSoap ADateDebut, TDateSoap ADateFin) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParPromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParPromotionEntre2Dates(TKcSvcWClePromotion APromotion, TDateSoap ADateDebut, TDateSoap ADateFin) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParTDOption(TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParTDOptionEntre2Dates(TKcSvcWCleTDOption ATDOption, TDateSoap ADateDebut, TDateSoap ADateFin) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParEtudiantEntre2Dates(TKcSvcWCleEtudiant AEtudiant, TDateSoap ADateDebut, TDateSoap ADateFin) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParRegroupement(TKcSvcWCleRegroupement ARegroupement) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParRegroupementEntre2Dates(TKcSvcWCleRegroupement ARegroupement, TDateSoap ADateDebut, TDateSoap ADateFin) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParSalle(TKcSvcWCleSalle ASalle) override;
  TKcSvcWTableauClesCoursAnnules CoursAnnulesParSalleEntre2Dates(TKcSvcWCleSalle ASalle, TDateSoap ADateDebut, TDateSoap ADateFin) override;

  // In record-number order.
  TKcSvcWTableauChaines TousLesMotifsAnnulation() override;
  void ModifierMotifAnnulationParDefaut(const std::string& AMotif) override;
  // Empty without default reason.
  std::string MotifAnnulationParDefaut() override;
  void SupprimerMotifAnnulation(const std::string& AMotif) override;
  // Unknown labels and the default reason are skipped without message.
  void SupprimerTableauDeMotifsAnnulation(const TKcSvcWTableauChaines& ATableau) override;

  // Fields and sessions (SvcWCoursAnnulationChamps.cpp). The weeks of a
  // resource in a cancellation are those of all its relations to it (a room
  // group present several times); none raises the missing-record error.
  TKcSvcWDuree PlaceCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauDurees PlacesTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  TKcSvcWDuree DureeCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauDurees DureesTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  TKcSvcWTableauSemaines DomaineCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  std::string TypeCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauChaines TypesTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  TKcSvcWClePonderation PonderationAvantApportCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauClesPonderations PonderationsAvantApportTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  TKcSvcWClePonderation PonderationApresApportCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauClesPonderations PonderationsApresApportTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  TKcSvcWCleMatiere MatiereCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauClesMatieres MatieresTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  TKcSvcWTableauClesPromotions PromotionsCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauSemaines DomainePromotionDansLeCoursAnnule(TKcSvcWClePromotion APromotion, TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauClesTDOptions TDOptionsCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauSemaines DomaineTDOptionDansLeCoursAnnule(TKcSvcWCleTDOption ATDOption, TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauClesRegroupements RegroupementsCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauSemaines DomaineRegroupementDansLeCoursAnnule(TKcSvcWCleRegroupement ARegroupement, TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauClesEnseignants EnseignantsCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauSemaines DomaineEnseignantDansLeCoursAnnule(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauClesSalles SallesCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauSemaines DomaineSalleDansLeCoursAnnule(TKcSvcWCleSalle ASalle, TKcSvcWCleCoursAnnule ACoursAnnule) override;
  std::string MotifAnnulationCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauChaines MotifAnnulationTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  void ModifierMotifAnnulationCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule, const std::string& AMotif) override;
  TDateHeureSoap DateHeureAnnulationCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauDatesHeures DateHeureAnnulationTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  std::string ModifiantCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauChaines ModifiantsTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  TKcSvcWTableauTypesSeances DetailDesSeancesPlaceesDuCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;

  // The number of the reason of that label (checked first: not empty, no
  // blank at an end; looked up trimmed); 0 when none, or the refusal
  // "Impossible d'accéder au motif" when AExistant.
  uint32_t ChercherMotif(const std::string& AMotif, bool AExistant);
  // The same, the reason created when none has the label.
  uint32_t ChercherOuCreerMotif(const std::string& AMotif);

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

}  // namespace kc
