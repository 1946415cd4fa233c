// The client connection state machine: permissions, the queue, transitions
// held while the data client waits for an answer, failures, trace lines, and
// the activity of the shared values on the loop's clock.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/session/MachineAEtatsClient.h"
#include "core/InitialisationCore.h"
#include "platform/Chemins.h"
#include "tests/clientserver/session/SessionEssai.h"
#include "tests/commun/Boucle.h"

namespace kc::essai_clientserver_session_machine_a_etats_client {
namespace {

using essai_session::TClientDonneesEssai;
using essai_session::TEnvironnementSession;
using std::chrono::minutes;

// Drives the client connection machine by hand, one Executer at a time, and checks what each state
// permits and when the queue moves. Requests and Passer calls add states to a queue; Executer
// enters the next one, unless the machine is paused, stopped or held by an order awaiting its
// answer. TMachineComplete supplies the connection states plus a fragile one that throws on every
// move, and the fixture keeps the machine alive. The last test leaves the machine aside and moves
// a clock to check how activity expires.
class TOrdreAttenteEssai : public TOrdreReseau {
  KC_CLASSE(TOrdreAttenteEssai, TOrdreReseau)

 public:
  using TOrdreReseau::TOrdreReseau;
  // Produces no result: the tests only need an order that can stay waiting in the data client.
  void Executer(Intf<IResultat>& resultat) override { resultat = nullptr; }
};

// A state whose moves raise, and that records its calls.
class TEtatFragile : public TEtatConnexionClientNorvel {
 public:
  using TEtatConnexionClientNorvel::TEtatConnexionClientNorvel;
  const char* NomClasse() const override { return "TEtatFragile"; }
  // The call is recorded before the throw, so the journal shows that the state was notified even
  // though it failed.
  void SurDepart(TEtatConnexionClient*) override {
    Journal->push_back("départ");
    throw Exception("départ refusé");
  }
  void SurArrivee(TEtatConnexionClient*) override {
    Journal->push_back("arrivée");
    throw Exception("arrivée refusée");
  }
  // Answers true, as a state with nothing more to do, and leaves a trace in the journal if the
  // machine polls it.
  bool SurIdle() override {
    Journal->push_back("idle");
    return true;
  }
  // Not owned. It must be set before the machine enters or leaves this state, since both moves
  // write through it without a test for null.
  std::vector<std::string>* Journal = nullptr;
};

// Every connection state once, then a fragile one.
class TMachineComplete : public TMachineAEtatsClientNorvel {
 public:
  // The second argument is null, so this machine has no login service and SeLoguer can be called
  // without sending anything.
  TMachineComplete() : TMachineAEtatsClientNorvel(Intf<IInformationsMachineAEtats>(Nouveau<TInformationsMachineAEtats>()), nullptr) {}
  std::vector<std::string> Journal;
  TEtatFragile* Fragile = nullptr;

 protected:
  // The states must be available even on a machine that was never started, as Permissions looks
  // them up without calling Demarrer.
  void CreerEtats() override {
    AjouterEtat<TEtatEnRechercheDeServeurs>(this);
    AjouterEtat<TEtatRechercheDeServeursSuspendue>(this);
    AjouterEtat<TEtatEnCoursDeConnexion>(this);
    AjouterEtat<TEtatConnecte>(this);
    AjouterEtat<TEtatDeconnecte>(this);
    AjouterEtat<TEtatLogue>(this);
    AjouterEtat<TEtatDelogue>(this);
    AjouterEtat<TEtatBaseChargee>(this);
    AjouterEtat<TEtatActive>(this);
    AjouterEtat<TEtatDesactive>(this);
    Fragile = AjouterEtat<TEtatFragile>(this);
    // Journal belongs to the machine and Fragile only borrows it.
    Fragile->Journal = &Journal;
  }
};

class MachineAEtatsClient : public testing::Test {
 protected:
  MachineAEtatsClient() : env(testing::UnitTest::GetInstance()->current_test_info()->name()) {
    InitialiserUnitesCore();
    InitialiserUnitesClientServeur();
    // Registers the meta information of the test's order class before any test creates such an
    // order.
    TObjetSerialisable::GarantirMetaInfoClasse<TOrdreAttenteEssai>();
    // The trace level is set before a machine exists; LignesDeTrace depends on it to find a
    // written file.
    env.NiveauTrace("EtatsClient", 1);
  }
  // The returned pointer is borrowed: garde holds the reference, so a second call in the same test
  // would drop the machine obtained from the first.
  template <class M>
  M* Creer() {
    M* m = Nouveau<M>();
    garde = Intf<IMachineAEtatsClientNorvel>(m);
    return m;
  }
  TEnvironnementSession env;
  Intf<IMachineAEtatsClientNorvel> garde;
};

TEST_F(MachineAEtatsClient, Permissions) {
  struct TCas {
    TEtatConnexionClientNorvel* etat;
    std::vector<bool> attendu;  // RechercherServeurs, SuspendreRecherche, SeConnecter, SeDeconnecter, SeLoguer,
                                // SeDeloguer, Activer, Desactiver
  };
  auto* m = Creer<TMachineComplete>();
  // Read across the columns named above: Connecte has 1 in the fourth and fifth, so it allows
  // SeDeconnecter and SeLoguer only; BaseChargee has 1 in the sixth and seventh, so SeDeloguer and
  // Activer.
  const TCas cas[] = {
      {m->TrouverEtat<TEtatEnRechercheDeServeurs>(), {0, 0, 1, 0, 0, 0, 0, 0}},
      {m->TrouverEtat<TEtatRechercheDeServeursSuspendue>(), {1, 0, 1, 0, 0, 0, 0, 0}},
      {m->TrouverEtat<TEtatEnCoursDeConnexion>(), {0, 0, 0, 0, 0, 0, 0, 0}},
      {m->TrouverEtat<TEtatConnecte>(), {0, 0, 0, 1, 1, 0, 0, 0}},
      {m->TrouverEtat<TEtatDeconnecte>(), {1, 0, 1, 0, 0, 0, 0, 0}},
      {m->TrouverEtat<TEtatLogue>(), {0, 0, 0, 0, 0, 1, 0, 0}},
      {m->TrouverEtat<TEtatDelogue>(), {0, 0, 0, 0, 0, 0, 0, 0}},
      {m->TrouverEtat<TEtatBaseChargee>(), {0, 0, 0, 0, 0, 1, 1, 0}},
      {m->TrouverEtat<TEtatActive>(), {0, 0, 0, 0, 0, 0, 0, 0}},
      {m->TrouverEtat<TEtatDesactive>(), {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const TCas& c : cas) {
    // A state missing from the machine comes back null and must stop the test before it is
    // dereferenced.
    ASSERT_NE(c.etat, nullptr);
    const std::vector<bool> lu = {c.etat->OnPeutRechercherServeurs(), c.etat->OnPeutSuspendreRechercheServeurs(),
                                  c.etat->OnPeutSeConnecter(),        c.etat->OnPeutSeDeconnecter(),
                                  c.etat->OnPeutSeLoguer(),           c.etat->OnPeutSeDeloguer(),
                                  c.etat->OnPeutActiver(),            c.etat->OnPeutDesactiver()};
    EXPECT_EQ(lu, c.attendu) << c.etat->NomClasse();
    // These questions are answered false by all ten states of the table, TEtatConnecte included,
    // so they can't be used to tell which of these states is current.
    EXPECT_FALSE(c.etat->EstConnecte() || c.etat->EstEnCoursDeConnexion() || c.etat->EstDeconnecte() ||
                 c.etat->RechercheServeurEstSuspendue() || c.etat->EstEnEdition() || c.etat->EstEnSaisieDeLogin() ||
                 c.etat->EstDelogueDuServeur() || c.etat->ConnexionAuServeurEstPrete());
  }
  // The update client's states are found through their bases.
  auto* maj = Nouveau<TMachineAEtatsClientPourMaj>(Intf<IInformationsMachineAEtats>(Nouveau<TInformationsMachineAEtats>()));
  Intf<IMachineAEtatsClientNorvel> gardeMaj(maj);
  EXPECT_STREQ(maj->TrouverEtat<TEtatConnecte>()->NomClasse(), "TEtatClientPourMaJConnecte");
  EXPECT_STREQ(maj->TrouverEtat<TEtatRechercheDeServeursSuspendue>()->NomClasse(),
               "TEtatClientPourMaJRechercheDeServeursSuspendue");
  // A machine without the requested state answers null rather than throwing; the caller has to
  // test for it.
  EXPECT_EQ(maj->TrouverEtat<TEtatLogue>(), nullptr);
}

TEST_F(MachineAEtatsClient, DemandesControleesParLEtatCourant) {
  auto* m = Creer<TMachineComplete>();
  // The inner catch checks the message, then rethrows so that EXPECT_THROW still sees the
  // exception and its type.
  EXPECT_THROW(
      {
        try {
          m->Suspendre();
        } catch (const Exception& e) {
          EXPECT_STREQ(e.what(), "Machine à états non démarrée !!");
          throw;
        }
      },
      Exception);
  // Starting only queues the start state; the first Executer enters it.
  m->Demarrer(nullptr);
  EXPECT_THROW(
      {
        try {
          m->Demarrer(nullptr);
        } catch (const Exception& e) {
          EXPECT_STREQ(e.what(), "Machine à états déjà en marche !!");
          throw;
        }
      },
      Exception);
  // False means a state was entered in this step, so another step may follow.
  EXPECT_FALSE(m->Executer());  // enters the start state
  EXPECT_STREQ(m->EtatCourant()->NomClasse(), "TEtatRechercheDeServeursSuspendue");
  // Allowed: queues the connection in progress; not allowed there: ignored.
  EXPECT_FALSE(m->SeDeconnecter());
  EXPECT_TRUE(m->SeConnecter());
  EXPECT_FALSE(m->Executer());
  EXPECT_STREQ(m->EtatCourant()->NomClasse(), "TEtatEnCoursDeConnexion");
  // The connection in progress permits no request, so both calls answer false and the queue stays
  // empty.
  EXPECT_FALSE(m->SeConnecter());
  EXPECT_FALSE(m->SeLoguer(DemandeModif, false));
  EXPECT_TRUE(m->File().empty());
  EXPECT_TRUE(m->Executer());  // nothing queued: the state's idle answer
  // A state queued twice in a row is queued once; not otherwise.
  m->PasserConnecte();
  m->PasserConnecte();
  // A state is compared with the last one queued, not with the whole queue. Connecte asked twice
  // gives 1 entry; adding Deconnecte, then Connecte again, gives 3.
  EXPECT_EQ(m->File().size(), 1u);
  m->PasserDeconnecte();
  m->PasserConnecte();
  EXPECT_EQ(m->File().size(), 3u);
  // Paused: nothing moves.
  m->Suspendre();
  // Three states are waiting, yet a paused machine answers true and stays where it is.
  EXPECT_TRUE(m->Executer());
  EXPECT_STREQ(m->EtatCourant()->NomClasse(), "TEtatEnCoursDeConnexion");
  m->Reprendre();
  // After resuming, the first of the three, Connecte, is entered, which is what makes the SeLoguer
  // below permissible.
  EXPECT_FALSE(m->Executer());
  EXPECT_TRUE(m->SeLoguer(DemandeModif, false));  // Connecte allows it (no login service: nothing sent)
  m->PasserBaseChargee();
  while (!m->File().empty()) m->Executer();
  EXPECT_TRUE(m->EstBaseChargee());
  // Activer is granted by BaseChargee, the state just reached; Desactiver is refused.
  EXPECT_TRUE(m->Activer());
  EXPECT_FALSE(m->Desactiver());
  m->Arreter();
  // Once stopped, Executer answers true, like a machine with nothing to do.
  EXPECT_TRUE(m->Executer());
  EXPECT_FALSE(m->Demarree());
}

TEST_F(MachineAEtatsClient, ExceptionsDesEtatsAvaleesLaTransitionAlieu) {
  auto* m = Creer<TMachineComplete>();
  m->Demarrer(nullptr);
  // The queue now holds the start state, the fragile one and Connecte, so draining it forces both
  // an arrival in Fragile and a departure from it.
  m->Empiler(m->Fragile);
  m->PasserConnecte();
  while (!m->File().empty()) m->Executer();
  EXPECT_STREQ(m->EtatCourant()->NomClasse(), "TEtatConnecte");
  // One arrival and one departure, in that order: a move that throws is not retried, and the state
  // is not polled while others are queued.
  EXPECT_EQ(m->Journal, (std::vector<std::string>{"arrivée", "départ"}));
}

TEST_F(MachineAEtatsClient, TransitionsRetenuesPendantUnOrdreEnAttente) {
  // Declared before the module, which receives its address, so that it is destroyed after the
  // local reference to it.
  TNvClientDonnees client;
  auto* module = Nouveau<TClientDonneesEssai>(&client);
  Intf<IGestionClientDonnees> gardeModule(module);
  auto* m = Creer<TMachineComplete>();
  m->Demarrer(gardeModule);
  EXPECT_FALSE(m->Executer());
  m->Empiler(m->Fragile);
  // An order that waits for its answer holds the queue; the current state is polled.
  TPossede<TOrdreAttenteEssai> ordre = CreerOrdre<TOrdreAttenteEssai>(nullptr);
  Intf<IResultat> resultat;
  // Sent without waiting for an answer; the order then counts as pending in the client, the
  // condition that PeutTransiter tests.
  client.EnvoyerOrdreAsynchrone(TCP, {0, GE_Unique}, resultat, 0, ordre.get());
  ASSERT_EQ(client.NombreOrdresEnAttente(), 1u);
  EXPECT_FALSE(m->PeutTransiter());
  EXPECT_TRUE(m->Executer());
  // The fragile state is still queued: the held step neither entered nor lost it.
  EXPECT_EQ(m->File().size(), 1u);
  EXPECT_STREQ(m->EtatCourant()->NomClasse(), "TEtatRechercheDeServeursSuspendue");
  // The disconnection drops the waiting order: the queue moves again.
  client.SurDeconnexionServeur(0, 0);
  ASSERT_EQ(client.NombreOrdresEnAttente(), 0u);
  EXPECT_FALSE(m->Executer());
  EXPECT_STREQ(m->EtatCourant()->NomClasse(), "TEtatFragile");
  // client is a local and dies before the machine held by the fixture, so the machine is stopped
  // while the client still exists.
  m->Arreter();
}

TEST_F(MachineAEtatsClient, LignesDeTrace) {
  auto* m = Nouveau<TMachineAEtatsClientPourMaj>(Intf<IInformationsMachineAEtats>(Nouveau<TInformationsMachineAEtats>()));
  Intf<IMachineAEtatsClientNorvel> g(m);
  m->Demarrer(nullptr);
  m->Executer();
  m->PasserConnecte();
  m->Executer();
  m->Arreter();
  // The trace file takes its name from the running executable, so the path is computed rather than
  // written out.
  const std::string nom = std::filesystem::path(platform::CheminExecutable()).stem().string();
  const std::string fichier = env.Dossier() + "donnees/Debug/" + nom + ".MachineAEtats.Traces";
  ASSERT_NE(m->Trace(), nullptr);
  EXPECT_EQ(m->Trace()->NomTrace(), "TraceMachineAEtats");
  // Demarrer writes the addition to the queue before its own start line. The first transition
  // leaves from an empty name, as no state was current, and Arreter adds no line.
  EXPECT_EQ(essai_session::LignesFichier(fichier),
            (std::vector<std::string>{
                "Traces des changements d'état :",
                "Ajout d'un nouvel état (TEtatClientPourMaJRechercheDeServeursSuspendue). Pile : "
                "[TEtatClientPourMaJRechercheDeServeursSuspendue]",
                "Démarrage de la machine à états sur l'état \"TEtatClientPourMaJRechercheDeServeursSuspendue\"",
                "Transition de l'état \"\" à l'état \"TEtatClientPourMaJRechercheDeServeursSuspendue\"",
                "Ajout d'un nouvel état (TEtatClientPourMaJConnecte). Pile : [TEtatClientPourMaJConnecte]",
                "Transition de l'état \"TEtatClientPourMaJRechercheDeServeursSuspendue\" à l'état "
                "\"TEtatClientPourMaJConnecte\"",
            }));
}

TEST(InformationsMachineAEtats, Activite) {
  TInformationsMachineAEtats infos;
  // The object lives on the stack, so it must not free itself when a last reference to it is
  // dropped.
  infos.SetLibererSurDerniereRef(false);
  // Not active yet, so the answer is false whatever the delays.
  EXPECT_FALSE(infos.TesterActivite(false, 5, 0));
  infos.SetActif(true);
  // No activity duration yet.
  EXPECT_TRUE(infos.TesterActivite(false, 5, 0));
  essai::AvancerHorloge(minutes(10));
  // Marks the activity 10 minutes after SetActif; idle time is counted from here, and this stretch
  // of 10 is the active time compared further down.
  infos.MarquerActivite();
  essai::AvancerHorloge(minutes(2));
  EXPECT_FALSE(infos.TesterActivite(false, 5, 0));  // idle 2 min < 5
  EXPECT_TRUE(infos.TesterActivite(false, 0, 0));   // no delay
  essai::AvancerHorloge(minutes(4));
  EXPECT_TRUE(infos.TesterActivite(false, 5, 0));   // idle 6 min
  // With true as first argument the idle time must also reach the active time: 6 minutes pass the
  // delay of 5 but not the 10.
  EXPECT_FALSE(infos.TesterActivite(true, 5, 0));   // idle 6 < active 10
  EXPECT_TRUE(infos.GetActif());
  // Past the longest run: inactive.
  EXPECT_FALSE(infos.TesterActivite(false, 5, 15));
  EXPECT_FALSE(infos.GetActif());
  // Marking activity does not reactivate: only the flag counts, so even a zero delay answers
  // false.
  infos.MarquerActivite();
  EXPECT_FALSE(infos.TesterActivite(false, 0, 0));
}

}  // namespace
}  // namespace kc::essai_clientserver_session_machine_a_etats_client
