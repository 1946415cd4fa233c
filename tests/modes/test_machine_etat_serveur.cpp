// The server mode's state machine: its own rows with fake clients and
// windows, the start checks of the published planning (each failure a
// critical stop with its message), the listen-address frame, the loading of
// the base and the "PRM_PUB" tab after each step.
#include <gtest/gtest.h>

#include "app/MessagesSimples.h"
#include "modes/MachineEtatServiceWebModeServeur.h"
#include "modes/ParametresServiceWeb.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "clientserver/session/GestionIdleClient.h"
#include "clientserver/session/InformationsMachineAEtats.h"
#include "core/object/DictionnaireExtensions.h"
#include "tests/clientserver/session/SessionEssai.h"
#include "tests/commun/Boucle.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_modes_machine_etat_serveur {

using namespace kc;
using essai_session::TClientDonneesEssai;
using essai_session::TClientLicencesEssai;
using Lignes = std::vector<std::string>;

namespace {

// Shared log that the fakes append to, so a row can check the order of calls across the windows,
// the planning, the messages and the machine. Comparisons are exact, so it is cleared just before
// the step under test.
Lignes gAppels;

// Casts the concrete fake to the interface named first, with T deduced from the argument. The cast
// is resolved at compile time, so a fake that does not implement the interface fails to build.
template <class I, class T>
Intf<I> Comme(T* objet) {
  return Intf<I>(static_cast<I*>(objet));
}

// Files the object under the IID of the interface it is passed as. The registry outlives a bench,
// so an interface registered this way also has to be listed in the bench's destructor.
template <class I>
void Enregistrer(const Intf<I>& objet) {
  TSingletonDictionnaireExtensions::AjouterExtension(I::IID, Intf<IInterface>(objet.get()));
}

class TClientEssai : public TNvClientDonnees {
 public:
  bool Activer(TypeContexteActivation&, bool) override { return true; }
  bool Desactiver(TypeContexteDesactivation&, bool) override { return true; }
};

class TDonneesEssai : public TClientDonneesEssai {
 public:
  using TClientDonneesEssai::TClientDonneesEssai;
  // Notes which arguments came filled. A bare "chargement", as the row "27 chargement" expects,
  // means that the base was null and the downloader empty.
  void ChargerBase(TNetBase* base, const TTelechargementBase& telecharger) override {
    gAppels.push_back(std::string("chargement") + (base ? " base" : "") + (telecharger ? " téléchargeur" : ""));
  }
};

class TFenetresEssai : public TImplemente<TObjetInterfacable, IFenetresMachineEtatServiceWeb> {
 public:
  TFenetresEssai() : TImplemente(true) {}
  void AfficherFenetres(uint8_t a, uint8_t b, uint8_t c) override {
    // std::to_string promotes the bytes to int, so the three values come out as digits:
    // AfficherFenetres(2, 0, 1) is logged as "fenêtres 201".
    gAppels.push_back("fenêtres " + std::to_string(a) + std::to_string(b) + std::to_string(c));
  }
  void FermerLoginServeur() override { gAppels.push_back("login serveur fermé"); }
};

class TFenetresServeurEssai : public TImplemente<TObjetInterfacable, IFenetresServeur> {
 public:
  TFenetresServeurEssai() : TImplemente(true) {}
  bool OngletsExistent() override { return Onglets; }
  bool OngletPublicationActif() override { return Publication; }
  // The flag is kept as well as logged, so the next OngletPublicationActif answers with what was
  // last set.
  void SetOngletPublicationActif(bool actif) override {
    Publication = actif;
    gAppels.push_back(actif ? "onglet PRM_PUB actif" : "onglet PRM_PUB inactif");
  }
  bool FenetreClientOccupee() override { return Occupee; }
  void RedessinerOnglets() override { gAppels.push_back("onglets redessinés"); }
  void SelectionnerOngletPublication() override { gAppels.push_back("onglet PRM_PUB choisi"); }
  // Plays the user in front of the address frame. It first checks how the frame opens, on every
  // address and with the list inactive, then makes the choice the row asked for and gives back the
  // prepared answer.
  int ConfirmerAvecCadre(TFrameConfigAdresseEcoute& cadre) override {
    gAppels.push_back("cadre " + std::to_string(cadre.Adresses().size()) + " adresses");
    EXPECT_TRUE(cadre.ToutesLesAdresses());
    EXPECT_FALSE(cadre.ListeActive());
    if (ChoixAdresse) {
      cadre.RBToutesLesAdressesClick(false);
      cadre.SelectionnerAdresse(1);
    }
    return ReponseCadre;
  }
  void RafraichirFenetrePrincipale() override {}
  void FermerAutresFenetres() override {}
  void SortirSiEnSaisie(bool) override {}
  void SetNomBaseIdentification(const std::string&) override {}
  Intf<IProgression> AfficherProgression(const std::string&) override { return nullptr; }
  void FermerProgression() override {}
  bool Onglets = true, Publication = false, Occupee = false, ChoixAdresse = false;
  // The frame is refused unless a row sets mrYes, so a row that expects a new listening address
  // has to say so.
  int ReponseCadre = mrNo;
};

class TPrincipaleEssai : public TImplemente<TObjetInterfacable, IFenetrePrincipaleServiceWeb> {
 public:
  TPrincipaleEssai() : TImplemente(true) {}
  void Connecter(const std::string& planning) override { gAppels.push_back("connexion " + planning); }
  // Logs before it throws, so a failed start still shows "service web démarré", followed by the
  // message made from the exception's text.
  void DemarrerServiceWeb() override {
    gAppels.push_back("service web démarré");
    if (Echec) throw Exception("Port occupé");
  }
  // The password is left out of the log; the clear login is enough to tell the data login from the
  // controller's.
  void SetIdentifiants(const TypeLoginChiffre& login, const TypeMotDePasseChiffre&) override {
    gAppels.push_back("identifiants " + login.GetValeurEnClair());
  }
  void RafraichirEtat() override {}
  bool Echec = false;
};

// A controller that knows one planning, held under number 4. The rows change its record or its
// flags before the step to bring about one failure at a time.
class TPlanningsEssai : public TImplemente<TObjetInterfacable, IPlanningsPublies> {
 public:
  TPlanningsEssai() : TImplemente(true) {
    Record.GUID = "{PLANNING}";
    Record.NomPublie = "Planning 2027";
  }
  // Gives 0 when the planning is gone or the GUID differs. The default GUID is the same text as
  // the bench's context name, so a row that changes nothing finds the planning.
  uint32_t ChercherParGUID(const std::string& guid) override { return Existe && guid == Record.GUID ? 4 : 0; }
  bool Lire(uint32_t planning, TypeServeurSecondaire& record) override {
    if (!Existe || planning != 4) return false;
    record = Record;
    return true;
  }
  // The attempt is logged even when it is refused, which is why the row "déjà lancé" lists "lancé
  // sur poste-a" before the critical stop.
  bool LancerSurCePoste(uint32_t, const std::string& machine) override {
    gAppels.push_back("lancé sur " + machine);
    return Lancer;
  }
  void ReinitialiserPoste(uint32_t) override { gAppels.push_back("poste réinitialisé"); }
  void ModifierAdresseEcoute(uint32_t, const std::string& adresse) override {
    gAppels.push_back("adresse d'écoute \"" + adresse + "\"");
  }
  TypeServeurSecondaire Record;
  bool Existe = true, Lancer = true;
};

// Only the automatic publication has a state here; the other settings answer a fixed neutral value
// and ignore what is set.
class TParametresEssai : public TImplemente<TObjetInterfacable, IGestionParametresServiceWeb> {
 public:
  TParametresEssai() : TImplemente(true) {}
  std::string GetPortIp() override { return {}; }
  void SetPortIp(const std::string&) override {}
  int32_t GetTailleLimite() override { return 0; }
  void SetTailleLimite(int32_t) override {}
  bool GetAppliquerTailleLimite() override { return false; }
  void SetAppliquerTailleLimite(bool) override {}
  bool GetDiffererTraitementSoap() override { return false; }
  void SetDiffererTraitementSoap(bool) override {}
  bool GetDiffererErreur401() override { return false; }
  void SetDiffererErreur401(bool) override {}
  bool GetConnexionClose() override { return false; }
  void SetConnexionClose(bool) override {}
  void SetPublicationAutomatique(bool v) override { Automatique = v; }
  bool GetPublicationAutomatique() override { return Automatique; }
  void Sauvegarder() override {}
  bool Automatique = true;
};

class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TMessagesEssai() : TImplemente(true) {}
  // A message that offers a Yes button gets the row's answer; one without it is simply
  // acknowledged with mrOk. Both are logged as "question", so the button set does not show in the
  // log.
  int AfficherMessage(bool, const std::string& message, const std::string&, uint8_t, uint16_t boutons,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    gAppels.push_back("question « " + message + " »");
    return (boutons & kbOui) ? Reponse : mrOk;
  }
  // The delay is appended to the text: a failed start on an occupied port gives "message « Port
  // occupé » 10000".
  int AfficherMessageAvecDelai(const std::string& message, const std::string&, uint32_t delai, uint8_t, uint16_t,
                               uint8_t, uint8_t) override {
    gAppels.push_back("message « " + message + " » " + std::to_string(delai));
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
  int Reponse = mrNo;
};

class TIdleEssai : public TImplemente<TObjetInterfacable, IGestionIdleClient> {
 public:
  TIdleEssai() : TImplemente(true) {}
  bool FermerSaisiesEtFiches(bool) override { return false; }
  // Returns the state before the call, so that a caller can put back what it found. The log tells
  // suspension from resumption.
  bool Activer(bool actif) override {
    gAppels.push_back(actif ? "idle repris" : "idle suspendu");
    const bool avant = FActif;
    FActif = actif;
    return avant;
  }

 private:
  bool FActif = true;
};

// Thrown by the bench's ArretCritique hook to leave the step at the point of the stop. It derives
// from nothing, so a handler written for Exception lets it through to the test.
struct EArretCritique {
  std::string Titre, Message;
};

// The real server machine with its protected state opened to the tests and the controller check
// replaced by a flag. The rest of the step runs the production code.
class TMachineEssai : public TImplMachineEtatServiceWebModeServeur {
 public:
  using TImplMachineEtatServiceWebModeServeur::TImplMachineEtatServiceWebModeServeur;
  // Puts the machine one step before the wanted state. The current state must differ from the
  // target for the step to be an entry, so EHC_EnEdition is approached from EHC_Logue and the
  // others from EHC_EnEdition. The queue is replaced, not extended.
  void Preparer(TypeEtatClient etat) {
    FEtat = etat == EHC_EnEdition ? EHC_Logue : EHC_EnEdition;
    FFile = {etat};
  }
  bool Controle = true;
  bool& LoginAuto() { return FLoginAutomatique; }
  bool& Relogin() { return FReloguerEnAttente; }

 protected:
  // Stands for the exchange with the controller. Its log line marks the start of the checks, which
  // the rows rely on to see that nothing ran earlier.
  bool VerifierClientControleur() override {
    gAppels.push_back("vérification contrôleur");
    return Controle;
  }
};

// A complete server machine on fakes. The constructor wires the hooks and fills the process-wide
// registry, the destructor empties it again, and the raw pointers let a row adjust a fake after
// construction.
struct TBanc {
  TBanc() : env("machine_serveur") {
    moduleDonnees = Comme<IGestionClientDonnees>(Nouveau<TDonneesEssai>(&donnees));
    moduleLicences = Comme<IGestionClientLicences>(Nouveau<TClientLicencesEssai>(&controleur));
    informations = NouvelleInterface<IInformationsMachineAEtats, TInformationsMachineAEtats>();
    // The two logins carry different names so the log shows which one was used: "identifiants
    // donnees" is the data login, not the extended one.
    informations->SetLogin(essai_session::Login("donnees"));
    informations->SetLoginEtendu(essai_session::Login("controleur"));
    machine = Comme<IMachineEtatClients>(Nouveau<TMachineEssai>(moduleDonnees, moduleLicences, nullptr,
                                                                Comme<IGestionnaireLoginClient>(
                                                                    Nouveau<essai_session::TLoginEssai>()),
                                                                informations, nullptr));
    M().SetFenetres(NouvelleInterface<IFenetresMachineEtatServiceWeb, TFenetresEssai>());
    M().NomMachine = [] { return std::string("poste-a"); };
    // The hook reads the member when the machine calls it, so a row may replace the addresses
    // after the bench is built.
    M().AdressesMachine = [this] { return adresses; };
    // The stop must not return to the step, since the lines after it assume that the checks
    // passed. The log is written before the throw, so the row can still compare title and message.
    M().ArretCritique = [](const std::string& titre, const std::string& message) {
      gAppels.push_back("arrêt critique « " + titre + " » « " + message + " »");
      throw EArretCritique{titre, message};
    };
    M().SetPlanningsPublies(Comme<IPlanningsPublies>(plannings));
    Enregistrer(Comme<IFenetresServeur>(fenetres));
    Enregistrer(Comme<IFenetrePrincipaleServiceWeb>(principale));
    Enregistrer(Comme<IGestionParametresServiceWeb>(parametres));
    Enregistrer(Comme<IGestionIdleClient>(Nouveau<TIdleEssai>()));
    // The context's name is the planning's GUID. A row that needs another name goes through
    // Contexte, which replaces this entry.
    Enregistrer(NouvelleInterface<IContexteExecution, TContexteExecution>(uint8_t{1}, contexte));
    Enregistrer(NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(
        Comme<IGestionMessageSimple>(messages)));
  }
  // Removes the same six interfaces the constructor registered. An entry left behind would be
  // found by the next bench, with the answers of this one.
  ~TBanc() {
    for (const TGUID& g : {IFenetresServeur::IID, IFenetrePrincipaleServiceWeb::IID,
                           IGestionParametresServiceWeb::IID, IGestionIdleClient::IID, IContexteExecution::IID,
                           IPileGestionMessageSimple::IID})
      TSingletonDictionnaireExtensions::SupprimerExtension(g);
  }
  TMachineEssai& M() { return *static_cast<TMachineEssai*>(machine.get()); }
  // Takes the old context out before adding the new one under the same IID. An empty name brings
  // the "paramètres d'accès sont incomplets" stop.
  void Contexte(const std::string& nom) {
    TSingletonDictionnaireExtensions::SupprimerExtension(IContexteExecution::IID);
    Enregistrer(NouvelleInterface<IContexteExecution, TContexteExecution>(uint8_t{1}, nom));
  }

  // Declared first, so the session environment exists before the other members are built and goes
  // after them.
  essai_session::TEnvironnementSession env;
  std::string contexte = "{PLANNING}";
  // With a single address, a listening address that is not this machine's leads to a plain
  // question; with two, the frame is shown instead.
  std::vector<std::string> adresses{"192.168.1.10"};
  // The modules receive the addresses of these links. Declared before the modules, the links are
  // destroyed after them.
  TClientEssai donnees, controleur;
  Intf<IGestionClientDonnees> moduleDonnees;
  Intf<IGestionClientLicences> moduleLicences;
  Intf<IInformationsMachineAEtats> informations;
  Intf<IMachineEtatClients> machine;
  // These pointers are made by the member initializers, before the constructor's body wraps them
  // in interfaces and hands them on. They serve to set a fake's fields.
  TFenetresServeurEssai* fenetres = Nouveau<TFenetresServeurEssai>();
  TPrincipaleEssai* principale = Nouveau<TPrincipaleEssai>();
  TPlanningsEssai* plannings = Nouveau<TPlanningsEssai>();
  TParametresEssai* parametres = Nouveau<TParametresEssai>();
  TMessagesEssai* messages = Nouveau<TMessagesEssai>();
};

// Title expected on the critical stops, apart from the silent one, whose title and message are
// both empty.
const std::string kTitre = "Lancement d'KALEIDOCHRONE Service Web impossible";

// One step and its full outcome: `preparer` may be null, `file` is the queue left after the step,
// and `appels` the whole log in order, so an extra call fails the row as much as a missing one.
struct Cas {
  const char* nom;
  TypeEtatClient etat;
  std::function<void(TBanc&)> preparer;
  TypeSuiteEtatsClient file;
  Lignes appels;
};

// Runs one row on a bench of its own. State, queue and log are compared whether the step returned
// or was cut short by a critical stop; a stopped row still expects the state entered and the queue
// as it stood.
void Jouer(const Cas& c) {
  SCOPED_TRACE(c.nom);
  TBanc banc;
  // Goes before the clearing of the log, so what the preparation itself logs is not counted.
  if (c.preparer) c.preparer(banc);
  banc.M().Preparer(c.etat);
  gAppels.clear();
  try {
    EXPECT_FALSE(banc.M().Avancer());
  } catch (const EArretCritique&) {
  }
  EXPECT_EQ(banc.M().GetEtat(), c.etat);
  EXPECT_EQ(banc.M().File(), c.file);
  EXPECT_EQ(gAppels, c.appels);
}

}  // namespace

TEST(MachineEtatServeur, LignesPropresAuServeur) {
  // In the row "29 échec du démarrage" the exception turns into a timed message, yet the tab still
  // becomes active and EHC_EnEdition is still queued. Without automatic publication the queue
  // stays empty, and the machine waits for the administrator.
  const Cas cas[] = {
      {"8 planning choisi", EHC_PretPourChargerProfil, [](TBanc& b) { b.M().SetPlanning("{P}"); }, {},
       {"fenêtres 100", "onglet PRM_PUB choisi", "connexion {P}"}},
      {"8 sans planning", EHC_PretPourChargerProfil, nullptr, {EHC_DelogueDuControleur},
       {"fenêtres 100", "onglet PRM_PUB choisi"}},
      {"11 automatique", EHC_ALoguerAuControleur, [](TBanc& b) { b.M().LoginAuto() = true; },
       {EHC_LoginControleurSaisi}, {"fenêtres 100"}},
      {"11 saisie", EHC_ALoguerAuControleur, nullptr, {EHC_EnCoursDeSaisieDuLoginControleur}, {"fenêtres 201"}},
      {"13", EHC_LoginControleurSaisi, nullptr, {EHC_EnCoursDeLoginAuControleur}, {"fenêtres 200"}},
      {"15", EHC_LoginControleurAccepte, nullptr, {EHC_LogueAuControleur}, {"fenêtres 100", "login serveur fermé"}},
      {"16", EHC_LogueAuControleur, nullptr, {EHC_PretPourChargerProfil}, {}},
      {"25 relogin", EHC_LoginSaisi, [](TBanc& b) { b.M().Relogin() = true; }, {EHC_EnCoursDeLogin},
       {"fenêtres 220"}},
      {"27 chargement", EHC_Logue, nullptr, {EHC_EnCoursDeChargementBase},
       {"fenêtres 200", "identifiants donnees", "chargement"}},
      {"27 après relogin : déjà chargée", EHC_Logue, [](TBanc& b) { b.M().Relogin() = true; }, {EHC_BaseChargee},
       {"fenêtres 200"}},
      {"29 publication automatique", EHC_BaseChargee, nullptr, {EHC_EnEdition},
       {"fenêtres 200", "idle suspendu", "service web démarré", "idle repris", "onglet PRM_PUB actif",
        "onglets redessinés"}},
      {"29 échec du démarrage", EHC_BaseChargee, [](TBanc& b) { b.principale->Echec = true; }, {EHC_EnEdition},
       {"fenêtres 200", "idle suspendu", "service web démarré", "message « Port occupé » 10000", "idle repris",
        "onglet PRM_PUB actif", "onglets redessinés"}},
      {"29 l'administrateur publie", EHC_BaseChargee, [](TBanc& b) { b.parametres->Automatique = false; }, {},
       {"fenêtres 100", "onglet PRM_PUB actif", "onglets redessinés"}},
      {"30, fenêtre occupée : pas de redessin", EHC_EnEdition,
       [](TBanc& b) {
         b.fenetres->Publication = false;
         // A busy client window suppresses the redraw alone: the tab still becomes active, but
         // "onglets redessinés" is absent, unlike in the rows of state 29.
         b.fenetres->Occupee = true;
       },
       {}, {"fenêtres 100", "onglet PRM_PUB actif"}},
  };
  for (const Cas& c : cas) Jouer(c);
  // A tab left active by state 30 goes inactive once the state changes.
  TBanc banc;
  // Set on the field rather than through the setter, so nothing is logged and the machine finds a
  // tab that is already active.
  banc.fenetres->Publication = true;
  banc.M().Preparer(EHC_ControleurTrouve);
  gAppels.clear();
  banc.M().Avancer();
  EXPECT_EQ(gAppels, (Lignes{"fenêtres 100", "onglet PRM_PUB inactif", "onglets redessinés"}));
}

// A step never runs inside the wait of a send for its reply (the messages
// of that wait run the idle steps): the checks of a reconnection would send
// while a change waits, be refused, and leave the machine short of its login.
// The step runs once the wait is over.
TEST(MachineEtatServeur, NoStepWhileASendWaitsForItsReply) {
  TBanc banc;
  banc.M().Preparer(EHC_ConnexionServeurPrete);
  gAppels.clear();
  {
    // The wait lasts as long as this object, up to the closing brace. Meanwhile Avancer returns
    // true, as when nothing is entered, and the request stays queued instead of being lost.
    const TSuiviEnvois::TAttente attente;
    EXPECT_TRUE(banc.M().Avancer());
    EXPECT_EQ(banc.M().File(), (TypeSuiteEtatsClient{EHC_ConnexionServeurPrete}));
    EXPECT_TRUE(gAppels.empty());
  }
  try {
    banc.M().Avancer();
  } catch (const EArretCritique&) {
    // The checks that follow are other tests' matter.
  }
  EXPECT_EQ(banc.M().GetEtat(), EHC_ConnexionServeurPrete);
  ASSERT_FALSE(gAppels.empty());
  // The controller check coming first in the log shows that the checks began now and not during
  // the wait.
  EXPECT_EQ(gAppels.front(), "vérification contrôleur");
}

// Without a screen a connection attempt that does not connect is given up
// after the delay and state 2 is asked again (which tries anew); one that
// connected, or a machine that moved on, is left alone.
TEST(MachineEtatServeur, TentativeDeConnexionRepriseSansEcran) {
  using std::chrono::milliseconds;
  const milliseconds delai = TImplMachineEtatServiceWebModeServeur::kDelaiNouvelleTentative;
  // `ensuite` equal to EHC_EnCoursDeConnexionAuServeur means that the machine does not move;
  // another value is entered before the deadline.
  struct CasTentative {
    const char* nom;
    bool connecte;
    TypeEtatClient ensuite;  // entered before the delay runs out (21: none)
    TypeSuiteEtatsClient file;
  };
  const CasTentative cas[] = {
      {"pas connecté", false, EHC_EnCoursDeConnexionAuServeur, {EHC_DeconnecteDuControleur}},
      {"connecté", true, EHC_EnCoursDeConnexionAuServeur, {}},
      {"passé à 22", false, EHC_ConnecteAuServeur, {}},
  };
  for (const CasTentative& c : cas) {
    SCOPED_TRACE(c.nom);
    TBanc banc;
    // The link's state is asked through this hook, so the row decides whether the attempt counts
    // as connected when the delay runs out.
    banc.M().LienDonneesConnecte = [&c] { return c.connecte; };
    banc.M().Preparer(EHC_EnCoursDeConnexionAuServeur);
    // Entering the state is what arms the retry delay.
    banc.M().Avancer();
    ASSERT_EQ(banc.M().GetEtat(), EHC_EnCoursDeConnexionAuServeur);
    if (c.ensuite != EHC_EnCoursDeConnexionAuServeur) {
      banc.M().Demander(c.ensuite);
      banc.M().Avancer();
    }
    // The loop's clock is the real one plus what the test adds: the check
    // before the delay keeps half of it in hand, so that a loaded machine's
    // own time between arming and checking cannot bring the deadline.
    essai::AvancerHorloge(delai / 2);
    EXPECT_TRUE(banc.M().File().empty()) << "avant le délai";
    // The two advances add up to the exact delay even for an odd count: 5001 ms would give 2500
    // and then 2501.
    essai::AvancerHorloge(delai - delai / 2);
    // Read without another Avancer: the expired delay queues the request by itself, and the step
    // that enters it comes later.
    EXPECT_EQ(banc.M().File(), c.file);
  }
  // The retry repeats while nothing connects: each new attempt arms it again.
  TBanc banc;
  banc.M().LienDonneesConnecte = [] { return false; };
  banc.M().Preparer(EHC_EnCoursDeConnexionAuServeur);
  banc.M().Avancer();
  for (int i = 0; i < 2; ++i) {
    essai::AvancerHorloge(delai);
    ASSERT_EQ(banc.M().File(), (TypeSuiteEtatsClient{EHC_DeconnecteDuControleur}));
    // Replaces the queued request and enters the connection state directly, without playing the
    // states between. The second round then fails if entering did not arm the delay again.
    banc.M().Preparer(EHC_EnCoursDeConnexionAuServeur);
    banc.M().Avancer();
  }
}

TEST(MachineEtatServeur, VerificationsAvantLeLancement) {
  // The controller check heads every log. Questions and resets come before "lancé sur", and the
  // login windows after it, so a refusal leaves the planning neither launched nor shown.
  // EHC_EnCoursDeSaisieDuLogin stays queued in the stopped rows too.
  const Cas cas[] = {
      {"lancé, saisie", EHC_ConnexionServeurPrete, nullptr, {EHC_EnCoursDeSaisieDuLogin},
       {"vérification contrôleur", "lancé sur poste-a", "fenêtres 210"}},
      {"lancé, automatique", EHC_ConnexionServeurPrete, [](TBanc& b) { b.M().LoginAuto() = true; },
       {EHC_EnCoursDeSaisieDuLogin, EHC_LoginSaisi}, {"vérification contrôleur", "lancé sur poste-a", "fenêtres 100"}},
      {"contrôleur muet", EHC_ConnexionServeurPrete, [](TBanc& b) { b.M().Controle = false; },
       {EHC_EnCoursDeSaisieDuLogin}, {"vérification contrôleur"}},
      {"sans nom de contexte", EHC_ConnexionServeurPrete, [](TBanc& b) { b.Contexte(""); },
       {EHC_EnCoursDeSaisieDuLogin},
       {"vérification contrôleur", "arrêt critique « " + kTitre + " » « Les paramètres d'accès sont incomplets. »"}},
      {"planning absent", EHC_ConnexionServeurPrete, [](TBanc& b) { b.plannings->Existe = false; },
       {EHC_EnCoursDeSaisieDuLogin},
       {"vérification contrôleur", "arrêt critique « " + kTitre + " » « Ce dernier n'existe plus sur le contrôleur. »"}},
      {"autre serveur de données", EHC_ConnexionServeurPrete,
       [](TBanc& b) { b.plannings->Record.NumeroServeurDonnees = 7; }, {EHC_EnCoursDeSaisieDuLogin},
       {"vérification contrôleur", "arrêt critique « " + kTitre + " » « Vous n'êtes pas connecté au bon planning. »"}},
      {"déjà lancé", EHC_ConnexionServeurPrete, [](TBanc& b) { b.plannings->Lancer = false; },
       {EHC_EnCoursDeSaisieDuLogin},
       {"vérification contrôleur", "lancé sur poste-a",
        "arrêt critique « " + kTitre + " » « Planning 2027 a déjà été lancé. »"}},
      {"autre poste, Non : arrêt silencieux", EHC_ConnexionServeurPrete,
       [](TBanc& b) { b.plannings->Record.ParametresPublication.NomMachineLocal = "poste-b"; },
       {EHC_EnCoursDeSaisieDuLogin},
       {"vérification contrôleur",
        "question « Le lancement depuis ce poste aura pour effet de réinitialiser le nom du poste associé.\r\n"
        "Confirmez-vous le lancement ? »",
        "arrêt critique «  » «  »"}},
      {"autre poste et autre adresse, Oui", EHC_ConnexionServeurPrete,
       [](TBanc& b) {
         // "poste-b" differs from the "poste-a" the machine's hook gives, which is what raises the
         // question.
         b.plannings->Record.ParametresPublication.NomMachineLocal = "poste-b";
         b.plannings->Record.ParametresPublication.AdressesIPLocale = {"10.0.0.9"};
         b.messages->Reponse = mrYes;
       },
       {EHC_EnCoursDeSaisieDuLogin},
       {"vérification contrôleur",
        "question « Le lancement depuis ce poste aura pour effet de réinitialiser le nom et l'adresse IP du poste "
        "associé.\r\nConfirmez-vous le lancement ? »",
        "poste réinitialisé", "lancé sur poste-a", "fenêtres 210"}},
      {"écoute en bouclage : de ce poste", EHC_ConnexionServeurPrete,
       [](TBanc& b) { b.plannings->Record.ParametresPublication.AdresseIPEcoute = "127.0.0.1"; },
       {EHC_EnCoursDeSaisieDuLogin}, {"vérification contrôleur", "lancé sur poste-a", "fenêtres 210"}},
      {"écoute ailleurs, deux adresses : toutes", EHC_ConnexionServeurPrete,
       [](TBanc& b) {
         b.plannings->Record.ParametresPublication.AdresseIPEcoute = "10.0.0.9";
         b.adresses = {"192.168.1.10", "192.168.2.10"};
         // The frame is confirmed as it opened, on every address, and that choice is recorded as
         // an empty listening address.
         b.fenetres->ReponseCadre = mrYes;
       },
       {EHC_EnCoursDeSaisieDuLogin},
       {"vérification contrôleur", "cadre 2 adresses", "adresse d'écoute \"\"", "lancé sur poste-a",
        "fenêtres 210"}},
      {"écoute ailleurs, deux adresses : la seconde", EHC_ConnexionServeurPrete,
       [](TBanc& b) {
         b.plannings->Record.ParametresPublication.AdresseIPEcoute = "10.0.0.9";
         b.adresses = {"192.168.1.10", "192.168.2.10"};
         b.fenetres->ReponseCadre = mrYes;
         b.fenetres->ChoixAdresse = true;
       },
       {EHC_EnCoursDeSaisieDuLogin},
       {"vérification contrôleur", "cadre 2 adresses", "adresse d'écoute \"192.168.2.10\"", "lancé sur poste-a",
        "fenêtres 210"}},
      {"écoute ailleurs, une adresse, Oui", EHC_ConnexionServeurPrete,
       [](TBanc& b) {
         b.plannings->Record.ParametresPublication.AdresseIPEcoute = "10.0.0.9";
         // One address leaves nothing to choose, so a Yes to the question is enough to reset the
         // listening address to the empty text.
         b.messages->Reponse = mrYes;
       },
       {EHC_EnCoursDeSaisieDuLogin},
       {"vérification contrôleur",
        "question « Impossible d'écouter sur l'adresse IP 10.0.0.9 (elle ne correspond pas à ce poste).\r\n"
        "Confirmez-vous le lancement en réinitialisant cette adresse ? »",
        "adresse d'écoute \"\"", "lancé sur poste-a", "fenêtres 210"}},
  };
  for (const Cas& c : cas) Jouer(c);
}

}  // namespace essai_modes_machine_etat_serveur
