// The SMS gateway client against a loopback HTTP server with an identity
// cipher: the request's bytes and headers, the SMS elements, the replies of
// both versions, the contract date, the factory, a reply that does not
// decipher, and the traces' rights.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "clientserver/session/ModeExclusif.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "core/settings/OptionsCommunProduits.h"
#include "output/GestionnaireSMS.h"
#include "tests/clientserver/session/SessionEssai.h"
#include "tests/commun/ServeurHttpEssai.h"

namespace kc::essai_output_gestionnaire_sms {
namespace {

// Cipher that returns its input unchanged both ways, so the loopback server receives the request
// XML as the client wrote it and the tests can script replies in clear text.
class TChiffreurIdentite : public TImplemente<TObjetInterfacable, IChiffreurSMS> {
 public:
  TChiffreurIdentite() : TImplemente(true) {}
  std::string Chiffrer(const std::string& o) override { return o; }
  std::string Dechiffrer(const std::string& o) override {
    // Only deciphering refuses. Chiffrer still works, so a test that sets this flag gets its
    // request out and fails on the reply alone.
    if (Refuser) throw EMauvaisFormat();
    return o;
  }
  bool Refuser = false;
};

// Journal that keeps each call as a (place, message) pair, in order, so a test can check both
// where an exception was recorded and its exact wording.
class TJournalEssai : public TImplemente<TObjetInterfacable, IJournalException> {
 public:
  TJournalEssai() : TImplemente(true) {}
  void JournaliserException(const std::exception& e, const std::string& lieu) override {
    Entrees.push_back({lieu, e.what()});
  }
  std::vector<std::pair<std::string, std::string>> Entrees;
};

// Options, cipher and special folders for one test; all put back after.
class GestionnaireSMSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The options are shared by the whole process and the tests change the version, the sending
    // flag and the traces. The complete structure is copied here so that TearDown can restore it
    // in one assignment.
    FSauvegarde = OptionsCommunProduits().SMS;
    auto& o = OptionsCommunProduits().SMS;
    o.ModeTest = true;
    o.NomServeurTest = "127.0.0.1";
    // Serveur is a member of the fixture, so it is built before SetUp runs and its port is already
    // known here.
    o.PortServeurTest = Serveur.Port();
    Chiffreur = Intf<IChiffreurSMS>(static_cast<IChiffreurSMS*>(Nouveau<TChiffreurIdentite>()));
    // The client finds its cipher through this dictionary, by interface id. The fixture keeps its
    // own reference in Chiffreur so that a test can still change the cipher after registering it.
    TSingletonDictionnaireExtensions::AjouterExtension(IChiffreurSMS::IID, Intf<IInterface>(Chiffreur.get()));
  }
  void TearDown() override {
    OptionsCommunProduits().SMS = FSauvegarde;
    TSingletonDictionnaireExtensions::SupprimerExtension(IChiffreurSMS::IID);
    // Only one test registers a journal, and two tests remove the cipher themselves, so both
    // removals also run for ids that are not in the dictionary.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournalException::IID);
  }
  // The downcast holds because SetUp is the one place that fills Chiffreur, and it puts a
  // TChiffreurIdentite there.
  TChiffreurIdentite& Identite() { return *static_cast<TChiffreurIdentite*>(Chiffreur.get()); }
  static std::string Ok(const std::string& corps) { return essai::TServeurHttpEssai::Reponse(200, "OK", corps); }

  essai::TServeurHttpEssai Serveur;
  Intf<IChiffreurSMS> Chiffreur;

 private:
  TypeOptionsSMS FSauvegarde;
};

// Header shared by the tests. The values differ from field to field, so two swapped attributes
// would show up in the request. The user name mixes a letter that exists in Latin-1 with the euro
// sign, which does not.
TypeEnteteSMS Entete() {
  TypeEnteteSMS e;
  e.NoClient = "C1";
  e.NoEtablissement = "0123456A";
  e.Produit = "KC";
  e.Version = 12;
  e.SousVersion = 1;
  e.Release = 2;
  e.SousRelease = 3;
  e.IdentUtilConnecte = 42;
  e.NomUtilConnecte = "Zoé €";
  e.NomCategorieSMSType = "Absences";
  e.LibelleSMSType = "Modèle";
  e.IpLocale = "10.0.0.1";
  return e;
}

TEST_F(GestionnaireSMSTest, RequeteEnIso88591AvecLesTreizeAttributs) {
  // The date comes twice, dashed in MESSAGE and compact in ECHEANCE. Version 4.0 reads only the
  // compact form, so the expected 17 May 2031 has to come from ECHEANCE.
  Serveur.Definir("/requetes_entrantes/req_echeance_contrat.php",
                  Ok("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NSMS VERSION=\"4.0\"><REPONSE>0</REPONSE>"
                     "<MESSAGE>2031-05-17</MESSAGE><ECHEANCE>20310517</ECHEANCE></NSMS>"));
  auto g = CreerGestionnaireSMS();
  TDateTime date;
  std::string titre, texte;
  // Starts as an error so that the CRSS_OK checked below must have been written by the call.
  CodeRetourServeurSMS code = CRSS_Erreur;
  ASSERT_TRUE(g->GetDateEcheance(Entete(), date, titre, texte, code));
  EXPECT_EQ(code, CRSS_OK);
  EXPECT_EQ(date, EncodeDate(2031, 5, 17));
  EXPECT_EQ(titre, "");

  const auto requetes = Serveur.Requetes();
  ASSERT_EQ(requetes.size(), 1u);
  const std::string& r = requetes[0];
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with".
  // The same idiom checks the XML declaration of the body.
  EXPECT_EQ(r.rfind("POST /requetes_entrantes/req_echeance_contrat.php HTTP/1.1\r\n", 0), 0u) << r;
  EXPECT_NE(r.find("Content-Type: application/octet-stream\r\n"), std::string::npos);
  EXPECT_EQ(r.find("Cookie"), std::string::npos);
  // The body starts after the blank line that ends the headers; the 4 skips the two CR LF pairs.
  const std::string corps = r.substr(r.find("\r\n\r\n") + 4);
  EXPECT_EQ(corps.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u) << corps;
  // "é" as one Latin-1 byte, "€" (outside Latin-1) as a character reference.
  EXPECT_NE(corps.find("NOMUTILISATEUR=\"Zo\xE9 &#8364;\""), std::string::npos) << corps;
  // These literals fix the order of the attributes as well as their values. VERSION to
  // NOMUTILISATEUR are covered here and the last three below, which makes thirteen with the user
  // name checked above.
  EXPECT_NE(corps.find(
                "<NSMS VERSION=\"4.0\" CLIENT=\"C1\" ETABLISSEMENT=\"0123456A\" PRODUIT=\"KC\" VERSIONPRODUIT=\"12\" "
                "SOUSVERSION=\"1\" RELEASE=\"2\" SOUSRELEASE=\"3\" IDENTUTILISATEUR=\"42\" NOMUTILISATEUR="),
            std::string::npos)
      << corps;
  // The element closes itself: a request for the contract date carries no SMS children. In the
  // literal, \xE8 ends at the "l" because that is not a hexadecimal digit; a letter from a to f
  // would be absorbed into the escape.
  EXPECT_NE(corps.find("CATEGORIESMSTYPE=\"Absences\" IPLOCALE=\"10.0.0.1\" NOMSMSTYPE=\"Mod\xE8le\"/>"),
            std::string::npos)
      << corps;
}

// Adds the same five messages under both versions. Entries 0 and 4 are complete, while 1, 2 and 3
// each lack one required field. The document must come out the same; only the status codes written
// back into the entries depend on the version.
TEST_F(GestionnaireSMSTest, AjouterSMSParVersion) {
  const struct {
    int version;
    int32_t statutEnvoye, statutErreur;
  } versions[] = {{30, -2, -4}, {40, 1, 5}};
  for (const auto& v : versions) {
    OptionsCommunProduits().SMS.VersionGestionnaireSMS = v.version;
    auto g = CreerGestionnaireSMS();
    const TypeEnteteSMS e = Entete();
    std::vector<TypeInfosSMS> t(5);
    t[0] = {.ID = "1", .Telephone = "0600000001", .MessageSMS = std::string(200, 'a')};
    // Entry 0 repeats the template label and category of the header, so neither attribute is
    // written on its SMS element. Entry 4 changes only the label, so only NOMMODELESMS appears
    // there.
    t[0].LibelleSMSType = e.LibelleSMSType;
    t[0].NomCategorieSMSType = e.NomCategorieSMSType;
    t[1] = {.ID = "", .Telephone = "0600000002", .MessageSMS = "x"};
    t[2] = {.ID = "3", .Telephone = "", .MessageSMS = "x"};
    t[3] = {.ID = "4", .Telephone = "0600000004", .MessageSMS = ""};
    t[4] = {.ID = "5", .Telephone = "0600000005", .MessageSMS = "court"};
    t[4].LibelleSMSType = "Autre modèle";
    t[4].NomCategorieSMSType = e.NomCategorieSMSType;
    // A leftover error text, which a successful add must clear.
    t[4].Erreur = "ancienne";
    // The header has to be written first: it creates the NSMS root under which AjouterSMS places
    // its elements.
    g->EcrireEntete(e);
    ASSERT_TRUE(g->AjouterSMS(e, 0, t, 5));
    const auto sms = g->Document()->ElementDocument().SelectionnerNoeuds("SMS");
    // Incomplete entries produce no element, so sms[1] below corresponds to t[4], not to t[1].
    ASSERT_EQ(sms.size(), 2u);
    EXPECT_EQ(sms[0].Texte(), std::string(160, 'a'));
    EXPECT_FALSE(sms[0].Attribut("NOMMODELESMS"));
    EXPECT_FALSE(sms[0].Attribut("CATEGORIEMODELESMS"));
    // The fallback "?" tells an empty attribute from a missing one: NOMDESTINATAIRE must be
    // present even when the entry has no recipient name.
    EXPECT_EQ(sms[0].Attribut("NOMDESTINATAIRE").value_or("?"), "");
    EXPECT_EQ(sms[1].Attribut("NOMMODELESMS").value_or(""), "Autre modèle");
    EXPECT_FALSE(sms[1].Attribut("CATEGORIEMODELESMS"));
    EXPECT_EQ(t[0].CodeStatut, v.statutEnvoye);
    EXPECT_EQ(t[4].CodeStatut, v.statutEnvoye);
    EXPECT_EQ(t[4].Erreur, "");
    const char* erreurs[] = {"ID manquant", "Numéro de téléphone manquant", "Message vide"};
    // Entry i goes with erreurs[i - 1]: t[1] has no ID, t[2] no telephone number and t[3] no text.
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(t[i].CodeStatut, v.statutErreur);
      EXPECT_EQ(t[i].Erreur, erreurs[i - 1]);
    }
    std::vector<TypeInfosSMS> incomplets(1);
    // With a single entry and nothing valid in it, the call returns false. The mixed batch above
    // returned true although three of its five entries were rejected.
    EXPECT_FALSE(g->AjouterSMS(e, 0, incomplets, 1));
  }
}

// The limit counts UTF-16 units while the strings are UTF-8. In the first case 159 letters plus a
// two-unit emoji make 161, so the emoji is dropped whole and 159 units remain.
TEST(GestionnaireSMS, TroncatureEnUnitesUtf16) {
  // "😀" is two UTF-16 units: never cut in half.
  EXPECT_EQ(TronquerEnUnitesUtf16(std::string(159, 'a') + "😀", 160), std::string(159, 'a'));
  // 158 + 2 is exactly 160, so the emoji stays and only the "b" after it is cut.
  EXPECT_EQ(TronquerEnUnitesUtf16(std::string(158, 'a') + "😀b", 160), std::string(158, 'a') + "😀");
  EXPECT_EQ(TronquerEnUnitesUtf16(std::string(170, 'e') + "é", 160), std::string(160, 'e'));
}

// Reads SMS elements back from a reply, then builds the two kinds of update on the same manager.
// Nothing is sent; the replies are loaded directly as text.
TEST_F(GestionnaireSMSTest, LireSMSEtMajs) {
  TGestionnaireSMSV40 g(true);
  g.ChargerReponse(
      "<NSMS VERSION=\"4.0\"><REPONSE>0</REPONSE><SMS CRSMID=\"1\" TEL=\"06\" STATUT=\"3\" ERREUR=\"\" COUT=\"0,07\">"
      "bonjour</SMS><AUTRE/><SMS CRSMID=\"2\" STATUT=\"-1\" COUT=\"0.5\"/><SMS CRSMID=\"3\" STATUT=\"0\" "
      "COUT=\"abc\"/></NSMS>");
  // Deliberately the wrong size: LireSMS must resize the vector to the SMS elements found, which
  // are three because AUTRE is skipped.
  std::vector<TypeInfosSMS> t(7);
  g.LireSMS(t);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].ID, "1");
  EXPECT_EQ(t[0].MessageSMS, "bonjour");
  // The cost is accepted with a decimal comma as well as with a point.
  EXPECT_DOUBLE_EQ(t[0].Cout, 0.07);
  EXPECT_EQ(t[1].CodeStatut, -1);
  EXPECT_DOUBLE_EQ(t[1].Cout, 0.5);
  // A cost that cannot be read becomes 0, whereas a status that cannot be read raises
  // EConvertError just below. One bad STATUT therefore stops the whole reading.
  EXPECT_EQ(t[2].Cout, 0);
  g.ChargerReponse("<NSMS><SMS CRSMID=\"1\" STATUT=\"x\"/></NSMS>");
  EXPECT_THROW(g.LireSMS(t), EConvertError);

  // Starts a new request document in place of the loaded reply, so the updates are added under a
  // fresh NSMS root.
  g.EcrireEntete(Entete());
  std::vector<TypeInfosSMS> maj(2);
  maj[0].ID = "9";
  maj[0].Telephone = "07";
  g.AjouterMaj(0, 2, maj);
  g.AjouterMajGlobale(EncodeDate(2026, 1, 5), EncodeDate(2026, 12, 31));
  const auto racine = g.Document()->ElementDocument();
  // Two entries were passed but maj[1] is blank, so a single SMS element is written.
  EXPECT_EQ(racine.SelectionnerNoeuds("MAJ/SMS").size(), 1u);
  const auto globale = racine.SelectionnerNoeud("MAJ_GLOBALE");
  // These dates travel as day/month/year, unlike the compact and dashed forms read from replies.
  EXPECT_EQ(globale.Attribut("DATE_DEBUT").value_or(""), "05/01/2026");
  EXPECT_EQ(globale.Attribut("DATE_FIN").value_or(""), "31/12/2026");
}

// Each row gives a version, a reply and what LaReponseEstOK must return. Code 4 counts as an
// expired contract only when a date can be read, from ECHEANCE in version 4.0 and from the MESSAGE
// text in 3.0; without one it becomes an unknown error.
TEST_F(GestionnaireSMSTest, LaReponseEstOK) {
  const std::string contact = "Veuillez contacter le support technique par téléphone.";
  const struct {
    int version;
    std::string reponse;  // "" : no document
    bool ok;
    CodeRetourServeurSMS code;
    std::string texte;
    double date;
  } cas[] = {
      {40, "", false, CRSS_Erreur, "Le serveur de SMS ne répond pas.\r\n" + contact, 0},
      {40, "<NSMS VERSION=\"3.0\"><REPONSE>0</REPONSE></NSMS>", false, CRSS_OK, "", 0},
      {40, "<NSMS VERSION=\"4.0\"><MESSAGE>m</MESSAGE></NSMS>", false, CRSS_Erreur, contact, 0},
      {40, "<NSMS VERSION=\"4.0\"><REPONSE>0</REPONSE></NSMS>", true, CRSS_OK, "", 0},
      {40, "<NSMS VERSION=\"4.0\"><REPONSE>1</REPONSE></NSMS>", false, CRSS_ClientNonAutorise,
       "Le service SMS n'est pas ouvert pour votre établissement.", 0},
      {40, "<NSMS VERSION=\"4.0\"><REPONSE>2</REPONSE></NSMS>", false, CRSS_ClientNonReference,
       "Vérifier que votre numéro d'établissement est correctement renseigné dans Paramètres > ÉTABLISSEMENT > "
       "Identité.",
       0},
      {40, "<NSMS VERSION=\"4.0\"><REPONSE>3</REPONSE></NSMS>", false, CRSS_ContratResilie,
       "Votre abonnement au service SMS a été résilié.", 0},
      {40, "<NSMS VERSION=\"4.0\"><REPONSE>4</REPONSE><ECHEANCE>20250301</ECHEANCE></NSMS>", false,
       CRSS_ContratExpire, "Votre abonnement au service SMS a expiré le 01/03/2025.",
       EncodeDate(2025, 3, 1).Valeur()},
      {40, "<NSMS VERSION=\"4.0\"><REPONSE>4</REPONSE><MESSAGE>fini</MESSAGE></NSMS>", false, CRSS_Erreur,
       "Erreur inconnue (4). Le Serveur de SMS a répondu \"fini\".", 0},
      {40, "<NSMS VERSION=\"4.0\"><REPONSE>oui</REPONSE></NSMS>", false, CRSS_Erreur,
       "Erreur inconnue (oui). Le Serveur de SMS a répondu \"\".", 0},
      {30, "<NSMS VERSION=\"3.0\"><REPONSE>4</REPONSE><MESSAGE>Expiré le 2024-02-29.</MESSAGE></NSMS>", false,
       CRSS_ContratExpire, "Votre abonnement au service SMS a expiré le 29/02/2024.",
       EncodeDate(2024, 2, 29).Valeur()},
  };
  for (const auto& c : cas) {
    std::unique_ptr<TGestionnaireSMS> g;
    if (c.version == 30)
      g = std::make_unique<TGestionnaireSMSV30>(true);
    else
      g = std::make_unique<TGestionnaireSMSV40>(true);
    // An empty reply stands for a server that did not answer: no document is loaded at all.
    if (!c.reponse.empty()) g->ChargerReponse(c.reponse);
    // A reply of the wrong version expects false together with CRSS_OK and an empty text, so the
    // returned boolean must be tested and not the code alone.
    CodeRetourServeurSMS code = CRSS_OK;
    std::string texte;
    // An arbitrary non-zero start, so that an expected 0 proves that the function reset the date.
    TDateTime date(12);
    EXPECT_EQ(g->LaReponseEstOK(code, texte, date), c.ok) << c.reponse;
    EXPECT_EQ(code, c.code) << c.reponse;
    EXPECT_EQ(texte, c.texte) << c.reponse;
    // The date is left unchecked for the missing document and for the 3.0 reply given to a 4.0
    // manager. The 3.0 row with code 4 does not contain this text and is checked.
    if (!c.reponse.empty() && c.reponse.find("\"3.0\"><REPONSE>0") == std::string::npos)
      EXPECT_EQ(date.Valeur(), c.date) << c.reponse;
  }
}

// Version 3.0 looks for yyyy-mm-dd anywhere in a sentence; 4.0 accepts exactly eight digits and
// nothing around them. In the third row 2027-9-30 lacks a digit in its month, so the search goes
// on to 1999-01-02.
TEST(GestionnaireSMS, ExtraireDate) {
  TGestionnaireSMSV30 v30(true);
  TGestionnaireSMSV40 v40(true);
  const struct {
    TGestionnaireSMS* g;
    std::string texte;
    bool ok;
    int annee, mois, jour;
  } cas[] = {
      {&v30, "Contrat jusqu'au 2027-09-30 inclus", true, 2027, 9, 30},
      {&v30, "2027-09-30", true, 2027, 9, 30},
      {&v30, "x-2027-9-30 puis 1999-01-02-", true, 1999, 1, 2},
      {&v30, "27-09-30", false, 0, 0, 0},
      {&v40, "20270930", true, 2027, 9, 30},
      {&v40, "2027093", false, 0, 0, 0},
      {&v40, " 20270930", false, 0, 0, 0},
      {&v40, "2027-09-30", false, 0, 0, 0},
  };
  for (const auto& c : cas) {
    int a = 0, j = 0, m = 0;
    // The output arguments come in the order year, day, month. The next line puts them back as
    // year, month, day for the comparison, and only when a date was found.
    EXPECT_EQ(c.g->ExtraireDate(c.texte, a, j, m), c.ok) << c.texte;
    if (c.ok) EXPECT_EQ((std::vector<int>{a, m, j}), (std::vector<int>{c.annee, c.mois, c.jour})) << c.texte;
  }
}

TEST_F(GestionnaireSMSTest, SansEnvoiLEcheanceEstDansTrenteJours) {
  OptionsCommunProduits().SMS.Envoyer = false;
  TSingletonDictionnaireExtensions::SupprimerExtension(IChiffreurSMS::IID);  // not needed: nothing sent
  auto g = CreerGestionnaireSMS();
  TDateTime date;
  std::string titre, texte;
  CodeRetourServeurSMS code = CRSS_Erreur;
  ASSERT_TRUE(g->GetDateEcheance(Entete(), date, titre, texte, code));
  EXPECT_EQ(code, CRSS_OK);
  // The whole part of a TDateTime counts days, so floor drops the time of day before the thirty
  // days are added.
  EXPECT_EQ(date.Valeur(), std::floor(Now().Valeur()) + 30);
  EXPECT_TRUE(Serveur.Requetes().empty());
  EXPECT_EQ(g->Document()->ElementDocument().Nom(), "NSMS");  // the request stays
}

// Version 0, the unset value, gives the 4.0 manager. An empty "attendu" marks a version that the
// factory must refuse with an exception.
TEST_F(GestionnaireSMSTest, Fabrique) {
  const struct {
    int32_t version;
    std::string attendu;
  } cas[] = {{0, "4.0"}, {40, "4.0"}, {30, "3.0"}, {35, ""}};
  for (const auto& c : cas) {
    OptionsCommunProduits().SMS.VersionGestionnaireSMS = c.version;
    if (c.attendu.empty()) {
      try {
        CreerGestionnaireSMS();
        ADD_FAILURE() << c.version;
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Version 35 du serveur de SMS inexistante");
      }
    } else {
      EXPECT_EQ(CreerGestionnaireSMS()->VersionNSMS(), c.attendu);
    }
  }
}

TEST_F(GestionnaireSMSTest, SansChiffrementRienNEstEnvoye) {
  TSingletonDictionnaireExtensions::SupprimerExtension(IChiffreurSMS::IID);
  TGestionnaireSMSV40 g(true);
  g.EcrireEntete(Entete());
  try {
    g.EnvoyerRequete("/x", "a.xml", "b.xml");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Aucun chiffrement du serveur de SMS n'est installé.");
  }
  // The missing cipher is noticed before a connection is opened, so not even an empty request
  // reaches the server.
  EXPECT_EQ(Serveur.Connexions(), 0);
}

TEST_F(GestionnaireSMSTest, ReponseIndechiffrableJournaliseeEtLevee) {
  // The test keeps its own reference to the journal, so the entries can still be read after the
  // exception has passed through EnvoyerRequete.
  auto journal = Intf<IJournalException>(static_cast<IJournalException*>(Nouveau<TJournalEssai>()));
  TSingletonDictionnaireExtensions::AjouterExtension(IJournalException::IID, Intf<IInterface>(journal.get()));
  Identite().Refuser = true;
  Serveur.Definir("/x", essai::TServeurHttpEssai::Reponse(200, "OK", "brouill\xE9", "Content-Type: text/plain\r\n"));
  TGestionnaireSMSV40 g(true);
  g.EcrireEntete(Entete());
  // The failure is recorded and also reaches the caller with its own type. The expected entry
  // shows "é" in UTF-8 although the server sent the single byte E9, so the reply's text is
  // converted for the journal.
  EXPECT_THROW(g.EnvoyerRequete("/x", "a.xml", "b.xml"), EMauvaisFormat);
  const auto& entrees = static_cast<TJournalEssai*>(journal.get())->Entrees;
  ASSERT_EQ(entrees.size(), 1u);
  EXPECT_EQ(entrees[0].first, "EnvoyerRequeteHttpViaClientHttp ()");
  EXPECT_EQ(entrees[0].second,
            "Erreur \"Format de flux incorrect.\", en essayant de décrypter le flux : (text/plain) \"brouillé\"");
}

// The identity cipher lets this reply through, so the exception comes from the XML, whose root
// element is never closed.
TEST_F(GestionnaireSMSTest, ReponseQuiNEstPasDuXml) {
  Serveur.Definir("/x", Ok("<html>erreur"));
  TGestionnaireSMSV40 g(true);
  g.EcrireEntete(Entete());
  EXPECT_THROW(g.EnvoyerRequete("/x", "a.xml", "b.xml"), Exception);
}

TEST_F(GestionnaireSMSTest, TracesPrivees) {
  essai_session::TEnvironnementSession env("gestionnaire_sms_traces");
  // Creates only the data folder; the Debug and SMS levels below it are left to the client, whose
  // rights are the subject of this test.
  std::filesystem::create_directories(env.Dossier() + "donnees");
  auto& o = OptionsCommunProduits().SMS;
  o.TracerEnvoi = true;
  o.TracerReponse = true;
  Serveur.Definir("/x", Ok("<NSMS VERSION=\"4.0\"><REPONSE>0</REPONSE></NSMS>"));
  ::umask(022);
  TGestionnaireSMSV40 g(true);
  g.EcrireEntete(Entete());
  g.EnvoyerRequete("/x", "Requete.xml", "Reponse.xml");
  const std::string dossier = TGestionnaireSMS::DossierTraces(false);
  EXPECT_EQ(dossier, env.Dossier() + "donnees/Debug/SMS");
  struct stat s{};
  ASSERT_EQ(::stat(dossier.c_str(), &s), 0);
  // With the umask at 022 an ordinary mkdir would give 0755 and an ordinary new file 0644, so 0700
  // and 0600 show that the client restricts the rights itself. The 07777 mask removes the file
  // type from st_mode.
  EXPECT_EQ(s.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat((env.Dossier() + "donnees/Debug").c_str(), &s), 0);
  // The intermediate folder must be as closed as the last one.
  EXPECT_EQ(s.st_mode & 07777, 0700u);
  for (const char* f : {"/Requete.xml", "/Reponse.xml"}) {
    ASSERT_EQ(::stat((dossier + f).c_str(), &s), 0) << f;
    EXPECT_EQ(s.st_mode & 07777, 0600u) << f;
  }
  // Off by default.
  EXPECT_FALSE(TypeOptionsSMS().TracerEnvoi || TypeOptionsSMS().TracerReponse);
}

}  // namespace
}  // namespace kc::essai_output_gestionnaire_sms
