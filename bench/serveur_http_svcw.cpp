// The SOAP endpoint on loopback, keep-alive, one client of 200 requests:
// HeureMinuteEnKcSvcWDuree posted with Basic credentials (authentication,
// action, dispatch, operation, response), and GET of the full WSDL; each
// beside the anchor, a bare Beast responder giving the same bytes. Both sides
// must give the same body as our endpoint gave before the measure.
#include <benchmark/benchmark.h>

#include "bench/BancSvcW.h"
#include "bench/Ratios.h"

namespace {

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

BENCHMARK(SvcW_Post)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_Post)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SvcW_GetWsdl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_GetWsdl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

KC_BENCHMARK_MAIN_AVEC_RATIOS({{"SvcW_Post/real_time", "Ancre_Post/real_time"},
                               {"SvcW_GetWsdl/real_time", "Ancre_GetWsdl/real_time"}})
