// The variants of the WSDL document: made in one pass, they must read as the
// replacements made type after type, one copy of the document each.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/stream/FluxTexte.h"
#include "webservice/DocumentWsdl.h"
#include "webservice/DocumentsSvcW.h"

namespace essai_webservice_variantes_wsdl {

using namespace kc;

namespace {

using O = TypeOptionGenerationWsdl;

// Serves both as the anchor the encoded variant looks for when it inserts its import, and as a
// piece of kCroisements, so the small document holds the anchor character for character.
const std::string kCommentaireCles = "      <!-- Clés pour désigner des objets KALEIDOCHRONE -->";

// The variant as it was made: each replacement one after the other.
std::string VarianteTypeParType(const TDocumentWsdl& natif, std::string_view version, TypeOptionsGenerationWsdl options,
                                std::vector<std::pair<std::string, std::string>>* typesSimples) {
  const bool soap11 = options.Contient(O::gwSoap11), encode = options.Contient(O::gwEncoded);
  // Replacements are made on this copy, while fragments and type names keep coming from natif. A
  // fragment is therefore searched for as it stood before any rename, and an earlier rename inside
  // it prevents the match.
  std::string t = natif.WsdlComplet();
  RemplacerTout(t, "KcSvcW2014", version);
  const std::string enTete = "                  xmlns:wsoap=\"";
  // For SOAP 1.2 without encoding this rebuilds exactly the text searched for below, so the
  // replacement changes nothing.
  std::string declaration =
      enTete + (soap11 ? "http://schemas.xmlsoap.org/wsdl/soap/" : "http://schemas.xmlsoap.org/wsdl/soap12/") + "\"";
  const std::string litteral = "                    use=\"literal\" />";
  std::string use = litteral;
  if (encode) {
    declaration += "\r\n                  xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\"";
    // The encoding style follows the SOAP version, whereas the soapenc prefix declared above keeps
    // the same namespace for both versions, since the array types refer to it.
    use = std::string("                    use=\"encoded\"\r\n                    encodingStyle=\"") +
          (soap11 ? "http://schemas.xmlsoap.org/soap/encoding/" : "http://www.w3.org/2003/05/soap-encoding") + "\" />";
  }
  RemplacerPremier(t, enTete + "http://schemas.xmlsoap.org/wsdl/soap12/\"", declaration);
  if (use != litteral) RemplacerTout(t, litteral, use);
  if (encode) {
    // Order matters here, because each rename acts on the result of the earlier ones. In document
    // order, kCroisements first turns TTableauPaires into ArrayOfTPaire, then the native
    // ArrayOfTPaire into ArrayOfTEnum, so the part APaires ends as kc:ArrayOfTEnum.
    for (const std::string& nom : natif.TypesComplexes()) {
      const TypeFragmentWsdl& f = natif.GetFragment(nom);
      // A complex type counts as an array when its fragment has maxOccurs; TPaire has none and
      // stays a sequence.
      if (f.Valeur.find("maxOccurs") == std::string::npos) continue;
      // The first type attribute gives the element type. The search is case-sensitive and includes
      // the equals sign and quote, so "complexType name=" does not match.
      const size_t a = f.Valeur.find("type=\"");
      if (a == std::string::npos) continue;
      const size_t b = f.Valeur.find('"', a + 6);
      const std::string element = f.Valeur.substr(a + 6, b - (a + 6));
      // The prefix is dropped for the new name only: kc:TCle gives ArrayOfTCle, while
      // wsdl:arrayType keeps kc:TCle[]. An element type without a colon is used whole.
      const size_t deuxPoints = element.find(':');
      const std::string sansPrefixe = deuxPoints == std::string::npos ? element : element.substr(deuxPoints + 1);
      const std::string nomTableau = "ArrayOf" + sansPrefixe;
      RemplacerPremier(t, f.Valeur,
                       "      <xsd:complexType name=\"" + nomTableau +
                           "\">\r\n        <xsd:complexContent>\r\n          <xsd:restriction base=\"soapenc:Array\">\r\n"
                           "            <xsd:attribute ref=\"soapenc:arrayType\" wsdl:arrayType=\"" +
                           element +
                           "[]\" />\r\n          </xsd:restriction>\r\n        </xsd:complexContent>\r\n"
                           "      </xsd:complexType>\r\n");
      // Both quotes are part of the search, so a longer name starting the same way is left alone,
      // as is an arrayType value, where [] comes before the closing quote.
      RemplacerTout(t, "\"kc:" + nom + "\"", "\"kc:" + nomTableau + "\"");
    }
    // The anchor is put back after the import, so the comment stays in the document.
    RemplacerPremier(t, kCommentaireCles,
                     "      <xsd:import namespace=\"http://schemas.xmlsoap.org/soap/encoding/\" />\r\n" + kCommentaireCles);
  }
  // Runs after the arrays, so the types removed here are looked for in a text whose array types
  // are already rewritten.
  if (options.Contient(O::gwSansTypeSimple)) {
    for (const std::string& nom : natif.TypesSimples()) {
      const TypeFragmentWsdl& f = natif.GetFragment(nom);
      const size_t a = f.Valeur.find("base=\"");
      // Enumerations keep their definition, since replacing them by their base would lose the list
      // of values; TEnum covers this.
      if (a == std::string::npos || f.Valeur.find("enumeration") != std::string::npos) continue;
      const size_t b = f.Valeur.find('"', a + 6);
      const std::string base = f.Valeur.substr(a + 6, b - (a + 6));
      // Removes the four characters of "xsd:", so xsd:unsignedInt gives unsignedInt; a base of
      // four characters or fewer is kept whole.
      const std::string baseSansPrefixe = base.size() > 4 ? base.substr(4) : base;
      // The definition must go before the rename two lines below, which takes the first matching
      // name attribute and would otherwise hit the definition itself.
      RemplacerPremier(t, f.Valeur, "");
      RemplacerTout(t, "\"kc:" + nom + "\"", "\"" + base + "\"");
      // Without encoding, the element TCle of kCroisements becomes unsignedInt, then int once the
      // simple type unsignedInt has its turn. Its type stays xsd:unsignedInt, because only
      // references starting with kc: are replaced.
      RemplacerPremier(t, "name=\"" + nom + "\"", "name=\"" + baseSansPrefixe + "\"");
      if (typesSimples) typesSimples->emplace_back(nom, baseSansPrefixe);
    }
  }
  return t;
}

std::string DocumentNatif() {
  // Reading as UTF-8 matters: the anchor comment contains an accented letter and is compared byte
  // for byte.
  TRessourceTexte ressource(RessourceSvcW("SvcWDocumentWSDL"));
  std::string contenu;
  ressource.LireContenu(contenu, TEncodage::UTF8());
  return contenu;
}

// A small document where the types meet each other: an array of arrays (the
// second array's fragment names the first, renamed before it comes), arrays
// whose new name is the name of an array type before them or after them, a
// simple type whose base is named like another simple type, a reference not
// closed.
const std::string kCroisements =
    "<wsdl:definitions xmlns:wsoap=\"http://schemas.xmlsoap.org/wsdl/soap12/\">\r\n"
    "  <wsdl:types>\r\n"
    "    <xsd:schema>\r\n" +
    kCommentaireCles +
    "\r\n"
    "      <xsd:simpleType name=\"TCle\">\r\n"
    "        <xsd:restriction base=\"xsd:unsignedInt\" />\r\n"
    "      </xsd:simpleType>\r\n"
    "      <xsd:simpleType name=\"unsignedInt\">\r\n"
    "        <xsd:restriction base=\"xsd:int\" />\r\n"
    "      </xsd:simpleType>\r\n"
    "      <xsd:simpleType name=\"TEnum\">\r\n"
    "        <xsd:restriction base=\"xsd:string\">\r\n"
    "          <xsd:enumeration value=\"a\" />\r\n"
    "        </xsd:restriction>\r\n"
    "      </xsd:simpleType>\r\n"
    "      <xsd:complexType name=\"ArrayOfTCle\">\r\n"
    "        <xsd:sequence>\r\n"
    "          <xsd:element name=\"E\" type=\"kc:TEnum\" maxOccurs=\"unbounded\" />\r\n"
    "        </xsd:sequence>\r\n"
    "      </xsd:complexType>\r\n"
    "      <xsd:complexType name=\"TTableauCles\">\r\n"
    "        <xsd:sequence>\r\n"
    "          <xsd:element name=\"TCle\" type=\"kc:TCle\" minOccurs=\"0\" maxOccurs=\"unbounded\" />\r\n"
    "        </xsd:sequence>\r\n"
    "      </xsd:complexType>\r\n"
    "      <xsd:complexType name=\"TTableauTableaux\">\r\n"
    "        <xsd:sequence>\r\n"
    "          <xsd:element name=\"T\" type=\"kc:TTableauCles\" minOccurs=\"0\" maxOccurs=\"unbounded\" />\r\n"
    "        </xsd:sequence>\r\n"
    "      </xsd:complexType>\r\n"
    "      <xsd:complexType name=\"TPaire\">\r\n"
    "        <xsd:sequence>\r\n"
    "          <xsd:element name=\"A\" type=\"kc:TTableauCles\" />\r\n"
    "          <xsd:element name=\"B\" type=\"kc:TCle\" />\r\n"
    "        </xsd:sequence>\r\n"
    "      </xsd:complexType>\r\n"
    "      <xsd:complexType name=\"TTableauPaires\">\r\n"
    "        <xsd:sequence>\r\n"
    "          <xsd:element name=\"P\" type=\"kc:TPaire\" maxOccurs=\"unbounded\" />\r\n"
    "        </xsd:sequence>\r\n"
    "      </xsd:complexType>\r\n"
    "      <xsd:complexType name=\"ArrayOfTPaire\">\r\n"
    "        <xsd:sequence>\r\n"
    "          <xsd:element name=\"Q\" type=\"kc:TEnum\" maxOccurs=\"unbounded\" />\r\n"
    "        </xsd:sequence>\r\n"
    "      </xsd:complexType>\r\n"
    "    </xsd:schema>\r\n"
    "  </wsdl:types>\r\n"
    "  <wsdl:message name=\"Requete\">\r\n"
    "    <wsdl:part name=\"ACles\" type=\"kc:TTableauCles\" />\r\n"
    "    <wsdl:part name=\"APaires\" type=\"kc:TTableauPaires\" />\r\n"
    "    <wsdl:part name=\"ACle\" type=\"kc:TCle\" />\r\n"
    "    <wsdl:part name=\"AUn\" type=\"kc:unsignedInt\" />\r\n"
    "    <wsdl:part name=\"ARien\" type=\"kc:TCle />\r\n"
    "  </wsdl:message>\r\n"
    "</wsdl:definitions>\r\n";

}  // namespace

// Compares CreerWsdlPersonnalise with the slow reference above, on the real document for its full
// content and on kCroisements for the collisions between names.
TEST(VariantesWsdl, OnePassReadsAsTypeAfterType) {
  struct Cas {
    const char* document;
    std::string texte;
  } documents[] = {{"the service's document", DocumentNatif()}, {"types that meet", kCroisements}};
  // The three sets cover encoding under both SOAP versions, and the removal of simple types with
  // and without arrays rewritten before it.
  const TypeOptionsGenerationWsdl variantes[] = {
      {O::gwSoap11, O::gwEncoded}, {O::gwSansTypeSimple}, {O::gwEncoded, O::gwSansTypeSimple}};
  for (const Cas& d : documents) {
    TDocumentWsdl natif;
    natif.SetWsdlComplet(d.texte);
    // With no complex type found, the array loop of the reference would do nothing and the
    // comparison would prove little, so the test stops here.
    ASSERT_FALSE(natif.TypesComplexes().empty()) << d.document;
    for (TypeOptionsGenerationWsdl options : variantes) {
      SCOPED_TRACE(std::string(d.document) + ", encoded " + std::to_string(options.Contient(O::gwEncoded)) +
                   ", without simple types " + std::to_string(options.Contient(O::gwSansTypeSimple)));
      std::vector<std::pair<std::string, std::string>> simples, simplesAttendus;
      const std::string variante = CreerWsdlPersonnalise(natif, "V", options, &simples);
      const std::string attendue = VarianteTypeParType(natif, "V", options, &simplesAttendus);
      // Guards against both sides agreeing only because neither changed the document.
      EXPECT_NE(variante, natif.WsdlComplet());
      // A plain boolean keeps a failure readable: only the variant is printed, not two whole
      // documents.
      EXPECT_TRUE(variante == attendue) << variante;
      // The pairs must also come in the same order, that in which the reference removes the types.
      EXPECT_EQ(simples, simplesAttendus);
    }
  }
}

}  // namespace essai_webservice_variantes_wsdl
