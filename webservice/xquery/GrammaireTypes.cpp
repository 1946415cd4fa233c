// The productions of the types written in a query: single types, type
// declarations, sequence types and their occurrence indicator, item types,
// atomic types and the kind tests. Their nodes carry the type texts that
// declarations and expressions compare.

#include "webservice/xquery/ParserXQuery.h"

namespace kc {

namespace {

// The text, or the type, of the first child of aNoeud named aNom; aDefaut
// when there is none.
std::string TexteDuFilsNommeXQuery(const Intf<IElementParserXQuery>& aNoeud, const char* aNom, const char* aDefaut,
                             bool aType) {
  // The first child with the name wins, so an optional part that was not written falls through to
  // the caller's default.
  for (int32_t i = 0; i < aNoeud->NombreFils(); ++i) {
    Intf<IElementParserXQuery> f = aNoeud->GetFils(i);
    // aType picks which of the child's two strings comes back: LireElementTest builds on types,
    // LireAttributeTest on texts.
    if (f->GetNom() == aNom) return aType ? f->GetType() : f->GetTexte();
  }
  return aDefaut;
}

}  // namespace

// Common frame of the kind tests and «item()»: keyword, "(", interior, ")". A missing keyword
// gives 0 without an error, so the caller may try another production; once the keyword has
// matched, a missing parenthesis is an error. aInterieur receives the position after "(" and
// returns where ")" must stand, or 0 to give up. For «text()» read from p = 1 the positions are 5
// after the keyword, 6 after "(" and 7 after ")".
template <class FInterieur>
int32_t TParserXQuery::LireTestAvecParentheses(int32_t p, std::string_view aMotCle, FInterieur&& aInterieur) {
  int32_t r = Lire(aMotCle, p);
  if (!r) return 0;
  // Blanks or a comment may separate the keyword from "(". Sauter may load the next word for that,
  // and p then no longer points to the keyword.
  r = Sauter(r);
  int32_t s = Lire("(", r);
  if (!s) {
    Erreur("\"(\" attendue", r);
    return 0;
  }
  s = aInterieur(Sauter(s));
  if (!s) return 0;
  // There is no Sauter here: the interior must already have passed what follows its last piece, or
  // a ")" standing in the next word would be missed.
  const int32_t t = Lire(")", s);
  if (!t) {
    Erreur("\")\" attendue", s);
    return 0;
  }
  return t;
}

// Builds a node that merely wraps one child and takes over its type and text, so that readers of
// the node need not descend. aFils must attach a child to the node it is given whenever it returns
// non-zero, since child 0 is read without a test.
template <class FFils>
int32_t TParserXQuery::LireDelegation(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                      FFils&& aFils) {
  Intf<IElementParserXQuery> noeud = CreerNoeud(aNom, p);
  const int32_t r = aFils(p, noeud);
  if (!r) return 0;
  Intf<IElementParserXQuery> fils = noeud->GetFils(0);
  noeud->SetType(fils->GetType());
  noeud->SetTexte(fils->GetTexte());
  // Attached last, so a production that fails leaves nothing in aPere. Callers that try
  // alternatives rely on this to find the accepted one as child 0.
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireTestSansArgument(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                            std::string_view aMotCle, const char* aType, const char* aTexte) {
  Intf<IElementParserXQuery> noeud = CreerNoeud(aNom, p);
  // The position after "(" has already been through Sauter, so the empty interior hands it back as
  // it is.
  const int32_t r = LireTestAvecParentheses(p, aMotCle, [](int32_t s) { return s; });
  if (!r) return 0;
  // LireKindTest passes this type upwards. «text()» and «comment()» give an empty one and are told
  // apart by their text.
  noeud->SetType(aType);
  noeud->SetTexte(aTexte);
  noeud->AttacherA(aPere);
  return r;
}

// ---------------------------------------------------------------------------
// Single types, declarations, sequence types

int32_t TParserXQuery::LireSingleType(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  // The guard counts this production in the nesting depth and has to be tested before anything is
  // read. When it refuses, the error is already raised and returning 0 unwinds the parse. The
  // other productions open in the same way.
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("SingleType", p);
  const int32_t r = LireAtomicType(p, noeud);
  if (!r) return 0;
  const int32_t s = Sauter(r);
  const int32_t t = Lire("?", s);
  noeud->AjouterTypeDuFils(0);
  if (t) noeud->AjouterType("?");
  noeud->AttacherA(aPere);
  // Without "?" the result is s and not r, because Sauter may have changed the word: after
  // «xs:integer» at the end of a word r is 11, while s is 1 in the following word, where 11 would
  // be meaningless.
  return t ? t : s;
}

// An absent "as" gives 0 without an error, which lets a caller treat the declaration as optional.
// After "as" the sequence type is mandatory.
int32_t TParserXQuery::LireTypeDeclaration(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = Lire("as", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("TypeDeclaration", p);
  r = Sauter(r);
  const int32_t s = LireSequenceType(r, noeud);
  // An error already raised deeper in the type keeps its own line in the report, and this one is
  // added after it.
  if (!s) {
    Erreur("SequenceType attendu", r);
    return 0;
  }
  noeud->AjouterTypeDuFils(0);
  noeud->AttacherA(aPere);
  return s;
}

// The resulting type is "empty" for «void()», otherwise the type of the item followed by its
// occurrence sign, if there is one.
int32_t TParserXQuery::LireSequenceType(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("SequenceType", p);
  // «void()», the empty sequence.
  if (int32_t r = Lire("void", p)) {
    r = Sauter(r);
    int32_t s = Lire("(", r);
    if (!s) {
      Erreur("\"(\" attendue", r);
      return 0;
    }
    s = Sauter(s);
    const int32_t t = Lire(")", s);
    if (!t) {
      Erreur("\")\" attendue", s);
      return 0;
    }
    noeud->SetType("empty");
    noeud->AttacherA(aPere);
    return t;
  }
  const int32_t r = LireItemType(p, noeud);
  if (!r) return 0;
  const int32_t s = Sauter(r);
  const int32_t t = LireOccurenceIndicator(s, noeud);
  // There is one child without an indicator and two with one, and their order gives the order of
  // the type text: «xs:string*» takes the item's type first, then "*".
  for (int32_t f = 0; f < noeud->NombreFils(); ++f) noeud->AjouterTypeDuFils(f);
  noeud->AttacherA(aPere);
  return t ? t : s;
}

// Looks for the sign at p itself, so the caller has to pass the blanks first. A result of 0
// without an error means that no sign was written. The sign is stored as the node's type so that
// LireSequenceType can append it like that of the item.
int32_t TParserXQuery::LireOccurenceIndicator(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  for (const char* indicateur : {"?", "*", "+"}) {
    if (const int32_t r = Lire(indicateur, p)) {
      Intf<IElementParserXQuery> noeud = CreerNoeud("OccurenceIndicator", p);
      noeud->SetType(indicateur);
      noeud->AttacherA(aPere);
      return r;
    }
  }
  return 0;
}

// Tries an atomic type, then a kind test, then «item()», all from the same p. A kind test allows
// this because it refuses without an error only when its keyword is not at p, before another word
// is loaded.
int32_t TParserXQuery::LireItemType(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ItemType", p);
  int32_t r = LireAtomicType(p, noeud);
  // A result of 0 does not tell "something else is written here" from "badly written"; FErreur
  // does, and after an error no alternative may be tried.
  if (!r && !FErreur) r = LireKindTest(p, noeud);
  if (r) {
    noeud->AjouterTypeDuFils(0);
    noeud->AttacherA(aPere);
    return r;
  }
  if (FErreur) return 0;
  // «item()», any item.
  r = LireTestAvecParentheses(p, "item", [](int32_t s) { return s; });
  if (!r) return 0;
  noeud->SetType("item()*");
  noeud->AttacherA(aPere);
  return r;
}

// TexteMot cuts the type out of the current word, so p and r must belong to the same word. A name
// that starts at 1 and ends before r = 11 gives the ten characters of «xs:integer».
int32_t TParserXQuery::LireAtomicType(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("AtomicType", p);
  const int32_t r = LireQName(p, noeud);
  if (!r) return 0;
  // A name followed by "(" is a kind test or «item()», not an atomic type.
  if (Lire("(", r)) return 0;
  noeud->SetType(TexteMot(p, r));
  noeud->AttacherA(aPere);
  return r;
}

// ---------------------------------------------------------------------------
// Kind tests

int32_t TParserXQuery::LireKindTest(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  using FTest = int32_t (TParserXQuery::*)(int32_t, const Intf<IElementParserXQuery>&);
  // Lire accepts a keyword that is just the start of a longer word, and the missing "(" is then an
  // error. None of these keywords begins another, so their order does not change the result; a new
  // one that extends an existing keyword would have to come before it.
  static constexpr FTest kTests[] = {
      &TParserXQuery::LireDocumentTest,      &TParserXQuery::LireElementTest,
      &TParserXQuery::LireAttributeTest,     &TParserXQuery::LireSchemaElementTest,
      &TParserXQuery::LireSchemaAttributeTest, &TParserXQuery::LirePITest,
      &TParserXQuery::LireCommentTest,       &TParserXQuery::LireTextTest,
      &TParserXQuery::LireAnyKindTest,
  };
  // Every kind test begins with a letter of its keyword: nothing else is tried.
  if (!EstLettre(p)) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("KindTest", p);
  for (FTest test : kTests) {
    if (const int32_t r = (this->*test)(p, noeud)) {
      noeud->AjouterTypeDuFils(0);
      noeud->AttacherA(aPere);
      return r;
    }
    // Without an error the test's keyword was absent and the next test may look at the same p.
    if (FErreur) return 0;
  }
  return 0;
}

int32_t TParserXQuery::LireAnyKindTest(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireTestSansArgument(p, aPere, "AnyKindTest", "node", "Node()", "");
}

// The inner element test is optional. The node receives no type or text of its own here; an inner
// test stays reachable as its child.
int32_t TParserXQuery::LireDocumentTest(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("DocumentTest", p);
  const int32_t r = LireTestAvecParentheses(p, "document-node", [&](int32_t s) {
    int32_t t = LireElementTest(s, noeud);
    if (!t && !FErreur) t = LireSchemaElementTest(s, noeud);
    if (FErreur) return 0;
    // With no inner test s goes back unchanged, which accepts «document-node()». Otherwise Sauter
    // brings the position to where LireTestAvecParentheses expects ")".
    return t ? Sauter(t) : s;
  });
  if (!r) return 0;
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireTextTest(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireTestSansArgument(p, aPere, "TextTest", "text", "", "texte");
}

int32_t TParserXQuery::LireCommentTest(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireTestSansArgument(p, aPere, "CommentTest", "comment", "", "comment");
}

// Accepts an optional argument, either a name or a string literal, tried in that order from the
// same position.
int32_t TParserXQuery::LirePITest(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("PITest", p);
  const int32_t r = LireTestAvecParentheses(p, "processing-instruction", [&](int32_t s) {
    int32_t t = LireNCName(s, noeud);
    if (!t && !FErreur) t = LireStringLiteral(s, noeud);
    if (FErreur) return 0;
    return t ? Sauter(t) : s;
  });
  if (!r) return 0;
  // The number of children shows whether an argument was read: «processing-instruction()» leaves
  // none and gets the plain text, a name or literal gives the text ending in "?".
  noeud->SetTexte(noeud->NombreFils() ? "processing-instruction?" : "processing-instruction");
  noeud->AttacherA(aPere);
  return r;
}

// Reads an optional name or "*", then an optional type after a comma. In «attribute(id, xs:ID)»
// the first word is «attribute(id,»: the name starts at 11, the comma is at 13, and Sauter(14)
// loads «xs:ID)» and returns 1. The type then ends at 6, where ")" is found.
int32_t TParserXQuery::LireAttributeTest(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("AttributeTest", p);
  const int32_t r = LireTestAvecParentheses(p, "attribute", [&](int32_t s) {
    const int32_t t = LireAttribNameOrWildcard(s, noeud);
    if (!t) return FErreur ? 0 : s;
    const int32_t u = Sauter(t);
    int32_t v = Lire(",", u);
    // u is returned rather than t, since the blanks after the name are already passed and the word
    // may have changed.
    if (!v) return u;
    v = Sauter(v);
    const int32_t w = LireTypeName(v, noeud);
    if (!w) {
      if (!FErreur) Erreur("TypeName bien formé attendu", v);
      return 0;
    }
    return Sauter(w);
  });
  if (!r) return 0;
  // The text is put together after ")" from the children, with defaults for what was left out:
  // «attribute()» yields the pieces "attribute", "*", "of type" and "xs:anySimpleType".
  noeud->AjouterTexte("attribute");
  noeud->AjouterTexte(TexteDuFilsNommeXQuery(noeud, "AttribNameOrWildcard", "*", false));
  noeud->AjouterTexte("of type");
  noeud->AjouterTexte(TexteDuFilsNommeXQuery(noeud, "TypeName", "xs:anySimpleType", false));
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireAttribNameOrWildcard(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("AttribNameOrWildcard", p);
  int32_t r = Lire("*", p);
  if (r) {
    // The wildcard has no child node, so its text has to be put on this node for LireAttributeTest
    // to find it.
    noeud->SetTexte("*");
  } else {
    r = LireAttributeName(p, noeud);
    if (!r) return 0;
    noeud->SetTexte(noeud->GetFils(0)->GetTexte());
  }
  noeud->AttacherA(aPere);
  return r;
}

// Unlike «attribute()», this test does not accept empty parentheses: the declaration is mandatory
// and remains as the node's child.
int32_t TParserXQuery::LireSchemaAttributeTest(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("SchemaAttributeTest", p);
  const int32_t r = LireTestDeclaration(p, noeud, "schema-attribute", &TParserXQuery::LireAttributeDeclaration,
                                        "AttributeDeclaration bien formée attendue");
  if (!r) return 0;
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireTestDeclaration(int32_t p, const Intf<IElementParserXQuery>& aNoeud,
                                           std::string_view aMotCle, FProductionXQuery aDeclaration,
                                           const char* aMessage) {
  return LireTestAvecParentheses(p, aMotCle, [&](int32_t s) {
    const int32_t t = (this->*aDeclaration)(s, aNoeud);
    if (!t) {
      // The general message is given when the declaration is simply absent; a more precise error
      // raised inside it stands alone.
      if (!FErreur) Erreur(aMessage, s);
      return 0;
    }
    return Sauter(t);
  });
}

int32_t TParserXQuery::LireElementTest(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ElementTest", p);
  // Declared outside the lambda because the type text that mentions it is put together after ")"
  // has been read.
  bool nillable = false;
  const int32_t r = LireTestAvecParentheses(p, "element", [&](int32_t s) {
    const int32_t t = LireElementNameOrWildCard(s, noeud);
    if (!t) return FErreur ? 0 : s;
    const int32_t u = Sauter(t);
    int32_t v = Lire(",", u);
    if (!v) return u;
    v = Sauter(v);
    const int32_t w = LireTypeName(v, noeud);
    if (!w) {
      if (!FErreur) Erreur("TypeName bien formé attendu", v);
      return 0;
    }
    const int32_t x = Sauter(w);
    // "?" is looked for after a type name, so «element(*)» cannot be nillable while «element(*,
    // xs:string?)» is.
    if (const int32_t y = Lire("?", x)) {
      nillable = true;
      return Sauter(y);
    }
    return x;
  });
  if (!r) return 0;
  // The pieces carry their own spaces. «element()» gives "element ", "*", " of type " and
  // "xs:anyType"; a nillable test inserts " nillable" before " of type ".
  noeud->SetType("element ");
  noeud->AjouterType(TexteDuFilsNommeXQuery(noeud, "ElementNameOrWildCard", "*", true));
  if (nillable) noeud->AjouterType(" nillable");
  noeud->AjouterType(" of type ");
  noeud->AjouterType(TexteDuFilsNommeXQuery(noeud, "TypeName", "xs:anyType", true));
  noeud->AttacherA(aPere);
  return r;
}

// Fills both type and text, where LireAttribNameOrWildcard fills the text alone, because
// LireElementTest looks up the type of this node.
int32_t TParserXQuery::LireElementNameOrWildCard(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ElementNameOrWildCard", p);
  int32_t r = Lire("*", p);
  if (r) {
    noeud->SetType("*");
    noeud->SetTexte("*");
  } else {
    r = LireElementName(p, noeud);
    if (!r) return 0;
    noeud->SetType(noeud->GetFils(0)->GetType());
    noeud->SetTexte(noeud->GetFils(0)->GetTexte());
  }
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireSchemaElementTest(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("SchemaElementTest", p);
  const int32_t r = LireTestDeclaration(p, noeud, "schema-element", &TParserXQuery::LireElementDeclaration,
                                        "ElementDeclaration bien formée attendue");
  if (!r) return 0;
  // The type of the declared name completes "element "; no " of type " part is added, unlike in
  // LireElementTest.
  noeud->SetType("element ");
  noeud->AjouterTypeDuFils(0);
  noeud->AttacherA(aPere);
  return r;
}

// ---------------------------------------------------------------------------
// Names in types

int32_t TParserXQuery::LireAttributeDeclaration(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  // The name passes through nested nodes, AttributeDeclaration, AttributeName and then the QName,
  // and LireDelegation copies its type and text up at both levels.
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireDelegation(p, aPere, "AttributeDeclaration",
                        [this](int32_t q, const Intf<IElementParserXQuery>& n) { return LireAttributeName(q, n); });
}

int32_t TParserXQuery::LireElementDeclaration(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireDelegation(p, aPere, "ElementDeclaration",
                        [this](int32_t q, const Intf<IElementParserXQuery>& n) { return LireElementName(q, n); });
}

int32_t TParserXQuery::LireAttributeName(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireDelegation(p, aPere, "AttributeName",
                        [this](int32_t q, const Intf<IElementParserXQuery>& n) { return LireQName(q, n); });
}

int32_t TParserXQuery::LireElementName(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireDelegation(p, aPere, "ElementName",
                        [this](int32_t q, const Intf<IElementParserXQuery>& n) { return LireQName(q, n); });
}

int32_t TParserXQuery::LireTypeName(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("TypeName", p);
  const int32_t r = LireQName(p, noeud);
  if (!r) return 0;
  // The name serves as type and as text, because LireElementTest reads the type of this node and
  // LireAttributeTest its text.
  const std::string texte = noeud->GetFils(0)->GetTexte();
  noeud->SetType(texte);
  noeud->SetTexte(texte);
  noeud->AttacherA(aPere);
  return r;
}

}  // namespace kc
