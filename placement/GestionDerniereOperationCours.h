#pragma once
// The last user operation on a course. Every course records the kind of the
// last user operation that changed it and who made it. The course service
// brackets each user operation with a notifier (TOperationUtilisateur::
// SetOperation); a base may hold one manager of the last operation, which
// keeps the operation and modifier of the outermost open bracket so that the
// course table can stamp the courses changed inside it.
//
// This program registers no manager: brackets open and close with no effect,
// and the labels report the stored last operation of courses.

#include <cstdint>
#include <string>

#include "core/object/ClasseFinalisable.h"
#include "core/object/ObjetInterfacable.h"
#include "model/AutorisationsProfesseurs.h"

namespace kc {

class TBaseXiKC;
struct IConsultationEtatModeExclusif;

// Stored as one byte; the values keep this order.
enum class TypeOperationUtilisateur : uint8_t {
  TO_OperationNulle,
  TO_OperationInconnu,
  TO_ChangementVersionBase,
  TO_CoursCreation,
  TO_CoursDuplication,
  TO_CoursModification,
  TO_CoursPonderationAvantApport,
  TO_CoursPonderationT2,
  TO_CoursTypologie,
  TO_CoursFractionnement,
  TO_CoursDroitsAcces,
  TO_CoursMemo,
  TO_CoursMatiere,
  TO_CoursDuree,
  TO_CoursPlacement,
  TO_CoursMobilite,
  TO_CoursEffectif,
  TO_CoursNoGroupe,
  TO_CoursGenerationNoGroupe,
  TO_CoursStatutPlace,
  TO_CoursSite,
  TO_CoursDepositionnement,
  TO_CoursVerrouillage,
  TO_CoursDeverrouillage,
  TO_CoursRenduPlacable,
  TO_CoursRenduNonPlacable,
  TO_CoursVerrouillageSouple,
  TO_CoursSuppression,
  TO_CoursCompactage,
  To_CoursAjoutRessource,
  TO_CoursRemplacementRessources,
  TO_CoursRetraitRessources,
  TO_CoursPresenceRessource,
  TO_CoursPlacementAutomatique,
  TO_CoursResolutionEchecs,
  TO_CoursPeriode,
  TO_VerificationBase,
  TO_CoursIndispoSaisie,
  TO_CoursPeriodeRessource,
  TO_CoursPermutationsPossibles,
  TO_CoursStatusExportCarnelis,
  TO_CoursPlacerAmenager,
  TO_CoursRespecterPauses,
  TO_CoursAppelOblig,
  TO_CoursCursusAssocies,
  TO_CoursGenererSalles,
  TO_CoursPermutation,
  TO_CoursFusion,
  TO_CoursFamille,
  TO_CoursDecalageSemaine,
  TO_CoursRemplRessourcesPlacement,
  TO_CoursCreationPourReservation,
  TO_CoursSeanceRattrapper,
  TO_CoursRetablirSeance,
  TO_CoursPonderationApresApport
};

// Held for the length of one user operation; releasing the last reference
// closes the bracket.
struct INotifieurDebutFinOperationCours : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{E169C631-1A9B-4E7B-BAE5-E05E3F8DB8D4}");
};

// The manager of the last course operation of one base, held in the base's
// objects by class. Idle while its operation is TO_OperationNulle; the first
// bracket opened records its operation and modifier, the closing of that
// same bracket makes it idle again; nested brackets change nothing.
class TGestionDerniereOperationCours {
 public:
  // The exclusive-mode state is kept, not used here.
  TGestionDerniereOperationCours(TBaseXiKC* ABaseXiKC, bool AClient,
                                 IConsultationEtatModeExclusif* AConsultationEtatModeExclusif);
  TGestionDerniereOperationCours(const TGestionDerniereOperationCours&) = delete;
  TGestionDerniereOperationCours& operator=(const TGestionDerniereOperationCours&) = delete;

  // The base's manager; null when none is registered.
  static TGestionDerniereOperationCours* DeLaBase(TBaseXiKC* ABaseXiKC);
  // GererActivation on the base's manager when there is one.
  static void Activer(TBaseXiKC* ABaseXiKC, bool AActive);

  // True counts one deactivation less, False one more (callers pair a False
  // with a later True around bulk work).
  void GererActivation(bool AActive);
  // APrimaire: whether this bracket is the outermost one (it then records
  // the operation and the modifier).
  void NotifierDebutOperation(TypeOperationUtilisateur AOperation, const TypeModifiant& AModifiant, bool& APrimaire);
  // The outermost bracket makes the manager idle (the modifier's number
  // becomes 0, its genre stays).
  void NotifierFinOperation(TypeOperationUtilisateur AOperation, bool APrimaire);
  // Inside an operation, writes the course back unchanged so that it counts
  // as changed by the operation; an error of that write is dropped. Outside
  // an operation, nothing.
  void NotifierChangementCoursIndirect(uint32_t ANumeroCours);

  TypeOperationUtilisateur OperationUtilisateur() const { return FOperationUtilisateur; }
  const TypeModifiant& Modifiant() const { return FModifiant; }
  int32_t NbDesactivations() const { return FNbDesactivations; }
  bool EstClient() const { return FEstClient; }

 private:
  TBaseXiKC* FBaseXiKC;
  bool FEstClient;
  IConsultationEtatModeExclusif* FConsultationEtatModeExclusif;  // not counted
  int32_t FNbDesactivations = 0;
  TypeOperationUtilisateur FOperationUtilisateur = TypeOperationUtilisateur::TO_OperationNulle;
  TypeModifiant FModifiant;
};

// Switches the base's tracking of the last course operation off for its
// lifetime (bulk work that must not count as the user's change), back on
// on every exit.
class TSuiviDerniereOperationSuspendu {
 public:
  explicit TSuiviDerniereOperationSuspendu(TBaseXiKC* ABaseXiKC) : FBaseXiKC(ABaseXiKC) {
    TGestionDerniereOperationCours::Activer(FBaseXiKC, false);
  }
  ~TSuiviDerniereOperationSuspendu() { TGestionDerniereOperationCours::Activer(FBaseXiKC, true); }
  TSuiviDerniereOperationSuspendu(const TSuiviDerniereOperationSuspendu&) = delete;
  TSuiviDerniereOperationSuspendu& operator=(const TSuiviDerniereOperationSuspendu&) = delete;

 private:
  TBaseXiKC* FBaseXiKC;
};

// One bracket: opened by the constructor, closed by the destructor, each
// told to the base's manager when it has one.
class TNotifieurDebutFinOperationCours
    : public TImplemente<TObjetInterfacable, INotifieurDebutFinOperationCours> {
 public:
  TNotifieurDebutFinOperationCours(TBaseXiKC* ABaseXiKC, TypeOperationUtilisateur AOperation,
                                   const TypeModifiant& ADernierModifiant);
  bool EstPrimaire() const { return FPrimaire; }
  TypeOperationUtilisateur Operation() const { return FOperation; }

 protected:
  ~TNotifieurDebutFinOperationCours() override;

 private:
  bool FPrimaire = false;
  TBaseXiKC* FBaseXiKC;
  TypeOperationUtilisateur FOperation;
};

class TOperationUtilisateur : public TClasseNonInstanciable {
 public:
  // Opens a bracket for the operation; the caller keeps the reference for
  // the length of its operation.
  static Intf<INotifieurDebutFinOperationCours> SetOperation(TypeOperationUtilisateur ATypeOperation,
                                                             TBaseXiKC* ABaseXiKC,
                                                             const TypeModifiant& ADernierModifiant);
  // The label of the operation; "Traitement inconnu (%x)" with the value in
  // hexadecimal for the null, unknown and permutation operations and any
  // value beyond the last operation.
  static std::string IntituleOperation(TypeOperationUtilisateur ATypeOperation);
  // The same for a stored value (a course's DerniereModif).
  static std::string IntituleOperation(uint32_t AValeur);
};

}  // namespace kc
