#pragma once
// What the benchmarks of the SOAP endpoint share: the interfaces registered,
// the main loop's idle pass and tick, our endpoint listening on loopback with
// the credentials "SPR" / "secret", and the body it gives a request.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/ServicesApplication.h"
#include "bench/BancHttp.h"
#include "bench/Ratios.h"
#include "core/object/ObjetInterfacable.h"
#include "webservice/KcSvcW_soap.h"
#include "webservice/ServeurHttpSvcW.h"
#include "webservice/operations/SvcWAdmin.h"

namespace kc::banc {

// "SPR:secret"
inline constexpr const char* kAutorisationBanc = "Authorization: Basic U1BSOnNlY3JldA==\r\n";

// A SOAP 1.2 request of an interface's operation at /kc/<chemin>, with its
// credentials line and the operation's parts.
inline std::string PostSoapBanc(const std::string& chemin, const std::string& interface,
                                const std::string& autorisation, const std::string& operation,
                                const std::string& parties) {
  const std::string corps =
      "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
      "<k:" + operation + " xmlns:k=\"urn:kaleidochrone:kcsvcw\">" + parties + "</k:" + operation +
      "></e:Body></e:Envelope>";
  return "POST /kc/" + chemin + " HTTP/1.1\r\nHost: banc\r\n" + autorisation +
         "Content-Type: application/soap+xml; charset=utf-8; "
         "action=\"urn:KcSvcW2014:" + interface + "#" + operation + "\"\r\nContent-Length: " +
         std::to_string(corps.size()) + "\r\n\r\n" + corps;
}

class TServeurSvcWBanc {
 public:
  TServeurSvcWBanc() {
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    platform::TBouclePrincipale& boucle = platform::TBouclePrincipale::Instance();
    boucle.SurInactivite = [] { return TServicesApplication::Invoquer(dsiIdle); };
    FTic = boucle.AjouterMinuterie(std::chrono::milliseconds(50), [] {}, true);
    FServeur.reset(Nouveau<TServeurHttpSvcW>(NouvelleInterface<ICallbackServeurHttpSvcW, TRappel>()));
    FServeur->SetUrl("http://127.0.0.1:0/kc/");
    TypeLoginChiffre login;
    login.SetValeurEnClair("SPR");
    TypeMotDePasseChiffre mdp;
    mdp.SetValeurEnClair("secret");
    FServeur->DefinirIdentifiants(login, mdp);
    FServeur->SetActif(true);
    TournerJusqua([&] { return FServeur->PortEcoute() != 0; });
    FServeur->SetUrlPublique("http://banc/kc/");
  }
  uint16_t Port() const { return FServeur->PortEcoute(); }
  TServeurHttpSvcW& Serveur() { return *FServeur; }
  // The body our endpoint answers the request (empty when it failed).
  std::string Corps(const std::string& requete) {
    std::string corps;
    std::atomic<bool> fait{false};
    std::thread t([&] {
      TClient c(Port(), requete);
      if (!c.Requete(&corps)) corps.clear();
      fait = true;
      // Wakes the main loop, which waits for a message: the end is seen now,
      // not at its next timer.
      platform::TBouclePrincipale::Instance().Poster([] {});
    });
    TournerJusqua([&] { return fait.load(); });
    t.join();
    return corps;
  }

 private:
  struct TRappel : TImplemente<TObjetInterfacable, ICallbackServeurHttpSvcW> {
    void ServiceWebDemarre() override {}
    void ServiceWebArrete() override {}
  };
  TPossede<TServeurHttpSvcW> FServeur;
  uint64_t FTic = 0;
};

// The body our endpoint gives `post`, asked once before any measure; the
// run stops (the start of that body on standard error) when `attendu`
// refuses it.
template <class Attendu>
std::string CorpsVerifieBanc(TServeurSvcWBanc& serveur, const std::string& post, Attendu&& attendu) {
  std::string corps = serveur.Corps(post);
  if (corps.empty() || !attendu(corps)) {
    std::fprintf(stderr, "réponse inattendue : %.500s\n", corps.c_str());
    std::abort();
  }
  return corps;
}

// Each client's last body, under `cle`, against `reference`: the body our
// side gave before the measure.
template <class Etat>
void VerifierCorpsBanc(Etat& etat, const std::string& cle, const std::vector<std::string>& corps,
                       const std::string& reference, const char* fichier = __builtin_FILE()) {
  kc::bench::VerifierResultat(etat, cle, std::vector<std::string>(corps.size(), reference), fichier);
  kc::bench::VerifierResultat(etat, cle, corps, fichier);
}

}  // namespace kc::banc
