// The credentials an unattended server keeps: the block saved and read back
// by options, the misuse exceptions, the following of logins and users-base
// changes, and the file's protection.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/JournalEvenements.h"
#include "app/parametres/PersistanceParametres.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/session/ParametresConnexionServiceNT.h"
#include "core/InitialisationCore.h"
#include "netbase/GestionBaseUtilisateurs.h"
#include "tests/clientserver/session/SessionEssai.h"
#include "tests/commun/Essais.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

namespace kc::essai_clientserver_session_parametres_connexion_service_nt {
namespace {

using essai_session::Login;
using essai_session::MotDePasse;
using essai_session::TLoginEssai;

// Every journal entry written, as one text.
class TJournauxEssai : public TImplemente<TObjetInterfacable, IJournauxEvenements> {
 public:
  TJournauxEssai() : TImplemente(true) {}
  void CreerJournaux() override {}
  // The four texts are joined in one string, so a single search covers the category, the priority,
  // the description and the detail.
  void Ecrire(std::string_view categorie, std::string_view priorite, std::string_view description,
              std::string_view detail, int32_t) override {
    Entrees.push_back(std::string(categorie) + "|" + std::string(priorite) + "|" + std::string(description) + "|" +
                      std::string(detail));
  }
  void DeclarerCategorie(std::string_view, std::string_view, std::string_view, uint32_t, bool, int32_t,
                         int32_t) override {}
  TCategorie* SetNiveauActivation(std::string_view, int32_t) override { return nullptr; }
  void SetActif(int, bool) override {}
  Intf<IJournalEvenements> GetJournal(int) override { return nullptr; }
  std::string GetNomFichier(int) override { return {}; }
  TStream* GetFlux(int) override { return nullptr; }
  void Afficher(int) override {}
  std::vector<std::string> Entrees;
};

// Gives each test its own folder and a users base with two records, Ana and Bob. The objects under
// test read that base through its global registration and hear of changes through evenements.
class ParametresConnexionServiceNT : public testing::Test {
 protected:
  ParametresConnexionServiceNT() {
    InitialiserUnitesCore();
    InitialiserUnitesClientServeur();
    dossier = essai::DossierEssais() + "service-nt-" +
              testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    // A file left by an earlier run would be read back as saved credentials, so the folder is
    // emptied before it is created again.
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
    TypeUtilisateur u;
    base.Xi().XiUtilisateur()->InitialiserArticle(u);
    u.Nom = "Ana";
    u.LoginUtilisateur = Login("ana");
    u.MotDePasse = MotDePasse("Secret-Ana");
    u.GenreUtilisateur = TypeGenreUtilisateur::GU_SuperUtilisateur;
    // Creer returns a record number, while logins and change events carry an ident, hence the
    // conversion kept for the tests.
    identAna = base.Xi().XiUtilisateur()->IdentDeNumero(base.Xi().XiUtilisateur()->Creer(u));
    // The same structure serves for Bob. Its ident goes back to 0 so that nothing of Ana's is
    // reused, but GenreUtilisateur is kept, which makes Bob a super user too.
    u.Ident = 0;
    u.Nom = "Bob";
    u.LoginUtilisateur = Login("bob");
    u.MotDePasse = MotDePasse("Secret-Bob");
    identBob = base.Xi().XiUtilisateur()->IdentDeNumero(base.Xi().XiUtilisateur()->Creer(u));
    InscrireGestionBaseUtilisateurs(base.Gestion);
  }
  // The body of the destructor runs before the members are destroyed, so the registration is
  // withdrawn while base still exists.
  ~ParametresConnexionServiceNT() override { DesinscrireGestionBaseUtilisateurs(); }

  std::string Fichier() const { return dossier + "config.xcfg"; }
  // Each call opens a new persistence object on the same path. What a second object knows can
  // therefore only have come through the file.
  Intf<IPersistanceParametresApplicatif> Parametres() {
    return NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
        Fichier(), Intf<IRecuperateurConfiguration>());
  }
  // By default there is neither a login manager nor a service, and in that case changes of the
  // users base are not followed. The object keeps a pointer to evenements, which is a fixture
  // member and so outlives the test's locals.
  Intf<IParametresConnexionServiceNTClient> Creer(uint8_t options, Intf<IGestionnaireLoginClient> login = nullptr,
                                                  bool service = false) {
    return NouvelleInterface<IParametresConnexionServiceNTClient, TParametresConnexionServiceNTClient>(
        Parametres(), options, std::vector<TGestionnaireInvocateursMultiples*>{&evenements}, std::move(login),
        service);
  }
  std::string Contenu() const {
    std::ifstream f(Fichier());
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The block's element names, in order.
  std::vector<std::string> Elements() const {
    std::vector<std::string> noms;
    const platform::TDocumentXml d = platform::TDocumentXml::Charger(Contenu());
    for (const platform::TNoeudXml& n : d.ElementDocument().SelectionnerNoeud("PARAMETRESSERVICENT").Fils())
      if (n.Type() == platform::TTypeNoeudXml::Element) noms.push_back(n.Nom());
    return noms;
  }
  // Writes the record before firing the event. The event carries only the ident, so a listener has
  // to read the new password from the base, and the reverse order would give it the old one.
  void ModifierUtilisateur(uint32_t ident, const char* motDePasse) {
    TXiUtilisateur* xi = base.Xi().XiUtilisateur();
    TypeUtilisateur u;
    // A failure here leaves only this helper, without changing the record or firing the event. The
    // test that called it goes on.
    ASSERT_TRUE(xi->LireArticle(xi->NumeroDeIdent(ident), u));
    u.MotDePasse = MotDePasse(motDePasse);
    xi->Modifier(xi->NumeroDeIdent(ident), u);
    evenements.Declencher<TEvenementChangementBaseUtilisateurs>(GT_Utilisateur, GM_Modification, ident);
  }

  std::string dossier;
  essai_uti::TGestionEssai base{"", ""};
  TGestionnaireInvocateursMultiples evenements;
  uint32_t identAna = 0, identBob = 0;
};

// Checks for each set of options which elements are written, in which order, and that a second
// object reads the same values back.
TEST_F(ParametresConnexionServiceNT, EnregistreEtReluSelonLesOptions) {
  struct TCas {
    uint8_t options;
    std::vector<std::string> elements;
  };
  // Managing the address adds two elements in front, and a fixed login removes LOGIN. With both
  // options the address, the port and the password remain.
  const TCas cas[] = {
      {0, {"LOGIN", "MOTDEPASSE"}},
      {kOptionLoginFixe, {"MOTDEPASSE"}},
      {kOptionAdresseGeree, {"ADRESSEIPSERVEUR", "PORTTCPSERVEUR", "LOGIN", "MOTDEPASSE"}},
      {kOptionAdresseGeree | kOptionLoginFixe, {"ADRESSEIPSERVEUR", "PORTTCPSERVEUR", "MOTDEPASSE"}},
  };
  for (const TCas& c : cas) {
    std::filesystem::remove(Fichier());
    {
      // The object lives only inside this block, so it is gone before the file is examined.
      auto p = Creer(c.options);
      if (c.options & kOptionAdresseGeree) {
        p->SetAdresseIPServeur("10.1.2.3");
        p->SetPortTCPServeur("49300");
      }
      // With a fixed login the setter throws, so it is called only when the option is absent. The
      // getter is guarded in the same way further down.
      if (!(c.options & kOptionLoginFixe)) p->SetLogin(Login("ana"));
      p->SetMotDePasse(MotDePasse("Secret-Ana"));
    }
    EXPECT_EQ(Elements(), c.elements) << int(c.options);
    const std::string contenu = Contenu();
    // The scrambled text forms, never the clear password.
    EXPECT_EQ(contenu.find("Secret-Ana"), std::string::npos);
    const platform::TDocumentXml d = platform::TDocumentXml::Charger(contenu);
    TypeMotDePasseChiffre lu;
    // The stored text is decoded here without the class under test, so an error made alike in its
    // writing and its reading would still show.
    lu.SetValeurHexa(d.ElementDocument().SelectionnerNoeud("PARAMETRESSERVICENT/MOTDEPASSE").Texte());
    EXPECT_TRUE(lu.MemeValeurQue("Secret-Ana"));
    auto relu = Creer(c.options);
    EXPECT_TRUE(relu->GetMotDePasse().MemeValeurQue("Secret-Ana")) << int(c.options);
    if (c.options & kOptionAdresseGeree) {
      EXPECT_EQ(relu->GetAdresseIPServeur(), "10.1.2.3");
      EXPECT_EQ(relu->GetPortTCPServeur(), "49300");
    }
    if (!(c.options & kOptionLoginFixe)) {
      EXPECT_TRUE(relu->GetLogin().MemeValeurQue("ana"));
    }
  }
}

TEST_F(ParametresConnexionServiceNT, FichierSansAccesPourLesAutres) {
  Creer(0)->SetMotDePasse(MotDePasse("Secret-Ana"));
  struct stat s {};
  ASSERT_EQ(stat(Fichier().c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0007, 0u);
  // The exact mode is read and write for the owner, read for the group and nothing for the others:
  // 0640 masked with 0007 gives 0.
  EXPECT_EQ(s.st_mode & 0777, 0640u);
}

TEST_F(ParametresConnexionServiceNT, MotDePasseJamaisJournalise) {
  auto* journaux = Nouveau<TJournauxEssai>();
  // Holds the journal for the whole test. Its entries are read after the extension has been
  // removed from the dictionary.
  Intf<IJournauxEvenements> garde(journaux);
  TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, Intf<IInterface>(garde.get()));
  auto* login = Nouveau<TLoginEssai>();
  Intf<IGestionnaireLoginClient> gardeLogin(login);
  {
    auto p = Creer(0, gardeLogin);
    // The accepted login makes the object take Ana's first password from the base, and the change
    // that follows makes it take the new one. Both have then passed through it while the journal
    // was listening.
    login->Repondre(true, identAna, false, AutoriseModif, LoginOk);
    ModifierUtilisateur(identAna, "Nouveau-Ana");
  }
  const std::string hexa = [&] {
    const platform::TDocumentXml d = platform::TDocumentXml::Charger(Contenu());
    return d.ElementDocument().SelectionnerNoeud("PARAMETRESSERVICENT/MOTDEPASSE").Texte();
  }();
  // Searching for an empty string succeeds at position 0, so an empty value would make the loop
  // below fail on every entry whatever it contained.
  ASSERT_FALSE(hexa.empty());
  // A settings file that does not load is journalled (and set aside): its
  // content is not.
  {
    std::ofstream(Fichier()) << Contenu() << "<pas du XML";
  }
  // Building the object is enough to load the settings file, and it is the failed load that writes
  // to the journal.
  Creer(0);
  TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
  // Without at least one entry the loop below would check nothing and the test would pass for no
  // reason.
  EXPECT_FALSE(journaux->Entrees.empty());
  for (const std::string& e : journaux->Entrees) {
    EXPECT_EQ(e.find("Nouveau-Ana"), std::string::npos) << e;
    EXPECT_EQ(e.find("Secret-Ana"), std::string::npos) << e;
    EXPECT_EQ(e.find(hexa), std::string::npos) << e;
  }
}

TEST_F(ParametresConnexionServiceNT, ExceptionsDeMauvaisUsage) {
  auto p = Creer(kOptionLoginFixe);
  // Runs the call and compares the exact text of the exception. A call that does not throw is
  // reported with the message that was expected, and the remaining calls are still tried.
  auto attendre = [](auto appel, const char* message) {
    try {
      appel();
      ADD_FAILURE() << "pas d'exception : " << message;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), message);
    }
  };
  attendre([&] { p->GetAdresseIPServeur(); }, "On gère l'adresse du serveur ou pas !!");
  attendre([&] { p->GetPortTCPServeur(); }, "On gère l'adresse du serveur ou pas !!");
  attendre([&] { p->GetLogin(); }, "Il est fixe ou pas fixe ?");
  attendre([&] { p->SetLogin(Login("x")); }, "Il est fixe ou pas fixe ?");
  // The address setters do nothing when it is not managed.
  EXPECT_NO_THROW(p->SetAdresseIPServeur("10.0.0.1"));
  // Neither the calls that threw nor the ignored address setter may have created the file.
  EXPECT_FALSE(std::filesystem::exists(Fichier()));
}

TEST_F(ParametresConnexionServiceNT, ElementsIllisiblesGardentLesValeurs) {
  {
    auto p = Parametres();
    platform::TNoeudXml section;
    p->GetSection("PARAMETRESSERVICENT", 0, section, true);
    // Three kinds of bad content: a login that is not hexadecimal, a password with no text and an
    // element name that the class does not know. None may stop the load or change a value.
    for (auto [nom, texte] : {std::pair{"LOGIN", "zz"}, std::pair{"MOTDEPASSE", ""}, std::pair{"INCONNU", "1"}})
      section.AjouterFils(section.Document().CreerElement(nom)).AjouterFils(section.Document().CreerTexte(texte));
    // The file has to exist for the test to mean something, since an object built without one
    // would have empty values as well.
    ASSERT_TRUE(p->Enregistrer());
  }
  auto p = Creer(0);
  EXPECT_TRUE(p->GetLogin().FValeurChiffree.empty());
  EXPECT_TRUE(p->GetMotDePasse().FValeurChiffree.empty());
}

// Follows one object through refused and accepted logins, then through changes of the base,
// checking what it holds and what it has saved.
TEST_F(ParametresConnexionServiceNT, SuitLeLoginEtLesModificationsDeLUtilisateur) {
  auto* login = Nouveau<TLoginEssai>();
  Intf<IGestionnaireLoginClient> garde(login);
  auto p = Creer(0, garde);
  // Another process's login, or a refusal, changes nothing.
  login->Repondre(false, identAna, false, AutoriseModif, LoginOk);
  login->Repondre(true, identAna, false, NonAutorise, MotDePasseIncorrect);
  // The absence of the file shows that the two ignored logins did not even save empty credentials.
  EXPECT_FALSE(std::filesystem::exists(Fichier()));
  login->Repondre(true, identAna, false, AutoriseModif, LoginOk);
  // The login event gives only an ident. The login name and the password are therefore taken from
  // the user's record in the base.
  EXPECT_TRUE(p->GetLogin().MemeValeurQue("ana"));
  EXPECT_TRUE(p->GetMotDePasse().MemeValeurQue("Secret-Ana"));
  // A change of another user's record leaves the credentials as they are.
  ModifierUtilisateur(identBob, "Nouveau-Bob");
  EXPECT_TRUE(p->GetMotDePasse().MemeValeurQue("Secret-Ana"));
  ModifierUtilisateur(identAna, "Nouveau-Ana");
  EXPECT_TRUE(p->GetMotDePasse().MemeValeurQue("Nouveau-Ana"));
  // The second object is built while the first is still alive, so the new password must have been
  // saved at the change and not at the end of the first object.
  EXPECT_TRUE(Creer(0)->GetMotDePasse().MemeValeurQue("Nouveau-Ana"));
  // SetUtilisateur takes another user.
  p->SetUtilisateur(identBob);
  EXPECT_TRUE(p->GetLogin().MemeValeurQue("bob"));
  EXPECT_TRUE(Creer(0)->GetLogin().MemeValeurQue("bob"));
}

// With a fixed login the password followed is that of the reserved administrator, whoever else is
// changed in the base.
TEST_F(ParametresConnexionServiceNT, LoginFixeSuitLeMotDePasseDuSuperviseur) {
  TXiUtilisateur* xi = base.Xi().XiUtilisateur();
  if (xi->NumeroSuperviseur == 0) {  // the reserved administrator of a base made in memory
    TypeUtilisateur admin;
    xi->InitialiserArticle(admin);
    admin.Nom = "Superviseur";
    admin.LoginUtilisateur = Login("SPR");
    // Creer returns the number of the new record, which has to be stored here for the base to know
    // its administrator. The ident needed by the events is derived from it below.
    xi->NumeroSuperviseur = xi->Creer(admin);
  }
  const uint32_t superviseur = xi->IdentDeNumero(xi->NumeroSuperviseur);
  // Neither a service nor a login manager: users-base changes are not followed.
  auto ignore = Creer(kOptionLoginFixe);
  ModifierUtilisateur(superviseur, "Admin-1");
  EXPECT_TRUE(ignore->GetMotDePasse().FValeurChiffree.empty());
  auto p = Creer(kOptionLoginFixe, nullptr, true);
  ModifierUtilisateur(identAna, "Autre");
  // Ana's change to "Autre" must not be taken. "Admin-1" comes from the administrator's record,
  // since the first object never held it and so could not have saved it.
  EXPECT_TRUE(p->GetMotDePasse().MemeValeurQue("Admin-1"));
  ModifierUtilisateur(superviseur, "Admin-2");
  EXPECT_TRUE(p->GetMotDePasse().MemeValeurQue("Admin-2"));
  // The login stays out of the file even after the password has been followed, as the option
  // requires.
  EXPECT_EQ(Elements(), std::vector<std::string>{"MOTDEPASSE"});
}

}  // namespace
}  // namespace kc::essai_clientserver_session_parametres_connexion_service_nt
