// Remote method calls end to end over 127.0.0.1, beside the channel-level
// round trip against the same peer, in the same run:
//  - ours: IServiceEssaiBouclage::Calculer through the generic proxy, the
//    server interlocutor (kind 1), the data client's synchronous send, the
//    frames over 127.0.0.1 and the in-process loopback data server, whose
//    interlocutor runs the call on its service and replies;
//  - anchor: the TCP client channel sends the peer's echo order and waits in
//    the main loop for its reply (framing, the peer's order run and reply,
//    no proxy, interlocutor or connection).
// Prints calls per second and the ratio (ours / anchor).
#include <arpa/inet.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Ratios.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "peer/InterlocuteursBouclage.h"
#include "peer/OrdreEchoBouclage.h"
#include "peer/ServeurDonneesBouclage.h"
#include "platform/BouclePrincipale.h"

namespace {

using namespace kc;

const uint32_t kBouclage = htonl(INADDR_LOOPBACK);

TServeurDonneesBouclage& Serveur() {
  static std::unique_ptr<TServeurDonneesBouclage> serveur = [] {
    InitialiserUnitesCore();
    InitialiserUnitesClientServeur();
    InitialiserUnitesBouclage();
    auto s = std::make_unique<TServeurDonneesBouclage>(7);
    s->SetEcoute(kBouclage, 0);
    s->Activer(true);
    return s;
  }();
  return *serveur;
}

template <class F>
bool Tourner(F fini) {
  auto& boucle = platform::TBouclePrincipale::Instance();
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!fini() && std::chrono::steady_clock::now() < fin)
    if (!boucle.TraiterUnMessage()) boucle.AttendreMessage();
  return fini();
}

void BM_AppelDistant(benchmark::State& state) {
  TServeurDonneesBouclage& serveur = Serveur();
  Intf<IGestionnaireInterlocuteurs> gestionnaire =
      NouvelleInterface<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                     Intf<IInterface>(gestionnaire.get()));
  auto client = std::make_unique<TNvClientDonnees>();
  client->SetGenreProduit(PNV_KC);
  client->SetVersionApplication({10, 0, 0, 1});
  Intf<IInterlocuteur> interlocuteur;
  CreerInterlocuteurServeur(1, {Intf<ICommuniquantReseau>(static_cast<ICommuniquantReseau*>(client.get()))},
                            interlocuteur, 0);
  gestionnaire->AjouterInterlocuteur({1}, interlocuteur);
  client->ConnecterTcp("127.0.0.1", std::to_string(serveur.PortEcoute()));
  TListeProxiesServicesInvocables* liste = nullptr;
  if (!Tourner([&] { return !client->VersionServeur().Numeros.empty(); }) ||
      !(liste = interlocuteur->GetListeProxies())) {
    state.SkipWithError("connexion");
  } else {
    Intf<IServiceEssaiBouclage> service = liste->GetService<IServiceEssaiBouclage>();
    std::string t;
    for (auto _ : state) {
      int32_t n = 3;
      benchmark::DoNotOptimize(service->Calculer(1, "abc", t, n));
    }
    state.counters["appels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  gestionnaire->ViderInterlocuteurs();
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  interlocuteur = nullptr;
  client.reset();
}

void BM_AncreOrdreCanal(benchmark::State& state) {
  TServeurDonneesBouclage& serveur = Serveur();
  TCommunicationTcpClient client;
  client.SetAttenteApresArretImminent(0);
  client.SetAdresseDistant("127.0.0.1");
  client.SetPortDistant(std::to_string(serveur.PortEcoute()));
  int reponses = 0;
  client.OnReceptionReponseOrdre = [&](const TypeInfosEchange&, const std::string&, const uint8_t*, uint32_t) {
    ++reponses;
  };
  if (!client.Activer(true) || !Tourner([&] { return client.IdentConnexionDirecte() != 0; })) {
    state.SkipWithError("connexion");
    return;
  }
  TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(nullptr);
  o->Nombre = 3;
  o->Texte = "abc";
  auto& boucle = platform::TBouclePrincipale::Instance();
  for (auto _ : state) {
    const int attendu = reponses + 1;
    std::vector<uint8_t> octets = EcrireRequeteOrdre(*o, true, nullptr);
    client.EnvoyerOrdreReseau(client.DuClient(0), TypeChaineCourte128("TOrdreEchoBouclage"), 0, 1, octets);
    while (reponses < attendu) boucle.TraiterMessage();
  }
  state.counters["appels/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  client.Desactiver(MDA_Aucun, true);
}

}  // namespace

BENCHMARK(BM_AppelDistant)->UseRealTime();
BENCHMARK(BM_AncreOrdreCanal)->UseRealTime();

KC_BENCHMARK_MAIN_AVEC_RATIOS({{"BM_AppelDistant/real_time", "BM_AncreOrdreCanal/real_time"}})
