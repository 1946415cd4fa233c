/*
 * Exercises the error report from its XML document up to the HTTP post. An exception handed to the
 * application's handler leads to questions put to the dialogue found in the extensions dictionary,
 * then to an XML report posted to a small local server, whose recorded request is parsed again and
 * checked. The steps on the way (date with its offset, cleaning of the comment, choice of the
 * address) also have tests of their own. The machine settings, the test address option, the
 * dictionary and the exception handler are shared by the whole process, so the tests set them
 * through objects whose scope bounds the change.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Environnement.h"

#include <chrono>
#include <string>
#include <vector>

#include "app/GestionRapportErreur.h"
#include "app/InformationApplication.h"
#include "app/langue/ChainesRessources.h"
#include "clientserver/session/RapportErreur.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/OptionsCommunProduits.h"
#include "core/settings/Registre.h"
#include "platform/Xml.h"
#include "tests/commun/Boucle.h"
#include "tests/commun/Essais.h"
#include "tests/commun/ServeurHttpEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_session_rapport_erreur {

using namespace kc;
using kc::essai::TGardeEnv;
using kc::essai::TServeurHttpEssai;

namespace rapport_erreur_essai {

// The machine settings in a folder of the test, the test address on.
class TEnvironnementRapport {
 public:
  // The variable names a folder of this test, so that settings are read and written there. The
  // test option is on exactly when an address is given: the braces are evaluated from left to
  // right, so the emptiness is read before the string is moved away.
  explicit TEnvironnementRapport(const std::string& nom, std::string url = {})
      : FReglages("KC_REGLAGES_MACHINE", kc::essai::DossierEssais() + "rapport_" + nom) {
    OptionsCommunProduits().RapportErreurTest = {!url.empty(), std::move(url)};
  }
  // The option is global: left set, it would send the reports of the next test to the address of
  // this one.
  ~TEnvironnementRapport() { OptionsCommunProduits().RapportErreurTest = {}; }
  // Writes into the machine settings in force at the time of the call, so an object of this class
  // must already be alive. The assertion leaves only this function when it fails; the calling test
  // goes on.
  static void Ecrire(std::string_view nom, const std::string& valeur) {
    core::TRegistre r;
    r.Racine = "Software\\Norvel\\RapportErreur";
    ASSERT_TRUE(r.EcrireChaineHKLM(nom, valeur)) << r.MessageErreur();
  }

 private:
  TGardeEnv FReglages;
};

// The question interface, scripted.
class TDialogueEssai : public TImplemente<TObjetInterfacable, IDialogueRapportErreur> {
 public:
  TDialogueEssai(bool envoyer, bool commenter, std::string commentaire)
      : TImplemente(true), FEnvoyer(envoyer), FCommenter(commenter), FCommentaire(std::move(commentaire)) {}
  // In the order they were asked, the parts of one question joined by a bar, so that a single
  // comparison covers its title and its text.
  std::vector<std::string> Questions;
  bool ProposerEnvoi(const std::string& titre, const std::string& message) override {
    Questions.push_back(titre + "|" + message);
    return FEnvoyer;
  }
  bool DemanderCommentaire(const std::string& caption, const std::string& titreMemo, const std::string& explication,
                           std::string& commentaire) override {
    Questions.push_back(caption + "|" + titreMemo + "|" + explication);
    // The text is handed over even when the answer is a cancellation. The case
    // "commentaire_annule" thus shows that the returned boolean decides, not the presence of a
    // text.
    commentaire = FCommentaire;
    return FCommenter;
  }

 private:
  bool FEnvoyer, FCommenter;
  std::string FCommentaire;
};

class TEnregistrementDialogue {
 public:
  // A null dialogue registers nothing, which gives the cases where no one can be asked.
  explicit TEnregistrementDialogue(IDialogueRapportErreur* d) {
    if (d) TSingletonDictionnaireExtensions::AjouterExtension(IDialogueRapportErreur::IID, Intf<IInterface>(d));
  }
  ~TEnregistrementDialogue() { TSingletonDictionnaireExtensions::SupprimerExtension(IDialogueRapportErreur::IID); }
};

// What follows the blank line that ends the headers; the 4 skips the two line ends themselves. The
// request must hold that blank line.
std::string Corps(const std::string& requete) { return requete.substr(requete.find("\r\n\r\n") + 4); }

// Direct children, in document order. Text nodes are left out, so that comparing the result with a
// list checks both the presence and the order of the elements.
std::vector<std::string> NomsFils(const platform::TNoeudXml& n) {
  std::vector<std::string> noms;
  for (const platform::TNoeudXml& f : n.Fils())
    if (f.Type() == platform::TTypeNoeudXml::Element) noms.push_back(f.Nom());
  return noms;
}

class TInformationRapport : public TInformationApplication {
 public:
  using TInformationApplication::TInformationApplication;
  std::string NomDeVersion(int) override { return "essai"; }
};

Intf<IInformationApplication> Information() {
  return NouvelleInterface<IInformationApplication, TInformationRapport>("Produit essai", TypeVersion{15, 0, 2, 1});
}

// Waits for the post (true) or lets the loop run a while (false).
bool AttendreRequete(TServeurHttpEssai& serveur, bool attendue) {
  // The idle services run inside the condition, so the sending moves on at each check instead of
  // waiting for an idle round that the test would not trigger.
  if (attendue) return kc::essai::TournerJusqua([&] {
      TServicesApplication::Invoquer(dsiIdle);
      return !serveur.Requetes().empty();
    }, std::chrono::seconds(20));
  // An absence cannot be waited for: the loop gets 300 ms and one last idle round, and a post that
  // comes in that time is returned as true, which the caller then finds different from what it
  // expected.
  kc::essai::TournerPendant(std::chrono::milliseconds(300));
  TServicesApplication::Invoquer(dsiIdle);
  return !serveur.Requetes().empty();
}

}  // namespace rapport_erreur_essai

using namespace rapport_erreur_essai;

TEST(RapportErreur, DocumentDansLOrdreEtSansTexteVide) {
  // One hour ahead of UTC and no summer time: the offset expected below is +01:00 on whatever
  // machine the test runs.
  TGardeEnv tz("TZ", "CET-1");
  TServiceRapportErreur service("Produit", "00000000", TypeVersion{15, 0, 2, 1}, "FR", "Composant");
  // The comment, the current display and the client identifier stay unset on purpose; they serve
  // below to check how empty values are written.
  TypeContenuRapportErreur c;
  c.IdMachine = "machine.exemple";
  c.Os = "Linux";
  c.ClassName = "EConvertError";
  // Accents, guillemets, a comma and an apostrophe must come back unchanged once the document is
  // parsed.
  c.CauseTechnique = "« 12,5 » n'est pas un entier";
  // The 45 milliseconds must be written with three digits, as .045; without the padding they would
  // read as 450.
  c.DateMachine = EncodeDateTime(2026, 1, 15, 10, 20, 30, 45);
  c.Admin = true;
  const std::string texte = service.Document(c);
  // Found backwards from position 0, the text can match at the very start only: this is a "starts
  // with".
  EXPECT_EQ(texte.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << texte;
  platform::TDocumentXml doc = platform::TDocumentXml::Charger(texte);
  platform::TNoeudXml racine = doc.ElementDocument();
  EXPECT_EQ(racine.Nom(), "RapportErreur");
  EXPECT_EQ(racine.Attribut("version"), "1.0");
  // The whole list is compared, so a field moved, missing or added makes the test fail, even if
  // its value is right. Fields with no value are in the list too.
  EXPECT_EQ(NomsFils(racine),
            (std::vector<std::string>{"IdentificationErreur", "IdentificationClient", "ClassName", "CauseTechnique",
                                      "Commentaire", "FormatDecimal", "DateMachine", "AffichageCourant", "Debug",
                                      "DisqueDistant", "Admin"}));
  platform::TNoeudXml produit = racine.SelectionnerNoeud("IdentificationErreur/Produit");
  ASSERT_TRUE(produit);
  EXPECT_EQ(produit.Attribut("NomProduit"), "Produit");
  EXPECT_EQ(produit.Attribut("NomComposant"), "Composant");
  EXPECT_EQ(produit.Attribut("PaysDistrib"), "FR");
  EXPECT_EQ(NomsFils(produit), (std::vector<std::string>{"TypeVersion", "AdresseErreur"}));
  std::vector<std::string> numeros;
  for (const auto& n : racine.SelectionnerNoeuds("IdentificationErreur/Produit/TypeVersion/Numero"))
    numeros.push_back(n.Texte());
  EXPECT_EQ(numeros, (std::vector<std::string>{"15", "0", "2", "1"}));
  EXPECT_EQ(NomsFils(racine.SelectionnerNoeud("IdentificationClient")),
            (std::vector<std::string>{"IdClient", "IdMachine", "Os"}));
  // Empty values: elements without a text node.
  for (const char* vide : {"Commentaire", "AffichageCourant", "IdentificationClient/IdClient"}) {
    platform::TNoeudXml e = racine.SelectionnerNoeud(vide);
    ASSERT_TRUE(e) << vide;
    EXPECT_FALSE(e.AFils()) << vide;
  }
  EXPECT_NE(texte.find("<Commentaire/>"), std::string::npos) << texte;
  EXPECT_EQ(racine.SelectionnerNoeud("CauseTechnique").Texte(), c.CauseTechnique);
  // The test did not set this value, nor Debug and DisqueDistant below: these are what a report
  // holds when its caller says nothing about them.
  EXPECT_EQ(racine.SelectionnerNoeud("FormatDecimal").Texte(), ",");
  EXPECT_EQ(racine.SelectionnerNoeud("DateMachine").Texte(), "2026-01-15T10:20:30.045+01:00");
  EXPECT_EQ(racine.SelectionnerNoeud("Debug").Texte(), "False");
  EXPECT_EQ(racine.SelectionnerNoeud("DisqueDistant").Texte(), "False");
  EXPECT_EQ(racine.SelectionnerNoeud("Admin").Texte(), "True");
}

TEST(RapportErreur, DateMachineAvecSonDecalage) {
  // In a TZ string the sign counts westwards, the reverse of the sign in the XML date: EST5 gives
  // -05:00 and IST-5:30 gives +05:30. The second case carries summer time rules, and as the date
  // is in July, CET-1 becomes +02:00. A zero offset is written Z.
  struct TCas {
    const char* Tz;
    const char* Attendu;
  } cas[] = {
      {"UTC0", "2026-07-01T08:09:10.000Z"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2026-07-01T08:09:10.000+02:00"},
      {"EST5", "2026-07-01T08:09:10.000-05:00"},
      {"IST-5:30", "2026-07-01T08:09:10.000+05:30"},
      {"NST3:30", "2026-07-01T08:09:10.000-03:30"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Tz);
    TGardeEnv tz("TZ", c.Tz);
    EXPECT_EQ(DateMachineXml(EncodeDateTime(2026, 7, 1, 8, 9, 10, 0)), c.Attendu);
  }
}

TEST(RapportErreur, Commentaire) {
  // The characters <, > and ' each become one space, hence two spaces before the c, where > and '
  // touch.
  EXPECT_EQ(CommentaireNettoye("a<b>'c"), "a b  c");
  // Double quotes, the ampersand and accented letters stay: the cleaning is not an XML escaping,
  // which the document does on its own.
  EXPECT_EQ(CommentaireNettoye("déjà \"cité\" & co"), "déjà \"cité\" & co");
}

TEST(RapportErreur, AdresseEnvoi) {
  // The test address wins over the configured one, even in plain http. Without it the configured
  // address must be https, whatever the case of the scheme, and comes back as it was written. An
  // http address and a missing one are both refused with an exception.
  struct TCas {
    const char* Nom;
    std::string UrlTest;     // the test option enabled when not empty
    std::string Configuree;  // the machine setting
    std::string Attendue;    // empty: refused
  } cas[] = {
      {"test_http", "http://127.0.0.1:1/rapport-erreur.php", "https://rapports.exemple/rapport-erreur.php",
       "http://127.0.0.1:1/rapport-erreur.php"},
      {"https", "", "https://rapports.exemple/rapport-erreur.php", "https://rapports.exemple/rapport-erreur.php"},
      {"https_majuscules", "", "HTTPS://rapports.exemple/rapport-erreur.php",
       "HTTPS://rapports.exemple/rapport-erreur.php"},
      {"http_refuse", "", "http://rapports.exemple/rapport-erreur.php", ""},
      {"aucune", "", "", ""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A folder per case: a setting written by one case is not there for the next one.
    TEnvironnementRapport env(std::string("adresse_") + c.Nom, c.UrlTest);
    // An empty value is not written at all, so the case "aucune" runs with the setting absent.
    if (!c.Configuree.empty()) TEnvironnementRapport::Ecrire("Adresse", c.Configuree);
    if (!c.Attendue.empty()) {
      EXPECT_EQ(AdresseEnvoiRapportErreur(), c.Attendue);
    } else {
      // A plain check that something is thrown would not be enough, since the message must quote
      // the refused address, empty in the case "aucune".
      try {
        AdresseEnvoiRapportErreur();
        ADD_FAILURE() << "an address without https was accepted";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), Format(rs::RapportErreur_RS_AdresseNonChiffree_S(), {c.Configuree}));
      }
    }
  }
}

TEST(RapportErreur, EnvoiSelonLeReglageEtLeDialogue) {
  // The automatic setting posts without asking, even with a dialogue at hand. Otherwise the
  // dialogue decides: a refusal at the first question stops there (1 question), a cancelled
  // comment comes after both (2 questions) and also prevents the post. With neither setting nor
  // dialogue nothing leaves.
  struct TCas {
    const char* Nom;
    bool Automatique;
    bool Dialogue, Envoyer, Commenter;
    bool Poste;
    std::string CommentaireAttendu;
    size_t Questions;
  } cas[] = {
      {"ni_reglage_ni_dialogue", false, false, false, false, false, "", 0},
      {"automatique", true, false, false, false, true, "", 0},
      {"automatique_sans_question", true, true, true, true, true, "", 0},
      {"dialogue_envoie", false, true, true, true, true, "a b  c", 2},
      {"dialogue_refuse", false, true, false, true, false, "", 1},
      {"commentaire_annule", false, true, true, false, false, "", 2},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new server for each case, so its list of requests starts empty and the first one belongs
    // to this case.
    TServeurHttpEssai serveur;
    serveur.Definir("/rapport-erreur.php", TServeurHttpEssai::Reponse(200, "OK", "", ""));
    TEnvironnementRapport env(std::string("envoi_") + c.Nom, serveur.Url("/rapport-erreur.php"));
    // Must come after the environment object, or the setting would go to the machine settings in
    // force before it.
    ASSERT_TRUE(SetEnvoiAutomatiqueRapportErreur(c.Automatique));
    ASSERT_EQ(EnvoiAutomatiqueRapportErreur(), c.Automatique);
    Intf<IDialogueRapportErreur> dialogue;
    // Gives access to the recorded questions, which the interface does not show; it stays valid as
    // long as the reference above holds the object.
    TDialogueEssai* d = nullptr;
    if (c.Dialogue) {
      d = Nouveau<TDialogueEssai>(c.Envoyer, c.Commenter, "a<b>'c");
      dialogue = d;
    }
    TEnregistrementDialogue enregistrement(dialogue.get());
    {
      // While it lives, this object is the application's exception handler; the inner block ends
      // its life before the post is awaited.
      Intf<IGestionRapportErreur> gestion =
          NouvelleInterface<IGestionRapportErreur, TGestionRapportErreurGraphique>(Information());
      ASSERT_EQ(GestionnaireExceptionApplication(), gestion.get());
      try {
        // A real throw, caught by its base class: the report must still find the name of the
        // actual class, EConvertError.
        throw EConvertError("valeur <incorrecte>");
      } catch (const std::exception& e) {
        GestionnaireExceptionApplication()->TraiterException(e);
      }
    }
    // The handler is gone with its object; the report still travels.
    EXPECT_EQ(GestionnaireExceptionApplication(), nullptr);
    EXPECT_EQ(AttendreRequete(serveur, c.Poste), c.Poste);
    if (d) {
      EXPECT_EQ(d->Questions.size(), c.Questions);
      if (!d->Questions.empty()) EXPECT_EQ(d->Questions[0], "Une erreur est survenue|valeur <incorrecte>");
      if (d->Questions.size() > 1)
        EXPECT_EQ(d->Questions[1], "Envoi du rapport d'erreur|Complément d'informations|" + rs::RapportErreur_RS_Explication());
    }
    if (!c.Poste) continue;
    const std::string requete = serveur.Requetes().at(0);
    EXPECT_EQ(requete.rfind("POST /rapport-erreur.php HTTP/1.1\r\n", 0), 0u) << requete;
    EXPECT_NE(requete.find("\r\nContent-Type: application/xml; charset=\"utf-8\"\r\n"), std::string::npos) << requete;
    // The cause keeps its angle brackets after parsing, whereas the comment typed as a<b>'c
    // arrives cleaned, as "a b  c".
    platform::TDocumentXml doc = platform::TDocumentXml::Charger(Corps(requete));
    platform::TNoeudXml racine = doc.ElementDocument();
    EXPECT_EQ(racine.SelectionnerNoeud("ClassName").Texte(), "EConvertError");
    EXPECT_EQ(racine.SelectionnerNoeud("CauseTechnique").Texte(), "valeur <incorrecte>");
    EXPECT_EQ(racine.SelectionnerNoeud("Commentaire").Texte(), c.CommentaireAttendu);
    EXPECT_EQ(racine.SelectionnerNoeud("IdentificationErreur/Produit/AdresseErreur").Texte(), "00000000");
    EXPECT_EQ(racine.SelectionnerNoeud("IdentificationErreur/Produit").Attribut("NomProduit"), "Produit essai");
    EXPECT_EQ(racine.SelectionnerNoeuds("IdentificationErreur/Produit/TypeVersion/Numero").size(), 4u);
    // These two depend on the machine that runs the test, so they are checked for not being empty.
    EXPECT_FALSE(racine.SelectionnerNoeud("IdentificationClient/IdMachine").Texte().empty());
    EXPECT_FALSE(racine.SelectionnerNoeud("IdentificationClient/Os").Texte().empty());
    // Whether the user administers the machine: root, or its administration
    // group (CI runs as root).
    EXPECT_EQ(racine.SelectionnerNoeud("Admin").Texte(), platform::EstAdministrateur() ? "True" : "False");
    if (geteuid() == 0) EXPECT_EQ(racine.SelectionnerNoeud("Admin").Texte(), "True");
    // The service left the idle services once its answer came.
    kc::essai::TournerPendant(std::chrono::milliseconds(100));
    TServicesApplication::Invoquer(dsiIdle);
  }
}

TEST(RapportErreur, EnvoiAutomatiqueDesactiveParDefaut) {
  // No address and no setting written: what is read here are the defaults.
  TEnvironnementRapport env("defaut");
  EXPECT_FALSE(EnvoiAutomatiqueRapportErreur());
  EXPECT_EQ(IdClientRapportErreur(), "");
}

}  // namespace essai_clientserver_session_rapport_erreur
