#pragma once
// What the units of TSvcWTDOptions share besides the promotions' helpers
// (day of a SOAP date): one value per TD/option key of an array, and the
// genres kept. Internal to webservice/operations.

#include <cstdint>
#include <utility>
#include <vector>

#include "webservice/operations/SvcWPromotionsCommun.h"

namespace kc::svcw_tdoptions {

using svcw_promotions::JourDe;

// One value per key, in input order, repetitions kept; every key is
// converted first (unknown keys: their composed message, nothing read).
template <class T, class F>
std::vector<T> ValeursTDOptions(const TKcSvcWTableauClesTDOptions& cles, F&& lire) {
  return kc::ValeursDeNumeros<T>(NumerosDeTableauClesTDOptions(cles), std::forward<F>(lire));
}

// The numbers that are resources of one of the genres, in order.
inline TCardinalDynArray GarderGenres(TBaseXiKC& base, const std::vector<uint32_t>& numeros,
                                      TypeEnsembleGenresRessource genres) {
  TCardinalDynArray r;
  TXiRessource& ressources = svcw_operations::Ressources(base);
  for (uint32_t n : numeros)
    if (ressources.ArticleExiste(n) && genres.Contient(ressources.Donnees(n)->Genre)) r.push_back(n);
  return r;
}

}  // namespace kc::svcw_tdoptions
