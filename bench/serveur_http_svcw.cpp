// The SOAP endpoint on loopback, keep-alive, one client of 200 requests:
// HeureMinuteEnKcSvcWDuree posted with Basic credentials (authentication,
// action, dispatch, operation, response), and GET of the full WSDL (1618
// operations); each beside the anchor, a bare Beast responder giving the same
// bytes. Both sides must give the same body as our endpoint gave before the
// measure. Then the response conversion of the variant without simple types
// over an answer of 10,000 room keys, beside the same answer through the
// neutral filter: each gives its expected text, and both the same keys.
#include <benchmark/benchmark.h>

#include "bench/BancSvcW.h"
#include "bench/Ratios.h"

namespace {
namespace banc_serveur_http_svcw {

using namespace kc::banc;
using namespace std::chrono_literals;

const std::string kCorpsHeureMinute =
    "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
    "<k:HeureMinuteEnKcSvcWDuree xmlns:k=\"urn:kaleidochrone:kcsvcw\"><AHeure>1</AHeure><AMinute>30</AMinute>"
    "</k:HeureMinuteEnKcSvcWDuree></e:Body></e:Envelope>";

const std::string kPost = std::string("POST /kc/Admin HTTP/1.1\r\nHost: banc\r\n") + kAutorisationBanc +
                          "Content-Type: application/soap+xml; charset=utf-8; "
                          "action=\"urn:KcSvcW2014:IKcSvcWAdmin#HeureMinuteEnKcSvcWDuree\"\r\nContent-Length: " +
                          std::to_string(kCorpsHeureMinute.size()) + "\r\n\r\n" + kCorpsHeureMinute;
const std::string kGet = "GET /kc/wsdl HTTP/1.1\r\nHost: banc\r\n\r\n";

// Our endpoint, listening, for the whole program; the bodies it gives.
struct TBanc {
  TBanc() : CorpsPost(Serveur.Corps(kPost)), CorpsGet(Serveur.Corps(kGet)) {}
  TServeurSvcWBanc Serveur;
  std::string CorpsPost, CorpsGet;
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

// The body of the last answer, against the one our endpoint gave first.
void Mesurer(benchmark::State& etat, uint16_t port, const std::string& requete, bool tourner, const char* cle,
             const std::string& attendu) {
  kc::bench::VerifierResultat(etat, cle, attendu);
  kc::bench::VerifierResultat(etat, cle, MesurerClients(etat, port, requete, 1, tourner).front());
}

void SvcW_Post(benchmark::State& etat) { Mesurer(etat, Banc().Serveur.Port(), kPost, true, "post", Banc().CorpsPost); }
void SvcW_GetWsdl(benchmark::State& etat) {
  Mesurer(etat, Banc().Serveur.Port(), kGet, true, "wsdl", Banc().CorpsGet);
}
void Ancre_Post(benchmark::State& etat) {
  TAncre ancre(Banc().CorpsPost, "application/soap+xml; charset=utf-8");
  Mesurer(etat, ancre.Port(), kPost, false, "post", Banc().CorpsPost);
}
void Ancre_GetWsdl(benchmark::State& etat) {
  TAncre ancre(Banc().CorpsGet, "text/xml; charset=utf-8");
  Mesurer(etat, ancre.Port(), kGet, false, "wsdl", Banc().CorpsGet);
}

// An answer of 10,000 room keys as the run time writes it, its items named
// `element`; with `xsd`, the XML Schema prefix declared as the reduction does.
std::string ReponseCles(std::string_view element, bool xsd) {
  std::string r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope ";
  if (xsd) r += "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" ";
  r += "xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><NS1:ToutesLesSallesResponse "
       "xmlns:NS1=\"urn:kaleidochrone:kcsvcw\"><return>";
  for (int i = 1; i <= 10000; ++i)
    r += "<NS1:" + std::string(element) + ">" + std::to_string(i) + "</NS1:" + std::string(element) + ">";
  return r + "</return></NS1:ToutesLesSallesResponse></env:Body></env:Envelope>";
}

// The keys of an answer, in order: the numbers between ">" and "<".
std::vector<uint32_t> ClesDe(const std::string& texte) {
  std::vector<uint32_t> cles;
  for (size_t i = texte.find("<return>"); i != std::string::npos && i < texte.size(); ++i)
    if (texte[i] == '>' && i + 1 < texte.size() && texte[i + 1] >= '0' && texte[i + 1] <= '9')
      cles.push_back(static_cast<uint32_t>(std::stoul(texte.substr(i + 1, 12))));
  return cles;
}

void Conversion(benchmark::State& etat, const kc::TypeFiltreMessagesSvcW& filtre, const char* cle,
                const std::string& attendu) {
  const std::string reponse = ReponseCles("TKcSvcWCleSalle", false);
  std::string sortie;
  for (auto _ : etat) {
    sortie = kc::ConvertirReponse(filtre, reponse);
    benchmark::DoNotOptimize(sortie.data());
  }
  if (sortie != attendu || ClesDe(sortie).size() != 10000) {
    const std::string message = std::string("réponse convertie inattendue (") + cle + ")";
    etat.SkipWithError(message.c_str());
  }
  kc::bench::VerifierResultat(etat, "cles", ClesDe(sortie));
}

void SvcW_ConversionSansTypeSimple(benchmark::State& etat) {
  Conversion(etat, Banc().Serveur.Serveur().Compatibilite().FiltrePourVersion("KcSvcW2014_SansTypeSimple"),
             "sanstypesimple", ReponseCles("unsignedInt", true));
}
void Ancre_ConversionNeutre(benchmark::State& etat) {
  Conversion(etat, kc::FiltreNeutre(), "neutre", ReponseCles("TKcSvcWCleSalle", false));
}

BENCHMARK(SvcW_Post)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_Post)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SvcW_GetWsdl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_GetWsdl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SvcW_ConversionSansTypeSimple)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Ancre_ConversionNeutre)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace banc_serveur_http_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"SvcW_Post/real_time", "Ancre_Post/real_time"},
                     {"SvcW_GetWsdl/real_time", "Ancre_GetWsdl/real_time"},
                     {"SvcW_ConversionSansTypeSimple/real_time", "Ancre_ConversionNeutre/real_time"}})
