// The network table: reading a table body of 100,000 articles into an empty
// table, and decoding and applying 10,000 "MA" modifications; each beside a
// plain anchor that decodes the same bytes into a vector with a hash index.
// Both sides must end with the same articles (numbers, names and values, in
// order).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "bench/Ratios.h"
#include "tests/netbase/BaseNetEssai.h"

namespace {
namespace banc_tables_net {

using namespace kc;
using namespace essai_net;

// The names multiply an index by 7919 in 32 bits: 99,999 x 7919 is about 792 million, which fits.
constexpr uint32_t kArticles = 100000;
constexpr uint32_t kModifications = 10000;

// 7919 shares no factor with 100,000, so the names are all distinct but not in creation order:
// article 1 is "Article7919" and article 13 is "Article2947", as 102,947 wraps. A count sharing
// that factor would give duplicates.
std::vector<uint8_t> CorpsTable(uint32_t nombre) {
  TBaseNetEssai b;
  for (uint32_t i = 0; i < nombre; ++i) b.Creer("Article" + std::to_string(i * 7919 % nombre), i);
  TMemoryStream flux;
  {
    // The formatter lives in an inner scope, so it is released before the stream's bytes are
    // taken.
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    b.Table->Serialiser(f.get(), TFSTout::Classe());
  }
  return Octets(flux);
}

// The anchor's decoding of one record: Ident, length-prefixed name, value.
bool LireBrut(const uint8_t*& p, const uint8_t* fin, TypeArticleEssai& a) {
  // Eight bytes cover the Ident and the name's length. A record named "Article7" takes 4 + 4 + 8 +
  // 4 = 20 bytes, and p ends just after it.
  if (fin - p < 8) return false;
  std::memcpy(&a.Ident, p, 4);
  int32_t n;
  std::memcpy(&n, p + 4, 4);
  p += 8;
  // p has already passed the eight bytes when this fails, so a caller cannot retry from the same
  // place: one stops its loop, the other drops the command.
  if (n < 0 || fin - p < n + 4) return false;
  a.Nom.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
  p += n;
  std::memcpy(&a.Valeur, p, 4);
  p += 4;
  return true;
}

// The articles of the table in number order.
uint64_t Empreinte(TBaseNetEssai& b) {
  // Hashes Ident, name and value in the same order as the overload for vectors; the two must
  // change together, or equal articles would give different results.
  kc::bench::TEmpreinte e;
  for (uint32_t n : b.Xi->FArticles->Numeros()) {
    const TypeArticleEssai& a = *b.Xi->FArticles->Donnees(n);
    e.Ajouter(a.Ident);
    e.Ajouter(a.Nom);
    e.Ajouter(a.Valeur);
  }
  return e.Valeur();
}

uint64_t Empreinte(const std::vector<TypeArticleEssai>& articles) {
  kc::bench::TEmpreinte e;
  for (const TypeArticleEssai& a : articles) {
    e.Ajouter(a.Ident);
    e.Ajouter(a.Nom);
    e.Ajouter(a.Valeur);
  }
  return e.Valeur();
}

void BM_LireCorps_Nous(benchmark::State& state) {
  const std::vector<uint8_t> corps = CorpsTable(kArticles);
  std::unique_ptr<TBaseNetEssai> b;
  for (auto _ : state) {
    state.PauseTiming();
    // The old base is destroyed and the new one built with the clock stopped; the stream, the
    // formatter and the reading itself are timed.
    b.reset();
    b = std::make_unique<TBaseNetEssai>();
    state.ResumeTiming();
    TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(corps.data()), corps.size()));
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    b->Table->Deserialiser(f.get(), TFSTout::Classe());
    benchmark::DoNotOptimize(b->Xi->FArticles->GetNbArticles());
  }
  // Null if no pass ran, in which case there is nothing to hash.
  if (b) kc::bench::VerifierResultat(state, "corps", Empreinte(*b));
}
BENCHMARK(BM_LireCorps_Nous)->Unit(benchmark::kMillisecond);

void BM_LireCorps_Ancre(benchmark::State& state) {
  const std::vector<uint8_t> corps = CorpsTable(kArticles);
  std::vector<TypeArticleEssai> articles;
  for (auto _ : state) {
    articles = {};
    std::unordered_map<std::string, uint32_t> parNom;
    // The body opens with eight bytes, the article count being the second group of four; the
    // records follow, each behind four bytes that are skipped.
    const uint8_t* p = corps.data() + 8;
    const uint8_t* fin = corps.data() + corps.size();
    uint32_t nombre;
    std::memcpy(&nombre, corps.data() + 4, 4);
    articles.reserve(nombre);
    // Stops at the announced count or when fewer than four bytes remain, so a short body ends the
    // loop early.
    for (uint32_t i = 0; i < nombre && fin - p >= 4; ++i) {
      p += 4;  // canary
      TypeArticleEssai a;
      if (!LireBrut(p, fin, a)) break;
      // A name already seen is not stored again. The index value is the article's coming position,
      // so it must be taken before the push.
      if (!parNom.emplace(a.Nom, static_cast<uint32_t>(articles.size())).second) continue;
      // Moved only now: emplace above copied the name, and moving earlier would have indexed an
      // emptied string.
      articles.push_back(std::move(a));
    }
    benchmark::DoNotOptimize(articles.size());
  }
  kc::bench::VerifierResultat(state, "corps", Empreinte(articles));
}
BENCHMARK(BM_LireCorps_Ancre)->Unit(benchmark::kMillisecond);

// 10,000 "MA" modifications of the articles of a table of as many.
std::vector<std::vector<uint8_t>> Modifications(TBaseNetEssai& source) {
  // Changes the source as it goes: every value gains 1000, so a second call on the same base would
  // produce commands 2000 above the start.
  std::vector<std::vector<uint8_t>> commandes;
  for (uint32_t n : source.Xi->FArticles->Numeros()) {
    TypeArticleEssai a;
    source.Xi->FArticles->LireArticle(n, a);
    a.Valeur += 1000;
    source.Xi->FArticles->Modifier(n, a);
    // garde holds the command for the length of the turn; the cast below only borrows the pointer
    // to reach the concrete class.
    Intf<IFSFichierCommandes> garde(
        static_cast<IFSFichierCommandes*>(Nouveau<TCommandeModificationArticleElementaire>(source.Table, 1, n)));
    TMemoryStream flux;
    {
      TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
      static_cast<TCommandeModificationArticleElementaire*>(garde.get())
          ->Serialiser(f.get(), TFSFichierCommandes::Classe());
    }
    commandes.push_back(Octets(flux));
  }
  return commandes;
}

void BM_AppliquerMA_Nous(benchmark::State& state) {
  TBaseNetEssai source;
  for (uint32_t i = 0; i < kModifications; ++i) source.Creer("Article" + std::to_string(i), i);
  // Filled by the same calls as the source, so the commands find the same articles, still with
  // their old values.
  TBaseNetEssai cible;
  for (uint32_t i = 0; i < kModifications; ++i) cible.Creer("Article" + std::to_string(i), i);
  const auto commandes = Modifications(source);
  // Every pass replays the whole list. A command carries the new value and not the difference
  // (1005 for article 5), so the result does not depend on the number of passes.
  for (auto _ : state) {
    for (const auto& octets : commandes) {
      TMemoryStream flux(TMemoryStream::Vue,
                         std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
      TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
      // The command is created without a table, so this context is all that ties it to cible; it
      // is set before the command is decoded.
      f->SetContexte(cible.Contexte());
      Intf<IFSFichierCommandes> garde(
          static_cast<IFSFichierCommandes*>(Nouveau<TCommandeModificationArticleElementaire>()));
      auto* c = static_cast<TCommandeModificationArticleElementaire*>(garde.get());
      c->Deserialiser(f.get(), TFSFichierCommandes::Classe());
      Intf<IResultat> erreur;
      c->ExecuterCommande(erreur);
      // Only the first refusal is reported, though the remaining commands of the pass still run.
      if (erreur && !state.error_occurred()) state.SkipWithError("commande refusée");
    }
  }
  kc::bench::VerifierResultat(state, "MA", Empreinte(cible));
}
BENCHMARK(BM_AppliquerMA_Nous)->Unit(benchmark::kMillisecond);

void BM_AppliquerMA_Ancre(benchmark::State& state) {
  TBaseNetEssai source;
  for (uint32_t i = 0; i < kModifications; ++i) source.Creer("Article" + std::to_string(i), i);
  const auto commandes = Modifications(source);
  std::vector<TypeArticleEssai> articles(kModifications);
  std::unordered_map<uint32_t, uint32_t> parIdent;
  // Assumes Idents given from 1 in creation order: "Article0" has Ident 1 and goes to place 0.
  for (uint32_t i = 0; i < kModifications; ++i) parIdent[i + 1] = i;
  for (auto _ : state) {
    for (const auto& octets : commandes) {
      const uint8_t* p = octets.data();
      const uint8_t* fin = p + octets.size();
      int32_t n;
      std::memcpy(&n, p, 4);
      std::string cible(reinterpret_cast<const char*>(p + 4), static_cast<size_t>(n));
      // Skips the target name with its length, then four fields of four bytes: a target of 5
      // characters gives 4 + 5 + 16 = 25, where the record starts.
      p += 4 + n + 4 + 4 + 4 + 4;  // target, operation, block size, Ident, record size
      TypeArticleEssai a;
      if (!LireBrut(p, fin, a)) continue;
      auto it = parIdent.find(a.Ident);
      // Replaces the whole article. The vector starts with empty ones, so an Ident that no command
      // carries would show in the final comparison.
      if (it != parIdent.end()) articles[it->second] = std::move(a);
      // The target name is not used to find the article; this keeps the compiler from dropping its
      // decoding.
      benchmark::DoNotOptimize(cible);
    }
  }
  kc::bench::VerifierResultat(state, "MA", Empreinte(articles));
}
BENCHMARK(BM_AppliquerMA_Ancre)->Unit(benchmark::kMillisecond);

}  // namespace banc_tables_net
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_LireCorps_Nous", "BM_LireCorps_Ancre"},
                     {"BM_AppliquerMA_Nous", "BM_AppliquerMA_Ancre"}})
