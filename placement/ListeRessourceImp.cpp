/*
 * Builds the resource arrays of a printed timetable, from bare numbers or from pairs with repeats.
 */
#include "placement/ListeRessourceImp.h"

#include <algorithm>

namespace kc {

void TableauRessourcesImpDeNumeros(std::span<const uint32_t> ANumeros, TypeGenreRessourceImp AGenre,
                                   std::vector<TypeRessourceImp>& AResultat) {
  AResultat.clear();
  AResultat.reserve(ANumeros.size());
  for (uint32_t n : ANumeros) AResultat.push_back({n, AGenre});
}

void TableauRessourcesImpSansDoublons(std::span<const TypeRessourceImp> ASource,
                                      std::vector<TypeRessourceImp>& AResultat) {
  // Built apart and moved in at the end, so ASource may be a view of AResultat itself. Numbers 3,
  // 5, 3 of one genre give 3, 5.
  std::vector<TypeRessourceImp> resultat;
  resultat.reserve(ASource.size());
  for (const TypeRessourceImp& r : ASource)
    if (std::find(resultat.begin(), resultat.end(), r) == resultat.end()) resultat.push_back(r);
  AResultat = std::move(resultat);
}

}  // namespace kc
