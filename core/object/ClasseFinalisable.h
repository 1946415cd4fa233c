#pragma once
// Singletons used through class-level operations only, their end-of-program
// finalisation, and the process-wide lock of the meta-information registry.

#include <functional>
#include <mutex>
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
