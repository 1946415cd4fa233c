/*
 * Checks certificate handling against the openssl command: thumbprints, dates, signatures and DER
 * bytes must agree with what it prints or accepts. The fixture makes three self-signed
 * certificates in a folder of its own, and the tests load them from there. The store tests point
 * KC_REGLAGES_MACHINE at separate subfolders, where the folder of the MY store has to be created
 * before the store can be opened. A final test, without the fixture, covers how SDDL text becomes
 * a file mode.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/crypto/Certificats.h"
#include "core/crypto/DroitsWindows.h"
#include "core/text/Hexa.h"
#include "platform/Fichiers.h"
#include "tests/Commande.h"
#include "tests/commun/Essais.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_crypto_certificats {

using namespace kc;
namespace fs = std::filesystem;

namespace {

using essais::ExecuterCommande;

// Gives the permission bits without the file type. The structure starts zeroed, so a file that is
// not there gives 0 and fails the comparison with an expected mode.
mode_t Mode(const std::string& chemin) {
  struct stat st {};
  ::stat(chemin.c_str(), &st);
  return st.st_mode & 0777;
}

// Certificates made by openssl once for the suite: "deux" has both key
// usages, "serveur" the server one, "sans" no extended key usage.
class CertificatsTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, so the three RSA keys are generated a single
  // time. A failed ASSERT leaves this function at once, and the remaining certificates are not
  // made.
  static void SetUpTestSuite() {
    // The process number keeps two simultaneous runs apart; the removal clears what an earlier
    // process with the same number may have left.
    dossier = fs::path(KC_BINARY_DIR) / ("certificats_" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    fs::create_directories(dossier);
    const std::pair<const char*, const char*> certificats[] = {
        {"deux", "-addext extendedKeyUsage=serverAuth,clientAuth"},
        {"serveur", "-addext extendedKeyUsage=serverAuth"},
        {"sans", ""},
    };
    for (const auto& [nom, extension] : certificats) {
      std::string base = (dossier / nom).string();
      int code = 0;
      // -nodes leaves the key unencrypted, so it can be loaded without a passphrase. -utf8 makes
      // openssl read the accented organisation as UTF-8, the form that the subject comparisons
      // expect.
      std::string sortie = ExecuterCommande("openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj '/C=FR/O=Université essai/CN=" +
                                        std::string(nom) + ".kc.test' -utf8 " + extension + " -keyout '" + base +
                                        ".key' -out '" + base + ".pem'",
                                    code);
      ASSERT_EQ(code, 0) << "openssl req n'a pas pu faire le certificat : " << sortie;
    }
  }
  static void TearDownTestSuite() { fs::remove_all(dossier); }

  static std::string Lire(const std::string& nom) { return platform::LireFichier((dossier / nom).string()); }
  // Loads a new object at each call, so no test sees a state left in another's certificate.
  // Without avecCle the key text is empty, and the certificate can be read but cannot sign.
  static Intf<ICertificat> Certificat(const std::string& nom, bool avecCle) {
    return CreerCertificatPem(Lire(nom + ".pem"), avecCle ? Lire(nom + ".key") : std::string());
  }

  static fs::path dossier;
};
fs::path CertificatsTest::dossier;

// Upper-case hexadecimal, 40 digits for the 20 bytes. The store names its key files with the same
// text, so the tests also build paths from it.
std::string Empreinte(ICertificat& c) {
  TValeurEmpreinteSha1 e{};
  c.GetEmpreinteSha1(e);
  return OctetsEnHexa(e.data(), e.size());
}

}  // namespace

TEST_F(CertificatsTest, ThumbprintAsOpensslGivesIt) {
  int code = 0;
  std::string sortie = ExecuterCommande("openssl x509 -noout -fingerprint -sha1 -in '" + (dossier / "deux.pem").string() + "'", code);
  ASSERT_EQ(code, 0) << sortie;
  std::string attendue;
  // openssl prints a label, an equals sign, then pairs of digits separated by colons. The cut
  // after the sign matters because the label itself contains hexadecimal letters.
  for (char c : sortie.substr(sortie.find('=') + 1))
    if (std::isxdigit(static_cast<unsigned char>(c))) attendue += static_cast<char>(std::toupper(c));
  ASSERT_EQ(attendue.size(), 40u);
  auto c = Certificat("deux", false);
  EXPECT_EQ(Empreinte(*c), attendue);
}

TEST_F(CertificatsTest, UsagesSubjectAndDates) {
  // A certificate without the extension gives an empty set, not both usages.
  const std::pair<const char*, TypeUsagesCertificat> cas[] = {
      {"deux", TypeUsagesCertificat{UsageAuthentificationClient, UsageAuthentificationServeur}},
      {"serveur", TypeUsagesCertificat{UsageAuthentificationServeur}},
      {"sans", TypeUsagesCertificat{}},
  };
  for (const auto& [nom, usages] : cas) EXPECT_EQ(Certificat(nom, false)->GetUsages(), usages) << nom;
  auto c = Certificat("deux", false);
  EXPECT_EQ(c->GetNomSujet(CERT_X500_NAME_STR), "C=FR, O=Université essai, CN=deux.kc.test");
  EXPECT_EQ(c->GetNomSujet(CERT_SIMPLE_NAME_STR), "FR, Université essai, deux.kc.test");
  EXPECT_EQ(c->GetNomSujet(CERT_OID_NAME_STR), "2.5.4.6=FR, 2.5.4.10=Université essai, 2.5.4.3=deux.kc.test");
  // The dates as openssl reads them, in local time, without the time of day.
  int code = 0;
  std::string sortie = ExecuterCommande(
      "openssl x509 -noout -dates -dateopt iso_8601 -in '" + (dossier / "deux.pem").string() + "'", code);
  ASSERT_EQ(code, 0) << sortie;
  // Turns openssl's UTC time into a local calendar day: 23:30 on the 5th becomes the 6th in a zone
  // one hour ahead. timegm is needed because mktime would read the text as local time. The 19
  // characters stop before the zone suffix.
  auto date = [&](const std::string& cle) {
    size_t p = sortie.find(cle + "=");
    std::tm tm{};
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must return a
    // date.
    EXPECT_NE(::strptime(sortie.substr(p + cle.size() + 1, 19).c_str(), "%Y-%m-%d %H:%M:%S", &tm), nullptr);
    std::time_t t = ::timegm(&tm);
    std::tm local{};
    ::localtime_r(&t, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  };
  EXPECT_EQ(c->GetDateDebutValidite(), date("notBefore"));
  EXPECT_EQ(c->GetDateFinValidite(), date("notAfter"));
  EXPECT_EQ(c->GetDateFinValidite().Valeur() - c->GetDateDebutValidite().Valeur(), 30.0);
}

TEST_F(CertificatsTest, SignatureThatOpensslVerifies) {
  auto c = Certificat("deux", true);
  const std::string texte = "Données à signer pour le serveur de licences";
  std::vector<uint8_t> signature = c->Signer(std::vector<uint8_t>(texte.begin(), texte.end()));
  // An RSA signature is as long as the modulus: 2048 bits make 256 bytes.
  EXPECT_EQ(signature.size(), 256u);
  std::string base = (dossier / "signature").string();
  std::ofstream(base + ".txt", std::ios::binary) << texte;
  std::ofstream(base + ".sig", std::ios::binary).write(reinterpret_cast<const char*>(signature.data()),
                                                         static_cast<std::streamsize>(signature.size()));
  int code = 0;
  // The first command extracts the public key, the second checks the signature with it over the
  // bytes of the text file. The file was written in binary so that it holds exactly what was
  // signed.
  std::string sortie = ExecuterCommande("openssl x509 -pubkey -noout -in '" + (dossier / "deux.pem").string() + "' > '" +
                                    base + ".pub' && openssl dgst -sha1 -verify '" + base + ".pub' -signature '" +
                                    base + ".sig' '" + base + ".txt'",
                                code);
  EXPECT_EQ(code, 0) << sortie;
  EXPECT_NE(sortie.find("Verified OK"), std::string::npos) << sortie;
  // Without its key a certificate cannot sign.
  try {
    Certificat("deux", false)->Signer({1, 2, 3});
    ADD_FAILURE();
  } catch (const Exception& e) {
    // rfind from position 0 tests for a prefix, which leaves the error code and the system's text
    // free to vary. ADD_FAILURE is reached only if nothing was thrown.
    EXPECT_EQ(std::string(e.Message()).rfind("Impossible d'accéder à la clé privée du certificat (0x", 0), 0u)
        << e.Message();
  }
  // A key that is not the certificate's is refused.
  EXPECT_THROW(CreerCertificatPem(Lire("deux.pem"), Lire("sans.key")), Exception);
}

TEST_F(CertificatsTest, SerialisedAsDer) {
  auto c = Certificat("serveur", true);
  std::vector<uint8_t> der = c->Serialiser();
  int code = 0;
  std::string attendu =
      ExecuterCommande("openssl x509 -outform DER -in '" + (dossier / "serveur.pem").string() + "'", code, false);
  ASSERT_EQ(code, 0);
  // The certificate here holds its private key, yet the bytes must equal the plain DER form: the
  // key is not serialised.
  EXPECT_EQ(std::string(der.begin(), der.end()), attendu);
  auto copie = CreerCertificat();
  copie->Deserialiser(der);
  EXPECT_EQ(Empreinte(*copie), Empreinte(*c));
  // The return value says whether the answer is known, the argument what the answer is.
  bool presente = false;
  EXPECT_TRUE(copie->ClePriveePresente(presente));  // known: no key
  EXPECT_FALSE(presente);
  // In turn: no bytes, a header announcing 65535 bytes with only one behind it, the DER without
  // its last byte, and the DER with one byte too many. The input must therefore be consumed
  // exactly.
  for (const std::vector<uint8_t>& mauvais :
       {std::vector<uint8_t>{}, std::vector<uint8_t>{0x30, 0x82, 0xFF, 0xFF, 0x01},
        std::vector<uint8_t>(der.begin(), der.end() - 1), [&] {
          auto v = der;
          v.push_back(0);
          return v;
        }()}) {
    try {
      copie->Deserialiser(mauvais);
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.Message()).rfind("Erreur de désérialisation d'un certificat [0x", 0), 0u) << e.Message();
    }
  }
  EXPECT_EQ(Empreinte(*copie), Empreinte(*c));  // a failed read keeps the certificate
}

TEST_F(CertificatsTest, StoreAddFindListAndKeyRights) {
  fs::path reglages = dossier / "reglages";
  essai::TGardeEnv machine("KC_REGLAGES_MACHINE", reglages.string());
  // The folder does not exist yet. Opening does not create it but fails with code 2, the system's
  // "no such file" error.
  try {
    OuvrirMagasinSysteme("MY", true);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.Message()).rfind("Impossible d'ouvrir le magasin de certificats \"MY\" [0x00000002] : ", 0),
              0u)
        << e.Message();
  }
  // A name with a parent step would lead out of the folder that holds the stores, so it is
  // refused.
  EXPECT_THROW(OuvrirMagasinSysteme("../MY", true), Exception);
  fs::create_directories(DossierMagasinSysteme("MY", true));
  EXPECT_EQ(DossierMagasinSysteme("MY", true), (reglages / "certificats" / "MY").string());
  Intf<IMagasinCertificats> magasin = OuvrirMagasinSysteme("MY", true);
  Intf<ICertificat> copie;
  magasin->Ajouter(Certificat("deux", true), "D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GR;;;BU)", copie);
  ASSERT_TRUE(copie);
  std::string empreinte = Empreinte(*copie);
  std::string fichierCle = (reglages / "certificats" / "MY" / (empreinte + ".key")).string();
  EXPECT_TRUE(fs::exists(fichierCle));
  // Full access for SY and BA gives the owner 6, and read access for BU gives the group 4.
  EXPECT_EQ(Mode(fichierCle), 0640u);
  bool presente = false;
  EXPECT_TRUE(copie->ClePriveePresente(presente));
  EXPECT_TRUE(presente);
  // The store's copy signs with the key read from its file.
  EXPECT_EQ(copie->Signer({1, 2, 3}).size(), 256u);
  // Changes the mode of the key file already on disk: the group goes from 4 to 6, and others still
  // have nothing.
  copie->DefinirDroitsClePrivee("D:NO_ACCESS_CONTROL");
  EXPECT_EQ(Mode(fichierCle), 0660u);
  try {
    copie->DefinirDroitsClePrivee("pas du SDDL");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.Message()).rfind("Le descripteur de sécurité n'a pas pu être créé [0x00000016] : ", 0), 0u)
        << e.Message();
  }
  magasin->Ajouter(Certificat("sans", false), "", copie);
  // Added again: replaced, not doubled.
  magasin->Ajouter(Certificat("sans", false), "", copie);
  // One for "deux" and one for "sans", although Ajouter was called three times.
  EXPECT_EQ(magasin->ListeCertificats().size(), 2u);
  TValeurEmpreinteSha1 e{};
  // The thumbprint comes from another object, loaded from the PEM file, so the search goes by
  // value and not by the object that was added.
  Certificat("deux", false)->GetEmpreinteSha1(e);
  Intf<ICertificat> trouve = magasin->ChercherParEmpreinte(e);
  ASSERT_TRUE(trouve);
  EXPECT_EQ(Empreinte(*trouve), empreinte);
  Certificat("serveur", false)->GetEmpreinteSha1(e);
  EXPECT_FALSE(magasin->ChercherParEmpreinte(e));  // absent: null, no exception
  // The search ignores case, accented letters included, and accepts part of the subject. The last
  // search below spans the organisation and the common name, so it runs over the whole subject
  // text and not one field at a time.
  ASSERT_TRUE(magasin->ChercherParSujet("SANS.KC"));
  EXPECT_EQ(magasin->ChercherParSujet("SANS.KC")->GetNomSujet(CERT_SIMPLE_NAME_STR), "FR, Université essai, sans.kc.test");
  EXPECT_FALSE(magasin->ChercherParSujet("absent"));
  EXPECT_TRUE(magasin->ChercherParSujet("UNIVERSITÉ ESSAI, CN=DEUX"));
}

// A store's certificate answers from its key file each time, as a
// certificate looked up again does, even after its key was read to sign.
TEST_F(CertificatsTest, PrivateKeyPresenceAskedOfTheStore) {
  fs::path reglages = dossier / "reglages_cle";
  essai::TGardeEnv machine("KC_REGLAGES_MACHINE", reglages.string());
  // create_directories answers true only when it creates something, so this also proves that the
  // store starts empty.
  ASSERT_TRUE(fs::create_directories(DossierMagasinSysteme("MY", true)));
  Intf<IMagasinCertificats> magasin = OuvrirMagasinSysteme("MY", true);
  Intf<ICertificat> copie;
  magasin->Ajouter(Certificat("deux", true), "", copie);
  ASSERT_TRUE(copie);
  TValeurEmpreinteSha1 empreinte{};
  copie->GetEmpreinteSha1(empreinte);
  const std::string fichierCle = (fs::path(DossierMagasinSysteme("MY", true)) / (Empreinte(*copie) + ".key")).string();
  ASSERT_TRUE(fs::exists(fichierCle));
  // The key is read into the certificate.
  ASSERT_EQ(copie->Signer({1, 2, 3}).size(), 256u);
  // The cases share one key file and run in order: the last removal needs the key put back just
  // before it. A missing file is a known "no"; a file holding another certificate's key, or no key
  // at all, leaves the answer unknown.
  struct Cas {
    const char* nom;
    std::function<void()> preparer;
    bool connue;
    bool presente;
  } cas[] = {
      {"fichier supprimé", [&] { fs::remove(fichierCle); }, true, false},
      {"clé d'un autre certificat", [&] { platform::EcrireFichierAtomique(fichierCle, Lire("sans.key"), 0600); },
       false, false},
      {"fichier illisible", [&] { platform::EcrireFichierAtomique(fichierCle, "pas une clé", 0600); }, false, false},
      {"clé remise", [&] { platform::EcrireFichierAtomique(fichierCle, Lire("deux.key"), 0600); }, true, true},
      {"supprimé de nouveau", [&] { fs::remove(fichierCle); }, true, false},
  };
  for (const Cas& x : cas) {
    SCOPED_TRACE(x.nom);
    x.preparer();
    Intf<ICertificat> cherche = magasin->ChercherParEmpreinte(empreinte);
    ASSERT_TRUE(cherche);
    for (ICertificat* c : {copie.get(), cherche.get()}) {
      bool presente = false;
      EXPECT_EQ(c->ClePriveePresente(presente), x.connue);
      // When the answer is unknown, the value of presente means nothing and is not compared.
      if (x.connue) EXPECT_EQ(presente, x.presente);
    }
  }
}

TEST(DroitsWindows, ModeOfTheSddlText) {
  // The owner gets 6 in each row. The group digit comes from entries for WD, AU or BU: GR gives 4,
  // GR with GX 5, and GW 6, since writing brings reading with it. The deny entry for NU changes
  // nothing, and others get 0 throughout.
  const std::pair<const char*, uint32_t> cas[] = {
      {"D:NO_ACCESS_CONTROL", 0660},
      {"D:P(A;;GA;;;SY)(A;;GA;;;BA)", 0600},
      {"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GR;;;BU)", 0640},
      {"D:(A;;GRGX;;;WD)", 0650},
      {"D:(A;OICI;GW;;;AU)", 0660},
      {"D:(A;;GA;;;S-1-5-21-1-2-3-1001)", 0600},
      {"D:(D;;GA;;;NU)(A;;GR;;;WD)", 0640},
      {"O:BAG:SYD:PAI(A;;FA;;;SY)", 0600},
      {"D:(A;;0x1f01ff;;;BA)", 0600},
      {"", 0600},
  };
  for (const auto& [sddl, mode] : cas) {
    Intf<IDroitsWindows> d = CreerDroitsWindows(sddl, true);
    EXPECT_EQ(d->GetDescripteurSecurite()->Mode, mode) << sddl;
    EXPECT_TRUE(d->GetAttributsSecurite()->bInheritHandle);
    // The attributes point at the descriptor that the object itself gives out, so d must live as
    // long as either pointer is used.
    EXPECT_EQ(d->GetAttributsSecurite()->lpSecurityDescriptor, d->GetDescripteurSecurite());
  }
  // Among the faults: an unknown account XX, five fields instead of six, an unknown entry type Q,
  // an unknown right ZZ, a missing parenthesis, an owner left empty. Each refuses the whole text,
  // and no partial mode is given.
  for (const char* faux : {"pas du SDDL", "D:(A;;GA;;;XX)", "D:(A;;GA;;SY)", "D:(Q;;GA;;;SY)", "D:(A;;ZZ;;;SY)",
                           "D:(A;;GA;;;SY", "O:", "X:BA", "D:NO_ACCESS"}) {
    try {
      CreerDroitsWindows(faux, false);
      ADD_FAILURE() << faux;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Le descripteur de sécurité n'a pas pu être créé [0x00000016] : Invalid argument") << faux;
    }
  }
}

}  // namespace essai_core_crypto_certificats
