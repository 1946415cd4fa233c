/*
 * Tracks which user operation is in progress on a base, and turns operation values into labels.
 * SetOperation creates a notifier whose constructor and destructor report the start and end to the
 * manager found on the base. The manager uses its operation field as the busy mark: the first
 * bracket fills it, and only that bracket empties it. While it is filled,
 * NotifierChangementCoursIndirect can write a course back. The labels need no manager, since they
 * come from a fixed table indexed by the operation value.
 */
#include "placement/GestionDerniereOperationCours.h"

#include <array>

#include "app/langue/ChainesRessources.h"
#include "core/text/Format.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"

namespace kc {

// GestionDerniereOperationCours: the manager

TGestionDerniereOperationCours::TGestionDerniereOperationCours(TBaseXiKC* ABaseXiKC, bool AClient,
                                                               IConsultationEtatModeExclusif* AConsultationEtatModeExclusif)
    : FBaseXiKC(ABaseXiKC), FEstClient(AClient), FConsultationEtatModeExclusif(AConsultationEtatModeExclusif) {}

// The lookup goes by class, so a base is expected to hold at most one manager. A null base gives
// null, which lets callers test one pointer for both cases.
TGestionDerniereOperationCours* TGestionDerniereOperationCours::DeLaBase(TBaseXiKC* ABaseXiKC) {
  return ABaseXiKC ? ABaseXiKC->GetObjetParClasse<TGestionDerniereOperationCours>() : nullptr;
}

// Does nothing when the base has no manager, so bulk code can call it without checking first.
void TGestionDerniereOperationCours::Activer(TBaseXiKC* ABaseXiKC, bool AActive) {
  if (TGestionDerniereOperationCours* g = DeLaBase(ABaseXiKC)) g->GererActivation(AActive);
}

void TGestionDerniereOperationCours::GererActivation(bool AActive) {
  // A counter rather than a flag, so that suspensions can nest: False, False, True goes 1, 2, 1
  // and one suspension is still open. Nothing bounds the count, so each True must answer an
  // earlier False.
  if (AActive)
    --FNbDesactivations;
  else
    ++FNbDesactivations;
}

// APrimaire is the only thing that later tells the outermost bracket from a nested one, so the
// caller has to keep it and pass it to NotifierFinOperation. AOperation should not be
// TO_OperationNulle: that value means idle, and the next bracket would then take itself for the
// outermost.
void TGestionDerniereOperationCours::NotifierDebutOperation(TypeOperationUtilisateur AOperation,
                                                            const TypeModifiant& AModifiant, bool& APrimaire) {
  // Example: a placement bracket is open and a duration bracket opens inside it. The second gets
  // APrimaire false, and the operation and modifier of the placement stay in force.
  if (FOperationUtilisateur != TypeOperationUtilisateur::TO_OperationNulle) {
    APrimaire = false;
    return;
  }
  APrimaire = true;
  FOperationUtilisateur = AOperation;
  FModifiant = AModifiant;
}

// The operation passed in is ignored; APrimaire alone decides. A nested bracket that closes first
// must leave the fields alone, or the rest of the outer operation would look idle.
void TGestionDerniereOperationCours::NotifierFinOperation(TypeOperationUtilisateur, bool APrimaire) {
  if (!APrimaire) return;
  FOperationUtilisateur = TypeOperationUtilisateur::TO_OperationNulle;
  FModifiant.Numero = 0;
}

void TGestionDerniereOperationCours::NotifierChangementCoursIndirect(uint32_t ANumeroCours) {
  if (FOperationUtilisateur == TypeOperationUtilisateur::TO_OperationNulle || !FBaseXiKC) return;
  TXiCours* cours = FBaseXiKC->XiCours();
  TypeCours c;
  // The course is read just before the write, so what goes back is its current content. A course
  // that can't be read is skipped without an error.
  if (!cours || !cours->LireArticle(ANumeroCours, c)) return;
  // Only exceptions derived from std::exception are stopped here; others still reach the caller.
  try {
    cours->Modifier(ANumeroCours, c);
  } catch (const std::exception&) {
    // The course keeps its stamp; the operation goes on.
  }
}

// The notifier of one bracket

TNotifieurDebutFinOperationCours::TNotifieurDebutFinOperationCours(TBaseXiKC* ABaseXiKC,
                                                                   TypeOperationUtilisateur AOperation,
                                                                   const TypeModifiant& ADernierModifiant)
    : FBaseXiKC(ABaseXiKC), FOperation(AOperation) {
  // FPrimaire is passed by reference and set by the manager. Without a manager it keeps its
  // initial false.
  if (TGestionDerniereOperationCours* g = TGestionDerniereOperationCours::DeLaBase(FBaseXiKC))
    g->NotifierDebutOperation(FOperation, ADernierModifiant, FPrimaire);
}

// The manager is looked up again rather than remembered, so no pointer to it is held while the
// bracket is open. If one was registered in the meantime, FPrimaire is still false and this
// closing changes nothing.
TNotifieurDebutFinOperationCours::~TNotifieurDebutFinOperationCours() {
  if (TGestionDerniereOperationCours* g = TGestionDerniereOperationCours::DeLaBase(FBaseXiKC))
    g->NotifierFinOperation(FOperation, FPrimaire);
}

// Operations and their labels

Intf<INotifieurDebutFinOperationCours> TOperationUtilisateur::SetOperation(TypeOperationUtilisateur ATypeOperation,
                                                                           TBaseXiKC* ABaseXiKC,
                                                                           const TypeModifiant& ADernierModifiant) {
  // The caller must store the returned reference in a variable. If it is dropped, the bracket
  // closes at the end of that same statement and covers nothing.
  return NouvelleInterface<INotifieurDebutFinOperationCours, TNotifieurDebutFinOperationCours>(
      ABaseXiKC, ATypeOperation, ADernierModifiant);
}

std::string TOperationUtilisateur::IntituleOperation(TypeOperationUtilisateur ATypeOperation) {
  return IntituleOperation(static_cast<uint32_t>(ATypeOperation));
}

// The position in the table is the enum value, so both must change together. Inserting an entry in
// the middle would shift the labels after it and change the meaning of values already stored. The
// entries are functions, so a text is fetched only when its label is asked for.
std::string TOperationUtilisateur::IntituleOperation(uint32_t AValeur) {
  using TIntitule = std::string (*)();
  // By value; none for the operations without a label of their own.
  static constexpr std::array<TIntitule, 55> kIntitules = {
      nullptr,
      nullptr,
      rs::GestionDerniereOperationCours_RS_ChangementVersionBase,
      rs::GestionDerniereOperationCours_RS_CoursCreation,
      rs::GestionDerniereOperationCours_RS_CoursDuplication,
      rs::GestionDerniereOperationCours_RS_CoursModification,
      rs::GestionDerniereOperationCours_RS_CoursPonderationAvantApport,
      rs::GestionDerniereOperationCours_RS_CoursPonderationT2,
      rs::GestionDerniereOperationCours_RS_CoursTypologie,
      rs::GestionDerniereOperationCours_RS_CoursFractionnement,
      rs::GestionDerniereOperationCours_RS_CoursDroitsAcces,
      rs::GestionDerniereOperationCours_RS_CoursMemo,
      rs::GestionDerniereOperationCours_RS_CoursMatiere,
      rs::GestionDerniereOperationCours_RS_CoursDuree,
      rs::GestionDerniereOperationCours_RS_CoursPlacement,
      rs::GestionDerniereOperationCours_RS_CoursMobilite,
      rs::GestionDerniereOperationCours_RS_CoursEffectif,
      rs::GestionDerniereOperationCours_RS_CoursNoGroupe,
      rs::GestionDerniereOperationCours_RS_CoursGenerationNoGroupe,
      rs::GestionDerniereOperationCours_RS_CoursStatutPlace,
      rs::GestionDerniereOperationCours_RS_CoursSite,
      rs::GestionDerniereOperationCours_RS_CoursDepositionnement,
      rs::GestionDerniereOperationCours_RS_CoursVerrouillage,
      rs::GestionDerniereOperationCours_RS_CoursDeverrouillage,
      rs::GestionDerniereOperationCours_RS_CoursRenduPlacable,
      rs::GestionDerniereOperationCours_RS_CoursRenduNonPlacable,
      rs::GestionDerniereOperationCours_RS_CoursVerrouillageSouple,
      rs::GestionDerniereOperationCours_RS_CoursSuppression,
      rs::GestionDerniereOperationCours_RS_CoursCompactage,
      rs::GestionDerniereOperationCours_RS_CoursAjoutRessource,
      rs::GestionDerniereOperationCours_RS_CoursRemplacementRessources,
      rs::GestionDerniereOperationCours_RS_CoursRetraitRessources,
      rs::GestionDerniereOperationCours_RS_CoursPresenceRessource,
      rs::GestionDerniereOperationCours_RS_CoursPlacementAutomatique,
      rs::GestionDerniereOperationCours_RS_CoursResolutionEchecs,
      rs::GestionDerniereOperationCours_RS_CoursPeriode,
      rs::GestionDerniereOperationCours_RS_VerificationBase,
      rs::GestionDerniereOperationCours_RS_CoursIndispoSaisie,
      rs::GestionDerniereOperationCours_RS_CoursPeriodeRessource,
      rs::GestionDerniereOperationCours_RS_CoursPermutationsPossibles,
      rs::GestionDerniereOperationCours_RS_CoursStatusExportCarnelis,
      rs::GestionDerniereOperationCours_RS_CoursPlacerAmenager,
      rs::GestionDerniereOperationCours_RS_CoursRespecterPauses,
      rs::GestionDerniereOperationCours_RS_CoursAppelOblig,
      rs::GestionDerniereOperationCours_RS_CoursCursusAssocies,
      rs::GestionDerniereOperationCours_RS_CoursGenererSalles,
      nullptr,
      rs::GestionDerniereOperationCours_RS_CoursFusion,
      rs::GestionDerniereOperationCours_RS_CoursFamille,
      rs::GestionDerniereOperationCours_RS_CoursDecalageSemaine,
      rs::GestionDerniereOperationCours_RS_CoursRemplRessourcesPlacement,
      rs::GestionDerniereOperationCours_RS_CoursCreationPourReservation,
      rs::GestionDerniereOperationCours_RS_CoursSeanceRattrapper,
      rs::GestionDerniereOperationCours_RS_CoursRetablirSeance,
      rs::GestionDerniereOperationCours_RS_CoursPonderationApresApport,
  };
  // The size is tested before the table is read, because a stored value may lie outside it. Value
  // 14 gives the placement label; 46 finds a null entry and 55 is past the end, so both fall
  // through to the unknown label, 55 showing as 37 in hexadecimal.
  if (AValeur < kIntitules.size() && kIntitules[AValeur]) return kIntitules[AValeur]();
  return Format(rs::GestionDerniereOperationCours_RS_TraitementInconnu(), {AValeur});
}

}  // namespace kc
