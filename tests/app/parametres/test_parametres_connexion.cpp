/*
 * Checks how connection parameters are validated, forwarded to the live connection and loaded from
 * the command line, a settings file or the registry. The fixture gives each test fresh fake
 * clients and a scratch store, and the parameter objects under test push their values into those
 * fakes, where the tests read them back. The usual path is Initialiser for the defaults, Lire for
 * the stored values, then a look at both the object and the fakes. The last tests cover client
 * state names, the current data server and the table globals, which live in process-wide state and
 * so must be put back or be unused elsewhere.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "app/LigneDeCommande.h"
#include "app/parametres/EtatClient.h"
#include "app/parametres/ParametresConnexion.h"
#include "app/parametres/ParametresReseau.h"
#include "app/parametres/PersistanceParametres.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "platform/MagasinReglages.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_parametres_parametres_connexion {

using namespace kc;
namespace fs = std::filesystem;

namespace {

// Stands for the live connection. Its starting ports are also the defaults that Initialiser
// copies, while its address is not: the parameters start at localhost and not at initiale.
class TConnexionEssai : public TImplemente<TObjetInterfacable, IConnexionClientServeur> {
 public:
  std::string GetPortUdp() override { return Udp; }
  void SetPortUdp(const std::string& p) override { Udp = p; }
  std::string GetPortTcp() override { return Tcp; }
  void SetPortTcp(const std::string& p) override { Tcp = p; }
  std::string GetAdresseDistante() override { return Adresse; }
  void SetAdresseDistante(const std::string& a) override { Adresse = a; }
  bool GetConnexionTcpImmediate() override { return Immediate; }
  void SetConnexionTcpImmediate(bool i) override { Immediate = i; }
  std::string Udp = "49300", Tcp = "49301", Adresse = "initiale";
  bool Immediate = false;
};

// Hands out the same connection object on each call, so values forwarded by a parameter object can
// be inspected afterwards through the fixture.
class TClientEssai : public TImplemente<TObjetInterfacable, IClientDonnees> {
 public:
  TClientEssai() : Connexion(NouvelleInterface<IConnexionClientServeur, TConnexionEssai>()) {}
  Intf<IConnexionClientServeur> GetConnexion() override { return Connexion; }
  Intf<IConnexionClientServeur> Connexion;
};

// Records the last identifier received and the number of calls, which tells an empty identifier
// that was sent from one that was never sent.
class TMachineEssai : public TImplemente<TObjetInterfacable, IMachineEtatServeurDonnees> {
 public:
  void SetIdentifiantServeurDonnees(const std::string& id) override {
    Identifiant = id;
    ++Appels;
  }
  std::string Identifiant = "aucun";
  int Appels = 0;
};

// Knows a single user: 42 belongs to data server 7, and any other number gives 0.
class TBaseUtilisateursEssai : public TImplemente<TObjetInterfacable, IRechercheBaseUtilisateurs> {
 public:
  uint32_t NumeroServeurDonnees(uint32_t ident) override { return ident == 42 ? 7 : 0; }
  uint32_t NumeroUtilisateur(uint32_t) override { return 0; }
  TXiUtilisateur* GetXiUtilisateur() override { return FUtilisateurs; }
  TXiAffectationUtilisateur* GetXiAffectationUtilisateur() override { return nullptr; }
  ~TBaseUtilisateursEssai() override { FUtilisateurs->Free(); }
  // Owned by this object and released with Free in the destructor, so pointers obtained from
  // GetXiUtilisateur must not outlive it.
  TXiUtilisateur* FUtilisateurs = new TXiUtilisateur(nullptr);
};

class ParametresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier = fs::path(KC_BINARY_DIR) / ("parametres_" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    // The folder must exist before a test writes its settings file there, because std::ofstream
    // does not create directories.
    fs::create_directories(dossier);
    setenv("KC_REGLAGES_MACHINE", (dossier / "m").c_str(), 1);
    setenv("KC_REGLAGES_UTILISATEUR", (dossier / "u").c_str(), 1);
    // New fakes for each test, so ports and addresses forwarded by one test do not become the
    // defaults of the next.
    clients.ClientDonnees = NouvelleInterface<IClientDonnees, TClientEssai>();
    clients.MachineEtat = NouvelleInterface<IMachineEtatServeurDonnees, TMachineEssai>();
  }
  void TearDown() override {
    // The command line is shared by the whole process, so it is put back to the bare program name
    // for the tests that follow.
    TLigneDeCommande::DefinirParametres({"ServiceWeb"});
    fs::remove_all(dossier);
  }
  // The unchecked casts hold only because SetUp installs exactly these fake types; a test that
  // replaces the clients must not call this.
  TConnexionEssai& Connexion() {
    return *static_cast<TConnexionEssai*>(static_cast<TClientEssai*>(clients.ClientDonnees.get())->Connexion.get());
  }
  TMachineEssai& Machine() { return *static_cast<TMachineEssai*>(clients.MachineEtat.get()); }
  static void LigneDeCommande(std::vector<std::string> p) {
    // The program name takes the first place, so the strings passed by a test begin at the first
    // real argument.
    p.insert(p.begin(), "ServiceWeb");
    TLigneDeCommande::DefinirParametres(std::move(p));
  }
  fs::path dossier;
  TClientsParametresReseau clients;
};

}  // namespace

TEST_F(ParametresTest, VerifierChecksThePortOfTheSearch) {
  TParametresConnexionClient p(clients.ClientDonnees->GetConnexion());
  p.Initialiser();
  EXPECT_TRUE(p.GetRechercheUdpActivee());
  EXPECT_EQ(p.GetAdresseIpServeur(), "localhost");
  EXPECT_EQ(p.GetPortUdpServeur(), "49300");
  EXPECT_EQ(p.GetPortTcpServeur(), "49301");
  // Only the port of the chosen search mode is judged. With the UDP search on, 65535 passes even
  // though the TCP port is 0; with it off, the same pair is refused because of the TCP port. A
  // known service name such as domain counts as a port, while 0, 65536 and an unknown name do not.
  struct Cas {
    bool udp;
    const char* portUdp;
    const char* portTcp;
    bool valide;
  } cas[] = {
      {true, "0", "9000", false},       {true, "65535", "0", true},   {true, "domain", "0", true},
      {true, "65536", "9000", false},   {true, "inconnu-kc", "9000", false},
      {false, "0", "9000", true},       {false, "65535", "0", false}, {false, "0", "domain", true},
  };
  for (const Cas& c : cas) {
    // One object serves all rows, so the mode and both ports are set each time and nothing carries
    // over.
    p.SetRechercheUdpActivee(c.udp);
    p.SetPortUdpServeur(c.portUdp);
    p.SetPortTcpServeur(c.portTcp);
    EXPECT_EQ(p.Verifier(), c.valide) << c.portUdp << " " << c.portTcp << " udp " << c.udp;
  }
}

TEST_F(ParametresTest, SynchronousParametersForwardEveryValue) {
  TParametresConnexionClient p(clients.ClientDonnees->GetConnexion());
  p.SetPortTcpServeur("1");
  p.SetAdresseIpServeur("a");
  EXPECT_EQ(Connexion().Tcp, "49301");  // not synchronous: kept here
  EXPECT_EQ(Connexion().Adresse, "initiale");
  // From here each setter also writes to the connection at once.
  p.SetSynchrone(true);
  p.SetPortTcpServeur("2");
  p.SetPortUdpServeur("3");
  p.SetAdresseIpServeur("b");
  p.SetConnexionTcpAutomatique(true);
  EXPECT_EQ(Connexion().Tcp, "2");
  EXPECT_EQ(Connexion().Udp, "3");
  EXPECT_EQ(Connexion().Adresse, "b");
  EXPECT_TRUE(Connexion().Immediate);
  TParametresConnexionClient q(clients.ClientDonnees->GetConnexion());
  q.SetPortTcpServeur("9");
  q.SetAdresseIpServeur("c");
  // Pushes all four values, including those never set on q: the UDP port 3 left by p is
  // overwritten with an empty text and the immediate connection goes back to false.
  q.Synchroniser();
  EXPECT_EQ(Connexion().Tcp, "9");
  EXPECT_EQ(Connexion().Udp, "");
  EXPECT_EQ(Connexion().Adresse, "c");
  EXPECT_FALSE(Connexion().Immediate);
}

TEST_F(ParametresTest, NamedSets) {
  TMultiParametresReseau m;
  EXPECT_EQ(m.GetCourants(), nullptr);  // neither a current nor a default name
  EXPECT_FALSE(m.Verifier());
  auto a = std::make_unique<TParametresReseauClientKcLigneDeCommande>(clients);
  // Taken before the move, because the set owns the object afterwards. The pointer stays usable as
  // long as m lives.
  TParametresReseau* pa = a.get();
  EXPECT_TRUE(m.DefinirJeuParametres("A", std::move(a)));
  EXPECT_FALSE(m.DefinirJeuParametres("A", std::make_unique<TParametresReseau>(GS_Fichier)));  // the first stays
  EXPECT_FALSE(m.DefinirJeuParametres("", std::make_unique<TParametresReseau>(GS_Fichier)));
  EXPECT_TRUE(m.DefinirJeuParametres("B", std::make_unique<TParametresReseau>(GS_Registre)));
  EXPECT_EQ(m.GetJeuParametres("A"), pa);
  // Set names are case-sensitive, unlike the registry paths.
  EXPECT_EQ(m.GetJeuParametres("a"), nullptr);
  // Adding sets selects none of them; a current or a default name has to be given first.
  EXPECT_EQ(m.GetCourants(), nullptr);
  // The default set is used only while no current name is set; once A is chosen below, it takes
  // precedence over B.
  m.SetNomJeuParDefaut("B");
  EXPECT_EQ(m.GetCourants()->GetSupport(), GS_Registre);
  m.SetNomJeuCourant("A");
  EXPECT_EQ(m.GetCourants(), pa);
  // An unknown or empty name is ignored and the earlier choice stays, so a current set cannot be
  // deselected this way.
  m.SetNomJeuCourant("inconnu");
  EXPECT_EQ(m.GetNomJeuCourant(), "A");
  m.SetNomJeuCourant("");
  EXPECT_EQ(m.GetNomJeuCourant(), "A");
  m.SetNomJeuParDefaut("inconnu");
  EXPECT_EQ(m.GetNomJeuParDefaut(), "B");
  // The current set's ports: from the connection object ("49300": valid UDP port).
  pa->Initialiser();
  EXPECT_TRUE(m.Verifier());
}

TEST_F(ParametresTest, CommandLine) {
  // A single argument without a leading dash or slash is the identifier, but two plain words are
  // not. Giving -ST turns the UDP search off, even without a value, which leaves the port empty.
  // An address from -SA is used only together with -ST: alone it counts as present but the address
  // stays localhost. Switches after -- are not read, so the port stays 49301 in that row.
  struct Cas {
    std::vector<std::string> ligne;
    bool present;
    std::string identifiant;
    std::string portTcp;
    std::string adresse;
    bool udp;
  } cas[] = {
      {{"X"}, true, "X", "49301", "localhost", true},
      {{"-svc"}, false, "", "49301", "localhost", true},  // a lone switch is no identifier
      {{"/svc"}, false, "", "49301", "localhost", true},
      {{"-Serveur", "P", "-ST", "9000"}, true, "P", "9000", "localhost", false},
      {{"-ST", "9000", "-SA", "10.0.0.1"}, true, "", "9000", "10.0.0.1", false},
      {{"-ST"}, true, "", "", "localhost", false},
      {{"-SA", "h"}, true, "", "49301", "localhost", true},
      {{"-Serveur", "P", "--", "-ST", "1"}, true, "P", "49301", "localhost", true},
      {{"a", "b"}, false, "", "49301", "localhost", true},
      {{}, false, "", "49301", "localhost", true},
  };
  for (const Cas& c : cas) {
    std::string texte;
    for (auto& p : c.ligne) texte += p + " ";
    LigneDeCommande(c.ligne);
    // The fakes are shared by all rows and the default ports come from the connection, so without
    // this reset the 9000 forwarded by one row would become the default port of the next.
    Machine().Appels = 0;
    Connexion().Udp = "49300";
    Connexion().Tcp = "49301";
    Connexion().Adresse = "initiale";
    TParametresReseauClientKcLigneDeCommande p(clients);
    p.Initialiser();
    p.Lire();
    EXPECT_EQ(p.GetPrmCnxPresent(), c.present) << texte;
    EXPECT_EQ(p.GetGuidServeurDonnees(), c.identifiant) << texte;
    EXPECT_EQ(p.GetParametresConnexionAuServeur().GetPortTcpServeur(), c.portTcp) << texte;
    EXPECT_EQ(p.GetParametresConnexionAuServeur().GetAdresseIpServeur(), c.adresse) << texte;
    EXPECT_EQ(p.GetParametresConnexionAuServeur().GetRechercheUdpActivee(), c.udp) << texte;
    EXPECT_EQ(p.GetModeConnexion(), MC_Direct) << texte;
    // Present parameters are synchronised: the identifier reaches the state machine.
    EXPECT_EQ(Machine().Appels, c.present ? 1 : 0) << texte;
    // When nothing usable was given, nothing is synchronised, and the call count of 0 above
    // already covers that case.
    if (c.present) {
      EXPECT_EQ(Machine().Identifiant, c.identifiant) << texte;
      EXPECT_EQ(Connexion().Tcp, c.portTcp) << texte;
    }
  }
  // One character over the limit of 1024 that the message names.
  LigneDeCommande({"-Serveur", std::string(kLongueurMaxParametreConnexion + 1, 'x')});
  TParametresReseauClientKcLigneDeCommande p(clients);
  // Caught by hand because the message is compared too. ADD_FAILURE is reached only if Lire
  // returns normally.
  try {
    p.Lire();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "La valeur du paramètre \"Serveur\" de la ligne de commande dépasse 1024 caractères.");
  }
  // The limit also applies to an identifier given without a switch. Lire reads the command line
  // anew on each call, so the same object can be used again.
  LigneDeCommande({std::string(kLongueurMaxParametreConnexion + 1, 'x')});
  EXPECT_THROW(p.Lire(), Exception);
}

TEST_F(ParametresTest, SettingsFileSectionOnlyInTheModelLeavesTheValues) {
  // A model whose document does contain a connection section, with values that must not show up in
  // the parameters.
  class TModele : public TImplemente<TObjetInterfacable, IRecuperateurConfiguration> {
   public:
    void Sauvegarder(const platform::TDocumentXml&) override {}
    bool Recuperer(platform::TDocumentXml& d) override {
      d = platform::TDocumentXml::Charger(
          "<ROOT><PARAMETRESCONNEXION ADRESSEIPSERVEUR=\"modele\" PORTTCPSERVEUR=\"1\"/></ROOT>");
      return true;
    }
  };
  const std::string chemin = (dossier / "c.xcfg").string();
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is read. It has a root but no connection section.
  std::ofstream(chemin) << "<ROOT/>";
  auto persistance = NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
      chemin, NouvelleInterface<IRecuperateurConfiguration, TModele>());
  LigneDeCommande({"-Serveur", "{GUID-Q}"});
  TParametresReseauClientKcFichierXcfg p(persistance, clients);
  p.Initialiser();
  p.Lire();
  // Neither modele nor port 1 is taken over: a section found only in the model counts as absent,
  // and the defaults from Initialiser remain.
  EXPECT_EQ(p.GetParametresConnexionAuServeur().GetAdresseIpServeur(), "localhost");
  EXPECT_EQ(p.GetParametresConnexionAuServeur().GetPortTcpServeur(), "49301");
  EXPECT_TRUE(p.GetParametresConnexionAuServeur().GetRechercheUdpActivee());
  // The identifier comes from the command line and reaches the state machine even though the file
  // holds no connection section.
  EXPECT_EQ(p.GetGuidServeurDonnees(), "{GUID-Q}");
  EXPECT_EQ(Machine().Identifiant, "{GUID-Q}");

  // Written, then read back by another set from the saved file.
  p.GetParametresConnexionAuServeur().SetAdresseIpServeur("serveur.kc");
  p.GetParametresConnexionAuServeur().SetPortTcpServeur("9000");
  p.SetVerrouillageAutomatique(false);
  p.SetModeConnexion(MC_ParControleur);
  p.SetAdresseIpControleur("controleur.kc");
  p.SetPortTcpControleur("9100");
  p.Ecrire();
  // Clearing the command line first makes sure that an identifier seen in q could only have come
  // from the file.
  LigneDeCommande({});
  auto relue = NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
      chemin, Intf<IRecuperateurConfiguration>());
  // Built on a second persistence object without a model, so what q reads must come from the saved
  // file.
  TParametresReseauClientKcFichierXcfg q(relue, clients);
  q.Initialiser();
  q.Lire();
  EXPECT_EQ(q.GetParametresConnexionAuServeur().GetAdresseIpServeur(), "serveur.kc");
  EXPECT_EQ(q.GetParametresConnexionAuServeur().GetPortTcpServeur(), "9000");
  // The search was still on in p and was never switched off there; reading back a stored TCP port
  // turns it off, as -ST does on the command line.
  EXPECT_FALSE(q.GetParametresConnexionAuServeur().GetRechercheUdpActivee());
  EXPECT_FALSE(q.GetVerrouillageAutomatique());
  EXPECT_EQ(q.GetModeConnexion(), MC_ParControleur);
  EXPECT_EQ(q.GetAdresseIpControleur(), "controleur.kc");
  EXPECT_EQ(q.GetPortTcpControleur(), "9100");
  // p had an identifier when it wrote the file, yet q has none: it is not restored from there.
  EXPECT_EQ(q.GetGuidServeurDonnees(), "");
  EXPECT_EQ(Connexion().Adresse, "serveur.kc");
  // A copy with another identifier.
  auto copie = TParametresReseauClientKcFichierXcfg::CreateCopie(q, "{AUTRE}", relue, clients);
  // The copy takes its port and mode from q, while the identifier is the one passed in.
  EXPECT_EQ(copie->GetParametresConnexionAuServeur().GetPortTcpServeur(), "9000");
  EXPECT_EQ(copie->GetModeConnexion(), MC_ParControleur);
  EXPECT_EQ(copie->GetGuidServeurDonnees(), "{AUTRE}");
  EXPECT_EQ(copie->GetSupport(), GS_Fichier);
}

TEST_F(ParametresTest, RegistryRoundTripWithTheLastSavedDate) {
  // The name given here becomes part of the registry path, as the key below shows, so two objects
  // with the same name share their stored values.
  TParametresReseauClientKcRegistre p("Service web", clients);
  p.Initialiser();
  p.GetParametresConnexionAuServeur().SetAdresseIpServeur("10.1.2.3");
  p.GetParametresConnexionAuServeur().SetPortTcpServeur("domain");
  p.SetVerrouillageAutomatique(false);
  p.SetModeConnexion(MC_ParControleur);
  p.SetAdresseIpControleur("ctl");
  p.SetPortTcpControleur("9100");
  p.Ecrire();
  const std::string cle = "Software\\Norvel\\Kaleidochrone\\Service web\\Connexion";
  // Ecrire stores the values under both roots, each with its own save date, which Lire later
  // compares.
  for (auto racine : {platform::TRacineReglages::Machine, platform::TRacineReglages::Utilisateur}) {
    platform::TValeurReglage v;
    // ASSERT stops the test here on failure, since v would hold nothing worth comparing.
    ASSERT_EQ(platform::TMagasinReglages::LireValeur(racine, cle, "Derniere Sauvegarde", v), platform::kReglageOk);
    EXPECT_TRUE(std::regex_match(v.Chaine, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)"))) << v.Chaine;
    ASSERT_EQ(platform::TMagasinReglages::LireValeur(racine, cle, "Adresse IP du Serveur", v), platform::kReglageOk);
    EXPECT_EQ(v.Chaine, "10.1.2.3");
  }
  TParametresReseauClientKcRegistre q("Service web", clients);
  q.Initialiser();
  // On after Initialiser and off after Lire, so the change comes from the stored TCP port.
  EXPECT_TRUE(q.GetParametresConnexionAuServeur().GetRechercheUdpActivee());
  q.Lire();
  EXPECT_FALSE(q.GetParametresConnexionAuServeur().GetRechercheUdpActivee());
  EXPECT_EQ(q.GetParametresConnexionAuServeur().GetAdresseIpServeur(), "10.1.2.3");
  EXPECT_EQ(q.GetParametresConnexionAuServeur().GetPortTcpServeur(), "domain");
  EXPECT_FALSE(q.GetVerrouillageAutomatique());
  EXPECT_EQ(q.GetModeConnexion(), MC_ParControleur);
  EXPECT_EQ(q.GetAdresseIpControleur(), "ctl");
  EXPECT_EQ(q.GetPortTcpControleur(), "9100");
  // With the search off it is the TCP port that is judged, and the service name domain is
  // accepted.
  EXPECT_TRUE(q.Verifier());
  EXPECT_EQ(Connexion().Tcp, "domain");  // synchronised
  // The later-saved part wins: a newer user value.
  platform::TValeurReglage v;
  // A date far ahead makes the user part newer than the machine part that Ecrire has just saved.
  // With equal dates the test could not tell which part was chosen.
  v.Chaine = "31/12/2099 00:00:00";
  platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Utilisateur, cle, "Derniere Sauvegarde", v);
  v.Chaine = "utilisateur";
  platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Utilisateur, cle, "Adresse IP du Serveur", v);
  q.Lire();
  EXPECT_EQ(q.GetParametresConnexionAuServeur().GetAdresseIpServeur(), "utilisateur");
  // Nothing stored: the values stay.
  TParametresReseauClientKcRegistre vide("Autre", clients);
  vide.Initialiser();
  vide.Lire();
  EXPECT_EQ(vide.GetParametresConnexionAuServeur().GetAdresseIpServeur(), "localhost");
  EXPECT_TRUE(vide.GetVerrouillageAutomatique());
}

TEST(EtatsClient, TraceNames) {
  EXPECT_EQ(StrEtatClient(EHC_SuspendreRechercheControleur), "SuspendreRechercheControleur");
  // The traced name is not always the enumerator's own name, so it cannot be derived from the
  // identifier.
  EXPECT_EQ(StrEtatClient(EHC_PretPourChargerProfil), "PretAChargerPlanning");
  EXPECT_EQ(StrEtatClient(EHC_EnEdition), "EnEdition");
  EXPECT_EQ(static_cast<int>(EHC_EnEdition), 30);
  // 31 lies one past the highest state checked above, and an unknown state gives a fixed marker
  // instead of failing.
  EXPECT_EQ(StrEtatClient(static_cast<TypeEtatClient>(31)), "? ? ? ? ? ? ?");
  // Names are joined with a separator between them only, so an empty set gives an empty text.
  EXPECT_EQ(NomsEtatsClient({EHC_DeconnecteDuControleur, EHC_ServeurSelectionne}), "DeconnecteDuControleur - ServeurSelectionne");
  EXPECT_EQ(NomsEtatsClient({}), "");
}

TEST(ServeurDonneesCourant, IdentAndArticle) {
  // Holds only while nothing earlier in the process has set the identifier, which is global.
  EXPECT_EQ(GetIdentServeurDonneesCourant(), 0u);
  SetIdentServeurDonneesCourant(42);
  EXPECT_EQ(GetIdentServeurDonneesCourant(), 42u);
  // With a non-zero identifier the lookup needs the users base and throws without it, whereas
  // GetXiUtilisateur below answers null.
  EXPECT_THROW(ServeurDonneesCourant(), Exception);  // the users base is not registered
  EXPECT_EQ(GetXiUtilisateur(), nullptr);
  auto base = NouvelleInterface<IRechercheBaseUtilisateurs, TBaseUtilisateursEssai>();
  TSingletonDictionnaireExtensions::AjouterExtension(IRechercheBaseUtilisateurs::IID, Intf<IInterface>(base.get()));
  // The identifier 42 is passed to the registered base, which maps it to server 7.
  EXPECT_EQ(ServeurDonneesCourant(), 7u);
  ASSERT_NE(GetXiUtilisateur(), nullptr);
  EXPECT_EQ(GetXiUtilisateur(), base->GetXiUtilisateur());
  // Also puts the global identifier back to its starting value for later tests.
  SetIdentServeurDonneesCourant(0);
  EXPECT_EQ(ServeurDonneesCourant(), 0u);
  // The dictionary is shared by the process, so the entry is removed to restore the state in which
  // no users base is registered.
  TSingletonDictionnaireExtensions::SupprimerExtension(IRechercheBaseUtilisateurs::IID);
}

TEST(MajGlobalesTablesXi, VariablesAndArrays) {
  // Static because a local class cannot use the ordinary local variables of the function around
  // it.
  static void* racine = nullptr;
  static void* tableau[3] = {};
  class TMajProduit : public TMajGlobalesTablesXi {
   protected:
    void EnregistrerGlobales() override {
      // A plain global is tied to one index, here 0, whereas the array takes the index passed to
      // the update as its slot.
      AjouterGlobale(0, &racine);
      AjouterGlobale(kTableau, tableau, 3);
    }
  };
  auto maj = NouvelleInterface<IMajGlobalesTablesXi, TMajProduit>();
  int a = 0, b = 0;
  // Index 0 matches both registrations, so the variable and the first slot change together. Index
  // 2 below reaches only the third slot.
  maj->MettreAJourGlobales(0, &a);
  EXPECT_EQ(racine, &a);
  EXPECT_EQ(tableau[0], &a);
  maj->MettreAJourGlobales(2, &b);
  EXPECT_EQ(racine, &a);
  EXPECT_EQ(tableau[2], &b);
  maj->MettreAJourGlobales(3, &b);   // beyond the array: left alone
  maj->MettreAJourGlobales(-1, &b);
  // The slot that was never addressed is still null, so the out-of-range updates did not spill
  // into the array.
  EXPECT_EQ(tableau[1], nullptr);
  EXPECT_EQ(racine, &a);
}

}  // namespace essai_app_parametres_parametres_connexion
