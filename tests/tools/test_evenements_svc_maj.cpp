/*
 * Checks the journal events and errors of the update service from creation to text. An event class
 * is looked up by name, filled through its own attribute description, written to an XML element,
 * read back and asked for its message, so one wording is compared on both sides of the round trip.
 * Other tests write the elements by hand to reach particular wordings and refusals, or send errors
 * through a binary stream inside an exception. The fixture registers the classes and gives the
 * document a root before each test; lookups by name and new elements depend on both.
 */
#include <gtest/gtest.h>

#include "core/InitialisationCore.h"
#include "core/base/Exception.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/ExceptionSerialisable.h"
#include "core/stream/Stream.h"
#include "tools/EvenementsSvcMaj.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_tools_evenements_svc_maj {

using namespace kc;

namespace {

class EvenementsSvcMaj : public ::testing::Test {
 protected:
  // Runs before each test, so the two declarations are repeated within one process and have to
  // accept that. The root element must be set here because NouvelElement appends to it.
  void SetUp() override {
    InitialiserUnitesCore();
    DeclarerEvenementsSvcMaj();
    FDocument.SetElementDocument(FDocument.CreerElement("JOURNAL"));
  }
  // Each call appends a fresh child to the root, so attributes set for one case cannot show up in
  // the next one.
  platform::TNoeudXml NouvelElement() {
    return FDocument.ElementDocument().AjouterFils(FDocument.CreerElement("ENTREE"));
  }
  // Reads the element back; its message.
  std::string Relire(platform::TNoeudXml element) {
    Intf<IInterface> lu;
    TFSSerialisationXml::DeserialiserDepuisXml(element, lu);
    Intf<IEvenementJournal> ev;
    // The marker differs from an empty string on purpose: an event may rightly have an empty
    // message, as TEvenementTelechargementLangue does below, and that must not look like a failed
    // read.
    if (!Supports(lu, ev)) return "<pas un événement>";
    std::string texte;
    ev->GetTexte(texte);
    return texte;
  }
  platform::TDocumentXml FDocument;
};

// Goes from class name to registry entry, from the entry to its instantiator, then asks the new
// instance for the event interface. A class that is missing or cannot be instantiated gives null,
// so callers test the result before using it.
Intf<IEvenementJournal> Creer(const std::string& classe) {
  Intf<IMetaInfoClasse> entree;
  Supports(TSingletonMetaInfo::GetMetaInfoParNom(classe), entree);
  Intf<IInstanciateur> inst;
  if (!entree || !Supports(entree, inst)) return nullptr;
  Intf<IEvenementJournal> ev;
  Supports(inst->InstancierInterface(), ev);
  return ev;
}

// Forwards its arguments to the constructor of T, whatever their number, and holds the new object
// as a result. T must derive from IErreur, the base through which the conversion to IResultat
// goes.
template <class T, class... A>
Intf<IResultat> Erreur(A&&... args) {
  return Intf<IResultat>(static_cast<IErreur*>(Nouveau<T>(std::forward<A>(args)...)));
}

// Gives access to the setters and the description, which the tests reach through the class and not
// the interface. The pointer must be non-null and really a TEvenementJournal, since the cast is
// dereferenced unchecked; the reference does not keep the event alive.
TEvenementJournal& Ev(const Intf<IEvenementJournal>& i) { return *dynamic_cast<TEvenementJournal*>(i.get()); }

}  // namespace

// Every row: string attributes hold their own name, integers 42, Booleans True.
TEST_F(EvenementsSvcMaj, EveryEventWritesReadsAndFormats) {
  // With names as values, the text shows which attribute lands where: TEvenementTraceInfo prints
  // version where the product is expected and produit as the answer, and this order is part of
  // what is checked. The last row expects an empty text because its filled-in nature is none of
  // the values 0, 1 and 2 that have a wording in the next test.
  const std::vector<std::pair<std::string, std::string>> attendus = {
      {"TEvenementNouvelleVersion", "produit – La nouvelle version version est disponible."},
      {"TEvenementServeurOccupe",
       "produit : Serveur surchargé - Le téléchargement a été différé car il n'est pas prioritaire."},
      {"TEvenementPlaceDisponibleInsuffisante",
       "produit : Téléchargement annulé - La place disponible sur le lecteur lecteur est insuffisante (42 Mo restant)"},
      {"TEvenementFichierNonSigne", "produit : Le fichier reçu n'est pas correctement signe."},
      {"TEvenementFinInstallation", "produit – Mise à jour réussie dans : chemin."},
      {"TEvenementDemInst", "produit – Demande d'installation via le produit chemin."},
      {"TEvenementRelServNT", "Relancement du service Windows : servNT."},
      {"TEvenementStopNT", "Arrêt du service Windows : servNT."},
      {"TEvenementEchecServiceNT", "servNT – Echec de l'arrêt du service Windows. Etat actuel : 42."},
      {"TEvenementRelanProc", "Relancement du processus processus."},
      {"TEvenementEffacTele", "Le fichier d'installation suivant a été supprimé : chemin."},
      {"TEvenementPathProcessus", "processus – Impossible de faire un open process."},
      {"TEvenementInstChang",
       "produit – Installation annulée : lors de la demande d'installation le produit n'était pas dans la version "
       "actuelle."},
      {"TEvenementKillProc", "processus – Arrêt du processus suite à un échec de fermeture."},
      {"TEvenementEchecKillProc", "processus – L'arrêt du processus a échoué : ."},
      {"TEvenementDebutInst", "produitTelecharge – Installation de la mise à jour dans : cheminInstalle."},
      {"TEvenementArretApp", "nomApplication – Demande d'arrêt de l'application."},
      {"TEvenementErrImp", "Erreur lors de l'installation : Erreur 42."},
      {"TEvenementErrPre", "Erreur du programme d'installation : stringErreur."},
      {"TEvenementErrInstCreatProc", "Erreur lors du create Process de l'installation : 42."},
      {"TEvenementErreurTeleIna",
       "Erreur inattendue lors du téléchargement de CheminExe. Message d'erreur : StringErreur"},
      {"TEvenementTimeOut", "L'installation a échoué : délai dépassé."},
      {"TEvenementEnreProd", "produit – Mise à jour automatique : premier référencement."},
      {"TEvenementEnreNouvInstProd", "produit – Mise à jour automatique : nouveau référencement."},
      {"TEvenementEnreMajProd", "produit – Mise à jour automatique : mise à jour du référencement."},
      {"TEvenementErrConnex", "produit – Impossible de communiquer avec la mise à jour automatique."},
      {"TEvenementErrNamedPipe", "produit - processus : processInfo."},
      {"TEvenementErrNamedPipeMess", "Erreur de communication : message."},
      {"TEvenementChangOpt", "produit – Activation de la mise à jour silencieuse à 0:42."},
      {"TEvenementMeillVers", "produit – Vérification de la version disponible : version version."},
      {"TEvenementTraceInfo",
       "Le produit version a interrogé le serveur de téléchargement. La réponse est : produit."},
      {"TEvenementDossierInaccessible",
       "Le produit produit ne peut pas être mis à jour car le service de mise à jour ne parvient pas à écrire dans "
       "le dossier dossier."},
      {"TEvenementRefusArret", "produit - Refus d'installation pour raisons produits : message dans le chemin chemin "},
      {"TEvenementVersionExacte", "produit – La version version a été trouvée."},
      {"TEvenementFinTele", "produit – Téléchargement de la mise à jour réussi."},
      {"TEvenementDebTel", "produit – Démarrage du téléchargement de la mise à jour (url)."},
      {"TEvenementClean", "Suppression de l'installation : produit."},
      {"TEvenementPertInter", "Pas de connexion internet."},
      {"TEvenementFermeture", "Fermeture du service de mise à jour."},
      {"TEvenementInterOK", "Connexion internet établie."},
      {"TEvenementDemarrage", "Démarrage de Mise à jour automatique."},
      {"TEvenementChangProx", "Modification des paramètres de proxy http."},
      {"TEvenementErrTele", "produit – Echec du téléchargement de la mise à jour : message."},
      {"TEvenementTypeMimeInvalid", "produit – Type MIME Invalide : typeMime  - Contenu de la réponse : message"},
      {"TEvenementErrHttp", "Erreur Téléchargement. Erreur http status."},
      {"TEvenementErrConnecWinHttp", "Connexion internet impossible. Erreur http 42."},
      {"TEvenementErrSoapServeur", "produit – Erreur SOAP : message."},
      {"TEvenementTelechargementLangue", ""},
  };
  ASSERT_EQ(attendus.size(), 48u);
  // Ties the table above to the program's own list: an event added there without a row here
  // changes this count and stops the test.
  ASSERT_EQ(DescriptionsEvenements().size(), 48u);
  for (size_t r = 0; r < attendus.size(); ++r) {
    const auto& [classe, message] = attendus[r];
    Intf<IEvenementJournal> ev = Creer(classe);
    // Stops the test here, because the next line dereferences the event.
    ASSERT_TRUE(ev) << classe;
    const TDescriptionEvenement& d = Ev(ev).Description();
    EXPECT_EQ(d.Classe, classe);
    // The setters take the position of the attribute in the description, and the kind found at
    // that position decides which setter applies.
    for (size_t i = 0; i < d.Attributs.size(); ++i) {
      switch (d.Attributs[i].Genre) {
        case TGenreAttributEvenement::Chaine: Ev(ev).SetChaine(i, d.Attributs[i].Nom); break;
        case TGenreAttributEvenement::Entier: Ev(ev).SetEntier(i, 42); break;
        case TGenreAttributEvenement::Booleen: Ev(ev).SetBooleen(i, true); break;
      }
    }
    platform::TNoeudXml e = NouvelElement();
    ev->SerialiserDansXml(e);
    auto attributs = e.Attributs();
    // One more than the description holds, for metainfo, which comes first. This is an assertion
    // that stops the test because the loop below reads attributs[i + 1] up to that size.
    ASSERT_EQ(attributs.size(), d.Attributs.size() + 1) << classe;
    EXPECT_EQ(attributs[0].Nom(), "metainfo");
    EXPECT_EQ(e.Attribut("metainfo").value_or(""), classe);
    for (size_t i = 0; i < d.Attributs.size(); ++i) EXPECT_EQ(attributs[i + 1].Nom(), d.Attributs[i].Nom) << classe;
    // The text is taken from the event in memory as well as from the one read back, which tells a
    // wrong wording from a value lost in the XML.
    std::string direct;
    ev->GetTexte(direct);
    EXPECT_EQ(direct, message) << classe;
    EXPECT_EQ(Relire(e), message) << classe;
  }
}

// The attributes are written by hand, so only reading and formatting are at work. For
// TEvenementChangOpt, majAuto False wins even when heureFixe is True. Otherwise horaire counts
// minutes from midnight: 125 is 2 * 60 + 5 and gives 2:05, 545 gives 9:05, with two digits for the
// minutes and no padding of the hour.
TEST_F(EvenementsSvcMaj, ChangOptAndLanguageDownloadForms) {
  struct Cas {
    std::string Classe;
    // An attribute left out of a case is absent from the element, not empty. For nature 1, a
    // missing codehttp is accepted and just drops the "(code 404)" part, whereas the next test
    // shows a missing placelibre being refused.
    std::vector<std::pair<std::string, std::string>> Attributs;
    std::string Message;
  } cas[] = {
      {"TEvenementChangOpt", {{"produit", "P"}, {"majAuto", "False"}, {"heureFixe", "True"}, {"horaire", "125"}},
       "P – Désactivation de la mise à jour automatique."},
      {"TEvenementChangOpt", {{"produit", "P"}, {"majAuto", "True"}, {"heureFixe", "False"}, {"horaire", "125"}},
       "P – Activation de la mise à jour automatique."},
      {"TEvenementChangOpt", {{"produit", "P"}, {"majAuto", "True"}, {"heureFixe", "True"}, {"horaire", "125"}},
       "P – Activation de la mise à jour silencieuse à 2:05."},
      {"TEvenementChangOpt", {{"produit", "P"}, {"majAuto", "True"}, {"heureFixe", "True"}, {"horaire", "129"}},
       "P – Activation de la mise à jour silencieuse à 2:09."},
      {"TEvenementChangOpt", {{"produit", "P"}, {"majAuto", "True"}, {"heureFixe", "True"}, {"horaire", "545"}},
       "P – Activation de la mise à jour silencieuse à 9:05."},
      {"TEvenementChangOpt", {{"produit", "P"}, {"majAuto", "True"}, {"heureFixe", "True"}, {"horaire", "0"}},
       "P – Activation de la mise à jour silencieuse à 0:00."},
      {"TEvenementTelechargementLangue", {{"natureevenement", "0"}, {"url", "U"}, {"fichier", "F"}},
       "Téléchargement réussi de U vers F"},
      {"TEvenementTelechargementLangue",
       {{"natureevenement", "1"}, {"codehttp", "404"}, {"chaineerreur", "E"}, {"url", "U"}},
       "Echec téléchargement de U. Message d'erreur : E (code 404)"},
      {"TEvenementTelechargementLangue", {{"natureevenement", "1"}, {"chaineerreur", "E"}, {"url", "U"}},
       "Echec téléchargement de U. Message d'erreur : E"},
      {"TEvenementTelechargementLangue", {{"natureevenement", "2"}, {"chaineerreur", "E"}},
       "Erreur inattendue lors du téléchargement de langues supplémentaires. Message d'erreur : E"},
      {"TEvenementTelechargementLangue", {{"natureevenement", "3"}, {"chaineerreur", "E"}}, ""},
      {"TEvenementTraceInfo", {{"produit", "A"}, {"version", "B"}},
       "Le produit B a interrogé le serveur de téléchargement. La réponse est : A."},
  };
  for (auto& c : cas) {
    platform::TNoeudXml e = NouvelElement();
    e.SetAttribut("metainfo", c.Classe);
    for (auto& [n, v] : c.Attributs) e.SetAttribut(n, v);
    EXPECT_EQ(Relire(e), c.Message);
  }
}

TEST_F(EvenementsSvcMaj, ElementsThatAreNotEventsAreRefused) {
  platform::TNoeudXml sans = NouvelElement();
  sans.SetAttribut("MESSAGE", "texte");
  Intf<IInterface> lu;
  TFSSerialisationXml::DeserialiserDepuisXml(sans, lu);
  // Without metainfo nothing names a class to build: the reader returns no object and does not
  // throw. The cases below do name one, and there the refusal is an exception.
  EXPECT_FALSE(lu);
  struct Cas {
    // The first three cases name a real event but give it a value that does not convert, such as
    // "beaucoup" for an integer; the others name something that is not a journal event.
    std::string Metainfo;
    std::vector<std::pair<std::string, std::string>> Attributs;
  } cas[] = {
      {"TEvenementPlaceDisponibleInsuffisante", {{"produit", "P"}, {"placelibre", "beaucoup"}}},
      {"TEvenementPlaceDisponibleInsuffisante", {{"produit", "P"}}},  // missing integer: the empty text
      {"TEvenementChangOpt", {{"majAuto", "peut-être"}, {"heureFixe", "True"}, {"horaire", "1"}}},
      {"TErreur", {}},                       // a class of the registry, not of the journal
      {"TEvenementJournal", {}},             // the base has no row
      {"TSvcMajErreurVersionEnCours", {}},   // an error: no XML form
      {"TInconnue", {}},
  };
  for (auto& c : cas) {
    platform::TNoeudXml e = NouvelElement();
    e.SetAttribut("metainfo", c.Metainfo);
    for (auto& [n, v] : c.Attributs) e.SetAttribut(n, v);
    Intf<IInterface> r;
    EXPECT_THROW(TFSSerialisationXml::DeserialiserDepuisXml(e, r), EConvertError) << c.Metainfo;
    // After the exception the output must still be empty, so that a caller who catches it is not
    // left with a half-read event.
    EXPECT_FALSE(r);
  }
}

TEST_F(EvenementsSvcMaj, JournalDocumentsAreBounded) {
  // Forty nested elements, properly closed, so the text is well formed and only its depth can be
  // the reason for the refusal.
  std::string profond;
  for (int i = 0; i < 40; ++i) profond += "<a>";
  for (int i = 0; i < 40; ++i) profond += "</a>";
  EXPECT_THROW(ChargerDocumentJournal(profond), platform::EXmlErreur);
  // Small and well formed, yet refused: entities declared in a document type can make a short text
  // expand far beyond its size.
  EXPECT_THROW(ChargerDocumentJournal("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"), platform::EXmlErreur);
  EXPECT_THROW(ChargerDocumentJournal(std::string(kTailleMaxDocumentJournal + 1, ' ')), platform::EXmlErreur);
  // A document within the bounds still loads, and the first child of its root reads as an ordinary
  // event.
  platform::TDocumentXml d =
      ChargerDocumentJournal("<J><E metainfo=\"TEvenementStopNT\" servNT=\"svc\"/></J>");
  Intf<IInterface> lu;
  TFSSerialisationXml::DeserialiserDepuisXml(d.ElementDocument().PremierFils(), lu);
  Intf<IEvenementJournal> ev;
  ASSERT_TRUE(Supports(lu, ev));
  std::string t;
  ev->GetTexte(t);
  EXPECT_EQ(t, "Arrêt du service Windows : svc.");
}

TEST_F(EvenementsSvcMaj, ErrorsTravelInsideResultExceptions) {
  struct Cas {
    Intf<IResultat> Erreur;
    std::string Message;
  } cas[] = {
      {Erreur<TSvcMajErreurVersionInexistante>(std::string("7.1")),
       "La version 7.1 n'est pas disponible."},
      {Erreur<TSvcMajErreurVersionEnCours>(std::string("7.2")),
       "La version 7.2 est déjà en cours de téléchargement."},
      {Erreur<TSvcMajErreurConnecWinHttp>(12029), "Connexion internet impossible. Erreur http 12029."},
      {Erreur<TSvcMajErreurPlaceDisqueInsuffisante>(12, std::string("C:")),
       "Le téléchargement a été annulé. La place disponible sur le lecteur C: est insuffisante (12 Mo restants)."},
      {Erreur<TSvcMajErreurTypeMimeNonValide>(std::string("text/html"), std::string("<html/>")),
       "Le Type Mime n'est pas valide : text/html "},
      {Erreur<TSvcMajErreurFichierNonSigne>(std::string("0x800B0100")),
       "Le fichier reçu n'est pas correctement signe. Code Erreur : 0x800B0100"},
      {Erreur<TSvcMajErreurInstallation>(std::string("setup.exe")),
       "Un processus en exécution empêche le lancement de l'installation. setup.exe "},
  };
  for (auto& c : cas) {
    EResultat ex(c.Erreur);
    TMemoryStream flux;
    {
      // The braces end the writing formatter before the stream is rewound and handed to a second
      // one. Without the rewind, reading would start after the data just written.
      TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
      f.EcrireInstance(&ex, TFSTout::Classe());
    }
    flux.SetPosition(0);
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    // Only the general serialisable exception class is asked for. That the catch below receives an
    // EResultat therefore shows that the stream itself carried the precise class.
    TPossede<TObjet> lu = f.LireInstance(TFSTout::Classe(), &EExceptionSerialisable::ClasseInfo());
    ASSERT_TRUE(lu);
    try {
      LeverExceptionLue(lu);
      // Reached only if nothing was raised; FAIL leaves the test function, so the remaining cases
      // are not run.
      FAIL() << "not raised";
    } catch (const EResultat& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
      ASSERT_TRUE(e.Resultat());
      EXPECT_EQ(e.Resultat()->GetMessage(), c.Message);
      // Equal messages would not prove equal types, so the class of the error read back is
      // compared with that of the original.
      EXPECT_EQ(dynamic_cast<TObjet*>(e.Resultat().get())->ClassType(),
                dynamic_cast<TObjet*>(c.Erreur.get())->ClassType());
    }
  }
  // The MIME error also gives the body of the answer.
  Intf<IErreurTypeMimeNonValide> mime;
  // Index 4 is the MIME row of the table and must follow it if rows are moved. The message quotes
  // only the type, text/html, so the body has to be fetched through this interface.
  ASSERT_TRUE(Supports(cas[4].Erreur, mime));
  std::string contenu;
  mime->GetContenu(contenu);
  EXPECT_EQ(contenu, "<html/>");
}

}  // namespace essai_tools_evenements_svc_maj
