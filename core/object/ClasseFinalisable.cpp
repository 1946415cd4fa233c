#include "core/object/ClasseFinalisable.h"

#include <cstdlib>

namespace kc {

void TListeFinalisations::Inscrire(TypeFinaliseur finaliseur) {
  std::lock_guard verrou(FVerrou);
  FListe.push_back(std::move(finaliseur));
}

size_t TListeFinalisations::Nombre() const {
  std::lock_guard verrou(FVerrou);
  return FListe.size();
}

void TListeFinalisations::Executer() {
  int croissances = 0;
  for (;;) {
    TypeFinaliseur f;
    size_t avant;
    {
      std::lock_guard verrou(FVerrou);
      if (FListe.empty()) break;
      f = std::move(FListe.back());
      FListe.pop_back();
      avant = FListe.size();
    }
    try {
      if (f) f();
    } catch (...) {
      // A finaliser that fails must not keep the others from running.
    }
    std::lock_guard verrou(FVerrou);
    if (FListe.size() > avant && ++croissances > kCroissancesMax) break;
  }
  std::lock_guard verrou(FVerrou);
  FListe.clear();
}

TListeFinalisations& TClasseFinalisable::Liste() {
  // Never destroyed: finalisers may register during the end of the program.
  static TListeFinalisations* liste = new TListeFinalisations;
  return *liste;
}

void TClasseFinalisable::InscrireFinalisation(TListeFinalisations::TypeFinaliseur finaliseur) {
  // The end-of-program run is installed with the first registration, so that
  // it comes before the destruction of what existed before it.
  static const bool installe = [] {
    std::atexit([] { TClasseFinalisable::FinaliserTout(); });
    return true;
  }();
  (void)installe;
  Liste().Inscrire(std::move(finaliseur));
}

void TClasseFinalisable::FinaliserTout() { Liste().Executer(); }

std::recursive_mutex& TypeSectionCritiqueGlobale::Verrou() {
  // Never destroyed, so that it stays usable by the end-of-program finalisers.
  static std::recursive_mutex* verrou = new std::recursive_mutex;
  return *verrou;
}

void TypeSectionCritiqueGlobale::Entrer() { Verrou().lock(); }

void TypeSectionCritiqueGlobale::Sortir() { Verrou().unlock(); }

}  // namespace kc
