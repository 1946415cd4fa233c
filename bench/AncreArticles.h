#pragma once
// The plain anchor of the base-file benchmarks: test records written as
// {Ident, length, name, value} after a count per table, and read back into
// vectors with a hash index on the name.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/Ratios.h"

namespace kc::bench {

struct TArticleBrut {
  uint32_t Ident;
  std::string Nom;
  int32_t Valeur;
};

// Reads `nombreTables` tables back; answers the article count of the last,
// and hands the tables to `lues` when given.
inline size_t LireTablesBrutes(std::string_view octets, uint32_t nombreTables,
                               std::vector<std::vector<TArticleBrut>>* lues = nullptr) {
  const char* p = octets.data();
  const char* fin = p + octets.size();
  std::vector<std::vector<TArticleBrut>> tables(nombreTables);
  std::vector<std::unordered_map<std::string, uint32_t>> index(nombreTables);
  for (uint32_t t = 0; t < nombreTables && fin - p >= 4; ++t) {
    uint32_t n;
    std::memcpy(&n, p, 4);
    p += 4;
    tables[t].reserve(n);
    for (uint32_t i = 0; i < n && fin - p >= 8; ++i) {
      TArticleBrut a;
      int32_t l;
      std::memcpy(&a.Ident, p, 4);
      std::memcpy(&l, p + 4, 4);
      p += 8;
      if (l < 0 || fin - p < l + 4) break;
      a.Nom.assign(p, static_cast<size_t>(l));
      p += l;
      std::memcpy(&a.Valeur, p, 4);
      p += 4;
      index[t].emplace(a.Nom, static_cast<uint32_t>(tables[t].size()));
      tables[t].push_back(std::move(a));
    }
  }
  benchmark::DoNotOptimize(index.back().size());
  const size_t n = tables.empty() ? 0 : tables.back().size();
  if (lues) *lues = std::move(tables);
  return n;
}

// The digest of tables read by the anchor, in order: each table's count,
// then each article's ident, name and value.
inline uint64_t EmpreinteTablesBrutes(const std::vector<std::vector<TArticleBrut>>& tables) {
  TEmpreinte e;
  for (const auto& t : tables) {
    e.Ajouter(static_cast<uint32_t>(t.size()));
    for (const auto& a : t) {
      e.Ajouter(a.Ident);
      e.Ajouter(a.Nom);
      e.Ajouter(static_cast<uint32_t>(a.Valeur));
    }
  }
  return e.Valeur();
}

}  // namespace kc::bench
