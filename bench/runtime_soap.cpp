// The SOAP run time on big messages: decoding a request part of 50,000 keys
// and encoding a response of 50,000 strings, beside a hand-written libxml2
// reader and a hand-written string writer producing the same values and
// bytes. Both sides must give the same keys in order, the same bytes. Ratios
// (ours / anchor) are printed at the end.
#include <benchmark/benchmark.h>

#include <libxml/xmlreader.h>

#include <charconv>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "webservice/KcSvcW_soap.h"
#include "webservice/RuntimeSoap.h"

namespace {
namespace banc_runtime_soap {

constexpr int kNb = 50000;

std::string Requete() {
  std::string t = "<ACours xmlns:ns0=\"urn:kaleidochrone:kcsvcw\">";
  for (int i = 1; i <= kNb; ++i) t += "<ns0:TKcSvcWCleCours>" + std::to_string(i * 7) + "</ns0:TKcSvcWCleCours>";
  t += "</ACours>";
  return t;
}

void BM_DecodageCles(benchmark::State& state) {
  const std::string texte = Requete();
  kc::TKcSvcWTableauClesCours cles;
  for (auto _ : state) {
    auto arbre = kc::platform::LireArbreXmlCompact(texte);
    cles = kc::soap::Lire<kc::TKcSvcWTableauClesCours>(kc::soap::TNoeud(arbre, 0));
    benchmark::DoNotOptimize(cles.data());
  }
  std::vector<uint32_t> numeros;
  for (const auto& c : cles) numeros.push_back(static_cast<uint32_t>(c));
  kc::bench::VerifierResultat(state, "clés", numeros);
}
BENCHMARK(BM_DecodageCles)->Unit(benchmark::kMillisecond);

// The anchor: libxml2's reader straight into a vector of numbers.
void BM_AncreDecodageCles(benchmark::State& state) {
  const std::string texte = Requete();
  std::vector<uint32_t> cles;
  for (auto _ : state) {
    cles.clear();
    xmlTextReaderPtr r = xmlReaderForMemory(texte.data(), static_cast<int>(texte.size()), nullptr, nullptr,
                                            XML_PARSE_NONET);
    while (xmlTextReaderRead(r) == 1) {
      if (xmlTextReaderNodeType(r) == XML_READER_TYPE_TEXT) {
        const char* v = reinterpret_cast<const char*>(xmlTextReaderConstValue(r));
        uint32_t n = 0;
        std::from_chars(v, v + std::char_traits<char>::length(v), n);
        cles.push_back(n);
      }
    }
    xmlFreeTextReader(r);
    benchmark::DoNotOptimize(cles.data());
  }
  kc::bench::VerifierResultat(state, "clés", cles);
}
BENCHMARK(BM_AncreDecodageCles)->Unit(benchmark::kMillisecond);

kc::TKcSvcWTableauChaines Chaines() {
  kc::TKcSvcWTableauChaines v;
  for (int i = 0; i < kNb; ++i) v.push_back("Salle B" + std::to_string(i) + " & annexe");
  return v;
}

void BM_EncodageChaines(benchmark::State& state) {
  const auto v = Chaines();
  std::string sortie;
  for (auto _ : state) {
    sortie.clear();
    kc::TEcrivainReponseSoap e(sortie, true);
    e.Ecrire("return", v);
    benchmark::DoNotOptimize(sortie.data());
  }
  kc::bench::VerifierResultat(state, "chaînes", sortie);
}
BENCHMARK(BM_EncodageChaines)->Unit(benchmark::kMillisecond);

// The anchor: the same bytes appended by hand.
void BM_AncreEncodageChaines(benchmark::State& state) {
  const auto v = Chaines();
  std::string sortie;
  for (auto _ : state) {
    sortie = "<return>";
    for (const auto& s : v) {
      sortie += "<NS1:string>";
      for (char c : s) {
        if (c == '&') sortie += "&amp;";
        else if (c == '<') sortie += "&lt;";
        else if (c == '>') sortie += "&gt;";
        else if (c == '"') sortie += "&quot;";
        else if (c == '\r') sortie += "&#13;";
        else sortie += c;
      }
      sortie += "</NS1:string>";
    }
    sortie += "</return>";
    benchmark::DoNotOptimize(sortie.data());
  }
  kc::bench::VerifierResultat(state, "chaînes", sortie);
}
BENCHMARK(BM_AncreEncodageChaines)->Unit(benchmark::kMillisecond);

}  // namespace banc_runtime_soap
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_DecodageCles", "BM_AncreDecodageCles"},
                     {"BM_EncodageChaines", "BM_AncreEncodageChaines"}})
