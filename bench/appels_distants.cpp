// Remote method calls end to end over 127.0.0.1, beside the channel-level
// round trip against the same peer, in the same run:
//  - ours: IServiceEssaiBouclage::Calculer through the generic proxy, the
//    server interlocutor (kind 1), the data client's synchronous send, the
//    frames over 127.0.0.1 and the in-process loopback data server, whose
//    interlocutor runs the call on its service and replies;
//  - anchor: the TCP client channel sends the peer's echo order and waits in
//    the main loop for its reply (framing, the peer's order run and reply,
//    no proxy, interlocutor or connection).
// Prints calls per second and the ratio (ours / anchor). The pair checks
// what the peer answered to the last call: ours must answer the service's
// result (A + N + the length of S, S followed by "!", N doubled), and both
// hand over the number and the text the peer received (ours read back from
// that result, the anchor's from its echo reply).
//
// Room renames end to end beside the same remote call, as the anchor:
// IServiceSalle::ModifierNom through the remote proxies of the product's
// base (TProxiesServicesDistantsClientKC), the frames, an in-process loopback
// data server serving its demo base as its data server (the real room
// service in a real transaction, the "MA" command appended to its file, the
// notification sent before the reply), the notification applied to the
// client's copy, then the reply. Prints renames per second and the ratio
// (renames / remote calls).
#include <arpa/inet.h>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Ratios.h"
#include "modes/BaseServiceWeb.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/ProxiesBaseCliente.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/BinaryFormatter.h"
#include "model/InitialisationModel.h"
#include "model/Ressources.h"
#include "model/services/Ressource_idl.h"
#include "netbase/Commandes.h"
#include "peer/DonneesBouclage.h"
#include "peer/FixtureBouclage.h"
#include "peer/InterlocuteursBouclage.h"
#include "peer/OrdreEchoBouclage.h"
#include "peer/ServeurDonneesBouclage.h"
#include "platform/BouclePrincipale.h"

namespace {
namespace banc_appels_distants {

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

// Nobody connected on the client's copy.
class TPersonne : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  TPersonne() : TImplemente(true) {}
  uint32_t GetNumeroUtilisateur() override { return 0; }
};

class TInstanciateurCopie : public TCustomInstanciateurBaseKC {
 public:
  TInstanciateurCopie() : TCustomInstanciateurBaseKC(false) {}
  Intf<IInterface> GetInterlocuteur() override { return nullptr; }
  bool AvecPublication() override { return false; }
};

// A data client of a peer of the process, registered as kind 1 (and 8).
struct TClient {
  Intf<IGestionnaireInterlocuteurs> gestionnaire =
      NouvelleInterface<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  std::unique_ptr<TNvClientDonnees> client = std::make_unique<TNvClientDonnees>();
  Intf<IInterlocuteur> interlocuteur;

  bool Connecter(uint16_t port) {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       Intf<IInterface>(gestionnaire.get()));
    client->SetGenreProduit(PNV_KC);
    client->SetVersionApplication({10, 0, 0, 1});
    CreerInterlocuteurServeur(1, {Intf<ICommuniquantReseau>(static_cast<ICommuniquantReseau*>(client.get()))},
                              interlocuteur, 0);
    gestionnaire->AjouterInterlocuteur({1, 8}, interlocuteur);
    client->ConnecterTcp("127.0.0.1", std::to_string(port));
    return Tourner([&] { return !client->VersionServeur().Numeros.empty(); });
  }
  ~TClient() {
    if (interlocuteur) interlocuteur->SetContexteSerialisation(nullptr);
    gestionnaire->ViderInterlocuteurs();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    interlocuteur = nullptr;
    client.reset();
  }
};

void BM_AppelsDistants_AppelDistant(benchmark::State& state) {
  TServeurDonneesBouclage& serveur = Serveur();
  TClient c;
  TListeProxiesServicesInvocables* liste = nullptr;
  if (!c.Connecter(serveur.PortEcoute()) || !(liste = c.interlocuteur->GetListeProxies())) {
    state.SkipWithError("connexion");
    return;
  }
  Intf<IServiceEssaiBouclage> service = liste->GetService<IServiceEssaiBouclage>();
  std::string t;
  int32_t n = 3, r = 0;
  for (auto _ : state) {
    n = 3;
    r = service->Calculer(1, "abc", t, n);
    benchmark::DoNotOptimize(&r);
  }
  state.counters["appels/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (bench::Verifier(state, r == 1 + 3 + 3 && t == "abc!" && n == 6, "réponse du service fausse"))
    bench::VerifierResultat(state, "reçu par le pair", std::pair(n / 2, t.substr(0, t.size() - 1)));
}

// The units the peer's base and the client's copy need.
void InitialiserCopie() {
  static const bool fait = [] {
    Serveur();  // the units of the channel and of the peer
    InitialiserUnitesModel();
    InitialiserUnitesNetBase();
    DeclarerInterfacesServicesLocauxKC();
    return true;
  }();
  (void)fait;
}

void BM_RenommageSalle(benchmark::State& state) {
  InitialiserCopie();
  const std::string dossier =
      (std::filesystem::temp_directory_path() / ("bench-renommages-" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  {
    TServeurDonneesBouclage serveur(9);
    serveur.SetEcoute(kBouclage, 0);
    auto donnees = std::make_unique<TDonneesBouclage>(serveur, dossier);
    TFixtureBouclage fixture;
    TClient c;
    if (!PreparerFixtureBouclage(*donnees, 9, fixture) || !serveur.Activer(true) || !c.Connecter(serveur.PortEcoute())) {
      state.SkipWithError("pair");
    } else {
      donnees->DevenirServeurDeDonnees();
      serveur.Connexion(c.client->IdentConnexionDirecte())->Loguee = true;
      // The client's copy, as a download gives it.
      TPossede<TBaseXiKC> xi = TBaseXiKC::Creer(0, NouvelleInterface<IGestionUtilisateurConnecte, TPersonne>());
      TPossede<TNetBaseKC> copie(Nouveau<TNetBaseKC>(
          0, xi.get(), 0,
          Intf<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(Nouveau<TInstanciateurCopie>())),
          nullptr));
      copie->SetProduitFichier(4);
      copie->SetVersionFichier(copie->GetVersionCourante(), false);
      const std::vector<uint8_t> octets = donnees->FluxBase();
      TMemoryStream flux(octets.data(), octets.size());
      TBinaryFormatterWithSize f(TEncodage::UTF8(), false, &flux);
      std::string entete;
      f.LireString(entete);
      Intf<IResultat> erreurs;
      copie->LireBaseDepuisStream(&f, nullptr, nullptr, erreurs);
      uint32_t salle = 0;
      for (uint32_t n : xi->XiRessource()->GetNumerosArticles())
        if (xi->XiRessource()->Donnees(n)->Genre == TypeGenreRessource::Salle) salle = n;
      if ((erreurs && erreurs->EstErreur()) || salle == 0) {
        state.SkipWithError("copie");
      } else {
        c.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie->GetContexte()));
        TGestionnaireInvocateursMultiplesCS invocateurs;
        {
          TProxiesServicesDistantsClientKC base(c.interlocuteur, &invocateurs);
          Intf<IServiceSalle> salles = base.GetService<IServiceSalle>();
          int64_t i = 0;
          try {
            for (auto _ : state) {
              // Names no other room of the fixture holds.
              const std::string nom = "Renommage " + std::to_string(++i);
              salles->ModifierNom(salle, nom);
              if (xi->XiRessource()->Donnees(salle)->Nom != nom) {
                state.SkipWithError("copie non à jour au retour");
                break;
              }
            }
          } catch (const std::exception& e) {
            state.SkipWithError(e.what());
          }
          salles = nullptr;
          base.Vider();
        }
        if (TListeProxiesServicesInvocables* l = c.interlocuteur->GetListeProxies()) l->Vider();
        c.interlocuteur->SetContexteSerialisation(nullptr);
      }
      copie.reset();
      xi.reset();
    }
    state.counters["renommages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    serveur.Desactiver(MDA_Aucun, true);
    donnees.reset();
  }
  std::filesystem::remove_all(dossier);
}

void BM_AncreOrdreCanal(benchmark::State& state) {
  TServeurDonneesBouclage& serveur = Serveur();
  TCommunicationTcpClient client;
  client.SetAttenteApresArretImminent(0);
  client.SetAdresseDistant("127.0.0.1");
  client.SetPortDistant(std::to_string(serveur.PortEcoute()));
  int reponses = 0;
  std::vector<uint8_t> gardee;
  bool garder = false;  // the last reply kept, outside the measure
  client.OnReceptionReponseOrdre = [&](const TypeInfosEchange&, const std::string&, const uint8_t* p, uint32_t t) {
    ++reponses;
    if (garder) gardee.assign(p, p + t);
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
  // One call more, its reply kept and read.
  garder = true;
  {
    const int attendu = reponses + 1;
    std::vector<uint8_t> octets = EcrireRequeteOrdre(*o, true, nullptr);
    client.EnvoyerOrdreReseau(client.DuClient(0), TypeChaineCourte128("TOrdreEchoBouclage"), 0, 1, octets);
    while (reponses < attendu) boucle.TraiterMessage();
  }
  TPossede<TOrdreEchoBouclage> reponse = CreerOrdre<TOrdreEchoBouclage>(nullptr);
  try {
    LireReponseOrdre(*reponse, gardee.data(), gardee.size(), nullptr);
    bench::VerifierResultat(state, "reçu par le pair", std::pair(reponse->EchoNombre, reponse->EchoTexte));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  client.Desactiver(MDA_Aucun, true);
}

BENCHMARK(BM_AppelsDistants_AppelDistant)->UseRealTime();
BENCHMARK(BM_AncreOrdreCanal)->UseRealTime();
BENCHMARK(BM_RenommageSalle)->UseRealTime();

}  // namespace banc_appels_distants
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_AppelsDistants_AppelDistant/real_time", "BM_AncreOrdreCanal/real_time"},
                     {"BM_RenommageSalle/real_time", "BM_AppelsDistants_AppelDistant/real_time"}})
