// The productions of path expressions (steps, axes, node tests, predicates)
// and of primary expressions (literals, variable references, parenthesised
// and context-item expressions, ordered and unordered expressions, function
// calls). Paths are written without blanks: the parts of a step follow each
// other directly in the word.

#include "webservice/xquery/ParserXQuery.h"

namespace kc {

namespace {

// Text and type from the only child, as most path productions take them.
void CopierFilsUniqueXQuery(const Intf<IElementParserXQuery>& aNoeud) {
  // The node must already have its child, or the rank test raises ERangeError. Both calls append,
  // so they amount to a copy because the node's text and type are still empty at this point.
  aNoeud->AjouterTexteDuFils(0);
  aNoeud->AjouterTypeDuFils(0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Paths

int32_t TParserXQuery::LirePathExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  // As in the other productions, positions count from 1 inside the current word and 0 means not
  // read. A 0 with FErreur set is an error to hand up at once; a 0 without it leaves the caller
  // free to try another production from the same p.
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("PathExpr", p);
  int32_t r = Lire("/", p);
  if (!r) {
    r = LireRelativePathExpr(p, noeud);
    if (!r) return 0;
    // Text and type come up only in the form without a leading slash; the two forms that begin
    // with "/" keep their child and copy nothing from it.
    CopierFilsUniqueXQuery(noeud);
  } else if (const int32_t s = Lire("/", r)) {
    r = LireRelativePathExpr(s, noeud);
    if (!r) {
      // After "//" a path is required, so a plain 0 from the relative path becomes an error here.
      Erreur("RelativePathExpr attendue", s);
      return 0;
    }
  } else {
    // "/" alone is the root.
    if (const int32_t t = LireRelativePathExpr(r, noeud)) r = t;
    // The relative path is optional after a single "/", but a path that was begun and is wrong
    // must not pass for the root. Without an error r still stands just behind the slash.
    if (FErreur) return 0;
  }
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireRelativePathExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("RelativePathExpr", p);
  int32_t r = LireStepExpr(p, noeud);
  if (!r) return 0;
  // At most two steps: a third "/" is left to the callers.
  if (int32_t s = Lire("/", r)) {
    // A second "/" merely moves the start of the next step: "a/b" and "a//b" both give two
    // StepExpr children, and the separator itself is not stored.
    if (const int32_t t = Lire("/", s)) s = t;
    r = LireStepExpr(s, noeud);
    if (!r) {
      Erreur("StepExpr bien formée attendue", s);
      return 0;
    }
  } else {
    // A single step hands its text and type up. With two steps the node has two children and
    // copies from neither.
    CopierFilsUniqueXQuery(noeud);
  }
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireStepExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("StepExpr", p);
  int32_t r = LireAxisStep(p, noeud);
  // A function call such as "f(1)" arrives here because LireNameTest refuses a name followed by
  // "(" without recording an error. After an error the filter expression is not tried, as it would
  // start again on text already found wrong.
  if (!r && !FErreur) r = LireFilterExpr(p, noeud);
  if (!r) return 0;
  CopierFilsUniqueXQuery(noeud);
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireAxisStep(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // A step begins with a name, "@", "*" or "..": the other characters are
  // left to the filter expressions without building anything.
  const char16_t c = CaractereA(p);
  // The "." is let through for the sake of "..". A lone dot, or a number such as ".5", belongs to
  // the filter expressions, which LireStepExpr tries next.
  if (!EstLettre(p) && c != u'_' && c != u'@' && c != u'*' && c != u'.') return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("AxisStep", p);
  int32_t r = LireForwardStep(p, noeud);
  if (!r && !FErreur) r = LireReverseStep(p, noeud);
  if (!r) return 0;
  // The list never fails; a predicate that records an error fails the step.
  const bool erreurAvant = FErreur;
  // The list answers a position even when one of its predicates is wrong, so the failure shows in
  // the change of FErreur and not in s.
  const int32_t s = LirePredicateList(r, noeud);
  if (FErreur && !erreurAvant) {
    Erreur("PredicateList bien formée attendue", r);
    return 0;
  }
  // The list is attached only when it holds a predicate.
  if (noeud->NombreFils() == 1) CopierFilsUniqueXQuery(noeud);
  // With predicates the node has two children and takes neither text nor type from them, unlike
  // FilterExpr, which joins the texts.
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LirePasAvecAxe(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                      FProductionXQuery aAxe, FProductionXQuery aAbrege) {
  Intf<IElementParserXQuery> noeud = CreerNoeud(aNom, p);
  // The axis reader answers the position behind "::", where the node test starts. Without an axis
  // the abbreviated form begins again from p. The full form therefore leaves two children, axis
  // and test, and the abbreviated form one, whose text and type are copied.
  int32_t r = (this->*aAxe)(p, noeud);
  if (r) {
    const int32_t s = LireNodeTest(r, noeud);
    if (!s) {
      Erreur("NodeTest attendu", r);
      return 0;
    }
    r = s;
  } else {
    // An axis name without its "::" has already recorded an error; the abbreviated form must not
    // then take that name for a name test.
    if (FErreur) return 0;
    r = (this->*aAbrege)(p, noeud);
    if (!r) return 0;
    CopierFilsUniqueXQuery(noeud);
  }
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireForwardStep(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LirePasAvecAxe(p, aPere, "ForwardStep", &TParserXQuery::LireForwardAxis,
                        &TParserXQuery::LireAbbrevForwardStep);
}

int32_t TParserXQuery::LireReverseStep(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LirePasAvecAxe(p, aPere, "ReverseStep", &TParserXQuery::LireReverseAxis,
                        &TParserXQuery::LireAbbrevReverseStep);
}

int32_t TParserXQuery::LireAxe(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                               std::initializer_list<const char*> aAxes) {
  // The names that begin another axis come before it, so that each is read whole.
  int32_t r = 0;
  // r receives the position behind the keyword. For "child::a" read at 1, r is 6 and s is 8, the
  // place of "a".
  if (!LireUnMotCle(p, aAxes, r)) return 0;
  const int32_t s = Lire("::", r);
  if (!s) {
    Erreur("\"::\" attendu", r);
    return 0;
  }
  // The axis found is not written into the node, which gets its production name and position here
  // and no text.
  CreerNoeud(aNom, p)->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LireForwardAxis(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireAxe(p, aPere, "ForwardAxis",
                 {"child", "descendant-or-self", "descendant", "attribute", "self", "following-sibling", "following"});
}

int32_t TParserXQuery::LireReverseAxis(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireAxe(p, aPere, "ReverseAxis",
                 {"parent", "ancestor-or-self", "ancestor", "preceding-sibling", "preceding"});
}

int32_t TParserXQuery::LireAbbrevForwardStep(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("AbbrevForwardStep", p);
  const int32_t r = Lire("@", p);
  // The "@" is optional: "@id" is tested from 2, "id" from 1. A missing test is an error only
  // behind "@"; otherwise the 0 lets LireAxisStep go on to the reverse step. The "@" is not part
  // of the text copied below.
  const int32_t s = LireNodeTest(r ? r : p, noeud);
  if (!s) {
    if (r) Erreur("NodeTest attendu", r);
    return 0;
  }
  CopierFilsUniqueXQuery(noeud);
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LireAbbrevReverseStep(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  const int32_t r = Lire("..", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("AbbrevReverseStep", p);
  // The text is the long form of "..", and LirePasAvecAxe copies it up into the ReverseStep.
  noeud->SetTexte("parent::node()");
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireNodeTest(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("NodeTest", p);
  // Kind tests come first: one such as "text()" is a name followed by "(", which LireNameTest
  // would refuse.
  int32_t r = LireKindTest(p, noeud);
  if (!r && !FErreur) r = LireNameTest(p, noeud);
  if (!r) return 0;
  CopierFilsUniqueXQuery(noeud);
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireNameTest(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("NameTest", p);
  // A name followed by "(" is a function call.
  int32_t r = LireQName(p, noeud);
  // The name is given back without an error, so that LireFunctionCall can read it later from the
  // same p. The node goes unattached, with the QName in it.
  if (r && Lire("(", r)) return 0;
  if (!r && !FErreur) r = LireWildCard(p, noeud);
  if (!r) return 0;
  CopierFilsUniqueXQuery(noeud);
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireWildCard(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("WildCard", p);
  int32_t r = Lire("*", p);
  if (r) {
    // "*" or "*:" NCName.
    std::string texte = "*";
    if (const int32_t s = Lire(":", r)) {
      // When no name follows "*:", r stays just behind the star, the text stays "*" and the ":" is
      // left unread.
      if (const int32_t t = LireNCName(s, noeud)) {
        texte = "*:" + noeud->GetFils(0)->GetTexte();
        r = t;
      }
    }
    if (FErreur) return 0;
    noeud->SetTexte(texte);
  } else {
    // NCName ":" "*".
    const int32_t s = LireNCName(p, noeud);
    if (!s) return 0;
    const int32_t t = Lire(":", s);
    // For "a:*" read at 1, s is 2, t is 3 and r is 4. A missing ":" or "*" is no error, and the
    // name read on the way is dropped with the node.
    r = t ? Lire("*", t) : 0;
    if (!r) return 0;
    noeud->SetTexte(noeud->GetFils(0)->GetTexte() + ":*");
  }
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireFilterExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("FilterExpr", p);
  const int32_t r = LirePrimaryExpr(p, noeud);
  if (!r) return 0;
  const bool erreurAvant = FErreur;
  const int32_t s = LirePredicateList(r, noeud);
  if (FErreur && !erreurAvant) {
    Erreur("PredicateList attendue", r);
    return 0;
  }
  // Child 0 is the primary expression; child 1, when there is one, is the predicate list, which
  // attaches itself only if it holds something. The type stays that of the primary, and the
  // predicates add just their text: "$a" and a list text of "1" give "$a 1".
  Intf<IElementParserXQuery> primaire = noeud->GetFils(0);
  noeud->SetType(primaire->GetType());
  noeud->SetTexte(primaire->GetTexte());
  if (noeud->NombreFils() > 1) noeud->AjouterTexte(noeud->GetFils(1)->GetTexte());
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LirePredicateList(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  // A refusal answers p, like an empty list, because the callers return this value as the end of
  // their own reading and 0 would mean that they had read nothing.
  if (!garde) return p;
  Intf<IElementParserXQuery> noeud = CreerNoeud("PredicateList", p);
  // Never fails: the position after the last predicate, or p.
  int32_t r = p;
  while (const int32_t s = LirePredicate(r, noeud)) {
    // The predicate has just attached itself, so it is the last child. Adding the texts in reading
    // order keeps the predicates in their written order.
    noeud->AjouterTexteDuFils(noeud->NombreFils() - 1);
    r = s;
  }
  // Leaving an empty list out matters to LireAxisStep and LireFilterExpr, which tell whether there
  // are predicates by counting their children.
  if (noeud->NombreFils() && !FErreur) noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LirePredicate(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("Predicate", p);
  const int32_t r =
      LireEntre(p, noeud, "[", nullptr, &TParserXQuery::LireExpr, "Expr bien formée attendue", "]", "\"]\" attendu");
  if (!r) return 0;
  // The brackets are not put into the text, which is that of the inner expression alone.
  noeud->AjouterTexteDuFils(0);
  noeud->AttacherA(aPere);
  return r;
}

// ---------------------------------------------------------------------------
// Primary expressions

int32_t TParserXQuery::LirePrimaryExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  static constexpr FProductionXQuery kAlternatives[] = {
      &TParserXQuery::LireLiteral,      &TParserXQuery::LireVarRef,         &TParserXQuery::LireParenthesizedExpr,
      &TParserXQuery::LireContextItemExpr, &TParserXQuery::LireFunctionCall, &TParserXQuery::LireConstructor,
      &TParserXQuery::LireOrderedExpr,  &TParserXQuery::LireUnorderedExpr};
  Intf<IElementParserXQuery> noeud = CreerNoeud("PrimaryExpr", p);
  // The first alternative that reads something wins, so the order of the table counts. LireLiteral
  // must precede LireContextItemExpr, which would otherwise take the dot of ".5" and leave the 5
  // behind.
  for (FProductionXQuery alternative : kAlternatives) {
    if (const int32_t r = (this->*alternative)(p, noeud)) {
      CopierFilsUniqueXQuery(noeud);
      noeud->AttacherA(aPere);
      return r;
    }
    if (FErreur) return 0;
  }
  return 0;
}

int32_t TParserXQuery::LireLiteral(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("Literal", p);
  int32_t r = LireNumericLiteral(p, noeud);
  if (!r && !FErreur) r = LireStringLiteral(p, noeud);
  if (!r) return 0;
  CopierFilsUniqueXQuery(noeud);
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireNumericLiteral(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // A dot counts as the start of a number only before a digit; alone it is left to the context
  // item.
  if (!EstChiffre(p) && !(CaractereA(p) == u'.' && EstChiffre(p + 1))) return 0;
  auto chiffres = [this](int32_t i) {
    while (EstChiffre(i)) ++i;
    return i;
  };
  auto estE = [this](int32_t i) { return CaractereA(i) == u'e' || CaractereA(i) == u'E'; };
  auto signe = [this](int32_t i) { return (CaractereA(i) == u'+' || CaractereA(i) == u'-') ? i + 1 : i; };
  bool point = false, exposant = false;
  int32_t i = chiffres(p);
  if (CaractereA(i) == u'.') {
    point = true;
    // Digits are optional behind the point: "1." ends at 3 and is a decimal. When an exponent
    // follows the point, however, its digits are required.
    i = chiffres(i + 1);
    if (estE(i)) {
      exposant = true;
      const int32_t j = signe(i + 1);
      if (!EstChiffre(j)) {
        Erreur("Digit attendu", j);
        return 0;
      }
      i = chiffres(j);
    }
  } else if (estE(i)) {
    // Directly after the integer digits, the exponent's digits may be absent.
    exposant = true;
    i = chiffres(signe(i + 1));
  }
  Intf<IElementParserXQuery> noeud = CreerNoeud("NumericLiteral", p);
  noeud->SetTexte(TexteMot(p, i));
  // The exponent outweighs the point. Read at 1, "15" ends at 3 as xs:integer, "1.5" at 4 as
  // xs:decimal and "1.5e3" at 6 as xs:double.
  noeud->SetType(exposant ? "xs:double" : point ? "xs:decimal" : "xs:integer");
  noeud->AttacherA(aPere);
  return i;
}

int32_t TParserXQuery::LireVarRef(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  const int32_t r = Lire("$", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("VarRef", p);
  const int32_t s = LireVarName(r, noeud);
  if (!s) {
    Erreur("VarName attendu", r);
    return 0;
  }
  // NumeroNom answers 0 for a name missing from the list, so a declared variable has a number
  // above 0.
  const int32_t numero = NumeroNom(r, s, FListeVariable);
  if (!numero) {
    ErreurTexte("variable non déclarée", r, s);
    return 0;
  }
  // A variable whose type was never set (declared by "declare variable")
  // may hold any sequence.
  const bool type = numero < static_cast<int32_t>(FListeTypeVariable.size()) &&
                    FListeTypeVariable[numero] != kNomVideXQuery;
  // FListeTypeVariable is indexed by the variable's number. It may be shorter than the list of
  // names, so its size is tested before the entry is read; a missing entry and an empty one both
  // mean that the type is unknown.
  noeud->SetType(type ? FListeTypeVariable[numero] : std::string("item()*"));
  noeud->SetTexte("$" + noeud->GetFils(0)->GetTexte());
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LireParenthesizedExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ParenthesizedExpr", p);
  const int32_t r =
      LireEntre(p, noeud, "(", nullptr, &TParserXQuery::LireExpr, "", ")", "\")\" attendue", /*optionnel=*/true);
  if (!r) return 0;
  // The expression is optional, so the number of children tells "()" from a filled pair. The
  // parentheses of a filled pair leave no trace in the text.
  if (noeud->NombreFils()) {
    CopierFilsUniqueXQuery(noeud);
  } else {
    // The empty sequence, written so.
    noeud->SetType("empty");
    noeud->SetTexte("()");
  }
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireContextItemExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // LireStepExpr tries the axis steps first, so ".." has been read as a step before a single dot
  // is looked for here. The node attached has neither text nor type set.
  const int32_t r = Lire(".", p);
  if (!r) return 0;
  CreerNoeud("ContextItemExpr", p)->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireMotCleEtExpr(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                        std::string_view aMotCle, std::string* aMode) {
  // aMode: the ordered and unordered expressions, which set the mode and
  // take the type of their expression; the constructors set no type.
  int32_t r = Lire(aMotCle, p);
  if (!r) return 0;
  // The ordering mode changes as soon as the keyword is read, for the rest
  // of the query.
  if (aMode) *aMode = std::string(aMotCle);
  // The node is created before Sauter, while p still belongs to the current word. Sauter may go on
  // to another word, where p and the old r no longer mean the same place.
  Intf<IElementParserXQuery> noeud = CreerNoeud(aNom, p);
  r = LireEntre(Sauter(r), noeud, "{", "\"{\" attendue", &TParserXQuery::LireExpr, "Expr bien formée attendue", "}",
                "\"}\" attendue");
  if (!r) return 0;
  // Child 0 is the expression between the braces. Its type is taken, its text is not.
  if (aMode) noeud->AjouterTypeDuFils(0);
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireOrderedExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireMotCleEtExpr(p, aPere, "OrderedExpr", "ordered", &FOrderingMode);
}

int32_t TParserXQuery::LireUnorderedExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireMotCleEtExpr(p, aPere, "UnorderedExpr", "unordered", &FOrderingMode);
}

int32_t TParserXQuery::LireFunctionCall(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("FunctionCall", p);
  const int32_t finNom = LireQName(p, noeud);
  if (!finNom) return 0;
  // Without "(" the name is a name test: the position is put back when the
  // step went on to another word. A local function's name is kept for the
  // messages that quote it.
  const bool locale = EstFonctionLocale(p, finNom);
  std::unique_ptr<TPositionSauvee> positionNom;
  // The position is saved only where it may be needed: for a local name, or when Sauter can leave
  // the word because the name ends it or a "(:" comment follows. In "f(1)", with f not local,
  // finNom is 2 and the word has 4 characters, so nothing is saved.
  if (locale || finNom > LongueurMot() || Lire("(:", finNom)) positionNom = std::make_unique<TPositionSauvee>(*this);
  int32_t r = Lire("(", Sauter(finNom));
  if (!r) {
    // LirePrimaryExpr tries its next alternatives from the same p, which makes sense only in the
    // word of the name. After an error the place reached is kept.
    if (positionNom && !FErreur) positionNom->Restaurer();
    return 0;
  }
  int32_t numero = 0;
  if (locale) {
    // The name's positions hold in its own word, which is made current for the lookup; apres then
    // brings the reading back behind the "(". The arguments are read after this check, so an
    // undeclared name is refused first.
    TPositionSauvee apres(*this);
    positionNom->Restaurer();
    numero = NumeroNom(p, finNom, FListeFonction);
    if (!numero) {
      ErreurTexte("fonction locale non déclarée", p, finNom);
      return 0;
    }
    apres.Restaurer();
  }
  // The arguments, their types in order.
  TSignatureXQuery types;
  r = Sauter(r);
  if (int32_t s = LireExprSingle(r, noeud)) {
    // The argument just read is the last child; the function's name was added before the
    // arguments, so argument ranks do not match those in types.
    types.push_back(noeud->GetFils(noeud->NombreFils() - 1)->GetType());
    while (true) {
      // r is moved before the comma is tested, so that on leaving the loop it stands where the ")"
      // must be. Behind a comma an argument is required, whereas the first one may be absent, as
      // in "f()".
      r = Sauter(s);
      int32_t t = Lire(",", r);
      if (!t) break;
      t = Sauter(t);
      s = LireExprSingle(t, noeud);
      if (!s) {
        Erreur("ExprSingle bien formée attendue", t);
        return 0;
      }
      types.push_back(noeud->GetFils(noeud->NombreFils() - 1)->GetType());
    }
  }
  // A wrong first argument also answers 0 and skips the block above; this test keeps it from
  // passing for an empty argument list.
  if (FErreur) return 0;
  const int32_t s = Lire(")", r);
  if (!s) {
    Erreur("\")\" attendue", r);
    return 0;
  }
  if (locale) {
    // The signature is looked up with the name's word current, so that a
    // refusal quotes it.
    TPositionSauvee apres(*this);
    positionNom->Restaurer();
    const TSignatureXQuery* signature = ChercherSignature(numero, types);
    if (!signature) {
      ErreurTexte("fonction locale non déclarée", p, finNom);
      return 0;
    }
    // The signature's last entry is the result type, which becomes the type of the call. It is
    // chosen by the function's number and the argument types together, so a declared name can
    // still be refused here. A call that is not local gets no type.
    noeud->SetType(signature->back());
    apres.Restaurer();
  }
  noeud->AttacherA(aPere);
  return s;
}

}  // namespace kc
