// The SOAP client: the envelope written and read back (1.1 and 1.2, parts,
// structures, references, faults, wrong envelopes), the fault test, and the
// transport against a loopback HTTP stub: headers of 1.1 and 1.2 (an empty
// action included), a fault carried by a 500, an HTML 500, a text/plain
// answer, a bad URL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "output/ClientSoap.h"
#include "platform/ArbreXml.h"
#include "tests/commun/ServeurHttpEssai.h"

namespace kc::essai_output_client_soap {
namespace {

using kc::essai::TServeurHttpEssai;

// The second value is a template: %operationName% is replaced by the called operation, so
// DemanderInfosDynamiques gives an action ending in "#DemanderInfosDynamiques".
const TInterfaceSoap kInfos{"urn:essai-infos", "urn:InfosDynamiques-InfosDynamiquesPort#%operationName%"};

// Builds the envelope by hand, so the reader is tested without relying on the writer. The body is
// inserted unescaped, which lets tests supply malformed content, and the prefix e is bound to the
// namespace of the chosen version.
std::string Enveloppe(bool soap12, const std::string& corps) {
  return std::string("<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"") +
         (soap12 ? kEspaceEnveloppeSoap12 : kEspaceEnveloppeSoap11) + "\"><e:Body>" + corps + "</e:Body></e:Envelope>";
}

// The content of Reponse is escaped markup: it must be read back as the text "<InfosDynamiques/>
// é", not as a child element.
const std::string kReponseInfos =
    "<n:DemanderInfosDynamiquesResponse xmlns:n=\"urn:essai-infos\"><return><Reponse>&lt;InfosDynamiques/&gt; "
    "é</Reponse></return></n:DemanderInfosDynamiquesResponse>";

// The prefix e is declared only by Enveloppe, so this fragment is not well-formed XML with
// namespaces on its own. The two children of detail are expected back as their joined text,
// "undeux".
const std::string kFaute11 =
    "<e:Fault><faultcode>e:Server</faultcode><faultstring>Clé refusée</faultstring>"
    "<detail><x>un</x><y>deux</y></detail></e:Fault>";
// Version 1.2 nests the code in Value and the message in Text. There is no detail here, so the
// expected detail is empty.
const std::string kFaute12 =
    "<e:Fault><e:Code><e:Value>e:Receiver</e:Value></e:Code><e:Reason><e:Text xml:lang=\"fr\">Clé "
    "refusée</e:Text></e:Reason></e:Fault>";

// A header missing from the request gives the text "<absent>", which keeps it distinct from a
// header sent with an empty value.
std::string Entete(const std::string& requete, const std::string& nom) {
  return TServeurHttpEssai::ValeurEntete(requete, nom);
}

// Skips the four characters of the blank line that ends the headers; the request must contain it.
std::string Corps(const std::string& requete) { return requete.substr(requete.find("\r\n\r\n") + 4); }

// ---- the envelope

TEST(EnveloppeSoap, CallWrittenThenReadByTheTreeReaderInBothVersions) {
  for (bool soap12 : {false, true}) {
    TAppelSoap appel{soap12, "urn:essai-infos", "DemanderInfosDynamiques", {}};
    // The outer part carries a type name and one child; the child's value is itself markup, so the
    // writer has to escape it.
    TPartieSoap demande{"Demande", "", {{"Demande", "<Demande><Produit>a&b</Produit></Demande>", {}, ""}}, "TDemandeInfos"};
    appel.Parties = {demande, {"Simple", "é <>", {}, ""}};
    const std::string texte = EcrireEnveloppeSoap(appel);
    // Reading the text back as a tree keeps the structural checks independent of the prefixes and
    // layout the writer chooses.
    platform::TElementXmlLu racine = platform::LireArbreXml(texte);
    EXPECT_EQ(racine.NomLocal, "Envelope");
    EXPECT_EQ(racine.Espace, soap12 ? kEspaceEnveloppeSoap12 : kEspaceEnveloppeSoap11);
    // The size checks are fatal because the next lines index into the children.
    ASSERT_EQ(racine.Fils.size(), 1u);
    const platform::TElementXmlLu& corps = racine.Fils[0];
    EXPECT_EQ(corps.NomLocal, "Body");
    ASSERT_EQ(corps.Fils.size(), 1u);
    const platform::TElementXmlLu& op = corps.Fils[0];
    EXPECT_EQ(op.NomLocal, "DemanderInfosDynamiques");
    EXPECT_EQ(op.Espace, "urn:essai-infos");
    ASSERT_EQ(op.Fils.size(), 2u);
    ASSERT_EQ(op.Fils[0].Fils.size(), 1u);
    // The value must return unchanged, so it was escaped exactly once: "a&b" would come back as
    // "a&amp;b" after a double escape.
    EXPECT_EQ(op.Fils[0].Fils[0].Texte, "<Demande><Produit>a&b</Produit></Demande>");
    EXPECT_EQ(op.Fils[1].Texte, "é <>");
    // Types are looked for in the raw text because the prefix inside the attribute's value matters
    // too. The named type gets NS1, and the part with an empty type name falls back to xsd:string.
    EXPECT_NE(texte.find("xsi:type=\"NS1:TDemandeInfos\""), std::string::npos) << texte;
    EXPECT_NE(texte.find("xsi:type=\"xsd:string\""), std::string::npos) << texte;
  }
}

TEST(EnveloppeSoap, AnswerPartsStructuresAndReferences) {
  TReponseSoap r = LireEnveloppeSoap(Enveloppe(false, kReponseInfos), false);
  EXPECT_EQ(r.Element, "DemanderInfosDynamiquesResponse");
  // Partie and Champ return pointers, so these fatal checks must come before the dereference
  // below.
  ASSERT_NE(r.Partie("return"), nullptr);
  ASSERT_NE(r.Partie("return")->Champ("Reponse"), nullptr);
  EXPECT_EQ(r.Partie("return")->Champ("Reponse")->Texte, "<InfosDynamiques/> é");
  // A part given by reference, as the 1.1 encoding writes structures.
  r = LireEnveloppeSoap(Enveloppe(false,
                                  "<n:R xmlns:n=\"urn:x\"><return href=\"#1\"/><texte>t</texte></n:R>"
                                  "<n:T xmlns:n=\"urn:x\" id=\"1\"><Reponse>par référence</Reponse></n:T>"),
                        false);
  // The return element is empty and points to "#1"; its fields come from the sibling element of
  // the body with id "1". The response itself is still the first element of the body.
  EXPECT_EQ(r.Partie("return")->Champ("Reponse")->Texte, "par référence");
  EXPECT_EQ(r.Texte("texte"), "t");
  try {
    (void)r.Texte("absente");
    // FAIL returns from the test rather than throwing, so the handler below cannot swallow it.
    FAIL();
  } catch (const Exception& x) {
    EXPECT_EQ(x.Message(), "La réponse du service SOAP ne contient pas la partie \"absente\".");
  }
}

TEST(EnveloppeSoap, FaultsOfBothVersionsRaiseTheFault) {
  struct Cas {
    bool Soap12;
    std::string Corps, Code, Detail;
  };
  // Each fault is wrapped in an envelope of its own version and read as that version. Both must
  // yield the same message although their elements differ.
  for (const Cas& c : {Cas{false, kFaute11, "e:Server", "undeux"}, Cas{true, kFaute12, "e:Receiver", ""}}) {
    try {
      LireEnveloppeSoap(Enveloppe(c.Soap12, c.Corps), c.Soap12);
      FAIL() << c.Soap12;
    } catch (const EFauteSoap& f) {
      EXPECT_EQ(f.Message(), "Clé refusée");
      EXPECT_EQ(f.FaultCode(), c.Code);
      EXPECT_EQ(f.FaultDetail(), c.Detail);
    }
  }
}

TEST(EnveloppeSoap, WrongAnswersAreRefusedWithAClearMessage) {
  const std::string incorrecte = "La réponse du service SOAP n'est pas une enveloppe SOAP correcte.";
  struct Cas {
    std::string Texte;
    bool Soap12;
    std::string Message;
  };
  // Only the empty answer has a message of its own. The others fail at different depths, from a
  // foreign root or namespace to an unclosed element, and must all give the same text. The DOCTYPE
  // case shows that an answer declaring an entity is refused instead of having it expanded.
  const std::vector<Cas> cas = {
      {"", false, "La réponse du service SOAP est vide."},
      {"<html><body>erreur</body></html>", false, incorrecte},
      {"<e:Envelope xmlns:e=\"urn:autre\"><e:Body><r/></e:Body></e:Envelope>", false, incorrecte},
      {Enveloppe(true, kReponseInfos), false, incorrecte},   // 1.2 read as 1.1
      {Enveloppe(false, ""), false, incorrecte},             // empty Body
      {Enveloppe(false, "<r><p href=\"#9\"/></r>"), false, incorrecte},  // dangling reference
      {"<!DOCTYPE e [<!ENTITY x \"y\">]>" + Enveloppe(false, "<r>&x;</r>"), false, incorrecte},
      {Enveloppe(false, "<r>"), false, incorrecte},
  };
  for (const Cas& c : cas) {
    try {
      LireEnveloppeSoap(c.Texte, c.Soap12);
      FAIL() << c.Texte;
    } catch (const EFauteSoap&) {
      // The fault type is caught first so that an answer wrongly taken for a fault fails the test
      // instead of passing through the general handler.
      FAIL() << c.Texte;
    } catch (const Exception& x) {
      EXPECT_EQ(x.Message(), c.Message) << c.Texte;
    }
  }
}

TEST(EnveloppeSoap, FaultTestLooksOnlyIntoXmlOfItsVersion) {
  struct Cas {
    std::string Type, Corps;
    bool Soap12, Faute;
  };
  // A fault is recognised only when the content type is XML, the envelope belongs to the requested
  // version and the body holds a fault. Breaking one condition is enough for false.
  const std::vector<Cas> cas = {
      {"text/xml; charset=utf-8", Enveloppe(false, kFaute11), false, true},
      {"application/soap+xml", Enveloppe(true, kFaute12), true, true},
      {"text/plain", Enveloppe(false, kFaute11), false, false},
      {"text/xml", Enveloppe(false, kFaute11), true, false},  // another envelope's namespace
      {"text/xml", Enveloppe(false, kReponseInfos), false, false},
      {"text/xml", "<html>500</html>", false, false},
      {"text/xml", "<e:Fault", false, false},
      {"", Enveloppe(false, kFaute11), false, false},
  };
  // The truncated "<e:Fault" also shows that unreadable XML gives false, not an exception.
  for (const Cas& c : cas) EXPECT_EQ(EstFauteSoap(c.Type, c.Corps, c.Soap12), c.Faute) << c.Type << " " << c.Corps;
}

// ---- the transport against a stub

TEST(TransportSoap, Soap11SendsTextXmlAndTheSoapActionHeader) {
  TServeurHttpEssai serveur;
  // The query string is part of the registered path, so the client must keep it in the request
  // line for this answer to be served.
  serveur.Definir("/soapInfos.php?x=1",
                  TServeurHttpEssai::Reponse(200, "OK", Enveloppe(false, kReponseInfos), "Content-Type: text/xml\r\n"));
  // The option value 0 selects SOAP 1.1, and the last argument adds a header of the caller's to
  // those of the protocol.
  auto invocateur = TFabriqueInvocateursSoapWinHttp::CreerInvocateur(kInfos, serveur.Url("/soapInfos.php?x=1"),
                                                                      nullptr, 0, "X-Essai: oui\r\n");
  TReponseSoap r = invocateur->Appeler("DemanderInfosDynamiques", {{"Demande", "", {{"Demande", "<D/>", {}, ""}}, ""}});
  EXPECT_EQ(r.Partie("return")->Champ("Reponse")->Texte, "<InfosDynamiques/> é");
  auto requetes = serveur.Requetes();
  ASSERT_EQ(requetes.size(), 1u);
  // Comparing the start of the request covers the method, the path with its query and the HTTP
  // version together.
  EXPECT_EQ(requetes[0].rfind("POST /soapInfos.php?x=1 HTTP/1.1\r\n", 0), 0u) << requetes[0];
  EXPECT_EQ(Entete(requetes[0], "Content-Type"), "text/xml; charset=\"utf-8\"");
  EXPECT_EQ(Entete(requetes[0], "SOAPAction"), "\"urn:InfosDynamiques-InfosDynamiquesPort#DemanderInfosDynamiques\"");
  EXPECT_EQ(Entete(requetes[0], "X-Essai"), "oui");
  platform::TElementXmlLu envoye = platform::LireArbreXml(Corps(requetes[0]));
  EXPECT_EQ(envoye.Espace, kEspaceEnveloppeSoap11);
  // The successive first children are the body, the operation, the part Demande and its field
  // Demande, whose value is the text "<D/>".
  EXPECT_EQ(envoye.Fils[0].Fils[0].Fils[0].Fils[0].Texte, "<D/>");
}

TEST(TransportSoap, Soap12SendsTheActionInTheContentTypeAndNoSoapAction) {
  TServeurHttpEssai serveur;
  serveur.Definir("/s", TServeurHttpEssai::Reponse(200, "OK", Enveloppe(true, kReponseInfos),
                                                   "Content-Type: application/soap+xml; charset=utf-8\r\n"));
  // This option alone changes the version: the interface description is the one used for 1.1, and
  // its action template must now end up in the content type.
  auto invocateur =
      TFabriqueInvocateursSoapWinHttp::CreerInvocateur(kInfos, serveur.Url("/s"), nullptr, kOptionTransportSoap12);
  TReponseSoap r = invocateur->Appeler("DemanderInfosDynamiques", {{"Demande", "d", {}, ""}});
  EXPECT_EQ(r.Partie("return")->Champ("Reponse")->Texte, "<InfosDynamiques/> é");
  auto requetes = serveur.Requetes();
  ASSERT_EQ(requetes.size(), 1u);
  EXPECT_EQ(Entete(requetes[0], "Content-Type"),
            "application/soap+xml; charset=\"utf-8\";action=\"urn:InfosDynamiques-InfosDynamiquesPort#"
            "DemanderInfosDynamiques\"");
  // "<absent>" means that the header was not sent at all; an empty value would not be enough here.
  EXPECT_EQ(Entete(requetes[0], "SOAPAction"), "<absent>");
  EXPECT_EQ(platform::LireArbreXml(Corps(requetes[0])).Espace, kEspaceEnveloppeSoap12);
}

TEST(TransportSoap, AnEmptyOrQuotedSoap11ActionIsSentAsIs) {
  struct Cas {
    std::string Modele, Valeur;
  };
  // An empty template must still produce the header, with an empty value. A template that already
  // consists of two quotes must not be quoted again.
  for (const Cas& c : {Cas{"", ""}, Cas{"\"\"", "\"\""}}) {
    SCOPED_TRACE(c.Modele);
    TServeurHttpEssai serveur;
    serveur.Definir("/s", TServeurHttpEssai::Reponse(200, "OK", Enveloppe(false, kReponseInfos),
                                                     "Content-Type: text/xml\r\n"));
    auto invocateur =
        TFabriqueInvocateursSoapWinHttp::CreerInvocateur(TInterfaceSoap{"urn:essai-infos", c.Modele}, serveur.Url("/s"));
    // A call without parts is valid too; only the headers matter in this test.
    invocateur->Appeler("DemanderInfosDynamiques", {});
    const auto requetes = serveur.Requetes();
    ASSERT_EQ(requetes.size(), 1u);
    EXPECT_EQ(Entete(requetes[0], "SOAPAction"), c.Valeur) << requetes[0];
  }
}

TEST(TransportSoap, SoapActionHeaderForms) {
  // An empty action leaves nothing after the colon, not even a space or quotes.
  EXPECT_EQ(TTransportSoapWinHTTP::TexteEntetes(false, "", ""), "Content-Type: text/xml; charset=\"utf-8\"\r\nSOAPAction:\r\n");
  // The caller's headers are appended as given: "A: b" has no line end, and none is added.
  EXPECT_EQ(TTransportSoapWinHTTP::TexteEntetes(false, "\"\"", "A: b"),
            "Content-Type: text/xml; charset=\"utf-8\"\r\nSOAPAction: \"\"\r\nA: b");
  EXPECT_EQ(TTransportSoapWinHTTP::TexteEntetes(false, "urn:a#b", ""),
            "Content-Type: text/xml; charset=\"utf-8\"\r\nSOAPAction: \"urn:a#b\"\r\n");
  // In 1.2 the same action moves into the content type as a parameter, and no SOAPAction line is
  // written.
  EXPECT_EQ(TTransportSoapWinHTTP::TexteEntetes(true, "urn:a#b", ""),
            "Content-Type: application/soap+xml; charset=\"utf-8\";action=\"urn:a#b\"\r\n");
}

TEST(TransportSoap, A500CarryingAFaultReachesTheSoapLayerAsThatFault) {
  TServeurHttpEssai serveur;
  // The status is an error, but the XML body holds a fault, so the caller must receive the
  // service's own code and message instead of an HTTP error.
  serveur.Definir("/s", TServeurHttpEssai::Reponse(500, "Internal Server Error", Enveloppe(false, kFaute11),
                                                   "Content-Type: text/xml; charset=utf-8\r\n"));
  auto invocateur = TFabriqueInvocateursSoapWinHttp::CreerInvocateur(kInfos, serveur.Url("/s"));
  try {
    invocateur->Appeler("DemanderInfosDynamiques", {});
    FAIL();
  } catch (const EFauteSoap& f) {
    EXPECT_EQ(f.Message(), "Clé refusée");
    EXPECT_EQ(f.FaultCode(), "e:Server");
  }
}

TEST(TransportSoap, HttpErrorsThatAreNotFaultsRaiseWithTheirCode) {
  struct Cas {
    int Statut;
    std::string Type, Corps, Message;
  };
  // A non-empty body becomes the message as it stands. The 404 has an empty one, so a sentence is
  // built from the status and the type. The 503 shows that a valid envelope without a fault does
  // not turn an error status into a success.
  const std::vector<Cas> cas = {
      {500, "text/html", "<html><body>Panne</body></html>", "<html><body>Panne</body></html>"},
      // A text/plain answer is never examined, even when it holds a fault.
      {500, "text/plain", Enveloppe(false, kFaute11), Enveloppe(false, kFaute11)},
      {404, "text/xml", "", "Le service SOAP a répondu par l'erreur HTTP 404 (text/xml)."},
      {503, "text/xml", Enveloppe(false, kReponseInfos), Enveloppe(false, kReponseInfos)},
  };
  for (const Cas& c : cas) {
    TServeurHttpEssai serveur;
    serveur.Definir("/s", TServeurHttpEssai::Reponse(c.Statut, "Erreur", c.Corps, "Content-Type: " + c.Type + "\r\n"));
    auto invocateur = TFabriqueInvocateursSoapWinHttp::CreerInvocateur(kInfos, serveur.Url("/s"));
    try {
      invocateur->Appeler("DemanderInfosDynamiques", {});
      FAIL() << c.Statut << " " << c.Type;
    } catch (const EExceptionSoapWinhttp& x) {
      // The status must remain available on the exception, because the message often holds only
      // the body.
      EXPECT_EQ(x.CodeHttp(), c.Statut);
      EXPECT_EQ(x.Message(), c.Message);
    }
  }
}

TEST(TransportSoap, ATextPlainSuccessIsNeverParsed) {
  TServeurHttpEssai serveur;
  // The body is a correct envelope and the status is 200, so the content type is the only reason
  // for the refusal.
  serveur.Definir("/s", TServeurHttpEssai::Reponse(200, "OK", Enveloppe(false, kReponseInfos), "Content-Type: text/plain\r\n"));
  auto invocateur = TFabriqueInvocateursSoapWinHttp::CreerInvocateur(kInfos, serveur.Url("/s"));
  try {
    invocateur->Appeler("DemanderInfosDynamiques", {});
    FAIL();
  } catch (const EExceptionSoapWinhttp&) {
    // The HTTP error type is ruled out first: with a 200 there is no error status to report, so
    // the exception must be of another kind.
    FAIL();
  } catch (const Exception& x) {
    EXPECT_EQ(x.Message(), "La réponse du service SOAP n'est pas un document XML (type \"text/plain\").");
  }
}

TEST(TransportSoap, BadUrlAndUnreachableServerRaiseHttpClientErrors) {
  // A malformed address is rejected by the constructor itself, before any call is made.
  EXPECT_THROW(TTransportSoapWinHTTP("pas une url"), EExceptionWinhttp);
  // Creating the invoker stands outside the assertion: with a well-formed address it must succeed,
  // and the connection failure must surface only in Appeler.
  auto invocateur = TFabriqueInvocateursSoapWinHttp::CreerInvocateur(
      kInfos, "http://127.0.0.1:" + std::to_string(TServeurHttpEssai::PortFerme()) + "/s");
  EXPECT_THROW(invocateur->Appeler("DemanderInfosDynamiques", {}), EExceptionWinhttp);
}

}  // namespace
}  // namespace kc::essai_output_client_soap
