// The grammar's productions run alone on a one-line text: paths and steps,
// literals, primary expressions, operators left to their callers, and the
// constructors, with their trees, types, texts and exact messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/webservice/xquery/GrammaireXQueryEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_xquery_grammaire_productions {

using namespace kc;
using essai_xquery::Squelette;
using essai_xquery::TParserGrammaire;
using FProd = essai_xquery::FProduction;

// Runs single productions of the XQuery grammar on short one-line texts and compares what each
// leaves behind: its result, the current word, the tree built, and the messages. Four tables of
// rows go through Verifier, which gives each row a fresh parser, so no variable, message or node
// passes from one row to the next. A production reads from a position in the current word,
// attaches its node to the parent it is given, and answers the position where it stopped, or 0
// when it fails. The last test keeps one parser through several calls, because it follows state
// that must outlive a single production.
struct Cas {
  // Used only in the failure output; the production that runs is chosen by lire alone.
  const char* production;
  // Pointer to a member of the parser, called with the starting position and the parent node.
  FProd lire;
  // Words are cut at blanks, so spacing decides what the expected word and position are: "f (1,
  // 2)" ends in the word "2)", whereas "fn:count($n)" is a single word from start to end.
  const char* texte;
  // Position counted from 1, just after the last character read in the current word, or 0 on
  // failure. "//a" has three characters and is read whole, so 4 is expected. When the read has
  // moved on to a following word the count starts again there: "( 1 , 'a' )" ends with 2 in ")".
  int32_t resultat;
  // Empty once the text has run out. After a failure it is not always the starting word: "(1" ends
  // on the empty word, while "f x" is still on "f".
  const char* mot;      // the current word afterwards
  // Written as name[type]{text}(children), with empty parts left out and children separated by a
  // blank. Every row whose result is 0 expects the bare "Racine", so a failed production must
  // leave nothing attached to the parent.
  const char* arbre;    // Squelette of the parent
  const char* message;
};

// Fills the first two members of Cas from one name, so production and lire must stay first and in
// that order. PRODUCTION_XQ_GRAM(PathExpr) gives "PathExpr", &TParserGrammaire::LirePathExpr. A
// misspelt name therefore fails to compile instead of testing another production.
#define PRODUCTION_XQ_GRAM(nom) #nom, &TParserGrammaire::Lire##nom

// A variable $n of type xs:string is declared before each text is read.
void Verifier(const Cas& c) {
  // A parser per row: messages accumulate and nodes stay under FRacine, so a shared one would make
  // a row depend on those before it.
  TParserGrammaire p;
  // The two lists are parallel: index 1 holds the name here and its type in the next one. Names
  // are stored without the "$". A variable absent from the list is refused, as the "$y" row shows.
  p.FListeVariable = {"vide", "n"};
  p.FListeTypeVariable = {"vide", "xs:string"};
  // Loading comes after the declarations, and the rows that use $n rely on them still being there
  // when the production runs.
  p.Charger(c.texte);
  // Starts at position 1 of the first word, with the root as parent. The inner parentheses are
  // required, since a call binds tighter than the .* operator.
  const int32_t r = (p.*c.lire)(1, p.FRacine);
  // EXPECT rather than ASSERT, so that a wrong position still lets the word, tree and messages be
  // compared; the four together show where a read went astray. The production and text are printed
  // because every row fails on these same lines.
  EXPECT_EQ(r, c.resultat) << c.production << " " << c.texte;
  EXPECT_EQ(p.MotCourant(), c.mot) << c.production << " " << c.texte;
  // The whole tree under the root is compared, so an extra wrapper node, or a node left behind by
  // an abandoned attempt, fails the row.
  EXPECT_EQ(Squelette(p.FRacine), c.arbre) << c.production << " " << c.texte;
  // Successful rows expect an empty string here, which also catches a message left by an
  // alternative that was tried and dropped before the right one.
  EXPECT_EQ(p.FMessageErreur, c.message) << c.production << " " << c.texte;
}

// A lone step is attached without a wrapper: "//a" gives the QName directly under the root,
// whereas "a//b" gives a RelativePathExpr holding both steps.
TEST(GrammaireXQueryProductions, PathsAndSteps) {
  // A result may stop inside a word. "a/b/c" answers 4, the position of the second "/", because
  // one call joins only two steps and leaves the rest to its caller. "f(1)" answers 0 without a
  // message: it is not a step, and silence leaves it free to be read as something else. The
  // abbreviation ".." carries the text "parent::node()", and the predicates of "x[1][2]" join
  // their texts as "1 2".
  const Cas cas[] = {
      {PRODUCTION_XQ_GRAM(PathExpr), "/ x", 2, "/",
       "Racine(PathExpr)",
       ""},
      {PRODUCTION_XQ_GRAM(PathExpr), "//a", 4, "//a",
       "Racine(QName{a}(NCName{a}))",
       ""},
      {PRODUCTION_XQ_GRAM(PathExpr), "//", 0, "//",
       "Racine",
       "Erreur ligne 1 colonne 3 : RelativePathExpr attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(RelativePathExpr), "a//b", 5, "a//b",
       "Racine(RelativePathExpr(QName{a}(NCName{a}) QName{b}(NCName{b})))",
       ""},
      {PRODUCTION_XQ_GRAM(RelativePathExpr), "a/b/c", 4, "a/b/c",
       "Racine(RelativePathExpr(QName{a}(NCName{a}) QName{b}(NCName{b})))",
       ""},
      {PRODUCTION_XQ_GRAM(RelativePathExpr), "a/", 0, "a/",
       "Racine",
       "Erreur ligne 1 colonne 3 : StepExpr bien formée attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(AxisStep), "descendant-or-self::x", 22, "descendant-or-self::x",
       "Racine(ForwardStep(ForwardAxis QName{x}(NCName{x})))",
       ""},
      {PRODUCTION_XQ_GRAM(AxisStep), "following-sibling::*", 21, "following-sibling::*",
       "Racine(ForwardStep(ForwardAxis WildCard{*}))",
       ""},
      {PRODUCTION_XQ_GRAM(AxisStep), "@id", 4, "@id",
       "Racine(QName{id}(NCName{id}))",
       ""},
      {PRODUCTION_XQ_GRAM(AxisStep), "@1", 0, "@1",
       "Racine",
       "Erreur ligne 1 colonne 2 : NodeTest attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(AxisStep), "..", 3, "..",
       "Racine(ReverseStep{parent::node()}(AbbrevReverseStep{parent::node()}))",
       ""},
      {PRODUCTION_XQ_GRAM(AxisStep), "x[1][2]", 8, "x[1][2]",
       "Racine(AxisStep(QName{x}(NCName{x}) PredicateList{1 2}(Predicate{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1})) Predicate{2}(Expr[xs:integer]{2}(NumericLiteral[xs:integer]{2})))))",
       ""},
      {PRODUCTION_XQ_GRAM(AxisStep), "x[1", 0, "",
       "Racine",
       "Erreur ligne 2 colonne 1 : \"]\" attendu !\r\nErreur ligne 2 colonne 2 : PredicateList bien formée attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(AxisStep), "f(1)", 0, "f(1)",
       "Racine",
       ""},
      {PRODUCTION_XQ_GRAM(AxisStep), "text()", 7, "text()",
       "Racine(KindTest(TextTest{texte}))",
       ""},
      {PRODUCTION_XQ_GRAM(ForwardStep), "child:x", 0, "child:x",
       "Racine",
       "Erreur ligne 1 colonne 6 : \"::\" attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(ForwardStep), "self::", 0, "self::",
       "Racine",
       "Erreur ligne 1 colonne 7 : NodeTest attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(ReverseStep), "ancestor-or-self::x", 20, "ancestor-or-self::x",
       "Racine(ReverseStep(ReverseAxis QName{x}(NCName{x})))",
       ""},
      {PRODUCTION_XQ_GRAM(ReverseStep), "preceding-sibling::node()", 26, "preceding-sibling::node()",
       "Racine(ReverseStep(ReverseAxis KindTest[Node()](AnyKindTest[Node()])))",
       ""},
      {PRODUCTION_XQ_GRAM(AxisStep), "ancestor::x", 0, "ancestor::x",
       "Racine",
       "Erreur ligne 1 colonne 10 : NCName attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(WildCard), "*", 2, "*",
       "Racine(WildCard{*})",
       ""},
      {PRODUCTION_XQ_GRAM(WildCard), "*:a", 4, "*:a",
       "Racine(WildCard{*:a}(NCName{a}))",
       ""},
      {PRODUCTION_XQ_GRAM(WildCard), "a:*", 4, "a:*",
       "Racine(WildCard{a:*}(NCName{a}))",
       ""},
      {PRODUCTION_XQ_GRAM(StepExpr), "a:*", 0, "a:*",
       "Racine",
       "Erreur ligne 1 colonne 3 : NCName attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(FilterExpr), "$n[1]", 6, "$n[1]",
       "Racine(FilterExpr[xs:string]{$n 1}(VarRef[xs:string]{$n}(QName{n}(NCName{n})) PredicateList{1}(Predicate{1}(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1})))))",
       ""},
  };
  for (const Cas& c : cas) Verifier(c);
}

// Types start at the literals and rise to the nodes around them. In "( 1 , 'a' )" the parts
// xs:integer and xs:string become "xs:integer,xs:string" on both Expr and ParenthesizedExpr, while
// the texts are joined by a blank. "()" has the type "empty".
TEST(GrammaireXQueryProductions, LiteralsAndPrimaryExpressions) {
  // The form of a number sets its type: "12" is xs:integer, ".5" is xs:decimal, "1e3" is
  // xs:double. "1..2" stops at 3, after "1.", and leaves the second dot unread. A lone "." is
  // refused by NumericLiteral without a message, and PrimaryExpr then expects a ContextItemExpr
  // with no message either. An undeclared variable is reported at its name, after the "$": column
  // 2 for "$y".
  const Cas cas[] = {
      {PRODUCTION_XQ_GRAM(NumericLiteral), "12", 3, "12",
       "Racine(NumericLiteral[xs:integer]{12})",
       ""},
      {PRODUCTION_XQ_GRAM(NumericLiteral), "1.5", 4, "1.5",
       "Racine(NumericLiteral[xs:decimal]{1.5})",
       ""},
      {PRODUCTION_XQ_GRAM(NumericLiteral), ".5", 3, ".5",
       "Racine(NumericLiteral[xs:decimal]{.5})",
       ""},
      {PRODUCTION_XQ_GRAM(NumericLiteral), "1e3", 4, "1e3",
       "Racine(NumericLiteral[xs:double]{1e3})",
       ""},
      {PRODUCTION_XQ_GRAM(NumericLiteral), "1.5E-2", 7, "1.5E-2",
       "Racine(NumericLiteral[xs:double]{1.5E-2})",
       ""},
      {PRODUCTION_XQ_GRAM(NumericLiteral), "1.5e", 0, "1.5e",
       "Racine",
       "Erreur ligne 1 colonne 5 : Digit attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(NumericLiteral), "1e", 3, "1e",
       "Racine(NumericLiteral[xs:double]{1e})",
       ""},
      {PRODUCTION_XQ_GRAM(NumericLiteral), "1..2", 3, "1..2",
       "Racine(NumericLiteral[xs:decimal]{1.})",
       ""},
      {PRODUCTION_XQ_GRAM(NumericLiteral), ".", 0, ".",
       "Racine",
       ""},
      {PRODUCTION_XQ_GRAM(PrimaryExpr), ".", 2, ".",
       "Racine(ContextItemExpr)",
       ""},
      {PRODUCTION_XQ_GRAM(PrimaryExpr), "$n", 3, "$n",
       "Racine(VarRef[xs:string]{$n}(QName{n}(NCName{n})))",
       ""},
      {PRODUCTION_XQ_GRAM(PrimaryExpr), "$y", 0, "$y",
       "Racine",
       "Erreur ligne 1 colonne 2 : \"y\" variable non déclarée !\r\n"},
      {PRODUCTION_XQ_GRAM(PrimaryExpr), "$", 0, "$",
       "Racine",
       "Erreur ligne 1 colonne 2 : VarName attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(PrimaryExpr), "()", 3, "()",
       "Racine(ParenthesizedExpr[empty]{()})",
       ""},
      {PRODUCTION_XQ_GRAM(PrimaryExpr), "( 1 , 'a' )", 2, ")",
       "Racine(ParenthesizedExpr[xs:integer,xs:string]{1 'a'}(Expr[xs:integer,xs:string]{1 'a'}(NumericLiteral[xs:integer]{1} StringLiteral[xs:string]{'a'})))",
       ""},
      {PRODUCTION_XQ_GRAM(PrimaryExpr), "(1", 0, "",
       "Racine",
       "Erreur ligne 2 colonne 1 : \")\" attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(PrimaryExpr), "fn:count($n)", 13, "fn:count($n)",
       "Racine(FunctionCall(QName{fn count}(NCName{fn} NCName{count}) VarRef[xs:string]{$n}(QName{n}(NCName{n}))))",
       ""},
      {PRODUCTION_XQ_GRAM(PrimaryExpr), "f (1, 2)", 3, "2)",
       "Racine(FunctionCall(QName{f}(NCName{f}) NumericLiteral[xs:integer]{1} NumericLiteral[xs:integer]{2}))",
       ""},
      {PRODUCTION_XQ_GRAM(PrimaryExpr), "f(1,)", 0, "f(1,)",
       "Racine",
       "Erreur ligne 1 colonne 5 : ExprSingle bien formée attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(PrimaryExpr), "f x", 0, "f",
       "Racine",
       ""},
      {PRODUCTION_XQ_GRAM(OrderedExpr), "ordered {1}", 4, "{1}",
       "Racine(OrderedExpr[xs:integer](Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1})))",
       ""},
      {PRODUCTION_XQ_GRAM(UnorderedExpr), "unordered 1", 0, "1",
       "Racine",
       "Erreur ligne 1 colonne 11 : \"{\" attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(ValidateExpr), "validate lax {1}", 4, "{1}",
       "Racine(ValidateExpr(ValidationMode{lax} Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1})))",
       ""},
      {PRODUCTION_XQ_GRAM(ValidateExpr), "validate {}", 0, "{}",
       "Racine",
       "Erreur ligne 1 colonne 11 : Expr attendu !\r\n"},
  };
  for (const Cas& c : cas) Verifier(c);
}

// One call takes one operator and one right operand. "1 + 2 + 3" answers 1 with the second "+" as
// current word, so the caller must go on from there. With no operator the operand is attached as
// it is, without a node for the operation.
TEST(GrammaireXQueryProductions, OperatorsTakeOneRightOperand) {
  // Operators are compared as whole words: "order" is not taken for "or", nor "let" for "le", and
  // both are left for the caller. Result types are built from the operands: "$n | 1" gives
  // (xs:string|xs:integer)+. A 0 with an empty message does not prove that nothing was read, since
  // "1 +" ends that way on the empty word. In the FLWORExpr row $b is declared by the let clause
  // itself, and its type becomes that of the whole expression.
  const Cas cas[] = {
      {PRODUCTION_XQ_GRAM(OrExpr), "1=1 or 2=2 or 3=3", 1, "or",
       "Racine(OrExpr[xs:boolean](ComparisonExpr[xs:boolean](NumericLiteral[xs:integer]{1} GeneralComp NumericLiteral[xs:integer]{1}) ComparisonExpr[xs:boolean](NumericLiteral[xs:integer]{2} GeneralComp NumericLiteral[xs:integer]{2})))",
       ""},
      {PRODUCTION_XQ_GRAM(OrExpr), "1=1 order", 1, "order",
       "Racine(ComparisonExpr[xs:boolean](NumericLiteral[xs:integer]{1} GeneralComp NumericLiteral[xs:integer]{1}))",
       ""},
      {PRODUCTION_XQ_GRAM(OrExpr), "1=1 or 2", 0, "",
       "Racine",
       "Erreur ligne 1 colonne 7 : La seconde expression n'est pas de type : xs:boolean !\r\n"},
      {PRODUCTION_XQ_GRAM(ComparisonExpr), "1 let", 1, "let",
       "Racine(NumericLiteral[xs:integer]{1})",
       ""},
      {PRODUCTION_XQ_GRAM(ComparisonExpr), "1 is 2", 1, "",
       "Racine(ComparisonExpr[xs:boolean](NumericLiteral[xs:integer]{1} NodeComp NumericLiteral[xs:integer]{2}))",
       ""},
      {PRODUCTION_XQ_GRAM(ComparisonExpr), "1 eq", 0, "",
       "Racine",
       "Erreur ligne 2 colonne 1 : RangeExpr bien formée attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(AdditiveExpr), "1 +", 0, "",
       "Racine",
       ""},
      {PRODUCTION_XQ_GRAM(AdditiveExpr), "1.5 - 2", 1, "",
       "Racine(AdditiveExpr[xs:double](NumericLiteral[xs:decimal]{1.5} NumericLiteral[xs:integer]{2}))",
       ""},
      {PRODUCTION_XQ_GRAM(AdditiveExpr), "1 + 2 + 3", 1, "+",
       "Racine(AdditiveExpr[xs:double](NumericLiteral[xs:integer]{1} NumericLiteral[xs:integer]{2}))",
       ""},
      {PRODUCTION_XQ_GRAM(IntersectExceptExpr), "$n intersect $n", 1, "",
       "Racine(IntersectExceptExpr[(xs:string|xs:string)*](VarRef[xs:string]{$n}(QName{n}(NCName{n})) VarRef[xs:string]{$n}(QName{n}(NCName{n}))))",
       ""},
      {PRODUCTION_XQ_GRAM(IntersectExceptExpr), "$n except 1", 1, "",
       "Racine(IntersectExceptExpr[xs:string?](VarRef[xs:string]{$n}(QName{n}(NCName{n})) NumericLiteral[xs:integer]{1}))",
       ""},
      {PRODUCTION_XQ_GRAM(UnionExpr), "$n | 1", 1, "",
       "Racine(UnionExpr[(xs:string|xs:integer)+](VarRef[xs:string]{$n}(QName{n}(NCName{n})) NumericLiteral[xs:integer]{1}))",
       ""},
      {PRODUCTION_XQ_GRAM(TypeSwitchExpr), "typeswitch 1", 0, "1",
       "Racine",
       "Erreur ligne 1 colonne 12 : \"(\" attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(TypeSwitchExpr), "typeswitch (1) default return 2", 0, "default",
       "Racine",
       "Erreur ligne 1 colonne 16 : CaseClause bien formée attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(ExprSingle), "if (1) then 2 3", 0, "3",
       "Racine",
       "Erreur ligne 1 colonne 15 : \"else\" attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(FLWORExpr), "let $a := 1, $b as xs:string := 'x' return $b", 1, "",
       "Racine(FLWORExpr[xs:string](LetClause(QName{a}(NCName{a}) NumericLiteral[xs:integer]{1} LetClause(QName{b}(NCName{b}) TypeDeclaration[xs:string](SequenceType[xs:string](ItemType[xs:string](AtomicType[xs:string](QName{xs string}(NCName{xs} NCName{string}))))) StringLiteral[xs:string]{'x'})) VarRef[xs:string]{$b}(QName{b}(NCName{b}))))",
       ""},
  };
  for (const Cas& c : cas) Verifier(c);
}

// Direct constructors mostly stay within one word, so their positions run far into it, while
// computed ones are spread over several words and usually end in the one holding the closing
// brace: "element x {1}" answers 4 in "{1}".
TEST(GrammaireXQueryProductions, Constructors) {
  // In "<a></b>" the message gives both places, the closing name at column 6 and the opening one
  // at column 2. Each escape makes its own DirElementContent, so "&lt;&#65;{{}}" gives four. Empty
  // braces depend on the constructor: accepted after attribute and processing-instruction, refused
  // after element and text. A processing-instruction name is an NCName, so "p:q" stops at the
  // colon, column 25.
  const Cas cas[] = {
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a/>", 5, "<a/>",
       "Racine(DirElemConstructor(QName{a}(NCName{a}) DirAttributeList))",
       ""},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a></a>", 8, "<a></a>",
       "Racine(DirElemConstructor(QName{a}(NCName{a}) DirAttributeList QName{a}(NCName{a})))",
       ""},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a></b>", 7, "<a></b>",
       "Racine",
       "Erreur ligne 1 colonne 6 : Le nom de la balise ne correspond pas\r\nà celle située ligne 1 colonne 2 !\r\n"},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a></A >", 2, ">",
       "Racine(DirElemConstructor(QName{a}(NCName{a}) DirAttributeList QName{A}(NCName{A})))",
       ""},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a x =\"1\"></a>", 10, "=\"1\"></a>",
       "Racine(DirElemConstructor(QName{a}(NCName{a}) DirAttributeList(QName{x}(NCName{x}) DirAttributeValue(QuotAttrValueContent(QuotAttrContentChar{1}))) QName{a}(NCName{a})))",
       ""},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a x=\"1\"/>", 0, "x=\"1\"/>",
       "Racine",
       "Erreur ligne 1 colonne 9 : \"=\" attendu !\r\nErreur ligne 1 colonne 6 : DirAttributeList bien formée attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a x = '1'>", 0, "'1'>",
       "Racine",
       "Erreur ligne 1 colonne 12 : \"</\" attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a x = 1/>", 0, "1/>",
       "Racine",
       "Erreur ligne 1 colonne 8 : DirAttributeValue attendue !\r\nErreur ligne 1 colonne 10 : DirAttributeList bien formée attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a x = \"1/>", 0, "\"1/>",
       "Racine",
       "Erreur ligne 1 colonne 12 : '\"' attendue !\r\nErreur ligne 1 colonne 8 : DirAttributeValue attendue !\r\nErreur ligne 1 colonne 10 : DirAttributeList bien formée attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a>x y</a>", 0, "<a>x",
       "Racine",
       "Erreur ligne 1 colonne 5 : \"</\" attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a>&lt;&#65;{{}}</a>", 21, "<a>&lt;&#65;{{}}</a>",
       "Racine(DirElemConstructor(QName{a}(NCName{a}) DirAttributeList DirElementContent(CommonContent(PredefinedEntityRef{&lt})) DirElementContent(CommonContent(CharRef{&#65;})) DirElementContent(CommonContent) DirElementContent(CommonContent) QName{a}(NCName{a})))",
       ""},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a>{ $n }</a>", 6, "}</a>",
       "Racine(DirElemConstructor(QName{a}(NCName{a}) DirAttributeList DirElementContent(CommonContent(EnclosedExpr[xs:string](Expr[xs:string]{$n}(VarRef[xs:string]{$n}(QName{n}(NCName{n})))))) QName{a}(NCName{a})))",
       ""},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "</a>", 0, "</a>",
       "Racine",
       ""},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<1>", 0, "<1>",
       "Racine",
       "Erreur ligne 1 colonne 2 : QName attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(DirElemConstructor), "<a", 0, "",
       "Racine",
       "Erreur ligne 2 colonne 1 : \"/>\" attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(DirCommentConstructor), "<!--c-->", 9, "<!--c-->",
       "Racine(DirCommentConstructor(DirCommentContents))",
       ""},
      {PRODUCTION_XQ_GRAM(DirCommentConstructor), "<!--c-", 0, "<!--c-",
       "Racine",
       "Erreur ligne 1 colonne 6 : \"-->\" attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(DirCommentConstructor), "<!--", 0, "<!--",
       "Racine",
       "Erreur ligne 1 colonne 5 : DirCommentsContent attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(DirPIConstructor), "<?t?>", 6, "<?t?>",
       "Racine(DirPIConstructor(PITarget{t}))",
       ""},
      {PRODUCTION_XQ_GRAM(DirPIConstructor), "<?t x?>", 4, "x?>",
       "Racine(DirPIConstructor(PITarget{t} DirPIContents))",
       ""},
      {PRODUCTION_XQ_GRAM(DirPIConstructor), "<?1?>", 0, "<?1?>",
       "Racine",
       "Erreur ligne 1 colonne 3 : PITarget attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(DirPIConstructor), "<?t x", 0, "x",
       "Racine",
       "Erreur ligne 1 colonne 6 : \"?>\" attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(CDataSection), "<![CDATA[a<b]]>", 16, "<![CDATA[a<b]]>",
       "Racine(CDataSection(CDataSectionContents))",
       ""},
      {PRODUCTION_XQ_GRAM(CDataSection), "<![CDATA[a", 0, "<![CDATA[a",
       "Racine",
       "Erreur ligne 1 colonne 11 : \"]]>\" attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(CDataSection), "<![CDATA[", 0, "<![CDATA[",
       "Racine",
       "Erreur ligne 1 colonne 10 : CDataSectionContents attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(CompElemConstructor), "element {$n} {()}", 5, "{()}",
       "Racine(CompElemConstructor(Expr[xs:string]{$n}(VarRef[xs:string]{$n}(QName{n}(NCName{n}))) ContentExpr(Expr[empty]{()}(ParenthesizedExpr[empty]{()}))))",
       ""},
      {PRODUCTION_XQ_GRAM(CompElemConstructor), "element x {1}", 4, "{1}",
       "Racine(CompElemConstructor(QName{x}(NCName{x}) ContentExpr(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1}))))",
       ""},
      {PRODUCTION_XQ_GRAM(CompElemConstructor), "element {$n} 1", 0, "1",
       "Racine",
       "Erreur ligne 1 colonne 14 : \"{\" !\r\n"},
      {PRODUCTION_XQ_GRAM(CompElemConstructor), "element x {}", 0, "{}",
       "Racine",
       "Erreur ligne 1 colonne 12 : ContentExpr bien formée attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(CompElemConstructor), "element 1", 0, "1",
       "Racine",
       "Erreur ligne 1 colonne 9 : QName ou \"{\" attendu !\r\n"},
      {PRODUCTION_XQ_GRAM(CompElemConstructor), "element x 1", 0, "1",
       "Racine",
       "Erreur ligne 1 colonne 11 : \"{\" attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(CompAttrConstructor), "attribute id {1}", 4, "{1}",
       "Racine(CompAttrConstructor(QName{id}(NCName{id}) Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1})))",
       ""},
      {PRODUCTION_XQ_GRAM(CompAttrConstructor), "attribute {'id'} {}", 3, "{}",
       "Racine(CompAttrConstructor(Expr[xs:string]{'id'}(StringLiteral[xs:string]{'id'})))",
       ""},
      {PRODUCTION_XQ_GRAM(CompPIConstructor), "processing-instruction p {}", 3, "{}",
       "Racine(CompPIConstructor(NCName{p}))",
       ""},
      {PRODUCTION_XQ_GRAM(CompPIConstructor), "processing-instruction p:q {}", 0, "p:q",
       "Racine",
       "Erreur ligne 1 colonne 25 : \"{\" attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(CompDocConstructor), "document {1}", 4, "{1}",
       "Racine(CompDocConstructor(Expr[xs:integer]{1}(NumericLiteral[xs:integer]{1})))",
       ""},
      {PRODUCTION_XQ_GRAM(CompTextConstructor), "text {}", 0, "{}",
       "Racine",
       "Erreur ligne 1 colonne 7 : Expr bien formée attendue !\r\n"},
      {PRODUCTION_XQ_GRAM(CompCommentConstructor), "comment {'c'}", 6, "{'c'}",
       "Racine(CompCommentConstructor(Expr[xs:string]{'c'}(StringLiteral[xs:string]{'c'})))",
       ""},
  };
  for (const Cas& c : cas) Verifier(c);
}

// The ordered and unordered expressions set the mode as soon as their
// keyword is read, for the rest of the query.
TEST(GrammaireXQueryProductions, OrderingModeStaysForTheRestOfTheQuery) {
  // Verifier is not used here, because it would start a new parser at each call and the mode under
  // test would be lost between productions.
  TParserGrammaire p;
  p.FListeVariable = {"vide", "n"};
  // Here $n may hold several items, unlike in Verifier, which changes the type expected from the
  // union below.
  p.FListeTypeVariable = {"vide", "xs:string*"};
  // One text for three successive reads: "unordered {1}", then "$n | $n", then "ordered {)", whose
  // expression is deliberately missing.
  p.Charger("unordered {1} $n | $n ordered {)");
  // The mode in force after loading, checked first so that the change to "unordered" can be put
  // down to the next read.
  EXPECT_EQ(p.FOrderingMode, "ordered");
  // ASSERT, because the following calls start from the place this one reaches: position 4, just
  // past the three characters of "{1}".
  ASSERT_EQ(p.LireUnorderedExpr(1, p.FRacine), 4);
  EXPECT_EQ(p.FOrderingMode, "unordered");
  // Position 4 is past the end of "{1}", so this moves to the next word, "$n", and answers 1, the
  // start that the union needs. Without it the union would begin on a word already used up.
  ASSERT_EQ(p.ContinuerMot(4), 1);
  // The right operand's step already reached the next word.
  ASSERT_EQ(p.LireUnionExpr(1, p.FRacine), 1);
  // Confirms that the union left its caller on the keyword itself, where LireOrderedExpr has to
  // begin.
  ASSERT_EQ(p.MotCourant(), "ordered");
  // Child 0 is the UnorderedExpr attached by the first read, so the union is child 1. Both
  // operands are xs:string*, and the star is expected once, outside the choice, where two single
  // items give a "+" in the tables above.
  EXPECT_EQ(p.FRacine->GetFils(1)->GetType(), "(xs:string|xs:string)*");
  // Keyword read, expression missing: the mode has changed all the same.
  EXPECT_EQ(p.LireOrderedExpr(1, p.FRacine), 0);
  // Tells something only because the mode was "unordered" before this call; the failure does not
  // bring the earlier value back.
  EXPECT_EQ(p.FOrderingMode, "ordered");
  // Column 32 is the ")" standing where the expression should begin, counted over the whole line
  // and not within the word "{)". Comparing the full text also shows that the earlier reads added
  // no message.
  EXPECT_EQ(p.FMessageErreur, "Erreur ligne 1 colonne 32 : Expr bien formée attendue !\r\n");
}

#undef PRODUCTION_XQ_GRAM

}  // namespace essai_webservice_xquery_grammaire_productions
