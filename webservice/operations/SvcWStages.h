#pragma once
// TSvcWStages: the internships interface (IKcSvcWStages): companies,
// internship supervisors and internships. Served so far: key validity,
// counts and lists, creation and deletion, lookups by natural key and sorts;
// the fields of the three entities come next, between the lookups and the
// sorts. Changes go through the internship treatments or the base's company,
// supervisor and internship services; reads come from the published base.

#include "webservice/KcSvcW_Stages_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TBaseXiKC;

class TSvcWStages : public IKcSvcWStages, public TSvcWInvokableBaseXi {
 public:
  bool CleEntrepriseEstValide(TKcSvcWCleEntreprise AEntreprise) override;
  TKcSvcWTableauClesEntreprises ClesEntreprisesValidesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  TKcSvcWTableauClesEntreprises ClesEntreprisesInvalidesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  bool CleMaitreStageEstValide(TKcSvcWCleMaitreStage AMaitreStage) override;
  TKcSvcWTableauClesMaitresStage ClesMaitresStageValidesTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  TKcSvcWTableauClesMaitresStage ClesMaitresStageInvalidesTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  bool CleStageEstValide(TKcSvcWCleStage AStage) override;
  TKcSvcWTableauClesStages ClesStagesValidesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWTableauClesStages ClesStagesInvalidesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  uint32_t NombreEntreprises() override;
  uint32_t NombreMaitresStage() override;
  uint32_t NombreStages() override;
  TKcSvcWTableauClesEntreprises ToutesLesEntreprises() override;
  TKcSvcWTableauClesMaitresStage TousLesMaitresStage() override;
  TKcSvcWTableauClesStages TousLesStages() override;
  TKcSvcWCleEntreprise CreerEntreprise(const std::string& ARaisonSociale) override;
  void SupprimerEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void SupprimerTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  TKcSvcWCleMaitreStage CreerMaitreStage(const std::string& ANom, const std::string& APrenom, TKcSvcWCleEntreprise AEntreprise) override;
  void SupprimerMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  void SupprimerTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  TKcSvcWCleStage CreerStage(TKcSvcWCleEtudiant AEtudiant) override;
  TKcSvcWCleStage CreerStageAvecEntreprise(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleEntreprise AEntreprise) override;
  void SupprimerStage(TKcSvcWCleStage AStage) override;
  void SupprimerTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWTableauClesEntreprises AccederEntreprisesParRaisonSociale(const std::string& ARaisonSociale) override;
  TKcSvcWCleMaitreStage AccederMaitreStageParNomPrenomEtEntreprise(const std::string& ANom, const std::string& APrenom, TKcSvcWCleEntreprise AEntreprise) override;
  TKcSvcWCleStage AccederStageParEtudiantEntrepriseEtMaitreStage(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleEntreprise AEntreprise, TKcSvcWCleMaitreStage AMaitreStage) override;
  // Here come the fields of companies, supervisors and internships.
  // Fields of an internship (SvcWStagesStage.cpp).
  TKcSvcWCleEtudiant EtudiantDuStage(TKcSvcWCleStage AStage) override;
  void ModifierEtudiantDuStage(TKcSvcWCleStage AStage, TKcSvcWCleEtudiant AEtudiant) override;
  TKcSvcWTableauClesEtudiants EtudiantsTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWCleEntreprise EntrepriseDuStage(TKcSvcWCleStage AStage) override;
  void ModifierEntrepriseDuStage(TKcSvcWCleStage AStage, TKcSvcWCleEntreprise AEntreprise) override;
  TKcSvcWTableauClesEntreprises EntreprisesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWCleMaitreStage MaitreStageDuStage(TKcSvcWCleStage AStage) override;
  void ModifierMaitreStageDuStage(TKcSvcWCleStage AStage, TKcSvcWCleMaitreStage AMaitreStage) override;
  TKcSvcWTableauClesMaitresStage MaitresStageTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWCleEnseignant EnseignantTuteurDuStage(TKcSvcWCleStage AStage) override;
  void ModifierEnseignantTuteurDuStage(TKcSvcWCleStage AStage, TKcSvcWCleEnseignant AEnseignantTuteur) override;
  TKcSvcWTableauClesEnseignants EnseignantsTuteursTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWCleEnseignant EnseignantResponsableDuStage(TKcSvcWCleStage AStage) override;
  void ModifierEnseignantResponsableDuStage(TKcSvcWCleStage AStage, TKcSvcWCleEnseignant AEnseignantResponsable) override;
  TKcSvcWTableauClesEnseignants EnseignantsResponsablesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  void EnleverMaitreStageDuStage(TKcSvcWCleStage AStage) override;
  void EnleverEnseignantTuteurDuStage(TKcSvcWCleStage AStage) override;
  void EnleverEnseignantResponsableDuStage(TKcSvcWCleStage AStage) override;
  std::string SujetDuStage(TKcSvcWCleStage AStage) override;
  void ModifierSujetDuStage(TKcSvcWCleStage AStage, const std::string& ASujet) override;
  TKcSvcWTableauChaines SujetsTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  double RemunerationDuStage(TKcSvcWCleStage AStage) override;
  void ModifierRemunerationDuStage(TKcSvcWCleStage AStage, double ARemuneration) override;
  TKcSvcWTableauDecimaux RemunerationsTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWDevise DeviseDuStage(TKcSvcWCleStage AStage) override;
  void ModifierDeviseDuStage(TKcSvcWCleStage AStage, TKcSvcWDevise ADevise) override;
  TKcSvcWTableauDevises DevisesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWTableauTypesIntervalles DatesDuStage(TKcSvcWCleStage AStage) override;
  void AjouterPeriodeAuStage(TKcSvcWCleStage AStage, TDateSoap ADateDebut, TDateSoap ADateFin) override;
  void EnleverPeriodeAuStage(TKcSvcWCleStage AStage, TDateSoap ADateDebut, TDateSoap ADateFin) override;
  TKcSvcWTableauChaines AvantagesDuStage(TKcSvcWCleStage AStage) override;
  void AjouterAvantageDuStage(TKcSvcWCleStage AStage, const std::string& AAvantage) override;
  void EnleverAvantageDuStage(TKcSvcWCleStage AStage, const std::string& AAvantage) override;
  TKcSvcWTableauClesEntreprises TrierTableauDEntreprisesParCle(const TKcSvcWTableauClesEntreprises& ATableau) override;
  TKcSvcWTableauClesEntreprises TrierTableauDEntreprisesParRaisonSociale(const TKcSvcWTableauClesEntreprises& ATableau) override;
  TKcSvcWTableauClesMaitresStage TrierTableauDeMaitresStageParCle(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  TKcSvcWTableauClesMaitresStage TrierTableauDeMaitresStageParNomPrenomEtEntreprise(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  TKcSvcWTableauClesMaitresStage TrierTableauDeMaitresStageParEntreprise(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  TKcSvcWTableauClesStages TrierTableauDeStagesParCle(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWTableauClesStages TrierTableauDeStagesParEntreprise(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWTableauClesStages TrierTableauDeStagesParEtudiant(const TKcSvcWTableauClesStages& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

// The check of a company's name: not empty, no blank at an end, at most 30.
void VerifierRaisonSociale(const std::string& raisonSociale);

}  // namespace kc
