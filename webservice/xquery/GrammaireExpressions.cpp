// The expression productions, from Expr down to ValueExpr: FLWOR and its
// clauses, quantified, typeswitch and conditional expressions, the logical,
// comparison, range, arithmetic, set and type operators, the unary sign and
// the validate and extension expressions. Besides the tree they compute the
// static type of each node and reject some ill-typed expressions.
//
// The operators that chain in the W3C grammar are read at most once here
// (the multiplicative ones apart): the text after the right operand is left
// to the callers.

#include "webservice/xquery/ParserXQuery.h"

namespace kc {

namespace {

// The type text equals "xs:boolean", case ignored.
bool EstBooleenXQuery(const std::string& aType) { return NomsEgauxXQuery(aType, "xs:boolean"); }

// The arithmetic message.
constexpr const char* kMessageArithmetiqueXQuery =
    "le type de la première expression et/ou de la seconde\r\n n'est/ne sont pas un/des type(s) d'argument(s) "
    "d'opérateur arithmétique.";

}  // namespace

// ---------------------------------------------------------------------------
// Expr and ExprSingle

int32_t TParserXQuery::LireExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  // Productions share one contract: the result is the position where the caller goes on, and 0
  // means failure. A 0 with FErreur unset means that the production does not match at p, so
  // another may be tried there; with FErreur set the parse has to stop. The guard is tested before
  // any node is built, so a refused level returns with nothing attached.
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("Expr", p);
  int32_t r = LireExprSingle(p, noeud);
  if (!r) return 0;
  while (true) {
    // Without a comma, r takes s, so the caller receives a position already moved past what Sauter
    // skips. Once a comma is read another operand must follow, and its absence is reported.
    const int32_t s = Sauter(r);
    int32_t t = Lire(",", s);
    if (!t) {
      r = s;
      break;
    }
    r = SauterEtLireProduction(t, &TParserXQuery::LireExprSingle, noeud, "ExprSingle bien formée attendue");
    if (!r) return 0;
  }
  // The type of a sequence is the list of its operands' types: operands typed A, B and C give
  // "A,B,C", and a single operand gives its own type with no comma. The texts are appended without
  // a separator; the test for "()" below searches them.
  for (int32_t i = 0; i < noeud->NombreFils(); ++i) {
    if (i) noeud->AjouterType(",");
    noeud->AjouterTypeDuFils(i);
    noeud->AjouterTexteDuFils(i);
  }
  // The empty sequence is only accepted written as "()".
  if (EstSousType(noeud->GetType(), "empty") && noeud->GetTexte().find("()") == std::string::npos) {
    ErreurLigneColonne("Type rencontré empty", noeud->GetColonne(), noeud->GetLigne());
    return 0;
  }
  noeud->AttacherA(aPere);
  return r;
}

// The alternatives are tried from the same p. The first four give up quietly when their keyword is
// missing, and LireOrExpr, which takes the ordinary expressions, comes last. An alternative
// attaches its node only on success, so a failed one leaves no child behind and child 0 is the one
// that matched.
int32_t TParserXQuery::LireExprSingle(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  static constexpr FProductionXQuery kAlternatives[] = {&TParserXQuery::LireFLWORExpr,
                                                        &TParserXQuery::LireQuantifiedExprSeul,
                                                        &TParserXQuery::LireTypeSwitchExpr, &TParserXQuery::LireIfExpr,
                                                        &TParserXQuery::LireOrExpr};
  Intf<IElementParserXQuery> noeud = CreerNoeud("ExprSingle", p);
  for (FProductionXQuery alternative : kAlternatives) {
    if (const int32_t r = (this->*alternative)(p, noeud)) {
      noeud->AjouterTexteDuFils(0);
      noeud->AjouterTypeDuFils(0);
      noeud->AttacherA(aPere);
      return r;
    }
    // An error here means that the alternative recognised its beginning and then found something
    // wrong. Going on to the next one would reread the same text as another construct and could
    // bury the useful message under a second one.
    if (FErreur) return 0;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// FLWOR

int32_t TParserXQuery::LireDebutClause(int32_t p, const char* aMotCle, bool aSansMotCle,
                                       const Intf<IElementParserXQuery>& aNoeud, int32_t& aFin) {
  // The result is the number of the declared variable, not a position; the position goes out
  // through aFin, already skipped forward. aSansMotCle is true from the second variable of a comma
  // list on, where the keyword is not repeated: in "for $a in X, $b in Y" the second call starts
  // at "$b".
  aFin = 0;
  int32_t r = p;
  if (!aSansMotCle) {
    r = Lire(aMotCle, p);
    if (!r) return 0;
    r = Sauter(r);
  }
  const int32_t numero = LireVariableDeclaree(r, aNoeud, aFin);
  if (numero) aFin = Sauter(aFin);
  return numero;
}

int32_t TParserXQuery::LireFLWORExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // Only a look ahead: neither position is kept, and the clause reads its keyword again from p. It
  // lets an expression that is not a FLWOR leave before a node is created.
  if (!Lire("for", p) && !Lire("let", p)) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("FLWORExpr", p);
  // "for" and "let" clauses may follow one another in any order and number. The let is tried only
  // when the for did not match without error. The loop below ends on 0 for "no more clauses" as
  // well as for a bad clause, so FErreur must be tested after it.
  auto clause = [&](int32_t q) {
    int32_t c = LireForClause(q, noeud);
    if (!c && !FErreur) c = LireLetClause(q, noeud);
    return c;
  };
  int32_t r = clause(p);
  if (!r) return 0;
  int32_t s = Sauter(r);
  while (const int32_t t = clause(s)) s = Sauter(t);
  if (FErreur) return 0;
  // Both clauses are optional and may appear once, "where" before "order by". s moves only when a
  // clause was read, so "return" is looked for right after the last clause present.
  if (const int32_t t = LireWhereClause(s, noeud)) s = Sauter(t);
  if (FErreur) return 0;
  if (const int32_t t = LireOrderByClause(s, noeud)) s = Sauter(t);
  if (FErreur) return 0;
  r = Lire("return", s);
  if (!r) {
    Erreur("\"return\" attendu", s);
    return 0;
  }
  s = SauterEtLireProduction(r, &TParserXQuery::LireExprSingle, noeud, "ExprSingle bien formée attendue");
  if (!s) return 0;
  // The whole FLWOR has the type of its return expression, which is the last child. With one for
  // and one where, the children are ForClause, WhereClause and ExprSingle, and index 2 is taken.
  noeud->AjouterTypeDuFils(noeud->NombreFils() - 1);
  noeud->AttacherA(aPere);
  return s;
}

// Reads one variable and calls itself for those after a comma, so the list becomes a nesting: "for
// $a in X, $b in Y" gives a ForClause for $a whose last child is the ForClause for $b. Callers
// that walk the tree must descend into it to find all the variables.
int32_t TParserXQuery::LireForClause(int32_t p, const Intf<IElementParserXQuery>& aPere, bool aSansMotCle) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ForClause", p);
  int32_t s = 0;
  const int32_t numero = LireDebutClause(p, "for", aSansMotCle, noeud, s);
  if (!numero) return 0;
  int32_t r = 0;
  if (const int32_t t = LireTypeDeclaration(s, noeud)) s = Sauter(t);
  if (FErreur) return 0;
  if (const int32_t t = LirePositionVar(s, noeud)) s = Sauter(t);
  if (FErreur) return 0;
  r = Lire("in", s);
  if (!r) {
    Erreur("\"in\" attendu", s);
    return 0;
  }
  s = SauterEtLireProduction(r, &TParserXQuery::LireExprSingle, noeud, "ExprSingle bien formée attendue");
  if (!s) return 0;
  // The variable takes the type of the expression; a declared type is not
  // compared with it.
  if (!AffecterNom(numero, noeud->GetFils(noeud->NombreFils() - 1)->GetType(), FListeTypeVariable)) {
    ErreurNoeud("variable déjà typée", noeud->GetFils(0));
    return 0;
  }
  // The variable must be typed before this point. The recursive call adds a ForClause as the last
  // child, after which NombreFils() - 1 would no longer designate the expression; the later
  // variables are also read with this one's type already recorded.
  r = Sauter(s);
  if (int32_t t = Lire(",", r)) {
    t = Sauter(t);
    r = LireForClause(t, noeud, true);
    if (!r) return 0;
  }
  noeud->AttacherA(aPere);
  return r;
}

// A missing "at" is not an error, since the position variable is optional. The variable has its
// own number, distinct from that of the for variable, and can be typed at once because xs:integer
// does not depend on the expression that follows. The position returned is not skipped;
// LireForClause does it.
int32_t TParserXQuery::LirePositionVar(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = Lire("at", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("PositionVar", p);
  r = Sauter(r);
  int32_t s = 0;
  const int32_t numero = LireVariableDeclaree(r, noeud, s);
  if (!numero) return 0;
  if (!AffecterNom(numero, "xs:integer", FListeTypeVariable)) {
    ErreurNoeud("Variable déjà typée", noeud->GetFils(0));
    return 0;
  }
  noeud->SetType("xs:integer");
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LireLetClause(int32_t p, const Intf<IElementParserXQuery>& aPere, bool aSansMotCle) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("LetClause", p);
  int32_t s = 0;
  const int32_t numero = LireDebutClause(p, "let", aSansMotCle, noeud, s);
  if (!numero) return 0;
  int32_t r = 0;
  std::string typeDeclare;
  bool avecType = false;
  if (const int32_t t = LireTypeDeclaration(s, noeud)) {
    avecType = true;
    // The type is copied now because the declaration is the last child only until the expression
    // is attached.
    typeDeclare = noeud->GetFils(noeud->NombreFils() - 1)->GetType();
    s = Sauter(t);
  }
  if (FErreur) return 0;
  r = Lire(":=", s);
  if (!r) {
    Erreur("\":=\" attendu", s);
    return 0;
  }
  s = SauterEtLireProduction(r, &TParserXQuery::LireExprSingle, noeud, "ExprSingle bien formée attendue");
  if (!s) return 0;
  Intf<IElementParserXQuery> expression = noeud->GetFils(noeud->NombreFils() - 1);
  // The declared type is a bound, not the type the variable receives. With "let $a as xs:decimal
  // := E" and E typed xs:integer, the check passes as xs:integer is a subtype, and $a is then
  // recorded as xs:integer, the more precise of the two.
  if (avecType && !EstSousType(expression->GetType(), typeDeclare)) {
    ErreurNoeud("Le type de l'expression n'est pas \r\n un sous type de " + typeDeclare, expression);
    return 0;
  }
  if (!AffecterNom(numero, expression->GetType(), FListeTypeVariable)) {
    ErreurNoeud("Variable déjà typée", noeud->GetFils(0));
    return 0;
  }
  r = Sauter(s);
  if (int32_t t = Lire(",", r)) {
    t = Sauter(t);
    r = LireLetClause(t, noeud, true);
    if (!r) return 0;
  }
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireWhereClause(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // The missing keyword returns 0 without an error, which LireFLWORExpr takes as an absent clause.
  // After the keyword an expression is required and its absence is reported.
  int32_t r = Lire("where", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("WhereClause", p);
  const int32_t s = SauterEtLireProduction(r, &TParserXQuery::LireExprSingle, noeud, "ExprSingle bien formée attendue");
  if (!s) return 0;
  // The condition's type must be exactly xs:boolean; a subtype is not enough.
  Intf<IElementParserXQuery> condition = noeud->GetFils(0);
  if (!EstBooleenXQuery(condition->GetType())) {
    ErreurNoeud("le type de l'expression n'est pas : 'xs:boolean'", condition);
    return 0;
  }
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LireOrderByClause(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = Lire("order", p);
  // Neither word present means an absent clause and a quiet 0. After "stable", however, "order" is
  // compulsory and its absence is an error. Both spellings meet below with r just after "order".
  if (!r) {
    r = Lire("stable", p);
    if (!r) return 0;
    const int32_t s = SauterEtLire(r, "order", "\"order\" attendu");
    if (!s) return 0;
    r = s;
  }
  Intf<IElementParserXQuery> noeud = CreerNoeud("OrderByClause", p);
  int32_t s = SauterEtLire(r, "by", "\"by\" attendu");
  if (!s) return 0;
  r = SauterEtLireProduction(s, &TParserXQuery::LireOrderSpecListe, noeud, "OrderSpecList attendue");
  if (!r) return 0;
  noeud->AttacherA(aPere);
  return r;
}

// The list is read by recursion on its tail. "A descending, B" gives a node with the expression A,
// its OrderModifier and a nested OrderSpecListe holding B and its own modifier. A first expression
// that does not match returns 0 without a message here; the caller supplies one.
int32_t TParserXQuery::LireOrderSpecListe(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("OrderSpecListe", p);
  int32_t r = LireExprSingle(p, noeud);
  if (!r) return 0;
  int32_t s = SauterEtLireProduction(r, &TParserXQuery::LireOrderModifier, noeud, "OrderModifier attendu");
  if (!s) return 0;
  s = Sauter(s);
  if (int32_t t = Lire(",", s)) {
    s = SauterEtLireProduction(t, &TParserXQuery::LireOrderSpecListe, noeud, "OrderSpec attendu");
    if (!s) return 0;
  }
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LireOrderModifier(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("OrderModifier", p);
  // Every part is optional: the position after the last one read, or after
  // the step that follows it.
  int32_t r = p;
  // With no modifier at all r stays equal to p, which is not 0, so the call succeeds and still
  // attaches an empty OrderModifier node. LireOrderSpecListe relies on this: it treats 0 as an
  // error and so gets a modifier node after each expression. The order is fixed: direction, then
  // "empty" with its compulsory "greatest" or "least", then "collation".
  int32_t s = 0;
  if (LireUnMotCle(r, {"ascending", "descending"}, s)) r = Sauter(s);
  if (int32_t t = Lire("empty", r)) {
    t = Sauter(t);
    if (!LireUnMotCle(t, {"greatest", "least"}, s)) {
      Erreur("\"greatest\" or \"least\" attendu", t);
      return 0;
    }
    r = Sauter(s);
  }
  if (int32_t t = Lire("collation", r)) {
    s = SauterEtLireProduction(t, &TParserXQuery::LireURILiteral, noeud, "URILiteral attendu");
    if (!s) return 0;
    r = s;
  }
  noeud->AttacherA(aPere);
  return r;
}

// ---------------------------------------------------------------------------
// Quantified, typeswitch and conditional expressions

int32_t TParserXQuery::LireQuantifiedExprSeul(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  // Gives LireQuantifiedExpr the two-parameter form that the table in LireExprSingle needs. A
  // default argument is not part of a member function's type, so the three-parameter function
  // could not be stored there directly.
  return LireQuantifiedExpr(p, aPere);
}

// An empty aMotCle asks for a new expression, starting with "some" or "every". A non-empty one
// continues a comma list: p is then on the next variable, and the word is handed down so that each
// nested node can put it in its text, as in "some $b".
int32_t TParserXQuery::LireQuantifiedExpr(int32_t p, const Intf<IElementParserXQuery>& aPere,
                                          const std::string& aMotCle) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = p;
  std::string motCle = aMotCle;
  if (motCle.empty()) {
    int32_t s = 0;
    if (!LireUnMotCle(p, {"some", "every"}, s)) return 0;
    motCle = TexteMot(p, s);
    r = Sauter(s);
  }
  Intf<IElementParserXQuery> noeud = CreerNoeud("QuantifiedExpr", p);
  int32_t s = 0;
  const int32_t numero = LireVariableDeclaree(r, noeud, s);
  if (!numero) return 0;
  const std::string nom = noeud->GetFils(0)->GetTexte();
  s = Sauter(s);
  std::string typeDeclare;
  bool avecType = false;
  if (const int32_t t = LireTypeDeclaration(s, noeud)) {
    avecType = true;
    // Copied before the domain is attached, while the declaration is still the last child.
    // avecType is kept apart from the string so that the later check depends on a declaration
    // having been read, not on what its type text contains.
    typeDeclare = noeud->GetFils(noeud->NombreFils() - 1)->GetType();
    s = Sauter(t);
  }
  if (FErreur) return 0;
  r = Lire("in", s);
  if (!r) {
    Erreur("\"in\" attendu", s);
    return 0;
  }
  // The variable takes the declared type, or the name's (none).
  if (!AffecterNom(numero, noeud->GetFils(noeud->NombreFils() - 1)->GetType(), FListeTypeVariable)) {
    ErreurNoeud("Variable déjà typée", noeud->GetFils(0));
    return 0;
  }
  // Unlike a for or let variable, this one has been typed before its expression is read. The type
  // of the domain is compared with the declaration afterwards, but it does not replace the
  // recorded type.
  s = SauterEtLireProduction(r, &TParserXQuery::LireExprSingle, noeud, "ExprSingle bien formée attendue");
  if (!s) return 0;
  Intf<IElementParserXQuery> domaine = noeud->GetFils(noeud->NombreFils() - 1);
  if (avecType && !EstSousType(domaine->GetType(), typeDeclare)) {
    ErreurNoeud("Le type de l'expression n'est pas \r\n un sous type de " + typeDeclare, domaine);
    return 0;
  }
  s = Sauter(s);
  if (int32_t t = Lire(",", s)) {
    t = Sauter(t);
    // The rest of the list, including "satisfies" and its condition, is read by the nested call.
    // For "some $a in X, $b in Y satisfies C" the outer node holds $a, X and a QuantifiedExpr that
    // holds $b, Y and C. Only the innermost call looks for "satisfies".
    r = LireQuantifiedExpr(t, noeud, motCle);
    if (!r) return 0;
  } else {
    r = Lire("satisfies", s);
    if (!r) {
      Erreur("\"satisfies\" attendu", s);
      return 0;
    }
    t = SauterEtLireProduction(r, &TParserXQuery::LireExprSingle, noeud, "ExprSingle bien formée attendue");
    if (!t) return 0;
    r = t;
  }
  // The last child is either the condition itself or the nested QuantifiedExpr. The nested node
  // has set its own type to xs:boolean, so one test serves both cases.
  Intf<IElementParserXQuery> condition = noeud->GetFils(noeud->NombreFils() - 1);
  if (!EstBooleenXQuery(condition->GetType())) {
    ErreurNoeud("L'expression n'est pas de type 'xs:boolean'", condition);
    return 0;
  }
  noeud->SetTexte(motCle + " $" + nom);
  noeud->SetType("xs:boolean");
  noeud->AttacherA(aPere);
  return r;
}

// Child 0 is the expression examined, the case clauses follow it, and the return expression of the
// default comes last. At least one case and the default are compulsory. The static type is the
// choice between the results of the branches; the type of the examined expression has no part in
// it.
int32_t TParserXQuery::LireTypeSwitchExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = Lire("typeswitch", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("TypeSwitchExpr", p);
  r = Sauter(r);
  r = LireEntre(r, noeud, "(", "\"(\" attendue", &TParserXQuery::LireExpr, "Expr bien formée attendue", ")",
                "\")\" attendu");
  if (!r) return 0;
  int32_t s = SauterEtLireProduction(r, &TParserXQuery::LireCaseClause, noeud, "CaseClause bien formée attendue");
  if (!s) return 0;
  // Each clause adds its type followed by "|", and the default adds the last one without a bar:
  // two cases returning xs:string and xs:integer and a default returning xs:boolean give
  // "xs:string|xs:integer|xs:boolean". When the loop ends, s is 0 and r is where "default" must
  // stand.
  do {
    noeud->AjouterTypeDuFils(noeud->NombreFils() - 1);
    noeud->AjouterType("|");
    r = Sauter(s);
  } while ((s = LireCaseClause(r, noeud)));
  if (FErreur) return 0;
  s = Lire("default", r);
  if (!s) {
    Erreur("\"default\" attendu", r);
    return 0;
  }
  s = Sauter(s);
  if (const int32_t t = Lire("$", s)) {
    const int32_t u = LireVarName(t, noeud);
    if (!u) {
      Erreur("VarName attendu", t);
      return 0;
    }
    const int32_t numero = DeclarerNom(t, u, FListeVariable);
    if (!numero) {
      ErreurTexte("variable déjà déclarée", t, u);
      return 0;
    }
    // In the default branch no type has been matched, so the variable takes the type of the
    // examined expression, child 0. This is done before the return expression is read, as that
    // expression may use the variable.
    if (!AffecterNom(numero, noeud->GetFils(0)->GetType(), FListeTypeVariable)) {
      ErreurTexte("variable déjà typée", t, u);
      return 0;
    }
    s = Sauter(u);
  }
  r = Lire("return", s);
  if (!r) {
    Erreur("\"return\" attendu", s);
    return 0;
  }
  s = SauterEtLireProduction(r, &TParserXQuery::LireExprSingle, noeud, "ExprSingle bien formée attendue");
  if (!s) return 0;
  noeud->AjouterTypeDuFils(noeud->NombreFils() - 1);
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LireCaseClause(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = Lire("case", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("CaseClause", p);
  r = Sauter(r);
  // 0 stands for a clause without a variable. The word "as" is required only after a variable:
  // both "case $a as T return E" and "case T return E" are accepted.
  int32_t numero = 0;
  if (int32_t s = Lire("$", r)) {
    const int32_t t = LireVarName(s, noeud);
    if (!t) {
      Erreur("VarName attendu", s);
      return 0;
    }
    numero = DeclarerVariable(s, t);
    if (!numero) return 0;
    r = SauterEtLire(t, "as", "\"as\" attendu");
    if (!r) return 0;
    r = Sauter(r);
  }
  int32_t s = LireSequenceType(r, noeud);
  if (!s) {
    Erreur("SequenceType attendu", r);
    return 0;
  }
  // The SequenceType has just been attached and is the last child, at index 1 with a variable and
  // 0 without. The variable must receive this type before the return expression is parsed.
  if (numero && !AffecterNom(numero, noeud->GetFils(noeud->NombreFils() - 1)->GetType(), FListeTypeVariable)) {
    ErreurNoeud("Variable déjà typée", noeud->GetFils(0));
    return 0;
  }
  r = SauterEtLire(s, "return", "\"return\" attendu");
  if (!r) return 0;
  s = SauterEtLireProduction(r, &TParserXQuery::LireExprSingle, noeud, "ExprSingle bien formée attendue");
  if (!s) return 0;
  // The clause carries the type of its return expression and not the type it tests for.
  // LireTypeSwitchExpr builds its choice from these.
  noeud->AjouterTypeDuFils(noeud->NombreFils() - 1);
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LireIfExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = Lire("if", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("IfExpr", p);
  r = Sauter(r);
  r = LireEntre(r, noeud, "(", "\"(\" attendue", &TParserXQuery::LireExpr, "Expr bien formée attendue", ")",
                "\")\" attendue");
  if (!r) return 0;
  // Both branches are compulsory, so an "if" without "else" is an error, as in the XQuery grammar.
  // The order of the words fixes the order of the children: condition, then the two branches.
  for (const char* motCle : {"then", "else"}) {
    int32_t s = SauterEtLire(r, motCle, std::string("\"") + motCle + "\" attendu");
    if (!s) return 0;
    r = SauterEtLireProduction(s, &TParserXQuery::LireExprSingle, noeud, "ExprSingle bien formée attendue");
    if (!r) return 0;
  }
  noeud->AttacherA(aPere);
  return r;
}

// ---------------------------------------------------------------------------
// Binary operators

int32_t TParserXQuery::LireOperandeDroit(int32_t p, const Intf<IElementParserXQuery>& aNoeud,
                                         FProductionXQuery aOperande) {
  // A missing right operand fails the expression without a message of its own.
  return (this->*aOperande)(Sauter(p), aNoeud);
}

// Needs both operands already attached. An error in the first is placed at the node, which starts
// where that operand does; the second is placed with the coordinates that the caller noted. As for
// "where", the type must be xs:boolean itself.
bool TParserXQuery::VerifierOperandesBooleens(const Intf<IElementParserXQuery>& aNoeud, int32_t aColonneSeconde,
                                              int32_t aLigneSeconde) {
  if (!EstBooleenXQuery(aNoeud->GetFils(0)->GetType())) {
    ErreurNoeud("La première expression n'est pas de type : xs:boolean", aNoeud);
    return false;
  }
  if (!EstBooleenXQuery(aNoeud->GetFils(1)->GetType())) {
    ErreurLigneColonne("La seconde expression n'est pas de type : xs:boolean", aColonneSeconde, aLigneSeconde);
    return false;
  }
  return true;
}

int32_t TParserXQuery::LireOperationLogique(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                            FProductionXQuery aOperande, const char* aOperateur,
                                            const char* aPasSuivi) {
  Intf<IElementParserXQuery> noeud = CreerNoeud(aNom, p);
  int32_t r = (this->*aOperande)(p, noeud);
  if (!r) return 0;
  const int32_t s = Sauter(r);
  int32_t t = Lire(aOperateur, s);
  // "or" followed by "der" is the start of "order".
  if (t && aPasSuivi && !NePasLire(aPasSuivi, t)) t = 0;
  if (!t) {
    // Without an operator the node only passes on the text and type of its single child. The other
    // operator levels do the same, which is how the type of a simple value climbs unchanged from
    // ValueExpr to ExprSingle.
    noeud->AjouterTexteDuFils(0);
    noeud->AjouterTypeDuFils(0);
    noeud->AttacherA(aPere);
    return s;
  }
  // Noted before the right operand is read, because FLigne belongs to the shared context and not
  // to the position t. A type error in the second operand is thus reported just after the
  // operator.
  const int32_t colonne = Colonne(t), ligne = FContexte->FLigne;
  r = LireOperandeDroit(t, noeud, aOperande);
  if (!r) return 0;
  if (!VerifierOperandesBooleens(noeud, colonne, ligne)) return 0;
  noeud->SetType("xs:boolean");
  noeud->AttacherA(aPere);
  return r;
}

// The "der" is needed inside a FLWOR: in "where $a order by $b", the text after $a begins with
// "or". Without the exclusion the operator would be taken and "der by" read as its right operand.
int32_t TParserXQuery::LireOrExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireOperationLogique(p, aPere, "OrExpr", &TParserXQuery::LireAndExpr, "or", "der");
}

int32_t TParserXQuery::LireAndExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireOperationLogique(p, aPere, "AndExpr", &TParserXQuery::LireComparisonExpr, "and", nullptr);
}

int32_t TParserXQuery::LireComparisonExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ComparisonExpr", p);
  int32_t r = LireRangeExpr(p, noeud);
  if (!r) return 0;
  const int32_t s = Sauter(r);
  // The operator is attached as a node of its own, so a full comparison has three children: left
  // operand, operator, right operand. The right operand is at index 2 here, whereas it is at index
  // 1 for the logical and arithmetic operators.
  int32_t t = LireValueComp(s, noeud);
  if (!t && !FErreur) t = LireGeneralComp(s, noeud);
  if (!t && !FErreur) t = LireNodeComp(s, noeud);
  if (FErreur) return 0;
  if (!t) {
    noeud->AjouterTexteDuFils(0);
    noeud->AjouterTypeDuFils(0);
    noeud->AttacherA(aPere);
    return s;
  }
  r = SauterEtLireProduction(t, &TParserXQuery::LireRangeExpr, noeud, "RangeExpr bien formée attendue");
  if (!r) return 0;
  // The result is xs:boolean whatever the types of the operands, which are not compared with each
  // other here. This lets a comparison pass the strict checks of "where", "and", "or" and
  // "satisfies".
  noeud->SetType("xs:boolean");
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireRangeExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("RangeExpr", p);
  int32_t r = LireAdditiveExpr(p, noeud);
  if (!r) return 0;
  const int32_t s = Sauter(r);
  const int32_t t = Lire("to", s);
  // The left operand's text and type are wanted in both outcomes, so they are added before the
  // test. With "to", the right type is appended after a comma: two xs:integer bounds give
  // "xs:integer,xs:integer".
  noeud->AjouterTexteDuFils(0);
  noeud->AjouterTypeDuFils(0);
  if (!t) {
    noeud->AttacherA(aPere);
    return s;
  }
  r = SauterEtLireProduction(t, &TParserXQuery::LireAdditiveExpr, noeud, "AdditiveExpr attendue");
  if (!r) return 0;
  noeud->AjouterType(",");
  noeud->AjouterTypeDuFils(1);
  noeud->AttacherA(aPere);
  return r;
}

// Requires exactly the operands at indexes 0 and 1. Each is first converted with xs:double as the
// target, then TypeArithmetique derives the result for the named operator.
bool TParserXQuery::TyperArithmetique(const Intf<IElementParserXQuery>& aNoeud, const char* aOperateur) {
  const std::string gauche = ConvertirOperande(aNoeud->GetFils(0)->GetType(), "xs:double");
  const std::string droite = ConvertirOperande(aNoeud->GetFils(1)->GetType(), "xs:double");
  const std::string type = TypeArithmetique(aOperateur, gauche, droite);
  // The word is searched anywhere in the result, so a composite type with "empty" as one of its
  // parts is rejected too, not only the type "empty" itself.
  if (type.find("empty") != std::string::npos) {
    ErreurNoeud(kMessageArithmetiqueXQuery, aNoeud);
    return false;
  }
  aNoeud->SetType(type);
  return true;
}

int32_t TParserXQuery::LireAdditiveExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("AdditiveExpr", p);
  int32_t r = LireMultiplicativeExpr(p, noeud);
  if (!r) return 0;
  const int32_t s = Sauter(r);
  int32_t t = 0;
  const char* signe = LireUnMotCle(s, {"+", "-"}, t);
  if (!signe) {
    noeud->AjouterTexteDuFils(0);
    noeud->AjouterTypeDuFils(0);
    noeud->AttacherA(aPere);
    return s;
  }
  r = LireOperandeDroit(t, noeud, &TParserXQuery::LireMultiplicativeExpr);
  if (!r) return 0;
  if (!TyperArithmetique(noeud, *signe == '+' ? "fs:plus" : "fs:minus")) return 0;
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireMultiplicativeExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("MultiplicativeExpr", p);
  int32_t r = LireUnionExpr(p, noeud);
  if (!r) return 0;
  // Stays null until an operator is read, and keeps the first one if there are several. Each
  // operator adds one operand, so two children guarantee that it is set when the string_view is
  // built from it below.
  const char* premier = nullptr;
  while (true) {
    const int32_t s = Sauter(r);
    int32_t t = 0;
    const char* operateur = LireUnMotCle(s, {"*", "div", "idiv", "mod"}, t);
    if (!operateur) {
      r = s;
      break;
    }
    if (!premier) premier = operateur;
    r = LireOperandeDroit(t, noeud, &TParserXQuery::LireUnionExpr);
    if (!r) return 0;
  }
  if (noeud->NombreFils() == 2) {
    // A string_view compares the characters; comparing the const char* directly would compare
    // addresses. The last branch needs no test, as "mod" is the only word left in the list.
    const std::string_view op = premier;
    const char* nom = op == "*" ? "fs:times" : op == "div" ? "fs:div" : op == "idiv" ? "fs:idiv" : "fs:mod";
    if (!TyperArithmetique(noeud, nom)) return 0;
  } else {
    // One operand, or three and more: no type of its own.
    noeud->AjouterTexteDuFils(0);
    noeud->AjouterTypeDuFils(0);
  }
  noeud->AttacherA(aPere);
  return r;
}

// Reduces a type, possibly a comma list, to its prime type with one quantifier. aOptionnel
// combines the quantifier with "?" for operations that can leave nothing, such as an intersection
// of disjoint sets; a union passes false.
std::string TParserXQuery::TypeEnsemble(const std::string& aType, bool aOptionnel) {
  std::string quantificateur = Quantificateur(aType);
  if (aOptionnel) quantificateur = QuantificateurProduit(quantificateur, "?");
  std::string type = AppliquerQuantificateur(TypePremier(aType), quantificateur);
  if (NomsEgauxXQuery(FOrderingMode, "unordered")) type = AppliquerQuantificateur(TypePremier(type), Quantificateur(type));
  return type;
}

int32_t TParserXQuery::LireUnionExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("UnionExpr", p);
  int32_t r = LireIntersectExceptExpr(p, noeud);
  if (!r) return 0;
  const int32_t s = Sauter(r);
  int32_t t = 0;
  if (!LireUnMotCle(s, {"union", "|"}, t)) {
    noeud->AjouterTexteDuFils(0);
    noeud->AjouterTypeDuFils(0);
    noeud->AttacherA(aPere);
    return s;
  }
  r = LireOperandeDroit(t, noeud, &TParserXQuery::LireIntersectExceptExpr);
  if (!r) return 0;
  // The two types are joined by a comma so that TypeEnsemble sees them as one sequence and derives
  // a single quantifier covering both operands.
  noeud->SetType(TypeEnsemble(noeud->GetFils(0)->GetType() + "," + noeud->GetFils(1)->GetType(), false));
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireIntersectExceptExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("IntersectExceptExpr", p);
  int32_t r = LireInstanceOfExpr(p, noeud);
  if (!r) return 0;
  const int32_t s = Sauter(r);
  int32_t t = 0;
  const char* operateur = LireUnMotCle(s, {"intersect", "except"}, t);
  if (!operateur) {
    noeud->AjouterTexteDuFils(0);
    noeud->AjouterTypeDuFils(0);
    noeud->AttacherA(aPere);
    return s;
  }
  r = LireOperandeDroit(t, noeud, &TParserXQuery::LireInstanceOfExpr);
  if (!r) return 0;
  const std::string premier = noeud->GetFils(0)->GetType();
  // The first letter is enough to tell "intersect" from "except"; another operator added to the
  // list would need a fuller test. The result of "except" comes only from the left operand, so the
  // right type is left out, while "intersect" uses both.
  noeud->SetType(TypeEnsemble(*operateur == 'i' ? premier + "," + noeud->GetFils(1)->GetType() : premier, true));
  noeud->AttacherA(aPere);
  return r;
}

// ---------------------------------------------------------------------------
// Type operators

int32_t TParserXQuery::LireOperateurDeType(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                           FProductionXQuery aOperande, std::string_view aMotCle,
                                           std::string_view aSecondMotCle, FProductionXQuery aType,
                                           const char* aMessageType, TGenreOperateurType aGenre) {
  // Common body of the four type operators. They differ in the operand production, the two
  // keywords, the type production and the way the result is typed. It holds no depth guard of its
  // own; the four callers take one before calling it.
  Intf<IElementParserXQuery> noeud = CreerNoeud(aNom, p);
  int32_t r = (this->*aOperande)(p, noeud);
  if (!r) return 0;
  const int32_t s = Sauter(r);
  int32_t t = Lire(aMotCle, s);
  if (!t) {
    noeud->AjouterTexteDuFils(0);
    noeud->AjouterTypeDuFils(0);
    noeud->AttacherA(aPere);
    return s;
  }
  // Once the first keyword is read the construct is settled: the second keyword and the type are
  // compulsory, and a missing one is an error instead of a return to the plain operand.
  int32_t u = SauterEtLire(t, aSecondMotCle, "\"" + std::string(aSecondMotCle) + "\" attendu");
  if (!u) return 0;
  u = Sauter(u);
  r = (this->*aType)(u, noeud);
  if (!r) {
    Erreur(aMessageType, u);
    return 0;
  }
  switch (aGenre) {
    case TGenreOperateurType::Booleen:
      noeud->SetType("xs:boolean");
      break;
    case TGenreOperateurType::Suite:
      noeud->AjouterTypeDuFils(0);
      noeud->AjouterTypeDuFils(1);
      break;
    case TGenreOperateurType::Type:
      noeud->AjouterTypeDuFils(1);
      break;
  }
  noeud->AttacherA(aPere);
  return r;
}

// The four type operators are chained by their operand production: instance, treat, castable,
// cast, then the unary sign. The later ones bind tighter, so in "$a cast as T instance of U" the
// cast becomes the left operand of "instance of".
int32_t TParserXQuery::LireInstanceOfExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireOperateurDeType(p, aPere, "InstanceOfExpr", &TParserXQuery::LireTreatExpr, "instance", "of",
                             &TParserXQuery::LireSequenceType, "SequenceType attendue", TGenreOperateurType::Booleen);
}

int32_t TParserXQuery::LireTreatExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireOperateurDeType(p, aPere, "TreatExpr", &TParserXQuery::LireCastableExpr, "treat", "as",
                             &TParserXQuery::LireSequenceType, "SequenceType attendue", TGenreOperateurType::Suite);
}

int32_t TParserXQuery::LireCastableExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireOperateurDeType(p, aPere, "CastableExpr", &TParserXQuery::LireCastExpr, "castable", "as",
                             &TParserXQuery::LireSingleType, "SingleType attendue", TGenreOperateurType::Booleen);
}

int32_t TParserXQuery::LireCastExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireOperateurDeType(p, aPere, "CastExpr", &TParserXQuery::LireUnaryExpr, "cast", "as",
                             &TParserXQuery::LireSingleType, "SingleType attendue", TGenreOperateurType::Type);
}

// ---------------------------------------------------------------------------
// Unary and value expressions

int32_t TParserXQuery::LireUnaryExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // The skip comes first so that the node starts at the sign or the value, not at the blanks
  // before it.
  int32_t r = Sauter(p);
  Intf<IElementParserXQuery> noeud = CreerNoeud("UnaryExpr", r);
  int32_t s = 0;
  const bool signe = LireUnMotCle(r, {"-", "+"}, s) != nullptr;
  if (signe) r = Sauter(s);
  s = LireValueExpr(r, noeud);
  // Without a sign the failure is quiet, and callers may still try something else or give their
  // own message. After a sign, a value is compulsory.
  if (!s) {
    if (signe) Erreur("ValueExpr bien formée attendue", r);
    return 0;
  }
  noeud->AjouterTexteDuFils(0);
  noeud->AjouterTypeDuFils(0);
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LireValueExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ValueExpr", p);
  // Each alternative starts at p and runs only if the one before failed without an error. At most
  // one attaches a node, so child 0 is the one that succeeded.
  int32_t r = LireValidateExpr(p, noeud);
  if (!r && !FErreur) r = LirePathExpr(p, noeud);
  if (!r && !FErreur) r = LireExtensionExpr(p, noeud);
  if (!r) return 0;
  noeud->AjouterTexteDuFils(0);
  noeud->AjouterTypeDuFils(0);
  noeud->AttacherA(aPere);
  return r;
}

// ---------------------------------------------------------------------------
// Comparison operators

int32_t TParserXQuery::LireOperateurSeul(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                         std::initializer_list<const char*> aOperateurs) {
  int32_t r = 0;
  const char* operateur = LireUnMotCle(p, aOperateurs, r);
  if (!operateur) return 0;
  // "le" followed by "t" is the start of "let".
  if (std::string_view(operateur) == "le" && !NePasLire("t", r)) return 0;
  CreerNoeud(aNom, p)->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireGeneralComp(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // The two-character operators stand before the single characters they begin with, "<=" before
  // "<" and ">=" before ">". Keep this order, so that a search through the list does not stop at
  // the shorter one and leave "=" in front of the right operand.
  return LireOperateurSeul(p, aPere, "GeneralComp", {"=", "!=", "<=", "<", ">=", ">"});
}

int32_t TParserXQuery::LireValueComp(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // The exclusion of "let" in LireOperateurSeul matters for this list: in "let $a := 1 let $b :=
  // 2", the text after 1 starts with "le". The refusal is a quiet 0, so the comparison ends there
  // and the FLWOR can read its next clause.
  return LireOperateurSeul(p, aPere, "ValueComp", {"eq", "ne", "lt", "le", "gt", "ge"});
}

int32_t TParserXQuery::LireNodeComp(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireOperateurSeul(p, aPere, "NodeComp", {"is", "<<", ">>"});
}

// ---------------------------------------------------------------------------
// Validate and extension expressions

int32_t TParserXQuery::LireValidateExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = Lire("validate", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ValidateExpr", p);
  r = Sauter(r);
  // The mode is optional; without it r stays where the opening brace is expected.
  if (const int32_t s = LireValidationMode(r, noeud)) r = Sauter(s);
  r = LireEntre(r, noeud, "{", "\"{\" attendue", &TParserXQuery::LireExpr, "Expr attendu", "}", "\"}\" attendue");
  if (!r) return 0;
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireExtensionExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ExtensionExpr", p);
  int32_t r = LirePragma(p, noeud);
  if (!r) return 0;
  while (const int32_t s = LirePragma(r, noeud)) r = s;
  if (FErreur) return 0;
  r = Sauter(r);
  // In the XQuery grammar the expression between these braces is optional, unlike that of
  // "validate". This call therefore differs from the others to LireEntre, with an empty message
  // and a final true.
  r = LireEntre(r, noeud, "{", "\"{\" attendu", &TParserXQuery::LireExpr, "", "}", "\"}\" attendu", true);
  if (!r) return 0;
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LirePragma(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = Lire("(#", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("Pragma", p);
  int32_t s = SauterEtLireProduction(r, &TParserXQuery::LireQName, noeud, "QName attendu");
  if (!s) return 0;
  // The contents start right at s, without a skip, so blanks after the name belong to them. After
  // "(#" has been read, a missing name or a missing "#)" is an error.
  r = LirePragmaContents(s, noeud);
  if (!r) {
    Erreur("PragmaContents attendu", s);
    return 0;
  }
  s = Lire("#)", r);
  if (!s) {
    Erreur("#) attendu", r);
    return 0;
  }
  noeud->AttacherA(aPere);
  return s;
}

// The result is the position of "#)", which is left for LirePragma to read. In "(#a b#)" the
// contents start at 4 and the scan stops at 6. If the mark is missing, the scan ends at
// LongueurMot() + 1, and LirePragma then reports the missing "#)". Empty contents return p itself
// and still give a node.
int32_t TParserXQuery::LirePragmaContents(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // Up to the first "#)" of the word, or its end.
  int32_t r = p;
  while (r <= LongueurMot() && !Lire("#)", r)) ++r;
  CreerNoeud("PragmaContents", p)->AttacherA(aPere);
  return r;
}

}  // namespace kc
