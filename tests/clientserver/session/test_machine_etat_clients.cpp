// The client state machine: the request and advance rules, with the exact
// lines of its trace file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clientserver/session/MachineEtatClients.h"
#include "core/InitialisationCore.h"
#include "tests/clientserver/session/SessionEssai.h"

namespace kc::essai_clientserver_session_machine_etat_clients {
namespace {

using essai_session::LignesFichier;
using essai_session::TEnvironnementSession;
using Lignes = std::vector<std::string>;

// A machine whose state and queue a test sets.
class TMachineEssai : public TImplMachineEtatClients {
 public:
  // The other collaborators are null; only the shared values can be supplied, for the test that
  // reads them back.
  TMachineEssai(Intf<IInformationsMachineAEtats> informations = nullptr)
      : TImplMachineEtatClients(nullptr, nullptr, nullptr, std::move(informations), nullptr) {}
  // Writes the state and queue directly, bypassing the request rules and the trace, so a case can
  // start from any combination without adding lines to the file.
  void Placer(TypeEtatClient etat, TypeSuiteEtatsClient file) {
    FEtat = etat;
    FFile = std::move(file);
  }
  using TImplMachineEtatClients::AvancerEtat;
};

class MachineEtatClients : public testing::Test {
 protected:
  MachineEtatClients() : env(testing::UnitTest::GetInstance()->current_test_info()->name()) {
    InitialiserUnitesCore();
    // Must come before Nouvelle, as the machine takes its trace level when it is created.
    env.NiveauTrace(kNomTraceEtatsClient, 1);
  }
  std::string FichierTrace() const { return env.Dossier() + "donnees/Debug/Etats.traces"; }
  // The lines written since the last call.
  Lignes NouvellesLignes() {
    Lignes toutes = LignesFichier(FichierTrace());
    // Skips the lines already returned. With 1 line read and 3 now in the file, the last 2 come
    // back. The min keeps the start within the vector if the file has fewer lines than were
    // counted.
    Lignes nouvelles(toutes.begin() + static_cast<long>(std::min(lues, toutes.size())), toutes.end());
    lues = toutes.size();
    return nouvelles;
  }
  TMachineEssai* Nouvelle() {
    // Replaces the machine held by the fixture, so a pointer obtained from an earlier call must no
    // longer be used.
    machine = Intf<IMachineEtatClients>(static_cast<IMachineEtatClients*>(Nouveau<TMachineEssai>()));
    // Counting restarts, so the next NouvellesLignes includes the heading written when the machine
    // was created.
    lues = 0;
    return static_cast<TMachineEssai*>(machine.get());
  }

  TEnvironnementSession env;
  Intf<IMachineEtatClients> machine;
  size_t lues = 0;
};

TEST_F(MachineEtatClients, TraceCreeeAuNiveauLu) {
  TMachineEssai* m = Nouvelle();
  ASSERT_NE(m->Trace(), nullptr);
  EXPECT_EQ(m->Trace()->NomTrace(), "EtatsClient");
  EXPECT_EQ(m->Trace()->Niveau(), 1);
  // The heading is written at creation, before any request; the other tests read it off first so
  // that it does not mix with the lines they check.
  EXPECT_EQ(NouvellesLignes(), Lignes{"Traces des changements d'état :"});
  EXPECT_EQ(m->GetEtat(), EHC_SuspendreRechercheControleur);
  EXPECT_TRUE(m->File().empty());
}

TEST_F(MachineEtatClients, SansNiveauRienNEstEcrit) {
  // Overrides the level set by the fixture, before the machine is created.
  env.NiveauTrace(kNomTraceEtatsClient, 0);
  TMachineEssai* m = Nouvelle();
  m->Demander(EHC_ConnexionServeurPrete);
  m->AvancerEtat();
  // Neither a request nor a transition may create the file, not even with its heading alone.
  EXPECT_FALSE(std::filesystem::exists(FichierTrace()));
}

// A request is described by the state and queue before it, the queue after it and the lines it
// writes. Empty lignes means ignored without a trace, whereas an abandoned request still writes
// its two lines.
struct TCasDemande {
  const char* nom;
  TypeEtatClient courant;
  TypeSuiteEtatsClient file;
  TypeEtatClient demande;
  TypeSuiteEtatsClient attendue;
  Lignes lignes;
};

TEST_F(MachineEtatClients, ReglesDeDemande) {
  // A request for the last state queued, or for the current one when nothing is queued, is
  // ignored. Otherwise 2, 9 and 17 empty the queue and stand alone, but 2 gives way behind 1 and 9
  // behind 17. A queue begun by 2 drops Logue, while 0 replaces it.
  const TCasDemande cas[] = {
      {"état courant, file vide : ignorée", EHC_ConnexionServeurPrete, {}, EHC_ConnexionServeurPrete, {}, {}},
      {"dernier de la file : ignorée", EHC_ServeurSelectionne, {EHC_ConnecteAuServeur, EHC_ConnexionServeurPrete},
       EHC_ConnexionServeurPrete, {EHC_ConnecteAuServeur, EHC_ConnexionServeurPrete}, {}},
      {"ajoutée", EHC_SuspendreRechercheControleur, {}, EHC_ConnexionServeurPrete, {EHC_ConnexionServeurPrete},
       {"Demande de passage à ConnexionServeurPrete", "Liste des états transitoires : ConnexionServeurPrete"}},
      {"état courant, file non vide : ajoutée", EHC_ConnexionServeurPrete, {EHC_EnCoursDeSaisieDuLogin},
       EHC_ConnexionServeurPrete, {EHC_EnCoursDeSaisieDuLogin, EHC_ConnexionServeurPrete},
       {"Demande de passage à ConnexionServeurPrete",
        "Liste des états transitoires : EnCoursDeSaisieDuLogin - ConnexionServeurPrete"}},
      {"derrière une réinitialisation : abandonnée", EHC_Logue, {EHC_DeconnecteDuControleur, EHC_ServeurSelectionne},
       EHC_Logue, {EHC_DeconnecteDuControleur, EHC_ServeurSelectionne},
       {"Demande de passage à Logue", "Liste des états transitoires : DeconnecteDuControleur - ServeurSelectionne"}},
      {"0 remplace une réinitialisation", EHC_Logue, {EHC_DeconnecteDuControleur, EHC_ServeurSelectionne},
       EHC_SuspendreRechercheControleur, {EHC_SuspendreRechercheControleur},
       {"Demande de passage à SuspendreRechercheControleur",
        "Liste des états transitoires : SuspendreRechercheControleur"}},
      {"derrière 1 : abandonnée", EHC_SuspendreRechercheControleur, {EHC_RechercheControleurSuspendue},
       EHC_DeconnecteDuControleur, {EHC_RechercheControleurSuspendue},
       {"Demande de passage à DeconnecteDuControleur", "Liste des états transitoires : RechercheControleurSuspendue"}},
      {"derrière 17 : 9 abandonné", EHC_LogueAuControleur, {EHC_ADeloguer}, EHC_DeconnecteDuServeur, {EHC_ADeloguer},
       {"Demande de passage à DeconnecteDuServeur", "Liste des états transitoires : ADeloguer"}},
      {"9 vide la file", EHC_ServeurSelectionne, {EHC_ConnecteAuServeur, EHC_ConnexionServeurPrete},
       EHC_DeconnecteDuServeur, {EHC_DeconnecteDuServeur},
       {"Demande de passage à DeconnecteDuServeur", "Liste des états transitoires : DeconnecteDuServeur"}},
      {"17 vide la file", EHC_LogueAuControleur, {EHC_PretPourChargerProfil}, EHC_ADeloguer, {EHC_ADeloguer},
       {"Demande de passage à ADeloguer", "Liste des états transitoires : ADeloguer"}},
      {"2 vide la file", EHC_Logue, {EHC_EnCoursDeChargementBase}, EHC_DeconnecteDuControleur,
       {EHC_DeconnecteDuControleur},
       {"Demande de passage à DeconnecteDuControleur", "Liste des états transitoires : DeconnecteDuControleur"}},
      {"nom de trace de l'état 8", EHC_LogueAuControleur, {}, EHC_PretPourChargerProfil, {EHC_PretPourChargerProfil},
       {"Demande de passage à PretAChargerPlanning", "Liste des états transitoires : PretAChargerPlanning"}},
      {"ajoutée derrière un état ordinaire", EHC_ServeurSelectionne, {EHC_EnCoursDeConnexionAuServeur},
       EHC_ConnecteAuServeur, {EHC_EnCoursDeConnexionAuServeur, EHC_ConnecteAuServeur},
       {"Demande de passage à ConnecteAuServeur",
        "Liste des états transitoires : EnCoursDeConnexionAuServeur - ConnecteAuServeur"}},
  };
  TMachineEssai* m = Nouvelle();
  // Reads off the heading so that the first row sees only its own lines.
  NouvellesLignes();
  for (const TCasDemande& c : cas) {
    // Each row sets its own start, so the rows do not depend on one another or on their order.
    m->Placer(c.courant, c.file);
    m->Demander(c.demande);
    EXPECT_EQ(m->File(), c.attendue) << c.nom;
    EXPECT_EQ(NouvellesLignes(), c.lignes) << c.nom;
    // A request only changes the queue; the current state moves when the machine advances.
    EXPECT_EQ(m->GetEtat(), c.courant) << c.nom;
  }
}

TEST_F(MachineEtatClients, DemandesSuccessives) {
  TMachineEssai* m = Nouvelle();
  NouvellesLignes();
  // 23 twice in a row is queued once.
  m->DemanderConnexionServeurPrete();
  m->DemanderConnexionServeurPrete();
  EXPECT_EQ(m->File(), (TypeSuiteEtatsClient{EHC_ConnexionServeurPrete}));
  // Two lines for one accepted request: the demand and the resulting list. The repeated request
  // wrote none.
  EXPECT_EQ(NouvellesLignes().size(), 2u);
  // Every request operation asks for its state.
  m->Placer(EHC_SuspendreRechercheControleur, {});
  // Nine different states requested from an empty queue: none of them clears it, so they stay in
  // the order of the calls.
  m->DemanderServeurSelectionne();
  m->DemanderEnCoursDeConnexionAuServeur();
  m->DemanderConnecteAuServeur();
  m->DemanderEnCoursDeSaisieDuLogin();
  m->DemanderEnCoursDeLogin();
  m->DemanderLogue();
  m->DemanderEnCoursDeChargementBase();
  m->DemanderBaseChargee();
  m->DemanderEnEdition();
  EXPECT_EQ(m->File(), (TypeSuiteEtatsClient{EHC_ServeurSelectionne, EHC_EnCoursDeConnexionAuServeur,
                                             EHC_ConnecteAuServeur, EHC_EnCoursDeSaisieDuLogin, EHC_EnCoursDeLogin,
                                             EHC_Logue, EHC_EnCoursDeChargementBase, EHC_BaseChargee, EHC_EnEdition}));
}

TEST_F(MachineEtatClients, AvancerEntreLePremierEtatDeLaFile) {
  TMachineEssai* m = Nouvelle();
  // Two states are placed so that successive steps show the queue being consumed from its front,
  // one state per step.
  m->Placer(EHC_ServeurSelectionne, {EHC_ConnecteAuServeur, EHC_ConnexionServeurPrete});
  NouvellesLignes();
  EXPECT_TRUE(m->AvancerEtat());
  EXPECT_EQ(m->GetEtat(), EHC_ConnecteAuServeur);
  EXPECT_EQ(NouvellesLignes(), (Lignes{"Passage de ServeurSelectionne à ConnecteAuServeur",
                                       "Liste des états transitoires : ConnexionServeurPrete"}));
  EXPECT_TRUE(m->AvancerEtat());
  // With the last state taken, the list line is still written and ends right after its separator,
  // trailing space included.
  EXPECT_EQ(NouvellesLignes(),
            (Lignes{"Passage de ConnecteAuServeur à ConnexionServeurPrete", "Liste des états transitoires : "}));
  // Nothing queued: no change, no line. The base machine's step only advances.
  EXPECT_FALSE(m->AvancerEtat());
  // The answers have opposite senses: with nothing queued AvancerEtat answers false, no state
  // entered, while Avancer answers true, nothing left to do.
  EXPECT_TRUE(m->Avancer());
  EXPECT_TRUE(NouvellesLignes().empty());
  EXPECT_EQ(m->GetEtat(), EHC_ConnexionServeurPrete);
}

TEST_F(MachineEtatClients, AvancerRafraichitLAffichageDeLEtat) {
  auto* fenetres = Nouveau<essai_session::TFenetresEssai>();
  Intf<IFenetresSessionClient> garde(fenetres);
  // Registers the test's windows under the interface's identifier, where the machine looks for the
  // display to refresh.
  TSingletonDictionnaireExtensions::AjouterExtension(IFenetresSessionClient::IID, Intf<IInterface>(garde.get()));
  TMachineEssai* m = Nouvelle();
  m->DemanderLogue();
  m->AvancerEtat();
  // The queue is empty by now, so this second step enters nothing and must not refresh; the count
  // below therefore stays at 1.
  m->AvancerEtat();
  // The dictionary is shared beyond this test, so the entry is removed before the check; otherwise
  // a later test would reach these windows.
  TSingletonDictionnaireExtensions::SupprimerExtension(IFenetresSessionClient::IID);
  EXPECT_EQ(fenetres->Rafraichissements, 1);
}

TEST_F(MachineEtatClients, ForcerChangementEtat) {
  TMachineEssai* m = Nouvelle();
  m->Placer(EHC_Logue, {});
  NouvellesLignes();
  // With an empty queue the current state is queued again, something Demander would ignore, so
  // that the machine enters Logue a second time.
  m->ForcerChangementEtat();
  EXPECT_EQ(m->File(), (TypeSuiteEtatsClient{EHC_Logue}));
  // Only the call itself is traced, without the demand and list lines of an ordinary request.
  EXPECT_EQ(NouvellesLignes(), Lignes{"ForcerChangementEtatClient ()"});
  m->Placer(EHC_Logue, {EHC_EnCoursDeChargementBase});
  // A change is already queued, so forcing adds nothing.
  m->ForcerChangementEtat();
  EXPECT_EQ(m->File(), (TypeSuiteEtatsClient{EHC_EnCoursDeChargementBase}));
}

TEST_F(MachineEtatClients, ReconnexionLoginSaisiEtDrapeaux) {
  Intf<IInformationsMachineAEtats> infos(Nouveau<TInformationsMachineAEtats>());
  // Built here rather than through Nouvelle, which gives the machine no shared values; the test
  // keeps its own reference to infos to read what the machine stores.
  machine = Intf<IMachineEtatClients>(static_cast<IMachineEtatClients*>(Nouveau<TMachineEssai>(infos)));
  auto* m = static_cast<TMachineEssai*>(machine.get());
  EXPECT_FALSE(m->GetLoginAutomatique());
  m->DemanderReconnexionEtRelogin();
  // One call queues the return to the connected state and raises two flags, automatic login and a
  // pending new login.
  EXPECT_EQ(m->File(), (TypeSuiteEtatsClient{EHC_ConnecteAuServeur}));
  EXPECT_TRUE(m->GetLoginAutomatique());
  EXPECT_TRUE(m->ReloguerEnAttente());
  m->DemanderLoginSaisi(DemandeConsult);
  // The requested status goes to the shared values, while LoginSaisi joins the queue behind the
  // reconnection.
  EXPECT_EQ(infos->GetStatutDemande(), DemandeConsult);
  EXPECT_EQ(m->File(), (TypeSuiteEtatsClient{EHC_ConnecteAuServeur, EHC_LoginSaisi}));
  m->SetPlanning("Planning A");
  EXPECT_EQ(m->GetPlanning(), "Planning A");
}

TEST_F(MachineEtatClients, EstLogue) {
  TMachineEssai* m = Nouvelle();
  // Goes through the numeric values of the enumeration, from 0 to EnEdition, with an empty queue
  // so that only the current state counts.
  for (int e = 0; e <= EHC_EnEdition; ++e) {
    m->Placer(static_cast<TypeEtatClient>(e), {});
    // Logged in means 15 to 17 or 27 to 30, bounds included. State 17, ADeloguer, still counts: 14
    // and 18 are the first values outside that range.
    const bool attendu = (e >= 15 && e <= 17) || (e >= 27 && e <= 30);
    EXPECT_EQ(m->EstLogue(), attendu) << e;
  }
}

}  // namespace
}  // namespace kc::essai_clientserver_session_machine_etat_clients
