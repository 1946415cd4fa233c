// Reading a property tree of 40,000 entries from XML, its entries in reverse
// name order and in name order, beside a plain anchor that reads the same
// names and values into a std::map. Reverse order must cost about what name
// order costs (n log n); the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "core/settings/SauvegardeurXml.h"

namespace {

constexpr int kNb = 40000;

kc::platform::TDocumentXml Document(bool inverse) {
  std::string texte = "<Options>";
  for (int k = 0; k < kNb; ++k) {
    const int i = inverse ? kNb - 1 - k : k;
    texte += "<Integer nom=\"n" + std::to_string(100000 + i) + "\" val=\"" + std::to_string(i) + "\"/>";
  }
  texte += "</Options>";
  return kc::platform::TDocumentXml::Charger(texte);
}

void LireArbre(const kc::platform::TDocumentXml& doc) {
  kc::TProprietes p;
  kc::TSauvegardeurXML::LireXML(p, doc.ElementDocument());
  benchmark::DoNotOptimize(p.NbProprietes());
}

// The anchor: the same elements read into a plain map.
void LireMap(const kc::platform::TDocumentXml& doc) {
  std::map<std::string, int> m;
  for (auto e = doc.ElementDocument().PremierFils(); e; e = e.Suivant())
    m.emplace(e.Attribut("nom").value_or(""), std::stoi(e.Attribut("val").value_or("0")));
  benchmark::DoNotOptimize(m.size());
}

void BM_ArbreOrdreInverse(benchmark::State& state) {
  auto doc = Document(true);
  for (auto _ : state) LireArbre(doc);
}
BENCHMARK(BM_ArbreOrdreInverse)->Unit(benchmark::kMillisecond);

void BM_ArbreOrdreDesNoms(benchmark::State& state) {
  auto doc = Document(false);
  for (auto _ : state) LireArbre(doc);
}
BENCHMARK(BM_ArbreOrdreDesNoms)->Unit(benchmark::kMillisecond);

void BM_AncreMap(benchmark::State& state) {
  auto doc = Document(true);
  for (auto _ : state) LireMap(doc);
}
BENCHMARK(BM_AncreMap)->Unit(benchmark::kMillisecond);

template <class F>
double Secondes(F&& f) {
  auto debut = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count() / 3;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  auto inverse = Document(true), ordre = Document(false);
  const double ti = Secondes([&] { LireArbre(inverse); });
  const double to = Secondes([&] { LireArbre(ordre); });
  const double ta = Secondes([&] { LireMap(inverse); });
  std::printf("reverse order / name order: %.2f\nreverse order / plain map anchor: %.2f\n", ti / to, ti / ta);
  benchmark::Shutdown();
  return 0;
}
