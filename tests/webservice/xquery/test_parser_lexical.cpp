// The query parser's lexical productions: literals, names, references and
// content characters, each run alone on a one-line text.

#include <gtest/gtest.h>

#include <string>

#include "tests/webservice/xquery/ParserXQueryEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_xquery_parser_lexical {

using namespace kc;
using kc::essai_xquery::ResumeNoeud;
using kc::essai_xquery::TParserEssai;

using essai_xquery::FProduction;
using essai_xquery::VerifierProduction;
using Cas = essai_xquery::TCasProduction;

// Expands to the first two fields of a case, the production's name and the pointer to its method:
// StringLiteral gives "StringLiteral" and &TParserEssai::LireStringLiteral. The text, the expected
// position, the summary of the tree and the error lines follow.
#define PRODUCTION_XQ_LEX(nom) #nom, &TParserEssai::Lire##nom

TEST(ParserXQueryLexical, StringAndUriLiterals) {
  // In the summary a node shows its type in brackets, its text in braces and its children in
  // parentheses. The text is kept as written, outer and doubled quotes included: 'it''s' has seven
  // characters, hence 8. A reference inside the literal becomes a child. A text that does not open
  // with a quote gives 0 without an error, so another production can be tried; once the quote is
  // open, a fault is recorded and the root gets no child.
  const Cas cas[] = {
      {PRODUCTION_XQ_LEX(StringLiteral), "\"1.0\"", 6, "Racine(StringLiteral[xs:string]{\"1.0\"})", ""},
      {PRODUCTION_XQ_LEX(StringLiteral), "'it''s'", 8, "Racine(StringLiteral[xs:string]{'it''s'})", ""},
      {PRODUCTION_XQ_LEX(StringLiteral), "\"a\"\"b\" c", 7, "Racine(StringLiteral[xs:string]{\"a\"\"b\"})", ""},
      {PRODUCTION_XQ_LEX(StringLiteral), "'dit \"oui\"'", 7, "Racine(StringLiteral[xs:string]{'dit \"oui\"'})", ""},
      // Over three words of its line, with an entity reference as a child.
      {PRODUCTION_XQ_LEX(StringLiteral), "\"a &lt; b\"", 3,
       "Racine(StringLiteral[xs:string]{\"a &lt; b\"}(PredefinedEntityRef{&lt}))", ""},
      {PRODUCTION_XQ_LEX(StringLiteral), "\"a&#65;b\"", 10, "Racine(StringLiteral[xs:string]{\"a&#65;b\"}(CharRef{&#65;}))",
       ""},
      {PRODUCTION_XQ_LEX(StringLiteral), "abc", 0, "Racine", ""},
      // Not closed on its line, or before the end of the text.
      {PRODUCTION_XQ_LEX(StringLiteral), "\"abc\ndef\"", 0, "Racine", "Erreur ligne 2 colonne 1 : '\"' attendue !\r\n"},
      {PRODUCTION_XQ_LEX(StringLiteral), "'abc", 0, "Racine", "Erreur ligne 2 colonne 1 : \"'\" attendue !\r\n"},
      {PRODUCTION_XQ_LEX(StringLiteral), "\"x&y\"", 0, "Racine",
       "Erreur ligne 1 colonne 4 : \"lt\" ou \"gt\" ou \"amp\" ou \"quot\" ou \"apos\" attendu !\r\n"},
      {PRODUCTION_XQ_LEX(URILiteral), "\"http://x\"", 11,
       "Racine(URILiteral[xs:AnyURI]{\"http://x\"}(StringLiteral[xs:string]{\"http://x\"}))", ""},
      {PRODUCTION_XQ_LEX(URILiteral), "http", 0, "Racine", ""},
  };
  for (const Cas& c : cas) VerifierProduction(c);
}

TEST(ParserXQueryLexical, Names) {
  // A name cannot start with a digit or "é", though both may follow: the nine characters of
  // "_a1.b$=!é" are taken, and the "-" stops the reading at 10. PITarget refuses the leading "_"
  // that NCName accepts. QName joins its parts with a blank in its text and keeps each as a child.
  // After "xs:" a second part is required, so its absence is an error at column 4 and not a plain
  // 0.
  const Cas cas[] = {
      {PRODUCTION_XQ_LEX(QName), "xs:integer", 11, "Racine(QName{xs integer}(NCName{xs} NCName{integer}))", ""},
      {PRODUCTION_XQ_LEX(QName), "a)", 2, "Racine(QName{a}(NCName{a}))", ""},
      {PRODUCTION_XQ_LEX(QName), "xs:", 0, "Racine", "Erreur ligne 1 colonne 4 : NCName attendu !\r\n"},
      {PRODUCTION_XQ_LEX(QName), "xs:1", 0, "Racine", "Erreur ligne 1 colonne 4 : NCName attendu !\r\n"},
      {PRODUCTION_XQ_LEX(NCName), "_a1.b$=!é-x", 10, "Racine(NCName{_a1.b$=!é})", ""},
      {PRODUCTION_XQ_LEX(NCName), "Zé(", 3, "Racine(NCName{Zé})", ""},
      {PRODUCTION_XQ_LEX(NCName), "1abc", 0, "Racine", ""},
      {PRODUCTION_XQ_LEX(NCName), "-a", 0, "Racine", ""},
      {PRODUCTION_XQ_LEX(NCName), "éa", 0, "Racine", ""},
      {PRODUCTION_XQ_LEX(VarName), "x:y)", 4, "Racine(VarName{x y}(QName{x y}(NCName{x} NCName{y})))", ""},
      {PRODUCTION_XQ_LEX(PITarget), "cible?>", 6, "Racine(PITarget{cible})", ""},
      {PRODUCTION_XQ_LEX(PITarget), "_cible", 0, "Racine", ""},
      {PRODUCTION_XQ_LEX(ValidationMode), "LAX", 4, "Racine(ValidationMode{LAX})", ""},
      {PRODUCTION_XQ_LEX(ValidationMode), "strict}", 7, "Racine(ValidationMode{strict})", ""},
      {PRODUCTION_XQ_LEX(ValidationMode), "skip", 0, "Racine", ""},
  };
  for (const Cas& c : cas) VerifierProduction(c);
}

TEST(ParserXQueryLexical, ReferencesEscapesAndContentCharacters) {
  // Entity names match in any case, but hexadecimal letters only as capitals: "4A" passes, while
  // "4a" stops at column 4, where ";" is expected. PredefinedEntityRef leaves "&#" to CharRef with
  // 0 and no error, whereas an unknown name such as "nbsp" is an error. A content character is
  // taken whole: the emoji is two UTF-16 units, hence 3, where "é" gives 2.
  const Cas cas[] = {
      {PRODUCTION_XQ_LEX(PredefinedEntityRef), "&amp;", 6, "Racine(PredefinedEntityRef{&amp})", ""},
      {PRODUCTION_XQ_LEX(PredefinedEntityRef), "&QUOT;x", 7, "Racine(PredefinedEntityRef{&QUOT})", ""},
      {PRODUCTION_XQ_LEX(PredefinedEntityRef), "&gt", 0, "Racine", "Erreur ligne 1 colonne 4 : \";\" attendu !\r\n"},
      {PRODUCTION_XQ_LEX(PredefinedEntityRef), "&nbsp;", 0, "Racine",
       "Erreur ligne 1 colonne 2 : \"lt\" ou \"gt\" ou \"amp\" ou \"quot\" ou \"apos\" attendu !\r\n"},
      {PRODUCTION_XQ_LEX(PredefinedEntityRef), "&#65;", 0, "Racine", ""},  // a character reference
      {PRODUCTION_XQ_LEX(CharRef), "&#65;", 6, "Racine(CharRef{&#65;})", ""},
      {PRODUCTION_XQ_LEX(CharRef), "&#4A;", 6, "Racine(CharRef{&#4A;})", ""},
      {PRODUCTION_XQ_LEX(CharRef), "&#;", 0, "Racine",
       "Erreur ligne 1 colonne 3 : un entier ou un hexadecimal est attendu !\r\n"},
      {PRODUCTION_XQ_LEX(CharRef), "&#4a;", 0, "Racine", "Erreur ligne 1 colonne 4 : \";\" attendu !\r\n"},
      {PRODUCTION_XQ_LEX(CharRef), "&lt;", 0, "Racine", ""},
      {PRODUCTION_XQ_LEX(EscapeQuot), "\"\"x", 3, "Racine(EscapeQuot{\"\"})", ""},
      {PRODUCTION_XQ_LEX(EscapeQuot), "\"x", 0, "Racine", ""},
      {PRODUCTION_XQ_LEX(EscapeAPos), "''", 3, "Racine(EscapeAPos{''})", ""},
      {PRODUCTION_XQ_LEX(ElementContentChar), "ab", 2, "Racine(ElementContentChar{a})", ""},
      {PRODUCTION_XQ_LEX(ElementContentChar), "é", 2, "Racine(ElementContentChar{é})", ""},
      {PRODUCTION_XQ_LEX(ElementContentChar), "\xF0\x9F\x98\x80!", 3, "Racine(ElementContentChar{\xF0\x9F\x98\x80})", ""},
      {PRODUCTION_XQ_LEX(ElementContentChar), "\"", 2, "Racine(ElementContentChar{\"})", ""},
      {PRODUCTION_XQ_LEX(QuotAttrContentChar), "'", 2, "Racine(QuotAttrContentChar{'})", ""},
      {PRODUCTION_XQ_LEX(QuotAttrContentChar), "\"", 0, "Racine", ""},
      {PRODUCTION_XQ_LEX(APosAttrContentChar), "\"", 2, "Racine(APosAttrContentChar{\"})", ""},
      {PRODUCTION_XQ_LEX(APosAttrContentChar), "'", 0, "Racine", ""},
  };
  for (const Cas& c : cas) VerifierProduction(c);
  // The characters that no content character takes.
  for (const char* exclu : {"&", "<", "{", "}"}) {
    for (FProduction f : {&TParserEssai::LireElementContentChar, &TParserEssai::LireQuotAttrContentChar,
                          &TParserEssai::LireAPosAttrContentChar}) {
      // A new parser for each pair, so that a node or an error left by one production cannot
      // change the result of the next.
      TParserEssai p;
      p.Charger(exclu);
      EXPECT_EQ((p.*f)(1, p.FRacine), 0) << exclu;
      EXPECT_EQ(p.FRacine->NombreFils(), 0) << exclu;
    }
  }
}

TEST(ParserXQueryLexical, NodesCarryTheLineAndColumnOfTheirStart) {
  TParserEssai p;
  p.Charger("x\n  \"a b\" xs:integer");
  ASSERT_EQ(p.ContinuerMot(2), 1);
  // The literal covers two words, and the position returned belongs to the second, whose two
  // characters end at 3. ContinuerMot then has to move to "xs:integer" before the name is read.
  const int32_t r = p.LireStringLiteral(1, p.FRacine);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(p.MotCourant(), "b\"");
  ASSERT_EQ(p.ContinuerMot(r), 1);
  EXPECT_EQ(p.LireQName(1, p.FRacine), 11);
  ASSERT_EQ(p.FRacine->NombreFils(), 2);
  Intf<IElementParserXQuery> chaine = p.FRacine->GetFils(0);
  EXPECT_EQ(chaine->GetTexte(), "\"a b\"");
  // Nodes count lines from 0 and columns from 1. The column is that of the opening quote, after
  // two blanks, and not where the reading ended. The name starts at 9, and "integer" three
  // characters further, at 12.
  EXPECT_EQ(chaine->GetLigne(), 1);
  EXPECT_EQ(chaine->GetColonne(), 3);
  Intf<IElementParserXQuery> nom = p.FRacine->GetFils(1);
  EXPECT_EQ(nom->GetLigne(), 1);
  EXPECT_EQ(nom->GetColonne(), 9);
  EXPECT_EQ(nom->GetFils(1)->GetColonne(), 12);  // "integer"
}

#undef PRODUCTION_XQ_LEX

}  // namespace essai_webservice_xquery_parser_lexical
