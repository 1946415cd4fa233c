#pragma once
// What the units of TSvcWPromotions share: the record of a converted key,
// one value per key of an array, a key in a message, the day of a SOAP
// date. Internal to webservice/operations.

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/Format.h"
#include "model/BaseXiKC.h"
#include "model/Ressources.h"
#include "webservice/ClesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"

namespace kc::svcw_promotions {

inline TXiRessource& Ressources(TBaseXiKC& base) { return *base.XiRessource(); }

// The record of a number that comes from a converted key.
inline const TypeRessource& Ressource(TBaseXiKC& base, uint32_t numero) {
  Ressources(base).VerifierArticleExiste(numero);
  return *Ressources(base).Donnees(numero);
}

// One value per key, in input order, repetitions kept; every key is
// converted first (unknown keys: their composed message, nothing read).
template <class T, class F>
std::vector<T> ValeursPromotions(const TKcSvcWTableauClesPromotions& cles, F&& lire) {
  const TCardinalDynArray numeros = NumerosDeTableauClesPromotions(cles);
  std::vector<T> r;
  r.reserve(numeros.size());
  for (uint32_t n : numeros) r.push_back(lire(n));
  return r;
}

// A message with its keys ("%d", "%0:d", "%1:d", "%2:d").
template <class... C>
std::string AvecCles(const std::string& message, C... cles) {
  return Format(message, {static_cast<unsigned>(cles)...});
}

// The day of a SOAP date (00:00); an unset date is day 0.
inline TDateTime JourDe(const TDateSoap& date) {
  const double jours = date.Valeur.value_or(TDateTime()).Valeur();
  return TDateTime(jours < 0 ? -static_cast<double>(static_cast<int64_t>(-jours))
                             : static_cast<double>(static_cast<int64_t>(jours)));
}

}  // namespace kc::svcw_promotions
