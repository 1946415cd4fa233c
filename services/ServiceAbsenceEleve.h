#pragma once
// The students' absences. An absence covers the positions (week, place) of
// the timetable from a start to an end, both included, with a reason, a
// settled flag, the letter and SMS templates to use and the counts of what
// was sent. Adding or removing a period merges it with the student's other
// absences, so that a student never holds two overlapping absences with the
// same reason.
//
// - No right is asked: none is named for absences.
// - Every single operation runs in one transaction: a failure in the middle
//   of a merge (a record refused by its table, a missing template) undoes
//   the whole call.
// - The array operations run the single operation per element (each in its
//   own transaction) and honour their option: OOT_AnnulerSiErreur raises at
//   the first failure with the elements before it changed; the other options
//   record the failure and go on.
// - A position comes from the caller: a week outside 1..52, a place outside
//   the week grid's places, or a start after the end is refused with
//   TResultatBaseContexteIncorrect before any absence is read or written.

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "model/Absences.h"
#include "model/SemaineEtPlace.h"
#include "model/services/AbsenceEleve_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceAbsenceEleve;

// The absences to create during one merge.
class TListAbsenceEleve : public std::vector<TypeAbsenceEleve> {};

// The absences to rewrite during one merge, by article number.
class TDictiaryAbsenceEleve : public std::map<uint32_t, TypeAbsenceEleve> {};

// The merge of one interval into a student's absences. The interval is
// handled whole: no week is excluded from it.
class TMergeHandler {
 public:
  explicit TMergeHandler(TServiceAbsenceEleve& AServiceAbsenceEleve) : FServiceAbsenceEleve(AServiceAbsenceEleve) {}

  // Walks the student's absences (by end) against the interval N:
  // - one that N contains is deleted; its counters and templates go to the
  //   new absence when it has N's bounds or N's settled flag;
  // - one that neither meets nor touches N is left;
  // - otherwise its counters and templates go to the new absence when it has
  //   N's settled flag; on a removal, or with another reason, it is cut
  //   around N (the part after N a new absence with counters 0); with the
  //   same reason, N grows to cover it and it is deleted.
  // Then the deletions, the rewrites, the creations; on an addition, the new
  // absence over N. Runs inside the caller's transaction.
  void HandleMerge(uint32_t ANumeroEleve, TypeIntervalSemaineEtPlace AInterval, const TypeModifiant& AModifiant,
                   uint32_t AMotif, bool AReglee, bool ARetrait);

 private:
  TServiceAbsenceEleve& FServiceAbsenceEleve;
};

class TServiceAbsenceEleve : public TImplemente<TServiceKC, IServiceAbsenceEleve> {
 public:
  using TImplemente::TImplemente;

  // The period with reason ANumeroMotif (0 for none) merged into the
  // student's absences. A missing student, reason or template:
  // EExceptionArticleInexistant, nothing changed.
  void AjouterPeriode(uint32_t ANumeroEleve, uint32_t ASemaineDebut, int32_t APlaceDebut, uint32_t ASemaineFin,
                      int32_t APlaceFin, bool AReglee, uint32_t ANumeroMotif, const TypeModifiant& AModifiant) override;
  // The period taken out of the student's absences (those it cuts keep
  // their part before it and get a new absence for their part after it).
  void SupprimerPeriode(uint32_t ANumeroEleve, uint32_t ASemaineDebut, int32_t APlaceDebut, uint32_t ASemaineFin,
                        int32_t APlaceFin, const TypeModifiant& AModifiant) override;
  // The absence added again over its own span with the new flag.
  void ModifierReglement(uint32_t ANumeroAbsenceEleve, bool AReglee) override;
  Intf<IResultat> ModifierReglementTableau(std::span<const uint32_t> ATableauAbsences, bool AReglee,
                                           TypeOptionOperationTableau AOption) override;
  // The absence added again over its own span with the new reason, settled
  // when the reason is justified.
  void ModifierMotif(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroMotifAbsence,
                     const TypeModifiant& AModifiant) override;
  Intf<IResultat> ModifierMotifAbsenceTableau(std::span<const uint32_t> ATableauAbsences,
                                              uint32_t ANumeroMotifAbsence, const TypeModifiant& AModifiant,
                                              TypeOptionOperationTableau AOption) override;
  // One field of the absence written (the table checks the template); each
  // array twin stands after its single operation, as in the interface.
  void ModifierLettreTypeEleve(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroLettreTypeEleve) override;
  Intf<IResultat> ModifierLettreTypeEleveTableau(std::span<const uint32_t> ATableauAbsences,
                                                 uint32_t ANumeroLettreTypeEleve,
                                                 TypeOptionOperationTableau AOption) override;
  void ModifierLettreTypeResponsable(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroLettreTypeResponsable) override;
  Intf<IResultat> ModifierLettreTypeResponsableTableau(std::span<const uint32_t> ATableauAbsences,
                                                       uint32_t ANumeroLettreTypeResponsable,
                                                       TypeOptionOperationTableau AOption) override;
  void ModifierLettreTypeTuteur(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroLettreTypeTuteur) override;
  Intf<IResultat> ModifierLettreTypeTuteurTableau(std::span<const uint32_t> ATableauAbsences,
                                                  uint32_t ANumeroLettreTypeTuteur,
                                                  TypeOptionOperationTableau AOption) override;
  void ModifierLettreTypeMaitreDeStage(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroLettreTypeMaitreDeStage) override;
  Intf<IResultat> ModifierLettreTypeMaitreDeStageTableau(std::span<const uint32_t> ATableauAbsences,
                                                         uint32_t ANumeroLettreTypeMaitreDeStage,
                                                         TypeOptionOperationTableau AOption) override;
  void ModifierLettreTypeResponsableDeStage(uint32_t ANumeroAbsenceEleve,
                                            uint32_t ANumeroLettreTypeResponsableDeStage) override;
  Intf<IResultat> ModifierLettreTypeResponsableDeStageTableau(std::span<const uint32_t> ATableauAbsences,
                                                              uint32_t ANumeroLettreTypeResponsableDeStage,
                                                              TypeOptionOperationTableau AOption) override;
  void ModifierSMSTypeEleve(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroSMSTypeEleve) override;
  Intf<IResultat> ModifierSMSTypeEleveTableau(std::span<const uint32_t> ATableauAbsences,
                                              uint32_t ANumeroSMSTypeEleve,
                                              TypeOptionOperationTableau AOption) override;
  void ModifierSMSTypeResponsable(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroSMSTypeResponsable) override;
  Intf<IResultat> ModifierSMSTypeResponsableTableau(std::span<const uint32_t> ATableauAbsences,
                                                    uint32_t ANumeroSMSTypeResponsable,
                                                    TypeOptionOperationTableau AOption) override;
  void ModifierCompteurLettresEnvoyees(uint32_t ANumeroAbsenceEleve, int32_t ANombreLettresEnvoyees) override;
  void ModifierCompteurSMSEnvoyes(uint32_t ANumeroAbsenceEleve, int32_t ANombreSMSEnvoyes) override;
  // A protected absence: TResultatBaseArticleParDefaut.
  void Supprimer(uint32_t ANumeroAbsenceEleve) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauAbsences,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;

 private:
  friend class TMergeHandler;

  // The positions checked, then the merge in a transaction of its own.
  void Fusionner(uint32_t eleve, uint32_t semaineDebut, int32_t placeDebut, uint32_t semaineFin, int32_t placeFin,
                 const TypeModifiant& modifiant, uint32_t motif, bool reglee, bool retrait);
  // The student must exist; the student's and the guardian's letter and SMS
  // templates must exist or be 0 (EExceptionArticleInexistant).
  void VerifierReferencesAbsence(const TypeAbsenceEleve& absence);
  // The deletion check, then the deletion (in the caller's transaction).
  void SupprimerAbsence(uint32_t absence);
  // One field of the absence set, in a transaction.
  template <class F>
  void ModifierChamp(uint32_t absence, F&& changer);
  template <class F>
  Intf<IResultat> ModifierTableau(std::span<const uint32_t> absences, TypeOptionOperationTableau option,
                                  F&& operation);
};

}  // namespace kc
