// Reading a property tree of 40,000 entries from XML, its entries in reverse
// name order and in name order, beside a plain anchor that reads the same
// names and values into a std::map. Reverse order must cost about what name
// order costs (n log n); the ratios are printed at the end. Each side must
// read the same names and values, in name order.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/Ratios.h"
#include "core/settings/SauvegardeurXml.h"

namespace {
namespace banc_proprietes_xml {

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

std::unique_ptr<kc::TProprietes> LireArbre(const kc::platform::TDocumentXml& doc) {
  auto p = std::make_unique<kc::TProprietes>();
  kc::TSauvegardeurXML::LireXML(*p, doc.ElementDocument());
  return p;
}

// The anchor: the same elements read into a plain map.
std::map<std::string, int> LireMap(const kc::platform::TDocumentXml& doc) {
  std::map<std::string, int> m;
  for (auto e = doc.ElementDocument().PremierFils(); e; e = e.Suivant())
    m.emplace(e.Attribut("nom").value_or(""), std::stoi(e.Attribut("val").value_or("0")));
  return m;
}

// The names and values read, in name order, as a digest.
void VerifierArbre(benchmark::State& state, const kc::TProprietes* p) {
  kc::bench::TEmpreinte e;
  std::string nom;
  kc::TypeValeurProp valeur;
  for (int i = 0; p && i < p->NbProprietes(); ++i) {
    p->GetPropNumero(i, nom, valeur);
    e.Ajouter(nom);
    e.Ajouter(valeur.EnInteger());
  }
  kc::bench::VerifierResultat(state, "arbre", e);
}

void Arbre(benchmark::State& state, bool inverse) {
  auto doc = Document(inverse);
  std::unique_ptr<kc::TProprietes> p;
  for (auto _ : state) {
    p = LireArbre(doc);
    benchmark::DoNotOptimize(p.get());
  }
  VerifierArbre(state, p.get());
}

void BM_ArbreOrdreInverse(benchmark::State& state) { Arbre(state, true); }
BENCHMARK(BM_ArbreOrdreInverse)->Unit(benchmark::kMillisecond);

void BM_ArbreOrdreDesNoms(benchmark::State& state) { Arbre(state, false); }
BENCHMARK(BM_ArbreOrdreDesNoms)->Unit(benchmark::kMillisecond);

void BM_AncreMap(benchmark::State& state) {
  auto doc = Document(true);
  std::map<std::string, int> m;
  for (auto _ : state) {
    m = LireMap(doc);
    benchmark::DoNotOptimize(m.size());
  }
  kc::bench::TEmpreinte e;
  for (const auto& [nom, valeur] : m) {
    e.Ajouter(nom);
    e.Ajouter(static_cast<int32_t>(valeur));
  }
  kc::bench::VerifierResultat(state, "arbre", e);
}
BENCHMARK(BM_AncreMap)->Unit(benchmark::kMillisecond);

}  // namespace banc_proprietes_xml
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_ArbreOrdreInverse", "BM_ArbreOrdreDesNoms"}, {"BM_ArbreOrdreInverse", "BM_AncreMap"}})
