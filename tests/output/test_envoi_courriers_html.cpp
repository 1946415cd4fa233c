// Batches of HTML mails against the SMTP test server: counts and refused
// recipients in the result's text, a refused password, archive copies that
// never change the counts, a second send refused while one runs, the list
// emptied, per-mail failures (header, attachment size) that leave the batch
// going, identifiers of two batches of the same second, the progress, and the
// display of a result through the message handlers.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/AttenteRetourAsynchrone.h"
#include "app/MessagesSimples.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/Progression.h"
#include "core/stream/Resultat.h"
#include "core/stream/Stream.h"
#include "output/CourrierHtml.h"
#include "output/EnvoiCourriersHtml.h"
#include "output/ParametresSmtp.h"
#include "tests/output/ServeurSmtpEssai.h"
#include "tests/output/TraceEssai.h"

namespace kc::essai_output_envoi_courriers_html {
namespace {

using kc::essai::TServeurSmtpEssai;

// One mail per recipient, each with its subject.
void Preparer(TEnvoiCourriersHtml& envoi, const std::vector<std::string>& destinataires) {
  for (size_t i = 0; i < destinataires.size(); ++i) {
    // The mail belongs to the batch and is filled in place through this reference.
    TCourrierHtml& c = envoi.NouveauCourrierHtml();
    // The number in the subject tells the tests which of the mails reached the server.
    c.SetTitre("Courrier " + std::to_string(i));
    c.AjouterDestinataire(destinataires[i]);
    c.SetContenuHtml(TCourrierHtml::DebutHTML("Essai") + "<p>Bonjour</p>\r\n" + TCourrierHtml::FinHTML());
  }
}

// Gives null when the result is of another kind, which the refused password test relies on. The
// pointer is borrowed: it is good only while a reference such as r holds the result.
TResultatEnvoiCourriersHtml* Bilan(const Intf<IResultat>& r) {
  return dynamic_cast<TResultatEnvoiCourriersHtml*>(r.get());
}

TEST(EnvoiCourriersHtml, ARefusedRecipientFailsItsMailAndTheOthersGo) {
  TServeurSmtpEssai serveur;
  TEnvoiCourriersHtml envoi("Produit Essai", "Produit Essai 1.0");
  Preparer(envoi, {"un@exemple.fr", "refuse@exemple.fr", "trois@exemple.fr"});
  // The second argument is the waiter used while a reply is awaited; null sends without one.
  Intf<IResultat> r = envoi.EnvoyerTout(essai::ParametresSmtpEssai(serveur.Port()), nullptr, nullptr);
  ASSERT_TRUE(Bilan(r));
  EXPECT_EQ(r->GetMessage(),
            "2 courriers électroniques sur 3 ont été envoyés avec succès.\r\n"
            "Un courrier électronique sur 3 n'a pas pu être envoyé.\r\n"
            "Le destinataire concerné est refuse@exemple.fr.");
  // One failed mail is enough to make the whole result an error, although two were sent.
  EXPECT_TRUE(r->EstErreur());
  // Failures alone get a detail of their own; the two mails sent are only counted.
  ASSERT_EQ(r->GetNbResultats(), 1);
  EXPECT_NE(r->GetResultats()[0]->GetMessage().find("550 5.1.1"), std::string::npos);
  EXPECT_EQ(envoi.NombreCourriers(), 0u);
  const std::vector<std::string> messages = serveur.Messages();
  // The refused mail is not among the messages received, and the count protects the indices below.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("Subject: Courrier 0\r\n"), std::string::npos);
  EXPECT_NE(messages[1].find("Subject: Courrier 2\r\n"), std::string::npos);
  EXPECT_NE(messages[0].find("X-Mailer: Produit Essai 1.0\r\n"), std::string::npos);
  // One date for the whole batch.
  auto date = [](const std::string& m) { return m.substr(m.find("Date: "), m.find("\r\n", m.find("Date: ")) - m.find("Date: ")); };
  EXPECT_EQ(date(messages[0]), date(messages[1]));
}

TEST(EnvoiCourriersHtml, ResultTextsByCounts) {
  struct Cas {
    int envois, echecs;
    std::vector<std::string> destinataires;
    std::string texte;
  };
  // The wording follows the two counts, with separate forms for none, one and several. Addresses
  // are sorted and listed once: "b, a" comes out as "a, b", and the same address failing twice
  // gives the singular sentence, although two mails are counted as failed.
  for (const Cas& c : std::vector<Cas>{
           {0, 0, {}, "Aucun courrier électronique n'a été envoyé"},
           {1, 0, {}, "Le courrier électronique a été envoyé avec succès."},
           {4, 0, {}, "Les 4 courriers électroniques ont été envoyés avec succès."},
           {0, 1, {"a@x.fr"}, "Le courrier électronique n'a pas pu être envoyé.\r\nLe destinataire concerné est a@x.fr."},
           {0, 2, {"b@x.fr", "a@x.fr"},
            "Aucun courrier électronique sur 2 n'a pu être envoyé.\r\nLes destinataires concernés sont :\r\n\ta@x.fr\r\n\tb@x.fr"},
           {1, 2, {"a@x.fr", "a@x.fr"},
            "Un courrier électronique sur 3 a été envoyé avec succès.\r\n"
            "2 courriers électroniques sur 3 n'ont pas pu être envoyés.\r\nLe destinataire concerné est a@x.fr."},
       }) {
    SCOPED_TRACE(c.texte);
    auto* r = Nouveau<TResultatEnvoiCourriersHtml>();
    // tenu holds the object for the length of the row, while r, the typed pointer, reaches the
    // methods that add to the counts.
    Intf<IResultat> tenu(r);
    for (int i = 0; i < c.envois; ++i) r->AjouterEnvoi();
    // Each failure takes the address at its own index, so a row needs as many addresses as
    // failures.
    for (int i = 0; i < c.echecs; ++i) r->AjouterEchec("échec", {c.destinataires[static_cast<size_t>(i)]});
    EXPECT_EQ(r->GetMessage(), c.texte);
    EXPECT_EQ(r->EstErreur(), c.echecs > 0);
    EXPECT_EQ(r->GetNbResultats(), c.echecs);
  }
}

TEST(EnvoiCourriersHtml, ARefusedPasswordGivesAnErrorWithTheServersReplyAndNoCount) {
  TServeurSmtpEssai::TOptions o;
  o.RefuserMotDePasse = true;
  TServeurSmtpEssai serveur(o);
  TypeParametresSmtp p = essai::ParametresSmtpEssai(serveur.Port());
  p.AvecAuthentification = true;
  p.IgnorerStartTls = true;
  p.Identifiant.SetValeurEnClair("compte");
  p.MotDePasse.SetValeurEnClair("mauvais");
  TEnvoiCourriersHtml envoi("Produit", "Produit 1.0");
  Preparer(envoi, {"un@exemple.fr", "deux@exemple.fr"});
  Intf<IResultat> r = envoi.EnvoyerTout(p, nullptr, nullptr);
  EXPECT_TRUE(r->EstErreur());
  // The refusal concerns the session and not a mail, so the outer result carries the server's
  // reply and the counts move to a detail inside it.
  EXPECT_FALSE(Bilan(r));
  EXPECT_NE(r->GetMessage().find("535 5.7.8 identifiants refuses"), std::string::npos) << r->GetMessage();
  ASSERT_EQ(r->GetNbResultats(), 1);
  auto* bilan = Bilan(r->GetResultats()[0]);
  ASSERT_TRUE(bilan);
  // The two mails are counted neither as sent nor as failed, since none was tried.
  EXPECT_EQ(bilan->NombreEnvois() + bilan->NombreEchecs(), 0);
  EXPECT_TRUE(serveur.Messages().empty());
  // The list is emptied even after this failure: to try again, the mails have to be prepared anew.
  EXPECT_EQ(envoi.NombreCourriers(), 0u);
}

TEST(EnvoiCourriersHtml, ArchiveCopiesNeverChangeTheCounts) {
  struct Cas {
    std::string adresseCopies;
    size_t messagesRecus;
  };
  // In the first row the archive address is refused and only the two mails arrive; in the second
  // each mail is followed by its copy, 2 + 2 = 4.
  for (const Cas& c : std::vector<Cas>{{"refuse@exemple.fr", 2}, {"archive@exemple.fr", 4}}) {
    SCOPED_TRACE(c.adresseCopies);
    TServeurSmtpEssai serveur;
    TypeParametresSmtp p = essai::ParametresSmtpEssai(serveur.Port());
    p.ConserverUneCopie = true;
    p.AdresseDesCopies = c.adresseCopies;
    TEnvoiCourriersHtml envoi("Produit", "Produit 1.0");
    Preparer(envoi, {"un@exemple.fr", "deux@exemple.fr"});
    // Read before the send, which empties the list and takes the mail with it.
    const std::string identifiant = envoi.GetCourriersHtml(0).Identifiant();
    Intf<IResultat> r = envoi.EnvoyerTout(p, nullptr, nullptr);
    // The text is the same in both rows: a copy is not counted when it goes, and its refusal is
    // not a failure of the batch.
    EXPECT_EQ(r->GetMessage(), "Les 2 courriers électroniques ont été envoyés avec succès.");
    EXPECT_FALSE(r->EstErreur());
    const std::vector<std::string> messages = serveur.Messages();
    ASSERT_EQ(messages.size(), c.messagesRecus);
    if (c.messagesRecus == 4) {
      // The copy follows its mail: banner, "Copy" identifier, the archive as recipient.
      EXPECT_NE(messages[1].find("Message-ID: <Copy" + identifiant + ">"), std::string::npos) << messages[1];
      EXPECT_NE(messages[1].find("TO: archive@exemple.fr\r\n"), std::string::npos) << messages[1];
      EXPECT_NE(messages[1].find("A: un@exemple.fr<br>"), std::string::npos) << messages[1];
      // The mail goes out before it is turned into its copy, so its own text bears no trace of it.
      EXPECT_EQ(messages[0].find("Copy"), std::string::npos);
    }
  }
}

// Its step tries a second send of the same batch, once, and keeps the message.
class TAttenteReentrante : public TImplemente<TObjetInterfacable, IAttenteRetourAsynchrone> {
 public:
  // The batch is held by reference and has to outlive the waiter.
  TAttenteReentrante(TEnvoiCourriersHtml& envoi, TypeParametresSmtp parametres)
      : TImplemente(true), Envoi(envoi), Parametres(std::move(parametres)) {}
  void DesactiverFenetres(bool) override {}
  void Patienter(bool& traitee) override {
    // Tells the caller that this step handled nothing.
    traitee = false;
    // The test on Message stops further tries once a refusal has been kept. The inner call passes
    // no waiter, so it cannot come back into this step.
    if (Message.empty()) Message = essai::MessageDe([&] { Envoi.EnvoyerTout(Parametres, nullptr, nullptr); });
  }
  void Reveiller() override {}
  void Interrompre() override {}
  TEnvoiCourriersHtml& Envoi;
  TypeParametresSmtp Parametres;
  std::string Message;
};

TEST(EnvoiCourriersHtml, ASecondSendDuringASendIsRefused) {
  TServeurSmtpEssai::TOptions o;
  // Without the pause the greeting could arrive at once, and the second send would not be tried.
  o.Accueil = "220 essai|ESMTP pret\r\n";  // a pause: the waiter's step runs
  TServeurSmtpEssai serveur(o);
  const TypeParametresSmtp p = essai::ParametresSmtpEssai(serveur.Port());
  TEnvoiCourriersHtml envoi("Produit", "Produit 1.0");
  Preparer(envoi, {"un@exemple.fr"});
  auto attente = NouvelleInterface<IAttenteRetourAsynchrone, TAttenteReentrante>(envoi, p);
  Intf<IResultat> r = envoi.EnvoyerTout(p, attente, nullptr);
  // The cast is sound because attente was created just above with this class.
  EXPECT_EQ(static_cast<TAttenteReentrante*>(attente.get())->Message, "Erreur interne (réentrance)");
  EXPECT_EQ(r->GetMessage(), "Le courrier électronique a été envoyé avec succès.");
  // The refusal reaches the inner caller alone: the first send goes on and delivers its mail once.
  EXPECT_EQ(serveur.Messages().size(), 1u);
  EXPECT_EQ(envoi.NombreCourriers(), 0u);
  // Reusable afterwards; an empty batch is an error.
  Intf<IResultat> vide = envoi.EnvoyerTout(p, nullptr, nullptr);
  EXPECT_TRUE(vide->EstErreur());
  EXPECT_EQ(vide->GetMessage(), "Il n'y a aucun courrier électronique à envoyer.");
  Preparer(envoi, {"deux@exemple.fr"});
  EXPECT_FALSE(envoi.EnvoyerTout(p, nullptr, nullptr)->EstErreur());
  // The same server received one mail from each of the two sends that had something to send.
  EXPECT_EQ(serveur.Messages().size(), 2u);
}

TEST(EnvoiCourriersHtml, ABadHeaderOrAnOversizedAttachmentFailsOnlyItsMail) {
  essai::TLimitePieceJointeEssai limite(100);
  TServeurSmtpEssai serveur;
  TEnvoiCourriersHtml envoi("Produit", "Produit 1.0");
  Preparer(envoi, {"un@exemple.fr", "deux@exemple.fr", "trois@exemple.fr"});
  // The title is accepted here; the mail fails later, when its text is built during the send.
  envoi.GetCourriersHtml(0).SetTitre("Essai\r\nBcc: espion@exemple.fr");
  // 101 bytes is one over the limit set above, the smallest size that is refused.
  TMemoryStream gros(std::string(101, 'x'));
  envoi.GetCourriersHtml(2).AjouterPieceJointe(&gros, "gros.bin");
  Intf<IResultat> r = envoi.EnvoyerTout(essai::ParametresSmtpEssai(serveur.Port()), nullptr, nullptr);
  auto* bilan = Bilan(r);
  ASSERT_TRUE(bilan);
  EXPECT_EQ(bilan->NombreEnvois(), 1);
  EXPECT_EQ(bilan->NombreEchecs(), 2);
  ASSERT_EQ(r->GetNbResultats(), 2);
  // Details follow the order of the mails: the bad header of the first, then the attachment of the
  // third.
  EXPECT_NE(r->GetResultats()[0]->GetMessage().find("caractère de contrôle"), std::string::npos);
  EXPECT_NE(r->GetResultats()[1]->GetMessage().find("dépasse la taille admise"), std::string::npos);
  ASSERT_EQ(serveur.Messages().size(), 1u);
  EXPECT_NE(serveur.Messages()[0].find("TO: deux@exemple.fr"), std::string::npos);
  // The address hidden in the title does not reach the SMTP commands either, not only the messages
  // received.
  for (const std::string& commande : serveur.Commandes()) EXPECT_EQ(commande.find("espion"), std::string::npos) << commande;
}

TEST(EnvoiCourriersHtml, TwoBatchesOfTheSameSecondGiveDifferentIdentifiers) {
  TEnvoiCourriersHtml a("Produit Essai", "Produit 1.0"), b("Produit Essai", "Produit 1.0");
  // Fourteen decimal digits followed by eight hexadecimal digits in capitals, so 22 characters.
  const std::regex forme("[0-9]{14}[0-9A-F]{8}");
  EXPECT_TRUE(std::regex_match(a.PartieVariable(), forme)) << a.PartieVariable();
  // The two batches are created one right after the other, so this part cannot rest on the time in
  // seconds alone.
  EXPECT_NE(a.PartieVariable(), b.PartieVariable());
  TCourrierHtml& ca = a.NouveauCourrierHtml();
  TCourrierHtml& cb = b.NouveauCourrierHtml();
  EXPECT_NE(ca.Identifiant(), cb.Identifiant());
  EXPECT_NE(ca.Separateur(), cb.Separateur());
  // The separator and the identifier are built from the same variable part and the number of the
  // mail in the batch, counted from 0.
  EXPECT_EQ(ca.Separateur(), "NouvelleSection" + a.PartieVariable() + "0");
  // rfind from position 0 tests the start of the text. The blank of the product name becomes "_",
  // and what follows "@" is left open.
  EXPECT_EQ(ca.Identifiant().rfind(a.PartieVariable() + "0.Produit_Essai@", 0), 0u) << ca.Identifiant();
  EXPECT_EQ(a.NouveauCourrierHtml().Identifiant().rfind(a.PartieVariable() + "1.", 0), 0u);
}

// Counts the steps asked for, beside the silent progression's values.
class TProgressionEssai : public TProgressionSilencieuse {
 public:
  // The steps are added up before the base class handles them, so Pas keeps what was asked for
  // even where the value stops at its maximum.
  void Avancer(uint32_t pas) override {
    Pas += pas;
    TProgressionSilencieuse::Avancer(pas);
  }
  uint32_t Pas = 0;
};

TEST(EnvoiCourriersHtml, TheProgressGoesOneStepPerMail) {
  TServeurSmtpEssai serveur;
  TEnvoiCourriersHtml envoi("Produit", "Produit 1.0");
  auto progression = NouvelleInterface<IProgression, TProgressionEssai>();
  // The batch is given a plain pointer; the local progression keeps the object alive during the
  // send.
  envoi.SetProgression(progression.get());
  Preparer(envoi, {"un@exemple.fr", "refuse@exemple.fr", "trois@exemple.fr"});
  envoi.EnvoyerTout(essai::ParametresSmtpEssai(serveur.Port()), nullptr, nullptr);
  auto* p = static_cast<TProgressionEssai*>(progression.get());
  EXPECT_EQ(p->GetValeurMin(), 0u);
  // The range goes from 0 to the number of mails less one, so 2 for three mails.
  EXPECT_EQ(p->GetValeurMax(), 2u);
  // The refused mail counts as a step too. Three steps are asked for in a range of 0 to 2, and the
  // value ends at its maximum.
  EXPECT_EQ(p->Pas, 3u);
  EXPECT_EQ(p->GetValeur(), 2u);
}

// Records the last message asked for.
class TGestionnaireEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TGestionnaireEssai() : TImplemente(true) {}
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t genre, uint16_t,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    ++Appels;
    Message = message;
    Titre = titre;
    Genre = genre;
    // Answers as a person closing the message with OK would, so the caller goes on without a
    // window.
    return mrOk;
  }
  int AfficherMessageAvecDelai(const std::string&, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
  // -1 means that no message has been shown: a kind comes in as an unsigned byte and cannot be
  // negative.
  int Appels = 0, Genre = -1;
  std::string Message, Titre;
};

TEST(EnvoiCourriersHtml, AResultIsShownWithItsDetailsOrNotAtAll) {
  // Run before a handler is registered: the call still returns mrOk.
  EXPECT_EQ(AfficherResultat(Intf<IResultat>(Nouveau<TResultatEnvoiCourriersHtml>()), "Envoi", false), mrOk);
  auto gestionnaire = NouvelleInterface<IGestionMessageSimple, TGestionnaireEssai>();
  auto* g = static_cast<TGestionnaireEssai*>(gestionnaire.get());
  auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(gestionnaire);
  // The dictionary is shared by the whole process, so what is registered here would stay for later
  // tests unless removed.
  TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  struct TFin {
    // The destructor clears the dictionary even when an assertion leaves the test early. Being
    // declared after the handler and the stack, fin is destroyed before them.
    ~TFin() { TSingletonDictionnaireExtensions::Finaliser(); }
  } fin;

  auto* succes = Nouveau<TResultatEnvoiCourriersHtml>();
  Intf<IResultat> r(succes);
  succes->AjouterEnvoi();
  // With true as last argument a success is not shown; with false, below, the same result is.
  EXPECT_EQ(AfficherResultat(r, "Envoi", true), mrOk);
  EXPECT_EQ(g->Appels, 0);
  EXPECT_EQ(AfficherResultat(r, "Envoi", false), mrOk);
  EXPECT_EQ(g->Appels, 1);
  EXPECT_EQ(g->Genre, kmInformation);
  EXPECT_EQ(g->Message, "Le courrier électronique a été envoyé avec succès.");

  // The same result now holds one mail sent and one failed, hence "sur 2" in both sentences.
  succes->AjouterEchec("Refusé par le serveur", {"a@x.fr"});
  // An error is shown even with true, this time as kmErreur, and the text of the failure follows
  // under the heading for details.
  EXPECT_EQ(AfficherResultat(r, "Envoi", true), mrOk);
  EXPECT_EQ(g->Appels, 2);
  EXPECT_EQ(g->Genre, kmErreur);
  EXPECT_EQ(g->Titre, "Envoi");
  EXPECT_EQ(g->Message,
            "Un courrier électronique sur 2 a été envoyé avec succès.\r\n"
            "Un courrier électronique sur 2 n'a pas pu être envoyé.\r\n"
            "Le destinataire concerné est a@x.fr.\r\n\r\nDétail :\r\n\r\nRefusé par le serveur");
}

}  // namespace
}  // namespace kc::essai_output_envoi_courriers_html
