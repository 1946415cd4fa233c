// The query parser's productions of written types: single types, type
// declarations, sequence and item types and the kind tests, each run alone
// on a one-line text, with the type texts and texts of their nodes.

#include <gtest/gtest.h>

#include <string>

#include "tests/webservice/xquery/ParserXQueryEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_xquery_parser_types {

using namespace kc;
using essai_xquery::TParserEssai;
using essai_xquery::VerifierProduction;
using Cas = essai_xquery::TCasProduction;

// Gives a case its production's name and the matching Lire method from one word, so that the two
// cannot disagree.
#define PRODUCTION_XQ_TYPES(nom) #nom, &TParserEssai::Lire##nom

TEST(ParserXQueryTypes, DeclarationsAndSequenceTypes) {
  // The expected position is counted in the word where the reading ended, not in the whole text:
  // "xs:integer*" has eleven characters, hence 12 without counting "as ", and "AS void ( )" ends
  // in its fourth word, hence 2. The type text climbs from child to parent, and SequenceType adds
  // the indicator, "xs:integer" becoming "xs:integer*". A bare item() already reads "item()*", and
  // void() reads "empty". Without "as" the declaration is simply absent and gives 0 with no error;
  // after "as" a type is required, and its lack is an error.
  const Cas cas[] = {
      {PRODUCTION_XQ_TYPES(TypeDeclaration), "as xs:integer*", 12,
       "Racine(TypeDeclaration[xs:integer*](SequenceType[xs:integer*](ItemType[xs:integer](AtomicType[xs:integer]"
       "(QName{xs integer}(NCName{xs} NCName{integer}))) OccurenceIndicator[*])))",
       ""},
      // After the optional indicator's step, the position is in the next word.
      {PRODUCTION_XQ_TYPES(TypeDeclaration), "as item() suite", 1,
       "Racine(TypeDeclaration[item()*](SequenceType[item()*](ItemType[item()*])))", ""},
      {PRODUCTION_XQ_TYPES(TypeDeclaration), "as node() suite", 1,
       "Racine(TypeDeclaration[Node()](SequenceType[Node()](ItemType[Node()](KindTest[Node()](AnyKindTest[Node()])))))",
       ""},
      {PRODUCTION_XQ_TYPES(TypeDeclaration), "AS void ( )", 2, "Racine(TypeDeclaration[empty](SequenceType[empty]))",
       ""},
      {PRODUCTION_XQ_TYPES(TypeDeclaration), "as 1", 0, "Racine",
       "Erreur ligne 1 colonne 4 : SequenceType attendu !\r\n"},
      {PRODUCTION_XQ_TYPES(TypeDeclaration), "as", 0, "Racine", "Erreur ligne 2 colonne 1 : SequenceType attendu !\r\n"},
      {PRODUCTION_XQ_TYPES(TypeDeclaration), "xs:integer", 0, "Racine", ""},
      {PRODUCTION_XQ_TYPES(SequenceType), "xs:string+", 11,
       "Racine(SequenceType[xs:string+](ItemType[xs:string](AtomicType[xs:string](QName{xs string}(NCName{xs} "
       "NCName{string}))) OccurenceIndicator[+]))",
       ""},
      {PRODUCTION_XQ_TYPES(SequenceType), "void x", 0, "Racine", "Erreur ligne 1 colonne 6 : \"(\" attendue !\r\n"},
      {PRODUCTION_XQ_TYPES(SequenceType), "void(x", 0, "Racine", "Erreur ligne 1 colonne 6 : \")\" attendue !\r\n"},
      {PRODUCTION_XQ_TYPES(SingleType), "xs:integer?", 12,
       "Racine(SingleType[xs:integer?](AtomicType[xs:integer](QName{xs integer}(NCName{xs} NCName{integer}))))", ""},
      // Without "?", the position after the step.
      {PRODUCTION_XQ_TYPES(SingleType), "xs:integer suite", 1,
       "Racine(SingleType[xs:integer](AtomicType[xs:integer](QName{xs integer}(NCName{xs} NCName{integer}))))", ""},
      {PRODUCTION_XQ_TYPES(OccurenceIndicator), "?", 2, "Racine(OccurenceIndicator[?])", ""},
      {PRODUCTION_XQ_TYPES(OccurenceIndicator), "+", 2, "Racine(OccurenceIndicator[+])", ""},
      {PRODUCTION_XQ_TYPES(OccurenceIndicator), "x", 0, "Racine", ""},
      // A name followed by "(" is not an atomic type.
      {PRODUCTION_XQ_TYPES(AtomicType), "f(", 0, "Racine", ""},
      {PRODUCTION_XQ_TYPES(ItemType), "item(", 0, "Racine", "Erreur ligne 2 colonne 1 : \")\" attendue !\r\n"},
  };
  for (const Cas& c : cas) VerifierProduction(c);
}

TEST(ParserXQueryTypes, KindTests) {
  // element() and attribute() without arguments stand for the name "*" with a default type,
  // xs:anyType for the first and xs:anySimpleType for the second. A "?" after the type name makes
  // the element nillable. ElementTest puts its description in the type, AttributeTest in the text.
  // A comma commits the test to a type name, so "element(*,)" fails at column 11, on the ")".
  // schema-element and schema-attribute require a name, while document-node and
  // processing-instruction accept empty parentheses. PITest adds "?" to its text when it has an
  // argument, name or string.
  const Cas cas[] = {
      {PRODUCTION_XQ_TYPES(ElementTest), "element(*, xs:string?)", 12,
       "Racine(ElementTest[element * nillable of type xs string](ElementNameOrWildCard[*]{*} TypeName[xs string]{xs "
       "string}(QName{xs string}(NCName{xs} NCName{string}))))",
       ""},
      {PRODUCTION_XQ_TYPES(ElementTest), "element()", 10, "Racine(ElementTest[element * of type xs:anyType])", ""},
      {PRODUCTION_XQ_TYPES(ElementTest), "element(", 0, "Racine", "Erreur ligne 2 colonne 1 : \")\" attendue !\r\n"},
      {PRODUCTION_XQ_TYPES(ElementTest), "element(*,)", 0, "Racine",
       "Erreur ligne 1 colonne 11 : TypeName bien formé attendu !\r\n"},
      {PRODUCTION_XQ_TYPES(AttributeTest), "attribute()", 12,
       "Racine(AttributeTest{attribute * of type xs:anySimpleType})", ""},
      {PRODUCTION_XQ_TYPES(AttributeTest), "attribute(id,xs:ID)", 20,
       "Racine(AttributeTest{attribute id of type xs ID}(AttribNameOrWildcard{id}(AttributeName{id}(QName{id}"
       "(NCName{id}))) TypeName[xs ID]{xs ID}(QName{xs ID}(NCName{xs} NCName{ID}))))",
       ""},
      {PRODUCTION_XQ_TYPES(AttributeTest), "attribute(*,)", 0, "Racine",
       "Erreur ligne 1 colonne 13 : TypeName bien formé attendu !\r\n"},
      {PRODUCTION_XQ_TYPES(AttributeTest), "attribute x", 0, "Racine", "Erreur ligne 1 colonne 11 : \"(\" attendue !\r\n"},
      {PRODUCTION_XQ_TYPES(DocumentTest), "document-node(element(a))", 26,
       "Racine(DocumentTest(ElementTest[element  of type xs:anyType](ElementNameOrWildCard{a}(ElementName{a}(QName{a}"
       "(NCName{a}))))))",
       ""},
      {PRODUCTION_XQ_TYPES(DocumentTest), "document-node()", 16, "Racine(DocumentTest)", ""},
      {PRODUCTION_XQ_TYPES(SchemaElementTest), "schema-element(a)", 18,
       "Racine(SchemaElementTest[element ](ElementDeclaration{a}(ElementName{a}(QName{a}(NCName{a})))))", ""},
      {PRODUCTION_XQ_TYPES(SchemaElementTest), "schema-element()", 0, "Racine",
       "Erreur ligne 1 colonne 16 : ElementDeclaration bien formée attendue !\r\n"},
      {PRODUCTION_XQ_TYPES(SchemaAttributeTest), "schema-attribute(b)", 20,
       "Racine(SchemaAttributeTest(AttributeDeclaration{b}(AttributeName{b}(QName{b}(NCName{b})))))", ""},
      {PRODUCTION_XQ_TYPES(SchemaAttributeTest), "schema-attribute()", 0, "Racine",
       "Erreur ligne 1 colonne 18 : AttributeDeclaration bien formée attendue !\r\n"},
      {PRODUCTION_XQ_TYPES(PITest), "processing-instruction(cible)", 30,
       "Racine(PITest{processing-instruction?}(NCName{cible}))", ""},
      {PRODUCTION_XQ_TYPES(PITest), "processing-instruction('c')", 28,
       "Racine(PITest{processing-instruction?}(StringLiteral[xs:string]{'c'}))", ""},
      {PRODUCTION_XQ_TYPES(PITest), "processing-instruction()", 25, "Racine(PITest{processing-instruction})", ""},
      {PRODUCTION_XQ_TYPES(KindTest), "text()", 7, "Racine(KindTest(TextTest{texte}))", ""},
      {PRODUCTION_XQ_TYPES(KindTest), "comment()", 10, "Racine(KindTest(CommentTest{comment}))", ""},
      {PRODUCTION_XQ_TYPES(KindTest), "node()", 7, "Racine(KindTest[Node()](AnyKindTest[Node()]))", ""},
      {PRODUCTION_XQ_TYPES(KindTest), "node x", 0, "Racine", "Erreur ligne 1 colonne 6 : \"(\" attendue !\r\n"},
      {PRODUCTION_XQ_TYPES(KindTest), "xs:integer", 0, "Racine", ""},
  };
  // KindTest gives 0 without an error on "xs:integer", which leaves ItemType free to read it as an
  // atomic type. "node x" is an error instead, because the word "node" has already settled the
  // choice and "(" must follow.
  for (const Cas& c : cas) VerifierProduction(c);
}

#undef PRODUCTION_XQ_TYPES

}  // namespace essai_webservice_xquery_parser_types
