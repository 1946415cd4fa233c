// The resolver of parse trees built by hand: the children each production
// allows and the productions with rules of their own (the evaluation over a
// base: test_requetes_base.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/webservice/xquery/ArbresEssai.h"
#include "webservice/xquery/SupSvcWXQuery.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_xquery_resolveur {

using namespace kc;
using namespace kc::essai_xquery;

// The composite productions and the children each allows.
struct TLigne {
  // Written in the usual spelling of the grammar. The resolver ignores ASCII case, so the tests
  // fold or vary the case themselves.
  const char* parent;
  // Needs at least one name, because the refusal test reads front() without checking. The order
  // has no other meaning, and how often a child may occur is not stated here.
  std::vector<const char*> fils;
};
// clang-format off
const std::vector<TLigne> kLignes = {
    {"Module", {"VersionDecl", "MainModule", "LibraryModule"}},
    {"VersionDecl", {"StringLiteral"}},
    {"MainModule", {"Prolog", "QueryBody"}},
    {"LibraryModule", {"ModuleDecl", "Prolog"}},
    {"ModuleDecl", {"NCName", "URILiteral"}},
    {"Prolog", {"Setter", "Import", "NameSpaceDecl", "DefaultNameSpaceDecl", "VarDecl", "FunctionDecl", "OptionDecl"}},
    {"Setter", {"BoundarySpaceDecl", "DefaultCollationDecl", "BaseURIDecl", "ConstructionDecl", "OrderingModeDecl",
                "EmptyOrderDecl", "CopyNameSpaceDecl"}},
    {"Import", {"SchemaImport", "ModuleImport"}},
    {"NameSpaceDecl", {"NCName", "URILiteral"}},
    {"DefaultNameSpaceDecl", {"URILiteral"}},
    {"OptionDecl", {"QName", "StringLiteral"}},
    {"CopyNameSpaceDecl", {"PreserveMode", "InheritMode"}},
    {"DefaultCollationDecl", {"URILiteral"}},
    {"BaseURIDecl", {"URILiteral"}},
    {"SchemaImport", {"SchemaPrefix", "URILiteral"}},
    {"SchemaPrefix", {"NCName"}},
    {"ModuleImport", {"NCName", "URILiteral"}},
    {"VarDecl", {"VarName", "TypeDeclaration", "ExprSingle"}},
    {"FunctionDecl", {"QName", "ParamList", "SequenceType", "EnclosedExpr"}},
    {"ParamList", {"Param"}},
    {"Param", {"VarName", "TypeDeclaration"}},
    {"EnclosedExpr", {"Expr"}},
    {"Expr", {"ExprSingle"}},
    {"ExprSingle", {"FLWORExpr", "QuantifiedExpr", "TypeSwitchExpr", "IfExpr", "OrExpr"}},
    {"PositionVar", {"VarName"}},
    {"LetClause", {"VarName", "TypeDeclaration", "ExprSingle"}},
    {"WhereClause", {"ExprSingle"}},
    {"OrderByClause", {"OrderSpecListe"}},
    {"OrderSpecListe", {"ExprSingle", "OrderModifier", "OrderSpecListe"}},
    {"QuantifiedExpr", {"VarName", "TypeDeclaration", "ExprSingle"}},
    {"TypeSwitchExpr", {"Expr", "CaseClause", "VarName", "ExprSingle"}},
    {"CaseClause", {"VarName", "SequenceType", "ExprSingle"}},
    {"IfExpr", {"Expr", "ExprSingle"}},
    {"OrExpr", {"AndExpr"}},
    {"AndExpr", {"ComparisonExpr"}},
    {"ComparisonExpr", {"RangeExpr", "ValueComp", "GeneralComp", "NodeComp"}},
    {"RangeExpr", {"AdditiveExpr"}},
    {"AdditiveExpr", {"MultiplicativeExpr"}},
    {"MultiplicativeExpr", {"UnionExpr"}},
    {"UnionExpr", {"IntersectExceptExpr"}},
    {"IntersectExceptExpr", {"InstanceOfExpr"}},
    {"InstanceOfExpr", {"TreatExpr", "SequenceType"}},
    {"TreatExpr", {"CastableExpr", "SequenceType"}},
    {"CastableExpr", {"CastExpr", "SingleType"}},
    {"CastExpr", {"UnaryExpr", "SingleType"}},
    {"UnaryExpr", {"ValueExpr"}},
    {"ValueExpr", {"ValidateExpr", "PathExpr", "ExtensionExpr"}},
    {"ValidateExpr", {"ValidationMode", "Expr"}},
    {"ExtensionExpr", {"Pragma", "Expr"}},
    {"Pragma", {"QName", "PragmaContents"}},
    {"PathExpr", {"RelativePathExpr"}},
    {"RelativePathExpr", {"StepExpr"}},
    {"StepExpr", {"AxisStep", "FilterExpr"}},
    {"AxisStep", {"ForwardStep", "ReverseStep", "PredicateList"}},
    {"ForwardStep", {"ForwardAxis", "NodeTest", "AbbrevForwardStep"}},
    {"AbbrevForwardStep", {"NodeTest"}},
    {"ReverseStep", {"ReverseAxis", "NodeTest", "AbbrevReverseStep"}},
    {"NodeTest", {"KindTest", "NameTest"}},
    {"NameTest", {"QName", "WildCard"}},
    {"WildCard", {"NCName"}},
    {"FilterExpr", {"PrimaryExpr", "PredicateList"}},
    {"PredicateList", {"Predicate"}},
    {"Predicate", {"Expr"}},
    {"PrimaryExpr", {"Literal", "VarRef", "ParenthesizedExpr", "ContextItemExpr", "FunctionCall", "Constructor",
                     "OrderedExpr", "UnorderedExpr"}},
    {"Literal", {"NumericLiteral", "StringLiteral"}},
    {"VarRef", {"VarName"}},
    {"ParenthesizedExpr", {"Expr"}},
    {"OrderedExpr", {"Expr"}},
    {"UnorderedExpr", {"Expr"}},
    {"FunctionCall", {"QName", "ExprSingle"}},
    {"Constructor", {"DirectConstructor", "ComputedConstructor"}},
    {"DirElementContent", {"DirectConstructor", "ElementContentChar", "CDataSection", "CommonContent"}},
    {"CommonContent", {"PredefinedEntityRef", "CharRef", "EnclosedExpr"}},
    {"CDataSection", {"CDataSectionContents"}},
    {"ComputedConstructor", {"CompDocConstructor", "CompElemConstructor", "CompAttrConstructor", "CompTextConstructor",
                             "CompCommentConstructor", "CompPIConstructor"}},
    {"CompDocConstructor", {"Expr"}},
    {"CompElemConstructor", {"Expr", "QName", "ContentExpr"}},
    {"ContentExpr", {"Expr"}},
    {"CompAttrConstructor", {"Expr", "QName"}},
    {"CompTextConstructor", {"Expr"}},
    {"CompCommentConstructor", {"Expr"}},
    {"CompPIConstructor", {"Expr", "NCName"}},
    {"SingleType", {"AtomicType"}},
    {"TypeDeclaration", {"SequenceType"}},
    {"SequenceType", {"ItemType", "OccurenceIndicator"}},
    {"ItemType", {"AtomicType", "KindTest"}},
    {"AtomicType", {"QName"}},
    // The comment test too, which the parser puts there.
    {"KindTest", {"DocumentTest", "ElementTest", "AttributeTest", "SchemaElementTest", "SchemaAttributeTest", "PITest",
                  "TextTest", "AnyKindTest", "CommentTest"}},
    {"DocumentTest", {"ElementTest", "SchemaElementTest"}},
    {"PITest", {"NCName", "StringLiteral"}},
    {"AttributeTest", {"AttribNameOrWildcard", "TypeName"}},
    {"AttribNameOrWildcard", {"AttributeName"}},
    {"SchemaAttributeTest", {"AttributeDeclaration"}},
    {"AttributeDeclaration", {"AttributeName"}},
    {"ElementTest", {"ElementNameOrWildCard", "TypeName"}},
    {"ElementNameOrWildCard", {"ElementName"}},
    {"SchemaElementTest", {"ElementDeclaration"}},
    {"ElementDeclaration", {"ElementName"}},
    {"AttributeName", {"QName"}},
    {"ElementName", {"QName"}},
    {"TypeName", {"QName"}},
    {"URILiteral", {"StringLiteral"}},
    {"StringLiteral", {"PredefinedEntityRef", "CharRef"}},
    {"VarName", {"QName"}},
};
// clang-format on

// Every production name of the tree, and names of no production.
std::set<std::string> TousLesNoms() {
  // Productions with rules of their own that have no row in the table, or occur there just as
  // children, and two names that belong to no production. Without them the refusal test would not
  // try such names under each parent.
  std::set<std::string> noms = {"QueryBody",        "DirectConstructor", "DirElemConstructor", "FLWORExpr",
                                "ForClause",        "DirAttributeList",  "DirCommentConstructor",
                                "DirPIConstructor", "DirAttributeValue", "Inconnu",           "Racine"};
  // Parents and children are both added. Many names occur in several rows, and the set keeps one
  // of each, so a name is tried once per parent.
  for (const TLigne& l : kLignes) {
    noms.insert(l.parent);
    noms.insert(l.fils.begin(), l.fils.end());
  }
  return noms;
}

// Gives the form in which names are compared when case is to be ignored. The copy received by
// value is changed and returned.
std::string MajusculesAscii(std::string s) {
  // Works on bytes between "a" and "z" alone, whatever the locale. The bytes of an accented UTF-8
  // letter lie outside that range, so "é" and "É" remain different, as the resolver requires.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The name with its ASCII letters in alternating case.
std::string CasseAlternee(std::string s) {
  // Even positions become capitals and odd ones small letters: "Expr" turns into "ExPr" and
  // "NCName" into "NcNaMe". Other characters are left alone but still count as positions.
  for (size_t i = 0; i < s.size(); ++i)
    if (i % 2 && s[i] >= 'A' && s[i] <= 'Z') s[i] = static_cast<char>(s[i] - 'A' + 'a');
    else if (i % 2 == 0 && s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 'a' + 'A');
  return s;
}

// Takes each parent with each child of its row, in the table's spelling and in alternating case.
// Both spellings must be accepted and give the same text, so a rule that compared names exactly
// would fail on the second.
TEST(ResolveurXQuery, EachCompositeProductionAcceptsTheChildrenOfItsRow) {
  // A child gives, through its own rule, its text when it is a name, a
  // character reference or a content character (a QName trimmed), nothing
  // otherwise.
  const std::set<std::string> texteEntier = {"NCName", "CharRef", "ElementContentChar"};
  for (const TLigne& l : kLignes)
    for (const char* fils : l.fils)
      for (const std::string& nomFils : {std::string(fils), CasseAlternee(fils)}) {
        TDynamicContext contexte;
        // Two children of the same name show that texts are joined without a separator and that
        // repetition is allowed. The blanks around "t" reveal whether the text was trimmed.
        const Noeud parent = Avec(N(l.parent), {N(nomFils, " t "), N(nomFils, "u")});
        // With children " t " and "u", a QName gives "tu", an NCName gives " t u", and a child
        // such as Expr gives nothing. The test uses the table's spelling, since the alternating
        // one would not be found in the set.
        const std::string attendu = std::string(fils) == "QName" ? "tu" : texteEntier.count(fils) ? " t u" : "";
        std::string resultat;
        // "(rien)" is what ErreurDe returns when nothing was raised. The result is declared
        // outside the lambda so that it can be compared afterwards.
        EXPECT_EQ(ErreurDe([&] { resultat = contexte.ResoudreNoeud(l.parent, parent); }), "(rien)")
            << l.parent << " > " << nomFils;
        EXPECT_EQ(resultat, attendu) << l.parent << " > " << nomFils;
      }
}

// The counterpart of the test above: each known name that is missing from a parent's row must be
// refused there. Together they make the table exact, so allowing a new child in the resolver means
// adding it to that row.
TEST(ResolveurXQuery, AChildOutsideItsParentsRowRaisesTheTreeError) {
  const std::set<std::string> noms = TousLesNoms();
  for (const TLigne& l : kLignes) {
    std::set<std::string> admis;
    // Folded to capitals, so that the comparison with the candidate ignores case as the resolver
    // does.
    for (const char* f : l.fils) admis.insert(MajusculesAscii(f));
    for (const std::string& nom : noms) {
      // Names allowed by the row are passed over; the test above covers them.
      if (admis.count(MajusculesAscii(nom))) continue;
      TDynamicContext contexte;
      // After an allowed child, so that the refusal is not that of a first child.
      const Noeud parent = Avec(N(l.parent), {N(l.fils.front()), N(nom)});
      EXPECT_EQ(ErreurDe([&] { contexte.ResoudreNoeud(l.parent, parent); }), kErreurArbre) << l.parent << " > " << nom;
    }
    // A name with an accented letter is another name.
    TDynamicContext contexte;
    // For the row of VersionDecl this makes "StringLiteralé". It starts with an allowed name but
    // is a different one, so a comparison by prefix, or one that skipped non-ASCII bytes, would
    // wrongly accept it.
    const Noeud accentue = Avec(N(l.parent), {N(std::string(l.fils.front()) + "é")});
    EXPECT_EQ(ErreurDe([&] { contexte.ResoudreNoeud(l.parent, accentue); }), kErreurArbre) << l.parent;
  }
}

// A leaf's children are not visited: the node gets an unknown child and a QName holding "y", yet
// no error is raised and no "y" appears.
TEST(ResolveurXQuery, LeavesGiveTheirTextOrNothingWhateverTheirChildren) {
  // Four leaves give text. QName drops the blanks at its ends and keeps the inner one, so " \ta b
  // " becomes "a b", while NCName, CharRef and ElementContentChar return it unchanged. The others
  // give nothing even though they hold text, numbers and predefined entities among them.
  const struct {
    const char* nom;
    const char* attendu;
  } cas[] = {
      {"QName", "a b"},       {"NCName", " \ta b "},      {"CharRef", " \ta b "},      {"ElementContentChar", " \ta b "},
      {"BoundarySpaceDecl", ""}, {"OrderingModeDecl", ""}, {"EmptyOrderDecl", ""},       {"PreserveMode", ""},
      {"InheritMode", ""},      {"ConstructionDecl", ""},   {"OrderModifier", ""},       {"GeneralComp", ""},
      {"ValueComp", ""},        {"NodeComp", ""},           {"PragmaContents", ""},      {"ForwardAxis", ""},
      {"ReverseAxis", ""},      {"AbbrevReverseStep", ""},  {"NumericLiteral", ""},      {"ContextItemExpr", ""},
      {"CDataSectionContents", ""}, {"OccurenceIndicator", ""}, {"AnyKindTest", ""},     {"TextTest", ""},
      {"ValidationMode", ""},   {"PredefinedEntityRef", ""}, {"CommentTest", ""},
  };
  for (const auto& c : cas) {
    TDynamicContext contexte;
    // The same text with a blank, a tab and an inner blank goes to each leaf, so one value tells
    // apart trimmed, whole and dropped text.
    const Noeud feuille = Avec(N(c.nom, " \ta b "), {N("Inconnu", "x"), N("QName", "y")});
    EXPECT_EQ(contexte.ResoudreNoeud(c.nom, feuille), c.attendu) << c.nom;
  }
}

// Cases that the table of rows cannot express: the root, the body of the query, the direct
// constructors and the clauses of a FLWOR expression. No base is set up here, so the FLWOR cases
// are all ones that end in the tree error.
TEST(ResolveurXQuery, SpecialRules) {
  // A root with another name gives the empty text, even if its children are wrong, while a wrong
  // child under a real Module raises. A string literal does not write its own text, just its
  // character references, and these stay undecoded: "&#66;" comes out as "&#66;".
  const struct {
    // Shown when a case fails, since the tree itself has no readable form in the message.
    const char* titre;
    const char* production;  // "" : the whole tree, from its root
    // In an element the second QName decides the form. With it, name "a" and content "xy" give
    // "<a>xy</a>", or "<a></a>" without content; without it the result is "<a/>". The attribute
    // list is passed over unread, so an unknown node inside it raises nothing. The names are
    // trimmed, hence " a " opens as "<a>".
    Noeud arbre;
    std::string attendu;  // the text, or the error's message
  } cas[] = {
      // The root.
      {"Module", "", ModuleDe(ExprSingleNom("x")), "x"},
      {"MODULE", "", Avec(N("MODULE"), {Chaine({"MainModule", "QueryBody", "Expr"}, ExprSingleNom("x"))}), "x"},
      {"module", "", Avec(N("module"), {Chaine({"MainModule", "QueryBody", "Expr"}, ExprSingleNom("x"))}), "x"},
      {"root of another name", "", Chaine({"MainModule", "QueryBody", "Expr"}, ExprSingleNom("x")), ""},
      {"root with an accented name", "", Avec(N("Modulé"), {N("Inconnu")}), ""},
      {"root without children", "", N("Module"), ""},
      {"bad child of the root", "", Avec(N("Module"), {N("QueryBody")}), kErreurArbre},
      // Texts joined in the order of the children.
      {"prolog and body", "",
       Avec(N("Module"),
            {Avec(N("MainModule"),
                  {Avec(N("Prolog"), {Avec(N("NameSpaceDecl"), {N("NCName", "ns"), Avec(N("URILiteral"),
                                                                 {Avec(N("StringLiteral", "\"u&#65;\""),
                                                                       {N("CharRef", "&#65;")})})})}),
                   Chaine({"QueryBody", "Expr"}, ExprSingleNom("corps"))})}),
       "ns&#65;corps"},
      {"string literal: its references only", "StringLiteral",
       Avec(N("StringLiteral", "\"a &lt; &#66;\""), {N("PredefinedEntityRef", "&lt"), N("CharRef", "&#66;")}), "&#66;"},
      // QueryBody: the first child as an Expr, whatever its name.
      {"query body without children", "QueryBody", N("QueryBody"), ""},
      {"query body: first child of any name", "QueryBody",
       Avec(N("QueryBody"), {Avec(N("Bidule"), {ExprSingleNom("a")}), Avec(N("Expr"), {ExprSingleNom("b")})}), "a"},
      {"query body: the others not looked at", "QueryBody", Avec(N("QueryBody"), {N("Expr"), N("Inconnu")}), ""},
      {"query body: its first child checked as an Expr", "QueryBody",
       Avec(N("QueryBody"), {Avec(N("Expr"), {N("OrExpr")})}), kErreurArbre},
      // Direct constructors.
      {"element with content and attributes", "DirElemConstructor",
       Avec(N("DirElemConstructor"), {N("QName", " a "), Avec(N("DirAttributeList"), {N("Inconnu", "x=1")}),
                                      Contenu("xy"), N("QName", "a")}),
       "<a>xy</a>"},
      {"element without content", "DirElemConstructor",
       Avec(N("DirElemConstructor"), {N("QName", "a"), N("DirAttributeList"), N("QName", "a")}), "<a></a>"},
      {"empty form", "DirElemConstructor", Avec(N("DirElemConstructor"), {N("QName", "a"), N("DirAttributeList")}),
       "<a/>"},
      {"empty form with attributes", "DirElemConstructor",
       Avec(N("DirElemConstructor"),
            {N("QName", "a"), Avec(N("DirAttributeList"), {N("QName", "x"), N("DirAttributeValue", "\"1\"")})}),
       "<a/>"},
      {"empty form without attribute list", "DirElemConstructor", Avec(N("DirElemConstructor"), {N("QName", "a")}),
       "<a/>"},
      {"nested elements", "DirElemConstructor",
       Avec(N("DirElemConstructor"),
            {N("QName", "a"), N("DirAttributeList"),
             Avec(N("DirElementContent"),
                  {Avec(N("DirectConstructor"),
                        {Avec(N("DirElemConstructor"), {N("QName", "b"), N("DirAttributeList")})})}),
             Contenu("z"), N("QName", "a")}),
       "<a><b/>z</a>"},
      {"element with an unexpected child", "DirElemConstructor",
       Avec(N("DirElemConstructor"), {N("QName", "a"), N("Expr"), N("QName", "a")}), kErreurArbre},
      {"comments and processing instructions give nothing", "DirectConstructor",
       Avec(N("DirectConstructor"),
            {Avec(N("DirCommentConstructor"), {N("DirCommentContents", "c")}),
             Avec(N("DirElemConstructor"), {N("QName", "a"), N("DirAttributeList")}),
             Avec(N("DirPIConstructor"), {N("PITarget", "p")})}),
       "<a/>"},
      {"direct constructor with an unexpected child", "DirectConstructor",
       Avec(N("DirectConstructor"), {N("DirElementContent")}), kErreurArbre},
      {"character reference and enclosed expression in content", "DirElementContent",
       Avec(N("DirElementContent"),
            {N("ElementContentChar", "a"),
             Avec(N("CommonContent"), {N("CharRef", "&#66;"), N("PredefinedEntityRef", "&amp")}),
             Avec(N("CommonContent"), {Avec(N("EnclosedExpr"), {Avec(N("Expr"), {ExprSingleNom("v")})})})}),
       "a&#66;v"},
      // A for clause with two variables: a for clause in a for clause.
      {"for clause in a for clause", "FLWORExpr",
       Avec(N("FLWORExpr"), {Avec(N("ForClause"), {Avec(N("VarName"), {N("QName", "a")}), ExprSingleNom("matiere"),
                                                   ForClause("b", "matiere")}),
                             Modele("r")}),
       kErreurArbre},
      {"unexpected child of a FLWOR expression", "FLWORExpr",
       Avec(N("FLWORExpr"), {ForClause("m", "matiere"), N("QuantifiedExpr"), Modele("r")}), kErreurArbre},
      {"let clause checked", "FLWORExpr",
       Avec(N("FLWORExpr"), {ForClause("m", "matiere"), Avec(N("LetClause"), {N("Expr")}), Modele("r")}),
       kErreurArbre},
      {"where clause checked", "FLWORExpr",
       Avec(N("FLWORExpr"), {ForClause("m", "matiere"), Avec(N("WhereClause"), {N("OrExpr")}), Modele("r")}),
       kErreurArbre},
      {"order by clause checked", "FLWORExpr",
       Avec(N("FLWORExpr"), {ForClause("m", "matiere"), Avec(N("OrderByClause"), {N("ExprSingle")}), Modele("r")}),
       kErreurArbre},
      {"an AndExpr under an ExprSingle", "ExprSingle", Avec(N("ExprSingle"), {N("AndExpr")}), kErreurArbre},
  };
  // The let, where and order by clauses have no effect on the lines of a query, yet these cases
  // show that their children are still checked and a wrong one raises.
  for (const auto& c : cas) {
    TDynamicContext contexte;
    std::string resultat;
    const std::string erreur = ErreurDe([&] {
      // The first character is tested: an empty production name has the terminating zero there,
      // which selects Resoudre on the whole tree. Otherwise resolution starts at the production
      // named. The assignment is skipped when the call raises, leaving the result empty.
      resultat = *c.production ? contexte.ResoudreNoeud(c.production, c.arbre) : contexte.Resoudre(c.arbre);
    });
    // Compares the text if nothing was raised and the error's message if something was, so a case
    // expecting text also fails on an unexpected error, showing its message.
    EXPECT_EQ(erreur == "(rien)" ? resultat : erreur, c.attendu) << c.titre;
  }
  TDynamicContext contexte;
  // A null tree is accepted and treated as one without a Module: it gives the empty text.
  EXPECT_EQ(contexte.Resoudre(nullptr), "");
}

// The clause answers in two ways. The variable and the table name go into the object passed in,
// while the texts of its other children are returned.
TEST(ResolveurXQuery, TheForClauseFillsItsBinding) {
  TDynamicContext contexte;
  // Belongs to the caller, and the call below fills it.
  TObjectFor lien;
  // Checked before the call, so that the values found afterwards can come from nowhere but the
  // clause.
  EXPECT_EQ(lien.FVariable, "");
  EXPECT_EQ(lien.FStringTable, "");
  // A clause with all four kinds of child: the variable " m ", a type whose chain ends in the
  // QName "t", the position variable "i" and the expression naming the table. Each text is
  // different, so the test can tell where each one went.
  const Noeud clause =
      Avec(N("ForClause"),
           {Avec(N("VarName"), {N("QName", " m ")}),
            Avec(N("TypeDeclaration"), {Avec(N("SequenceType"), {Chaine({"ItemType", "AtomicType"}, N("QName", "t"))})}),
            Avec(N("PositionVar"), {Avec(N("VarName"), {N("QName", "i")})}), ExprSingleNom("Matiere")});
  // "t" from the type and "i" from the position variable, joined in the order of the children.
  // Neither "m" nor "Matiere" appears, as those two go to the binding.
  EXPECT_EQ(contexte.ResoudreNoeudForClause(clause, lien), "ti");
  // Trimmed from " m ", because the name is read through a QName.
  EXPECT_EQ(lien.FVariable, "m");
  // Kept with its capital as written. Case is ignored later, when the table is looked up by its
  // element name.
  EXPECT_EQ(lien.FStringTable, "Matiere");
}

}  // namespace essai_webservice_xquery_resolveur
