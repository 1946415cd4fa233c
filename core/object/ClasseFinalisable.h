#pragma once
// Singletons used through class-level operations only, their end-of-program
// finalisation, and the process-wide lock of the meta-information registry.

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kc {

// A class used only through its static operations; never built.
class TClasseNonInstanciable {
 public:
  TClasseNonInstanciable() = delete;
};

// A list of finalisers run in reverse order of registration.
class TListeFinalisations {
 public:
  using TypeFinaliseur = std::function<void()>;
  // After this many growths of the list during one run (finalisers that
  // register further finalisers), the run stops.
  static constexpr int kCroissancesMax = 100;

  void Inscrire(TypeFinaliseur finaliseur);
  // Takes the last finaliser, shortens the list, runs it (an exception it
  // raises is dropped); again until the list is empty or more than
  // kCroissancesMax growths were counted; then empties the list.
  void Executer();
  size_t Nombre() const;

 private:
  mutable std::recursive_mutex FVerrou;
  std::vector<TypeFinaliseur> FListe;
};

// Base of the singletons: a singleton registers its `Finaliser` once, when it
// creates its global state; the finalisers of the process run at program end
// (or when `FinaliserTout` is called), last registered first.
class TClasseFinalisable : public TClasseNonInstanciable {
 public:
  template <class C>
  static void InscrireFinalisation() {
    InscrireFinalisation([] { C::Finaliser(); });
  }
  static void InscrireFinalisation(TListeFinalisations::TypeFinaliseur finaliseur);
  // Runs the process's finalisers now; called once at program end.
  static void FinaliserTout();
  static TListeFinalisations& Liste();
};

// The state of a singleton, the one way to hold process-wide state that a
// finaliser releases. Declare it `constinit` at namespace scope: it is a plain
// pointer with no destructor, so the static destructors never touch it and it
// is valid whenever the finalisers run (a function-local static created after
// the end-of-program run was installed would be destroyed before it). The
// state is created on first use (or installed), which registers the
// singleton's finaliser; the finaliser calls Liberer or Extraire. The state is
// taken out before it is destroyed: destructors that look the singleton up
// meanwhile find none. Callers serialise the calls (main thread, or a lock).
template <class T>
class TEtatSingleton {
 public:
  using TypeFinaliseur = void (*)();
  constexpr explicit TEtatSingleton(TypeFinaliseur finaliseur) : FFinaliseur(finaliseur) {}
  TEtatSingleton(const TEtatSingleton&) = delete;
  TEtatSingleton& operator=(const TEtatSingleton&) = delete;

  // The state, created by the first call after each release.
  T& Obtenir() {
    if (!FEtat) Installer(std::make_unique<T>());
    return *FEtat;
  }
  // Makes etat the state when there is none (answers true); otherwise
  // changes nothing and leaves etat to the caller.
  bool Installer(std::unique_ptr<T>&& etat) {
    if (FEtat || !etat) return false;
    TClasseFinalisable::InscrireFinalisation(FFinaliseur);
    FEtat = etat.release();
    return true;
  }
  // The state, or null; never creates it.
  T* Existant() const { return FEtat; }
  // Takes the state out; the next Obtenir creates a new one.
  std::unique_ptr<T> Extraire() { return std::unique_ptr<T>(std::exchange(FEtat, nullptr)); }
  void Liberer() { Extraire().reset(); }

 private:
  TypeFinaliseur FFinaliseur;
  T* FEtat = nullptr;
};

// The process-wide lock of the meta-information registry. The thread holding
// it may enter it again (a constructor run under it may declare or look up
// another class); it lives until the process ends, so that it stays usable by
// the end-of-program finalisers.
class TypeSectionCritiqueGlobale {
 public:
  static void Entrer();
  static void Sortir();
  // Kept for the finalisation of the registry: the lock itself is never
  // destroyed, so nothing is left to do.
  static void Finaliser() {}
  static std::recursive_mutex& Verrou();
};

// Holds the registry's lock for a scope.
class TSectionCritiqueMetaInfo {
 public:
  TSectionCritiqueMetaInfo() { TypeSectionCritiqueGlobale::Entrer(); }
  ~TSectionCritiqueMetaInfo() { TypeSectionCritiqueGlobale::Sortir(); }
  TSectionCritiqueMetaInfo(const TSectionCritiqueMetaInfo&) = delete;
  TSectionCritiqueMetaInfo& operator=(const TSectionCritiqueMetaInfo&) = delete;
};

}  // namespace kc
