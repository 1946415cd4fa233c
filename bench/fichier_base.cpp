// The base file: writing and reading a file of 10 test tables of 100,000
// articles each (header, PARAM, 10 DATA sections), beside a plain anchor that
// writes the same records with memcpy and reads them back into vectors with
// a hash index. Both sides' written bytes, read back outside the measure,
// and both sides' read tables must hold the same articles (a digest of
// every table's numbers, names and values, in order). Reports MB/s,
// articles/s and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>
#include <unordered_map>

#include "bench/AncreArticles.h"
#include "bench/Ratios.h"
#include "netbase/NetFormatter.h"
#include "tests/netbase/BaseNetEssai.h"

namespace {
namespace banc_fichier_base {

using namespace kc;
using namespace essai_net;

// At most ten: a table's name is "T" and one digit, and GetNetDonneeParNom reads that digit alone,
// so "T10" would lead to table 1.
constexpr uint32_t kTables = 10;
constexpr uint32_t kArticles = 100000;

// Ten test bases stand for ten tables of one base ("T0" to "T9").
class TFichierBanc : public TImplemente<TObjetInterfacable, IFichierNetFormate> {
 public:
  TFichierBanc() : TImplemente(false) {
    for (uint32_t t = 0; t < kTables; ++t) Bases.push_back(std::make_unique<TBaseNetEssai>());
  }
  std::string GetNomFichier() override { return "banc.kal"; }
  std::string GetIdentifiantBase() override { return "{00000000-0000-0000-0000-000000000000}"; }
  uint32_t GetFlagsBase() override { return 0; }
  TypeVersion GetVersionBase() override { return {12, 0, 0, 0}; }
  int32_t GetNombreNetDonnees() override { return kTables; }
  void RecevoirEntete(const TypeEnteteNetBase&, uint32_t, const TypeVersion&) override {}
  // Neither direction handles a parameter of the base. A value written here needs its matching
  // read in LireParametresBase, or the two would fall out of step.
  void EcrireParametresBase(IFormatter*) override {}
  void LireParametresBase(IFormatter*) override {}
  TObjetSerialisable* GetNetDonneeParNom(const std::string& nom) override {
    // The second character gives the index: "T3" gives '3' - '0' = 3. The subtraction ends in an
    // unsigned value, so a character below '0' becomes a huge index and gets null, like one above
    // '9'. The table returned stays owned by Bases.
    const uint32_t t = static_cast<uint32_t>(nom[1] - '0');
    return t < kTables ? Bases[t]->Table : nullptr;
  }
  std::vector<std::unique_ptr<TBaseNetEssai>> Bases;
};

// Every table gets the same articles, "Article0" with value 0 up to "Article99999" with value
// 99999. TablesBrutes must build the same names and values, or the digests of the two sides
// differ.
std::unique_ptr<TFichierBanc> FichierRempli() {
  auto f = std::make_unique<TFichierBanc>();
  for (auto& b : f->Bases)
    for (uint32_t i = 0; i < kArticles; ++i) b->Creer("Article" + std::to_string(i), i);
  return f;
}

// The header goes first, then the tables in index order. The formatter works on the stream and on
// the file, so both have to outlive it; the stream is declared before it for that reason.
std::vector<uint8_t> Ecrire(TFichierBanc& fichier) {
  TMemoryStream flux;
  TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, &fichier);
  Intf<IResultat> e;
  f->EcrireEntete(e);
  for (uint32_t t = 0; t < kTables; ++t) {
    const std::string nom = "T" + std::to_string(t);
    f->EcrireDonnee(nom, *fichier.GetNetDonneeParNom(nom), e);
  }
  return Octets(flux);
}

// The tables read from our bytes.
std::unique_ptr<TFichierBanc> Lire(const std::vector<uint8_t>& octets) {
  auto fichier = std::make_unique<TFichierBanc>();
  // The stream is made over a view of the caller's bytes, so octets must stay alive and unchanged
  // while the formatter reads.
  TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, fichier.get());
  Intf<IResultat> e;
  // The header is read before the first DonneeSuivante; the loop then reads one table per turn
  // until none is left.
  f->LireEntete(e);
  while (f->DonneeSuivante()) f->LireDonnee(e);
  return fichier;
}

// Each table's articles in number order: number, name, value.
uint64_t Empreinte(TFichierBanc& fichier) {
  kc::bench::TEmpreinte e;
  for (auto& b : fichier.Bases) {
    TXiArticleEssai& t = *b->Xi->FArticles;
    // The count goes into the digest ahead of the articles, so an article that moved from the end
    // of one table to the start of the next changes the result.
    e.Ajouter(t.GetNbArticles());
    // Article numbers start at 1, and a number without an article is passed over.
    for (uint32_t n = 1; n <= t.GetNbArticles(); ++n)
      if (t.ArticleExiste(n)) {
        const TypeArticleEssai& a = *t.Donnees(n);
        e.Ajouter(a.Ident);
        e.Ajouter(a.Nom);
        e.Ajouter(a.Valeur);
      }
  }
  return e.Valeur();
}

void Compteurs(benchmark::State& state, size_t octets) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * octets));
  // One pass counts 10 x 100,000 = 1,000,000 articles. The cast comes first so that the whole
  // product is done in 64 bits.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTables * kArticles);
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  // Linux gives ru_maxrss in kilobytes, hence the division by 1024. It is the peak of the whole
  // process so far, so a benchmark run later also shows the peak of those before it.
  state.counters["pic_Mo"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_EcrireFichier_Nous(benchmark::State& state) {
  auto fichier = FichierRempli();
  std::vector<uint8_t> octets;
  // Filling the tables stays outside the loop. Each assignment frees the bytes of the pass before,
  // and that is part of the time.
  for (auto _ : state) octets = Ecrire(*fichier);
  kc::bench::VerifierResultat(state, "écrit", Empreinte(*Lire(octets)));
  Compteurs(state, octets.size());
}
BENCHMARK(BM_EcrireFichier_Nous)->Unit(benchmark::kMillisecond);

void BM_LireFichier_Nous(benchmark::State& state) {
  const std::vector<uint8_t> octets = Ecrire(*FichierRempli());
  std::unique_ptr<TFichierBanc> fichier;
  for (auto _ : state) {
    state.PauseTiming();
    // The old tables are freed before the new ones are made, so two full sets do not add up in the
    // peak memory, and neither step is timed.
    fichier.reset();
    fichier = std::make_unique<TFichierBanc>();
    state.ResumeTiming();
    TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
    TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, fichier.get());
    Intf<IResultat> e;
    f->LireEntete(e);
    while (f->DonneeSuivante()) f->LireDonnee(e);
    // The last table is the last one written, so a read that stopped early shows here at little
    // cost. The full digest waits until after the loop.
    if (fichier->Bases[kTables - 1]->Xi->FArticles->GetNbArticles() != kArticles) state.SkipWithError("lecture");
  }
  // Still null if no pass was run.
  if (fichier) kc::bench::VerifierResultat(state, "lu", Empreinte(*fichier));
  Compteurs(state, octets.size());
}
BENCHMARK(BM_LireFichier_Nous)->Unit(benchmark::kMillisecond);

using kc::bench::TArticleBrut;

std::vector<std::vector<TArticleBrut>> TablesBrutes() {
  std::vector<std::vector<TArticleBrut>> t(kTables);
  // Numbers run from 1, as in our tables, while names and values run from 0: the first article is
  // 1, "Article0", 0.
  for (auto& v : t)
    for (uint32_t i = 0; i < kArticles; ++i) v.push_back({i + 1, "Article" + std::to_string(i), static_cast<int32_t>(i)});
  return t;
}

// Each table is its count on 4 bytes, then per article the number, the name's length, the name's
// bytes and the value. "Article7" takes 4 + 4 + 8 + 4 = 20 bytes. LireTablesBrutes has to follow
// the same layout.
std::vector<uint8_t> EcrireBrut(const std::vector<std::vector<TArticleBrut>>& tables) {
  std::vector<uint8_t> o;
  auto ajouter = [&o](const void* p, size_t n) {
    o.insert(o.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
  };
  for (const auto& v : tables) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    ajouter(&n, 4);
    for (const auto& a : v) {
      const int32_t l = static_cast<int32_t>(a.Nom.size());
      ajouter(&a.Ident, 4);
      ajouter(&l, 4);
      ajouter(a.Nom.data(), a.Nom.size());
      ajouter(&a.Valeur, 4);
    }
  }
  return o;
}

void BM_EcrireFichier_Ancre(benchmark::State& state) {
  const auto tables = TablesBrutes();
  std::vector<uint8_t> octets;
  for (auto _ : state) octets = EcrireBrut(tables);
  std::vector<std::vector<TArticleBrut>> relues;
  kc::bench::LireTablesBrutes(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()), kTables,
                              &relues);
  kc::bench::VerifierResultat(state, "écrit", kc::bench::EmpreinteTablesBrutes(relues));
  // Each side counts its own bytes, and the two formats differ in size, so articles per second
  // compare the sides more directly than MB/s.
  Compteurs(state, octets.size());
}
BENCHMARK(BM_EcrireFichier_Ancre)->Unit(benchmark::kMillisecond);

void BM_LireFichier_Ancre(benchmark::State& state) {
  const std::vector<uint8_t> octets = EcrireBrut(TablesBrutes());
  // Declared outside the loop so that the tables of the last pass can be digested once the measure
  // is over.
  std::vector<std::vector<TArticleBrut>> lues;
  for (auto _ : state)
    kc::bench::LireTablesBrutes(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()), kTables,
                                &lues);
  kc::bench::VerifierResultat(state, "lu", kc::bench::EmpreinteTablesBrutes(lues));
  Compteurs(state, octets.size());
}
BENCHMARK(BM_LireFichier_Ancre)->Unit(benchmark::kMillisecond);

}  // namespace banc_fichier_base
}  // namespace

// The names are those BENCHMARK takes from the functions, ours first in each pair; renaming a
// function means changing its text here too.
KC_BENCHMARK_RATIOS({{"BM_EcrireFichier_Nous", "BM_EcrireFichier_Ancre"},
                     {"BM_LireFichier_Nous", "BM_LireFichier_Ancre"}})
