// The constructor productions: direct element, comment and
// processing-instruction constructors with their attributes and contents,
// CDATA sections, and the computed document, element, attribute, text,
// comment and processing-instruction constructors. They build nodes only:
// no type, and only the lexical leaves carry texts.
//
// The contents of a direct element and of an attribute value are read item
// by item inside one word: a blank ends the word, and what follows must then
// be the end tag's "</" or the closing quote.

#include "core/text/Format.h"
#include "webservice/xquery/ParserXQuery.h"

namespace kc {

// ---------------------------------------------------------------------------
// Alternatives

int32_t TParserXQuery::LireAlternatives(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                        std::initializer_list<FProductionXQuery> aAlternatives) {
  // The first production that reads something wins, so the order of the list counts. All of them
  // start from the same p, and an error stops the search instead of letting a later one succeed
  // over it. Unlike LirePrimaryExpr, nothing is copied up from the child.
  Intf<IElementParserXQuery> noeud = CreerNoeud(aNom, p);
  for (FProductionXQuery alternative : aAlternatives) {
    if (const int32_t r = (this->*alternative)(p, noeud)) {
      noeud->AttacherA(aPere);
      return r;
    }
    if (FErreur) return 0;
  }
  return 0;
}

int32_t TParserXQuery::LireConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireAlternatives(p, aPere, "Constructor",
                          {&TParserXQuery::LireDirectConstructor, &TParserXQuery::LireComputedConstructor});
}

int32_t TParserXQuery::LireDirectConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireAlternatives(p, aPere, "DirectConstructor",
                          {&TParserXQuery::LireDirElemConstructor, &TParserXQuery::LireDirCommentConstructor,
                           &TParserXQuery::LireDirPIConstructor});
}

int32_t TParserXQuery::LireDirElementContent(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // The order lets "<" reach the direct constructors first. They decline "<![CDATA[" without an
  // error, because the element reader leaves "<!" aside and the comment reader wants "<!--", so
  // LireCDataSection can still read it.
  return LireAlternatives(p, aPere, "DirElementContent",
                          {&TParserXQuery::LireDirectConstructor, &TParserXQuery::LireElementContentChar,
                           &TParserXQuery::LireCDataSection, &TParserXQuery::LireCommonContent});
}

int32_t TParserXQuery::LireQuotAttrValueContent(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireAlternatives(p, aPere, "QuotAttrValueContent",
                          {&TParserXQuery::LireQuotAttrContentChar, &TParserXQuery::LireCommonContent});
}

int32_t TParserXQuery::LireAPosAttrValueContent(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireAlternatives(p, aPere, "APosAttrValueContent",
                          {&TParserXQuery::LireAPosAttrContentChar, &TParserXQuery::LireCommonContent});
}

int32_t TParserXQuery::LireCommonContent(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("CommonContent", p);
  // The doubled braces must be tried before the enclosed expression, which would otherwise take
  // the first brace of "{{" as its own opening. They move the position and add no child, so the
  // node alone stands for them.
  int32_t r = LirePredefinedEntityRef(p, noeud);
  if (!r && !FErreur) r = LireCharRef(p, noeud);
  // Doubled braces stand for one brace.
  if (!r && !FErreur) r = Lire("{{", p);
  if (!r && !FErreur) r = Lire("}}", p);
  if (!r && !FErreur) r = LireEnclosedExpr(p, noeud);
  if (!r) return 0;
  noeud->AttacherA(aPere);
  return r;
}

// ---------------------------------------------------------------------------
// Direct elements and attributes

int32_t TParserXQuery::LireDirElemConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  const int32_t r = Lire("<", p);
  // "</" ends the enclosing element; "<!" and "<?" begin a comment, a CDATA
  // section or a processing instruction.
  if (!r || !NePasLire("/", r) || !NePasLire("!", r) || !NePasLire("?", r)) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("DirElemConstructor", p);
  const int32_t finNom = LireQName(r, noeud);
  if (!finNom) {
    Erreur("QName attendu", r);
    return 0;
  }
  // The name's text, line and column are kept now, because the attributes and contents may lead to
  // another word, in which r and finNom would point elsewhere. They serve to compare the end tag
  // and to quote the start tag in the message.
  const int32_t ligneNom = FContexte->FLigne;
  const int32_t colonneNom = Colonne(r);
  // Positions start at 1 and substr at 0: in "<abc>" r is 2 and finNom is 5, so substr(1, 3) gives
  // "abc".
  const std::u16string nom = Mot().substr(r - 1, finNom - r);
  // An element without attributes still gets a position back, finNom itself, so a 0 here means a
  // wrong attribute.
  const int32_t s = LireDirAttributeList(finNom, noeud);
  if (!s) {
    Erreur("DirAttributeList bien formée attendue", finNom);
    return 0;
  }
  int32_t t = Lire(">", s);
  if (!t) {
    t = Lire("/>", s);
    if (!t) {
      Erreur("\"/>\" attendu", s);
      return 0;
    }
    // An element closed by "/>" is complete: no contents and no end tag are looked for.
    noeud->AttacherA(aPere);
    return t;
  }
  // The contents follow each other in the word, with no step between them.
  while (const int32_t u = LireDirElementContent(t, noeud)) t = u;
  // The loop ends in the same way on the end tag and on a wrong item; FErreur tells them apart
  // before "</" is required.
  if (FErreur) return 0;
  const int32_t u = Lire("</", t);
  if (!u) {
    Erreur("\"</\" attendu", t);
    return 0;
  }
  const int32_t v = LireQName(u, noeud);
  if (!v) {
    Erreur("QName attendu", u);
    return 0;
  }
  // What is compared is the full extent read by LireQName, so a prefix counts as part of the name.
  if (!TexteEgalLitteralXQuery(nom, TexteMot(u, v))) {
    Erreur(Format("Le nom de la balise ne correspond pas\r\nà celle située ligne %d colonne %d",
                  {ligneNom + 1, colonneNom}),
           u);
    // The position after the end name, the element left unattached.
    return v;
  }
  // A blank is accepted between the end name and its ">", hence the skip before the reading.
  const int32_t x = SauterEtLire(v, ">", "\">\" attendu");
  if (!x) return 0;
  noeud->AttacherA(aPere);
  return x;
}

int32_t TParserXQuery::LireDirAttributeList(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("DirAttributeList", p);
  // Attributes stand in the next words: a step that does not move ends the list.
  int32_t r = p;
  while (true) {
    const int32_t s = Sauter(r);
    if (s == r || FErreur) break;
    // r moves before a name is looked for. In "<a />" the blank leads to "/>", no name is read,
    // and the list ends there, where the caller expects the closing sign. In "<a>" Sauter does not
    // move and the list ends behind the name.
    r = s;
    int32_t t = LireQName(s, noeud);
    if (!t) break;
    // Once a name is read the attribute must be completed: a missing "=" or value fails the whole
    // list. Blanks are accepted on both sides of the "=".
    int32_t u = SauterEtLire(t, "=", "\"=\" attendu");
    if (!u) return 0;
    r = SauterEtLireProduction(u, &TParserXQuery::LireDirAttributeValue, noeud, "DirAttributeValue attendue");
    if (!r) return 0;
  }
  // An empty list is attached too, unlike a PredicateList, so an element read without error has
  // this child whether or not it has attributes.
  if (FErreur) return 0;
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireDirAttributeValue(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  const char16_t guillemet = CaractereA(p);
  if (guillemet != u'"' && guillemet != u'\'') return 0;
  // The opening quote settles three things together: the doubled-quote escape, the contents
  // allowed and the closing sign. The other kind of quote is thus no end of the value.
  const bool double_ = guillemet == u'"';
  Intf<IElementParserXQuery> noeud = CreerNoeud("DirAttributeValue", p);
  const FProductionXQuery echappement = double_ ? &TParserXQuery::LireEscapeQuot : &TParserXQuery::LireEscapeAPos;
  const FProductionXQuery contenu =
      double_ ? &TParserXQuery::LireQuotAttrValueContent : &TParserXQuery::LireAPosAttrValueContent;
  int32_t r = p + 1;
  while (true) {
    // The escape is tried before the contents and before the closing quote, since the first half
    // of a doubled quote would otherwise end the value. For an empty value the loop reads nothing
    // and the closing quote is found at p + 1.
    int32_t s = (this->*echappement)(r, noeud);
    if (!s && !FErreur) s = (this->*contenu)(r, noeud);
    if (!s) break;
    r = s;
  }
  // A wrong item ends the loop just as the closing quote does; the error is handed up here instead
  // of being reported as a missing quote.
  if (FErreur) return 0;
  const int32_t s = Lire(double_ ? "\"" : "'", r);
  if (!s) {
    Erreur(double_ ? "'\"' attendue" : "\"'\" attendue", r);
    return 0;
  }
  noeud->AttacherA(aPere);
  return s;
}

// ---------------------------------------------------------------------------
// Comments, processing instructions, CDATA sections

int32_t TParserXQuery::LireDirCommentConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  const int32_t r = Lire("<!--", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("DirCommentConstructor", p);
  // The contents stop in front of the "--". In "<!--ab-->" r is 5, s is 7 and t is 10; in
  // "<!---->" s equals r, which is not 0, so an empty comment passes.
  const int32_t s = LireDirCommentContents(r, noeud);
  if (!s) {
    Erreur("DirCommentsContent attendu", r);
    return 0;
  }
  const int32_t t = Lire("-->", s);
  if (!t) {
    Erreur("\"-->\" attendu", s);
    return 0;
  }
  noeud->AttacherA(aPere);
  return t;
}

int32_t TParserXQuery::LireDirCommentContents(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  const int32_t n = LongueurMot();
  // Nothing is left in the word behind "<!--": the caller turns this 0 into an error.
  if (p > n) return 0;
  // Up to the first "--"; without one, up to a last "-" or past the word.
  int32_t r = p;
  while (r <= n && !Lire("--", r)) ++r;
  // Without a "--" the answer is n or n + 1, where the caller cannot find "-->" and so records the
  // error.
  if (r > n && CaractereA(n) == u'-') r = n;
  CreerNoeud("DirCommentContents", p)->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireContenuJusqua(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                         std::string_view aFin, bool aAttacherSansFin) {
  const int32_t n = LongueurMot();
  // Having nothing left in the word differs from empty contents: the first answers 0, the second
  // answers p, because aFin is found at once.
  if (p > n) return 0;
  int32_t r = p;
  while (r <= n && !Lire(aFin, r)) ++r;
  // r stands on aFin, which is left for the caller to read, or at n + 1 when the word does not
  // hold it. The flag decides whether the node is kept in that second case; the position is
  // answered either way.
  if (r <= n || aAttacherSansFin) CreerNoeud(aNom, p)->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireDirPIConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  const int32_t r = Lire("<?", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("DirPIConstructor", p);
  const int32_t s = LirePITarget(r, noeud);
  if (!s) {
    Erreur("PITarget attendue", r);
    return 0;
  }
  int32_t t = Sauter(s);
  // Lire serves here as a look ahead: its result is not kept, so t stays in front of "?>" for the
  // reading below. When the sign comes at once there are no contents and no node for them.
  if (!Lire("?>", t)) {
    const int32_t u = LireDirPIContents(t, noeud);
    if (!u) {
      Erreur("DirPIContents attendu", t);
      return 0;
    }
    t = u;
  }
  const int32_t v = Lire("?>", t);
  if (!v) {
    Erreur("\"?>\" attendu", t);
    return 0;
  }
  noeud->AttacherA(aPere);
  return v;
}

int32_t TParserXQuery::LireDirPIContents(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireContenuJusqua(p, aPere, "DirPIContents", "?>", true);
}

int32_t TParserXQuery::LireCDataSection(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  const int32_t r = Lire("<![CDATA[", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("CDataSection", p);
  // In "<![CDATA[x]]>" r is 10, s is 11 and t is 14. An empty section gives s equal to r and is
  // accepted.
  const int32_t s = LireCDataSectionContents(r, noeud);
  if (!s) {
    Erreur("CDataSectionContents attendu", r);
    return 0;
  }
  // When the contents ran to the end of the word without "]]>", s is past the last character, and
  // the missing sign is reported here.
  const int32_t t = Lire("]]>", s);
  if (!t) {
    Erreur("\"]]>\" attendu", s);
    return 0;
  }
  noeud->AttacherA(aPere);
  return t;
}

int32_t TParserXQuery::LireCDataSectionContents(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // The node is attached only when the contents stop at "]]>".
  return LireContenuJusqua(p, aPere, "CDataSectionContents", "]]>", false);
}

// ---------------------------------------------------------------------------
// Computed constructors

int32_t TParserXQuery::LireComputedConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // The alternatives differ by their keyword. One whose keyword is absent answers 0 without an
  // error and the next is tried; once the keyword is read, a fault in the rest is an error and
  // ends the search.
  return LireAlternatives(p, aPere, "ComputedConstructor",
                          {&TParserXQuery::LireCompDocConstructor, &TParserXQuery::LireCompElemConstructor,
                           &TParserXQuery::LireCompAttrConstructor, &TParserXQuery::LireCompTextConstructor,
                           &TParserXQuery::LireCompCommentConstructor, &TParserXQuery::LireCompPIConstructor});
}

int32_t TParserXQuery::LireCompDocConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireMotCleEtExpr(p, aPere, "CompDocConstructor", "document", nullptr);
}

int32_t TParserXQuery::LireCompTextConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireMotCleEtExpr(p, aPere, "CompTextConstructor", "text", nullptr);
}

int32_t TParserXQuery::LireCompCommentConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireMotCleEtExpr(p, aPere, "CompCommentConstructor", "comment", nullptr);
}

int32_t TParserXQuery::LireConstructeurCalcule(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                               std::string_view aMotCle, TGenreNomCalcule aGenre) {
  int32_t r = Lire(aMotCle, p);
  if (!r) return 0;
  // Created before Sauter, while p still refers to the word of the keyword.
  Intf<IElementParserXQuery> noeud = CreerNoeud(aNom, p);
  r = Sauter(r);
  int32_t ouvrant = 0;
  // The name comes in two forms, "element {e} {c}" and "element n {c}". Both branches end with
  // ouvrant behind the brace that opens the contents, so the rest is common to them.
  if (int32_t s = Lire("{", r)) {
    // The name computed by an expression.
    int32_t t = SauterEtLireProduction(s, &TParserXQuery::LireExpr, noeud, "Expr bien formée attendue");
    if (!t) return 0;
    int32_t u = SauterEtLire(t, "}", "\"}\" attendue");
    if (!u) return 0;
    ouvrant = SauterEtLire(u, "{", "\"{\"");
    if (!ouvrant) return 0;
  } else {
    const bool ncname = aGenre == TGenreNomCalcule::NCName;
    // The target of a processing instruction takes no prefix, hence an NCName; elements and
    // attributes accept a QName.
    const int32_t t = ncname ? LireNCName(r, noeud) : LireQName(r, noeud);
    if (!t) {
      Erreur(ncname ? "NCName ou \"{\" attendu" : "QName ou \"{\" attendu", r);
      return 0;
    }
    ouvrant = SauterEtLire(t, "{", "\"{\" attendue");
    if (!ouvrant) return 0;
  }
  const int32_t s = Sauter(ouvrant);
  int32_t t = 0;
  // An element requires an expression between its braces, and the missing one is an error. For an
  // attribute or a processing instruction the contents may be absent.
  if (aGenre == TGenreNomCalcule::QNameEtContenu) {
    t = LireContentExpr(s, noeud);
    if (!t) {
      Erreur("ContentExpr bien formée attendue", s);
      return 0;
    }
  } else {
    t = LireExpr(s, noeud);
    if (!t) {
      // A 0 without an error means that no expression stands there. Taking t = s leaves the
      // position in front of the brace, so "attribute a {}" is closed by the next reading.
      if (FErreur) return 0;
      t = s;
    }
  }
  const int32_t u = SauterEtLire(t, "}", "\"}\" attendue");
  if (!u) return 0;
  noeud->AttacherA(aPere);
  return u;
}

int32_t TParserXQuery::LireCompElemConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireConstructeurCalcule(p, aPere, "CompElemConstructor", "element", TGenreNomCalcule::QNameEtContenu);
}

int32_t TParserXQuery::LireContentExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ContentExpr", p);
  // This level adds no text or type. It marks the contents of a computed element, which can thus
  // be told from the expression that computes its name.
  const int32_t r = LireExpr(p, noeud);
  if (!r) return 0;
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireCompAttrConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireConstructeurCalcule(p, aPere, "CompAttrConstructor", "attribute", TGenreNomCalcule::QName);
}

int32_t TParserXQuery::LireCompPIConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireConstructeurCalcule(p, aPere, "CompPIConstructor", "processing-instruction", TGenreNomCalcule::NCName);
}

}  // namespace kc
