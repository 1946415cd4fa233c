/*
 * Opens the parser to tests that run one production or a whole query, and prints the tree that
 * comes out. A test either loads a text with the inherited Charger and calls a production on a
 * node such as FRacine, or gives a complete module to AnalyserTexte, which goes through Analyse
 * itself. The declaration lists and modes are members of the parser object, so they are read from
 * the same object after the call. Squelette works on the nodes alone and needs no parser.
 */
#pragma once
// The grammar's productions and the environment's declarations opened to
// the tests, and whole query files analysed as Analyse reads them.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "tests/webservice/xquery/ParserXQueryEssai.h"

namespace kc::essai_xquery {

// The using-declarations change access only: each call still runs the parser's own code, and a
// pointer such as &TParserGrammaire::LireExpr keeps the type of a member of TParserXQuery, so it
// fits where FProduction is expected.
class TParserGrammaire : public TParserEssai {
 public:
  // Analyse on a file holding aTexte (UTF-8 with its byte-order mark).
  void AnalyserTexte(const std::string& aTexte) { Analyse(FichierRequeteEssai(kMarqueUtf8 + aTexte), false); }

  using TParserXQuery::LireAxisStep;
  using TParserXQuery::LireWildCard;
  using TParserXQuery::LireAdditiveExpr;
  using TParserXQuery::LireIntersectExceptExpr;
  using TParserXQuery::LireUnionExpr;
  using TParserXQuery::LireValidateExpr;
  using TParserXQuery::LireCompDocConstructor;
  using TParserXQuery::LireCompTextConstructor;
  using TParserXQuery::LireCompCommentConstructor;
  using TParserXQuery::LireQuantifiedExpr;
  using TParserXQuery::LireBoundarySpaceDecl;
  using TParserXQuery::LireDefaultCollationDecl;
  using TParserXQuery::LireDefaultNameSpaceDecl;
  using TParserXQuery::LireEmptyOrderDecl;
  using TParserXQuery::LireFunctionDecl;
  using TParserXQuery::LireLibraryModule;
  using TParserXQuery::LireModuleDecl;
  using TParserXQuery::LireModuleImport;
  using TParserXQuery::LireNameSpaceDecl;
  using TParserXQuery::LireOptionDecl;
  using TParserXQuery::LireSchemaImport;
  using TParserXQuery::LireVarDecl;
  using TParserXQuery::LireCDataSection;
  using TParserXQuery::LireCompAttrConstructor;
  using TParserXQuery::LireCompElemConstructor;
  using TParserXQuery::LireCompPIConstructor;
  using TParserXQuery::LireComparisonExpr;
  using TParserXQuery::LireConstructor;
  using TParserXQuery::LireDirCommentConstructor;
  using TParserXQuery::LireDirElemConstructor;
  using TParserXQuery::LireDirPIConstructor;
  using TParserXQuery::LireExpr;
  using TParserXQuery::LireExprSingle;
  using TParserXQuery::LireFilterExpr;
  using TParserXQuery::LireForwardStep;
  using TParserXQuery::LireNumericLiteral;
  using TParserXQuery::LireOrExpr;
  using TParserXQuery::LirePathExpr;
  using TParserXQuery::LirePrimaryExpr;
  using TParserXQuery::LireProlog;
  using TParserXQuery::LireRelativePathExpr;
  using TParserXQuery::LireReverseStep;
  using TParserXQuery::LireStepExpr;
  using TParserXQuery::LireTypeSwitchExpr;
  using TParserXQuery::LireUnorderedExpr;
  using TParserXQuery::LireOrderedExpr;
  using TParserXQuery::LireValueExpr;
  using TParserXQuery::LireFLWORExpr;

  using TParserXQuery::FConstructionMode;
  using TParserXQuery::FListeModeNameSpace;
  using TParserXQuery::FListeNomNameSpace;
  using TParserXQuery::FListeURINameSpace;
  using TParserXQuery::FOrderingMode;
  using TParserXQuery::FURIDeBase;
  using TParserXQuery::FListeVariable;
  using TParserXQuery::FListeTypeVariable;
  using TParserXQuery::FListeFonction;
  using TParserXQuery::FListeSignatureFonction;
};

// A tree on one line as ResumeNoeud draws it, the nodes that only pass
// their one child on (the chain from ExprSingle down to PrimaryExpr, the
// steps and tests of a lone name) left out.
inline std::string Squelette(const Intf<IElementParserXQuery>& n) {
  // Built once, on the first call, then shared by the recursion. Being listed is not enough for a
  // node to be left out: it must also have exactly one child.
  static const std::set<std::string> kPassages = {
      "ExprSingle", "OrExpr",          "AndExpr",         "ComparisonExpr",    "RangeExpr",   "AdditiveExpr",
      "MultiplicativeExpr", "UnionExpr", "IntersectExceptExpr", "InstanceOfExpr", "TreatExpr", "CastableExpr",
      "CastExpr",   "UnaryExpr",       "ValueExpr",       "PathExpr",          "RelativePathExpr", "StepExpr",
      "FilterExpr", "PrimaryExpr",     "AxisStep",        "ForwardStep",       "AbbrevForwardStep", "NodeTest",
      "NameTest",   "Literal",         "VarName",         "Constructor",       "DirectConstructor",
      "ComputedConstructor"};
  // The skipped node's own type and text are dropped with its name. VarName over a QName with text
  // "a" gives "QName{a}", while an AdditiveExpr with two operands, or a listed node with no child,
  // is still printed.
  if (n->NombreFils() == 1 && kPassages.count(n->GetNom())) return Squelette(n->GetFils(0));
  std::string r = n->GetNom();
  if (!n->GetType().empty()) r += "[" + n->GetType() + "]";
  if (!n->GetTexte().empty()) r += "{" + n->GetTexte() + "}";
  if (n->NombreFils()) {
    r += "(";
    // Each child is reduced in its turn, so two names under an AdditiveExpr give
    // "AdditiveExpr(QName{a} QName{b})", whatever single-child chains lie between.
    for (int32_t i = 0; i < n->NombreFils(); ++i) r += (i ? " " : "") + Squelette(n->GetFils(i));
    r += ")";
  }
  return r;
}

}  // namespace kc::essai_xquery
