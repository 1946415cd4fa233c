// The SMTP client's TLS against the test server with certificates of a test
// authority made by the openssl tool: STARTTLS, implicit TLS, an unknown
// authority, a certificate for another name, IgnorerStartTls, a server that
// requires a client certificate. The same checks against aiosmtpd, a server
// written by others (our test server stays the main fixture).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/stream/Traces.h"
#include "output/ClientSmtp.h"
#include "tests/commun/Essais.h"
#include "tests/output/ServeurAiosmtpd.h"
#include "tests/output/ServeurSmtpEssai.h"
#include "tests/output/TraceEssai.h"

namespace kc::essai_output_client_smtp_tls {
namespace {

namespace fs = std::filesystem;
using kc::essai::TServeurSmtpEssai;

// Two authorities; from the first, a certificate for 127.0.0.1 and one for
// another name and a client's; from the second, one for 127.0.0.1.
struct TCertificats {
  // Every openssl command runs inside this directory, so the short file names used below resolve
  // here.
  fs::path Dossier;
  // Stays false unless the whole chain of openssl calls succeeded; the fixture's SetUp reads it
  // before each test.
  bool Faits = false;
  TCertificats() {
    Dossier = fs::path(essai::DossierEssais()) / "tls_smtp";
    fs::create_directories(Dossier);
    std::string d = Dossier.string();
    // The exit status is the only sign of failure, because both output streams of the command are
    // discarded. The quotes around the path let it hold spaces.
    auto cmd = [&](const std::string& c) { return std::system(("cd '" + d + "' && " + c + " >/dev/null 2>&1").c_str()) == 0; };
    const std::string cle = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // With -x509, req issues a self-signed certificate instead of a request. The name serves for
    // the files and for the subject: "ca" gives ca.key, ca.pem and the subject CN=ca, which the
    // client certificate test expects in an error message.
    auto autorite = [&](const std::string& n) {
      return cmd("openssl req -x509 " + cle + " -keyout " + n + ".key -out " + n + ".pem -days 2 -subj '/CN=" + n + "'");
    };
    // Makes a leaf certificate in two steps: a key with its signing request, then the signature by
    // the authority `ca`. The address or DNS name goes through an extension file given at signing
    // time.
    auto serveur = [&](const std::string& n, const std::string& ca, const std::string& san) {
      {
        // The inner block closes the stream, which writes the file to disk before openssl x509
        // reads it.
        std::ofstream extensions(Dossier / (n + ".ext"));
        extensions << "subjectAltName=" << san << "\n";
      }
      return cmd("openssl req " + cle + " -keyout " + n + ".key -out " + n + ".csr -subj '/CN=" + n + "'") &&
             cmd("openssl x509 -req -in " + n + ".csr -CA " + ca + ".pem -CAkey " + ca + ".key -CAcreateserial -out " +
                 n + ".pem -days 2 -extfile " + n + ".ext");
    };
    // Both authorities come first because each later call signs with one of their keys. The chain
    // stops at the first failure, leaving the remaining certificates unmade.
    Faits = autorite("ca") && autorite("autre") && serveur("local", "ca", "IP:127.0.0.1") &&
            serveur("ailleurs", "ca", "DNS:ailleurs.exemple") && serveur("inconnu", "autre", "IP:127.0.0.1") &&
            serveur("client", "ca", "DNS:client.exemple");
  }
  std::string Fichier(const std::string& n) const { return (Dossier / n).string(); }
};

// The static is built on the first call and then shared, so openssl runs once per test process and
// the tests see the same authorities.
const TCertificats& Certificats() {
  static TCertificats c;
  return c;
}

// The name selects a matching pair, for example "local" gives local.pem and local.key. By default
// the server starts in clear text and the client has to upgrade with STARTTLS.
TServeurSmtpEssai::TOptions Options(const std::string& nom, bool implicite = false) {
  TServeurSmtpEssai::TOptions o;
  o.FichierCertificat = Certificats().Fichier(nom + ".pem");
  o.FichierCle = Certificats().Fichier(nom + ".key");
  o.Implicite = implicite;
  return o;
}

// Authentication is switched on so that the tests can check where AUTH falls relative to the TLS
// negotiation, or that it is not sent at all.
TypeParametresSmtp ParametresTls(uint16_t port) {
  TypeParametresSmtp p = essai::ParametresSmtpEssai(port);
  p.AvecAuthentification = true;
  p.Identifiant.SetValeurEnClair("compte");
  p.MotDePasse.SetValeurEnClair("secret");
  return p;
}

// Trusts the first test authority and leaves the other two options empty, so no client certificate
// is configured.
TOptionsTlsSmtp AutoriteEssai() { return {Certificats().Fichier("ca.pem"), "", ""}; }


class ClientSmtpTls : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp makes GoogleTest skip the test body, so a missing openssl gives
  // this one message rather than a series of TLS errors.
  void SetUp() override { ASSERT_TRUE(Certificats().Faits) << "the openssl tool could not make the test certificates"; }
};

TEST_F(ClientSmtpTls, StartTlsThenAuthenticationAndAMessage) {
  TServeurSmtpEssai serveur(Options("local"));
  essai::TTraceEssai trace;
  TClientSmtp client(ParametresTls(serveur.Port()), &trace.Traceur, nullptr, AutoriteEssai());
  client.Tester();
  EXPECT_TRUE(trace.Contient("(Négociation TLS)"));
  // Only the beginning of the protocol name is compared, so the test does not depend on which TLS
  // 1.x version is negotiated.
  EXPECT_TRUE(trace.Contient("Info TLS : Protocole : SP_PROT_TLS1_"));
  EXPECT_TRUE(trace.Contient("(Fin TLS)"));
  std::vector<std::string> c = serveur.Commandes();
  // Gives the index of the first match, or the list's size when there is none. An absent AUTH
  // LOGIN would therefore satisfy the first comparison below; the second one rules that out. With
  // EHLO, STARTTLS, EHLO, AUTH LOGIN the checks are 1 < 3 and 3 < 4.
  auto position = [&](const std::string& v) { return std::find(c.begin(), c.end(), v) - c.begin(); };
  EXPECT_LT(position("STARTTLS"), position("AUTH LOGIN"));
  EXPECT_LT(position("AUTH LOGIN"), static_cast<long>(c.size()));

  // A second connection to the same server, this time with the session opened and closed
  // explicitly around a message.
  TClientSmtp envoi(ParametresTls(serveur.Port()), nullptr, nullptr, AutoriteEssai());
  envoi.DebutSessionSmtp();
  envoi.Envoyer(".x\r\ncorps\r\n", {"a@exemple.fr"});
  envoi.FinSessionSmtp();
  ASSERT_EQ(serveur.Messages().size(), 1u);
  // The leading dot must arrive neither lost nor doubled: SMTP doubles it on the wire and the
  // receiver removes the extra one.
  EXPECT_EQ(serveur.Messages()[0], ".x\r\ncorps\r\n");
}

// Tester with implicit TLS on the port; commandes gives what the server received.
void VerifierTlsImplicite(uint16_t port, const std::function<std::vector<std::string>()>& commandes) {
  TypeParametresSmtp p = ParametresTls(port);
  p.TLSImplicite = true;
  essai::TTraceEssai trace;
  TClientSmtp client(p, &trace.Traceur, nullptr, AutoriteEssai());
  client.Tester();
  EXPECT_TRUE(trace.Contient("Info TLS : Protocole : "));
  std::vector<std::string> c = commandes();
  // The connection is encrypted before the first SMTP command, so STARTTLS has no place in it.
  // AUTH LOGIN is still expected because ParametresTls asks for authentication.
  EXPECT_EQ(std::count(c.begin(), c.end(), "STARTTLS"), 0);
  EXPECT_NE(std::find(c.begin(), c.end(), "AUTH LOGIN"), c.end());
}

TEST_F(ClientSmtpTls, ImplicitTls) {
  TServeurSmtpEssai serveur(Options("local", true));
  // The commands are passed as a function because they must be read after the client's session,
  // not when the helper is called.
  VerifierTlsImplicite(serveur.Port(), [&] { return serveur.Commandes(); });
}

TEST_F(ClientSmtpTls, UntrustedOrWrongNameCertificatesAreRefused) {
  struct Cas {
    const char* nom;
    TOptionsTlsSmtp tls;
  };
  // "inconnu" is signed by the authority the client was not given, "ailleurs" by the right one but
  // for another host, and "local" is correct but the client receives no authority file at all.
  for (const Cas& c : std::vector<Cas>{{"inconnu", AutoriteEssai()}, {"ailleurs", AutoriteEssai()}, {"local", {}}}) {
    SCOPED_TRACE(c.nom);
    TServeurSmtpEssai serveur(Options(c.nom));
    TClientSmtp client(ParametresTls(serveur.Port()), nullptr, nullptr, c.tls);
    std::string m = essai::MessageDe([&] { client.DebutSessionSmtp(); });
    // rfind with position 0 tests for a prefix. The hexadecimal code that follows is left out of
    // the comparison.
    EXPECT_EQ(m.rfind("Impossible de sécuriser l'échange avec TLS (0x", 0), 0u) << m;
    // A refused certificate must end the session before any credentials are sent.
    for (const std::string& cmd : serveur.Commandes()) EXPECT_EQ(cmd.find("AUTH"), std::string::npos);
  }
}

TEST_F(ClientSmtpTls, AServerRequiringAClientCertificateNamesItsAuthority) {
  // The demand for a client certificate must be handled alike after STARTTLS and in implicit TLS.
  for (bool implicite : {false, true}) {
    SCOPED_TRACE(implicite);
    TServeurSmtpEssai::TOptions o = Options("local", implicite);
    // Makes the server ask for a client certificate issued by this authority, whose subject is the
    // "CN=ca" expected in the message below.
    o.FichierAutoritesClients = Certificats().Fichier("ca.pem");
    TServeurSmtpEssai serveur(o);
    TypeParametresSmtp p = ParametresTls(serveur.Port());
    p.TLSImplicite = implicite;
    TClientSmtp sans(p, nullptr, nullptr, AutoriteEssai());
    EXPECT_EQ(essai::MessageDe([&] { sans.DebutSessionSmtp(); }),
              "Impossible de trouver un certificat client pour poursuivre l'échange TLS - Autorité de certification : "
              "CN=ca");
    // The configured client certificate is sent, and only then.
    TOptionsTlsSmtp tls = AutoriteEssai();
    // client.pem is signed by the same authority the server asks for. There is no assertion on
    // Tester: an exception from it would fail the test.
    tls.FichierCertificatClient = Certificats().Fichier("client.pem");
    tls.FichierCleClient = Certificats().Fichier("client.key");
    TClientSmtp avec(p, nullptr, nullptr, tls);
    avec.Tester();
  }
}

TEST_F(ClientSmtpTls, AServerOfferingNoAuthenticationFailsASessionThatNeedsIt) {
  TServeurSmtpEssai::TOptions o = Options("local");
  o.SansAuthentification = true;
  TServeurSmtpEssai serveur(o);
  TClientSmtp client(ParametresTls(serveur.Port()), nullptr, nullptr, AutoriteEssai());
  // The quoted reply is a 250, thus a success: the failure comes from the missing authentication
  // offer, not from a refusal by the server.
  EXPECT_EQ(essai::MessageDe([&] { client.DebutSessionSmtp(); }),
            "Echec de l'échange SMTP. Message du serveur : 250 8BITMIME");
  // No mail transaction may begin once the needed authentication has proved impossible.
  for (const std::string& cmd : serveur.Commandes()) EXPECT_EQ(cmd.rfind("MAIL", 0), std::string::npos);
}

TEST_F(ClientSmtpTls, IgnorerStartTlsNeverUpgrades) {
  TServeurSmtpEssai serveur(Options("local"));
  TypeParametresSmtp p = ParametresTls(serveur.Port());
  // The server is still set up for STARTTLS, so only this option keeps the client from using it.
  // Authentication is turned off so that the clear session carries no credentials.
  p.IgnorerStartTls = true;
  p.AvecAuthentification = false;
  essai::TTraceEssai trace;
  TClientSmtp client(p, &trace.Traceur, nullptr, AutoriteEssai());
  client.Tester();
  for (const std::string& cmd : serveur.Commandes()) EXPECT_NE(cmd, "STARTTLS");
  EXPECT_FALSE(trace.Contient("(Négociation TLS)"));
}

// ---- against aiosmtpd

std::string JournalAiosmtpd(const std::string& nom) { return (fs::path(essai::DossierEssais()) / nom).string(); }

TEST_F(ClientSmtpTls, AiosmtpdStartTlsAuthenticationUnknownAuthorityImplicitAndIgnored) {
  {
    // Each block starts its own server with its own log name, so the journal of one case cannot
    // satisfy the checks of another.
    essai::TServeurAiosmtpd serveur("starttls", JournalAiosmtpd("aiosmtpd_starttls.log"), Certificats().Fichier("local.pem"),
                                    Certificats().Fichier("local.key"));
    essai::TTraceEssai trace;
    TClientSmtp client(ParametresTls(serveur.Port()), &trace.Traceur, nullptr, AutoriteEssai());
    client.Tester();
    EXPECT_TRUE(trace.Contient("(Négociation TLS)"));
    EXPECT_TRUE(std::any_of(trace.Lignes.begin(), trace.Lignes.end(),
                            [](const std::string& l) { return l.rfind("Info TLS : Protocole : ", 0) == 0; }));
    std::vector<std::string> j = serveur.Journal();
    // As with the other server, an absent entry yields the list's size, hence the second
    // comparison that proves AUTH LOGIN is there.
    auto position = [&](const std::string& v) { return std::find(j.begin(), j.end(), v) - j.begin(); };
    EXPECT_LT(position("STARTTLS"), position("AUTH LOGIN"));
    EXPECT_LT(position("AUTH LOGIN"), static_cast<long>(j.size()));
  }
  {
    essai::TServeurAiosmtpd serveur("starttls", JournalAiosmtpd("aiosmtpd_inconnu.log"),
                                    Certificats().Fichier("inconnu.pem"), Certificats().Fichier("inconnu.key"));
    TClientSmtp client(ParametresTls(serveur.Port()), nullptr, nullptr, AutoriteEssai());
    std::string m = essai::MessageDe([&] { client.DebutSessionSmtp(); });
    EXPECT_EQ(m.rfind("Impossible de sécuriser l'échange avec TLS (0x", 0), 0u) << m;
    for (const std::string& l : serveur.Journal()) EXPECT_EQ(l.find("AUTH"), std::string::npos);
  }
  {
    essai::TServeurAiosmtpd serveur("implicite", JournalAiosmtpd("aiosmtpd_implicite.log"),
                                    Certificats().Fichier("local.pem"), Certificats().Fichier("local.key"));
    // The journal takes the place of the command list, so both servers go through identical
    // checks.
    VerifierTlsImplicite(serveur.Port(), [&] { return serveur.Journal(); });
  }
  {
    essai::TServeurAiosmtpd serveur("starttls", JournalAiosmtpd("aiosmtpd_ignore.log"), Certificats().Fichier("local.pem"),
                                    Certificats().Fichier("local.key"));
    TypeParametresSmtp p = ParametresTls(serveur.Port());
    p.IgnorerStartTls = true;
    p.AvecAuthentification = false;
    TClientSmtp client(p, nullptr, nullptr, AutoriteEssai());
    client.Tester();
    std::vector<std::string> j = serveur.Journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "STARTTLS"), 0);
    // QUIT shows that the clear session ran to its normal end, so the absence of STARTTLS is not
    // due to an early failure.
    EXPECT_NE(std::find(j.begin(), j.end(), "QUIT"), j.end());
  }
}

// Uses no certificates, so it stands outside the fixture and runs even where openssl is not
// available.
TEST(ClientSmtpAiosmtpd, TransactionsOnOneSession) {
  essai::TServeurAiosmtpd serveur("clair", JournalAiosmtpd("aiosmtpd_clair.log"));
  TClientSmtp client(essai::ParametresSmtpEssai(serveur.Port()), nullptr);
  client.DebutSessionSmtp();
  client.Envoyer(".x\r\nligne\r\n.y\r\n", {"a@exemple.fr"});
  // A refused recipient raises an exception but must leave the session usable, as the next message
  // on the same client shows.
  EXPECT_EQ(essai::MessageDe([&] { client.Envoyer("z\r\n", {"refuse@exemple.fr"}); }),
            "Le courrier électronique n'a pas pu être délivré à refuse@exemple.fr.\r\nEchec de l'échange SMTP. "
            "Message du serveur : 550 5.1.1 boite inconnue");
  client.Envoyer("deux\r\n", {"b@exemple.fr"});
  // An empty recipient list is rejected locally: the expected journal holds nothing between the
  // end of "deux" and QUIT.
  EXPECT_EQ(essai::MessageDe([&] { client.Envoyer("z\r\n", {}); }),
            "Impossible d'envoyer un courrier électronique sans destinataire.");
  client.FinSessionSmtp();
  std::vector<std::string> j = serveur.Journal();
  // Guards the erase below, which needs at least one element.
  ASSERT_GE(j.size(), 2u);
  j.erase(j.begin());  // EHLO and the local host name
  // One RSET separates two transactions, whether the earlier one was delivered or refused, and
  // none precedes the first. The lines ".x" and ".y" appear with a single dot, while the lone "."
  // ends each message.
  EXPECT_EQ(j, (std::vector<std::string>{"MAIL FROM: <scolarite@exemple.fr>", "RCPT TO: <a@exemple.fr>", "DATA", "DATA:",
                                         ".x", "ligne", ".y", ".", "RSET", "MAIL FROM: <scolarite@exemple.fr>",
                                         "RCPT TO: <refuse@exemple.fr>", "RSET", "MAIL FROM: <scolarite@exemple.fr>",
                                         "RCPT TO: <b@exemple.fr>", "DATA", "DATA:", "deux", ".", "QUIT"}));
}

}  // namespace
}  // namespace kc::essai_output_client_smtp_tls
