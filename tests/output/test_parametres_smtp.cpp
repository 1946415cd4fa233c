// The outgoing-mail settings: defaults, completeness, storage round trip,
// legacy values, a missing required value, and the request for complete
// settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/crypto/ChiffrementNorvel.h"
#include "core/text/Hexa.h"
#include "tests/commun/Essais.h"
#include "output/ParametresSmtp.h"
#include "platform/MagasinReglages.h"

namespace kc::essai_output_parametres_smtp {
namespace {

namespace fs = std::filesystem;
using platform::TMagasinReglages;
using platform::TRacineReglages;
using platform::TValeurReglage;

// Tests how outgoing-mail settings are stored, judged complete and requested from an editor. Two
// environment variables point the settings store at directories numbered per test, so values
// planted by one test do not reach the next. Whole records pass through
// TStockageParametresInternet, while Chaine, Entier and Existe plant or probe single values under
// the same key of the user root. Complets supplies the reference record that the cases then damage
// or alter. The editor and the scrambling constants outlive a test object, so TearDown puts both
// back.
class ParametresSmtpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static, because gtest builds a new fixture object for each test: the count must carry on to
    // give smtp_1, smtp_2 and so on.
    static int numero = 0;
    dossier = fs::path(essai::DossierEssais()) / ("smtp_" + std::to_string(++numero));
    fs::create_directories(dossier / "machine");
    fs::create_directories(dossier / "utilisateur");
    // Held in optionals so that the guards start here, once the directories exist, and end at a
    // chosen point in TearDown.
    machine.emplace("KC_REGLAGES_MACHINE", (dossier / "machine").string());
    utilisateur.emplace("KC_REGLAGES_UTILISATEUR", (dossier / "utilisateur").string());
    // Comes after the variables change, so that constants loaded under the earlier environment are
    // not kept for this test.
    RelireConstantesBrouilleur();
  }
  void TearDown() override {
    // An editor may capture locals of its test by reference, as the question counter below does,
    // so it must not stay installed once the test has returned.
    TDemandeParametresInternet::DefinirEditeur({});
    utilisateur.reset();
    machine.reset();
    // Has to follow both resets; before them, the constants would be reread while the test
    // directories are still in force.
    RelireConstantesBrouilleur();
  }
  // A failed ASSERT leaves only this helper, not the calling test, which goes on with the value
  // missing.
  static void Chaine(const char* nom, const std::string& s) {
    TValeurReglage v;
    v.Genre = TValeurReglage::TGenre::Chaine;
    v.Chaine = s;
    ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Utilisateur, TStockageParametresInternet::kCle, nom, v),
              platform::kReglageOk);
  }
  static void Entier(const char* nom, int32_t n) {
    TValeurReglage v;
    v.Genre = TValeurReglage::TGenre::Entier;
    v.Entier = n;
    ASSERT_EQ(TMagasinReglages::EcrireValeur(TRacineReglages::Utilisateur, TStockageParametresInternet::kCle, nom, v),
              platform::kReglageOk);
  }
  // Any status other than kReglageOk counts as absent, so a read error also gives false.
  static bool Existe(const char* nom) {
    TValeurReglage v;
    return TMagasinReglages::LireValeur(TRacineReglages::Utilisateur, TStockageParametresInternet::kCle, nom, v) ==
           platform::kReglageOk;
  }
  // A record that SontIncomplets accepts. Its port, time-out, blind-copy flag and confirmation all
  // differ from the defaults, so a field that falls back to its default shows up in a comparison.
  static TypeParametresSmtp Complets() {
    TypeParametresSmtp p = ParametresSmtpParDefaut();
    p.Confirmes = true;
    p.NomServeur = "smtp.exemple.fr";
    p.PortTcpServeur = 587;
    p.NomExpediteur = "Scolarité";
    p.AdresseExpediteur = "scolarite@exemple.fr";
    p.AdresseReponse = "ne-pas-repondre@exemple.fr";
    p.ConserverUneCopie = true;
    p.AdresseDesCopies = "archives@exemple.fr;copie@exemple.fr";
    p.TousEnCopieCachee = false;
    p.AvecAuthentification = true;
    p.Identifiant.SetValeurEnClair("compte");
    p.MotDePasse.SetValeurEnClair("secret");
    p.TLSImplicite = true;
    p.IgnorerStartTls = true;
    // Above 2147483647, the largest signed 32-bit number, so it also checks that a large unsigned
    // value comes back unchanged.
    p.TimeOut = 4000000000u;
    return p;
  }
  // Credentials are compared in scrambled form, so storage must return the very same bytes. EXPECT
  // rather than ASSERT lets one run list every field that differs.
  static void AttendreEgaux(const TypeParametresSmtp& a, const TypeParametresSmtp& b) {
    EXPECT_EQ(a.Confirmes, b.Confirmes);
    EXPECT_EQ(a.NomServeur, b.NomServeur);
    EXPECT_EQ(a.PortTcpServeur, b.PortTcpServeur);
    EXPECT_EQ(a.NomExpediteur, b.NomExpediteur);
    EXPECT_EQ(a.AdresseExpediteur, b.AdresseExpediteur);
    EXPECT_EQ(a.AdresseReponse, b.AdresseReponse);
    EXPECT_EQ(a.ConserverUneCopie, b.ConserverUneCopie);
    EXPECT_EQ(a.AdresseDesCopies, b.AdresseDesCopies);
    EXPECT_EQ(a.TousEnCopieCachee, b.TousEnCopieCachee);
    EXPECT_EQ(a.AvecAuthentification, b.AvecAuthentification);
    EXPECT_EQ(a.Identifiant.FValeurChiffree, b.Identifiant.FValeurChiffree);
    EXPECT_EQ(a.MotDePasse.FValeurChiffree, b.MotDePasse.FValeurChiffree);
    EXPECT_EQ(a.TLSImplicite, b.TLSImplicite);
    EXPECT_EQ(a.IgnorerStartTls, b.IgnorerStartTls);
    EXPECT_EQ(a.TimeOut, b.TimeOut);
  }

  fs::path dossier;
  std::optional<essai::TGardeEnv> machine, utilisateur;
};

TEST_F(ParametresSmtpTest, NothingStoredGivesTheDefaultsUnconfirmed) {
  // Starts from a filled record so that the read has to overwrite each field; one left alone would
  // keep its old value, such as port 587.
  TypeParametresSmtp p = Complets();
  TStockageParametresInternet::Lire(p);
  AttendreEgaux(p, ParametresSmtpParDefaut());
  EXPECT_EQ(p.PortTcpServeur, 25);
  EXPECT_EQ(p.TimeOut, 10000u);
  EXPECT_TRUE(p.TousEnCopieCachee);
  EXPECT_FALSE(p.Confirmes);
  EXPECT_TRUE(p.Identifiant.FValeurChiffree.empty());
  EXPECT_TRUE(SontIncomplets(p));
}

TEST_F(ParametresSmtpTest, EveryFieldSurvivesARoundTripAndTheReadConfirms) {
  TypeParametresSmtp ecrits = Complets();
  ecrits.Confirmes = false;  // not stored: a full read confirms
  TStockageParametresInternet::Ecrire(ecrits);
  TypeParametresSmtp lus;
  TStockageParametresInternet::Lire(lus);
  // Now describes what the read should return: the flag was false when written, and finding all
  // required values sets it.
  ecrits.Confirmes = true;
  AttendreEgaux(lus, ecrits);
  EXPECT_EQ(lus.Identifiant.GetValeurEnClair(), "compte");
  EXPECT_EQ(lus.MotDePasse.GetValeurEnClair(), "secret");
  EXPECT_FALSE(SontIncomplets(lus));
  // Nothing is stored in clear.
  TValeurReglage v;
  // Must succeed before the search below, which an empty string would pass without proving
  // anything.
  ASSERT_EQ(TMagasinReglages::LireValeur(TRacineReglages::Utilisateur, TStockageParametresInternet::kCle,
                                         "MotDePasseChiffre", v),
            platform::kReglageOk);
  EXPECT_EQ(v.Chaine.find("secret"), std::string::npos);
}

TEST_F(ParametresSmtpTest, LegacyValuesLoadUnconfirmedAndAreRewrittenInTheNewForm) {
  // A password record of the first version: a seed, then UTF-16 scrambled.
  std::vector<uint8_t> ancien(28, 0);
  // The first 4 of the 28 bytes are the seed; the other 24 take the scrambled text.
  ancien[0] = 0x12, ancien[1] = 0x34, ancien[2] = 0x56, ancien[3] = 0x78;
  std::vector<uint8_t> clair(24, 0);
  const std::string mdp = "vieux";
  // Low byte first, high byte left at zero, which is right for ASCII letters only. "vieux" fills
  // bytes 0 to 9 and the rest stays zero.
  for (size_t i = 0; i < mdp.size(); ++i) clair[2 * i] = static_cast<uint8_t>(mdp[i]);
  // Writes after the seed, which stays readable at the front because the reader needs it to undo
  // the scrambling.
  BrouillerMots(clair.data(), ancien.data() + 4, clair.size(), ancien.data(), 4);

  Chaine("NomServeur", "smtp.exemple.fr");
  Entier("PortIpServeur", 25);
  Chaine("NomExpediteur", "Scolarité");
  Chaine("AdresseExpediteur", "scolarite@exemple.fr");
  Entier("AvecAuthentification", 1);
  Chaine("Identifiant", "ancien.compte");
  Chaine("MotDePasseCrypte", OctetsEnHexa(ancien.data(), ancien.size()));

  TypeParametresSmtp p;
  TStockageParametresInternet::Lire(p);
  // Every required value was found, but a record in the old form still waits for the user's
  // confirmation, which is why it counts as incomplete below.
  EXPECT_FALSE(p.Confirmes);
  EXPECT_EQ(p.NomServeur, "smtp.exemple.fr");
  EXPECT_TRUE(p.AvecAuthentification);
  EXPECT_EQ(p.Identifiant.GetValeurEnClair(), "ancien.compte");
  EXPECT_EQ(p.MotDePasse.GetValeurEnClair(), "vieux");
  EXPECT_TRUE(SontIncomplets(p));

  // Confirmed and written: the new form only, read back as confirmed.
  p.Confirmes = true;
  TStockageParametresInternet::Ecrire(p);
  // Writing also removes the old names, so a later read cannot meet both forms and take the record
  // for an unconfirmed one.
  EXPECT_FALSE(Existe("Identifiant"));
  EXPECT_FALSE(Existe("MotDePasseCrypte"));
  EXPECT_TRUE(Existe("IdentifiantChiffre"));
  TypeParametresSmtp relus;
  TStockageParametresInternet::Lire(relus);
  EXPECT_TRUE(relus.Confirmes);
  EXPECT_EQ(relus.Identifiant.GetValeurEnClair(), "ancien.compte");
  EXPECT_EQ(relus.MotDePasse.GetValeurEnClair(), "vieux");
}

TEST_F(ParametresSmtpTest, AMissingOrUnreadableRequiredValueKeepsTheOthersUnconfirmed) {
  struct Cas {
    const char* nom;
    // Damages a single stored value after a complete record has been written.
    std::function<void()> abimer;
    // Port expected after the read: 587 if untouched, or the default 25 if the stored one is
    // missing, of the wrong type or out of range. For 70000, cutting to 16 bits would give 4464,
    // so 25 shows that the value is refused.
    uint16_t port;
    bool authentification;
  };
  const std::vector<Cas> cas = {
      {"no AvecAuthentification", [] { TMagasinReglages::SupprimerValeur(TRacineReglages::Utilisateur, TStockageParametresInternet::kCle, "AvecAuthentification"); }, 587, false},
      {"no PortIpServeur", [] { TMagasinReglages::SupprimerValeur(TRacineReglages::Utilisateur, TStockageParametresInternet::kCle, "PortIpServeur"); }, 25, true},
      {"port out of range", [] { Entier("PortIpServeur", 70000); }, 25, true},
      {"port as text", [] { Chaine("PortIpServeur", "587"); }, 25, true},
      {"identifier not hexadecimal", [] { Chaine("IdentifiantChiffre", "zz"); }, 587, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Writing the full record again repairs the damage of the previous case, including a port
    // stored as text.
    TStockageParametresInternet::Ecrire(Complets());
    c.abimer();
    TypeParametresSmtp p;
    TStockageParametresInternet::Lire(p);
    // One bad required value withdraws the confirmation of the whole record, while the values that
    // could be read are kept.
    EXPECT_FALSE(p.Confirmes);
    EXPECT_EQ(p.NomServeur, "smtp.exemple.fr");
    EXPECT_EQ(p.AdresseDesCopies, "archives@exemple.fr;copie@exemple.fr");
    EXPECT_EQ(p.TimeOut, 4000000000u);
    EXPECT_EQ(p.PortTcpServeur, c.port);
    EXPECT_EQ(p.AvecAuthentification, c.authentification);
    EXPECT_TRUE(SontIncomplets(p));
  }
}

TEST_F(ParametresSmtpTest, CompletenessOverRecords) {
  TypeParametresSmtp mauvaisChiffre = Complets();
  mauvaisChiffre.MotDePasse.FValeurChiffree = {1, 2, 3};
  struct Cas {
    const char* nom;
    std::function<void(TypeParametresSmtp&)> changer;
    bool incomplets;
  };
  // The first case changes nothing and is the control for the others. Some fields count only under
  // a condition: the copy address when copies are kept, the credentials when authentication is on.
  // The reply address is optional, and an identifier made of spaces counts as missing.
  const std::vector<Cas> cas = {
      {"complete", [](TypeParametresSmtp&) {}, false},
      {"unconfirmed", [](TypeParametresSmtp& p) { p.Confirmes = false; }, true},
      {"no server", [](TypeParametresSmtp& p) { p.NomServeur.clear(); }, true},
      {"port 0", [](TypeParametresSmtp& p) { p.PortTcpServeur = 0; }, true},
      {"no sender name", [](TypeParametresSmtp& p) { p.NomExpediteur.clear(); }, true},
      {"no sender address", [](TypeParametresSmtp& p) { p.AdresseExpediteur.clear(); }, true},
      {"copies without address", [](TypeParametresSmtp& p) { p.AdresseDesCopies.clear(); }, true},
      {"no copies, no address", [](TypeParametresSmtp& p) { p.ConserverUneCopie = false; p.AdresseDesCopies.clear(); }, false},
      {"authentication without identifier", [](TypeParametresSmtp& p) { p.Identifiant = {}; }, true},
      {"authentication with blank identifier", [](TypeParametresSmtp& p) { p.Identifiant.SetValeurEnClair("  "); }, true},
      {"authentication without password", [](TypeParametresSmtp& p) { p.MotDePasse = {}; }, true},
      {"password that does not unscramble", [](TypeParametresSmtp& p) { p.MotDePasse.FValeurChiffree = {1, 2, 3}; }, true},
      {"no authentication, no credentials", [](TypeParametresSmtp& p) { p.AvecAuthentification = false; p.Identifiant = {}; p.MotDePasse = {}; }, false},
      {"no reply address", [](TypeParametresSmtp& p) { p.AdresseReponse.clear(); }, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A fresh copy for each case, so changes do not add up.
    TypeParametresSmtp p = Complets();
    c.changer(p);
    EXPECT_EQ(SontIncomplets(p), c.incomplets);
  }
}

TEST_F(ParametresSmtpTest, ObtainingAsksOnlyForIncompleteSettingsAndWritesTheAnswer) {
  int questions = 0;
  // The editor changes the settings in place and returns true to accept them. The counter is
  // captured by reference so the test can see how often it was asked.
  TDemandeParametresInternet::DefinirEditeur([&](TypeParametresSmtp& p, TCustomTraceur* traceur, bool complet) {
    ++questions;
    EXPECT_EQ(traceur, nullptr);
    EXPECT_TRUE(complet);
    EXPECT_EQ(p.PortTcpServeur, 25);  // the stored (default) values are shown
    // The answer carries Confirmes set to true; without it the settings would still be incomplete.
    p = Complets();
    return true;
  });
  TypeParametresSmtp p = ObtenirParametresSmtp();
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(p.NomServeur, "smtp.exemple.fr");
  TypeParametresSmtp lus;
  // Reads the store again to show that the answer was saved and not merely returned to the caller.
  TStockageParametresInternet::Lire(lus);
  EXPECT_TRUE(lus.Confirmes);
  EXPECT_EQ(lus.PortTcpServeur, 587);
  // Now complete: no question.
  ObtenirParametresSmtp();
  EXPECT_EQ(questions, 1);
}

TEST_F(ParametresSmtpTest, ObtainingWithoutAnAnswerAborts) {
  // No editor at all and an editor that declines must end the same way.
  for (bool avecEditeur : {false, true}) {
    SCOPED_TRACE(avecEditeur);
    TDemandeParametresInternet::DefinirEditeur(
        avecEditeur ? TEditeurParametresSmtp([](TypeParametresSmtp&, TCustomTraceur*, bool) { return false; })
                    : TEditeurParametresSmtp());
    // Caught by hand rather than with EXPECT_THROW so that the message can be checked too.
    try {
      ObtenirParametresSmtp();
      ADD_FAILURE() << "no EAbort";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.Message(), "Les paramètres d'envoi des e-mails sont incomplets.");
    }
    // With the same editor, this entry point reports the missing answer by returning false instead
    // of throwing.
    EXPECT_FALSE(EditerEtEnregistrerParametresSmtp());
    // Neither call may leave a partial record behind; the second pass also relies on finding the
    // store still empty.
    EXPECT_FALSE(Existe("NomServeur"));
  }
}

}  // namespace
}  // namespace kc::essai_output_parametres_smtp
