// Exclusive mode: the holder's acceptance rules and events, the client
// variant's suspension, resume and resets, the four commands (bytes, reading
// a received one, execution), and this program's reaction to another
// client's exclusive mode, at once or deferred while a form is open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/parametres/ParametresConnexion.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/EvenementsConnexion.h"
#include "clientserver/orders/ReceptionOrdres.h"
#include "clientserver/session/CommandesModeExclusif.h"
#include "clientserver/session/MachineEtatClients.h"
#include "clientserver/session/ModeExclusif.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/BinaryFormatter.h"
#include "tests/clientserver/orders/RequetesEssai.h"
#include "tests/model/JournauxEssai.h"
#include "tests/clientserver/session/SessionEssai.h"

namespace kc::essai_clientserver_session_mode_exclusif {
namespace {

using TOctets = std::vector<uint8_t>;

// The cast to I* comes first so that the dictionary receives the pointer of the interface named by
// the key, which matters when an object has several bases. Whatever is registered this way has to
// be removed at the end of the test.
template <class I, class T>
void Enregistrer(T* objet) {
  TSingletonDictionnaireExtensions::AjouterExtension(I::IID, Intf<IInterface>(static_cast<I*>(objet)));
}

// A data link whose identifier at the data server a test gives, as the
// server's announcement of the connection does.
class TLienDonneesEssai : public TNvClientDonnees {
 public:
  // The identifier goes both in the exchange data and in byte 4 of the payload: 7 gives
  // 0,0,0,0,7,0,0,0. One byte is written, so test identifiers must stay below 256. The check stops
  // the test at once if the link did not take the value, instead of letting later comparisons fail
  // for no visible reason.
  void Identifier(int32_t ident) {
    const uint8_t p[8] = {0, 0, 0, 0, static_cast<uint8_t>(ident), 0, 0, 0};
    FClientTcp->TraiterEnvoyerIdentConnexion(TAdresseSocket{}, TypeInfosEchange{ident, GE_Unique}, 0, p, 8);
    if (IdentConnexionServeurDonnees() != ident) throw Exception("identifiant de connexion non pris");
  }
  // Comes before Identifier in the tests that use both, since activation leaves the link without
  // an identifier and resets an existing holder. It throws if the link is not active, because the
  // reaction ignores events while TCP is down and the test would then check nothing.
  void ActiverTcp() {
    SetPortTcpDistant("9");
    TypeContexteActivation a;
    a.Init({TCP}, false, false);
    Activer(a, true);
    if (!TcpActif()) throw Exception("lien TCP non activé");
  }
};

// Every event of the holder, as text.
struct TEcouteEvenements {
  // Mode and lock events share one list, so a comparison also checks their order.
  std::vector<std::string> Recus;
  bool LeverSurVerrou = false;
  // A server mode ending for connection 3, validated, with action 1, asked by client 12 and user
  // 42, reads "mode 0 g2 id3 v1 a1 c12 u42".
  void Mode(bool v, TypeGenreProcess g, int32_t id, bool valide, TypeActionExclusive a, int32_t demandeur,
            uint32_t utilisateur) {
    Recus.push_back("mode " + std::to_string(v) + " g" + std::to_string(g) + " id" + std::to_string(id) + " v" +
                    std::to_string(valide) + " a" + std::to_string(a) + " c" + std::to_string(demandeur) + " u" +
                    std::to_string(utilisateur));
  }
  void Verrou(bool v, TypeGenreProcess g, int32_t id) {
    Recus.push_back("verrou " + std::to_string(v) + " g" + std::to_string(g) + " id" + std::to_string(id));
    // Thrown after the event is recorded, to play a subscriber that fails halfway through its
    // work.
    if (LeverSurVerrou) throw Exception("abonné en échec");
  }
};

// Joins place and message as "place : message", which lets a test check with one string both where
// the exception was caught and what it said.
class TJournalEssai : public TImplemente<TObjetInterfacable, IJournalException> {
 public:
  TJournalEssai() : TImplemente(true) {}
  void JournaliserException(const std::exception& e, const std::string& lieu) override {
    Lignes.push_back(lieu + " : " + e.what());
  }
  std::vector<std::string> Lignes;
};

// Records the calls a server-side manager receives in one list, so that the order of mode changes,
// lock changes and lock updates can be checked together. A client entering as connection 7 reads
// "mode 1 3 7".
class TServeurEssai : public TImplemente<TObjetInterfacable, IGestionModeExclusifServeur> {
 public:
  TServeurEssai() : TImplemente(true) {}
  void ModeChange(bool v, TypeGenreProcess g, int32_t id) override {
    Appels.push_back("mode " + std::to_string(v) + " " + std::to_string(g) + " " + std::to_string(id));
  }
  void VerrouChange(bool v, TypeGenreProcess g, int32_t id) override {
    Appels.push_back("verrou " + std::to_string(v) + " " + std::to_string(g) + " " + std::to_string(id));
  }
  void MettreAJourVerrous(int32_t id) override { Appels.push_back("verrous " + std::to_string(id)); }
  std::vector<std::string> Appels;
};

class TUtilisateurEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  TUtilisateurEssai() : TImplemente(true) {}
  uint32_t GetNumeroUtilisateur() override { return 1; }
  uint8_t GetStatut() override { return Statut; }
  // By default the user may modify, which is what makes the reaction remember a right to give
  // back. A test sets AutoriseConsult for the opposite case.
  uint8_t Statut = AutoriseModif;
};

// The reaction with its two hooks recorded.
class TAbonneEssai : public TAbonneChangementModeExclusifClientsKC {
 public:
  using TAbonneChangementModeExclusifClientsKC::TAbonneChangementModeExclusifClientsKC;
  // Has to point to a list before the first event arrives, as both hooks write through it without
  // a test; CreerEtat sets it right after construction.
  std::vector<std::string>* Journal = nullptr;

 protected:
  void SurModeExclusifPropre() override { Journal->push_back("propre"); }
  void SurModeExclusifSubi(bool m) override { Journal->push_back(m ? "subi entrée" : "subi sortie"); }
};

// kMoi is the identifier the tests give to this program's link and kAutre that of some other
// client; the rules turn on comparing the two.
constexpr int32_t kMoi = 7;
constexpr int32_t kAutre = 12;

class ModeExclusif : public testing::Test {
 protected:
  // The running test's name is part of the environment's name, so two tests of this fixture do not
  // use the same one.
  ModeExclusif() : Env("mode-exclusif-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())) {}
  // Builds what surrounds the holder but not the holder itself: several tests must first identify
  // or activate the link, or need no holder at all. CreerEtat does the rest.
  void SetUp() override {
    InitialiserUnitesClientServeur();
    Module = Intf<IGestionClientDonnees>(
        static_cast<IGestionClientDonnees*>(Nouveau<essai_session::TClientDonneesEssai>(&Lien)));
    // Kept twice, here as in the next objects: the bare pointer gives access to the test's own
    // methods, the interface is what the code under test receives.
    Login = Nouveau<essai_session::TLoginEssai>();
    LoginIntf = Intf<IGestionnaireLoginClient>(static_cast<IGestionnaireLoginClient*>(Login));
    Machine = Nouveau<TImplMachineEtatClients>(nullptr, nullptr, nullptr, nullptr, nullptr);
    MachineIntf = Intf<IMachineEtatClients>(static_cast<IMachineEtatClients*>(Machine));
    Fenetres = Nouveau<essai_session::TFenetresEssai>();
    Enregistrer<IFenetresSessionClient>(Fenetres);
    Utilisateur = Nouveau<TUtilisateurEssai>();
    Enregistrer<IGestionUtilisateurConnecte>(Utilisateur);
    // The listener subscribes before a holder exists, so the first event a holder sends is already
    // recorded.
    Application.GetInvocateurDe<TEvenementChangementModeExclusif>()->Ajouter({&Ecoute, &TEcouteEvenements::Mode});
    Application.GetInvocateurDe<TEvenementChangementVerrouModeExclusif>()->Ajouter(
        {&Ecoute, &TEcouteEvenements::Verrou});
  }
  void TearDown() override {
    // This hook is global and one test puts in it a lambda that refers to a local variable, so it
    // must be emptied before another test runs.
    PasseFermetureFiches() = nullptr;
    Etat = nullptr;
    // A given test registers just some of these, and may have removed one itself; the full list is
    // run through so that nothing reaches the next test.
    for (const TGUID& g : {IFenetresSessionClient::IID, IGestionUtilisateurConnecte::IID,
                           IManipulationEtatModeExclusif::IID, IConsultationEtatModeExclusif::IID,
                           IGestionModeExclusifServeur::IID, IJournalException::IID, IGestionTraitementDiffere::IID})
      TSingletonDictionnaireExtensions::SupprimerExtension(g);
    // The pair of object and method must match the one given in SetUp for the subscription to be
    // found.
    Application.GetInvocateurDe<TEvenementChangementModeExclusif>()->Retirer({&Ecoute, &TEcouteEvenements::Mode});
    Application.GetInvocateurDe<TEvenementChangementVerrouModeExclusif>()->Retirer(
        {&Ecoute, &TEcouteEvenements::Verrou});
  }
  // The client holder with the product's reaction, registered under both
  // interfaces, notifications on.
  void CreerEtat(bool reprendre = true) {
    // The holder takes ownership of the reaction by the move below. The bare pointer is taken
    // before that and stays usable until the holder is freed or releases its subscribers.
    auto abonne = std::make_unique<TAbonneEssai>(&Application, Module, MachineIntf);
    abonne->Journal = &Journal;
    Abonne = abonne.get();
    Client = Nouveau<TGestionEtatModeExclusifClient>(&Application, std::move(abonne), Module, LoginIntf);
    Etat = Intf<IManipulationEtatModeExclusif>(static_cast<IManipulationEtatModeExclusif*>(Client));
    TSingletonDictionnaireExtensions::AjouterExtensions({IManipulationEtatModeExclusif::IID,
                                                         IConsultationEtatModeExclusif::IID},
                                                        Intf<IInterface>(Etat.get()));
    // A client holder starts suspended and would send no event; a test about suspension passes
    // false and resumes when it chooses.
    if (reprendre) EXPECT_TRUE(Etat->Reprendre());
  }
  // Copies the waiting states, then advances the machine until it no longer answers false, so the
  // next call returns just what was asked in between. Tests also call it for its effect alone, to
  // drop what the setup queued.
  std::vector<TypeEtatClient> Demandes() {
    std::vector<TypeEtatClient> r(Machine->File().begin(), Machine->File().end());
    while (Machine->Avancer() == false) {
    }
    return r;
  }
  // Hands over the recorded events and leaves the list empty, so successive checks do not see each
  // other's events.
  std::vector<std::string> Evenements() { return std::exchange(Ecoute.Recus, {}); }

  // Members are destroyed in reverse order: the environment goes last, and the link outlives the
  // module built on its address.
  essai_session::TEnvironnementSession Env;
  TGestionnaireInvocateursMultiples Application;
  TLienDonneesEssai Lien;
  Intf<IGestionClientDonnees> Module;
  essai_session::TLoginEssai* Login = nullptr;
  Intf<IGestionnaireLoginClient> LoginIntf;
  TImplMachineEtatClients* Machine = nullptr;
  Intf<IMachineEtatClients> MachineIntf;
  essai_session::TFenetresEssai* Fenetres = nullptr;
  TUtilisateurEssai* Utilisateur = nullptr;
  TEcouteEvenements Ecoute;
  std::vector<std::string> Journal;
  TAbonneEssai* Abonne = nullptr;
  TGestionEtatModeExclusifClient* Client = nullptr;
  Intf<IManipulationEtatModeExclusif> Etat;
};

// ---- the holder's rules

TEST_F(ModeExclusif, ReglesDesChangements) {
  // The client's rules compare the identifier they are given with the link's, so the link must be
  // identified before the cases run.
  Lien.Identifier(kMoi);
  CreerEtat();
  Etat->SetModificationsValidees(true);
  Etat->SetAction(AE_ChangementConnexion);
  Etat->SetIdentClientDemandeur(kAutre);
  Etat->SetIdentUtilisateurDemandeur(42);
  // The cases run in order on one holder and each starts from the state the earlier ones left, so
  // moving or removing a line changes the answers expected further down.
  struct TCas {
    const char* Nom;
    bool Verrou;  // ChangerVerrou, else ChangerMode
    bool Valeur;
    TypeGenreProcess Genre;
    int32_t Ident;
    bool Accepte;
  };
  // A change is refused when the value is already set, when the client kind names another
  // connection, when the kind is neither server nor client, or when the server mode would end
  // under its lock. Identifier 0 counts as this client: the client lock is taken with 0, and
  // asking again with 7 is then refused as identical.
  const TCas cas[] = {
      {"serveur entre", false, true, GP_Serveur, 0, true},
      {"serveur inchangé", false, true, GP_Serveur, 0, false},
      {"client d'un autre", false, true, GP_Client, kAutre, false},
      {"client propre", false, true, GP_Client, kMoi, true},
      {"client propre inchangé", false, true, GP_Client, kMoi, false},
      {"genre inconnu", false, false, GP_Controleur, kMoi, false},
      {"verrou serveur", true, true, GP_Serveur, 0, true},
      {"verrou serveur identique", true, true, GP_Serveur, 0, false},
      {"serveur sort sous verrou", false, false, GP_Serveur, 0, false},
      {"verrou client d'un autre", true, true, GP_Client, kAutre, false},
      {"verrou client sans ident", true, true, GP_Client, 0, true},
      {"verrou client propre identique", true, true, GP_Client, kMoi, false},
      {"verrou genre inconnu", true, true, GP_ServiceWeb, 0, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const bool r = c.Verrou ? Etat->ChangerVerrou(c.Valeur, c.Genre, c.Ident)
                            : Etat->ChangerMode(c.Valeur, c.Genre, c.Ident);
    EXPECT_EQ(r, c.Accepte);
    // An accepted change sends exactly one event and a refused one sends none; reading the list
    // also empties it for the next case.
    EXPECT_EQ(Evenements().size(), c.Accepte ? 1u : 0u);
  }
  // The state left by the whole table: the refused exit did not touch the server mode, and the
  // refused requests of other clients did not undo this client's own.
  EXPECT_TRUE(Etat->EstModeExclusifServeur());
  EXPECT_TRUE(Etat->EstModeExclusifClient());
  EXPECT_TRUE(Etat->EstVerrouServeur());
  EXPECT_TRUE(Etat->EstVerrouClient());
  EXPECT_FALSE(Etat->EstModeExclusifAutreServeur());
  EXPECT_FALSE(Etat->EstVerrouAutreServeur());
  EXPECT_TRUE(Etat->GetAnciensVerrous().empty());
  // The event carries what was set before the change.
  Etat->ChangerVerrou(false, GP_Serveur, 0);
  Evenements();
  // Possible now that the lock is lifted; the table showed the same exit refused under it. The
  // server kind is accepted with identifier 3 although it entered with 0, and the event carries
  // the new one.
  Etat->ChangerMode(false, GP_Serveur, 3);
  EXPECT_EQ(Evenements(), std::vector<std::string>{"mode 0 g2 id3 v1 a1 c12 u42"});
}

TEST_F(ModeExclusif, ServeurDeBaseEtGestionnaireServeurInforme) {
  // The base holder accepts only the server's kind; a server-side manager,
  // when registered, is told of every accepted change.
  Intf<IManipulationEtatModeExclusif> etat(
      static_cast<IManipulationEtatModeExclusif*>(Nouveau<TGestionEtatModeExclusif>(&Application)));
  auto* serveur = Nouveau<TServeurEssai>();
  Enregistrer<IGestionModeExclusifServeur>(serveur);
  EXPECT_FALSE(etat->ChangerMode(true, GP_Client, 0));
  EXPECT_TRUE(etat->ChangerMode(true, GP_Serveur, 4));
  EXPECT_TRUE(etat->ChangerVerrou(true, GP_Serveur, 4));
  EXPECT_FALSE(etat->ChangerVerrou(true, GP_Client, 0));
  EXPECT_FALSE(etat->EstModeExclusifClient());
  // The two client requests leave no entry here, so the manager hears of accepted changes and not
  // of refused ones.
  EXPECT_EQ(serveur->Appels, (std::vector<std::string>{"mode 1 2 4", "verrou 1 2 4"}));
  EXPECT_EQ(Evenements(), (std::vector<std::string>{"mode 1 g2 id4 v0 a0 c0 u0", "verrou 1 g2 id4"}));
  // Resume: nothing to announce in the base class.
  auto* base = static_cast<TGestionEtatModeExclusif*>(etat.get());
  // Unlike the client holder, which announces its state when it resumes, the base class stays
  // silent although its mode and lock are both set.
  base->Suspendre();
  EXPECT_TRUE(etat->Reprendre());
  EXPECT_TRUE(Evenements().empty());
}

TEST_F(ModeExclusif, ExceptionDUnAbonneAuVerrouJournalisee) {
  Lien.Identifier(kMoi);
  CreerEtat();
  auto* journal = Nouveau<TJournalEssai>();
  Enregistrer<IJournalException>(journal);
  Ecoute.LeverSurVerrou = true;
  // The subscriber's exception stops inside the holder: the caller still gets true and the change
  // stands.
  EXPECT_TRUE(Etat->ChangerVerrou(true, GP_Serveur, 0));
  EXPECT_EQ(journal->Lignes,
            std::vector<std::string>{"TGestionEtatModeExclusif.NotifierVerrouModeExclusifModifie () : abonné en échec"});
  // Without a journal it is dropped all the same.
  TSingletonDictionnaireExtensions::SupprimerExtension(IJournalException::IID);
  // Accepted because the lock was really taken by the call that failed to notify; a lock rolled
  // back would make this a refusal.
  EXPECT_TRUE(Etat->ChangerVerrou(false, GP_Serveur, 0));
}

// The server mode's journal: one entry in the event journals naming the place.
TEST_F(ModeExclusif, ExceptionDUnAbonneAuVerrouDansLesJournaux) {
  Lien.Identifier(kMoi);
  CreerEtat();
  Intf<::essai::TJournauxEssai> journaux(Nouveau<::essai::TJournauxEssai>());
  TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                     Intf<IInterface>(journaux->AsIInterface()));
  // From here the exceptions go to the event journals registered just above. The removals below
  // run in the reverse order, so the exception journal is gone before the journals it writes to.
  EnregistrerJournalException();
  Ecoute.LeverSurVerrou = true;
  EXPECT_TRUE(Etat->ChangerVerrou(true, GP_Serveur, 0));
  RetirerJournalException();
  TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
  // One entry for one failure, with the same place and message that the plain exception journal
  // received in the test before.
  EXPECT_EQ(journaux->FEntrees,
            std::vector<std::string>{"Interne|Anomalie|Exception Exception dans "
                                     "TGestionEtatModeExclusif.NotifierVerrouModeExclusifModifie () : abonné en "
                                     "échec||1"});
}

// ---- suspension, resume, resets

TEST_F(ModeExclusif, SuspenduALaCreationPuisRepriseAnnonceLEtat) {
  Lien.Identifier(kMoi);
  CreerEtat(false);
  EXPECT_TRUE(Client->NotificationsSuspendues());
  // Suspension holds back the events and not the changes: both requests are accepted and stored.
  EXPECT_TRUE(Etat->ChangerMode(true, GP_Serveur, 0));
  EXPECT_TRUE(Etat->ChangerVerrou(true, GP_Client, kMoi));
  EXPECT_TRUE(Evenements().empty());
  EXPECT_TRUE(Etat->Reprendre());
  EXPECT_FALSE(Client->NotificationsSuspendues());
  // Resuming sends one event for the mode that is on and one for the lock that is on, and nothing
  // for those that are off. The announcement gives identifier 0, even for the client lock taken
  // with 7.
  EXPECT_EQ(Evenements(), (std::vector<std::string>{"mode 1 g2 id0 v0 a0 c0 u0", "verrou 1 g3 id0"}));
}

TEST_F(ModeExclusif, FinValideeDuModeServeurPendantLaSuspensionInterditLaReprise) {
  Lien.Identifier(kMoi);
  CreerEtat();
  // The server mode has to be on before the suspension, since what is tested is its end while
  // nobody is told.
  EXPECT_TRUE(Etat->ChangerMode(true, GP_Serveur, 0));
  Client->Suspendre();
  Etat->SetModificationsValidees(true);
  EXPECT_TRUE(Etat->ChangerMode(false, GP_Serveur, 0));
  // The validated end was missed by the subscribers, so resuming is refused and the holder stays
  // suspended rather than carry on as if nothing had happened.
  EXPECT_FALSE(Etat->Reprendre());
  EXPECT_TRUE(Client->NotificationsSuspendues());
  // Drops the event of the first entry, so the last check of the test sees the second half alone.
  Evenements();
  // Ended without validation: resuming stays allowed.
  Client->Suspendre();
  Etat->SetModificationsValidees(false);
  EXPECT_TRUE(Etat->ChangerMode(true, GP_Serveur, 0));
  EXPECT_TRUE(Etat->ChangerMode(false, GP_Serveur, 0));
  EXPECT_TRUE(Etat->Reprendre());
  // The mode was entered and left within the suspension, so there is nothing left to announce.
  EXPECT_TRUE(Evenements().empty());
}

TEST_F(ModeExclusif, ReinitialisationsDuClient) {
  Lien.Identifier(kMoi);
  TGestionnaireInvocateursMultiples* lien = Lien.GetGestionnaireInvocateurs();
  struct TCas {
    const char* Nom;
    std::function<void()> Declencher;
    bool Reinitialise;
  };
  // Each case fires one event at its real source. What resets the holder is a change in the link
  // or the loss of this client's rights: a request still pending, a refused or cancelled login.
  // Granted rights and another client's login leave the state alone.
  const TCas cas[] = {
      {"activation TCP", [&] { lien->Declencher<TEvenementChangementActivationTcp>(false); }, true},
      {"clients connectés", [&] { lien->Declencher<TEvenementChangementsClientsConnectes>(); }, true},
      {"statut demandé", [&] { lien->Declencher<TEvenementChangementStatut>(DemandeModif); }, true},
      {"statut accordé", [&] { lien->Declencher<TEvenementChangementStatut>(AutoriseConsult); }, false},
      {"login refusé", [&] { Login->Repondre(true, 1, false, NonAutorise, LoginInconnu); }, true},
      {"login accordé", [&] { Login->Repondre(true, 1, false, AutoriseModif, LoginOk); }, false},
      {"login d'un autre", [&] { Login->Repondre(false, 1, false, NonAutorise, LoginInconnu); }, false},
      {"login annulé",
       [&] { Login->GetGestionnaireEvenements()->Declencher<TEvenementAnnulationLogin>(true, kMoi); }, true},
      {"annulation d'un autre",
       [&] { Login->GetGestionnaireEvenements()->Declencher<TEvenementAnnulationLogin>(false, kMoi); }, false},
  };
  CreerEtat();
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The four flags are raised afresh for each case, and their results are not checked here
    // because the assertion below looks at the state itself.
    Etat->ChangerMode(true, GP_Serveur, 0);
    Etat->ChangerVerrou(true, GP_Serveur, 0);
    Etat->ChangerMode(true, GP_Client, kMoi);
    Etat->ChangerVerrou(true, GP_Client, kMoi);
    ASSERT_TRUE(Etat->EstModeExclusifServeur() && Etat->EstVerrouServeur() && Etat->EstModeExclusifClient() &&
                Etat->EstVerrouClient());
    c.Declencher();
    EXPECT_EQ(Etat->EstModeExclusifServeur(), !c.Reinitialise);
    EXPECT_EQ(Etat->EstVerrouServeur(), !c.Reinitialise);
    EXPECT_EQ(Etat->EstModeExclusifClient(), !c.Reinitialise);
    EXPECT_EQ(Etat->EstVerrouClient(), !c.Reinitialise);
    // A reset also suspends the notifications, so a holder that lost its link stays silent until
    // something resumes it.
    EXPECT_EQ(Client->NotificationsSuspendues(), c.Reinitialise);
    // Resuming announces nothing after a reset.
    EXPECT_TRUE(Etat->Reprendre());
    // After a case without reset the events of the four requests are waiting in the list; they are
    // dropped here.
    Evenements();
    // Back to a known state for the next case.
    Etat->ChangerVerrou(false, GP_Serveur, 0);
    // Comes after the lock is lifted, because the server mode cannot end under its lock.
    Etat->ChangerMode(false, GP_Serveur, 0);
    Etat->ChangerMode(false, GP_Client, kMoi);
    Etat->ChangerVerrou(false, GP_Client, kMoi);
    Evenements();
  }
  // Freed, the holder no longer listens.
  Etat = nullptr;
  TSingletonDictionnaireExtensions::SupprimerExtension(IManipulationEtatModeExclusif::IID);
  // The link and the login live on in the fixture, so firing them again would reach a subscription
  // the holder had left behind.
  lien->Declencher<TEvenementChangementActivationTcp>(true);
  Login->Repondre(true, 1, false, NonAutorise, LoginInconnu);
}

// ---- the commands

TEST_F(ModeExclusif, OctetsDesCommandes) {
  TNotifierChangementModeExclusif n;
  n.GenreProcess = GP_Client;
  // Four different bytes make the order visible: 0x01020304 is written 4, 3, 2, 1, low byte first.
  n.IdentConnexion = 0x01020304;
  n.ModeExclusif = true;
  n.ModificationsValidees = false;
  n.Action = AE_ChangementConnexion;
  n.IdentClientDemandeur = 9;
  n.IdentUtilisateurDemandeur = 0xA0B0C0D0;
  // 22 bytes: kind, identifier, two flags of one byte, action, asking client and asking user, with
  // four bytes for everything but the flags. A reordered field would break the exchange with a
  // program that still uses this layout.
  EXPECT_EQ(essai::OctetsRequete(n), (TOctets{3, 0, 0, 0, 4, 3, 2, 1, 1, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0xD0, 0xC0,
                                              0xB0, 0xA0}));
  TNotifierChangementVerrouModeExclusif v;
  v.GenreProcess = GP_Serveur;
  v.IdentConnexion = 5;
  v.Verrou = true;
  // Nine bytes: kind and identifier on four each, then the lock on one.
  EXPECT_EQ(essai::OctetsRequete(v), (TOctets{2, 0, 0, 0, 5, 0, 0, 0, 1}));
  TDemanderModeExclusif d;
  d.Action = AE_ChangementConnexion;
  EXPECT_EQ(essai::OctetsRequete(d), (TOctets{1, 0, 0, 0}));
  TLibererModeExclusif l;
  l.ModificationsValidees = true;
  // The flag comes before the action, which was left unset here and is written as four zero bytes.
  EXPECT_EQ(essai::OctetsRequete(l), (TOctets{1, 0, 0, 0, 0}));
}

TEST_F(ModeExclusif, NotificationRecueLueParSonNomEtExecutee) {
  Lien.Identifier(kMoi);
  CreerEtat();
  // An order is received by class name, so a class absent from this lookup could be sent but not
  // read.
  for (const char* nom : {"TNotifierChangementModeExclusif", "TNotifierChangementVerrouModeExclusif",
                          "TDemanderModeExclusif", "TLibererModeExclusif"})
    EXPECT_NE(ClasseOrdreRecevable(nom), nullptr) << nom;
  // As it arrives: the reply flag, then the order by its class name.
  TNotifierChangementModeExclusif envoye;
  // Written by the sending code to obtain a genuine header; the field bytes at its end are then
  // replaced by the ones below.
  const TOctets octets = EcrireRequeteOrdre(envoye, false, nullptr);
  TOctets champs = essai::OctetsRequete(envoye);
  ASSERT_GE(octets.size(), champs.size());
  // Its fields, kinds and actions with high bytes the reader drops.
  const TOctets recus{0x02, 0x01, 0, 0, 0, 0, 0, 0, 1, 1, 0x01, 0xFF, 0, 0, kAutre, 0, 0, 0, 42, 0, 0, 0};
  // Cuts the fields off by their length, which works because they are the last part of the frame.
  TOctets trame(octets.begin(), octets.end() - static_cast<std::ptrdiff_t>(champs.size()));
  trame.insert(trame.end(), recus.begin(), recus.end());
  // Starts true, so the false checked below has to come from the frame.
  bool reponseAttendue = true;
  // The name is given in lower case on purpose: the lookup ignores case.
  TPossede<TOrdreReseau> lu = LireOrdreRecu(ClasseOrdreRecevable("tnotifierchangementmodeexclusif"), trame.data(),
                                            trame.size(), nullptr, reponseAttendue);
  EXPECT_FALSE(reponseAttendue);
  auto* ordre = dynamic_cast<TNotifierChangementModeExclusif*>(lu.get());
  ASSERT_NE(ordre, nullptr);
  EXPECT_EQ(ordre->GenreProcess, GP_Serveur);
  EXPECT_EQ(ordre->Action, AE_ChangementConnexion);
  Intf<IResultat> resultat;
  // The order finds the holder through the extension dictionary, which is why CreerEtat must have
  // registered one. It copies its fields to the holder before changing the mode, as the event
  // below already carries v1, a1, c12 and u42.
  ordre->Executer(resultat);
  EXPECT_EQ(resultat, nullptr);
  EXPECT_EQ(Evenements(), std::vector<std::string>{"mode 1 g2 id0 v1 a1 c12 u42"});
  EXPECT_TRUE(Etat->EstModeExclusifServeur());
  EXPECT_EQ(Etat->GetIdentUtilisateurDemandeur(), 42u);

  TNotifierChangementVerrouModeExclusif verrou;
  verrou.GenreProcess = GP_Client;
  verrou.IdentConnexion = kMoi;
  verrou.Verrou = true;
  verrou.Executer(resultat);
  EXPECT_TRUE(Etat->EstVerrouClient());
}

TEST_F(ModeExclusif, CommandesSansGestionnaireOuSansServeur) {
  TDemanderModeExclusif demander;
  TLibererModeExclusif liberer;
  TNotifierChangementModeExclusif notifier;
  TNotifierChangementVerrouModeExclusif verrou;
  Intf<IResultat> resultat;
  // CreerEtat has not run yet, so no holder is registered and the four orders must all throw the
  // same message.
  for (TOrdreReseau* o : std::initializer_list<TOrdreReseau*>{&demander, &liberer, &notifier, &verrou}) {
    try {
      o->Executer(resultat);
      // Reached if no exception came, which would mean the order ran without a holder.
      ADD_FAILURE() << o->GetNomOrdre() << " sans gestionnaire";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), kMsgPasDeGestionnaireModeExclusif);
    }
  }
  // A client (no server-side manager): the server's two commands are refused.
  Lien.Identifier(kMoi);
  CreerEtat();
  demander.SetIdentConnexion(kMoi);
  demander.Executer(resultat);
  // With a holder but no server-side manager the order no longer throws: it runs and answers no.
  EXPECT_FALSE(demander.Accepte);
  EXPECT_FALSE(Etat->EstModeExclusifClient());
  liberer.Executer(resultat);
  EXPECT_FALSE(liberer.Accepte);
}

TEST_F(ModeExclusif, CommandesDuClientSurUnServeur) {
  Lien.Identifier(kMoi);
  CreerEtat();
  auto* serveur = Nouveau<TServeurEssai>();
  Enregistrer<IGestionModeExclusifServeur>(serveur);
  // Set to true beforehand so that the accepted request can be seen to put it back to false.
  Etat->SetModificationsValidees(true);
  TDemanderModeExclusif demander;
  demander.Action = AE_ChangementConnexion;
  // The request carries no identifier among its fields, so the connection it came from is given
  // separately.
  demander.SetIdentConnexion(kMoi);
  Intf<IResultat> resultat;
  demander.Executer(resultat);
  EXPECT_TRUE(demander.Accepte);
  EXPECT_EQ(Etat->GetAction(), AE_ChangementConnexion);
  EXPECT_FALSE(Etat->GetModificationsValidees());
  // Asked again: refused, nothing changed.
  Etat->SetAction(AE_ChangementManuelMode);
  demander.Executer(resultat);
  EXPECT_FALSE(demander.Accepte);
  EXPECT_EQ(Etat->GetAction(), AE_ChangementManuelMode);

  TLibererModeExclusif liberer;
  liberer.ModificationsValidees = true;
  liberer.Action = AE_ChangementConnexion;
  liberer.SetIdentConnexion(kMoi);
  // The validation is stored as part of the release, so the event of the mode's end can tell
  // listeners whether the changes count.
  liberer.Executer(resultat);
  EXPECT_TRUE(liberer.Accepte);
  EXPECT_TRUE(Etat->GetModificationsValidees());
  EXPECT_FALSE(Etat->EstModeExclusifClient());
  // The refused second request leaves no trace. After the release the manager is also asked to
  // update the locks of connection 7, once the mode has ended.
  EXPECT_EQ(serveur->Appels, (std::vector<std::string>{"mode 1 3 7", "mode 0 3 7", "verrous 7"}));
  // The reply carries the answer after the result.
  TMemoryStream flux;
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  liberer.EcrireReponse(f.get());
  // Back to the start, because the same formatter reads what it has just written.
  flux.SetPosition(0);
  TLibererModeExclusif lu;
  lu.LireReponse(f.get());
  EXPECT_TRUE(lu.Accepte);
}

// ---- this program's reaction

TEST_F(ModeExclusif, ReactionAuModeExclusifDUnAutreClient) {
  // Activation first, then the identifier, then the holder: activating later would clear the
  // identifier and reset the holder.
  Lien.ActiverTcp();
  Lien.Identifier(kMoi);
  CreerEtat();
  // Empties the machine's queue so that the check at the end sees just what the reaction asked
  // for.
  Demandes();
  // Another client enters: consultation, the right to modify remembered.
  Etat->SetIdentClientDemandeur(kAutre);
  EXPECT_TRUE(Etat->ChangerMode(true, GP_Serveur, 0));
  EXPECT_EQ(Journal, std::vector<std::string>{"subi entrée"});
  // Noted at the entry, while the user still has the right, because it could no longer be told
  // from the mode once the program is in consultation.
  EXPECT_TRUE(Abonne->AncienModeModification());
  EXPECT_EQ(Fenetres->Appels, std::vector<std::string>{"consultation"});
  EXPECT_EQ(GetModeConnexionCourant(), kModeConnexionConsultation);
  // It leaves with validated changes: modification again, the base reloaded.
  Etat->SetModificationsValidees(true);
  EXPECT_TRUE(Etat->ChangerMode(false, GP_Serveur, 0));
  EXPECT_EQ(Journal, (std::vector<std::string>{"subi entrée", "subi sortie"}));
  EXPECT_EQ(Fenetres->Appels, (std::vector<std::string>{"consultation", "modification"}));
  // Cleared once used, so a later exit does not give back a right that was not held at its own
  // entry.
  EXPECT_FALSE(Abonne->AncienModeModification());
  EXPECT_EQ(Demandes(), std::vector<TypeEtatClient>{EHC_Logue});
}

TEST_F(ModeExclusif, SortieSansValidationNeRechargePas) {
  Lien.ActiverTcp();
  Lien.Identifier(kMoi);
  CreerEtat();
  Demandes();
  // A user who could only consult stays in consultation.
  Utilisateur->Statut = AutoriseConsult;
  Etat->SetIdentClientDemandeur(kAutre);
  Etat->ChangerMode(true, GP_Serveur, 0);
  EXPECT_FALSE(Abonne->AncienModeModification());
  // There was nothing to withdraw, so the windows are not touched at the entry; the exit then
  // confirms consultation.
  EXPECT_TRUE(Fenetres->Appels.empty());
  Etat->ChangerMode(false, GP_Serveur, 0);
  EXPECT_EQ(Fenetres->Appels, std::vector<std::string>{"consultation"});
  // The changes were not validated, so the data this program holds is still good and no reload is
  // asked for.
  EXPECT_TRUE(Demandes().empty());
}

TEST_F(ModeExclusif, SansLienTcpOuDemandePropre) {
  Lien.Identifier(kMoi);
  CreerEtat();
  // TCP down: ignored.
  Etat->SetIdentClientDemandeur(kAutre);
  // The holder accepts the change and the reaction alone ignores it, as TcpActif is false.
  Etat->ChangerMode(true, GP_Serveur, 0);
  Etat->ChangerMode(false, GP_Serveur, 0);
  EXPECT_TRUE(Journal.empty());
  EXPECT_TRUE(Fenetres->Appels.empty());
  // This client's own request (the activation gave the link no identifier
  // yet, and reset the holder).
  Lien.ActiverTcp();
  Lien.Identifier(kMoi);
  // The reset caused by the activation suspended the notifications, so without this call the rest
  // of the test would see nothing.
  EXPECT_TRUE(Etat->Reprendre());
  Etat->SetIdentClientDemandeur(kMoi);
  Etat->SetModificationsValidees(true);
  Etat->ChangerMode(true, GP_Client, kMoi);
  Etat->ChangerMode(false, GP_Client, kMoi);
  // The client that asked takes the other hook both times. Its windows are left alone and, even
  // with validated changes, it is not asked to reload.
  EXPECT_EQ(Journal, (std::vector<std::string>{"propre", "propre"}));
  EXPECT_TRUE(Fenetres->Appels.empty());
  EXPECT_TRUE(Demandes().empty());
}

TEST_F(ModeExclusif, FicheOuverteAppliqueAuTourSuivant) {
  Lien.ActiverTcp();
  Lien.Identifier(kMoi);
  // Registering this manager is what makes deferral possible; the interface below keeps it alive
  // while the test uses the bare pointer.
  auto* gestion = Nouveau<TGestionTraitementDiffere>();
  Intf<IGestionTraitementDiffere> garde(static_cast<IGestionTraitementDiffere*>(gestion));
  Enregistrer<IGestionTraitementDiffere>(gestion);
  int fichesOuvertes = 1;
  // Plays the pass that closes forms: true while one was open and had to be closed, then false.
  // With one form, the first call defers the change and the later one lets it through.
  PasseFermetureFiches() = [&](IInterface*) {
    if (fichesOuvertes == 0) return false;
    --fichesOuvertes;
    return true;
  };
  CreerEtat();
  Etat->SetIdentClientDemandeur(kAutre);
  Etat->ChangerMode(true, GP_Serveur, 0);
  EXPECT_TRUE(Abonne->ChangementModeEnCours());
  EXPECT_TRUE(Journal.empty());
  // The mode has changed in the holder, but the reaction waits in the queue and the hooks have not
  // run.
  EXPECT_EQ(gestion->NombreEnAttente(), 1u);
  // The form was counted as closed by the first pass, so this step finds none and applies the
  // change.
  gestion->ExecuterEtape();
  EXPECT_FALSE(Abonne->ChangementModeEnCours());
  EXPECT_EQ(Journal, std::vector<std::string>{"subi entrée"});
  EXPECT_EQ(Fenetres->Appels, std::vector<std::string>{"consultation"});
  // Nothing open any more: the end applies at once.
  Etat->ChangerMode(false, GP_Serveur, 0);
  EXPECT_EQ(Journal, (std::vector<std::string>{"subi entrée", "subi sortie"}));
  EXPECT_EQ(gestion->NombreEnAttente(), 0u);

  // Entering and leaving while the first is queued: one treatment applies
  // the last copy, once.
  fichesOuvertes = 1;
  Etat->ChangerMode(true, GP_Serveur, 0);
  Etat->SetModificationsValidees(true);
  Etat->ChangerMode(false, GP_Serveur, 0);
  // The exit adds no second treatment; it replaces what the waiting one will apply.
  EXPECT_EQ(gestion->NombreEnAttente(), 1u);
  Demandes();
  gestion->ExecuterEtape();
  // One line is added and it is an exit: the entry that was overtaken is not replayed.
  EXPECT_EQ(Journal, (std::vector<std::string>{"subi entrée", "subi sortie", "subi sortie"}));
  EXPECT_EQ(Demandes(), std::vector<TypeEtatClient>{EHC_Logue});
  EXPECT_EQ(gestion->NombreEnAttente(), 0u);
  // Back to two lines, the count the last part compares with.
  Journal.resize(2);
  Etat->SetModificationsValidees(false);

  // A subscriber freed before its deferred treatment runs: the treatment
  // does nothing.
  fichesOuvertes = 1;
  Etat->ChangerMode(true, GP_Serveur, 0);
  ASSERT_EQ(gestion->NombreEnAttente(), 1u);
  // Frees the reaction while its treatment is still queued. Abonne must not be used after this
  // line.
  Etat->LibererAbonnes();
  gestion->ExecuterEtape();
  // Still two lines: the treatment ran without reaching the freed reaction.
  EXPECT_EQ(Journal.size(), 2u);
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
}

TEST_F(ModeExclusif, EnregistrementDuModeServeur) {
  Lien.ActiverTcp();
  Lien.Identifier(kMoi);
  // Goes through the program's own registration instead of CreerEtat, so the test's recording
  // reaction is not involved and the outcome is read from the machine's queue.
  Intf<IManipulationEtatModeExclusif> etat = EnregistrerEtatModeExclusifClient(&Application, Module, LoginIntf,
                                                                               MachineIntf);
  ASSERT_NE(etat, nullptr);
  // The two sides have different interface types, so both are brought to IInterface before the
  // pointers are compared.
  EXPECT_EQ(static_cast<IInterface*>(ConsultationEtatModeExclusif().get()), static_cast<IInterface*>(etat.get()));
  EXPECT_EQ(TSingletonDictionnaireExtensions::TryGet<IManipulationEtatModeExclusif>(), etat);
  // A second registration is refused while the first stands; it does not replace the holder others
  // may already be using.
  EXPECT_THROW(EnregistrerEtatModeExclusifClient(&Application, Module, LoginIntf, MachineIntf), Exception);
  // Its reaction is the product's: another client's validated exclusive
  // mode ends with the base asked for again.
  EXPECT_TRUE(etat->Reprendre());
  Demandes();
  etat->SetIdentClientDemandeur(kAutre);
  etat->SetModificationsValidees(true);
  etat->ChangerMode(true, GP_Serveur, 0);
  etat->ChangerMode(false, GP_Serveur, 0);
  EXPECT_EQ(Demandes(), std::vector<TypeEtatClient>{EHC_Logue});
  // Removes the holder under both interfaces, as the next two checks show, though the local
  // variable still refers to it.
  RetirerEtatModeExclusifClient();
  EXPECT_EQ(ConsultationEtatModeExclusif(), nullptr);
  EXPECT_EQ(TSingletonDictionnaireExtensions::TryGet<IManipulationEtatModeExclusif>(), nullptr);
}

}  // namespace
}  // namespace kc::essai_clientserver_session_mode_exclusif
