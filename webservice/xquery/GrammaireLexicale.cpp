// The lexical productions of the query parser: URI and string literals,
// names, the validation mode, entity and character references, escaped
// quotes and the content characters of direct constructors. They read
// character by character inside the current word (a string literal alone
// goes on in the next words of its line) and are the leaves of the tree:
// their nodes carry the characters read.

#include "webservice/xquery/ParserXQuery.h"

namespace kc {

// The position p counts characters from 1 in the current word, and the result is the position just
// after what was read. A result of 0 means failure: FErreur then tells a plain miss, after which a
// caller may try another production, from a reported error, after which it must stop. The node is
// attached only on success, so a failed attempt leaves nothing under aPere.
int32_t TParserXQuery::LireURILiteral(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("URILiteral", p);
  const int32_t r = LireStringLiteral(p, noeud);
  if (!r) return 0;
  // LireStringLiteral has just added the StringLiteral as last child; its text, delimiting quotes
  // included, becomes the text of the URI.
  noeud->SetTexte(noeud->GetFils(noeud->NombreFils() - 1)->GetTexte());
  noeud->SetType("xs:AnyURI");
  noeud->AttacherA(aPere);
  return r;
}

// The text keeps quotes and references as typed; nothing is decoded. With "a""b" in one word and p
// = 1, the quote at 3 is followed by another, so i jumps to 5; the quote at 6 closes the literal,
// 7 is returned and the text is all six characters.
int32_t TParserXQuery::LireStringLiteral(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  const char16_t guillemet = CaractereA(p);
  if (guillemet != u'"' && guillemet != u'\'') return 0;
  // The message names the other quote, the opening one and the other again.
  const std::string ouvrant = guillemet == u'"' ? "\"" : "'";
  const std::string autre = guillemet == u'"' ? "'" : "\"";
  Intf<IElementParserXQuery> noeud = CreerNoeud("StringLiteral", p);
  // The line is noted before the loop because Sauter can move the context on to a later one.
  const int32_t ligneDebut = FContexte->FLigne;
  // Over several words, the text is their characters joined by one blank.
  std::string texte;
  int32_t debutMot = p;
  int32_t i = p + 1;
  while (true) {
    if (i > LongueurMot()) {
      // The literal goes on in the next word, which must be on its line.
      texte += TexteMot(debutMot, i) + " ";
      // TexteMot reads the current word only, so the characters had to be copied before this step
      // leaves it. The part already read is never read again: debutMot restarts at the new
      // position.
      i = Sauter(i);
      debutMot = i;
      if (FErreur) return 0;
      if (FFinFichier || FContexte->FLigne != ligneDebut) {
        Erreur(autre + ouvrant + autre + " attendue", i);
        return 0;
      }
      continue;
    }
    // References are tried before the quote test and become children of the literal. An "&" that
    // begins neither a known entity nor "&#" is reported as an error there, not kept as an
    // ordinary character.
    if (int32_t r = LirePredefinedEntityRef(i, noeud)) {
      i = r;
      continue;
    }
    if (FErreur) return 0;
    if (CaractereA(i) != guillemet) {
      if (int32_t r = LireCharRef(i, noeud)) {
        i = r;
        continue;
      }
      // A 0 without an error only means that no reference starts here, so the character is plain
      // text.
      if (FErreur) return 0;
      ++i;
      continue;
    }
    // A quote doubled, or followed by "&", stays in the literal.
    const char16_t suivant = CaractereA(i + 1);
    if (suivant == guillemet || suivant == u'&') {
      i += 2;
      continue;
    }
    // The closing quote is stepped over, so both the text and the returned position include it.
    ++i;
    break;
  }
  texte += TexteMot(debutMot, i);
  noeud->SetTexte(texte);
  noeud->SetType("xs:string");
  noeud->AttacherA(aPere);
  return i;
}

// One letter or underscore is enough for a name; the loop then takes the longest run that
// LireCaractereNom accepts.
int32_t TParserXQuery::LireNCName(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  if (CaractereA(p) != u'_' && !EstLettre(p)) return 0;
  int32_t i = p + 1;
  while (int32_t r = LireCaractereNom(i)) i = r;
  Intf<IElementParserXQuery> noeud = CreerNoeud("NCName", p);
  noeud->SetTexte(TexteMot(p, i));
  noeud->AttacherA(aPere);
  return i;
}

int32_t TParserXQuery::LireQName(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("QName", p);
  int32_t r = LireNCName(p, noeud);
  if (!r) return 0;
  // The colon must touch both names, as no Sauter stands on either side of it. Once it is read, a
  // second NCName is compulsory.
  if (int32_t s = Lire(":", r)) {
    r = LireNCName(s, noeud);
    if (!r) {
      Erreur("NCName attendu", s);
      return 0;
    }
  }
  for (int32_t f = 0; f < noeud->NombreFils(); ++f) noeud->AjouterTexteDuFils(f);
  noeud->AttacherA(aPere);
  return r;
}

// The "$" is not part of this production: LireVariableDeclaree and LireParam read it first and
// pass the position after it.
int32_t TParserXQuery::LireVarName(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("VarName", p);
  const int32_t r = LireQName(p, noeud);
  if (!r) return 0;
  noeud->SetTexte(noeud->GetFils(0)->GetTexte());
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LirePITarget(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // A letter, then the characters of a name up to the next delimiter.
  if (!EstLettre(p)) return 0;
  int32_t i = p + 1;
  while (int32_t r = LireCaractereNom(i)) i = r;
  Intf<IElementParserXQuery> noeud = CreerNoeud("PITarget", p);
  noeud->SetTexte(TexteMot(p, i));
  noeud->AttacherA(aPere);
  return i;
}

int32_t TParserXQuery::LireValidationMode(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = Lire("lax", p);
  if (!r) r = Lire("strict", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ValidationMode", p);
  // The text is the only place where the node tells which of the two words was read.
  noeud->SetTexte(TexteMot(p, r));
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LirePredefinedEntityRef(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  const int32_t r = Lire("&", p);
  // "&#" begins a character reference, not this.
  if (!r || !NePasLire("#", r)) return 0;
  // From here on the "&" commits the production, so whatever is missing is an error and no longer
  // a miss.
  Intf<IElementParserXQuery> noeud = CreerNoeud("PredefinedEntityRef", p);
  int32_t s = 0;
  for (const char* nom : {"lt", "gt", "amp", "quot", "apos"})
    if ((s = Lire(nom, r))) break;
  if (!s) {
    Erreur("\"lt\" ou \"gt\" ou \"amp\" ou \"quot\" ou \"apos\" attendu", r);
    return 0;
  }
  const int32_t t = Lire(";", s);
  if (!t) {
    Erreur("\";\" attendu", s);
    return 0;
  }
  // The text stops before the ";" but the returned position is after it. For &lt; at p = 1, r is
  // 2, s is 4 and t is 5: the text is &lt and the caller resumes at 5.
  noeud->SetTexte(TexteMot(p, s));
  noeud->AttacherA(aPere);
  return t;
}

int32_t TParserXQuery::LireCharRef(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  const int32_t r = Lire("&#", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("CharRef", p);
  // For &#65; at p = 1, r is 3, the digits move i to 5 and t is 6. An i still equal to r means no
  // digit was found. The node keeps the whole reference as text, without computing the character.
  int32_t i = r;
  while (int32_t s = LireChiffreHexa(i)) i = s;
  if (i == r) {
    Erreur("un entier ou un hexadecimal est attendu", r);
    return 0;
  }
  const int32_t t = Lire(";", i);
  if (!t) {
    Erreur("\";\" attendu", i);
    return 0;
  }
  noeud->SetTexte(TexteMot(p, t));
  noeud->AttacherA(aPere);
  return t;
}

int32_t TParserXQuery::LireEscapeQuot(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireLitteralSeul(p, aPere, "EscapeQuot", "\"\"");
}

int32_t TParserXQuery::LireEscapeAPos(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireLitteralSeul(p, aPere, "EscapeAPos", "''");
}

// No depth guard is taken here, because LireEscapeQuot and LireEscapeAPos already hold theirs when
// they call.
int32_t TParserXQuery::LireLitteralSeul(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                        const char* aLitteral) {
  const int32_t r = Lire(aLitteral, p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud(aNom, p);
  noeud->SetTexte(aLitteral);
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireCaractereContenu(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                            std::u16string_view aExclus) {
  const char16_t c = CaractereA(p);
  // The range test rejects a position past the end of the word, where there is no character to put
  // in a node. The excluded characters give a silent miss, which leaves them to other productions.
  if (p < 1 || p > LongueurMot() || aExclus.find(c) != std::u16string_view::npos) return 0;
  // A character outside the basic plane is its two code units.
  const char16_t suivant = CaractereA(p + 1);
  // A high surrogate at p = 3 with its low surrogate at 4 gives fin = 5, so the pair is never
  // split between two nodes. A surrogate without its partner counts as one character.
  const int32_t fin = (c >= 0xD800 && c <= 0xDBFF && suivant >= 0xDC00 && suivant <= 0xDFFF) ? p + 2 : p + 1;
  Intf<IElementParserXQuery> noeud = CreerNoeud(aNom, p);
  noeud->SetTexte(TexteMot(p, fin));
  noeud->AttacherA(aPere);
  return fin;
}

int32_t TParserXQuery::LireElementContentChar(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireCaractereContenu(p, aPere, "ElementContentChar", u"&<{}");
}

// Unlike element content, the delimiter of the attribute is excluded too, so a quote is never
// swallowed as plain content.
int32_t TParserXQuery::LireQuotAttrContentChar(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireCaractereContenu(p, aPere, "QuotAttrContentChar", u"\"&<{}");
}

int32_t TParserXQuery::LireAPosAttrContentChar(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireCaractereContenu(p, aPere, "APosAttrContentChar", u"&'<{}");
}

}  // namespace kc
