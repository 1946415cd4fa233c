#pragma once
// Walks over a table's index that the query objects and accessors share:
// from a key, visiting each article while the visitor asks to go on; and
// one field of a list of articles.

#include <cstdint>
#include <vector>

#include "core/xi/XiClientServeur.h"

namespace kc {

// Walks `index` from the first article whose key (its first `niveau` key
// fields, 0 for all) is not below `cle`, calling visiter(record, number) on
// each article until it answers false or the index ends.
template <class T, class F>
void ParcourirDepuisCle(TXiClientServeur<T>& table, TIndexComparaison<T>& index, const T& cle, int32_t niveau,
                        F visiter) {
  TIterateurXi<T> it;
  index.InitIterateurSurCle(cle, niveau, it);
  while (table.IterateurAvancer(it))
    if (!visiter(TArticle<T>::Record(it.FArticle), it.Numero())) return;
}

// Every article of the table, by number.
template <class T, class F>
void ParcourirTout(TXiClientServeur<T>& table, F visiter) {
  TIterateurXi<T> it;
  table.InitIterateur(it);
  while (table.IterateurAvancer(it))
    if (!visiter(TArticle<T>::Record(it.FArticle), it.Numero())) return;
}

// The field `champ` of each article, in the order of the numbers (which
// must be articles of the table).
template <class T, class V>
std::vector<V> ChampDesArticles(const TXiClientServeur<T>& table, const std::vector<uint32_t>& numeros, V T::*champ) {
  std::vector<V> valeurs;
  valeurs.reserve(numeros.size());
  for (uint32_t n : numeros) valeurs.push_back(table.Donnees(n)->*champ);
  return valeurs;
}

}  // namespace kc
