/*
 * Keeps a chain of saved states per object so that nested levels can be undone. Each saved state
 * counts the further enclosing levels that share it, while the live object counts those opened
 * since the last save. The collection passes each operation to its singletons, which keeps their
 * levels in step.
 */
#include "model/ObjetTransactionnel.h"

namespace kc {

TObjetTransactionnel::~TObjetTransactionnel() = default;

int32_t TObjetTransactionnel::NbSauvegardes() const {
  int32_t n = 0;
  for (const TObjetTransactionnel* s = FPrecedent.get(); s; s = s->FPrecedent.get()) ++n;
  return n;
}

void TObjetTransactionnel::AvantModification() {
  if (FNbNiveaux <= 0) return;  // nothing opened since the last save
  TPossede<TObjetTransactionnel> s = Cloner();
  // With two levels open, the first change stores a state counting 1 and leaves the live count at
  // 0.
  s->FNbNiveaux = FNbNiveaux - 1;  // the enclosing levels share that state
  s->FPrecedent = std::move(FPrecedent);
  FPrecedent = std::move(s);
  FNbNiveaux = 0;
}

void TObjetTransactionnel::ValiderNiveau() {
  if (FNbNiveaux > 0) {
    --FNbNiveaux;
  } else if (FPrecedent) {
    // A state no other level shares is dropped; one counting 1 stays, at 0, for the enclosing
    // level's rollback.
    if (FPrecedent->FNbNiveaux <= 0) {
      TPossede<TObjetTransactionnel> s = std::move(FPrecedent);
      FPrecedent = std::move(s->FPrecedent);
      s->LibererSauvegarde();
    } else {
      --FPrecedent->FNbNiveaux;
    }
  }
}

void TObjetTransactionnel::AnnulerNiveau() {
  if (FNbNiveaux > 0) {
    --FNbNiveaux;
  } else if (FPrecedent) {
    TPossede<TObjetTransactionnel> s = std::move(FPrecedent);
    Restaurer(*s);
    // The levels that shared the restored state become unsaved again, so the next change makes a
    // new copy.
    FNbNiveaux = s->FNbNiveaux;
    FPrecedent = std::move(s->FPrecedent);
    s->LibererSauvegarde();
  } else {
    AnnulerSansSauvegarde();
  }
}

// Done here because a destructor could no longer reach the subclass's Restaurer.
void TObjetTransactionnel::BeforeDestruction() {
  // Bounded: each pass removes a level or a saved state.
  while (FNbNiveaux > 0 || FPrecedent) AnnulerNiveau();
  TObjetInterfacable::BeforeDestruction();
}

void TCollectionSingletonsTransactionnels::Initialiser() {
  for (TObjetTransactionnel* s : FOrdre) s->Initialiser();
}

void TCollectionSingletonsTransactionnels::Debuter() {
  ++FNiveaux;
  for (TObjetTransactionnel* s : FOrdre) s->DebuterNiveau();
}

void TCollectionSingletonsTransactionnels::Commit() {
  if (FNiveaux > 0) --FNiveaux;
  for (TObjetTransactionnel* s : FOrdre) s->ValiderNiveau();
}

void TCollectionSingletonsTransactionnels::Rollback() {
  if (FNiveaux > 0) --FNiveaux;
  for (TObjetTransactionnel* s : FOrdre) s->AnnulerNiveau();
}

}  // namespace kc
