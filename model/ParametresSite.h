#pragma once
// The site block of a base.

#include "model/GenreRessource.h"
#include "model/ParametresSite_blocs.h"
#include "model/ParametresTemps.h"

namespace kc {

// The site block as the product uses it; shares its values with the maker's
// other products.
class TParametresCPSite : public _TParametresSite {
 public:
  using _TParametresSite::_TParametresSite;
};

class TParametresSite : public TParametresCPSite {
 public:
  // The base's time parameters, kept (not owned).
  explicit TParametresSite(TParametresTemps* temps) : FTemps(temps) {}

  // Inactive, break 1 at place 1, break 2 at max(P div 2, break 1 + 2),
  // break 3 at max(P, break 2 + 3) - 1 (P the places per day), all three
  // inactive, 3 changes a day for teachers and students; the weekly maxima
  // stay as they are.
  void InitialiserValeurs() override;

  bool EstActive() { return FGenreActivation != TypeGenreActivation::Aucune; }
  bool EstSurPauses() { return FGenreActivation == TypeGenreActivation::SurPauses; }
  // The teachers' daily maximum, the students' for groups, classes and
  // parts, the places per day for any other genre.
  int32_t GetMaxChangementsParGenre(TypeGenreRessource genre);

 private:
  TParametresTemps* FTemps;
};

}  // namespace kc
