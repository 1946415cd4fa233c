// The SMTP client against the test server of tests/output: transactions on
// one session, dot-stuffing, refused recipients, bad addresses, time-out,
// a reply that trickles in, authentication refused without STARTTLS, the
// trace, the recipient filter (whole domains only), the waiter's step and its
// abort; the reply reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/Traces.h"
#include "output/ClientSmtp.h"
#include "tests/output/ServeurSmtpEssai.h"
#include "tests/output/TraceEssai.h"

namespace kc::essai_output_client_smtp {
namespace {

using kc::essai::TServeurSmtpEssai;



// Cuts each line at its first colon, or at its first space when it has no colon, and keeps it
// whole when it has neither: "MAIL FROM: <a>" gives "MAIL FROM", "DATA" stays "DATA". A message
// line is cut the same way ("Subject: deux" gives "Subject"), so a caller that sends headers has
// to filter the result.
std::vector<std::string> Verbes(const std::vector<std::string>& commandes) {
  std::vector<std::string> r;
  for (const std::string& c : commandes) r.push_back(c.substr(0, c.find(':') == std::string::npos ? c.find(' ') : c.find(':')));
  return r;
}

TEST(ClientSmtp, TwoMessagesOnOneSessionWithResetAndDotsKept) {
  TServeurSmtpEssai serveur;
  essai::TTraceEssai trace;
  // The client gets a bare pointer to the tracer, so the trace is declared first: locals are
  // destroyed in reverse order and the client goes before it.
  TClientSmtp client(essai::ParametresSmtpEssai(serveur.Port()), &trace.Traceur);
  client.DebutSessionSmtp();
  // Dots open the first and third lines, the two places where stuffing matters. The server has to
  // hand back exactly this text, with no dot added or lost.
  const std::string premier = ".x\r\nligne\r\n.y\r\n";
  client.Envoyer(premier, {"a@exemple.fr"});
  client.Envoyer("Subject: deux\r\n\r\ncorps\r\n", {"b@exemple.fr", "c@exemple.fr"});
  client.FinSessionSmtp();

  // One EHLO and one QUIT frame both messages, and RSET stands only between them. The second
  // message has two recipients, hence two RCPT TO for a single DATA.
  std::vector<std::string> attendu = {"EHLO", "MAIL FROM", "RCPT TO", "DATA", "RSET", "MAIL FROM",
                                      "RCPT TO", "RCPT TO", "DATA", "QUIT"};
  std::vector<std::string> commandes = serveur.Commandes();
  // The data lines are not commands: keep the verbs the server answered.
  std::vector<std::string> verbes;
  for (const std::string& v : Verbes(commandes))
    if (v == "EHLO" || v == "MAIL FROM" || v == "RCPT TO" || v == "DATA" || v == "RSET" || v == "QUIT")
      verbes.push_back(v);
  EXPECT_EQ(verbes, attendu);
  std::vector<std::string> messages = serveur.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], premier);
  EXPECT_TRUE(trace.Contient(">> MAIL FROM: <scolarite@exemple.fr>"));
  EXPECT_TRUE(trace.Contient("<< 250 queued"));
}

TEST(ClientSmtp, DotStuffingDoublesEveryLeadingDot) {
  struct Cas {
    std::string donnees, envoye;
  };
  // A line starts at the beginning of the text or after CRLF. A dot inside a line is left alone,
  // and so is one after a bare LF. The result ends in the closing dot without a CRLF of its own,
  // so empty data gives just ".".
  for (const Cas& c : std::vector<Cas>{{".x\r\n", "..x\r\n."},
                                       {"a\r\n.b\r\n", "a\r\n..b\r\n."},
                                       {"a.b\r\n", "a.b\r\n."},
                                       {"a\n.b\r\n", "a\n.b\r\n."},
                                       {"", "."}}) {
    SCOPED_TRACE(c.donnees);
    EXPECT_EQ(DonneesSmtpEchappees(c.donnees), c.envoye);
  }
}

TEST(ClientSmtp, ARefusedRecipientFailsTheMessageAndTheSessionGoesOn) {
  TServeurSmtpEssai serveur;
  essai::TTraceEssai trace;
  TClientSmtp client(essai::ParametresSmtpEssai(serveur.Port()), &trace.Traceur);
  client.DebutSessionSmtp();
  std::string m = essai::MessageDe([&] { client.Envoyer("x\r\n", {"refuse@exemple.fr"}); });
  // With position 0, rfind can match only at the start, so this is a prefix test. The server's own
  // reply comes later in the text and is looked for separately.
  EXPECT_EQ(m.rfind("Le courrier électronique n'a pas pu être délivré à refuse@exemple.fr.\r\n", 0), 0u) << m;
  EXPECT_NE(m.find("550 5.1.1 boite inconnue"), std::string::npos) << m;
  // One refused recipient fails the message for both: the accepted address is listed in the error
  // too, and the server must not end up with a message for it. With several recipients the text
  // changes to a list, one tabbed address a line.
  m = essai::MessageDe([&] { client.Envoyer("x\r\n", {"ok@exemple.fr", "refuse@exemple.fr"}); });
  EXPECT_EQ(m.rfind("Le courrier électronique n'a pas pu être délivré à :\r\n\tok@exemple.fr\r\n\trefuse@exemple.fr\r\n", 0), 0u) << m;
  EXPECT_TRUE(trace.Contient("Exception : Le courrier électronique n'a pas pu être délivré"));
  // Sent on the same session after two failures. It must be the only message the server holds,
  // which shows that neither failed transaction reached delivery.
  client.Envoyer("suite\r\n", {"ok@exemple.fr"});
  client.FinSessionSmtp();
  ASSERT_EQ(serveur.Messages().size(), 1u);
  EXPECT_EQ(serveur.Messages()[0], "suite\r\n");
}

TEST(ClientSmtp, BadEnvelopesAreRefusedBeforeAnythingIsSent) {
  TServeurSmtpEssai serveur;
  TClientSmtp client(essai::ParametresSmtpEssai(serveur.Port()), nullptr);
  client.DebutSessionSmtp();
  // Counted once the session is open, so that EHLO is already included and any command sent by the
  // refused calls below would raise the number.
  size_t avant = serveur.Commandes().size();
  EXPECT_EQ(essai::MessageDe([&] { client.Envoyer("x\r\n", {}); }),
            "Impossible d'envoyer un courrier électronique sans destinataire.");
  // A CRLF inside an address would end the RCPT TO line and turn the rest into a command of its
  // own. A \x escape swallows all the hex digits after it, so the character that follows counts:
  // here '@' ends \x01.
  for (std::string adresse : {"a@b.fr\r\nRCPT TO: <c@d.fr>", "a@b.fr\n", "a\x01@b.fr", "a@b.fr\x7f"}) {
    SCOPED_TRACE(adresse);
    // The valid address comes first on purpose for the count below: checking each address only as
    // its RCPT TO goes out would already have sent MAIL FROM and one recipient.
    EXPECT_NE(essai::MessageDe([&] { client.Envoyer("x\r\n", {"ok@exemple.fr", adresse}); }).find("caractère de contrôle"),
              std::string::npos);
  }
  EXPECT_EQ(serveur.Commandes().size(), avant);
  client.FinSessionSmtp();

  TypeParametresSmtp p = essai::ParametresSmtpEssai(serveur.Port());
  p.AdresseExpediteur = "x@y.fr\r\nRSET";
  // Built outside the checked call: the constructor accepts this sender, and the refusal comes
  // when the session is opened.
  TClientSmtp mauvais(p, nullptr);
  EXPECT_NE(essai::MessageDe([&] { mauvais.DebutSessionSmtp(); }).find("caractère de contrôle"), std::string::npos);
}

TEST(ClientSmtp, IncompleteSettingsAreRefusedAtCreation) {
  TypeParametresSmtp p = essai::ParametresSmtpEssai(25);
  // Clearing this flag alone is enough for the constructor to throw, so no server has to listen on
  // the port given.
  p.Confirmes = false;
  EXPECT_EQ(essai::MessageDe([&] { TClientSmtp c(p, nullptr); }), "Les paramètres d'envoi des e-mails sont incomplets.");
}

TEST(ClientSmtp, ASilentServerTimesOut) {
  TServeurSmtpEssai::TOptions o;
  o.Silence = true;
  TServeurSmtpEssai serveur(o);
  TypeParametresSmtp p = essai::ParametresSmtpEssai(serveur.Port());
  // In milliseconds: one second.
  p.TimeOut = 1000;
  essai::TTraceEssai trace;
  TClientSmtp client(p, &trace.Traceur);
  auto debut = std::chrono::steady_clock::now();
  EXPECT_EQ(essai::MessageDe([&] { client.DebutSessionSmtp(); }), "Délai d'attente dépassé, le serveur SMTP n'a pas répondu.");
  // A wide bound against a time-out of one second: it shows that the wait ends, not how precisely,
  // and leaves room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(30));
  EXPECT_TRUE(trace.Contient("Exception : Délai d'attente dépassé"));
}

// The text written a byte at a time, the test server pausing between bytes.
std::string GoutteAGoutte(const std::string& texte) {
  std::string r;
  for (char c : texte) {
    // The separator goes between bytes, never before the first: "250" becomes "2|5|0", so n bytes
    // get n - 1 pauses.
    if (!r.empty()) r += '|';
    r += c;
  }
  return r;
}

TEST(ClientSmtp, AReplyThatTricklesInMustArriveWholeWithinTheTimeOut) {
  // 80 bytes 50 ms apart: four seconds for a time-out of one, each byte
  // far within it.
  const std::string fin = std::string(76, 'x') + "\r\n";
  // The greeting is awaited while the session opens, the MAIL FROM reply while a message is sent,
  // so each pass tests a different wait. A time-out restarted at each byte would never expire
  // here, since 50 ms is far below 1000; it has to cover the reply as a whole.
  for (bool accueil : {true, false}) {
    SCOPED_TRACE(accueil ? "greeting (libcurl's part)" : "MAIL FROM reply (ours)");
    TServeurSmtpEssai::TOptions o;
    if (accueil)
      o.Accueil = GoutteAGoutte("220 " + fin);
    else
      o.ReponseMailFrom = GoutteAGoutte("250 " + fin);
    TServeurSmtpEssai serveur(o);
    TypeParametresSmtp p = essai::ParametresSmtpEssai(serveur.Port());
    p.TimeOut = 1000;
    TClientSmtp client(p, nullptr);
    const auto debut = std::chrono::steady_clock::now();
    // Both calls share one check: a slow greeting fails the first, a slow MAIL FROM reply the
    // second.
    const std::string m = essai::MessageDe([&] {
      client.DebutSessionSmtp();
      client.Envoyer("x\r\n", {"a@exemple.fr"});
    });
    // Searched for rather than compared whole, because a failure inside Envoyer puts the
    // undelivered recipient before the cause.
    EXPECT_NE(m.find("Délai d'attente dépassé, le serveur SMTP n'a pas répondu."), std::string::npos) << m;
    // The message above is what tells a time-out from a reply accepted after four seconds; this
    // bound only catches a wait that drags on well beyond it.
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(10));
  }
}

TEST(ClientSmtp, AuthenticationWithoutStartTlsIsRefusedBeforeTheCredentials) {
  TServeurSmtpEssai serveur;  // offers no STARTTLS
  TypeParametresSmtp p = essai::ParametresSmtpEssai(serveur.Port());
  // IgnorerStartTls is not set here, and that is what makes the missing STARTTLS an error;
  // CredentialsAreNeverTraced sets it and gets through.
  p.AvecAuthentification = true;
  p.Identifiant.SetValeurEnClair("compte");
  p.MotDePasse.SetValeurEnClair("secret");
  TClientSmtp client(p, nullptr);
  EXPECT_EQ(essai::MessageDe([&] { client.DebutSessionSmtp(); }),
            "Le serveur SMTP ne propose pas de connexion sécurisée (STARTTLS) : l'authentification est refusée.");
  // Looks for AUTH anywhere in each line received, so the refusal must come before the mechanism
  // is even named, not just before the password.
  for (const std::string& c : serveur.Commandes()) EXPECT_EQ(c.find("AUTH"), std::string::npos) << c;
}

TEST(ClientSmtp, CredentialsAreNeverTraced) {
  TServeurSmtpEssai serveur;
  TypeParametresSmtp p = essai::ParametresSmtpEssai(serveur.Port());
  p.AvecAuthentification = true;
  p.IgnorerStartTls = true;  // the user's choice: credentials in clear, but not in the trace
  p.Identifiant.SetValeurEnClair("compte");
  p.MotDePasse.SetValeurEnClair("secret");
  essai::TTraceEssai trace;
  TClientSmtp client(p, &trace.Traceur);
  // Opens the connection and authenticates by itself; no DebutSessionSmtp comes before it.
  client.Tester();
  std::vector<std::string> commandes = serveur.Commandes();
  // Must be an ASSERT: the indexes below would read past the end of a shorter list.
  ASSERT_GE(commandes.size(), 4u);
  EXPECT_EQ(commandes[1], "AUTH LOGIN");
  EXPECT_EQ(commandes[2], "Y29tcHRl");  // "compte"
  EXPECT_EQ(commandes[3], "c2VjcmV0");  // "secret"
  EXPECT_TRUE(trace.Contient(">> AUTH LOGIN"));
  // Exactly two masked lines, one for the account and one for the password: fewer would mean a
  // credential missing or shown, more would mean that something else was hidden.
  EXPECT_EQ(std::count_if(trace.Lignes.begin(), trace.Lignes.end(),
                          [](const std::string& l) { return l.find(">> ****") != std::string::npos; }),
            2);
  // The Base64 forms are what travels on the wire, and they decode without any key, so the trace
  // must not hold them either.
  EXPECT_FALSE(trace.Contient("Y29tcHRl"));
  EXPECT_FALSE(trace.Contient("c2VjcmV0"));
  EXPECT_FALSE(trace.Contient("STARTTLS"));
}

TEST(ClientSmtp, RepliesSplitOverSegmentsAreReadWhole) {
  TServeurSmtpEssai::TOptions o;
  // The breaks fall between a line's text and its CRLF, so a segment can end on a line that is not
  // yet finished.
  o.Accueil = "220-essai|\r\n220-suite|\r\n220 ESMTP pret\r\n";
  // Here one break also falls inside a word: the segments are "250-premiere", then CRLF and
  // "250-deuxi", then "eme" and the rest.
  o.ReponseMailFrom = "250-premiere|\r\n250-deuxi|eme\r\n250 fin\r\n";
  TServeurSmtpEssai serveur(o);
  essai::TTraceEssai trace;
  TClientSmtp client(essai::ParametresSmtpEssai(serveur.Port()), &trace.Traceur);
  client.DebutSessionSmtp();
  client.Envoyer("x\r\n", {"ok@exemple.fr"});
  client.FinSessionSmtp();
  EXPECT_EQ(serveur.Messages().size(), 1u);
  // The three lines make one trace entry, with the cut word joined again.
  EXPECT_TRUE(trace.Contient("<< 250-premiere\r\n250-deuxieme\r\n250 fin"));
}

TEST(LecteurReponseSmtp, CompleteOnlyAtTheLastLine) {
  struct Cas {
    std::vector<std::string> morceaux;
    bool complete;
    std::string reponse;
  };
  // A hyphen after the code announces more lines; a space, or nothing at all, marks the last one.
  // Only CRLF ends a line, so "250 ok" with a bare LF stays incomplete. The last case joins into
  // "abc d", which has the space in the right place but no numeric code.
  for (const Cas& c : std::vector<Cas>{
           {{"250 ok\r\n"}, true, "250 ok\r\n"},
           {{"250-a\r\n"}, false, ""},
           {{"250-a\r\n", "250 b\r\n"}, true, "250-a\r\n250 b\r\n"},
           {{"25", "0 o", "k\r", "\n"}, true, "250 ok\r\n"},
           {{"250\r\n"}, true, "250\r\n"},
           {{"250 ok\n"}, false, ""},
           {{"ab", "c d\r\n"}, false, ""},
       }) {
    TLecteurReponseSmtp l;
    bool fini = false;
    // Only the answer to the last piece is kept: it tells whether everything received so far forms
    // a complete reply.
    for (const std::string& m : c.morceaux) fini = l.Ajouter(m);
    EXPECT_EQ(fini, c.complete) << c.morceaux[0];
    if (fini) EXPECT_EQ(l.Prendre(), c.reponse);
  }
  // Bytes after a reply start the next one.
  TLecteurReponseSmtp l;
  // Two replies arrive in one call. Prendre removes only the first, and Complete then sees the
  // second with no new bytes, so a reader must ask Complete before it waits for more input.
  EXPECT_TRUE(l.Ajouter("250 a\r\n354 b\r\n"));
  EXPECT_EQ(l.Prendre(), "250 a\r\n");
  EXPECT_TRUE(l.Complete());
  EXPECT_EQ(l.Prendre(), "354 b\r\n");
}

TEST(LecteurReponseSmtp, LongOrEndlessRepliesAreRefused) {
  TLecteurReponseSmtp longue;
  // One byte over the limit with no line end: the limit has to apply to a line still being
  // received, or a server that never ends its line could fill memory.
  EXPECT_THROW(longue.Ajouter(std::string(TLecteurReponseSmtp::kLongueurLigneMax + 1, 'a')), Exception);
  TLecteurReponseSmtp sansFin;
  std::string lignes;
  // The <= makes one line more than the maximum. Each is short and each announces another, so only
  // the count of lines can stop them.
  for (size_t i = 0; i <= TLecteurReponseSmtp::kNombreLignesMax; ++i) lignes += "250-x\r\n";
  EXPECT_THROW(sansFin.Ajouter(lignes), Exception);
}

}  // namespace
}  // namespace kc::essai_output_client_smtp

namespace kc::essai_output_client_smtp {
namespace {

// Answers OK for recipients holding "oui", Annuler for the others; keeps the
// messages it was asked.
class TConfirmationsEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t genre, uint16_t boutons,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    Messages.push_back(message);
    Titre = titre;
    // A wrong kind or set of buttons fails the running test, but the answer is still given and the
    // test goes on.
    EXPECT_EQ(genre, kmConfirmation);
    EXPECT_EQ(boutons, kbOk | kbAnnuler);
    // The whole question is searched, not just the address. Its fixed wording does not contain
    // "oui", so the address decides; a new address that happens to contain it would be accepted.
    return message.find("oui") != std::string::npos ? mrOk : mrCancel;
  }
  int AfficherMessageAvecDelai(const std::string&, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    // Records nothing, so a question asked this way would be missing from Messages and fail the
    // comparison there.
    return mrCancel;
  }
  bool MessageEnCours() override { return false; }
  std::vector<std::string> Messages;
  std::string Titre;
};

// Keeps the lines whole and in order of arrival, from all the sessions the server has seen, so a
// test with two clients compares both at once.
std::vector<std::string> Destinataires(const std::vector<std::string>& commandes) {
  std::vector<std::string> r;
  for (const std::string& c : commandes)
    if (c.rfind("RCPT TO:", 0) == 0) r.push_back(c);
  return r;
}

// The internal domains and the extension dictionary are shared by the whole process. Each test
// gets its domains in SetUp, and TearDown empties both, so that no filter or handler carries over
// to the next test. One domain has capitals to show that case is ignored.
class FiltreDestinataires : public ::testing::Test {
 protected:
  void SetUp() override { DefinirDomainesInternesSmtp({"@interne.exemple", "@Maison.Exemple"}); }
  void TearDown() override {
    DefinirDomainesInternesSmtp({});
    TSingletonDictionnaireExtensions::Finaliser();
  }
};

TEST_F(FiltreDestinataires, OutsideRecipientsOfAnInternalSenderNeedTheUsersOk) {
  auto confirmations = NouvelleInterface<IGestionMessageSimple, TConfirmationsEssai>();
  auto* essai = static_cast<TConfirmationsEssai*>(confirmations.get());
  auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(confirmations);
  // The client is never handed the stack: it finds it in the dictionary under this IID, so it has
  // to be registered before the first message is sent.
  TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  TServeurSmtpEssai serveur;
  TypeParametresSmtp p = essai::ParametresSmtpEssai(serveur.Port());
  p.AdresseExpediteur = "secretariat@interne.exemple";
  TClientSmtp client(p, nullptr);
  client.DebutSessionSmtp();
  // The first address matches "@Maison.Exemple" and raises no question. The other three do, the
  // last because its domain only begins with an internal one. The two that are refused are left
  // out and the message still goes to the rest.
  client.Envoyer("x\r\n", {"a@maison.exemple", "oui@dehors.fr", "non@dehors.fr", "b@interne.exemple.pirate.fr"});
  client.FinSessionSmtp();
  EXPECT_EQ(Destinataires(serveur.Commandes()),
            (std::vector<std::string>{"RCPT TO: <a@maison.exemple>", "RCPT TO: <oui@dehors.fr>"}));
  EXPECT_EQ(essai->Messages,
            (std::vector<std::string>{
                "Veuillez confirmer ou annuler l'envoi d'un courrier électronique à oui@dehors.fr (hors du domaine norvel)",
                "Veuillez confirmer ou annuler l'envoi d'un courrier électronique à non@dehors.fr (hors du domaine norvel)",
                "Veuillez confirmer ou annuler l'envoi d'un courrier électronique à b@interne.exemple.pirate.fr (hors du "
                "domaine norvel)"}));
  EXPECT_EQ(essai->Titre, "Message interne : confirmation d'envoi d'un courrier électronique");
}

TEST_F(FiltreDestinataires, WithoutAHandlerNothingLeavesForOutsideAndOthersAreNotAsked) {
  TServeurSmtpEssai serveur;
  TypeParametresSmtp p = essai::ParametresSmtpEssai(serveur.Port());
  p.AdresseExpediteur = "secretariat@interne.exemple";
  TClientSmtp client(p, nullptr);
  client.DebutSessionSmtp();
  // With nobody to ask, both outside recipients are dropped, and the emptied list gives the same
  // error as a message without recipients.
  EXPECT_EQ(essai::MessageDe([&] { client.Envoyer("x\r\n", {"a@dehors.fr", "b@ailleurs.fr"}); }),
            "Impossible d'envoyer un courrier électronique sans destinataire.");
  // A sender outside the domains: every recipient is kept, nobody is asked.
  TypeParametresSmtp q = essai::ParametresSmtpEssai(serveur.Port());
  TClientSmtp autre(q, nullptr);
  autre.DebutSessionSmtp();
  autre.Envoyer("x\r\n", {"a@dehors.fr", "b@interne.exemple"});
  autre.FinSessionSmtp();
  client.FinSessionSmtp();
  // Both sessions are in this list. The first adds nothing to it, so the two lines come from the
  // second client alone.
  EXPECT_EQ(Destinataires(serveur.Commandes()),
            (std::vector<std::string>{"RCPT TO: <a@dehors.fr>", "RCPT TO: <b@interne.exemple>"}));
}

TEST_F(FiltreDestinataires, ADomainWithOrWithoutItsAtMatchesTheWholeDomainOnly) {
  auto confirmations = NouvelleInterface<IGestionMessageSimple, TConfirmationsEssai>();
  auto* essai = static_cast<TConfirmationsEssai*>(confirmations.get());
  auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(confirmations);
  TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  // Each recipient, and whether it lies inside "interne.exemple" (the
  // others are asked about, and refused).
  const std::vector<std::pair<std::string, bool>> adresses = {
      {"a@interne.exemple", true},
      {"b@INTERNE.Exemple", true},
      {"c@autreinterne.exemple", false},
      {"d@sous.interne.exemple", false},
      {"e@interne.exemple.ailleurs.fr", false},
      {"interne.exemple@dehors.fr", false},
  };
  // Built once from the table and used for both spellings of the domain: all the recipients, the
  // RCPT TO lines expected, and the questions expected. No address contains "oui", so each
  // question is answered with a refusal.
  std::vector<std::string> destinataires, retenus, demandes;
  for (const auto& [adresse, dedans] : adresses) {
    destinataires.push_back(adresse);
    if (dedans)
      retenus.push_back("RCPT TO: <" + adresse + ">");
    else
      demandes.push_back("Veuillez confirmer ou annuler l'envoi d'un courrier électronique à " + adresse +
                         " (hors du domaine norvel)");
  }
  for (const char* domaine : {"interne.exemple", "@interne.exemple"}) {
    SCOPED_TRACE(domaine);
    // Replaces the list set by SetUp, so only this one domain is internal during the pass.
    DefinirDomainesInternesSmtp({domaine});
    // The handler serves both passes; without this the second would also find the questions of the
    // first.
    essai->Messages.clear();
    TServeurSmtpEssai serveur;
    TypeParametresSmtp p = essai::ParametresSmtpEssai(serveur.Port());
    // The sender has to be internal, or the filter would ask nothing and keep everyone.
    p.AdresseExpediteur = "secretariat@interne.exemple";
    TClientSmtp client(p, nullptr);
    client.DebutSessionSmtp();
    client.Envoyer("x\r\n", destinataires);
    // A sender of a look-alike domain is outside: nobody is asked.
    TypeParametresSmtp q = essai::ParametresSmtpEssai(serveur.Port());
    q.AdresseExpediteur = "secretariat@autreinterne.exemple";
    TClientSmtp voisin(q, nullptr);
    voisin.DebutSessionSmtp();
    voisin.Envoyer("x\r\n", {"f@dehors.fr"});
    voisin.FinSessionSmtp();
    client.FinSessionSmtp();
    // The second client sends after the first, so its recipient comes last. Addresses are expected
    // exactly as written, capitals included: case is ignored in the comparison, not changed on the
    // wire.
    std::vector<std::string> attendus = retenus;
    attendus.push_back("RCPT TO: <f@dehors.fr>");
    EXPECT_EQ(Destinataires(serveur.Commandes()), attendus);
    EXPECT_EQ(essai->Messages, demandes);
  }
}

// Counts its steps; raises EAbort from the step given (0: never).
class TAttenteEssai : public TImplemente<TObjetInterfacable, IAttenteRetourAsynchrone> {
 public:
  explicit TAttenteEssai(int abandon) : TImplemente(true), Abandon(abandon) {}
  void DesactiverFenetres(bool) override {}
  void Patienter(bool& traitee) override {
    traitee = false;
    ++Pas;
    // The step is counted before the test, so a limit of 3 throws during the third call and leaves
    // Pas at 3. Later calls would throw as well, until Abandon is changed.
    if (Abandon > 0 && Pas >= Abandon) throw EAbort("Le traitement a été interrompu.");
  }
  void Reveiller() override {}
  void Interrompre() override {}
  int Pas = 0;
  int Abandon;
};

TEST(ClientSmtp, TheWaitersStepRunsWhileASilentServerIsAwaited) {
  TServeurSmtpEssai::TOptions o;
  o.Silence = true;
  TServeurSmtpEssai serveur(o);
  TypeParametresSmtp p = essai::ParametresSmtpEssai(serveur.Port());
  p.TimeOut = 1000;
  // With 0 the waiter never aborts, so the time-out alone ends the wait.
  auto attente = NouvelleInterface<IAttenteRetourAsynchrone, TAttenteEssai>(0);
  TClientSmtp client(p, nullptr, attente);
  EXPECT_EQ(essai::MessageDe([&] { client.DebutSessionSmtp(); }),
            "Délai d'attente dépassé, le serveur SMTP n'a pas répondu.");
  // One second of silence: a step every 100 ms at most makes about ten.
  EXPECT_GE(static_cast<TAttenteEssai*>(attente.get())->Pas, 5);
}

TEST(ClientSmtp, TheWaitersAbortEndsTheSession) {
  {
    TServeurSmtpEssai::TOptions o;
    o.Silence = true;
    TServeurSmtpEssai serveur(o);
    auto attente = NouvelleInterface<IAttenteRetourAsynchrone, TAttenteEssai>(3);
    TClientSmtp client(essai::ParametresSmtpEssai(serveur.Port()), nullptr, attente);
    // The abort must come out with its own type, not turned into a time-out or delivery error. The
    // count of 3 then shows that no step ran after the throw.
    EXPECT_THROW(client.DebutSessionSmtp(), EAbort);
    EXPECT_EQ(static_cast<TAttenteEssai*>(attente.get())->Pas, 3);
  }
  // In our part of the dialogue: the MAIL FROM reply comes late.
  TServeurSmtpEssai::TOptions o;
  // The leading bar makes the server pause before the first byte, so the client has to wait and
  // the waiter gets its step.
  o.ReponseMailFrom = "|250 ok\r\n";
  TServeurSmtpEssai serveur(o);
  auto attente = NouvelleInterface<IAttenteRetourAsynchrone, TAttenteEssai>(0);
  auto* a = static_cast<TAttenteEssai*>(attente.get());
  essai::TTraceEssai trace;
  TClientSmtp client(essai::ParametresSmtpEssai(serveur.Port()), &trace.Traceur, attente);
  client.DebutSessionSmtp();
  // Opening the session may already have run steps, in a number that varies, so the limit is set
  // from the current count: if Pas is 7, the eighth step throws. Set any earlier, it could abort
  // the opening instead.
  a->Abandon = a->Pas + 1;
  EXPECT_THROW(client.Envoyer("x\r\n", {"a@exemple.fr"}), EAbort);
  EXPECT_TRUE(trace.Contient("Exception : Le traitement a été interrompu."));
  // The session is over: nothing more is sent on it.
  a->Abandon = 0;
  // The waiter no longer throws, so this failure comes from the connection itself, which the abort
  // has ended.
  EXPECT_EQ(essai::MessageDe([&] { client.Envoyer("x\r\n", {"a@exemple.fr"}); }),
            "Le courrier électronique n'a pas pu être délivré à a@exemple.fr.\r\nReçu buffer de taille nulle. Déconnecté ?");
  // No RSET, no QUIT and no second MAIL FROM: after the abort the server received nothing more.
  EXPECT_EQ(Verbes(serveur.Commandes()), (std::vector<std::string>{"EHLO", "MAIL FROM"}));
}

}  // namespace
}  // namespace kc::essai_output_client_smtp
