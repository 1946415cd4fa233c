#pragma once
// What the units of TSvcWNotation share besides the operations' tools: the
// marking service behind a converted key, and one value per service of an
// array. Internal to webservice/operations.

#include <cstdint>
#include <vector>

#include "core/xi/Xi.h"
#include "model/BaseXiKC.h"
#include "model/ServicesNotation.h"
#include "webservice/ClesSvcW.h"

namespace kc::svcw_notation {

// The marking service behind a converted key (the record exists).
inline const TypeServiceNotation& ServiceNotation(TBaseXiKC& base, uint32_t numero) {
  const TypeServiceNotation* s = base.XiServiceNotation()->Donnees(numero);
  if (!s) throw EExceptionArticleInexistant(base.XiServiceNotation(), numero);
  return *s;
}

// One value per service of the array, in order; every key is converted
// first.
template <class R, class F>
std::vector<R> LireServices(TBaseXiKC& base, const TKcSvcWTableauClesServicesNotation& cles, F&& lire) {
  const TCardinalDynArray numeros = NumerosDeTableauClesServicesNotation(cles);
  std::vector<R> valeurs;
  valeurs.reserve(numeros.size());
  for (uint32_t n : numeros) valeurs.push_back(lire(ServiceNotation(base, n)));
  return valeurs;
}

}  // namespace kc::svcw_notation
