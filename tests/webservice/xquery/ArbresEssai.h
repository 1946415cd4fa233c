#pragma once
// Parse trees built by hand, node by node, for the resolver's tests, and
// the message of the tree error.

#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "core/base/Exception.h"
#include "webservice/xquery/ElementsXQuery.h"

namespace kc::essai_xquery {

// The message of the tree error.
inline const std::string kErreurArbre =
    "Pb dans la construction de l' arbre !!! \r\nOpération rejetée par le serveur.";

// The message of the exception that f raises; "(rien)" when none.
inline std::string ErreurDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(rien)";
}

using Noeud = Intf<IElementParserXQuery>;

// A node with that name and text.
inline Noeud N(const std::string& aNom, const std::string& aTexte = "") {
  Noeud n = NouvelElementParserXQuery(aNom, 1, 0);
  n->SetTexte(aTexte);
  return n;
}

// aNoeud with its children attached in order; answers aNoeud.
inline Noeud Avec(Noeud aNoeud, std::initializer_list<Noeud> aFils) {
  for (const Noeud& f : aFils) f->AttacherA(aNoeud);
  return aNoeud;
}

// The chain of nodes named aNoms, each the only child of the one before,
// aFeuille under the last; answers the first.
inline Noeud Chaine(std::initializer_list<const char*> aNoms, Noeud aFeuille) {
  Noeud bas = std::move(aFeuille);
  for (auto it = std::rbegin(aNoms); it != std::rend(aNoms); ++it) bas = Avec(N(*it), {bas});
  return bas;
}

// An ExprSingle down to a primary expression holding aPrimaire.
inline Noeud ExprSingleDe(Noeud aPrimaire) {
  return Chaine({"ExprSingle", "OrExpr", "AndExpr", "ComparisonExpr", "RangeExpr", "AdditiveExpr",
                 "MultiplicativeExpr", "UnionExpr", "IntersectExceptExpr", "InstanceOfExpr", "TreatExpr",
                 "CastableExpr", "CastExpr", "UnaryExpr", "ValueExpr", "PathExpr", "RelativePathExpr", "StepExpr",
                 "FilterExpr", "PrimaryExpr"},
                std::move(aPrimaire));
}

// An ExprSingle that is the name aNom as a path step, as a for clause names
// its table.
inline Noeud ExprSingleNom(const std::string& aNom) {
  return Chaine({"ExprSingle", "OrExpr", "AndExpr", "ComparisonExpr", "RangeExpr", "AdditiveExpr",
                 "MultiplicativeExpr", "UnionExpr", "IntersectExceptExpr", "InstanceOfExpr", "TreatExpr",
                 "CastableExpr", "CastExpr", "UnaryExpr", "ValueExpr", "PathExpr", "RelativePathExpr", "StepExpr",
                 "AxisStep", "ForwardStep", "AbbrevForwardStep", "NodeTest", "NameTest"},
                N("QName", aNom));
}

// A direct element constructor (under a Constructor) of the children given.
inline Noeud ElementDirect(std::initializer_list<Noeud> aFils) {
  return Chaine({"Constructor", "DirectConstructor"}, Avec(N("DirElemConstructor"), aFils));
}

// Element content: one content character node per character of aTexte.
inline Noeud Contenu(const std::string& aTexte) {
  Noeud c = N("DirElementContent");
  for (char car : aTexte) N("ElementContentChar", std::string(1, car))->AttacherA(c);
  return c;
}

// A return clause whose text is aModele exactly: an element constructor
// holding content characters and no tag.
inline Noeud Modele(const std::string& aModele) { return ExprSingleDe(ElementDirect({Contenu(aModele)})); }

// "for $aVariable in aTable".
inline Noeud ForClause(const std::string& aVariable, const std::string& aTable) {
  return Avec(N("ForClause"), {Avec(N("VarName"), {N("QName", aVariable)}), ExprSingleNom(aTable)});
}

// A module whose query body is aExpr (an ExprSingle).
inline Noeud ModuleDe(Noeud aExpr) {
  return Chaine({"Module", "MainModule", "QueryBody", "Expr"}, std::move(aExpr));
}

}  // namespace kc::essai_xquery
