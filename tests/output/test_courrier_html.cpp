// The text of an HTML mail: the two part structures written out whole,
// header folding and encoded words, base64 lines, display forms, the envelope,
// the media types of attachments, the archive copy, the date header in three
// zones, control characters refused in headers, the attachment size limit,
// and a mail read back by Python's email package.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/Exception.h"
#include "core/stream/Stream.h"
#include "output/CourrierHtml.h"
#include "output/ObjetMime.h"
#include "output/ParametresSmtp.h"
#include "tests/output/TraceEssai.h"

namespace kc::essai_output_courrier_html {
namespace {

// These tests build texts and open no connection, so port 25 only fills the parameter. What
// matters here is the sender, which comes out as the From line of kEntetesCourrier.
TypeParametresSmtp Parametres() { return essai::ParametresSmtpEssai(25); }

// A mail with fixed boundary, date, mailer and identifier.
std::unique_ptr<TCourrierHtml> Courrier() {
  // "SEP" is the boundary: it returns in the boundary parameter and the delimiter lines of the
  // multipart test, and does not show while the mail has a single part.
  auto c = std::make_unique<TCourrierHtml>("SEP");
  c->SetTitre("Essai");
  c->SetNomMailer("KC 1.0");
  c->SetIdentifiant("ID1");
  // The string goes into the Date header as given, so whole texts can be compared without
  // depending on the clock or the zone.
  c->Finaliser("Tue, 03 Feb 2015 14:05:09 +0100");
  c->AjouterDestinataire("a@exemple.fr");
  // The blanks and line ends around the paragraph are there to be trimmed: the expected texts keep
  // "<p>x</p>" followed by one CR LF.
  c->SetContenuHtml("\r\n  <p>x</p>\r\n\r\n");
  return c;
}

// Headers common to both structures, in the order in which they are written. The quotes of the
// sender's display name sit inside the encoded word as =22, while the address in angle brackets
// stays plain.
const std::string kEntetesCourrier =
    "From: =?utf-8?Q?=22Scolarit=C3=A9=22?= <scolarite@exemple.fr>\r\n"
    "TO: a@exemple.fr\r\n"
    "Subject: Essai\r\n"
    "Date: Tue, 03 Feb 2015 14:05:09 +0100\r\n"
    "X-Mailer: KC 1.0\r\n"
    "Message-ID: <ID1>\r\n";

// These headers describe the HTML itself: they stand at the top of a one-part mail and move into
// the first section once there is an attachment. "us-ascii" and "7bit" hold because accented
// letters are stored as HTML entities.
const std::string kPartieHtml =
    "Content-Type: text/html;\r\n"
    "\tcharset=\"us-ascii\"\r\n"
    "Content-Transfer-Encoding: 7bit\r\n";

TEST(CourrierHtml, AMailWithoutAttachmentIsOneHtmlPart) {
  // With one part, the headers of the HTML come straight after MIME-Version and before those of
  // the mail. The CR LF in front of the paragraph is the empty line that ends the headers.
  EXPECT_EQ(Courrier()->EntetesEtContenu(Parametres()),
            "MIME-Version: 1.0\r\n" + kPartieHtml + kEntetesCourrier + "\r\n<p>x</p>\r\n");
}

TEST(CourrierHtml, AMailWithAnAttachmentIsMultipartWithPreambleAndClosingBoundary) {
  auto c = Courrier();
  TMemoryStream flux(std::string_view("abc"));
  c->AjouterPieceJointe(&flux, "r.pdf");
  // The CR LF before each "--SEP" belongs to the delimiter, not to the part above it. The two
  // hyphens after the last one close the mail.
  EXPECT_EQ(c->EntetesEtContenu(Parametres()),
            "MIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed;\r\n"
            "\tboundary=\"SEP\"\r\n" +
                kEntetesCourrier +
                "\r\n"
                "This is a multi-part message in MIME format.\r\n"
                "\r\n--SEP\r\n" +
                kPartieHtml +
                "\r\n<p>x</p>\r\n"
                "\r\n--SEP\r\n"
                "Content-Type: application/pdf;\r\n"
                "\tname=\"r.pdf\"\r\n"
                "Content-Transfer-Encoding: base64\r\n"
                "Content-Description: r.pdf\r\n"
                "Content-Disposition: attachment;\r\n"
                "\tfilename=\"r.pdf\"\r\n"
                "\r\nYWJj\r\n"
                "\r\n--SEP--\r\n");
}

TEST(ObjetMime, HeaderLinesAreFoldedAndEncoded) {
  struct Cas {
    std::string ligne, ecrit;
  };
  // Encoding covers the words with accents, not the whole line: "é" is the UTF-8 bytes C3 A9,
  // hence "R=C3=A9union", and the rest stays plain. In the comma rows, five characters between the
  // two letters still give one encoded word and six give two. A tab passes unchanged, unlike the
  // control characters of the refusal test below.
  for (const Cas& c : std::vector<Cas>{
           {"Subject: Réunion du conseil", "Subject: =?utf-8?Q?R=C3=A9union?= du conseil\r\n"},
           // Two accented words close together: one encoded word.
           {"Subject: Été été", "Subject: =?utf-8?Q?=C3=89t=C3=A9=20=C3=A9t=C3=A9?=\r\n"},
           {"Subject: é ,,, é", "Subject: =?utf-8?Q?=C3=A9=20=2C=2C=2C=20=C3=A9?=\r\n"},
           // Far enough apart (12 more characters or over): two words.
           {"Subject: é ,,,, é", "Subject: =?utf-8?Q?=C3=A9?= ,,,, =?utf-8?Q?=C3=A9?=\r\n"},
           // A quoted display name is encoded with both its quotes.
           {"TO: \"Hélène Dupont\" <h@exemple.fr>", "TO: =?utf-8?Q?=22H=C3=A9l=C3=A8ne=20Dupont=22?= <h@exemple.fr>\r\n"},
           {"TO: \"Dupont\" <h@exemple.fr>", "TO: \"Dupont\" <h@exemple.fr>\r\n"},
           {"Content-Type: a; b; c", "Content-Type: a;\r\n\tb;\r\n\tc\r\n"},
           // Not folded after a blank, nor without a blank after.
           {"Subject: a ; b;c", "Subject: a ; b;c\r\n"},
           {"Subject: tab\tok", "Subject: tab\tok\r\n"},
       }) {
    SCOPED_TRACE(c.ligne);
    // The result ends with its own CR LF, so header lines can be joined without a separator.
    EXPECT_EQ(TObjetMime::LigneEnteteEncodee(c.ligne), c.ecrit);
  }
}

TEST(ObjetMime, Base64BreaksLinesAfterEvery76Characters) {
  // 57 bytes are 19 groups of three, and a group gives four characters: 19 x 4 = 76, one full
  // line.
  const std::string ligneA = [] {
    std::string l;
    for (int i = 0; i < 19; ++i) l += "YWFh";  // 57 "a"
    return l;
  }();
  struct Cas {
    std::string octets, code;
  };
  // A full line gets its CR LF even when nothing follows, as with 57 and 114 bytes. A short last
  // line gets none: with 58 bytes, the one left over gives "YQ==" and the text stops there. Empty
  // input gives an empty text.
  for (const Cas& c : std::vector<Cas>{{"", ""},
                                       {"abc", "YWJj"},
                                       {"ab", "YWI="},
                                       {"a", "YQ=="},
                                       {std::string(57, 'a'), ligneA + "\r\n"},
                                       // 56 bytes also fill a line: it ends with CR LF.
                                       {std::string(56, 'a'), ligneA.substr(0, 72) + "YWE=\r\n"},
                                       {std::string(58, 'a'), ligneA + "\r\nYQ=="},
                                       {std::string(114, 'a'), ligneA + "\r\n" + ligneA + "\r\n"}}) {
    SCOPED_TRACE(c.octets.size());
    EXPECT_EQ(TObjetMime::EncoderEnBase64(c.octets), c.code);
    // From the start of the stream, wherever its position is.
    TMemoryStream flux(c.octets);
    // A reader that started from the current position would find nothing here and return an empty
    // text.
    flux.Seek(0, TSeekOrigin::soEnd);
    EXPECT_EQ(TObjetMime::EncoderEnBase64(flux), c.code);
  }
  // More than one block of lines.
  std::string grand(57 * 3000 + 1, 'a');
  const std::string code = TObjetMime::EncoderEnBase64(grand);
  // Each of the 3000 full lines takes 76 characters and a CR LF, so 78; the byte left over adds
  // the four characters of "YQ==", which makes 234004.
  EXPECT_EQ(code.size(), 3000u * 78 + 4);
  // ASSERT stops at the first wrong line instead of reporting up to 3000 failures.
  for (size_t i = 0; i < 3000; ++i) ASSERT_EQ(code.substr(i * 78, 78), ligneA + "\r\n") << i;
}

TEST(CourrierHtml, DisplayFormsOfAddresses) {
  struct Cas {
    std::string prenom, nom, email;
    std::vector<std::string> formes;
  };
  // The address field may hold several addresses separated by ";", and each gets the same name;
  // without an address the list is empty, name or not. A missing first or last name leaves no
  // stray blank. Quotes and angle brackets inside a value would end the name or the address early,
  // so they become "_".
  for (const Cas& c : std::vector<Cas>{
           {"Jean", "Dupont", "j@exemple.fr", {"\"Jean Dupont\" <j@exemple.fr>"}},
           {"", "Dupont", "a@exemple.fr;b@exemple.fr", {"\"Dupont\" <a@exemple.fr>", "\"Dupont\" <b@exemple.fr>"}},
           {"Jean", "", "a@exemple.fr", {"\"Jean\" <a@exemple.fr>"}},
           {"", "", "a@exemple.fr", {"<a@exemple.fr>"}},
           {"Jean \"JJ\"", "<D>", "a<b>@exemple.fr", {"\"Jean _JJ_ _D_\" <a_b_@exemple.fr>"}},
           {"Jean", "Dupont", "", {}},
       }) {
    SCOPED_TRACE(c.email);
    EXPECT_EQ(TCourrierHtml::FormerAdresseEMail(c.prenom, c.nom, c.email), c.formes);
  }
}

TEST(CourrierHtml, TheEnvelopeHoldsEachAddressOnceAndNeverShowsBlindCopies) {
  TCourrierHtml c("S");
  c.AjouterDestinataire("x@exemple.fr");
  c.AjouterDestinataire("\"Y\" <y@exemple.fr>", TCourrierHtml::TypeDestinataire::EnCopie);
  // x is already a direct recipient and must still come once in the envelope. b is a blind copy
  // and nothing else, so its absence from the text can be tested.
  c.AjouterDestinataire(std::vector<std::string>{"x@exemple.fr", "b@exemple.fr"},
                        TCourrierHtml::TypeDestinataire::EnCopieCachee);
  // Display names are stripped and the addresses come sorted, not in the order of adding: b, added
  // last, is first.
  EXPECT_EQ(c.AdressesDestinataires(), (std::vector<std::string>{"b@exemple.fr", "x@exemple.fr", "y@exemple.fr"}));
  const std::string texte = c.EntetesEtContenu(Parametres());
  EXPECT_NE(texte.find("TO: x@exemple.fr\r\nCC: \"Y\" <y@exemple.fr>\r\n"), std::string::npos) << texte;
  // Blind recipients have to be taken from the envelope, since the headers do not name them.
  EXPECT_EQ(texte.find("b@exemple.fr"), std::string::npos) << texte;
}

TEST(CourrierHtml, SeveralRecipientsAreWrittenOnePerLine) {
  // Nothing sets a title or an identifier on this mail: "Subject: " and "Message-ID: <>" are
  // written all the same, with empty values.
  TCourrierHtml c("S");
  c.AjouterDestinataire(std::vector<std::string>{"a@exemple.fr", "b@exemple.fr", "c@exemple.fr"});
  TypeParametresSmtp p = Parametres();
  // The reply address comes from the SMTP parameters, the Sender address from the mail itself.
  p.AdresseReponse = "Secrétariat <r@exemple.fr>";
  c.SetDeLaPartDe("d@exemple.fr");
  c.AjouterEntetePersonnalise("X-Essai: oui");
  const std::string texte = c.EntetesEtContenu(p);
  // Recipients are separated by a comma, CR LF and a tab. A line that starts with a blank
  // continues the header above it, so a mail reader sees a single TO header.
  EXPECT_NE(texte.find("\r\nReply-To: =?utf-8?Q?Secr=C3=A9tariat?= <r@exemple.fr>\r\n"
                       "Sender: d@exemple.fr\r\n"
                       "TO: a@exemple.fr,\r\n\tb@exemple.fr,\r\n\tc@exemple.fr\r\nSubject: \r\n"),
            std::string::npos)
      << texte;
  // Custom headers come last, right before the empty line that ends the headers.
  EXPECT_NE(texte.find("Message-ID: <>\r\nX-Essai: oui\r\n\r\n"), std::string::npos) << texte;
}

TEST(CourrierHtml, AttachmentTypesComeFromTheLastDotWhateverTheCase) {
  struct Cas {
    std::string nom, extension, type;
  };
  // The extension keeps the case of the name; it is the search for the type that ignores it.
  // Without a dot, with nothing after it or with an unknown extension, the type falls back to
  // application/octet-stream.
  for (const Cas& c : std::vector<Cas>{{"rapport.final.pdf", "pdf", "application/pdf"},
                                       {"PHOTO.JPG", "JPG", "image/jpeg"},
                                       {"archive.tar.gz", "gz", "application/x-gzip"},
                                       {"page.Html", "Html", "text/html"},
                                       {"inconnu.xyz", "xyz", "application/octet-stream"},
                                       {"sans_extension", "", "application/octet-stream"},
                                       {"fin.", "", "application/octet-stream"}}) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(TCourrierHtml::ExtraireExtension(c.nom), c.extension);
    TCourrierHtml courrier("S");
    // With a null stream the part still gets its headers, which is what this test looks at.
    TObjetMime& piece = courrier.AjouterPieceJointe(nullptr, c.nom);
    // Headers are kept unfolded, with "; " between parameters; the CR LF and tab come in when the
    // mail's text is written.
    EXPECT_EQ(piece.Entetes().at(0), "Content-Type: " + c.type + "; name=\"" + c.nom + "\"");
  }
}

TEST(CourrierHtml, AnAttachmentNameBecomesASafeAsciiName) {
  TCourrierHtml c("S");
  TObjetMime& piece = c.AjouterPieceJointe(nullptr, "Année scolaire ?*:|.pdf");
  // The indices used below rely on this count and on the order type, transfer encoding,
  // description, disposition.
  ASSERT_EQ(piece.Entetes().size(), 4u);
  const std::string& description = piece.Entetes()[2];
  ASSERT_EQ(description.rfind("Content-Description: ", 0), 0u);
  // 21 is the length of "Content-Description: ", so what follows is the name as the mail gives it.
  const std::string nom = description.substr(21);
  EXPECT_TRUE(nom.ends_with(".pdf")) << nom;
  // The loop checks properties of the name, not its spelling: how an accented letter is replaced
  // stays open here.
  for (char x : nom) {
    EXPECT_LT(static_cast<unsigned char>(x), 128) << nom;
    EXPECT_EQ(std::string("? *:|\"").find(x), std::string::npos) << nom;
  }
  EXPECT_EQ(piece.Entetes()[0], "Content-Type: application/pdf; name=\"" + nom + "\"");
  EXPECT_EQ(piece.Entetes()[3], "Content-Disposition: attachment; filename=\"" + nom + "\"");
}

TEST(CourrierHtml, HtmlDocumentStartAndEnd) {
  // The title is escaped because a raw "<B>" would be read as a tag. The charset matches the one
  // in the headers of the HTML part.
  EXPECT_EQ(TCourrierHtml::DebutHTML("A & <B>"),
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
            "<html>\r\n"
            "  <head>\r\n"
            "    <meta http-equiv=\"Content-Type\"\r\n"
            "          content=\"text/html; charset=us-ascii\">\r\n"
            "    <title>A &amp; &lt;B&gt;</title>\r\n"
            "  </head>\r\n"
            "  <body>\r\n");
  EXPECT_EQ(TCourrierHtml::FinHTML(), "  </body>\r\n</html>");
}

TEST(CourrierHtml, HtmlIsStoredInAsciiAndReadBack) {
  TCourrierHtml c("S");
  // The last character of the paragraph is an emoji, given as its four UTF-8 bytes, which has no
  // named entity. The lone LF before "fin" is to become CR LF.
  c.SetContenuHtml("<p>Réunion à 8 h &lt; 9 h € \xF0\x9F\x98\x80</p>\nfin");
  // The HTML sits two levels down: the first section of the mail, then the first section of that
  // one.
  const std::string& stocke = c.GetSection(0).GetSection(0).Contenu();
  for (char x : stocke) ASSERT_LT(static_cast<unsigned char>(x), 128) << stocke;
  // "&lt;" is already an entity and is kept; escaped again, it would show as text to the person
  // reading the mail.
  EXPECT_NE(stocke.find("R&eacute;union &agrave; 8 h &lt; 9 h &euro;"), std::string::npos) << stocke;
  EXPECT_NE(stocke.find("</p>\r\nfin"), std::string::npos) << stocke;
  const std::string lu = "<p>Réunion à 8 h &lt; 9 h €";
  // Reading back restores the accented letters and the euro sign but leaves "&lt;" alone, since a
  // bare "<" could open a tag. The comparison stops before the emoji, whose form is not fixed
  // here.
  EXPECT_EQ(c.GetContenuHtml().substr(0, lu.size()), lu);
}

TEST(CourrierHtml, TheArchiveCopyHasTheBannerAfterTheBodyTagAndACopyIdentifier) {
  const std::string banniere =
      "================================================================================<br>\r\n"
      "Mail envoy&eacute; le mar.. 03/02/2015 14:05 aux destinataires suivants :<br>\r\n"
      "A: a@exemple.fr; \"&Eacute;lise\" &lt;e@exemple.fr&gt;<br>\r\n"
      "Cc: c@exemple.fr<br>\r\n"
      "Cci: <br>\r\n"
      "================================================================================<br>\r\n"
      "<br>\r\n";
  struct Cas {
    std::string html, copie;
  };
  // The tag is found in either case but must be the whole word, so "<bodyguard>" is passed over. A
  // ">" between quotes does not end it.
  for (const Cas& c : std::vector<Cas>{
           {"<html><body><p>x</p></body></html>", "<html><body>" + banniere + "<p>x</p></body></html>"},
           {"<HTML><BODY>x</BODY>", "<HTML><BODY>" + banniere + "x</BODY>"},
           // A body tag with attributes, one of them holding ">".
           {"<html><body bgcolor=\"#FFFFFF\" onload=\"a>b\">x", "<html><body bgcolor=\"#FFFFFF\" onload=\"a>b\">" + banniere + "x"},
           {"<bodyguard><body\r\n>x", "<bodyguard><body\r\n>" + banniere + "x"},
           // Without a body tag nothing is added.
           {"<p>x</p>", "<p>x</p>"}}) {
    SCOPED_TRACE(c.html);
    TCourrierHtml courrier("S");
    courrier.SetIdentifiant("ID1");
    courrier.AjouterDestinataire(std::vector<std::string>{"a@exemple.fr", "\"Élise\" <e@exemple.fr>"});
    courrier.AjouterDestinataire("c@exemple.fr", TCourrierHtml::TypeDestinataire::EnCopie);
    courrier.SetContenuHtml(c.html);
    // The call turns the mail itself into the copy: content, identifier and recipients change in
    // place, so the original has to be sent first. The banner shows the date passed here.
    courrier.CreerCopieDeSauvegarde("archive@exemple.fr; archive2@exemple.fr", EncodeDateTime(2015, 2, 3, 14, 5, 0, 0));
    EXPECT_EQ(courrier.GetSection(0).GetSection(0).Contenu(), c.copie);
    EXPECT_EQ(courrier.Identifiant(), "CopyID1");
    EXPECT_EQ(courrier.Destinataires(TCourrierHtml::TypeDestinataire::Direct),
              (std::vector<std::string>{"archive@exemple.fr", "archive2@exemple.fr"}));
    // The copy lists are emptied, otherwise the first recipients would get the archive copy as
    // well.
    EXPECT_TRUE(courrier.Destinataires(TCourrierHtml::TypeDestinataire::EnCopie).empty());
    // The sort is by character code: "2" (0x32) comes before "@" (0x40), so archive2 is first.
    EXPECT_EQ(courrier.AdressesDestinataires(), (std::vector<std::string>{"archive2@exemple.fr", "archive@exemple.fr"}));
  }
}

TEST(CourrierHtml, AControlCharacterInAnyHeaderValueIsRefused) {
  struct Cas {
    const char* ou;
    std::function<void(TCourrierHtml&, TypeParametresSmtp&)> regler;
  };
  // The setters take these values without complaint; the refusal comes when the text is built. A
  // line end let through would let a value start a header of its own, like the "Bcc:" of the first
  // row.
  for (const Cas& c : std::vector<Cas>{
           {"subject", [](TCourrierHtml& m, TypeParametresSmtp&) { m.SetTitre("Essai\r\nBcc: espion@exemple.fr"); }},
           {"subject LF", [](TCourrierHtml& m, TypeParametresSmtp&) { m.SetTitre("Essai\nX: y"); }},
           {"recipient", [](TCourrierHtml& m, TypeParametresSmtp&) { m.AjouterDestinataire("a@exemple.fr\r"); }},
           {"copy", [](TCourrierHtml& m, TypeParametresSmtp&) {
              // A hexadecimal escape takes in any hexadecimal digit that follows; "@" is not one,
              // so the character is 0x01 alone.
              m.AjouterDestinataire("a\x01@exemple.fr", TCourrierHtml::TypeDestinataire::EnCopie);
            }},
           {"reply-to", [](TCourrierHtml&, TypeParametresSmtp& p) { p.AdresseReponse = "r@exemple.fr\nX: y"; }},
           {"sender name", [](TCourrierHtml&, TypeParametresSmtp& p) { p.NomExpediteur = "Scol\x7f"; }},
           {"on behalf", [](TCourrierHtml& m, TypeParametresSmtp&) { m.SetDeLaPartDe("d@exemple.fr\r\n"); }},
           {"custom", [](TCourrierHtml& m, TypeParametresSmtp&) { m.AjouterEntetePersonnalise("X-A: b\rc"); }},
           {"mailer", [](TCourrierHtml& m, TypeParametresSmtp&) { m.SetNomMailer(std::string("KC\0", 3)); }},
       }) {
    SCOPED_TRACE(c.ou);
    TCourrierHtml m("S");
    m.AjouterDestinataire("ok@exemple.fr");
    TypeParametresSmtp p = Parametres();
    c.regler(m, p);
    EXPECT_NE(essai::MessageDe([&] { m.EntetesEtContenu(p); }).find("contient un caractère de contrôle"),
              std::string::npos);
  }
}

TEST(CourrierHtml, AnAttachmentOverTheLimitIsNotReadAndFailsTheMail) {
  essai::TLimitePieceJointeEssai limite(10);
  // One stream is exactly at the limit and the other one byte over: the limit itself is still
  // allowed.
  TMemoryStream dix(std::string(10, 'x')), onze(std::string(11, 'x'));
  TCourrierHtml admis("S");
  admis.AjouterPieceJointe(&dix, "dix.txt");
  // Ten bytes are three groups "eHh4" and one byte left over, "eA==".
  EXPECT_NE(admis.EntetesEtContenu(Parametres()).find("eHh4eHh4eHh4eA=="), std::string::npos);
  TCourrierHtml refuse("S");
  TObjetMime& piece = refuse.AjouterPieceJointe(&onze, "onze.txt");
  // Adding the attachment does not throw: the part stays empty, and the error comes out when the
  // text of the mail is asked for.
  EXPECT_EQ(piece.Contenu(), "");
  EXPECT_EQ(essai::MessageDe([&] { refuse.EntetesEtContenu(Parametres()); }),
            "La pièce jointe \"onze.txt\" dépasse la taille admise (10 octets au plus).");
}

// The date header of two instants under a zone; the zone is restored after.
class Zone {
 public:
  explicit Zone(const char* zone) {
    // The value is copied because the pointer from getenv may no longer be valid after setenv.
    if (const char* tz = getenv("TZ")) FAvant = tz;
    setenv("TZ", zone, 1);
    // The C library may keep the zone it has already read; tzset makes it take the new TZ.
    tzset();
  }
  ~Zone() {
    if (FAvant.empty())
      unsetenv("TZ");
    else
      setenv("TZ", FAvant.c_str(), 1);
    tzset();
  }

 private:
  // Empty when TZ was not set, in which case the destructor removes the variable.
  std::string FAvant;
};

TEST(CourrierHtml, DateHeaderTakesTheOffsetOfTheZone) {
  // Zone data must be present: without it the zone falls back to UTC and the
  // Paris rows fail.
  ASSERT_TRUE(std::filesystem::exists("/usr/share/zoneinfo/Europe/Paris")) << "no zone data on this machine";
  struct Cas {
    const char* zone;
    std::time_t instant;
    const char* date;
  };
  // The first instant is 13:05:09 UTC in winter, so Paris adds one hour. The second is 10:00:00
  // UTC in July: Paris adds two hours for summer time and Kolkata five and a half, which tests an
  // offset with minutes.
  for (const Cas& c : std::vector<Cas>{{"Europe/Paris", 1422968709, "Tue, 03 Feb 2015 14:05:09 +0100"},
                                       {"Europe/Paris", 1436868000, "Tue, 14 Jul 2015 12:00:00 +0200"},
                                       {"UTC", 1422968709, "Tue, 03 Feb 2015 13:05:09 +0000"},
                                       {"America/New_York", 1422968709, "Tue, 03 Feb 2015 08:05:09 -0500"},
                                       {"Asia/Kolkata", 1436868000, "Tue, 14 Jul 2015 15:30:00 +0530"}}) {
    SCOPED_TRACE(c.zone);
    // Destroyed at the end of each turn, so a row starts from the zone the process had before the
    // test.
    Zone zone(c.zone);
    EXPECT_EQ(TCourrierHtml::GetDateRfc822(c.instant), c.date);
  }
}

TEST(CourrierHtml, PythonReadsTheMailIntoItsParts) {
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/python3")) << "/usr/bin/python3 is needed";
  TCourrierHtml c("Separateur0");
  c.SetTitre("Réunion du conseil d'été");
  c.Finaliser(TCourrierHtml::GetDateRfc822());
  c.SetIdentifiant("ID1.essai@exemple.fr");
  c.AjouterDestinataire("\"Hélène Dupont\" <h@exemple.fr>");
  c.SetContenuHtml(TCourrierHtml::DebutHTML("Réunion") + "<p>Ordre du jour : été</p>\r\n" + TCourrierHtml::FinHTML());
  std::string octets;
  // Each byte value from 0 to 255 once, so zero bytes, line ends and bytes above 127 all have to
  // survive base64.
  for (int i = 0; i < 256; ++i) octets += static_cast<char>(i);
  TMemoryStream flux(octets);
  c.AjouterPieceJointe(&flux, "ordre du jour.pdf");
  const std::string texte = c.EntetesEtContenu(Parametres());
  for (char x : texte) ASSERT_LT(static_cast<unsigned char>(x), 128);

  // The process number keeps two runs at the same time out of each other's directory.
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() / ("courrier_html_" + std::to_string(getpid()));
  std::filesystem::create_directories(dossier);
  {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // Python opens it. Binary mode keeps the CR LF as written.
    std::ofstream(dossier / "courrier.eml", std::ios::binary) << texte;
    // The script prints the type of the mail, the decoded subject and recipient, then a line per
    // part that is not a container, and the number of defects the parser found. An attachment is
    // shown as its length and bytes in hexadecimal, the HTML as its count of "&eacute;".
    std::ofstream(dossier / "lire.py") << "import email, sys\n"
                                          "from email.header import decode_header, make_header\n"
                                          "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
                                          "print(m.get_content_type())\n"
                                          "print(str(make_header(decode_header(m['Subject']))))\n"
                                          "print(str(make_header(decode_header(m['TO']))))\n"
                                          "for p in m.walk():\n"
                                          "    if p.is_multipart(): continue\n"
                                          "    d = p.get_payload(decode=True)\n"
                                          "    print(p.get_content_type(), p.get_filename(), (str(len(d)) + ' ' + d.hex()) if p.get_filename() else d.decode('ascii').count('&eacute;'))\n"
                                          "print(len(m.defects))\n";
  }
  const std::string commande = "/usr/bin/python3 " + (dossier / "lire.py").string() + " " + (dossier / "courrier.eml").string();
  std::string sortie;
  if (FILE* f = popen(commande.c_str(), "r")) {
    std::array<char, 4096> tampon;
    size_t n;
    while ((n = fread(tampon.data(), 1, tampon.size(), f)) > 0) sortie.append(tampon.data(), n);
    // A Python exception gives a non-zero status. EXPECT lets the test go on to remove the
    // directory.
    EXPECT_EQ(pclose(f), 0) << sortie;
  } else {
    FAIL() << "cannot run python3";
  }
  std::filesystem::remove_all(dossier);
  std::string hexa;
  static constexpr char kHexa[] = "0123456789abcdef";
  for (unsigned char x : octets) {
    // High half first and lower-case digits, as Python's hex() writes them: 0xAB gives "ab".
    hexa += kHexa[x >> 4];
    hexa += kHexa[x & 15];
  }
  EXPECT_EQ(sortie, "multipart/mixed\n"
                    "Réunion du conseil d'été\n"
                    "\"Hélène Dupont\" <h@exemple.fr>\n"
                    "text/html None 3\n"  // "Réunion" in the title, "été" twice
                    "application/pdf ordre_du_jour.pdf 256 " + hexa + "\n"
                    "0\n");
}

}  // namespace
}  // namespace kc::essai_output_courrier_html
