// The client-server connection (data client, interlocutors) against the
// loopback data server in the test's process, on 127.0.0.1 and a free port.
// Every wait has a deadline (TournerJusqua, or the connection's own limit).
#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ActionDifferee.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/Interlocuteurs.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/Resultat.h"
#include "peer/InterlocuteursBouclage.h"
#include "peer/OrdreEchoBouclage.h"
#include "peer/ServeurDonneesBouclage.h"
#include "platform/BouclePrincipale.h"
#include "platform/PartageLectures.h"
#include "platform/Reseau.h"
#include "platform/Sockets.h"
#include "tests/commun/Boucle.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_peer_connexion_client_serveur {

using namespace kc;
using namespace kc::essai;
using std::chrono::milliseconds;

namespace {

const uint32_t kBouclage = htonl(INADDR_LOOPBACK);
constexpr uint32_t kS = 42;

// What the test orders saw, in order.
std::vector<std::string>& Traces() {
  static std::vector<std::string> t;
  return t;
}

// An order that doubles its number on the side that runs it; its reply
// read as a new order records the double.
class TOrdreEssaiConnexion : public TOrdreReseau {
  KC_CLASSE(TOrdreEssaiConnexion, TOrdreReseau)

 public:
  using TOrdreReseau::TOrdreReseau;
  void EcrireRequete(IFormatter* f) override {
    NoterPartage("requête écrite");
    f->EcrireInteger(Nombre);
  }
  void LireRequete(IFormatter* f) override { f->LireInteger(Nombre); }
  void EcrireReponse(IFormatter* f) override {
    TOrdreReseau::EcrireReponse(f);
    f->EcrireInteger(Double);
  }
  void LireReponse(IFormatter* f) override {
    NoterPartage("réponse lue");
    TOrdreReseau::LireReponse(f);
    f->LireInteger(Double);
  }
  void Executer(Intf<IResultat>& resultat) override {
    resultat = nullptr;
    NoterPartage("exécuté");
    Double = Nombre * 2;
    Traces().push_back("exécuté " + std::to_string(Nombre));
  }
  void TraiterReponse(Intf<IResultat>& resultat) override {
    resultat = nullptr;
    Traces().push_back("réponse " + std::to_string(Double));
  }
  int32_t Nombre = 0;
  int32_t Double = 0;

 private:
  // With the main thread's data shared, whether each step holds it.
  static void NoterPartage(const std::string& etape) {
    if (platform::TPartageLectures::Actif())
      Traces().push_back(etape + (platform::TPartageLectures::DetenuIci() ? ", données tenues" : ", données cédées"));
  }
};

// A modification command of the network base: records its number, or fails.
class TCommandeModifEssai : public TImplemente<TCommandeReseau, ICommandeModification> {
  KC_CLASSE(TCommandeModifEssai, TCommandeReseau)

 public:
  using TImplemente::TImplemente;
  void EcrireRequete(IFormatter* f) override { f->EcrireInteger(Nombre); }
  void LireRequete(IFormatter* f) override { f->LireInteger(Nombre); }
  void Executer(Intf<IResultat>& resultat) override {
    resultat = nullptr;
    if (Nombre < 0) throw Exception("commande en échec");
    Traces().push_back("commande " + std::to_string(Nombre));
  }
  int32_t Nombre = 0;
};

class ConnexionClientServeurEssai : public testing::Test {
 protected:
  ConnexionClientServeurEssai() : serveur(kS) {}

  void SetUp() override {
    InitialiserUnitesCore();
    InitialiserUnitesClientServeur();
    InitialiserUnitesBouclage();
    TObjetSerialisable::GarantirMetaInfoClasse<TOrdreEssaiConnexion>();
    DeclarerOrdreRecevable<TOrdreEssaiConnexion>();
    DeclarerOrdreRecevable<TCommandeModifEssai>();
    Traces().clear();
    serveur.SetEnregistrer(true);
    serveur.Journal = [this](const std::string& l) { journalServeur.push_back(l); };
    serveur.SetEcoute(kBouclage, 0);
    ASSERT_TRUE(serveur.Activer(true)) << serveur.ErreurActivation();
    gestionnaire = NouvelleInterface<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       Intf<IInterface>(gestionnaire.get()));
    client = std::make_unique<TNvClientDonnees>();
    client->SetGenreProduit(PNV_KC);
    client->SetVersionApplication({10, 0, 3, 2});
    client->ClientTcp()->SetAttenteApresArretImminent(0);
    client->Journal = [this](const std::string& l) { journalClient.push_back(l); };
    CreerInterlocuteurServeur(1, {Intf<ICommuniquantReseau>(static_cast<ICommuniquantReseau*>(client.get()))},
                              interlocuteur, 0);
    gestionnaire->AjouterInterlocuteur({1}, interlocuteur);
  }

  void TearDown() override {
    gestionnaire->ViderInterlocuteurs();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    interlocuteur = nullptr;
    client.reset();
    RetirerOrdreRecevable(&TOrdreEssaiConnexion::ClasseInfo());
    RetirerOrdreRecevable(&TCommandeModifEssai::ClasseInfo());
  }

  // Connects by TCP and waits for the server's announcement.
  void Connecter() {
    client->ConnecterTcp("127.0.0.1", std::to_string(serveur.PortEcoute()));
    ASSERT_TRUE(TournerJusqua([&] { return !client->VersionServeur().Numeros.empty(); }))
        << "pas d'annonce du serveur";
    ASSERT_TRUE(client->TcpActif());
  }

  TPossede<TOrdreEssaiConnexion> Ordre(int32_t nombre) {
    TPossede<TOrdreEssaiConnexion> o = CreerOrdre<TOrdreEssaiConnexion>(Intf<IInterface>(interlocuteur.get()));
    o->Nombre = nombre;
    return o;
  }

  // The number of orders of the class that reached the server.
  size_t Arrives(const std::string& classe) const {
    size_t n = 0;
    for (int32_t c = 1; c < 10; ++c)
      if (const TArriveesConnexion* a = serveur.Arrivees(c))
        for (const TArriveeBouclage& o : a->Ordres)
          if (o.Ordre == CM_ENVOYER_OrdreReseau && o.Classe == classe) ++n;
    return n;
  }

  bool JournalServeurContient(const std::string& texte) const {
    for (const std::string& l : journalServeur)
      if (l.find(texte) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> journalServeur;
  std::vector<std::string> journalClient;
  TServeurDonneesBouclage serveur;
  Intf<IGestionnaireInterlocuteurs> gestionnaire;
  std::unique_ptr<TNvClientDonnees> client;
  Intf<IInterlocuteur> interlocuteur;
};

TEST_F(ConnexionClientServeurEssai, OrdreSynchroneRecoitSaReponse) {
  Connecter();
  for (int32_t n : {21, 5}) {
    auto o = Ordre(n);
    Intf<IResultat> r;
    o->Traiter(TComportementSynchrone::Classe(), 0, r);
    EXPECT_FALSE(r);
    EXPECT_EQ(o->Double, 2 * n);
  }
  EXPECT_EQ(client->NombreOrdresEnAttente(), 0u);
  EXPECT_FALSE(client->EnvoiSynchroneEnCours());
}

// With the main thread's data shared with readers: the order is written
// with the data held, a reader waiting for its share runs while the order
// goes and awaits its reply, and the reply is read with the data held again;
// so after a limit passed. The data server's run of the order (here on the
// same loop) takes it back like any message.
TEST_F(ConnexionClientServeurEssai, OrdreSynchroneLaisseLireLesLecteursJusquASaReponse) {
  Connecter();
  platform::TPartageLectures::Activer();
  struct TFin {
    ~TFin() { platform::TPartageLectures::Desactiver(); }
  } fin;
  std::atomic<bool> parti{false}, lu{false};
  std::thread lecteur([&] {
    parti = true;
    const platform::TPartageLectures::TLecture lecture;
    lu = true;
  });
  // The reader waits for its share before the order goes: a writer's giving
  // up hands the lock to the readers waiting then.
  while (!parti) std::this_thread::yield();
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_FALSE(lu.load());
  auto o = Ordre(21);
  Intf<IResultat> r;
  o->Traiter(TComportementSynchrone::Classe(), 0, r);
  lecteur.join();
  EXPECT_TRUE(lu.load());
  EXPECT_EQ(o->Double, 42);
  EXPECT_EQ(Traces(), (std::vector<std::string>{"requête écrite, données tenues", "exécuté, données tenues",
                                                "exécuté 21", "réponse lue, données tenues"}));
  EXPECT_TRUE(platform::TPartageLectures::DetenuIci());

  client->SetDelaiMaxAttente(milliseconds(300));
  serveur.DefinirCrochet("TOrdreEssaiConnexion", TServeurDonneesBouclage::RetenirReponse());
  auto perdu = Ordre(1);
  EXPECT_THROW(client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, perdu.get()),
               Exception);
  EXPECT_TRUE(platform::TPartageLectures::DetenuIci());
  EXPECT_FALSE(client->TcpActif());
}

TEST_F(ConnexionClientServeurEssai, EnvoiSynchroneDepuisLAttenteDonneLeConflitSansRienEnvoyer) {
  Connecter();
  client->SetDelaiMaxAttente(milliseconds(600));
  serveur.DefinirCrochet("TOrdreEssaiConnexion", TServeurDonneesBouclage::RetenirReponse());
  Intf<IResultat> conflit;
  auto second = Ordre(2);
  const uint64_t id = platform::TBouclePrincipale::Instance().AjouterMinuterie(
      milliseconds(50), [&] { second->Traiter(TComportementSynchrone::Classe(), 0, conflit); }, false);
  auto premier = Ordre(1);
  Intf<IResultat> r;
  EXPECT_THROW(premier->Traiter(TComportementSynchrone::Classe(), 0, r), Exception);
  platform::TBouclePrincipale::Instance().SupprimerMinuterie(id);
  ASSERT_TRUE(conflit);
  EXPECT_TRUE(conflit->EstErreur());
  EXPECT_EQ(conflit->GetMessage(),
            "Données techniques à transmettre au SAV :\r\nConflit d'ordres réseau :\r\n"
            "1 : TOrdreEssaiConnexion\r\n2 : TOrdreEssaiConnexion");
  EXPECT_EQ(Arrives("TOrdreEssaiConnexion"), 1u);
}

// A piece of work that puts its sends off (a request of the web service run
// among the messages of another's wait): its sends, synchronous or not, raise
// EEnvoiDiffere before anything leaves, and the piece, with those enclosing
// it, is marked. Without a send waiting, the same piece sends.
TEST_F(ConnexionClientServeurEssai, EnvoiDUnePieceQuiDiffereSansRienEnvoyerPendantUneAttente) {
  Connecter();
  bool tourne = false;
  serveur.DefinirCrochet("TOrdreEssaiConnexion", [&](TOrdreReseau& ordre, int32_t) {
    auto& o = dynamic_cast<TOrdreEssaiConnexion&>(ordre);
    o.Double = o.Nombre * 2;
    // The first order's reply leaves once the timer below ran in its wait.
    if (o.Nombre == 1) EXPECT_TRUE(TournerJusqua([&] { return tourne; }));
    return TSuiteOrdre::Repondre;
  });
  struct TVu {
    bool Synchrone = false, Asynchrone = false, Englobante = false, Interieure = false;
    int EnAttente = -1;
  } vu;
  auto second = Ordre(2);
  auto troisieme = Ordre(3);
  bool dansAttente = false;
  const uint64_t id = platform::TBouclePrincipale::Instance().AjouterMinuterie(
      milliseconds(1),
      [&] {
        dansAttente = client->EnvoiSynchroneEnCours();
        vu.EnAttente = TSuiviEnvois::EnvoisEnAttente();
        EXPECT_EQ(TSuiviEnvois::Courant(), nullptr) << "la pièce qui attend est visible";
        TSuiviEnvois englobante(true);
        {
          TSuiviEnvois interieure;  // inherits the putting off
          Intf<IResultat> r;
          try {
            client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, second.get());
          } catch (const EEnvoiDiffere&) {
            vu.Synchrone = true;
          }
          vu.Interieure = interieure.Differe();
        }
        Intf<IResultat> r;
        try {
          client->EnvoyerOrdreAsynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, troisieme.get());
        } catch (const EEnvoiDiffere&) {
          vu.Asynchrone = true;
        }
        vu.Englobante = englobante.Differe();
        tourne = true;
      },
      false);
  auto premier = Ordre(1);
  Intf<IResultat> r;
  {
    TSuiviEnvois piece;
    client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, premier.get());
    EXPECT_FALSE(piece.Differe());
  }
  platform::TBouclePrincipale::Instance().SupprimerMinuterie(id);
  ASSERT_TRUE(dansAttente) << "la minuterie n'a pas tourné pendant l'attente";
  EXPECT_EQ(vu.EnAttente, 1);
  EXPECT_TRUE(vu.Synchrone);
  EXPECT_TRUE(vu.Asynchrone);
  EXPECT_TRUE(vu.Interieure);
  EXPECT_TRUE(vu.Englobante);
  EXPECT_EQ(premier->Double, 2);
  EXPECT_EQ(Arrives("TOrdreEssaiConnexion"), 1u);
  EXPECT_EQ(TSuiviEnvois::EnvoisEnAttente(), 0);
  // No send waits now: the same kind of piece sends.
  TSuiviEnvois piece(true);
  client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, second.get());
  EXPECT_FALSE(piece.Differe());
  EXPECT_EQ(second->Double, 4);
  EXPECT_EQ(Arrives("TOrdreEssaiConnexion"), 2u);
}

// An unknown outcome is counted by the piece whose send it was and those
// around it, never by a piece waiting while the messages ran.
TEST_F(ConnexionClientServeurEssai, IssueInconnueCompteeParSaPieceSeule) {
  Connecter();
  bool tourne = false;
  serveur.DefinirCrochet("TOrdreEssaiConnexion", [&](TOrdreReseau& ordre, int32_t) {
    auto& o = dynamic_cast<TOrdreEssaiConnexion&>(ordre);
    o.Double = o.Nombre * 2;
    EXPECT_TRUE(TournerJusqua([&] { return tourne; }));
    return TSuiteOrdre::Repondre;
  });
  uint64_t issuesPieceDuMessage = 0;
  const uint64_t id = platform::TBouclePrincipale::Instance().AjouterMinuterie(
      milliseconds(1),
      [&] {
        TSuiviEnvois pieceDuMessage;
        try {
          LeverIssueInconnue(TCauseIssueInconnue::DelaiDepasse, "TAutreOrdre");
        } catch (const EIssueInconnue&) {
        }
        issuesPieceDuMessage = pieceDuMessage.IssuesInconnues();
        tourne = true;
      },
      false);
  TSuiviEnvois englobante;
  {
    TSuiviEnvois piece;
    auto o = Ordre(1);
    Intf<IResultat> r;
    client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, o.get());
    platform::TBouclePrincipale::Instance().SupprimerMinuterie(id);
    EXPECT_EQ(issuesPieceDuMessage, 1u);
    EXPECT_EQ(piece.IssuesInconnues(), 0u);
    // Its own unknown outcome: counted, with its cause, here and around.
    serveur.DefinirCrochet("TOrdreEssaiConnexion", TServeurDonneesBouclage::FermerLaConnexion());
    auto perdu = Ordre(2);
    EXPECT_THROW(
        client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, perdu.get()),
        EIssueInconnue);
    EXPECT_EQ(piece.IssuesInconnues(), 1u);
    EXPECT_EQ(piece.DerniereCause(), TCauseIssueInconnue::LiaisonPerdue);
  }
  EXPECT_EQ(englobante.IssuesInconnues(), 1u);
}

TEST_F(ConnexionClientServeurEssai, AttenteSansReponseLimiteeDesactiveLaLiaison) {
  Connecter();
  client->SetDelaiMaxAttente(milliseconds(300));
  serveur.DefinirCrochet("TOrdreEssaiConnexion", TServeurDonneesBouclage::RetenirReponse());
  auto o = Ordre(1);
  Intf<IResultat> r;
  try {
    client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, o.get());
    ADD_FAILURE() << "pas d'exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), kMsgPerteConnexion);
  }
  EXPECT_FALSE(client->TcpActif());
  EXPECT_EQ(client->NombreOrdresEnAttente(), 0u);
  EXPECT_FALSE(client->EnvoiSynchroneEnCours());
}

// The limit passes while a change is put off behind the waiting one: the
// waiting one gets its unknown outcome, and the put-off one, run again, fails
// at once without anything leaving (the link was deactivated) instead of
// waiting a limit of its own. The messages kept running during the wait.
TEST_F(ConnexionClientServeurEssai, LimiteDepasseeEchoueAussiLeChangementDiffere) {
  Connecter();
  client->SetDelaiMaxAttente(milliseconds(300));
  serveur.DefinirCrochet("TOrdreEssaiConnexion", TServeurDonneesBouclage::RetenirReponse());
  auto premier = Ordre(1);
  auto second = Ordre(2);
  bool differe = false;
  int messagesPendantLAttente = 0;
  auto envoyerSecond = [&] {
    TSuiviEnvois piece(true);
    Intf<IResultat> r;
    client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, second.get());
  };
  auto& boucle = platform::TBouclePrincipale::Instance();
  const uint64_t id = boucle.AjouterMinuterie(
      milliseconds(1),
      [&] {
        if (!client->EnvoiSynchroneEnCours()) return;
        ++messagesPendantLAttente;
        if (differe) return;
        try {
          envoyerSecond();
        } catch (const EEnvoiDiffere&) {
          differe = true;
        }
      },
      true);
  try {
    TSuiviEnvois piece(true);
    Intf<IResultat> r;
    client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, premier.get());
    ADD_FAILURE() << "pas d'exception";
  } catch (const EIssueInconnue& e) {
    EXPECT_EQ(e.Cause(), TCauseIssueInconnue::DelaiDepasse);
  }
  boucle.SupprimerMinuterie(id);
  ASSERT_TRUE(differe) << "le second changement n'a pas été tenté pendant l'attente";
  EXPECT_GT(messagesPendantLAttente, 1);
  EXPECT_EQ(TSuiviEnvois::EnvoisEnAttente(), 0);
  // Run again now that no send waits: it fails before anything leaves.
  try {
    envoyerSecond();
    ADD_FAILURE() << "pas d'exception";
  } catch (const EIssueInconnue&) {
    ADD_FAILURE() << "le second changement est parti et a attendu";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), kMsgPerteConnexion);
  }
  EXPECT_EQ(Arrives("TOrdreEssaiConnexion"), 1u);
  EXPECT_FALSE(client->EnvoiSynchroneEnCours());
  EXPECT_EQ(client->NombreOrdresEnAttente(), 0u);
}

TEST_F(ConnexionClientServeurEssai, FermetureParLeServeurPendantLAttente) {
  Connecter();
  serveur.DefinirCrochet("TOrdreEssaiConnexion", TServeurDonneesBouclage::FermerLaConnexion());
  auto o = Ordre(1);
  Intf<IResultat> r;
  try {
    client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, o.get());
    ADD_FAILURE() << "pas d'exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Erreur réseau : probablement dûe à une perte de connexion");
  }
  EXPECT_EQ(client->NombreOrdresEnAttente(), 0u);
  EXPECT_FALSE(client->TcpActif());
}

// An order that left and got no reply may have run on the data server: the
// send raises EIssueInconnue with its cause (the message stays the one
// callers have always been shown) and counts it.
static void VerifierIssueInconnue(TNvClientDonnees& client, TOrdreEssaiConnexion& o, TCauseIssueInconnue cause) {
  const uint64_t avant = IssuesInconnues().Nombre;
  Intf<IResultat> r;
  try {
    client.EnvoyerOrdreSynchrone(TCP, {client.IdentConnexionDirecte(), GE_Unique}, r, 0, &o);
    ADD_FAILURE() << "pas d'exception";
  } catch (const EIssueInconnue& e) {
    EXPECT_EQ(e.Message(), kMsgPerteConnexion);
    EXPECT_EQ(e.Cause(), cause);
    EXPECT_EQ(e.NomOrdre(), "TOrdreEssaiConnexion");
  } catch (const Exception& e) {
    ADD_FAILURE() << "issue connue : " << e.Message();
  }
  EXPECT_EQ(IssuesInconnues().Nombre, avant + 1);
  EXPECT_EQ(IssuesInconnues().DerniereCause, cause);
  EXPECT_FALSE(client.TcpActif());
  EXPECT_EQ(client.NombreOrdresEnAttente(), 0u);
  EXPECT_FALSE(client.EnvoiSynchroneEnCours());
}

TEST_F(ConnexionClientServeurEssai, LiaisonFermeePendantLAttenteIssueInconnue) {
  Connecter();
  serveur.DefinirCrochet("TOrdreEssaiConnexion", TServeurDonneesBouclage::FermerLaConnexion());
  auto o = Ordre(1);
  VerifierIssueInconnue(*client, *o, TCauseIssueInconnue::LiaisonPerdue);
}

TEST_F(ConnexionClientServeurEssai, DelaiDepassePendantLAttenteIssueInconnue) {
  Connecter();
  client->SetDelaiMaxAttente(milliseconds(60000));
  serveur.DefinirCrochet("TOrdreEssaiConnexion", [](TOrdreReseau&, int32_t) {
    // Past the limit without waiting: the loop's clock moves once the wait runs.
    auto& boucle = platform::TBouclePrincipale::Instance();
    boucle.Poster([&boucle] { boucle.AvancerHorloge(milliseconds(60001)); });
    return TSuiteOrdre::Retenir;
  });
  auto o = Ordre(1);
  VerifierIssueInconnue(*client, *o, TCauseIssueInconnue::DelaiDepasse);
}

// Sets the main loop back to running when a test that stopped it ends.
struct TRepriseBoucle {
  ~TRepriseBoucle() { platform::TBouclePrincipale::Instance().Reprendre(); }
};

// The stop arrives while the data server runs the change: the wait goes on
// for the reply, which comes, and the change is answered.
TEST_F(ConnexionClientServeurEssai, ArretPendantLAttenteLaisseVenirLaReponse) {
  Connecter();
  TRepriseBoucle reprise;
  auto& boucle = platform::TBouclePrincipale::Instance();
  serveur.DefinirCrochet("TOrdreEssaiConnexion", [&](TOrdreReseau& ordre, int32_t) {
    // The quit request is handled here, before the data server answers.
    boucle.DemanderFin();
    EXPECT_TRUE(TournerJusqua([&] { return boucle.Termine(); })) << "arrêt non traité";
    auto& o = dynamic_cast<TOrdreEssaiConnexion&>(ordre);
    o.Double = o.Nombre * 2;
    return TSuiteOrdre::Repondre;
  });
  const uint64_t avant = IssuesInconnues().Nombre;
  auto o = Ordre(21);
  Intf<IResultat> r;
  EXPECT_NO_THROW(client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, o.get()));
  EXPECT_TRUE(boucle.Termine());
  EXPECT_FALSE(r);
  EXPECT_EQ(o->Double, 42);
  EXPECT_EQ(IssuesInconnues().Nombre, avant);
  EXPECT_TRUE(client->TcpActif());
  EXPECT_FALSE(client->EnvoiSynchroneEnCours());
}

// The stop arrives and the reply never comes: the wait ends once the grace
// after the stop has run out (on the loop's clock), long before its own
// limit, the link is dropped and the cause is the stop.
TEST_F(ConnexionClientServeurEssai, ArretPendantLAttenteBorneParLaGrace) {
  Connecter();
  TRepriseBoucle reprise;
  auto& boucle = platform::TBouclePrincipale::Instance();
  client->SetDelaiMaxAttente(milliseconds(300000));
  client->SetDelaiGraceArret(milliseconds(2000));
  serveur.DefinirCrochet("TOrdreEssaiConnexion", [&](TOrdreReseau&, int32_t) {
    boucle.DemanderFin();
    // After the quit is handled, the loop's clock moves past the grace only.
    boucle.Poster([&] { boucle.AvancerHorloge(milliseconds(2001)); });
    return TSuiteOrdre::Retenir;
  });
  const auto debut = boucle.Decalage();
  auto o = Ordre(1);
  Intf<IResultat> r;
  try {
    client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, o.get());
    ADD_FAILURE() << "pas d'exception";
  } catch (const EIssueInconnue& e) {
    EXPECT_EQ(e.Message(), kMsgPerteConnexion);
    EXPECT_EQ(e.Cause(), TCauseIssueInconnue::Arret);
  } catch (const Exception& e) {
    ADD_FAILURE() << "issue connue : " << e.Message();
  }
  EXPECT_TRUE(boucle.Termine());
  EXPECT_LT(boucle.Decalage() - debut, milliseconds(300000));
  EXPECT_EQ(IssuesInconnues().DerniereCause, TCauseIssueInconnue::Arret);
  EXPECT_FALSE(client->TcpActif());
  EXPECT_EQ(client->NombreOrdresEnAttente(), 0u);
}

// Once the program stops, an order cannot leave: the send raises (an empty
// result would read as a success) and nothing reaches the data server.
TEST_F(ConnexionClientServeurEssai, OrdreApresArretLeveSansPartir) {
  Connecter();
  TRepriseBoucle reprise;
  auto& boucle = platform::TBouclePrincipale::Instance();
  boucle.DemanderFin();
  ASSERT_TRUE(TournerJusqua([&] { return boucle.Termine(); })) << "arrêt non traité";
  const uint64_t avant = IssuesInconnues().Nombre;
  auto o = Ordre(1);
  Intf<IResultat> r;
  try {
    client->EnvoyerOrdreSynchrone(TCP, {client->IdentConnexionDirecte(), GE_Unique}, r, 0, o.get());
    ADD_FAILURE() << "pas d'exception";
  } catch (const EIssueInconnue&) {
    ADD_FAILURE() << "l'ordre n'est pas parti : son issue est connue";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), kMsgPerteConnexion);
  }
  EXPECT_FALSE(r);
  EXPECT_EQ(IssuesInconnues().Nombre, avant);
  EXPECT_EQ(client->NombreOrdresEnAttente(), 0u);
  boucle.Reprendre();
  TournerPendant(milliseconds(50));
  EXPECT_EQ(Arrives("TOrdreEssaiConnexion"), 0u);
}

// A link whose connection attempt failed stays active with no socket until
// someone deactivates it: a synchronous send there gets no reply and must fail
// at once, not wait for the time limit (which would also drop the link).
TEST_F(ConnexionClientServeurEssai, EnvoiSurLiaisonNonConnecteeEchoueSansAttendre) {
  uint16_t portFerme = 0;
  {
    platform::TEcouteurTcp ecoute(platform::TBouclePrincipale::Instance());
    ecoute.Ecouter(kBouclage, 0);
    portFerme = ecoute.Port();
  }  // closed: nobody listens there any more
  client->SetDelaiMaxAttente(milliseconds(2000));
  client->ConnecterTcp("127.0.0.1", std::to_string(portFerme));
  ASSERT_TRUE(TournerJusqua([&] { return !client->ClientTcp()->SocketConnexion()->Ouvert(); }))
      << "la tentative de connexion n'a pas échoué";
  ASSERT_TRUE(client->TcpActif());
  auto o = Ordre(1);
  Intf<IResultat> r;
  try {
    client->EnvoyerOrdreSynchrone(TCP, {0, GE_Unique}, r, 0, o.get());
    ADD_FAILURE() << "pas d'exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), kMsgPerteConnexion);
  }
  // Still active: the send did not run into the time limit.
  EXPECT_TRUE(client->TcpActif());
  EXPECT_EQ(client->NombreOrdresEnAttente(), 0u);
  EXPECT_FALSE(client->EnvoiSynchroneEnCours());
}

TEST_F(ConnexionClientServeurEssai, EnvoiSurCanalInactifNeLaissePasDEntree) {
  Connecter();
  TypeContexteDesactivation d;
  d.Init({TCP}, MDA_Aucun, false);
  client->Desactiver(d, true);
  ASSERT_FALSE(client->TcpActif());
  for (int i = 0; i < 2; ++i) {
    auto o = Ordre(1);
    Intf<IResultat> r;
    try {
      client->EnvoyerOrdreSynchrone(TCP, {0, GE_Unique}, r, 0, o.get());
      ADD_FAILURE() << "pas d'exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), kMsgPerteConnexion);  // never the conflict
    }
    EXPECT_EQ(client->NombreOrdresEnAttente(), 0u);
  }
  // Through the interlocutor: the closed connection's result, raised.
  auto o = Ordre(1);
  Intf<IResultat> r;
  o->Traiter(TComportementSynchrone::Classe(), 0, r);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), "Tentative d'envoi sur connexion close");
}

TEST_F(ConnexionClientServeurEssai, ReponsesPremierEntrePremierSorti) {
  Connecter();
  auto a = Ordre(1), b = Ordre(2), c = Ordre(3);
  Intf<IResultat> r;
  a->Traiter(TComportementAsynchrone::Classe(), 0, r);
  EXPECT_FALSE(r);
  b->Traiter(TComportementAsynchrone::Classe(), 0, r);
  EXPECT_EQ(client->NombreOrdresEnAttente(), 2u);
  c->Traiter(TComportementSynchrone::Classe(), 0, r);
  EXPECT_FALSE(r);
  EXPECT_EQ(c->Double, 6);
  EXPECT_EQ(Traces(), (std::vector<std::string>{"exécuté 1", "exécuté 2", "exécuté 3", "réponse 2", "réponse 4"}));
  EXPECT_EQ(client->NombreOrdresEnAttente(), 0u);
}

TEST_F(ConnexionClientServeurEssai, ReponseSansOrdreEnAttenteIgnoree) {
  Connecter();
  auto a = Ordre(1);
  a->SetReponseAttendue(true);
  // Sent by the channel directly: no entry waits for its reply.
  std::vector<uint8_t> octets = EcrireRequeteOrdre(*a, true, nullptr);
  client->ClientTcp()->EnvoyerOrdreReseau(client->ClientTcp()->DuClient(0), TypeChaineCourte128("TOrdreEssaiConnexion"),
                                         0, 1, octets);
  ASSERT_TRUE(TournerJusqua([&] { return !journalClient.empty(); }));
  EXPECT_NE(journalClient.back().find("sans ordre en attente"), std::string::npos);
  // The link goes on.
  auto b = Ordre(4);
  Intf<IResultat> r;
  b->Traiter(TComportementSynchrone::Classe(), 0, r);
  EXPECT_EQ(b->Double, 8);
}

TEST_F(ConnexionClientServeurEssai, AppelDistantParLInterlocuteurServeur) {
  Connecter();
  TListeProxiesServicesInvocables* liste = interlocuteur->GetListeProxies();
  ASSERT_NE(liste, nullptr);
  Intf<IServiceEssaiBouclage> service = liste->GetService<IServiceEssaiBouclage>();
  ASSERT_TRUE(service);
  std::string t;
  int32_t n = 5;
  EXPECT_EQ(service->Calculer(1, "ab", t, n), 8);
  EXPECT_EQ(t, "ab!");
  EXPECT_EQ(n, 10);

  try {
    service->Refuser("non");
    ADD_FAILURE() << "pas d'exception";
  } catch (const EResultat&) {
    ADD_FAILURE() << "classe inattendue";
  } catch (const EExceptionSerialisable& e) {
    EXPECT_EQ(e.Message(), "Refusé : non");
  }
  try {
    service->RefuserResultat("non");
    ADD_FAILURE() << "pas d'exception";
  } catch (EResultat& e) {
    EXPECT_EQ(e.Message(), "Résultat : non");
    ASSERT_TRUE(e.GetResultat());
    EXPECT_TRUE(e.GetResultat()->EstErreur());
  }

  // The server drops the link: no proxies, no error.
  serveur.FermerConnexion(client->IdentConnexionDirecte(), MDA_Aucun, "essai");
  ASSERT_TRUE(TournerJusqua([&] { return !client->TcpActif(); }));
  EXPECT_EQ(interlocuteur->GetListeProxies(), nullptr);
  // A new connection fetches them again.
  Connecter();
  const size_t avant = Arrives("TOrdreInvocationService");
  ASSERT_NE(interlocuteur->GetListeProxies(), nullptr);
  EXPECT_EQ(Arrives("TOrdreInvocationService"), avant + 1);
  service = interlocuteur->GetListeProxies()->GetService<IServiceEssaiBouclage>();
  n = 1;
  EXPECT_EQ(service->Calculer(0, "", t, n), 1);
}

TEST_F(ConnexionClientServeurEssai, OrdresDuServeurExecutesSiRecevables) {
  Connecter();
  const int32_t c = client->IdentConnexionDirecte();
  auto o = CreerOrdre<TOrdreEssaiConnexion>(nullptr);
  o->Nombre = 7;
  serveur.InjecterOrdre({c, GE_Unique}, *o, true, 0, 1);
  // Not receivable: refused with the forced reply, never run.
  TPossede<TOrdreEchoBouclage> echo = CreerOrdre<TOrdreEchoBouclage>(nullptr);
  serveur.InjecterOrdre({c, GE_Unique}, *echo, true, 0, 1);
  // No interlocutor of kind 5: dropped, no reply.
  o->Nombre = 9;
  serveur.InjecterOrdre({c, GE_Unique}, *o, true, 0, 5);
  auto reponses = [&] {
    std::vector<std::string> r;
    if (const TArriveesConnexion* a = serveur.Arrivees(c))
      for (const TArriveeBouclage& x : a->Ordres)
        if (x.Ordre == CM_REPONDRE_OrdreReseau) r.push_back(x.Classe);
    return r;
  };
  ASSERT_TRUE(TournerJusqua([&] { return reponses().size() >= 2; }));
  TournerPendant(milliseconds(100));
  EXPECT_EQ(reponses(), (std::vector<std::string>{"TOrdreEssaiConnexion", "TOrdreDeclencherException"}));
  EXPECT_EQ(Traces(), (std::vector<std::string>{"exécuté 7"}));
  bool refusJournalise = false, ignoreJournalise = false;
  for (const std::string& l : journalClient) {
    if (l.find("non autorisé") != std::string::npos && l.find("TOrdreEchoBouclage") != std::string::npos)
      refusJournalise = true;
    if (l.find("aucun interlocuteur de genre 5") != std::string::npos) ignoreJournalise = true;
  }
  EXPECT_TRUE(refusJournalise);
  EXPECT_TRUE(ignoreJournalise);
}

TEST_F(ConnexionClientServeurEssai, CommandesGardeesPendantLeChargement) {
  Connecter();
  const int32_t c = client->IdentConnexionDirecte();
  auto envoyer = [&](int32_t nombre) {
    auto cmd = CreerCommande<TCommandeModifEssai>(nullptr);
    cmd->Nombre = nombre;
    serveur.InjecterOrdre({c, GE_Unique}, *cmd, false, 0, 1);
  };
  // Released with the order to apply: run in arrival order, a failure does
  // not stop the next.
  client->VerrouillerMaJBase();
  envoyer(-1);
  envoyer(1);
  envoyer(2);
  ASSERT_TRUE(TournerJusqua([&] { return client->NombreCommandesGardees() == 3; }));
  EXPECT_TRUE(Traces().empty());
  client->DeverrouillerMaJBase();
  EXPECT_EQ(Traces(), (std::vector<std::string>{"commande 1", "commande 2"}));
  EXPECT_FALSE(client->MaJBaseVerrouillee());
  // Released without it: lost.
  Traces().clear();
  client->VerrouillerMaJBase();
  envoyer(3);
  ASSERT_TRUE(TournerJusqua([&] { return client->NombreCommandesGardees() == 1; }));
  client->ClientTcp()->DeverrouillerMaJBase(false);
  TournerPendant(milliseconds(50));
  EXPECT_TRUE(Traces().empty());
  // Unlocked, a command runs at once; other orders are never kept.
  envoyer(4);
  ASSERT_TRUE(TournerJusqua([&] { return !Traces().empty(); }));
  EXPECT_EQ(Traces(), (std::vector<std::string>{"commande 4"}));
}

struct TCasAnnonce {
  const char* Nom;
  TypeProduitNorvel Produit;
  TypeVersion Version;
  bool Incompatible;
  TypeModeDeconnexionApplicatif Cause;
};

TEST_F(ConnexionClientServeurEssai, VerificationDeLAnnonceDuServeur) {
  const TCasAnnonce cas[] = {
      {"même version", PNV_KC, {10, 0, 3, 2}, false, MDA_Aucun},
      {"trois premiers numéros différents", PNV_KC, {10, 1, 0, 0}, true, MDA_VersionsIncompatibles},
      {"autre produit", PNV_NONASSIGNE, {10, 0, 3, 2}, true, MDA_ProduitsIncompatibles},
  };
  for (const TCasAnnonce& k : cas) {
    SCOPED_TRACE(k.Nom);
    serveur.OnRemplirInfosHostServeur = [&](TCommunicationIp*, int32_t, TEnvoiHostServeur& h) {
      h.SetGenreProduit(k.Produit);
      h.SetVersion(k.Version);
    };
    std::vector<TypeModeDeconnexionApplicatif> causes;
    struct TEcouteur {
      std::vector<TypeModeDeconnexionApplicatif>* causes;
      void Sur(const TEnvoiHost&, TypeModeDeconnexionApplicatif cause) { causes->push_back(cause); }
    } ecouteur{&causes};
    auto invocateur = client->GetGestionnaireInvocateurs()->GetInvocateurDe<TEvenementVersionServeurIncompatible>();
    invocateur->Ajouter({&ecouteur, &TEcouteur::Sur});
    client->ConnecterTcp("127.0.0.1", std::to_string(serveur.PortEcoute()));
    if (k.Incompatible) {
      ASSERT_TRUE(TournerJusqua([&] { return !causes.empty() && !client->TcpActif(); }));
      EXPECT_EQ(causes, (std::vector<TypeModeDeconnexionApplicatif>{k.Cause}));
      EXPECT_TRUE(client->VersionServeur().Numeros.empty());
      EXPECT_EQ(client->GetIdentServeurDonnees(), kS);
    } else {
      ASSERT_TRUE(TournerJusqua([&] { return !client->VersionServeur().Numeros.empty(); }));
      EXPECT_TRUE(causes.empty());
      EXPECT_TRUE(client->TcpActif());
      EXPECT_EQ(client->VersionServeur().EnChaine(), "10.0.3.2");
    }
    invocateur->Retirer({&ecouteur, &TEcouteur::Sur});
    TypeContexteDesactivation d;
    d.Init({}, MDA_Aucun, false);
    client->Desactiver(d, true);
    TournerJusqua([&] { return serveur.Idents().empty(); }, milliseconds(2000));
  }
}

TEST(VerifierCompatibilite, VersionsEtProduits) {
  TNvClient client;
  client.SetGenreProduit(PNV_KC);
  client.SetVersionApplication({10, 0, 3, 2});
  struct {
    TypeProduitNorvel produit;
    TypeVersion version;
    TypeCompatibiliteApplications attendu;
    TypeModeDeconnexionApplicatif cause;
  } cas[] = {
      {PNV_KC, {10, 0, 3, 2}, CA_MiseAJourInutile, MDA_Aucun},
      {PNV_KC, {10, 0, 3, 4}, CA_MiseAJourPossible, MDA_Aucun},
      {PNV_KC, {10, 1, 0, 0}, CA_MiseAJourObligatoire, MDA_VersionsIncompatibles},
      {PNV_NONASSIGNE, {10, 0, 3, 2}, CA_ApplicationsIncompatibles, MDA_ProduitsIncompatibles},
  };
  for (const auto& k : cas) {
    TEnvoiHostServeur h;
    h.SetGenreProduit(k.produit);
    h.SetVersion(k.version);
    TypeModeDeconnexionApplicatif cause = MDA_Aucun;
    EXPECT_EQ(client.VerifierCompatibilite(h, cause), k.attendu) << k.version.EnChaine();
    EXPECT_EQ(cause, k.cause) << k.version.EnChaine();
  }
}

TEST_F(ConnexionClientServeurEssai, SignalDeDechargementSansReponseNiChamp) {
  // Without a connection: nothing raised.
  EXPECT_NO_THROW(SignalerDechargementBase());
  Connecter();
  SignalerDechargementBase();
  ASSERT_TRUE(TournerJusqua([&] { return Arrives("TCommandeSignalerDechargementBase") == 1; }));
  EXPECT_TRUE(JournalServeurContient("TCommandeSignalerDechargementBase (sans réponse)"));
  // Its bytes: the reply-expected byte 0 and the class name, nothing more.
  auto cmd = CreerCommande<TCommandeSignalerDechargementBase>(nullptr);
  const std::vector<uint8_t> octets = EcrireRequeteOrdre(*cmd, false, nullptr);
  TPossede<TOrdreReseau> vide = CreerCommande<TCommandeSignalerDechargementBase>(nullptr);
  bool reponseAttendue = true;
  TPossede<TOrdreReseau> relu = LireRequeteOrdre(octets.data(), octets.size(), reponseAttendue, nullptr);
  EXPECT_FALSE(reponseAttendue);
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->ClassName(), "TCommandeSignalerDechargementBase");
  EXPECT_EQ(octets.size(), EcrireRequeteOrdre(*vide, false, nullptr).size());
}

// Announcements over UDP, by calling the channel's handler: a server absent
// from the table of present servers is only told; a present one is recorded
// and, with automatic connection, reached by TCP.
TEST_F(ConnexionClientServeurEssai, AnnoncesUdp) {
  std::vector<int> recues;
  struct TEcouteur {
    std::vector<int>* recues;
    std::vector<TypeModeDeconnexionApplicatif>* causes;
    void Recue(TypeDefinitionProtocole p, const TEnvoiHostServeur&, int32_t) { recues->push_back(p); }
    void Incompatible(const TEnvoiHost&, TypeModeDeconnexionApplicatif c) { causes->push_back(c); }
  };
  std::vector<TypeModeDeconnexionApplicatif> causes;
  TEcouteur ecouteur{&recues, &causes};
  TGestionnaireInvocateursMultiples* g = client->GetGestionnaireInvocateurs();
  g->GetInvocateurDe<TEvenementReceptionHostServeur>()->Ajouter({&ecouteur, &TEcouteur::Recue});
  g->GetInvocateurDe<TEvenementVersionServeurIncompatible>()->Ajouter({&ecouteur, &TEcouteur::Incompatible});
  const TAdresseSocket adresse{platform::AdresseIpv4DepuisTexte("127.0.0.1").value(), 49999};
  TEnvoiHostServeur h;
  h.SetGenreProduit(PNV_NONASSIGNE);
  h.SetVersion({10, 0, 3, 2});
  h.SetPortTcp(serveur.PortEcoute());
  h.SetIdentServeurDonnees(kS);

  // Absent from the table: told, no connection.
  EXPECT_TRUE(client->SurReceptionHostServeur(client->ClientUdp(), 0, adresse, h));
  EXPECT_EQ(recues, (std::vector<int>{UDP}));
  EXPECT_FALSE(client->TcpActif());

  // Present, of another product: recorded as incompatible, and still reached
  // by TCP, where the server's announcement (another product too) is refused.
  auto s = std::make_unique<TypeServeurIP>();
  s->Adresse = adresse;
  TypeServeurIP* present = client->ClientUdp()->TableServeurPresent()->Ajouter(std::move(s));
  ASSERT_NE(present, nullptr);
  serveur.OnRemplirInfosHostServeur = [](TCommunicationIp*, int32_t, TEnvoiHostServeur& a) {
    a.SetGenreProduit(PNV_NONASSIGNE);
  };
  EXPECT_FALSE(client->SurReceptionHostServeur(client->ClientUdp(), 0, adresse, h));
  EXPECT_EQ(present->VersionCompatible, CA_ApplicationsIncompatibles);
  EXPECT_EQ(present->CauseIncompatibilite, MDA_ProduitsIncompatibles);
  EXPECT_EQ(client->GetPortTcpDistant(), std::to_string(serveur.PortEcoute()));
  ASSERT_TRUE(TournerJusqua([&] { return !causes.empty(); }));
  EXPECT_EQ(causes, (std::vector<TypeModeDeconnexionApplicatif>{MDA_ProduitsIncompatibles}));
  ASSERT_TRUE(TournerJusqua([&] { return !client->TcpActif(); }));
  EXPECT_EQ(recues.size(), 1u);

  // UDP orders: only GE_Unique to this client's ident, of a receivable class.
  auto o = CreerOrdre<TOrdreEssaiConnexion>(nullptr);
  std::vector<uint8_t> octets = EcrireRequeteOrdre(*o, false, nullptr);
  client->SurOrdreUdp(adresse, {0, GE_TousConnectes}, "TOrdreEssaiConnexion", 0, 1, octets);
  const int32_t moi = client->IdentConnexionDirecte();
  client->SurOrdreUdp(adresse, {moi + 1, GE_Unique}, "TOrdreEssaiConnexion", 0, 1, octets);
  client->SurOrdreUdp(adresse, {moi, GE_Unique}, "TOrdreEchoBouclage", 0, 1, octets);
  EXPECT_TRUE(Traces().empty());
  client->SurOrdreUdp(adresse, {moi, GE_Unique}, "TOrdreEssaiConnexion", 0, 1, octets);
  EXPECT_EQ(Traces(), (std::vector<std::string>{"exécuté 0"}));
  g->GetInvocateurDe<TEvenementReceptionHostServeur>()->Retirer({&ecouteur, &TEcouteur::Recue});
  g->GetInvocateurDe<TEvenementVersionServeurIncompatible>()->Retirer({&ecouteur, &TEcouteur::Incompatible});
}

TEST(GestionnaireInterlocuteurs, AjoutRechercheEtVidage) {
  InitialiserUnitesCore();
  InitialiserUnitesClientServeur();
  Intf<IGestionnaireInterlocuteurs> g = NouvelleInterface<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  Intf<IInterlocuteur> i(static_cast<IInterlocuteur*>(Nouveau<TInterlocuteurDistant>(2)));
  g->AjouterInterlocuteur({2, 4}, i);
  Intf<IInterlocuteur> lu;
  EXPECT_TRUE(g->TryGetInterlocuteur(4, lu));
  EXPECT_EQ(lu.get(), i.get());
  EXPECT_FALSE(g->TryGetInterlocuteur(1, lu));
  EXPECT_FALSE(lu);
  EXPECT_THROW(g->AjouterInterlocuteur({2}, i), Exception);
  g->ViderInterlocuteurs();
  EXPECT_FALSE(g->TryGetInterlocuteur(2, lu));
}

}  // namespace

}  // namespace essai_peer_connexion_client_serveur
