// 50,000 resources inserted into the resources table with its 27 indexes,
// then one look-up through each index (which places its pending entries in
// one sort), against a plain anchor doing the same work: the records copied
// into a vector, the collation keys of their texts computed once, then one
// stable sort of the numbers per index by the same keys and a binary search
// of the same key; both answer the sum of the numbers found. Reports the
// heap bytes per record the table holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "bench/Ratios.h"
#include "model/Ressources.h"
#include "platform/Collation.h"

namespace {
namespace banc_ressources {

using kc::TypeGenreRessource;
using kc::TypeRessource;

// Times the filling of a resources table and one look-up per index, then the same work done with
// plain vectors, collation keys and sorts. Both benchmarks read one shared set of generated
// records and look up the record at position kNb / 2. Each hands the sum of the numbers found to
// VerifierResultat under the same label, so numbering from 1, the set of indexes and the choice
// among equal keys must agree on both sides.
constexpr uint32_t kNb = 50000;

// Depends on i alone, so every run gets the same records. The different moduli decide how many
// records share a key in each index.
TypeRessource Ressource(uint32_t i) {
  static const char* noms[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand",
                               "Leroy", "Moreau", "Simon", "Laurent", "Lefèvre", "Michel", "García", "Élie"};
  TypeRessource r;
  r.Genre = static_cast<TypeGenreRessource>(i % 6);
  // 7919 has no common factor with 20000, and 20000 is a multiple of 16, so the whole name recurs
  // every 20000 records: i = 1 and i = 20001 both give "Bernard 7919".
  r.Nom = std::string(noms[i % 16]) + " " + std::to_string((i * 7919u) % 20000);
  // Changes every 16 records, so records 1 and 20001, equal in name, differ here: "Martin" and
  // "Dubois".
  r.Prenom = std::string(noms[(i / 16) % 16]);
  // The unsigned product wraps past 32 bits from i = 41011, which is well defined but makes some
  // codes repeat.
  r.Code = "R" + std::to_string((i * 104729u) % 50000);
  r.Identifiant = "ID-" + std::to_string(i);
  r.LibelleLong = "Ressource n° " + std::to_string((i * 31u) % 40000);
  r.Email = "r" + std::to_string(i % 9000) + "@univ.example";
  r.EffectifSaisi = static_cast<int32_t>(i % 300);
  r.Proprietaire = i % 40;
  r.Adresse.Ville = i % 500;
  r.Adresse.NumeroPays = i % 30;
  r.Adresse.NumeroProvince = i % 90;
  r.Telephone.Portable.Indicatif = i % 3 ? "+33" : "+39";
  r.NumeroAutorisation = i % 4;
  r.NumeroCalendrier = i % 12;
  r.NumeroCivilite = i % 3;
  r.CoutHoraire = i % 25;
  // Only multiples of 7 get a photo number of their own; the rest share 0, as does the looked-up
  // record, since 25000 % 7 is 3.
  r.NumeroPhoto = i % 7 ? 0 : i;
  r.NumeroMaquetteBulletin = i % 5;
  r.NumeroMaquetteReleve = i % 6;
  r.NumeroSite = i % 8;
  r.NumeroStatut = i % 9;
  return r;
}

const std::vector<TypeRessource>& Ressources() {
  // Built on the first call only. Both benchmarks call this before their timed loop, so generating
  // the records is not measured.
  static const std::vector<TypeRessource> v = [] {
    std::vector<TypeRessource> r;
    r.reserve(kNb);
    for (uint32_t i = 0; i < kNb; ++i) r.push_back(Ressource(i));
    return r;
  }();
  return v;
}

// The table stands alone, with null for every constructor argument. The caller must release it
// with Free.
kc::TXiRessource* NouvelleTable() {
  return kc::Nouveau<kc::TXiRessource>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// One look-up through each of the 27 indexes.
uint32_t ChercherParChaqueIndex(kc::TXiRessource& t, const TypeRessource& cle) {
  // Same indexes, in the same order, as the anchor's ordres; an index added to one list needs its
  // counterpart in the other or the sums part.
  kc::TIndexComparaison<TypeRessource>* index[] = {
      t.FIndexGenre,           t.FIndexGenreNomPrenomCode, t.FIndexGenreCodeNom,     t.FIndexGenrePrenomNom,
      t.FIndexGenreEmail,      t.FIndexNom,                t.FIndexGenreNomCode,     t.FIndexGenreIdent,
      t.FIndexGenreCode,       t.FIndexIdentifiant,        t.FIndexLibelleLong,      t.FIndexGenreIdentifiant,
      t.FIndexProprietaire,    t.FIndexVille,              t.FIndexPays,             t.FIndexGenreIndicatif,
      t.FIndexEffectifNomCode, t.FIndexAutorisation,       t.FIndexCalendrier,       t.FIndexCivilite,
      t.FIndexCoutHoraire,     t.FIndexPhoto,              t.FIndexMaquetteBulletin, t.FIndexMaquetteReleve,
      t.FIndexProvince,        t.FIndexSite,               t.FIndexStatut};
  uint32_t somme = 0;
  for (auto* i : index) somme += i->ChercherNumero(cle);
  return somme;
}

// Heap bytes in use, mapped blocks included.
size_t OctetsAlloues() {
  const struct mallinfo2 m = mallinfo2();
  // Large arrays may be served by mmap, which uordblks leaves out, so hblkhd is added.
  return m.uordblks + m.hblkhd;
}

void BM_Ressources_InsertionEtIndex(benchmark::State& state) {
  const auto& ressources = Ressources();
  size_t octets = 0;
  uint32_t somme = 0;
  for (auto _ : state) {
    const size_t avant = OctetsAlloues();
    kc::TXiRessource* t = NouvelleTable();
    // Copying each record leaves the shared vector untouched whatever Creer does to its argument.
    for (TypeRessource r : ressources) t->Creer(r);
    somme = ChercherParChaqueIndex(*t, ressources[kNb / 2]);
    benchmark::DoNotOptimize(somme);
    state.PauseTiming();
    // Must be read before Free, while the table and its filled indexes are still alive. Measuring
    // and freeing stay outside the timing, and the last iteration's figure is the one reported.
    octets = OctetsAlloues() - avant;
    t->Free();
    state.ResumeTiming();
  }
  kc::bench::VerifierResultat(state, "recherches", somme);
  state.counters["octets_par_ressource"] = static_cast<double>(octets) / kNb;
  // Size of the structure alone, without the heap memory its strings may own, to set beside the
  // bytes per record.
  state.counters["taille_enregistrement"] = sizeof(TypeRessource);
  state.SetItemsProcessed(state.iterations() * kNb);
}
BENCHMARK(BM_Ressources_InsertionEtIndex)->Unit(benchmark::kMillisecond);

// --- the anchor

struct TClefs {
  // One key for each text that some index compares. Keys are compared with the string operator <,
  // byte by byte as unsigned values.
  std::string Identifiant, Code, Nom, LibelleLong, Prenom, Email, Indicatif;
};

std::string Clef(const std::string& texte) { return kc::platform::ClefDeTri(kc::platform::TForceCollation::Secondaire, texte); }

void BM_Ancre_TriParIndex(benchmark::State& state) {
  const auto& ressources = Ressources();
  uint32_t somme = 0;
  for (auto _ : state) {
    // The records numbered from 1 as the table numbers them, then the
    // looked-up key (number 0) at the end.
    std::vector<TypeRessource> v(ressources.begin(), ressources.end());
    for (size_t i = 0; i < v.size(); ++i) v[i].Ident = static_cast<uint32_t>(i + 1);
    v.push_back(ressources[kNb / 2]);
    // Position of the looked-up copy in both v and k, which lets the comparators treat it like any
    // other record.
    const uint32_t cle = kNb;
    std::vector<TClefs> k(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      const TypeRessource& r = v[i];
      k[i] = {Clef(r.Identifiant), Clef(r.Code), Clef(r.Nom), Clef(r.LibelleLong), Clef(r.Prenom), Clef(r.Email),
              Clef(r.Telephone.Portable.Indicatif)};
    }
    auto g = [&](uint32_t n) { return static_cast<uint8_t>(v[n].Genre); };
    // The key of each index, as a tuple of references.
    using F = std::function<bool(uint32_t, uint32_t)>;
    // Turns a key function into a "less than" on record positions. The std::tie keys hold
    // references into v and k, so no text is copied per comparison, but neither vector may be
    // resized once the orders are in use.
    auto par = [](auto cle) -> F { return [cle](uint32_t a, uint32_t b) { return cle(a) < cle(b); }; };
    const std::vector<F> ordres = {
        par([&](uint32_t n) { return g(n); }),
        par([&](uint32_t n) { return std::tie(v[n].Genre, k[n].Nom, k[n].Prenom, k[n].Code); }),
        par([&](uint32_t n) { return std::tie(v[n].Genre, k[n].Code, k[n].Nom); }),
        par([&](uint32_t n) { return std::tie(v[n].Genre, k[n].Prenom, k[n].Nom); }),
        par([&](uint32_t n) { return std::tie(v[n].Genre, k[n].Email); }),
        par([&](uint32_t n) { return std::tie(k[n].Nom); }),
        par([&](uint32_t n) { return std::tie(v[n].Genre, k[n].Nom, k[n].Code); }),
        par([&](uint32_t n) { return std::tie(v[n].Genre, v[n].Ident); }),
        par([&](uint32_t n) { return std::tie(v[n].Genre, k[n].Code); }),
        par([&](uint32_t n) { return std::tie(k[n].Identifiant); }),
        par([&](uint32_t n) { return std::tie(k[n].LibelleLong); }),
        par([&](uint32_t n) { return std::tie(v[n].Genre, k[n].Identifiant); }),
        par([&](uint32_t n) { return v[n].Proprietaire; }),
        par([&](uint32_t n) { return v[n].Adresse.Ville; }),
        par([&](uint32_t n) { return v[n].Adresse.NumeroPays; }),
        par([&](uint32_t n) { return std::tie(v[n].Genre, k[n].Indicatif); }),
        par([&](uint32_t n) { return std::tie(v[n].EffectifSaisi, k[n].Nom, k[n].Code); }),
        par([&](uint32_t n) { return v[n].NumeroAutorisation; }),
        par([&](uint32_t n) { return v[n].NumeroCalendrier; }),
        par([&](uint32_t n) { return v[n].NumeroCivilite; }),
        par([&](uint32_t n) { return v[n].CoutHoraire; }),
        par([&](uint32_t n) { return v[n].NumeroPhoto; }),
        par([&](uint32_t n) { return v[n].NumeroMaquetteBulletin; }),
        par([&](uint32_t n) { return v[n].NumeroMaquetteReleve; }),
        par([&](uint32_t n) { return v[n].Adresse.NumeroProvince; }),
        par([&](uint32_t n) { return v[n].NumeroSite; }),
        par([&](uint32_t n) { return v[n].NumeroStatut; }),
    };
    // Per index, the first record in its order whose key equals the
    // looked-up one, as the table's look-up answers it (0 for none).
    somme = 0;
    for (const F& ordre : ordres) {
      // Holds positions 0 to kNb - 1 only; the looked-up copy at kNb stays out, or it could be
      // found itself.
      std::vector<uint32_t> numeros(kNb);
      std::iota(numeros.begin(), numeros.end(), 0u);
      // Stability keeps equal keys in ascending position, so the search lands on the lowest
      // number. For the genre alone, record 25000 has 25000 % 6 = 4; the first such record is i =
      // 4, which adds 5.
      std::stable_sort(numeros.begin(), numeros.end(), ordre);
      auto it = std::lower_bound(numeros.begin(), numeros.end(), cle, ordre);
      // lower_bound may stop at a greater key, hence the second test. For genre and number, the
      // key (4, 0) stops at (4, 5), which is not equal, so nothing is added.
      if (it != numeros.end() && !ordre(cle, *it)) somme += v[*it].Ident;
    }
    benchmark::DoNotOptimize(somme);
  }
  kc::bench::VerifierResultat(state, "recherches", somme);
  state.SetItemsProcessed(state.iterations() * kNb);
}
BENCHMARK(BM_Ancre_TriParIndex)->Unit(benchmark::kMillisecond);

}  // namespace banc_ressources
}  // namespace

// The pair is given as strings, so renaming either benchmark function means changing it here too.
KC_BENCHMARK_RATIOS({{"BM_Ressources_InsertionEtIndex", "BM_Ancre_TriParIndex"}})
