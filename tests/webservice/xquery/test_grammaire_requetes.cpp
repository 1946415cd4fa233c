// Whole query files through Analyse: the module and its prolog, the
// expressions, paths and constructors read together, with their trees,
// static types and the exact error lines; what the declarations leave in the
// environment; the declarations that give up and put the position back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/webservice/xquery/GrammaireXQueryEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_xquery_grammaire_requetes {

using namespace kc;
using essai_xquery::Squelette;
using essai_xquery::TParserGrammaire;

// Each case pairs a query text with the skeleton of its tree and the error lines it must leave,
// and the loop over the table checks both on a parser of its own. The other tests of this group
// stop short of the tree: they read the lists that declarations fill, or load a text with Charger
// and call one production directly, looking at its return value, the current word and the
// position. The fields are filled by position from adjacent string literals, so a lost comma joins
// two of them silently and shifts the rest.
struct Cas {
  // A bare expression is not accepted as a query: "1 + 2" is refused with "requête attendue". An
  // expression under test therefore sits in the return clause of a small for, as in "for $a in (1)
  // return 1 * 2 * 3", and its tree appears as the last child of the FLWORExpr.
  const char* requete;
  // A node is written as its name, then its static type in square brackets, its text in braces and
  // its children in parentheses, each part left out when empty. Thus NumericLiteral[xs:integer]{1}
  // is a leaf of type xs:integer with the text 1. A refused query leaves the bare "Module", since
  // a partly built tree is not kept.
  const char* arbre;    // Squelette of the root afterwards
  // The innermost error comes first, followed by a line from each enclosing production that fails
  // in turn, so the order matters as much as the wording. The field must be present even when no
  // error is expected: the loop dereferences it, and a field left out of the initialiser would be
  // a null pointer. Every line ends with "\r\n", including the breaks inside the longer messages.
  const char* message;  // the error lines, without the report's frame
};

// Keywords in any case, the encoding, the prolog's declarations, FLWOR
// clauses, operators and their types, paths, direct constructors, and the
// errors with the lines of the productions that unwind after them.
TEST(GrammaireXQueryRequetes, QueriesGiveTheirTreeTypesAndMessages) {
  // Positions are counted from 1. In "for $x in (1) for $x in (2)" the second name stands at
  // column 20, where the duplicate is reported, while the enclosing productions report column 19,
  // the "$" before it. Lines given as "ligne 2 colonne 1" for a one-line query mean that the text
  // was used up. Types are built as text: $x over (1, 2) gets "xs:integer,xs:integer", a
  // typeswitch joins its branches with "|", and "$x union $x" keeps both sides as
  // (xs:integer|xs:integer)+. Blanks inside a literal shrink to one, so "a   b" becomes "a b".
  const Cas cas[] = {
      {"xquery version \"1.0\"; for $x in (1, 2) return $x",
       "Module(VersionDecl(StringLiteral[xs:string]{\"1.0\"}) MainModule(Prolog QueryBody[xs:integer,xs:integer](Expr[xs:integer,xs:integer](FLWORExpr[xs:integer,xs:integer](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer,xs:integer]{1 2}(Expr[xs:integer,xs:integer]{1 2}(NumericLiteral[xs:integer]{1} NumericLiteral[xs:integer]{2}))) VarRef[xs:integer,xs:integer]{$x}(QName{x}(NCName{x})))))))",
       ""},
      {"XQUERY VERSION '1.0' ENCODING 'x' ; FOR $x IN (1) RETURN $x",
       "Module(VersionDecl(StringLiteral[xs:string]{'1.0'} StringLiteral[xs:string]{'x'}) MainModule(Prolog QueryBody[xs:integer](Expr[xs:integer](FLWORExpr[xs:integer](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) VarRef[xs:integer]{$x}(QName{x}(NCName{x})))))))",
       ""},
      {"xquery version 1.0; for $x in (1) return $x",
       "Module",
       "Erreur ligne 1 colonne 16 : StringLiteral attendu !\r\n"},
      {"declare\n"
      "default\n"
      "order empty least;\n"
      "for $x in (1) return $x",
       "Module(MainModule(Prolog(Setter(EmptyOrderDecl)) QueryBody[xs:integer](Expr[xs:integer](FLWORExpr[xs:integer](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) VarRef[xs:integer]{$x}(QName{x}(NCName{x})))))))",
       ""},
      {"import\n"
      "module namespace m = \"urn:m\";\n"
      "for $x in (1) return $x",
       "Module(MainModule(Prolog(Import(ModuleImport(NCName{m} URILiteral[xs:AnyURI]{\"urn:m\"}(StringLiteral[xs:string]{\"urn:m\"})))) QueryBody[xs:integer](Expr[xs:integer](FLWORExpr[xs:integer](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) VarRef[xs:integer]{$x}(QName{x}(NCName{x})))))))",
       ""},
      {"declare default function namespace \"urn:f\"; for $x in (1) return $x",
       "Module(MainModule(Prolog(DefaultNameSpaceDecl(URILiteral[xs:AnyURI]{\"urn:f\"}(StringLiteral[xs:string]{\"urn:f\"}))) QueryBody[xs:integer](Expr[xs:integer](FLWORExpr[xs:integer](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) VarRef[xs:integer]{$x}(QName{x}(NCName{x})))))))",
       ""},
      {"declare variable $v external; for $x in (1) return $x",
       "Module",
       "Erreur ligne 1 colonne 19 : La variable déclarée $v n'a pas de type !\r\n"
      "Erreur ligne 1 colonne 21 : MainModule ou LibraryModule attendu !\r\n"},
      {"1 + 2",
       "Module",
       "Erreur ligne 1 colonne 1 : requête attendue !\r\n"
      "Erreur ligne 2 colonne 1 : QueryBody attendu !\r\n"
      "Erreur ligne 2 colonne 1 : MainModule ou LibraryModule attendu !\r\n"},
      {"declare function local:f($a as xs:decimal) as xs:string {\"x\"};\n"
      "declare function local:f($b as xs:decimal) as xs:string {\"y\"}; for $x in (1) return $x",
       "Module",
       "Erreur ligne 2 colonne 18 : \"local:f\" function déjà déclarée !\r\n"
      "Erreur ligne 2 colonne 18 : MainModule ou LibraryModule attendu !\r\n"},
      {"declare function local:f($a as xs:decimal) as xs:string {\"x\"}; for $x in (1) return local:f('a')",
       "Module",
       "Erreur ligne 1 colonne 85 : \"local:f\" fonction locale non déclarée !\r\n"
      "Erreur ligne 1 colonne 85 : ExprSingle bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 85 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 85 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 85 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $x in (1) return local:g(1)",
       "Module",
       "Erreur ligne 1 colonne 22 : \"local:g\" fonction locale non déclarée !\r\n"
      "Erreur ligne 1 colonne 22 : ExprSingle bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 22 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 22 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 22 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $x in (1) for $x in (2) return $x",
       "Module",
       "Erreur ligne 1 colonne 20 : \"x\" variable déjà déclarée !\r\n"
      "Erreur ligne 1 colonne 19 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 19 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 19 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $a in (1) return if ($a) 1",
       "Module",
       "Erreur ligne 1 colonne 30 : \"then\" attendu !\r\n"
      "Erreur ligne 1 colonne 30 : ExprSingle bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 30 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 30 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 30 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $a in (1) return $a or $a",
       "Module",
       "Erreur ligne 1 colonne 22 : La première expression n'est pas de type : xs:boolean !\r\n"
      "Erreur ligne 2 colonne 1 : ExprSingle bien formée attendue !\r\n"
      "Erreur ligne 2 colonne 1 : Expr bien formée attendue !\r\n"
      "Erreur ligne 2 colonne 1 : QueryBody attendu !\r\n"
      "Erreur ligne 2 colonne 1 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $a in (1) return 1 + 'a'",
       "Module",
       "Erreur ligne 1 colonne 22 : le type de la première expression et/ou de la seconde\r\n"
      " n'est/ne sont pas un/des type(s) d'argument(s) d'opérateur arithmétique. !\r\n"
      "Erreur ligne 2 colonne 1 : ExprSingle bien formée attendue !\r\n"
      "Erreur ligne 2 colonne 1 : Expr bien formée attendue !\r\n"
      "Erreur ligne 2 colonne 1 : QueryBody attendu !\r\n"
      "Erreur ligne 2 colonne 1 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $a in (1) return 1 * 2 * 3",
       "Module(MainModule(Prolog QueryBody[xs:integer](Expr[xs:integer](FLWORExpr[xs:integer](ForClause(QName{a}(NCName{a}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) MultiplicativeExpr[xs:integer]{1}(NumericLiteral[xs:integer]{1} NumericLiteral[xs:integer]{2} NumericLiteral[xs:integer]{3}))))))",
       ""},
      {"for $a in (1) let $b := 2 return $a <= $b",
       "Module(MainModule(Prolog QueryBody[xs:boolean](Expr[xs:boolean](FLWORExpr[xs:boolean](ForClause(QName{a}(NCName{a}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) LetClause(QName{b}(NCName{b}) NumericLiteral[xs:integer]{2}) ComparisonExpr[xs:boolean](VarRef[xs:integer]{$a}(QName{a}(NCName{a})) GeneralComp VarRef[xs:integer]{$b}(QName{b}(NCName{b}))))))))",
       ""},
      {"for $a in (1) let $b := 2 return $a le $b",
       "Module(MainModule(Prolog QueryBody[xs:boolean](Expr[xs:boolean](FLWORExpr[xs:boolean](ForClause(QName{a}(NCName{a}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) LetClause(QName{b}(NCName{b}) NumericLiteral[xs:integer]{2}) ComparisonExpr[xs:boolean](VarRef[xs:integer]{$a}(QName{a}(NCName{a})) ValueComp VarRef[xs:integer]{$b}(QName{b}(NCName{b}))))))))",
       ""},
      {"for $a in (1) return some $x in (1) satisfies $x",
       "Module",
       "Erreur ligne 1 colonne 47 : L'expression n'est pas de type 'xs:boolean' !\r\n"
      "Erreur ligne 2 colonne 1 : ExprSingle bien formée attendue !\r\n"
      "Erreur ligne 2 colonne 1 : Expr bien formée attendue !\r\n"
      "Erreur ligne 2 colonne 1 : QueryBody attendu !\r\n"
      "Erreur ligne 2 colonne 1 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $a in (1) return $y",
       "Module",
       "Erreur ligne 1 colonne 23 : \"y\" variable non déclarée !\r\n"
      "Erreur ligne 1 colonne 22 : ExprSingle bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 22 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 22 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 22 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $a in (1) return <a/>",
       "Module(MainModule(Prolog QueryBody(Expr(FLWORExpr(ForClause(QName{a}(NCName{a}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) DirElemConstructor(QName{a}(NCName{a}) DirAttributeList))))))",
       ""},
      {"for $a in (1) return ()",
       "Module",
       "Erreur ligne 1 colonne 1 : Type rencontré empty !\r\n"
      "Erreur ligne 2 colonne 1 : Expr bien formée attendue !\r\n"
      "Erreur ligne 2 colonne 1 : QueryBody attendu !\r\n"
      "Erreur ligne 2 colonne 1 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $a in (1) return (2)",
       "Module(MainModule(Prolog QueryBody[xs:integer](Expr[xs:integer](FLWORExpr[xs:integer](ForClause(QName{a}(NCName{a}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) ParenthesizedExpr[xs:integer]{2}(Expr[xs:integer]{2}(NumericLiteral[xs:integer]{2})))))))",
       ""},
      {"declare variable $x := 1; declare variable $x := 2; for $a in (1) return $a",
       "Module",
       "Erreur ligne 1 colonne 45 : \"x\" variable déjà déclarée !\r\n"
      "Erreur ligne 1 colonne 44 : MainModule ou LibraryModule attendu !\r\n"},
      {"declare namespace a = \"u\"; declare ordering ordered; for $a in (1) return $a",
       "Module(MainModule(Prolog(NameSpaceDecl(NCName{a} URILiteral[xs:AnyURI]{\"u\"}(StringLiteral[xs:string]{\"u\"})) Setter(OrderingModeDecl)) QueryBody[xs:integer](Expr[xs:integer](FLWORExpr[xs:integer](ForClause(QName{a}(NCName{a}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) VarRef[xs:integer]{$a}(QName{a}(NCName{a})))))))",
       ""},
      {"declare namespace a = \"u\" for $a in (1) return $a",
       "Module",
       "Erreur ligne 1 colonne 27 : \";\" attendu !\r\n"
      "Erreur ligne 1 colonne 27 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $a in (1) order stable by $a return $a",
       "Module",
       "Erreur ligne 1 colonne 21 : \"by\" attendu !\r\n"
      "Erreur ligne 1 colonne 21 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 21 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 21 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $a in (1) stable order $a return $a",
       "Module",
       "Erreur ligne 1 colonne 28 : \"by\" attendu !\r\n"
      "Erreur ligne 1 colonne 28 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 28 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 28 : MainModule ou LibraryModule attendu !\r\n"},
      {"declare namespace a = \"u\";\n"
      "declare namespace a = \"v\"; for $x in (1) return $x",
       "Module",
       "Erreur ligne 2 colonne 19 : \"a\"  : NameSpace déjà déclaré !\r\n"
      "Erreur ligne 2 colonne 19 : MainModule ou LibraryModule attendu !\r\n"},
      {"module namespace m = \"urn:m\"; declare variable $v := 1;",
       "Module",
       "Erreur ligne 1 colonne 1 : requête attendue !\r\n"
      "Erreur ligne 1 colonne 8 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 8 : MainModule ou LibraryModule attendu !\r\n"},
      {"xquery version \"1.0\" encoding \"utf-8\"; declare boundary-space strip; declare default collation \"c\"; declare ordering unordered; declare copy-namespaces preserve, inherit; import schema namespace s = \"urn:s\" at \"a\", \"b\"; import module \"urn:m\"; declare default element namespace \"urn:e\"; declare variable $v as xs:integer external; declare option o \"x\"; for $x in (1) return $x",
       "Module(VersionDecl(StringLiteral[xs:string]{\"1.0\"} StringLiteral[xs:string]{\"utf-8\"}) MainModule(Prolog(Setter(BoundarySpaceDecl) Setter(DefaultCollationDecl(URILiteral[xs:AnyURI]{\"c\"}(StringLiteral[xs:string]{\"c\"}))) Setter(OrderingModeDecl) Setter(CopyNameSpaceDecl(PreserveMode InheritMode)) Import(SchemaImport(SchemaPrefix(NCName{s}) URILiteral[xs:AnyURI]{\"urn:s\"}(StringLiteral[xs:string]{\"urn:s\"}) URILiteral[xs:AnyURI]{\"a\"}(StringLiteral[xs:string]{\"a\"}) URILiteral[xs:AnyURI]{\"b\"}(StringLiteral[xs:string]{\"b\"}))) Import(ModuleImport(URILiteral[xs:AnyURI]{\"urn:m\"}(StringLiteral[xs:string]{\"urn:m\"}))) DefaultNameSpaceDecl(URILiteral[xs:AnyURI]{\"urn:e\"}(StringLiteral[xs:string]{\"urn:e\"})) VarDecl(QName{v}(NCName{v}) TypeDeclaration[xs:integer](SequenceType[xs:integer](ItemType[xs:integer](AtomicType[xs:integer](QName{xs integer}(NCName{xs} NCName{integer})))))) OptionDecl(QName{o}(NCName{o}) StringLiteral[xs:string]{\"x\"})) QueryBody[xs:integer](Expr[xs:integer](FLWORExpr[xs:integer](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) VarRef[xs:integer]{$x}(QName{x}(NCName{x})))))))",
       ""},
      {"declare function local:f($a, $b as xs:string) {$a}; for $x in (1) return $x",
       "Module(MainModule(Prolog(FunctionDecl(QName{local f}(NCName{local} NCName{f}) ParamList(Param[item()*](QName{a}(NCName{a})) Param[xs:string](QName{b}(NCName{b}) TypeDeclaration[xs:string](SequenceType[xs:string](ItemType[xs:string](AtomicType[xs:string](QName{xs string}(NCName{xs} NCName{string}))))))) EnclosedExpr[item()*](Expr[item()*]{$a}(VarRef[item()*]{$a}(QName{a}(NCName{a})))))) QueryBody[xs:integer](Expr[xs:integer](FLWORExpr[xs:integer](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) VarRef[xs:integer]{$x}(QName{x}(NCName{x})))))))",
       ""},
      {"declare function local:f($a as xs:integer) as xs:string {$a}; for $x in (1) return $x",
       "Module",
       "Erreur ligne 1 colonne 57 : La valeur retournée de l'expression\r\n"
      "ne correspond pas à celui déclaré\r\n"
      " pour la fonction !\r\n"
      "Erreur ligne 1 colonne 18 : MainModule ou LibraryModule attendu !\r\n"},
      {"declare default order least; for $x in (1) return $x",
       "Module",
       "Erreur ligne 1 colonne 23 : \"empty\" attendu !\r\n"
      "Erreur ligne 1 colonne 23 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $x at $i in (1, 2) where $i = 1 order by $x descending empty greatest return $x",
       "Module(MainModule(Prolog QueryBody[xs:integer,xs:integer](Expr[xs:integer,xs:integer](FLWORExpr[xs:integer,xs:integer](ForClause(QName{x}(NCName{x}) PositionVar[xs:integer](QName{i}(NCName{i})) ParenthesizedExpr[xs:integer,xs:integer]{1 2}(Expr[xs:integer,xs:integer]{1 2}(NumericLiteral[xs:integer]{1} NumericLiteral[xs:integer]{2}))) WhereClause(ComparisonExpr[xs:boolean](VarRef[xs:integer]{$i}(QName{i}(NCName{i})) GeneralComp NumericLiteral[xs:integer]{1})) OrderByClause(OrderSpecListe(VarRef[xs:integer,xs:integer]{$x}(QName{x}(NCName{x})) OrderModifier)) VarRef[xs:integer,xs:integer]{$x}(QName{x}(NCName{x})))))))",
       ""},
      {"for $x in (1) let $y as xs:string := 1 return $y",
       "Module",
       "Erreur ligne 1 colonne 38 : Le type de l'expression n'est pas \r\n"
      " un sous type de xs:string !\r\n"
      "Erreur ligne 1 colonne 40 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 40 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 40 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $x in (1) where $x return $x",
       "Module",
       "Erreur ligne 1 colonne 21 : le type de l'expression n'est pas : 'xs:boolean' !\r\n"
      "Erreur ligne 1 colonne 24 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 24 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 24 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $x in (1) return typeswitch ($x) case $i as xs:integer return 1 case xs:string return 'a' default $d return 2.5",
       "Module(MainModule(Prolog QueryBody[xs:integer|xs:string|xs:decimal](Expr[xs:integer|xs:string|xs:decimal](FLWORExpr[xs:integer|xs:string|xs:decimal](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) TypeSwitchExpr[xs:integer|xs:string|xs:decimal](Expr[xs:integer]{$x}(VarRef[xs:integer]{$x}(QName{x}(NCName{x}))) CaseClause[xs:integer](QName{i}(NCName{i}) SequenceType[xs:integer](ItemType[xs:integer](AtomicType[xs:integer](QName{xs integer}(NCName{xs} NCName{integer})))) NumericLiteral[xs:integer]{1}) CaseClause[xs:string](SequenceType[xs:string](ItemType[xs:string](AtomicType[xs:string](QName{xs string}(NCName{xs} NCName{string})))) StringLiteral[xs:string]{'a'}) QName{d}(NCName{d}) NumericLiteral[xs:decimal]{2.5}))))))",
       ""},
      {"for $x in (1) return every $y as xs:integer in (2), $z in (3) satisfies $y = $z",
       "Module(MainModule(Prolog QueryBody[xs:boolean](Expr[xs:boolean](FLWORExpr[xs:boolean](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) QuantifiedExpr[xs:boolean]{every $y}(QName{y}(NCName{y}) TypeDeclaration[xs:integer](SequenceType[xs:integer](ItemType[xs:integer](AtomicType[xs:integer](QName{xs integer}(NCName{xs} NCName{integer}))))) ParenthesizedExpr[xs:integer]{2}(Expr[xs:integer]{2}(NumericLiteral[xs:integer]{2})) QuantifiedExpr[xs:boolean]{every $z}(QName{z}(NCName{z}) ParenthesizedExpr[xs:integer]{3}(Expr[xs:integer]{3}(NumericLiteral[xs:integer]{3})) ComparisonExpr[xs:boolean](VarRef[xs:integer]{$y}(QName{y}(NCName{y})) GeneralComp VarRef{$z}(QName{z}(NCName{z}))))))))))",
       ""},
      {"for $x in (1) return $x union $x",
       "Module(MainModule(Prolog QueryBody[(xs:integer|xs:integer)+](Expr[(xs:integer|xs:integer)+](FLWORExpr[(xs:integer|xs:integer)+](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) UnionExpr[(xs:integer|xs:integer)+](VarRef[xs:integer]{$x}(QName{x}(NCName{x})) VarRef[xs:integer]{$x}(QName{x}(NCName{x}))))))))",
       ""},
      {"for $x in (1) return ($x to 3, -$x cast as xs:double?, $x instance of xs:integer, $x treat as xs:decimal)",
       "Module(MainModule(Prolog QueryBody[xs:integer,xs:integer,xs:double?,xs:boolean,xs:integerxs:decimal](Expr[xs:integer,xs:integer,xs:double?,xs:boolean,xs:integerxs:decimal](FLWORExpr[xs:integer,xs:integer,xs:double?,xs:boolean,xs:integerxs:decimal](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) ParenthesizedExpr[xs:integer,xs:integer,xs:double?,xs:boolean,xs:integerxs:decimal]{$x}(Expr[xs:integer,xs:integer,xs:double?,xs:boolean,xs:integerxs:decimal]{$x}(RangeExpr[xs:integer,xs:integer]{$x}(VarRef[xs:integer]{$x}(QName{x}(NCName{x})) NumericLiteral[xs:integer]{3}) CastExpr[xs:double?](VarRef[xs:integer]{$x}(QName{x}(NCName{x})) SingleType[xs:double?](AtomicType[xs:double](QName{xs double}(NCName{xs} NCName{double})))) InstanceOfExpr[xs:boolean](VarRef[xs:integer]{$x}(QName{x}(NCName{x})) SequenceType[xs:integer](ItemType[xs:integer](AtomicType[xs:integer](QName{xs integer}(NCName{xs} NCName{integer}))))) TreatExpr[xs:integerxs:decimal](VarRef[xs:integer]{$x}(QName{x}(NCName{x})) SequenceType[xs:decimal](ItemType[xs:decimal](AtomicType[xs:decimal](QName{xs decimal}(NCName{xs} NCName{decimal}))))))))))))",
       ""},
      {"for $x in (1) return $x castable as xs:integer",
       "Module",
       "Erreur ligne 1 colonne 29 : \"as\" attendu !\r\n"
      "Erreur ligne 1 colonne 25 : ExprSingle bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 25 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 25 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 25 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $x in (1) return /",
       "Module(MainModule(Prolog QueryBody(Expr(FLWORExpr(ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) PathExpr)))))",
       ""},
      {"for $x in (1) return $x/a//b",
       "Module(MainModule(Prolog QueryBody(Expr(FLWORExpr(ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) RelativePathExpr(VarRef[xs:integer]{$x}(QName{x}(NCName{x})) QName{a}(NCName{a})))))))",
       ""},
      {"for $x in (1) return //a",
       "Module(MainModule(Prolog QueryBody(Expr(FLWORExpr(ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) QName{a}(NCName{a}))))))",
       ""},
      {"for $x in (1) return child:x",
       "Module",
       "Erreur ligne 1 colonne 27 : \"::\" attendu !\r\n"
      "Erreur ligne 1 colonne 22 : ExprSingle bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 22 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 22 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 22 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $x in (1) return (1.5e)",
       "Module",
       "Erreur ligne 1 colonne 27 : Digit attendu !\r\n"
      "Erreur ligne 1 colonne 22 : ExprSingle bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 22 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 22 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 22 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $x in (1) return <a ><b x =\"1\" y = 'z{$x}&amp;'/><!--c--><?t d?><![CDATA[z]]>{{&#65;</a>",
       "Module(MainModule(Prolog QueryBody(Expr(FLWORExpr(ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) DirElemConstructor(QName{a}(NCName{a}) DirAttributeList DirElementContent(DirElemConstructor(QName{b}(NCName{b}) DirAttributeList(QName{x}(NCName{x}) DirAttributeValue(QuotAttrValueContent(QuotAttrContentChar{1})) QName{y}(NCName{y}) DirAttributeValue(APosAttrValueContent(APosAttrContentChar{z}) APosAttrValueContent(CommonContent(EnclosedExpr[xs:integer](Expr[xs:integer]{$x}(VarRef[xs:integer]{$x}(QName{x}(NCName{x})))))) APosAttrValueContent(CommonContent(PredefinedEntityRef{&amp})))))) DirElementContent(DirCommentConstructor(DirCommentContents)) DirElementContent(DirPIConstructor(PITarget{t} DirPIContents)) DirElementContent(CDataSection(CDataSectionContents)) DirElementContent(CommonContent) DirElementContent(CommonContent(CharRef{&#65;})) QName{a}(NCName{a})))))))",
       ""},
      {"for $x in (1) return <a></b>",
       "Module",
       "Erreur ligne 1 colonne 27 : Le nom de la balise ne correspond pas\r\n"
      "à celle située ligne 1 colonne 23 !\r\n"
      "Erreur ligne 1 colonne 22 : ExprSingle bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 22 : Expr bien formée attendue !\r\n"
      "Erreur ligne 1 colonne 22 : QueryBody attendu !\r\n"
      "Erreur ligne 1 colonne 22 : MainModule ou LibraryModule attendu !\r\n"},
      {"for $x in (1)\n"
      " return\n"
      " <a>\n"
      "</a>",
       "Module",
       "Erreur ligne 3 colonne 5 : \"</\" attendu !\r\n"
      "Erreur ligne 3 colonne 2 : ExprSingle bien formée attendue !\r\n"
      "Erreur ligne 3 colonne 2 : Expr bien formée attendue !\r\n"
      "Erreur ligne 3 colonne 2 : QueryBody attendu !\r\n"
      "Erreur ligne 3 colonne 2 : MainModule ou LibraryModule attendu !\r\n"},
      {"declare variable $v := 1; for $x in (1) return $v",
       "Module(MainModule(Prolog(VarDecl(QName{v}(NCName{v}) NumericLiteral[xs:integer]{1})) QueryBody[item()*](Expr[item()*](FLWORExpr[item()*](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) VarRef[item()*]{$v}(QName{v}(NCName{v})))))))",
       ""},
      {"for $x in (1) return \"a   b\"",
       "Module(MainModule(Prolog QueryBody[xs:string](Expr[xs:string](FLWORExpr[xs:string](ForClause(QName{x}(NCName{x}) ParenthesizedExpr[xs:integer]{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))) StringLiteral[xs:string]{\"a b\"})))))",
       ""}
  };
  // Declared names and error lines stay in the parser after a query has been read, and many cases
  // declare $x, so each case gets a new parser and starts from an empty environment.
  for (const Cas& c : cas) {
    TParserGrammaire p;
    p.AnalyserTexte(c.requete);
    // Squelette walks this tree, so its absence has to stop the test here. ASSERT leaves the whole
    // test function, which means the cases after it are not run, whereas the EXPECT checks below
    // let the loop go on. The query is streamed into each failure because the loop gives no other
    // sign of which case broke.
    ASSERT_TRUE(p.FArbreRequete) << c.requete;
    EXPECT_EQ(Squelette(p.FArbreRequete), c.arbre) << c.requete;
    EXPECT_EQ(p.FMessageErreur, c.message) << c.requete;
    // The flag must agree with the messages in both directions: an empty expected message starts
    // with the terminating null, so the comparison gives false and FErreur has to be false, while
    // any expected line asks for true.
    EXPECT_EQ(p.FErreur, *c.message != '\0') << c.requete;
  }
}

// The lists read here run in parallel: the same index in the name, URI and mode lists describes
// one namespace, and likewise for functions with their signatures and variables with their types.
// Index 0 holds the entry "vide", so the first real declaration is at index 1. An added
// declaration has to show up in every list of its group.
TEST(GrammaireXQueryRequetes, DeclarationsFillTheEnvironment) {
  TParserGrammaire p;
  // The text ends with a small for because a prolog with no query after it is refused. local:f is
  // declared twice on purpose: one parameter against two makes two distinct signatures. With the
  // same parameter types, as in the table above where only the parameter's name and the body
  // differ, the second declaration is an error.
  p.AnalyserTexte(
      "declare base-uri \"http://b\"; declare construction strip; declare ordering unordered;\n"
      "declare namespace n = \"\"; declare namespace Q = 'urn:q';\n"
      "declare function local:f($a) {1}; declare function local:f($b, $c as xs:string?) external;\n"
      "for $x in (1) return $x");
  // Everything below reads what the whole text left behind. After an error the later declarations
  // may never have been reached, and the lists would then fail one by one without showing the
  // cause, so the test stops here and prints the message instead.
  ASSERT_EQ(p.FMessageErreur, "");
  // URI literals keep their quotes: an empty one is never "#UNDECLARED".
  EXPECT_EQ(p.FURIDeBase, "\"http://b\"");
  EXPECT_EQ(p.FConstructionMode, "strip");
  // The ordering declaration is only recognised.
  EXPECT_EQ(p.FOrderingMode, "ordered");
  // Keywords are accepted in any case, but a prefix keeps the case it was written in: "Q" is
  // stored as such. It takes index 2, after "n" at index 1, and the two lists below follow the
  // same order.
  EXPECT_EQ(p.FListeNomNameSpace, (std::vector<std::string>{"vide", "n", "Q"}));
  // A URI is stored with the very delimiters it was written with. The empty URI of n is thus a
  // string of two quote characters, and the URI of Q keeps its apostrophes. Code that compares
  // URIs has to take this into account, since the same address in the other kind of quotes is a
  // different string.
  EXPECT_EQ(p.FListeURINameSpace, (std::vector<std::string>{"vide", "\"\"", "'urn:q'"}));
  EXPECT_EQ(p.FListeModeNameSpace, (std::vector<std::string>{"vide", "passive", "passive"}));
  // One function, two signatures: parameter types, then the return type
  // (the body's type, or item()* for an external function).
  EXPECT_EQ(p.FListeFonction, (std::vector<std::string>{"vide", "local:f"}));
  // The size is settled before the element at index 1 is read, as vector indexing does not check
  // its bounds. Two entries means the one matching "vide" and the one for local:f; the second
  // declaration of local:f adds a signature to that entry and not another name.
  ASSERT_EQ(p.FListeSignatureFonction.size(), 2u);
  // A signature is one entry longer than the parameter list. For "local:f($a) {1}" the untyped $a
  // counts as item()* and the body 1 gives xs:integer, hence two entries. For "local:f($b, $c as
  // xs:string?) external" the parameters give item()* and xs:string?, and with no body to type,
  // the return adds item()*, hence three.
  EXPECT_EQ(p.FListeSignatureFonction[1],
            (std::vector<TSignatureXQuery>{{"item()*", "xs:integer"}, {"item()*", "xs:string?", "item()*"}}));
  // Parameters and clause variables, with their types.
  EXPECT_EQ(p.FListeVariable, (std::vector<std::string>{"vide", "a", "b", "c", "x"}));
  // Read against the names just above: a and b are untyped parameters and get item()*, c keeps its
  // declared xs:string?, and x takes xs:integer from the sequence (1). Parameters share this list
  // with the query's own variables and are still in it once their function has been read.
  EXPECT_EQ(p.FListeTypeVariable,
            (std::vector<std::string>{"vide", "item()*", "item()*", "xs:string?", "xs:integer"}));

  // The same setting with the other value and in capitals. The stored mode is in lower case
  // whatever the case of the source, so code that tests FConstructionMode can compare with
  // "preserve" or "strip" directly. A second parser is used because the first one already holds
  // "strip".
  TParserGrammaire construction;
  construction.AnalyserTexte("DECLARE CONSTRUCTION PRESERVE; for $x in (1) return $x");
  EXPECT_EQ(construction.FConstructionMode, "preserve");
  EXPECT_EQ(construction.FMessageErreur, "");
}

// A library module has no query body, and the table above shows the whole-query path refusing this
// same text with "requête attendue". The test therefore loads the text with Charger and calls
// LireLibraryModule itself, with FRacine as the parent that receives the nodes. It then goes down
// one level to LireModuleDecl, which has duplicate checks of its own for the prefix and for the
// URI.
TEST(GrammaireXQueryRequetes, ModuleDeclarationDeclaresItsPrefixAndUri) {
  struct CasModule {
    const char* texte;
    // Compared exactly and not just as true or false. Zero means the production refused the text;
    // a success gives a nonzero number that depends on the production, 1 here but 6 and 7 for two
    // others further down.
    int32_t resultat;
    const char* message;
  };
  // The second case declares m again in the prolog and is refused at column 49, where the second m
  // stands; the enclosing production then adds its own line. The third uses the module's URI again
  // under the prefix n, and a namespace declaration in the prolog may do that, whereas a second
  // module declaration may not, as shown below. In the last case the column points at the word
  // found in place of the expected one: "m" is at column 8 of "module m".
  const CasModule cas[] = {
      {"module namespace m = \"urn:m\"; declare variable $v := 1;", 1, ""},
      {"module namespace m = \"urn:m\"; declare namespace m = \"urn:n\";", 0,
       "Erreur ligne 1 colonne 49 : \"m\"  : NameSpace déjà déclaré !\r\n"
       "Erreur ligne 1 colonne 49 : Prolog attendu !\r\n"},
      {"module namespace m = \"urn:m\"; declare namespace n = \"urn:m\";", 1, ""},
      {"module m", 0, "Erreur ligne 1 colonne 8 : \"namespace\" attendu !\r\n"},
  };
  for (const CasModule& c : cas) {
    TParserGrammaire p;
    // Charger only puts the parser on the first word of the text; nothing is parsed until a
    // production is called. It has to come before the call, and the production then starts from
    // that word.
    p.Charger(c.texte);
    EXPECT_EQ(p.LireLibraryModule(1, p.FRacine), c.resultat) << c.texte;
    EXPECT_EQ(p.FMessageErreur, c.message) << c.texte;
  }
  TParserGrammaire p;
  p.Charger("module namespace m = \"urn:m\"; declare variable $v := 1;");
  // The lines below follow children of FRacine without testing them, so they may run only once the
  // module has been read and its nodes attached.
  ASSERT_TRUE(p.LireLibraryModule(1, p.FRacine));
  EXPECT_EQ(p.FListeNomNameSpace, (std::vector<std::string>{"vide", "m"}));
  EXPECT_EQ(p.FListeURINameSpace, (std::vector<std::string>{"vide", "\"urn:m\""}));
  // The first child of FRacine is the node of the module just read, and its own first child is the
  // declaration, ahead of the prolog. The declaration holds the prefix and then the URI, the
  // latter with its literal as a child, so the URI's text appears twice.
  EXPECT_EQ(essai_xquery::ResumeNoeud(p.FRacine->GetFils(0)->GetFils(0)),
            "ModuleDecl(NCName{m} URILiteral[xs:AnyURI]{\"urn:m\"}(StringLiteral[xs:string]{\"urn:m\"}))");

  // The same prefix declared again, and the same URI under another prefix.
  TParserGrammaire deux;
  // The second declaration repeats the prefix m but has a new URI, 'x', so the refusal can come
  // only from the prefix.
  deux.Charger("module namespace m = \"urn:m\"; module namespace m = 'x'; module namespace k = \"urn:m\";");
  EXPECT_TRUE(deux.LireModuleDecl(1, deux.FRacine));
  // A production that succeeds leaves the parser on the last word it read and not on the one
  // after. The caller has to step forward, or the second LireModuleDecl would start on the end of
  // the first declaration instead of on "module".
  deux.ContinuerMot(99);
  EXPECT_EQ(deux.LireModuleDecl(1, deux.FRacine), 0);
  // Column 48 is the second m: the first declaration with its semicolon takes columns 1 to 29, and
  // "module namespace " runs from 31 to 47. There is a single line because the production was
  // called directly, with no enclosing one to add its own.
  EXPECT_EQ(deux.FMessageErreur, "Erreur ligne 1 colonne 48 : \"m\" nom de NameSpace déjà déclaré !\r\n");
  TParserGrammaire uri;
  // The mirror case: k is a new prefix and only the URI repeats, so the refusal can come only from
  // the URI. It needs its own parser, as the one above has already recorded an error.
  uri.Charger("module namespace m = \"urn:m\"; module namespace k = \"urn:m\";");
  EXPECT_TRUE(uri.LireModuleDecl(1, uri.FRacine));
  uri.ContinuerMot(99);
  EXPECT_EQ(uri.LireModuleDecl(1, uri.FRacine), 0);
  // The doubled quotes are expected: the stored URI still has its own, and the message puts
  // another pair around it. Column 52 is the opening quote of the second URI, not the prefix k at
  // column 48.
  EXPECT_EQ(uri.FMessageErreur, "Erreur ligne 1 colonne 52 : \"\"urn:m\"\" NameSpaceURI déjà déclarée !\r\n");
}

// A declaration that reads "declare" or "import" and not the keyword that
// tells it apart puts the position back, across lines too, so that the next
// alternative reads the same words.
TEST(GrammaireXQueryRequetes, DeclarationsThatGiveUpPutThePositionBack) {
  using FProd = essai_xquery::FProduction;
  struct Essai {
    const char* nom;
    // A pointer to a member function, which lets one loop run all the productions. It is called
    // through a parser as (p.*e.lire)(...), and the outer parentheses are needed because a call
    // binds tighter than ".*".
    FProd lire;
  };
  // They give up at different depths. DefaultCollationDecl and DefaultNameSpaceDecl share "declare
  // default" with the text and find out only at "order", two lines further on, so they have the
  // most to undo. Others stop at "default", and SchemaImport already at "declare", since it looks
  // for "import". A new production that begins with "declare" belongs in this list.
  const Essai renoncent[] = {
      {"NameSpaceDecl", &TParserGrammaire::LireNameSpaceDecl},
      {"BoundarySpaceDecl", &TParserGrammaire::LireBoundarySpaceDecl},
      {"DefaultCollationDecl", &TParserGrammaire::LireDefaultCollationDecl},
      {"DefaultNameSpaceDecl", &TParserGrammaire::LireDefaultNameSpaceDecl},
      {"OptionDecl", &TParserGrammaire::LireOptionDecl},
      {"VarDecl", &TParserGrammaire::LireVarDecl},
      {"FunctionDecl", &TParserGrammaire::LireFunctionDecl},
      {"SchemaImport", &TParserGrammaire::LireSchemaImport},
  };
  // One parser serves the whole loop, unlike in the other tests. Each production starts from
  // wherever the one before left the position, so a position badly restored shows up at once and
  // also disturbs the entries after it.
  TParserGrammaire p;
  // The words are spread over four lines, with an indent before "default", so that putting the
  // position back means restoring the line and the column as well as the word. The blank before
  // the semicolon makes "least" a word of its own.
  p.Charger("declare\n  default\norder empty\n least ;");
  for (const Essai& e : renoncent) {
    EXPECT_EQ((p.*e.lire)(1, p.FRacine), 0) << e.nom;
    EXPECT_EQ(p.MotCourant(), "declare") << e.nom;
    // Ligne counts from 0, while the error messages count from 1, so 0 is the first line here.
    EXPECT_EQ(p.Ligne(), 0) << e.nom;
    // The seven letters of "declare" take columns 1 to 7, and the current column is the one just
    // after the word that has been read.
    EXPECT_EQ(p.GetColonneCourante(), 8) << e.nom;
  }
  // Giving up must leave no trace: no node under the parent and, checked next, no error line,
  // because another production may still read the same words. This holds only until the telling
  // keyword has been read. After "declare default order" a missing "empty" is an error, as in the
  // table above.
  EXPECT_EQ(p.FRacine->NombreFils(), 0);
  EXPECT_EQ(p.FMessageErreur, "");
  // The final proof that the position was restored: the production that does match reads the same
  // words from "declare" on. It stops on "least", on the fourth line, which Ligne gives as 3, and
  // attaches the only node found under the root.
  EXPECT_EQ(p.LireEmptyOrderDecl(1, p.FRacine), 6);
  EXPECT_EQ(p.MotCourant(), "least");
  EXPECT_EQ(p.Ligne(), 3);
  EXPECT_EQ(essai_xquery::ResumeNoeud(p.FRacine), "Racine(EmptyOrderDecl)");

  // "import" alone: the schema import gives up, the module import reads it.
  TParserGrammaire i;
  i.Charger("import\nmodule 'urn:m' at 'a.xq', 'b.xq';");
  // "import" is read on the first line and "module" is met on the second where "schema" was
  // needed, so the step back crosses a line break here too.
  EXPECT_EQ(i.LireSchemaImport(1, i.FRacine), 0);
  EXPECT_EQ(i.MotCourant(), "import");
  EXPECT_EQ(i.LireModuleImport(1, i.FRacine), 7);
  // Words are cut at blanks, so the semicolon stays attached to the last literal. The production
  // takes the literal out of the word and leaves the semicolon where it is, which is why the node
  // below holds 'b.xq' without it.
  EXPECT_EQ(i.MotCourant(), "'b.xq';");
  // The target URI and the locations after "at" are siblings of the same kind, told apart by their
  // order alone: the first is the module, the others its locations. With a prefix, as in "import
  // module namespace m = ...", an NCName would come before them, so code that reads this node has
  // to check the kind of the first child.
  EXPECT_EQ(essai_xquery::ResumeNoeud(i.FRacine),
            "Racine(ModuleImport(URILiteral[xs:AnyURI]{'urn:m'}(StringLiteral[xs:string]{'urn:m'}) "
            "URILiteral[xs:AnyURI]{'a.xq'}(StringLiteral[xs:string]{'a.xq'}) "
            "URILiteral[xs:AnyURI]{'b.xq'}(StringLiteral[xs:string]{'b.xq'})))");
}

}  // namespace essai_webservice_xquery_grammaire_requetes
