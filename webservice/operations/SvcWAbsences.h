#pragma once
// TSvcWAbsences: the absences interface (IKcSvcWAbsences): whether presence
// at a course is mandatory and whether its roll call is done in a week; the
// absences of students over two date-times (added and removed through the
// data server's absence service, which merges and splits the stored ones),
// what an absence is and what it misses; the reasons for absence, which
// travel by label. Date-times received are read as UTC times and placed in
// the base's calendar; those sent hold the base's local clock with "Z".

#include <cstdint>
#include <string>

#include "model/Domaine.h"
#include "webservice/KcSvcW_Absences_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TBaseXiKC;

class TSvcWAbsences : public IKcSvcWAbsences, public TSvcWInvokableBaseXi {
 public:
  // Presence and roll calls. A week outside 1..52 raises before any key; an
  // unchanged value calls nothing.
  bool PresenceObligatoireCours(TKcSvcWCleCours ACours) override;
  void ModifierPresenceObligatoireCours(TKcSvcWCleCours ACours, bool APresenceObligatoire) override;
  TKcSvcWTableauBooleens PresencesObligatoiresTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;
  bool AppelTermineCours(TKcSvcWCleCours ACours, TKcSvcWSemaine ASemaine) override;
  void ModifierAppelTermineCours(TKcSvcWCleCours ACours, TKcSvcWSemaine ASemaine, bool AAppelTermine) override;
  TKcSvcWTableauBooleens AppelsTerminesTableauDeCours(const TKcSvcWTableauClesCours& ATableau, TKcSvcWSemaine ASemaine) override;

  // Absences. The period is converted before the student key.
  void AjouterAbsenceEtudiant(TKcSvcWCleEtudiant AEtudiant, TDateHeureSoap ADateDebut, TDateHeureSoap ADateFin, bool AJustifie) override;
  void AjouterAbsenceEtudiantDeMotif(TKcSvcWCleEtudiant AEtudiant, TDateHeureSoap ADateDebut, TDateHeureSoap ADateFin, const std::string& AMotif, bool AJustifie) override;
  void EnleverAbsenceEtudiant(TKcSvcWCleEtudiant AEtudiant, TDateHeureSoap ADateDebut, TDateHeureSoap ADateFin) override;
  TKcSvcWTableauClesAbsencesEtudiants AbsencesEtudiantEntre2Dates(TKcSvcWCleEtudiant AEtudiant, TDateHeureSoap ADateDebut, TDateHeureSoap ADateFin) override;
  TKcSvcWTableauClesAbsencesEtudiants AbsencesEntre2Dates(TDateHeureSoap ADateDebut, TDateHeureSoap ADateFin) override;

  // Reasons, by label; missing labels are silent in the readers and the
  // deletion, the default reason is never deleted.
  TKcSvcWTableauChaines TousLesMotifsAbsence() override;
  TKcSvcWTableauChaines TousLesMotifsAbsenceJustifies() override;
  TKcSvcWTableauChaines TousLesMotifsAbsenceInjustifies() override;
  TKcSvcWCouleur CouleurMotifAbsence(const std::string& AMotifAbsence) override;
  void ModifierCouleurMotifAbsence(const std::string& AMotifAbsence, TKcSvcWCouleur ACouleur) override;
  TKcSvcWTableauCouleurs CouleursTableauDeMotifsAbsence(const TKcSvcWTableauChaines& ATableau) override;
  bool MotifAbsenceEstJustifie(const std::string& AMotif) override;
  void ModifierEstJustifieMotifAbsence(const std::string& AMotif, bool AEstJustifie) override;
  TKcSvcWTableauBooleens TableauDeMotifsAbsenceEtudiantsEstJustifie(const TKcSvcWTableauChaines& ATableau) override;
  void ModifierMotifAbsenceParDefaut(const std::string& AMotif) override;
  std::string MotifAbsenceParDefaut() override;
  void SupprimerMotifAbsence(const std::string& AMotifAbsence) override;
  void SupprimerTableauDeMotifsAbsence(const TKcSvcWTableauChaines& ATableau) override;

  // Readers of absences; the end of an absence is the end of its last place.
  // CoursManques and the conversion to records look each key up alone (the
  // missing-record error), the other readers convert all keys first.
  TKcSvcWCleEtudiant EtudiantAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence) override;
  TKcSvcWTableauClesEtudiants EtudiantTableauDAbsencesEtudiants(const TKcSvcWTableauClesAbsencesEtudiants& ATableau) override;
  TDateHeureSoap DateHeureDebutAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence) override;
  TKcSvcWTableauDatesHeures DateHeureDebutTableauDAbsencesEtudiants(const TKcSvcWTableauClesAbsencesEtudiants& ATableau) override;
  TDateHeureSoap DateHeureFinAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence) override;
  TKcSvcWTableauDatesHeures DateHeureFinTableauDAbsencesEtudiants(const TKcSvcWTableauClesAbsencesEtudiants& ATableau) override;
  bool AbsenceEtudiantEstJustifiee(TKcSvcWCleAbsenceEtudiant AAbsence) override;
  TKcSvcWTableauBooleens TableauDAbsencesEtudiantsEstJustifiee(const TKcSvcWTableauClesAbsencesEtudiants& ATableau) override;
  std::string MotifAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence) override;
  TKcSvcWTableauChaines MotifTableauDAbsenceEtudiant(const TKcSvcWTableauClesAbsencesEtudiants& ATableau) override;
  TKcSvcWTableauClesCours CoursManquesAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence) override;
  TKcSvcWDuree HeuresManqueesTousCoursAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauDurees HeuresManqueesTousCoursTableauDAbsencesEtudiants(const TKcSvcWTableauClesAbsencesEtudiants& ATableau, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWDuree HeuresManqueesCoursObligatoiresAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauDurees HeuresManqueesCoursObligatoiresTableauDAbsencesEtudiants(const TKcSvcWTableauClesAbsencesEtudiants& ATableau, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauTypesAbsences ConvertirClesAbsencesEtudiantsEnTypesAbsencesEtudiants(const TKcSvcWTableauClesAbsencesEtudiants& ATableau) override;

  // The number of the reason of that label (checked first: not empty, no
  // blank at an end; looked up trimmed); 0 when none, or the refusal
  // "Impossible d'accéder au motif" when AExistant.
  uint32_t ChercherMotif(const std::string& AMotif, bool AExistant);
  // The same, the reason created when none has the label.
  uint32_t ChercherOuCreerMotif(const std::string& AMotif);

  // A period of absence: its weeks (from the start week to the end week,
  // empty when the end comes first), the two weeks and the two places of the
  // week grid.
  struct TypePeriodeAbsence {
    TypeDomaine Semaines;
    int SemaineDebut = 0, SemaineFin = 0;
    int32_t PlaceDebut = 0, PlaceFin = 0;
  };

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
  // Takes the author, converts the student key and adds the period through
  // the absence service; a refusal rejects the operation.
  void AjouterPeriode(TKcSvcWCleEtudiant AEtudiant, const TypePeriodeAbsence& APeriode, uint32_t AMotif,
                      bool AJustifie);
};

}  // namespace kc
