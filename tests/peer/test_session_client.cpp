// The client session against the loopback data server: the servers'
// information asked by the state machine, and the login-reply handler with
// the data connection active (or not: the controller's).

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "app/parametres/ParametresConnexion.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/Interlocuteurs.h"
#include "clientserver/orders/OrdresBaseUtilisateurs.h"
#include "clientserver/session/GestionIdleClient.h"
#include "clientserver/session/GestionReponseLogin.h"
#include "clientserver/session/MachineAEtatsClient.h"
#include "clientserver/session/MachineEtatClients.h"
#include "clientserver/session/MemorisationServeurPourMaj.h"
#include "clientserver/session/UtilisateurConnecte.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "peer/OrdreEchoBouclage.h"
#include "peer/ServeurDonneesBouclage.h"
#include "platform/BouclePrincipale.h"
#include "tests/clientserver/session/SessionEssai.h"
#include "tests/commun/Boucle.h"
#include "tests/commun/Essais.h"
#include "tests/peer/ClientDonneesConnecteEssai.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_peer_session_client {

using namespace kc;
using namespace kc::essai;
using namespace kc::essai_session;

namespace {

// One message shown to the user. The defaulted equality lets a whole list be compared at once,
// texts, order and delay together.
struct TAffiche {
  std::string Message, Titre;
  uint32_t Delai;
  bool operator==(const TAffiche&) const = default;
};

class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TMessagesEssai() : TImplemente(true) {}
  // Records the message and answers mrOk at once, so that no test waits for a user. The delay is
  // set to 0, which tells these messages from those of the method below; both go into one list, in
  // the order shown.
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t, uint16_t,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    Affiches.push_back({message, titre, 0});
    return mrOk;
  }
  int AfficherMessageAvecDelai(const std::string& message, const std::string& titre, uint32_t delai, uint8_t,
                               uint16_t, uint8_t, uint8_t) override {
    Affiches.push_back({message, titre, delai});
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
  std::vector<TAffiche> Affiches;
};

// The idle manager as the machine sees it: the switches it receives.
class TIdleEssai : public TImplemente<TObjetInterfacable, IGestionIdleClient> {
 public:
  TIdleEssai() : TImplemente(true) {}
  bool FermerSaisiesEtFiches(bool) override { return false; }
  // Returns the state before the call, as a caller needs to put it back later, and keeps each
  // switch in Appels so that a test can check their order.
  bool Activer(bool actif) override {
    const bool avant = Actif;
    Actif = actif;
    Appels.push_back(actif);
    return avant;
  }
  bool Actif = true;
  std::vector<bool> Appels;
};

// The using declaration makes DemanderInfosServeurs callable from the tests, which run that step
// alone without driving the whole machine. The last three collaborators of the base class are left
// null, and the controller's module may be null too.
class TMachineEssai : public TImplMachineEtatClients {
 public:
  explicit TMachineEssai(Intf<IGestionClientDonnees> donnees, Intf<IGestionClientLicences> licences = nullptr)
      : TImplMachineEtatClients(std::move(donnees), std::move(licences), nullptr, nullptr, nullptr) {}
  using TImplMachineEtatClients::DemanderInfosServeurs;
};

class SessionClient : public testing::Test {
 protected:
  // The environment takes the name of the running test.
  SessionClient() : env(testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  void SetUp() override {
    InitialiserUnitesCore();
    InitialiserUnitesClientServeur();
    InitialiserUnitesBouclage();
    ASSERT_TRUE(lien.Demarrer());
    // A plain pointer: lien keeps the ownership, and the pointer is valid once Demarrer has
    // succeeded.
    client = lien.client.get();
    donnees = Nouveau<TClientDonneesEssai>(client);
    // This reference keeps the module alive. The plain pointer beside it gives access to the
    // members that belong to the test class, such as Lever.
    gardeDonnees = Intf<IGestionClientDonnees>(donnees);
  }
  void TearDown() override { lien.Arreter(); }

  TEnvironnementSession env;
  TClientDonneesConnecte lien;
  TServeurDonneesBouclage& serveur = lien.serveur;
  TNvClientDonnees* client = nullptr;
  TClientDonneesEssai* donnees = nullptr;
  Intf<IGestionClientDonnees> gardeDonnees;
};

TEST_F(SessionClient, DemanderInfosServeursChargeLesProfilsEnModeDirect) {
  // Plays the server's base: one planning is created here, written into the reply by the hook, and
  // looked for afterwards in the client's own base.
  essai_uti::TGestionEssai source{env.Dossier(), "source.profils"};
  // There is no file of that name yet, so loading reports that a new base was created.
  ASSERT_EQ(source.Gestion->ChargerFichier(false), kChargementCree);
  TypeServeurDonnees s;
  source.Xi().XiServeurDonnees()->InitialiserArticle(s);
  s.NomSysteme = "Planning distant";
  s.GUID = "G-DISTANT";
  source.Xi().XiServeurDonnees()->Creer(s);
  auto* idle = Nouveau<TIdleEssai>();
  Intf<IGestionIdleClient> gardeIdle(idle);
  // The machine is not given the idle manager: it finds it in this dictionary, which the whole
  // process shares. That is why the entry is taken out again before the end of the test.
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionIdleClient::IID, Intf<IInterface>(gardeIdle.get()));
  // Both flags start with the value opposite to the expected one, so a hook that never ran fails
  // the checks.
  bool profils = false;
  bool idlePendant = true;
  // Stands in for the real server: it notes what was asked and whether the idle step was on at
  // that moment, then puts the source base into a stream that the order owns and returns with the
  // reply.
  serveur.DefinirCrochet("TCommandeRecupererBaseUtilisateurs", [&](TOrdreReseau& o, int32_t) {
    auto& c = dynamic_cast<TCommandeRecupererBaseUtilisateurs&>(o);
    profils = c.FProfilsServeurs;
    idlePendant = idle->Actif;
    c.FFlux = std::make_unique<TMemoryStream>();
    source.Gestion->EcrireDansFlux(*c.FFlux, false);
    return TSuiteOrdre::Repondre;
  });
  essai_uti::TGestionEssai base{env.Dossier(), "client.profils"};
  ASSERT_EQ(base.Gestion->ChargerFichier(false), kChargementCree);
  // The machine loads the profiles into the registered base, so this one has to be registered
  // before the request.
  InscrireGestionBaseUtilisateurs(base.Gestion);
  // No controller link active: the data client is asked.
  auto* controleur = Nouveau<TClientLicencesEssai>(nullptr);
  Intf<IGestionClientLicences> gardeControleur(controleur);
  Intf<IMachineEtatClients> machine(static_cast<IMachineEtatClients*>(Nouveau<TMachineEssai>(gardeDonnees, gardeControleur)));
  auto* m = static_cast<TMachineEssai*>(machine.get());
  // The call comes back with its result, without a TournerJusqua, so the hook has run and the base
  // is loaded by the next line.
  const bool reussi = m->DemanderInfosServeurs();
  // Looked up before the two failing requests, so it reflects the first one alone. Zero would mean
  // that the planning was not found.
  const uint32_t numero = base.Xi().XiServeurDonnees()->ChercherNumeroParNomSysteme("Planning distant");
  // A refusal answers false; a module that raises answers false; the idle
  // step is on again after each.
  serveur.DefinirCrochet("TCommandeRecupererBaseUtilisateurs", TServeurDonneesBouclage::LeverException("refusé"));
  const bool refuse = m->DemanderInfosServeurs();
  donnees->Lever = true;
  const bool leve = m->DemanderInfosServeurs();
  // The results are already in local variables, so the shared registrations can go before the
  // checks, whatever these find.
  DesinscrireGestionBaseUtilisateurs();
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionIdleClient::IID);
  EXPECT_TRUE(reussi);
  EXPECT_TRUE(profils);
  EXPECT_FALSE(idlePendant);
  EXPECT_NE(numero, 0u);
  EXPECT_FALSE(refuse);
  EXPECT_FALSE(leve);
  // One pair, off then on, for each of the three requests: the success, the refusal and the module
  // that raises.
  EXPECT_EQ(idle->Appels, (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_TRUE(idle->Actif);
}

// ---- the update client's run

TEST_F(SessionClient, ClientDeMiseAJourSeConnecteSeDeconnecteEtDemandeLaFin) {
  env.NiveauTrace("EtatsClient", 1);
  const std::string fichierMaJ = env.Dossier() + "TracesMaJ.traces";
  auto traceMaJ = std::make_unique<TTraceSimple>("TracesMaJ", fichierMaJ, false, 1, false);
  traceMaJ->Activer(1);
  // A client of its own, not yet connected: the fixture's is connected already, while this test
  // follows the connection from its start.
  TNvClientDonnees maj;
  maj.SetGenreProduit(PNV_KC);
  maj.SetVersionApplication({10, 0, 3, 2});
  maj.ClientTcp()->SetAttenteApresArretImminent(0);
  auto* module = Nouveau<TClientDonneesEssai>(&maj);
  Intf<IGestionClientDonnees> gardeModule(module);
  Intf<IInformationsMachineAEtats> infos(Nouveau<TInformationsMachineAEtats>());
  infos->SetAdresse("127.0.0.1");
  infos->SetPort(std::to_string(serveur.PortEcoute()));
  auto* machine = Nouveau<TMachineAEtatsClientPourMaj>(infos);
  Intf<IMachineAEtatsClientNorvel> garde(machine);
  auto& boucle = platform::TBouclePrincipale::Instance();
  // The main loop is shared by the process, and its end is the condition waited for below. It is
  // resumed first so that an end asked for earlier doesn't count, and again afterwards so that
  // this one doesn't reach the next test.
  boucle.Reprendre();
  machine->Demarrer(gardeModule);
  bool connecte = false;
  // The end is asked for by the machine itself, when its run is over. The idle service is invoked
  // on each turn, as the application would do, and ten seconds is the limit.
  const bool fini = TournerJusqua(
      [&] {
        TServicesApplication::Invoquer(dsiIdle);
        // The connected state is short-lived, so it is caught while turning and kept in connecte,
        // provided the TCP link was active at that moment. The pointer is tested first because the
        // machine may have no current state.
        if (machine->EtatCourant() && std::string(machine->EtatCourant()->NomClasse()) == "TEtatClientPourMaJConnecte")
          connecte = connecte || maj.TcpActif();
        return boucle.Termine();
      },
      std::chrono::milliseconds(10000));
  boucle.Reprendre();
  machine->Arreter();
  // Closed before its file is read back below.
  traceMaJ.reset();
  // Checked after the machine is stopped and the loop resumed, so that a missed deadline doesn't
  // leave them in that state for other tests.
  ASSERT_TRUE(fini);
  EXPECT_TRUE(connecte);
  EXPECT_FALSE(maj.TcpActif());
  EXPECT_STREQ(machine->EtatCourant()->NomClasse(), "TEtatClientPourMaJDeconnecte");
  // A single line is expected, so the machine made one attempt, at the address and port given in
  // infos.
  EXPECT_EQ(LignesFichier(fichierMaJ),
            std::vector<std::string>{"Tentative de connexion au Serveur : 127.0.0.1:" +
                                     std::to_string(serveur.PortEcoute())});
  std::vector<std::string> transitions;
  // With a start position of 0, rfind can match at the beginning only, so this keeps the lines
  // that start with the word and drops the trace's other lines.
  for (const std::string& l : LignesFichier(machine->Trace()->NomFichier()))
    if (l.rfind("Transition", 0) == 0) transitions.push_back(l);
  EXPECT_EQ(transitions,
            (std::vector<std::string>{
                "Transition de l'état \"\" à l'état \"TEtatClientPourMaJRechercheDeServeursSuspendue\"",
                "Transition de l'état \"TEtatClientPourMaJRechercheDeServeursSuspendue\" à l'état "
                "\"TEtatClientPourMaJEnCoursDeConnexion\"",
                "Transition de l'état \"TEtatClientPourMaJEnCoursDeConnexion\" à l'état "
                "\"TEtatClientPourMaJConnecte\"",
                "Transition de l'état \"TEtatClientPourMaJConnecte\" à l'état \"TEtatClientPourMaJDeconnecte\"",
            }));
}

// ---- the login-reply handler

struct TCasReponse {
  const char* nom;
  bool serveurDonnees;  // the data link active
  TypeResultatReponseLogin resultat;
  bool relogin;
  // The status passed with the reply, beside the result: a success in AutoriseConsult opens the
  // consultation, one in AutoriseModif the modification.
  TypeStatutConnexion obtenu;
  std::vector<TAffiche> affiches;
  // The states that the handler queued in the machine, in order. A success at the server gives
  // EHC_Logue, or EHC_BaseChargee after a new login.
  TypeSuiteEtatsClient etats;
  std::vector<std::string> appels;
  int delogins;
  bool verrouille;  // the lock afterwards (locked before)
};

TEST_F(SessionClient, ReponsesDeLogin) {
  essai_uti::TGestionEssai base{env.Dossier(), "login.profils"};
  ASSERT_EQ(base.Gestion->ChargerFichier(false), kChargementCree);
  TypeUtilisateur u;
  base.Xi().XiUtilisateur()->InitialiserArticle(u);
  u.Nom = "Martin";
  u.LoginUtilisateur.SetValeurEnClair("alice");
  const uint32_t numeroAlice = base.Xi().XiUtilisateur()->Creer(u);
  TypeServeurDonnees s;
  base.Xi().XiServeurDonnees()->InitialiserArticle(s);
  s.NomSysteme = "Planning 2027";
  s.GUID = "G-2027";
  const uint32_t numeroServeur = base.Xi().XiServeurDonnees()->Creer(s);
  // Links the data client to the planning just created. The "sans profil" message takes its name,
  // Planning 2027, from there, and the login alice from infos, not the user's name.
  client->SetIdentServeurDonnees(base.Xi().XiServeurDonnees()->IdentDeNumero(numeroServeur));
  InscrireGestionBaseUtilisateurs(base.Gestion);

  auto* messages = Nouveau<TMessagesEssai>();
  Intf<IPileGestionMessageSimple> pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(
      Intf<IGestionMessageSimple>(static_cast<IGestionMessageSimple*>(messages)));
  // The handler receives neither the messages nor the windows in its context: it looks them up
  // here by interface, so both have to be registered before the first case.
  TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  auto* fenetres = Nouveau<TFenetresEssai>();
  Intf<IFenetresSessionClient> gardeFenetres(fenetres);
  TSingletonDictionnaireExtensions::AjouterExtension(IFenetresSessionClient::IID,
                                                     Intf<IInterface>(gardeFenetres.get()));
  Intf<IInformationsMachineAEtats> infos(Nouveau<TInformationsMachineAEtats>());
  TypeLoginChiffre alice;
  alice.SetValeurEnClair("alice");
  infos->SetLogin(alice);

  const std::string sansProfil =
      "L'utilisateur alice n'a été affecté a aucun profil d'utilisation pour le planning Planning 2027.\r\n"
      "Effectuez cette opération dans Serveur KALEIDOCHRONE (Utilisateurs > Affectation des utilisateurs).";
  const std::string causes =
      "Causes possibles : \r\n- identifiant invalide\r\n- mot de passe incorrect\r\n- autorisations insuffisantes";
  const std::string acces = "Accès à la base impossible !";
  const std::string reactiver = "réactiver login contrôleur";
  // With the data link, success opens the lock, while each refusal closes the base, logs out once
  // and queues EHC_ConnexionServeurPrete; ConnexionRefusee adds EHC_DelogueDuControleur. At the
  // controller the lock stays closed even on success, and ConnexionRefusee alone logs out.
  // GenreClientNonAutorise shows no message on either side. Every row ends by enabling the
  // controller's login again.
  const TCasReponse cas[] = {
      {"succès au serveur", true, LoginOk, false, AutoriseModif, {}, {EHC_Logue}, {"modification", reactiver}, 0,
       false},
      {"succès après relogin", true, LoginOk, true, AutoriseConsult, {}, {EHC_BaseChargee},
       {"consultation", reactiver}, 0, false},
      {"succès restreint", true, LoginOk, false, AutoriseModifRestreinte, {}, {EHC_Logue}, {"modification", reactiver},
       0, false},
      {"login inconnu au serveur", true, LoginInconnu, false, NonAutorise, {{causes, acces, 10000}},
       {EHC_ConnexionServeurPrete}, {"fermer base", reactiver}, 1, true},
      {"mot de passe au serveur", true, MotDePasseIncorrect, false, NonAutorise, {{causes, acces, 10000}},
       {EHC_ConnexionServeurPrete}, {"fermer base", reactiver}, 1, true},
      {"droits au serveur", true, DroitsInsuffisants, false, NonAutorise, {{causes, acces, 10000}},
       {EHC_ConnexionServeurPrete}, {"fermer base", reactiver}, 1, true},
      {"sans profil", true, GroupeInconnu, false, NonAutorise, {{sansProfil, acces, 10000}},
       {EHC_ConnexionServeurPrete}, {"fermer base", reactiver}, 1, true},
      {"mode interdit", true, DemandeIncompatibleAvecGroupe, false, NonAutorise,
       {{"Vous n'êtes pas autorisé à utiliser ce mode de connexion.", acces, 10000}}, {EHC_ConnexionServeurPrete},
       {"fermer base", reactiver}, 1, true},
      {"connexion refusée au serveur", true, ConnexionRefusee, false, NonAutorise,
       {{"Vous n'êtes pas autorisé à vous connecter !", "", 10000}},
       {EHC_ConnexionServeurPrete, EHC_DelogueDuControleur},
       {"masquer login contrôleur", "fermer base", reactiver}, 1, true},
      {"résultat 8 au serveur", true, GenreClientNonAutorise, false, NonAutorise, {}, {EHC_ConnexionServeurPrete},
       {"fermer base", reactiver}, 1, true},
      {"succès au contrôleur", false, LoginOk, false, AutoriseConsult, {}, {EHC_LoginControleurAccepte},
       {"consultation", "fermer login contrôleur", reactiver}, 0, true},
      {"refus au contrôleur", false, MotDePasseIncorrect, false, NonAutorise,
       {{"Identifiant ou mot de passe incorrect.\r\nVeuillez recommencer.", "Connexion impossible", 10000}},
       {EHC_ALoguerAuControleur}, {reactiver}, 0, true},
      {"connexion refusée au contrôleur", false, ConnexionRefusee, false, NonAutorise,
       {{"Vous n'êtes pas autorisé à vous connecter !", "", 10000}}, {EHC_ConnexionControleurPrete},
       {"masquer login contrôleur", reactiver}, 1, true},
      {"résultat 8 au contrôleur", false, GenreClientNonAutorise, false, NonAutorise, {}, {EHC_ALoguerAuControleur},
       {reactiver}, 0, true},
  };
  for (const TCasReponse& c : cas) {
    // The messages and windows serve all the cases, so their lists are emptied here. The other
    // objects are new on each turn and carry nothing over.
    messages->Affiches.clear();
    fenetres->Appels.clear();
    auto* login = Nouveau<TLoginEssai>();
    Intf<IGestionnaireLoginClient> gardeLogin(login);
    // A module without a client stands for an inactive data link, which sends the reply down the
    // controller's path.
    auto* module = Nouveau<TClientDonneesEssai>(c.serveurDonnees ? client : nullptr);
    Intf<IGestionClientDonnees> gardeModule(module);
    auto* machine = Nouveau<TMachineEssai>(gardeModule);
    Intf<IMachineEtatClients> gardeMachine(machine);
    Intf<IUtilisateurConnecte> verrou = NouvelleInterface<IUtilisateurConnecte, TVerrouillageApplicationKC>(nullptr);
    Intf<IVerrouillageAdministrationAuthentification> lock;
    ASSERT_TRUE(Supports(verrou, lock));
    // Locked beforehand, so that an unlocked state afterwards can come from the handler alone.
    lock->SetVerrouille(true);
    auto* gestionUtilisateur = Nouveau<TGestionUtilisateurConnecte>(base.Gestion);
    Intf<IGestionUtilisateurConnecte> gardeGestion(gestionUtilisateur);
    // Takes the user's ident, whereas the check below expects the number: on success the handler
    // has to find the user again in the base.
    gestionUtilisateur->SetInfos(1, 2, 0, 0, base.Xi().XiUtilisateur()->IdentDeNumero(numeroAlice), 0);
    // Set to a value other than 0, so that both outcomes show: a success at the server keeps 42, a
    // refusal puts 0.
    SetIdentServeurDonneesCourant(42);
    Intf<IGestionReponseLogin> gestion = NouvelleInterface<IGestionReponseLogin, TGestionReponseLoginServiceWebKC>(
        gardeLogin, TContexteReponseLogin{nullptr, gardeModule, verrou, gardeGestion, gardeMachine, infos});
    // Fires the reply to whoever subscribed to this login. The handler has done its work when the
    // call returns, so the checks follow without a wait.
    login->Repondre(true, 0, c.relogin, c.obtenu, c.resultat);
    EXPECT_EQ(messages->Affiches, c.affiches) << c.nom;
    EXPECT_EQ(machine->File(), c.etats) << c.nom;
    EXPECT_EQ(fenetres->Appels, c.appels) << c.nom;
    EXPECT_EQ(login->Delogins, c.delogins) << c.nom;
    EXPECT_EQ(lock->EstVerrouille(), c.verrouille) << c.nom;
    // A success at the controller falls into neither branch: nothing is checked there about the
    // user or the current ident.
    if (c.resultat == LoginOk && c.serveurDonnees) {
      EXPECT_EQ(verrou->GetNumeroUtilisateur(), numeroAlice) << c.nom;
      EXPECT_EQ(GetIdentServeurDonneesCourant(), 42u) << c.nom;
    } else if (c.resultat != LoginOk) {
      EXPECT_EQ(GetIdentServeurDonneesCourant(), 0u) << c.nom;
    }
    // Unsubscribed at its destruction.
    gestion = nullptr;
    messages->Affiches.clear();
    login->Repondre(true, 0, false, NonAutorise, LoginInconnu);
    EXPECT_TRUE(messages->Affiches.empty()) << c.nom;
  }
  SetIdentServeurDonneesCourant(0);
  DesinscrireGestionBaseUtilisateurs();
  TSingletonDictionnaireExtensions::SupprimerExtension(IFenetresSessionClient::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
}

// The update client's storage: what it was asked to remember.
class TStockageMajEssai : public TImplemente<TObjetInterfacable, IStockageConnexionServeurPourMaj> {
 public:
  TStockageMajEssai() : TImplemente(true) {}
  // Gives back the last address remembered, or an empty text when there is none. Memoriser adds
  // and never replaces, so a second call for one login would show in the list.
  void GetAdresseServeur(std::string& adresse) override { adresse = Memorises.empty() ? "" : Memorises.back().first; }
  void GetPortTcpServeur(std::string& port) override { port = Memorises.empty() ? "" : Memorises.back().second; }
  void Memoriser(const std::string& adresse, const std::string& port) override { Memorises.push_back({adresse, port}); }
  std::vector<std::pair<std::string, std::string>> Memorises;
};

TEST_F(SessionClient, MemorisationDuServeurPourLaMiseAJour) {
  const std::pair<std::string, std::string> serveurConnecte{"127.0.0.1", std::to_string(serveur.PortEcoute())};
  ASSERT_TRUE(client->TcpActif());
  // A data client that was never connected: its TCP link is not active.
  TNvClientDonnees inactif;
  // The address is set although the link is not active, so the case shows that an address alone is
  // not enough to be remembered.
  inactif.SetAdresseDistant("10.9.8.7");
  Intf<IGestionClientDonnees> moduleInactif(Nouveau<TClientDonneesEssai>(&inactif));
  struct TCas {
    const char* Nom;
    // Plain pointers: gardeDonnees and moduleInactif own the modules and outlive the table.
    IGestionClientDonnees* Module;
    TypeResultatReponseLogin Resultat;
    bool Memorise;
  };
  const TCas cas[] = {
      {"login réussi", gardeDonnees.get(), LoginOk, true},
      {"mot de passe refusé", gardeDonnees.get(), MotDePasseIncorrect, false},
      {"droits insuffisants", gardeDonnees.get(), DroitsInsuffisants, false},
      {"lien TCP inactif", moduleInactif.get(), LoginOk, false},
  };
  for (const TCas& c : cas) {
    // Declared outside the inner block because the object under test is given the address of its
    // events: the login has to outlive it.
    TLoginEssai login;
    // Also outside the block, so that what was remembered can be read after the object under test
    // is gone.
    Intf<TStockageMajEssai> stockage(Nouveau<TStockageMajEssai>());
    {
      Intf<IGestionMemorisationServeurPourMaj> memorisation =
          NouvelleInterface<IGestionMemorisationServeurPourMaj, TGestionMemorisationServeurPourMaj>(
              Intf<IGestionClientDonnees>(c.Module), Intf<IStockageConnexionServeurPourMaj>(stockage.get()),
              &login.Evenements);
      login.Repondre(true, 5, false, DemandeModif, c.Resultat);
    }
    if (c.Memorise)
      EXPECT_EQ(stockage->Memorises, (std::vector<std::pair<std::string, std::string>>{serveurConnecte})) << c.Nom;
    else
      EXPECT_TRUE(stockage->Memorises.empty()) << c.Nom;
    // Destroyed, it no longer listens.
    login.Repondre(true, 5, false, DemandeModif, LoginOk);
    // The second reply is a success, so an object still listening would bring the first case to 2
    // and the refused ones to 1.
    EXPECT_EQ(stockage->Memorises.size(), c.Memorise ? 1u : 0u) << c.Nom;
  }
}

}  // namespace

}  // namespace essai_peer_session_client
