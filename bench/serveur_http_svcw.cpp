// The SOAP endpoint on loopback, keep-alive, one client of 200 requests:
// HeureMinuteEnKcSvcWDuree posted with Basic credentials (authentication,
// action, dispatch, operation, response), and GET of the full WSDL; each
// beside the anchor, a bare Beast responder giving the same bytes.
#include <benchmark/benchmark.h>

#include "app/InformationApplication.h"
#include "app/ServicesApplication.h"
#include "bench/BancHttp.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "webservice/KcSvcW_soap.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/ServeurHttpSvcW.h"
#include "webservice/operations/SvcWAdmin.h"

namespace {

using namespace kc::banc;
using namespace std::chrono_literals;

const std::string kCorpsHeureMinute =
    "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
    "<k:HeureMinuteEnKcSvcWDuree xmlns:k=\"urn:kaleidochrone:kcsvcw\"><AHeure>1</AHeure><AMinute>30</AMinute>"
    "</k:HeureMinuteEnKcSvcWDuree></e:Body></e:Envelope>";

// "SPR:secret"
const std::string kPost = "POST /kc/Admin HTTP/1.1\r\nHost: banc\r\nAuthorization: Basic U1BSOnNlY3JldA==\r\n"
                          "Content-Type: application/soap+xml; charset=utf-8; "
                          "action=\"urn:KcSvcW2014:IKcSvcWAdmin#HeureMinuteEnKcSvcWDuree\"\r\nContent-Length: " +
                          std::to_string(kCorpsHeureMinute.size()) + "\r\n\r\n" + kCorpsHeureMinute;
const std::string kGet = "GET /kc/wsdl HTTP/1.1\r\nHost: banc\r\n\r\n";

struct TRappel : kc::TImplemente<kc::TObjetInterfacable, kc::ICallbackServeurHttpSvcW> {
  void ServiceWebDemarre() override {}
  void ServiceWebArrete() override {}
};

// Our endpoint, listening, for the whole program; the bodies it gives.
struct TBanc {
  TBanc() {
    kc::EnregistrerInterfacesSvcW();
    kc::DefinirFabriquesSvcW();
    kc::platform::TBouclePrincipale& boucle = kc::platform::TBouclePrincipale::Instance();
    boucle.SurInactivite = [] { return kc::TServicesApplication::Invoquer(kc::dsiIdle); };
    Tic = boucle.AjouterMinuterie(50ms, [] {}, true);
    Serveur.reset(kc::Nouveau<kc::TServeurHttpSvcW>(kc::NouvelleInterface<kc::ICallbackServeurHttpSvcW, TRappel>()));
    Serveur->SetUrl("http://127.0.0.1:0/kc/");
    kc::TypeLoginChiffre login;
    login.SetValeurEnClair("SPR");
    kc::TypeMotDePasseChiffre mdp;
    mdp.SetValeurEnClair("secret");
    Serveur->DefinirIdentifiants(login, mdp);
    Serveur->SetActif(true);
    TournerJusqua([&] { return Serveur->PortEcoute() != 0; });
    Serveur->SetUrlPublique("http://banc/kc/");
    CorpsPost = Corps(kPost);
    CorpsGet = Corps(kGet);
  }
  std::string Corps(const std::string& requete) {
    std::string corps;
    std::atomic<bool> fait{false};
    std::thread t([&] {
      TClient c(Serveur->PortEcoute(), requete);
      c.Requete(&corps);
      fait = true;
    });
    TournerJusqua([&] { return fait.load(); });
    t.join();
    return corps;
  }
  kc::TPossede<kc::TServeurHttpSvcW> Serveur;
  uint64_t Tic = 0;
  std::string CorpsPost, CorpsGet;
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

void Mesurer(benchmark::State& etat, uint16_t port, const std::string& requete, bool tourner) {
  for (auto _ : etat) {
    std::atomic<int> fini{0};
    std::atomic<bool> echec{false};
    std::vector<std::thread> clients = LancerClients(port, requete, 1, fini, echec);
    if (tourner) TournerJusqua([&] { return fini == 1; });
    for (std::thread& c : clients) c.join();
    if (echec) etat.SkipWithError("a request failed");
  }
  etat.SetItemsProcessed(etat.iterations() * kRequetesParClient);
}

void SvcW_Post(benchmark::State& etat) { Mesurer(etat, Banc().Serveur->PortEcoute(), kPost, true); }
void SvcW_GetWsdl(benchmark::State& etat) { Mesurer(etat, Banc().Serveur->PortEcoute(), kGet, true); }
void Ancre_Post(benchmark::State& etat) {
  TAncre ancre(Banc().CorpsPost, "application/soap+xml; charset=utf-8");
  Mesurer(etat, ancre.Port(), kPost, false);
}
void Ancre_GetWsdl(benchmark::State& etat) {
  TAncre ancre(Banc().CorpsGet, "text/xml; charset=utf-8");
  Mesurer(etat, ancre.Port(), kGet, false);
}

BENCHMARK(SvcW_Post)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_Post)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SvcW_GetWsdl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_GetWsdl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#include "bench/Ratios.h"
KC_BENCHMARK_MAIN_AVEC_RATIOS({{"SvcW_Post/real_time", "Ancre_Post/real_time"},
                               {"SvcW_GetWsdl/real_time", "Ancre_GetWsdl/real_time"}})
