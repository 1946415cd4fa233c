#pragma once
// Transactional singletons: objects whose state follows the base's
// transactions, saved lazily. Opening a level only counts it; the first change
// after one or more levels were opened saves the current state (a copy made by
// Cloner) and chains it before the previous saved state. Rolling a level back
// restores the state saved for it, if the level saved one; committing a level
// merges its saved state into the enclosing level's.

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/object/ObjetInterfacable.h"

namespace kc {

class TObjetTransactionnel : public TObjetInterfacable {
 public:
  explicit TObjetTransactionnel(bool libererSurDerniereRef = false) : TObjetInterfacable(libererSurDerniereRef) {}

  // Rolling back a level that saved nothing (nothing by default).
  virtual void AnnulerSansSauvegarde() {}
  // Run on a saved state before it is freed (nothing by default).
  virtual void LibererSauvegarde() {}
  // Copies the subclass's fields back from a saved state.
  virtual void Restaurer(const TObjetTransactionnel& sauvegarde) = 0;
  // Back to the state of an emptied base (nothing by default).
  virtual void Initialiser() {}
  void DebuterNiveau() { ++FNbNiveaux; }
  void ValiderNiveau();
  void AnnulerNiveau();

  // Levels opened since the last saved state, and that state.
  int32_t NbNiveauxOuverts() const { return FNbNiveaux; }
  const TObjetTransactionnel* Sauvegarde() const { return FPrecedent.get(); }
  // The number of saved states in the chain.
  int32_t NbSauvegardes() const;

  // Rolls back every level (open or saved) before the object goes.
  void BeforeDestruction() override;

 protected:
  ~TObjetTransactionnel() override;
  // A subclass calls it before each change of its fields.
  void AvantModification();
  // A copy of the subclass's fields, as a new object of the same class.
  virtual TPossede<TObjetTransactionnel> Cloner() const = 0;

 private:
  int32_t FNbNiveaux = 0;
  TPossede<TObjetTransactionnel> FPrecedent;
};

// The transactional singletons of a base, one per class (owned).
class TCollectionSingletonsTransactionnels {
 public:
  TCollectionSingletonsTransactionnels() = default;
  TCollectionSingletonsTransactionnels(const TCollectionSingletonsTransactionnels&) = delete;
  TCollectionSingletonsTransactionnels& operator=(const TCollectionSingletonsTransactionnels&) = delete;

  // The singleton of class T, created (given the levels already open) on
  // first request.
  template <class T, class... A>
  T& Singleton(A&&... args) {
    auto it = FSingletons.find(std::type_index(typeid(T)));
    if (it != FSingletons.end()) return static_cast<T&>(*it->second);
    TPossede<TObjetTransactionnel> s(Nouveau<T>(std::forward<A>(args)...));
    for (int32_t i = 0; i < FNiveaux; ++i) s->DebuterNiveau();
    T& r = static_cast<T&>(*s);
    FOrdre.push_back(s.get());
    FSingletons.emplace(std::type_index(typeid(T)), std::move(s));
    return r;
  }
  template <class T>
  T* Chercher() const {
    auto it = FSingletons.find(std::type_index(typeid(T)));
    return it == FSingletons.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  size_t Count() const { return FSingletons.size(); }

  void Initialiser();
  // One level opened, committed or rolled back on every singleton.
  void Debuter();
  void Commit();
  void Rollback();

 private:
  std::unordered_map<std::type_index, TPossede<TObjetTransactionnel>> FSingletons;
  std::vector<TObjetTransactionnel*> FOrdre;  // creation order
  int32_t FNiveaux = 0;
};

}  // namespace kc
