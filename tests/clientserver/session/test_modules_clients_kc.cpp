// The data-server and controller modules on their own links, whose events
// the tests fire: state requests, queued and shown messages, the refusal
// flag, the search-time limit on the loop's clock, the update guard and a
// failed load of the base.
#include <gtest/gtest.h>

#include "app/MessagesSimples.h"
#include "clientserver/session/MachineEtatClients.h"
#include "clientserver/session/ModulesClientsKC.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/Stream.h"
#include "netbase/NetBase.h"
#include "tests/clientserver/session/SessionEssai.h"
#include "tests/commun/Boucle.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_session_modules_clients_kc {

using namespace kc;

namespace {

// Both message doubles record into this one form, so a test compares whole vectors in call order.
// Delai stays 0 for a message that came without a delay, which lets an expected value be written
// as just {text, title}.
struct TMessage {
  std::string Message, Titre;
  uint32_t Delai = 0;
  bool operator==(const TMessage&) const = default;
};

// GoogleTest uses this operator to print the messages of a failed comparison. It has to stay in
// the namespace of TMessage, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const TMessage& m) {
  return os << "{" << m.Message << " | " << m.Titre << " | " << m.Delai << "}";
}

// Stands for the queue of network-event messages. Each test hands it to the module it builds, so
// Files holds what the module chose to queue, while TMessagesEssai holds what it chose to show at
// once.
class TAfficheurEssai : public TImplemente<TObjetInterfacable, IGestionMessagesEvenementsReseau> {
 public:
  TAfficheurEssai() : TImplemente(true) {}
  bool AfficherMessage(TypeGenreMessageReseau) override { return false; }
  bool AfficherMessageAvecQuestion(TypeGenreMessageReseau, int32_t&) override { return false; }
  // The kind is checked here and not stored, so a message queued under another kind fails the
  // running test even if that test never reads Files.
  void AjouterMessage(TypeGenreMessageReseau genre, const std::string& message, const std::string& titre) override {
    EXPECT_EQ(genre, GM_Deconnexion);
    Files.push_back({message, titre, 0});
  }
  bool RequeteToujoursFausse() override { return false; }
  std::vector<TMessage> Files;
};

// Stands for the messages shown at once. Both display methods append to the same vector, so their
// relative order is kept, and the delay tells a timed message from a plain one.
class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TMessagesEssai() : TImplemente(true) {}
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t, uint16_t,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    Affiches.push_back({message, titre, 0});
    // Answers at once as if the user had confirmed, so the module's code goes on without waiting
    // for a window.
    return mrOk;
  }
  int AfficherMessageAvecDelai(const std::string& message, const std::string& titre, uint32_t delai, uint8_t,
                               uint16_t, uint8_t, uint8_t) override {
    Affiches.push_back({message, titre, delai});
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
  std::vector<TMessage> Affiches;
};

// Records what the module proposes and, when Reentrer is set, fires a second update event from
// inside the first. Gestionnaire must be set before Reentrer, because the nested call goes through
// that pointer.
class TMajEssai : public TImplemente<TObjetInterfacable, IClientSvcMajSecondaire> {
 public:
  TMajEssai() : TImplemente(true) {}
  bool ProposerVersion(const TypeVersion&, bool optionnelle, bool silencieux) override {
    Optionnelle = optionnelle;
    Silencieux = silencieux;
    ++Propositions;
    // A second announcement arrives while the first update request runs.
    if (Reentrer) {
      // Cleared before the nested event is fired. If the module let that event through to
      // ProposerVersion, the count would reach 2 and the test would fail, instead of recursing
      // without end.
      Reentrer = false;
      bool reussie = true;
      Gestionnaire->Declencher<TEvenementMettreAJour>(TEnvoiHost{}, CA_MiseAJourPossible, reussie);
      ReponseImbriquee = reussie;
    }
    return true;
  }
  // Both this test double and the test fire on the same manager, the one of the module's client,
  // so that the nested event reaches the same handler as the outer one.
  TGestionnaireInvocateursMultiples* Gestionnaire = nullptr;
  bool Reentrer = false;
  bool ReponseImbriquee = true;
  bool Optionnelle = false, Silencieux = false;
  int Propositions = 0;
};

// The interface is named by the caller and the object's type is deduced. The cast picks the base
// that matches I::IID, so the entry stored under that key is really a pointer to that interface.
template <class I, class T>
void Enregistrer(T* objet) {
  TSingletonDictionnaireExtensions::AjouterExtension(I::IID, Intf<IInterface>(static_cast<I*>(objet)));
}

// Puts the services the modules look up in the global dictionary, then lets each test build its
// own module. A module is a local of the test body, so it is released before TearDown withdraws
// those services.
class ModulesClientsKC : public testing::Test {
 protected:
  // GoogleTest already knows the current test when it builds the fixture, so each test gets an
  // environment under its own name.
  ModulesClientsKC() : Env("modules-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())) {}
  void SetUp() override {
    Machine = Nouveau<TImplMachineEtatClients>(nullptr, nullptr, nullptr, nullptr, nullptr);
    Enregistrer<IMachineEtatClients>(Machine);
    Messages = Nouveau<TMessagesEssai>();
    // The stack is what gets registered, not the double itself. A message the module sends to the
    // stack ends in Messages->Affiches, where the tests read it.
    Pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(
        Intf<IGestionMessageSimple>(static_cast<IGestionMessageSimple*>(Messages)));
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(Pile.get()));
    Login = Nouveau<essai_session::TLoginEssai>();
    Enregistrer<IGestionnaireLoginClient>(Login);
    // This one is not put in the dictionary: it reaches a module only through the constructor
    // argument AfficheurIntf. The raw pointer beside it serves to read Files.
    Afficheur = Nouveau<TAfficheurEssai>();
    AfficheurIntf = Intf<IGestionMessagesEvenementsReseau>(static_cast<IGestionMessagesEvenementsReseau*>(Afficheur));
  }
  // The dictionary is a singleton and outlives the fixture, so entries left here would be seen by
  // the next test. IClientSvcMajSecondaire is removed after every test although only
  // MiseAJourSansReentree adds it.
  void TearDown() override {
    for (const TGUID& g : {IMachineEtatClients::IID, IPileGestionMessageSimple::IID, IGestionnaireLoginClient::IID,
                           IClientSvcMajSecondaire::IID})
      TSingletonDictionnaireExtensions::SupprimerExtension(g);
  }
  // The states requested since the last call.
  std::vector<TypeEtatClient> Demandes() {
    // The queue is copied before the loop drains it, so the next call returns only newer requests.
    // Several tests call this just to discard what a preparatory step has requested.
    std::vector<TypeEtatClient> r(Machine->File().begin(), Machine->File().end());
    while (Machine->Avancer() == false) {
    }
    return r;
  }
  // The identifier is what separates the two kinds of announcement in these tests: 0 comes from a
  // controller, another value such as 3 or 5 from a data server. The file name and base identifier
  // are the same in both cases.
  static TEnvoiHostServeur Annonce(uint32_t identServeurDonnees) {
    TEnvoiHostServeur h;
    h.SetIdentServeurDonnees(identServeurDonnees);
    h.SetNomFichier("Lycee.kc");
    h.SetIdentifiantBase("ID-1");
    return h;
  }
  // Opens TCP alone, so that a later EXPECT_FALSE on TcpActif proves a closing and not a link that
  // was never open. The assertion ends only this helper: the calling test goes on after a failure
  // here.
  static void ActiverTcp(TNvClient& client) {
    client.SetPortTcpDistant("9");
    TypeContexteActivation a;
    a.Init({TCP}, false, false);
    client.Activer(a, true);
    ASSERT_TRUE(client.TcpActif());
  }

  // Declared first, so it is built before the other members and destroyed after them.
  essai_session::TEnvironnementSession Env;
  TImplMachineEtatClients* Machine = nullptr;
  TMessagesEssai* Messages = nullptr;
  Intf<IPileGestionMessageSimple> Pile;
  essai_session::TLoginEssai* Login = nullptr;
  TAfficheurEssai* Afficheur = nullptr;
  Intf<IGestionMessagesEvenementsReseau> AfficheurIntf;
  TGestionnaireInvocateursMultiples Application;
};

// Checks the settings that the constructor alone gives the link, before any event, and that
// Instance follows the life of the module.
TEST_F(ModulesClientsKC, LienDeDonneesConfigure) {
  Intf<IGestionClientDonnees> module(Nouveau<TModuleClientDonneesKC>(&Application, AfficheurIntf, GP_ServiceWeb));
  TNvClientDonnees* c = module->GetClient();
  EXPECT_EQ(c->GetPortUdpDistant(), "49300");
  EXPECT_EQ(c->GetPortTcpDistant(), "49300");
  EXPECT_EQ(c->GetAdresseDistant(), "127.0.0.1");
  EXPECT_EQ(c->GenreProduit(), PNV_KC);
  EXPECT_EQ(c->GenreApplication(), GP_ServiceWeb);
  EXPECT_TRUE(c->ConnexionAutomatique());
  EXPECT_FALSE(module->GetIndicateurComplementaire());
  EXPECT_EQ(TModuleClientDonneesKC::Instance(), dynamic_cast<TModuleClientDonneesKC*>(module.get()));
  // Drops the only reference the test holds. The module is destroyed here, and Instance must then
  // return null rather than the old address.
  module = nullptr;
  EXPECT_EQ(TModuleClientDonneesKC::Instance(), nullptr);
}

// Plays both possible answers to the data link. Identifier 3 is accepted and its base is
// remembered, while identifier 0 means that the address leads to the controller: one message is
// queued, the search is suspended and the link is closed.
TEST_F(ModulesClientsKC, AnnoncesRecuesParLeLienDeDonnees) {
  Intf<IGestionClientDonnees> module(Nouveau<TModuleClientDonneesKC>(&Application, AfficheurIntf, GP_ServiceWeb));
  auto* m = dynamic_cast<TModuleClientDonneesKC*>(module.get());
  TNvClientDonnees* c = module->GetClient();
  // A data server: the link is ready and its base is kept.
  EXPECT_TRUE(c->SurReceptionHostServeurH(0, Annonce(3)));
  EXPECT_EQ(Demandes(), std::vector<TypeEtatClient>{EHC_ConnexionServeurPrete});
  EXPECT_EQ(m->NomFichierBase(), "Lycee.kc");
  EXPECT_EQ(m->IdentifiantBase(), "ID-1");
  // The controller answered where the data server was expected.
  ActiverTcp(*c);
  // The call still returns true although the announcement leads to the link being closed, so the
  // result does not tell a good peer from a wrong one.
  EXPECT_TRUE(c->SurReceptionHostServeurH(0, Annonce(0)));
  ASSERT_EQ(Afficheur->Files.size(), 1u);
  EXPECT_EQ(Afficheur->Files[0].Titre, "Paramètres de connexion incorrects");
  // Only a fragment is searched for, since the sentence begins before it. The adjacent literals
  // are joined by the compiler and the split has no effect on the text.
  EXPECT_NE(Afficheur->Files[0].Message.find("est paramétré pour se connecter au serveur mais l'adresse IP et le n° "
                                             "de port renseignés correspondent au contrôleur."),
            std::string::npos);
  EXPECT_EQ(Demandes(), std::vector<TypeEtatClient>{EHC_SuspendreRechercheControleur});
  EXPECT_FALSE(c->TcpActif());
}

// Fires each reason for a disconnection at the data link and checks two separate results: the
// refusal flag and the queued text.
TEST_F(ModulesClientsKC, RefusDAccesDuServeurDeDonnees) {
  Intf<IGestionClientDonnees> module(Nouveau<TModuleClientDonneesKC>(&Application, AfficheurIntf, GP_ServiceWeb));
  TGestionnaireInvocateursMultiples* g = module->GetClient()->GetGestionnaireInvocateurs();
  const std::string suspendu =
      "Vous avez dépassé le nombre de mauvaises identifications autorisées. Votre accès à la base est momentanément "
      "suspendu.\r\nVeuillez patienter avant de vous reconnecter.";
  const std::string interdit =
      "La connexion à la base n'est pas autorisée à partir de ce poste. Son adresse IP est interdite.";
  // Duree is in days, as TDateTime counts them. An empty Attendus means that nothing at all may be
  // queued.
  struct TCas {
    TypeModeDeconnexionApplicatif Mode;
    double Duree;
    bool Refuse;
    std::vector<TMessage> Attendus;
  };
  // The order of the rows matters. The blacklisting of 1.0 day starts a suspension, and the
  // forbidden address in the next row gets the suspension text only because the clock has not
  // moved in between.
  const TCas cas[] = {
      // Stopping the server's function: the message, but a new search is allowed.
      {MDA_ArretFonctionServeur, 0, false, {{"Votre connexion a été interrompue par l'administrateur système.", ""}}},
      {MDA_DeconnexionParAdministrateur, 0, true,
       {{"Votre connexion a été interrompue par l'administrateur système.", ""}}},
      // Blacklisted for a day, then refused: still the suspension text.
      {MDA_AdresseIpBlacklistee, 1.0, true, {{suspendu, "Accès à la base suspendu !"}}},
      {MDA_AdresseIpInterdite, 0, true, {{suspendu, "Accès à la base suspendu !"}}},
      {MDA_AdresseIpInterditeACeTypeDeClient, 0, true,
       {{"Vous n'êtes pas autorisé à lancer Service web KALEIDOCHRONE depuis cette machine.", ""}}},
      {MDA_ServeurNonConnecteAuControleur, 0, true,
       {{"Le serveur étant déconnecté de son contrôleur, il n'accepte plus de nouvelles connexions",
         "Connexion impossible"}}},
      {MDA_Silencieux, 0, false, {}},
  };
  for (const TCas& c : cas) {
    // Resets the refusal flag so that each row is judged alone. It does not end a suspension: the
    // forbidden-address row still gets the suspension text after this call.
    module->AutoriserReconnexion();
    Afficheur->Files.clear();
    g->Declencher<TEvenementDeconnexionApplicatif>(1, c.Mode, TDateTime(c.Duree));
    EXPECT_EQ(module->GetAccesRefuse(), c.Refuse) << int(c.Mode);
    EXPECT_EQ(Afficheur->Files, c.Attendus) << int(c.Mode);
  }
  // Once the suspension has run out, the forbidden address has its own text.
  ::kc::essai::AvancerHorloge(std::chrono::hours(25));
  // The 25 hours exceed the 24 of the blacklisting. The list is emptied after the jump, so a
  // message queued while the clock moved would not be counted.
  Afficheur->Files.clear();
  // Same mode and duration as the forbidden-address row of the table. Only the clock differs, so
  // the change of text comes from the end of the suspension.
  g->Declencher<TEvenementDeconnexionApplicatif>(1, MDA_AdresseIpInterdite, TDateTime(0.0));
  EXPECT_EQ(Afficheur->Files, (std::vector<TMessage>{{interdit, "Accès à la base interdit !"}}));
}

// Checks the sentence built for each kind of socket error, and that the hint about outside
// connections depends on both the kind of error and the connection mode.
TEST_F(ModulesClientsKC, ErreursReseauEtConseil) {
  Intf<IGestionClientDonnees> module(Nouveau<TModuleClientDonneesKC>(&Application, AfficheurIntf, GP_ServiceWeb));
  auto* m = dynamic_cast<TModuleClientDonneesKC*>(module.get());
  TGestionnaireInvocateursMultiples* g = module->GetClient()->GetGestionnaireInvocateurs();
  TClientsParametresReseau clients;
  TParametresReseauClientKc parametres(TypeGenreSupport{}, clients);
  parametres.SetModeConnexion(MC_ParControleur);
  // The module is given a function and not a copy of the settings. The later switch to MC_Direct
  // on the same object is therefore seen without setting the source again.
  m->SetSourceParametresReseau([&] { return &parametres; });
  using E = platform::TEvenementErreurSocket;
  const std::string debut = "Une erreur réseau est survenue (\"";
  const std::string fin = "\" sur le socket \"127.0.0.1\").\r\nVérifier les paramètres de communication et l'état "
                          "des applications.";
  // Expected only when the connection itself fails, for Connexion and Recherche, and only while
  // the mode is MC_ParControleur.
  const std::string conseil = "\r\nPour une connexion depuis l'extérieur du réseau de l'établissement, configurer "
                              "votre service web pour qu'il se connecte directement au serveur.";
  // The last row casts a value outside the kinds listed above it, to check that such a value gets
  // the unknown-error label instead of an empty one.
  const std::pair<E, std::string> cas[] = {
      {E::General, debut + "Erreur générale" + fin},
      {E::Envoi, debut + "Erreur d'envoi" + fin},
      {E::Reception, debut + "Erreur de lecture" + fin},
      {E::Deconnexion, debut + "Erreur fermeture de connexion" + fin},
      {E::Acceptation, debut + "Problème acceptation connexion cliente" + fin},
      {E::Connexion, debut + "Connexion impossible" + fin + conseil},
      {E::Recherche, debut + "Connexion impossible" + fin + conseil},
      {static_cast<E>(9), debut + "Erreur inconnue" + fin},
  };
  for (const auto& [genre, texte] : cas) {
    Afficheur->Files.clear();
    // The code 10061 is passed with every kind but appears in none of the expected texts: the
    // label comes from the kind alone.
    g->Declencher<TEvenementErreurSocketTCP>(genre, 10061, 0, std::string("127.0.0.1:49300"), std::string());
    EXPECT_EQ(Afficheur->Files, (std::vector<TMessage>{{texte, ""}}));
  }
  // Direct to the server: no hint.
  parametres.SetModeConnexion(MC_Direct);
  Afficheur->Files.clear();
  // The event carries empty strings here, yet the expected text still names 127.0.0.1. The address
  // in the message therefore does not depend on the strings of the event.
  g->Declencher<TEvenementErreurSocketTCP>(E::Connexion, 10061, 0, std::string(), std::string());
  EXPECT_EQ(Afficheur->Files, (std::vector<TMessage>{{debut + "Connexion impossible" + fin, ""}}));
  // None of the network errors above may set the refusal flag. That flag belongs to disconnections
  // decided by the other side.
  EXPECT_FALSE(module->GetAccesRefuse());
}

// The same failed download is run with the link up, then down. The first failure is shown at once
// and ends the login, the second is queued and requests the logout from the controller instead.
TEST_F(ModulesClientsKC, ChargementEchoueLienActif) {
  Intf<IGestionClientDonnees> module(Nouveau<TModuleClientDonneesKC>(&Application, AfficheurIntf, GP_ServiceWeb));
  TNvClientDonnees* c = module->GetClient();
  ActiverTcp(*c);
  // The download fails before the base is used.
  TNetBase* base = nullptr;
  // Takes the place of the transfer. It checks the product asked for, then throws, and the text of
  // the exception is what the user must be shown.
  auto echec = [](IProgression*, const TDemandeTelechargementBase& demande, TStream&, TStream&) {
    EXPECT_EQ(demande.Produit, PNV_KC);
    throw Exception("Transfert interrompu");
  };
  // ChargerBase has to catch the exception itself: one that escaped would end the test here as a
  // failure.
  module->ChargerBase(base, echec);
  EXPECT_EQ(Login->Delogins, 1);
  EXPECT_EQ(Messages->Affiches, (std::vector<TMessage>{{"Transfert interrompu", "Impossible de charger la base"}}));
  EXPECT_EQ(Demandes(), std::vector<TypeEtatClient>{EHC_ConnexionServeurPrete});
  // The failure must also release the lock on updates of the base, or it would stay held after a
  // load that never took place.
  EXPECT_FALSE(c->MaJBaseVerrouillee());
  // The link down: the message is queued and the controller's login ends.
  TypeContexteDesactivation d;
  d.Init({UDP, TCP}, MDA_Aucun, false);
  c->Desactiver(d, true);
  // Discards the requests that closing the link may have made, so that the check below sees only
  // those of ChargerBase.
  Demandes();
  Messages->Affiches.clear();
  module->ChargerBase(base, echec);
  EXPECT_TRUE(Messages->Affiches.empty());
  // Files has not been emptied since the start of the test. A single entry therefore also proves
  // that the first failure queued nothing.
  EXPECT_EQ(Afficheur->Files, (std::vector<TMessage>{{"Transfert interrompu", "Impossible de charger la base"}}));
  EXPECT_EQ(Demandes(), std::vector<TypeEtatClient>{EHC_DelogueDuControleur});
  // Still 1 from the first failure: with the link down, the login manager is not asked to log out
  // again.
  EXPECT_EQ(Login->Delogins, 1);
}

// Checks that an update request arriving while another runs is refused, and that the guard is
// lifted afterwards.
TEST_F(ModulesClientsKC, MiseAJourSansReentree) {
  Intf<IGestionClientDonnees> module(Nouveau<TModuleClientDonneesKC>(&Application, AfficheurIntf, GP_ServiceWeb));
  TGestionnaireInvocateursMultiples* g = module->GetClient()->GetGestionnaireInvocateurs();
  // No update client: False.
  bool reussie = true;
  // The flag goes in as true and the handler has to write false into it, so an event that reached
  // no handler would fail the check.
  g->Declencher<TEvenementMettreAJour>(TEnvoiHost{}, CA_MiseAJourPossible, reussie);
  EXPECT_FALSE(reussie);
  auto* maj = Nouveau<TMajEssai>();
  // Registered after the module was built, and still found: the module looks the update client up
  // when the event comes, not in its constructor.
  Enregistrer<IClientSvcMajSecondaire>(maj);
  maj->Gestionnaire = g;
  maj->Reentrer = true;
  // The outer event calls ProposerVersion, which counts 1 and fires the nested event. The guard
  // answers that one with false and makes no second proposal, then the outer call returns true.
  // Propositions stays at 1.
  g->Declencher<TEvenementMettreAJour>(TEnvoiHost{}, CA_MiseAJourPossible, reussie);
  EXPECT_TRUE(reussie);
  EXPECT_FALSE(maj->ReponseImbriquee);
  EXPECT_EQ(maj->Propositions, 1);
  EXPECT_TRUE(maj->Optionnelle);
  EXPECT_TRUE(maj->Silencieux);
  // The guard must be down once the event has been handled, otherwise the mandatory update fired
  // next would be refused as well.
  EXPECT_FALSE(dynamic_cast<TModuleClientDonneesKC*>(module.get())->MiseAJourEnCours());
  g->Declencher<TEvenementMettreAJour>(TEnvoiHost{}, CA_MiseAJourObligatoire, reussie);
  // Optionnelle was true after the first proposal, so reading false shows that the mandatory
  // request did reach the update client.
  EXPECT_FALSE(maj->Optionnelle);
}

// An incompatible server is refused for good by the controller link, and one message lists both
// sides, each with its version and country.
TEST_F(ModulesClientsKC, VersionsIncompatibles) {
  Intf<IGestionClientLicences> module(Nouveau<TModuleClientLicencesKC>(&Application, AfficheurIntf, GP_ServiceWeb));
  TEnvoiHost host;
  host.SetStrVersion("9.0.0.1");
  host.SetPaysDeDistribution(TypePaysDistribution::ITALIE);
  module->GetClient()->GetGestionnaireInvocateurs()->Declencher<TEvenementVersionServeurIncompatible>(
      host, MDA_DistributionsIncompatibles);
  EXPECT_TRUE(module->GetAccesRefuse());
  ASSERT_EQ(Afficheur->Files.size(), 1u);
  EXPECT_EQ(Afficheur->Files[0].Titre, "Les 2 applications sont incompatibles");
  EXPECT_NE(Afficheur->Files[0].Message.find(" - fr\r\n9.0.0.1 - it"), std::string::npos) << Afficheur->Files[0].Message;
}

// Moves the simulated clock up to and over the limit, twice, to check that the count ends at 30
// minutes and that a new activation gets a full count.
TEST_F(ModulesClientsKC, RechercheDuControleurLimiteeATrenteMinutes) {
  Intf<IGestionClientLicences> module(Nouveau<TModuleClientLicencesKC>(&Application, AfficheurIntf, GP_ServiceWeb));
  auto* m = dynamic_cast<TModuleClientLicencesKC*>(module.get());
  TNvClient* c = module->GetClient();
  std::vector<TypeContexteDesactivation> desactivations;
  // Notes each deactivation request before it is carried out. An object and a member function
  // together form the subscription, so the same pair must be given again to withdraw it.
  struct TEcoute {
    std::vector<TypeContexteDesactivation>* liste;
    void Sur(const TypeContexteDesactivation& d) { liste->push_back(d); }
  } ecoute{&desactivations};
  c->GetGestionnaireInvocateurs()->GetInvocateurDe<TEvenementQueryDesactivation>()->Ajouter({&ecoute, &TEcoute::Sur});
  ActiverTcp(*c);
  EXPECT_EQ(Demandes(), std::vector<TypeEtatClient>{EHC_ControleurTrouve});
  // The activation 10 minutes in does not restart the count.
  ::kc::essai::AvancerHorloge(std::chrono::minutes(29));
  // At 29 minutes the link must still be open. One more minute makes 30, and the timer closes it.
  EXPECT_TRUE(c->TcpActif());
  ::kc::essai::AvancerHorloge(std::chrono::minutes(1));
  EXPECT_FALSE(c->TcpActif());
  ASSERT_EQ(desactivations.size(), 1u);
  // Only TCP was activated, but the request made at the limit covers both protocols.
  EXPECT_TRUE(desactivations[0].Protocoles.Contient(UDP));
  EXPECT_TRUE(desactivations[0].Protocoles.Contient(TCP));
  EXPECT_TRUE(desactivations[0].VerifierClients);
  EXPECT_EQ(desactivations[0].Motif, MDA_Aucun);
  EXPECT_TRUE(m->DesactivationDemandee());
  EXPECT_FALSE(m->TimerRecherche().Actif());
  // The next activation starts a new count of 30 minutes.
  ActiverTcp(*c);
  // The new activation clears the mark left by the timed-out search and restarts the timer.
  // Keeping the mark would make this search look already abandoned.
  EXPECT_FALSE(m->DesactivationDemandee());
  EXPECT_TRUE(m->TimerRecherche().Actif());
  ::kc::essai::AvancerHorloge(std::chrono::minutes(29));
  EXPECT_TRUE(c->TcpActif());
  ::kc::essai::AvancerHorloge(std::chrono::minutes(1));
  EXPECT_FALSE(c->TcpActif());
  // The listener is a local declared after the module, so it is destroyed first. It is withdrawn
  // here so that the module's end cannot call a dead object.
  c->GetGestionnaireInvocateurs()->GetInvocateurDe<TEvenementQueryDesactivation>()->Retirer({&ecoute, &TEcoute::Sur});
}

// The mirror of the data link's tests: here identifier 0 is the expected peer and identifier 5 the
// wrong one. Refusals on this link are shown at once with a delay, where the data link queues
// them.
TEST_F(ModulesClientsKC, AnnoncesEtRefusDuControleur) {
  Intf<IGestionClientLicences> module(Nouveau<TModuleClientLicencesKC>(&Application, AfficheurIntf, GP_ServiceWeb));
  TNvClient* c = module->GetClient();
  EXPECT_TRUE(c->SurReceptionHostServeurH(0, Annonce(0)));
  EXPECT_EQ(Demandes(), std::vector<TypeEtatClient>{EHC_ConnexionControleurPrete});
  ActiverTcp(*c);
  // Removes the request made by the activation, so the next check sees only what the wrong
  // announcement caused.
  Demandes();
  EXPECT_TRUE(c->SurReceptionHostServeurH(0, Annonce(5)));
  EXPECT_FALSE(c->TcpActif());
  EXPECT_EQ(Demandes(), std::vector<TypeEtatClient>{EHC_SuspendreRechercheControleur});
  ASSERT_EQ(Afficheur->Files.size(), 1u);
  EXPECT_NE(Afficheur->Files[0].Message.find("correspondent au serveur."), std::string::npos);

  TGestionnaireInvocateursMultiples* g = c->GetGestionnaireInvocateurs();
  const std::string suspendu = "Vous avez dépassé le nombre de mauvaises identifications autorisées. Votre accès au "
                               "Contrôleur est momentanément suspendu.\r\nVeuillez patienter avant de vous "
                               "reconnecter.";
  g->Declencher<TEvenementDeconnexionApplicatif>(1, MDA_ArretFonctionServeur, TDateTime(0.0));
  EXPECT_FALSE(module->GetAccesRefuse());
  g->Declencher<TEvenementDeconnexionApplicatif>(1, MDA_AdresseIpBlacklistee, TDateTime(1.0));
  // The clock has not moved since the one-day blacklisting, so the forbidden address gets the
  // suspension text a second time.
  g->Declencher<TEvenementDeconnexionApplicatif>(1, MDA_AdresseIpInterdite, TDateTime(0.0));
  EXPECT_TRUE(module->GetAccesRefuse());
  // Affiches was never emptied in this test, so the list also proves that the wrong-address
  // message went to the queue alone. The interruption is shown with a delay of 5000 and the two
  // suspensions with 10000.
  EXPECT_EQ(Messages->Affiches,
            (std::vector<TMessage>{{"Votre connexion a été interrompue par l'administrateur système.", "", 5000},
                                   {suspendu, "Accès au Contrôleur suspendu !", 10000},
                                   {suspendu, "Accès au Contrôleur suspendu !", 10000}}));
  // The administrator's disconnection suspends the search (from another state).
  Machine->Demander(EHC_LogueAuControleur);
  // The state just requested is drained first, so the last check holds only the request made by
  // the disconnection.
  Demandes();
  g->Declencher<TEvenementDeconnexionApplicatif>(1, MDA_DeconnexionParAdministrateur, TDateTime(0.0));
  EXPECT_EQ(Demandes(), std::vector<TypeEtatClient>{EHC_SuspendreRechercheControleur});
}

}  // namespace

}  // namespace essai_session_modules_clients_kc
