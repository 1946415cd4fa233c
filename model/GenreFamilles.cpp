/*
 * Names the family genres, one at a time or as a comma-separated text built from a set.
 */
#include "model/GenreFamilles.h"

namespace kc {

const char* LibelleGenreFamilles(TypeGenreFamilles g) {
  // Indexed by ordinal, so keep the order of the enumeration.
  static constexpr const char* kLibelles[] = {
      "GF_Matieres", "GF_Professeurs", "GF_Classes", "GF_Eleves", "GF_Salles", "GF_Cursus", "GF_Modules", "GF_Cours",
      "GF_Entreprises", "GF_MaitresDeStage", "GF_PeriodesNotation", "GF_PanneauLumineux", "GF_CalendriersNotation",
      "GF_Calendriers"};
  return g <= GF_Calendriers ? kLibelles[g] : "";
}

std::string TexteGenresFamilles(TypeGenresFamilles g) {
  std::string t;
  // Ordinals 14 and 15 fit the set but have no name, so they are skipped.
  for (int k = 0; k <= GF_Calendriers; ++k) {
    if (!g.Contient(static_cast<TypeGenreFamilles>(k))) continue;
    if (!t.empty()) t += ", ";
    t += LibelleGenreFamilles(static_cast<TypeGenreFamilles>(k));
  }
  return t;
}

}  // namespace kc
