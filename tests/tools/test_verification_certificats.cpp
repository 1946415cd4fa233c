// The checks of HTTPS certificates and of their bindings to ports, on
// certificates made by openssl in the test's own folder.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "core/base/Exception.h"
#include "core/text/FormatDateTime.h"
#include "tests/commun/Essais.h"
#include "tools/VerificationCertificats.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_tools_verification_certificats {

using namespace kc;

namespace {

// Turns the outcome of a check into text, so that success and each fault can be compared in the
// same way. Only Exception is caught; another type would go through and fail the test.
std::string MessageCert(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(aucune exception)";
}

class VerificationCertificats : public testing::Test {
 protected:
  void SetUp() override {
    FDossier = kc::essai::DossierEssais() + "certificats_" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::create_directories(FDossier);
    // Points the machine settings into the test's own folder for as long as FReglages lives. The
    // binding test counts its entries exactly, so it needs to start with none.
    FReglages = std::make_unique<kc::essai::TGardeEnv>("KC_REGLAGES_MACHINE", FDossier + "reglages");
  }

  // A key and its certificate, self-signed, with the extended usage given
  // ("" for none); a negative number of days makes it expired.
  void Fabriquer(const std::string& nom, const std::string& usage, int jours) {
    const std::string d = FDossier + nom;
    std::string ext = d + ".ext";
    // Without a usage the certificate still gets an extension, but not the extended usage that the
    // check looks for.
    std::ofstream(ext) << (usage.empty() ? std::string("basicConstraints=CA:FALSE\n")
                                          : "extendedKeyUsage=" + usage + "\n");
    // A signing request is made first, then signed with its own key. The name goes unquoted into
    // the subject and also names the files, so it must stay a plain word.
    std::string commande = "openssl req -newkey rsa:2048 -nodes -keyout '" + d + ".key' -out '" + d +
                           ".csr' -subj /CN=" + nom + " >/dev/null 2>&1 && openssl x509 -req -in '" + d +
                           ".csr' -signkey '" + d + ".key' -days " + std::to_string(jours) + " -extfile '" + ext +
                           "' -out '" + d + ".pem' >/dev/null 2>&1";
    // A fatal failure here ends Fabriquer only, not the test that called it.
    ASSERT_EQ(std::system(commande.c_str()), 0) << commande;
  }
  std::string Cert(const std::string& nom) { return FDossier + nom + ".pem"; }
  std::string Cle(const std::string& nom) { return FDossier + nom + ".key"; }

  std::string FDossier;
  std::unique_ptr<kc::essai::TGardeEnv> FReglages;
};

}  // namespace

TEST_F(VerificationCertificats, EachFaultGivesItsMessage) {
  Fabriquer("bon", "serverAuth", 30);
  Fabriquer("client", "clientAuth", 30);
  Fabriquer("sansusage", "", 30);
  Fabriquer("perime", "serverAuth", -1);
  // As valid as "bon"; its key serves to show that a sound key of another certificate is refused.
  Fabriquer("autre", "serverAuth", 30);
  std::ofstream(FDossier + "vide.pem").flush();
  std::ofstream(FDossier + "texte.pem") << "pas un certificat\n";
  std::ofstream(FDossier + "gros.pem").flush();
  // One byte over the limit, 1048577 against 1048576. The added bytes are zeros and not PEM, so
  // getting the size message shows that the size is checked before the content is parsed.
  std::filesystem::resize_file(FDossier + "gros.pem", kTailleMaxFichierCertificat + 1);
  const std::string usage =
      "Le certificat ne convient pas car il n'a pas pour rôle de garantir l'identité d'un serveur distant.";
  const std::string cle = "Le certificat ne convient pas car il n'y a pas de clé privée associée.";
  // Several causes share a message: an empty path, an absent file and an empty file all count as a
  // certificate not found, while an absent, unreadable or foreign key counts as no associated key.
  struct Cas {
    std::string certificat, cle, message;
  } cas[] = {
      {Cert("bon"), Cle("bon"), "(aucune exception)"},
      {Cert("client"), Cle("client"), usage},
      {Cert("sansusage"), Cle("sansusage"), usage},
      {Cert("bon"), Cle("autre"), cle},
      {Cert("bon"), "", cle},
      {Cert("bon"), FDossier + "absente.key", cle},
      {Cert("bon"), FDossier + "texte.pem", cle},
      {Cert("client"), "", usage},  // the usage is checked before the key
      {"", Cle("bon"), "Le certificat est introuvable."},
      {FDossier + "absent.pem", Cle("bon"), "Le certificat est introuvable."},
      {FDossier + "vide.pem", Cle("bon"), "Le certificat est introuvable."},
      {FDossier + "texte.pem", Cle("bon"),
       "Le fichier " + FDossier + "texte.pem est illisible ou n'est pas au format PEM."},
      {FDossier + "gros.pem", Cle("bon"),
       "Le fichier " + FDossier + "gros.pem dépasse la taille admise (1048576 octets au plus)."},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(MessageCert([&] { VerifierCertificat(c.certificat, c.cle); }), c.message) << c.certificat << " " << c.cle;
  // Expired yesterday, valid from today: the dates in the short format.
  const double aujourdhui = std::floor(Now().Valeur());
  // TDateTime counts in days, so the floor drops the time and subtracting 1 gives the day before.
  // With -1 day the end falls before the start: a certificate made on 10 March reads as valid from
  // the 10th to the 9th.
  EXPECT_EQ(MessageCert([&] { VerifierCertificat(Cert("perime"), Cle("perime")); }),
            "Le certificat n'est valide que du " + FormatDateTime("dd/mm/yyyy", TDateTime(aujourdhui)) + " au " +
                FormatDateTime("dd/mm/yyyy", TDateTime(aujourdhui - 1)) + ".");
}

TEST_F(VerificationCertificats, BindingsOfAPortAreEachVerified) {
  Fabriquer("bon", "serverAuth", 30);
  Fabriquer("client", "clientAuth", 30);
  // A port without a binding is an error, not a check that passes for want of anything to verify.
  EXPECT_EQ(MessageCert([] { VerifierLiaisonsCertificatsAveclePort(8443); }),
            "Aucune liaison avec un certificat n'a été définie pour le port 8443.");
  ASSERT_TRUE(CreerLiaisonCertificat({"0.0.0.0:443", Cert("bon"), Cle("bon")}));
  // A port that only shares the end of the number does not match.
  ASSERT_TRUE(CreerLiaisonCertificat({"0.0.0.0:18443", Cert("client"), Cle("client")}));
  // Neither 443 nor 18443 counts for 8443, although the digits of each overlap with it.
  EXPECT_EQ(MessageCert([] { VerifierLiaisonsCertificatsAveclePort(8443); }),
            "Aucune liaison avec un certificat n'a été définie pour le port 8443.");
  // The binding on 18443 holds a client certificate and would fail, so success here shows that
  // only the one on 443 was verified.
  EXPECT_EQ(MessageCert([] { VerifierLiaisonsCertificatsAveclePort(443); }), "(aucune exception)");
  // An IPv6 binding counts as well as an IPv4 one.
  ASSERT_TRUE(CreerLiaisonCertificat({"[::]:8443", Cert("bon"), Cle("bon")}));
  EXPECT_EQ(MessageCert([] { VerifierLiaisonsCertificatsAveclePort(8443); }), "(aucune exception)");
  ASSERT_TRUE(CreerLiaisonCertificat({"0.0.0.0:8443", Cert("client"), Cle("client")}));
  // One faulty binding is enough to fail the port, even though the IPv6 one is good. The message
  // names the network mask, then repeats the text that VerifierCertificat gives for that
  // certificate.
  EXPECT_EQ(MessageCert([] { VerifierLiaisonsCertificatsAveclePort(8443); }),
            "La liaison avec un certificat pour le masque réseau 0.0.0.0:8443 est invalide : Le certificat ne "
            "convient pas car il n'a pas pour rôle de garantir l'identité d'un serveur distant.");
  // Files with ";" and "\" in their names are kept whole.
  const std::string etrange = FDossier + "a;b\\c.pem";
  // The name holds one semicolon and one backslash, the latter doubled only in the source; the
  // check on 9443 passes only if the stored path comes back unchanged.
  std::filesystem::copy_file(Cert("bon"), etrange);
  ASSERT_TRUE(CreerLiaisonCertificat({"[::]:9443", etrange, Cle("bon")}));
  EXPECT_EQ(MessageCert([] { VerifierLiaisonsCertificatsAveclePort(9443); }), "(aucune exception)");
  auto liaisons = ListerLiaisonsCertificats();
  // Five bindings: 443, 18443, 8443 twice (IPv4 and IPv6) and 9443. The assertion also guards the
  // access to the first element.
  ASSERT_EQ(liaisons.size(), 5u);
  // The list does not follow the order of creation, in which 443 came first; 18443 leads, as it
  // does when the masks are compared as text.
  EXPECT_EQ(liaisons[0].MasqueReseau, "0.0.0.0:18443");
  ASSERT_TRUE(SupprimerLiaisonCertificat("0.0.0.0:8443"));
  // Removal goes by the whole mask, so the IPv6 binding on the same port remains and the port
  // passes again instead of being reported as having no binding.
  EXPECT_EQ(MessageCert([] { VerifierLiaisonsCertificatsAveclePort(8443); }), "(aucune exception)");
  EXPECT_EQ(ListerLiaisonsCertificats().size(), 4u);
}

}  // namespace essai_tools_verification_certificats
