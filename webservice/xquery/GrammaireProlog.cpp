// The productions of the query's frame: the module, the version
// declaration, the prolog (setters, imports, namespace, variable, function
// and option declarations), the function parameters, the enclosed
// expression and the query body. The declarations fill the name lists and
// the modes of the environment.

#include "webservice/xquery/ParserXQuery.h"

namespace kc {

// ---------------------------------------------------------------------------
// Module

int32_t TParserXQuery::LireModule(int32_t p) {
  // The guard is built first but tested only after the new root is in place, so even a refused
  // call replaces the tree of the previous query.
  TGardeProfondeur garde(*this, p);
  // The root sits at column 1 of the current line and is attached to nothing.
  FArbreRequete = NouvelElementParserXQuery("Module", 1, FContexte->FLigne);
  if (!garde) return 0;
  int32_t debut = p;
  // The version declaration is optional: without one, reading starts at p itself. The starting
  // position is fixed before it is saved below, so that debut and the saved word belong together.
  if (const int32_t r = LireVersionDecl(p, FArbreRequete)) debut = Sauter(r);
  if (FErreur) return 0;
  // A main module is tried first; when it gives up without a message the
  // library module reads the same text.
  TPositionSauvee position(*this);
  int32_t r = LireMainModule(debut, FArbreRequete);
  if (!r && !FErreur) {
    // LireMainModule may have moved on to other words, and debut means something only in the word
    // where it was taken. Without this step the library module would start in the wrong text.
    position.Restaurer();
    r = LireLibraryModule(debut, FArbreRequete);
  }
  if (!r) {
    // This is also reached after an error further down, and then names the production that was
    // being read at the top.
    Erreur("MainModule ou LibraryModule attendu", debut);
    return 0;
  }
  return r;
}

int32_t TParserXQuery::LireVersionDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = Lire("xquery", p);
  // Without "xquery" the declaration is simply absent and LireModule carries on. After that word
  // every missing piece is an error.
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("VersionDecl", p);
  int32_t s = SauterEtLire(r, "version", "\"version\" attendu");
  if (!s) return 0;
  r = SauterEtLireProduction(s, &TParserXQuery::LireStringLiteral, noeud, "StringLiteral attendu");
  if (!r) return 0;
  r = Sauter(r);
  // The encoding is optional. In xquery version "1.0" encoding "UTF-8"; the node gets two
  // StringLiteral children, version first; neither value is checked against anything here.
  if (int32_t e = Lire("encoding", r)) {
    r = SauterEtLireProduction(e, &TParserXQuery::LireStringLiteral, noeud, "StringLiteral attendu");
    if (!r) return 0;
    r = Sauter(r);
  }
  s = Lire(";", r);
  if (!s) {
    Erreur("\";\" attendu", r);
    return 0;
  }
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LireMainModule(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("MainModule", p);
  // A prolog with no declaration still succeeds and attaches its node, so child 0 exists below and
  // 0 here means a real failure.
  const int32_t r = LireProlog(p, noeud);
  if (!r) return 0;
  // The prolog reads no declaration: the body alone tells a main module.
  const bool prologLu = noeud->GetFils(0)->NombreFils() > 0;
  const int32_t s = Sauter(r);
  const int32_t t = LireQueryBody(s, noeud);
  if (!t) {
    // With no declaration read and no error raised, the miss stays silent, and that silence is
    // what lets LireModule try the library module. Once a declaration has been read, a missing
    // body is reported.
    if (prologLu || FErreur) Erreur("QueryBody attendu", s);
    return 0;
  }
  noeud->AttacherA(aPere);
  return t;
}

// The module declaration decides: if it is absent, this is a silent miss. The prolog that follows
// may be empty, and no query body is read.
int32_t TParserXQuery::LireLibraryModule(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("LibraryModule", p);
  const int32_t r = LireModuleDecl(p, noeud);
  if (!r) return 0;
  const int32_t t = SauterEtLireProduction(r, &TParserXQuery::LireProlog, noeud, "Prolog attendu");
  if (!t) return 0;
  noeud->AttacherA(aPere);
  return t;
}

int32_t TParserXQuery::LireModuleDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = Lire("module", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ModuleDecl", p);
  int32_t s = SauterEtLire(r, "namespace", "\"namespace\" attendu");
  if (!s) return 0;
  // The prefix and the URI are quoted from their words.
  s = Sauter(s);
  r = LireNCName(s, noeud);
  if (!r) {
    Erreur("NCName attendu", s);
    return 0;
  }
  // The prefix is registered at once, while its word is still the current one: s and r would no
  // longer designate it after the next step. A 0 means that the name is already in the list.
  if (!DeclarerNom(s, r, FListeNomNameSpace)) {
    ErreurTexte("nom de NameSpace déjà déclaré", s, r);
    return 0;
  }
  s = SauterEtLire(r, "=", "\"=\" attendu");
  if (!s) return 0;
  s = Sauter(s);
  r = LireURILiteral(s, noeud);
  if (!r) {
    Erreur("URILiteral attendu", s);
    return 0;
  }
  // The URI is taken from the node and not from the characters between s and r, because a literal
  // may run over several words and its text is whole only in the node.
  if (!DeclarerTexte(noeud->GetFils(noeud->NombreFils() - 1)->GetTexte(), FListeURINameSpace)) {
    ErreurTexte("NameSpaceURI déjà déclarée", s, r);
    return 0;
  }
  r = Sauter(r);
  s = Lire(";", r);
  if (!s) {
    Erreur("\";\" attendu", r);
    return 0;
  }
  noeud->AttacherA(aPere);
  return s;
}

// ---------------------------------------------------------------------------
// Prolog

int32_t TParserXQuery::LireProlog(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // The groups are read in order and never reopened: once the second begins, a setter, import or
  // namespace declaration is no longer recognised here. For declare base-uri "u"; declare variable
  // $x := 1; the first group takes the setter, misses on the variable and hands over to the
  // second, which takes it.
  Intf<IElementParserXQuery> noeud = CreerNoeud("Prolog", p);
  static constexpr FProductionXQuery kPremiers[] = {&TParserXQuery::LireSetter, &TParserXQuery::LireImport,
                                                    &TParserXQuery::LireNameSpaceDecl,
                                                    &TParserXQuery::LireDefaultNameSpaceDecl};
  static constexpr FProductionXQuery kSeconds[] = {&TParserXQuery::LireVarDecl, &TParserXQuery::LireFunctionDecl,
                                                   &TParserXQuery::LireOptionDecl};
  int32_t r = p;
  // The setters, imports and namespaces first, then the variables, functions
  // and options; each declaration ends with ";".
  for (const auto& groupe : {std::data(kPremiers), std::data(kSeconds)}) {
    const size_t n = groupe == std::data(kPremiers) ? std::size(kPremiers) : std::size(kSeconds);
    while (true) {
      const int32_t s = Sauter(r);
      int32_t t = 0;
      // The first production to succeed ends the round, and an error stops the attempts at once,
      // so no later production reads on from a broken declaration.
      for (size_t i = 0; i < n && !t && !FErreur; ++i) t = (this->*groupe[i])(s, noeud);
      if (FErreur) return 0;
      if (!t) {
        // Sauter may have changed the word, so the position before it is no longer usable. Keeping
        // s also makes an empty prolog return a valid non-zero position.
        r = s;
        break;
      }
      const int32_t u = Sauter(t);
      r = Lire(";", u);
      if (!r) {
        Erreur("\";\" attendu", u);
        return 0;
      }
    }
  }
  noeud->AttacherA(aPere);
  return r;
}

// Several setters share their first words, such as "declare default", so each must miss silently
// on keywords that are not its own and leave the reader at p for the next one. The node is
// attached with the one setter that succeeded; on a miss it is dropped.
int32_t TParserXQuery::LireSetter(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  static constexpr FProductionXQuery kSetters[] = {
      &TParserXQuery::LireBoundarySpaceDecl, &TParserXQuery::LireDefaultCollationDecl,
      &TParserXQuery::LireBaseURIDecl,       &TParserXQuery::LireConstructionDecl,
      &TParserXQuery::LireOrderingModeDecl,  &TParserXQuery::LireEmptyOrderDecl,
      &TParserXQuery::LireCopyNameSpaceDecl};
  Intf<IElementParserXQuery> noeud = CreerNoeud("Setter", p);
  for (FProductionXQuery setter : kSetters) {
    if (const int32_t r = (this->*setter)(p, noeud)) {
      noeud->AttacherA(aPere);
      return r;
    }
    if (FErreur) return 0;
  }
  return 0;
}

int32_t TParserXQuery::LireImport(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("Import", p);
  int32_t r = LireSchemaImport(p, noeud);
  // The module import is tried only on a plain miss; after an error in a schema import, a second
  // attempt would add misleading messages.
  if (!r && !FErreur) r = LireModuleImport(p, noeud);
  if (!r) return 0;
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireNameSpaceDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("NameSpaceDecl", p);
  int32_t r = LireDebutDeclaration(p, {"declare", "namespace"});
  if (!r) return 0;
  r = Sauter(r);
  int32_t s = LireNCName(r, noeud);
  if (!s) {
    Erreur("NCName attendu", r);
    return 0;
  }
  // The number identifies the prefix in three parallel lists: its name here, then its URI and its
  // mode once the literal has been read. All three entries must use this same number. A prefix
  // already known gives 0 and ends the declaration.
  const int32_t numero = DeclarerNom(r, s, FListeNomNameSpace);
  if (!numero) {
    ErreurTexte(" : NameSpace déjà déclaré", r, s);
    return 0;
  }
  r = SauterEtLire(s, "=", "\"=\" attendu");
  if (!r) return 0;
  s = SauterEtLireProduction(r, &TParserXQuery::LireURILiteral, noeud, "URILiteral attendu");
  if (!s) return 0;
  const std::string uri = noeud->GetFils(noeud->NombreFils() - 1)->GetTexte();
  AffecterNom(numero, uri.empty() ? "#UNDECLARED" : uri, FListeURINameSpace);
  AffecterNom(numero, "passive", FListeModeNameSpace);
  noeud->AttacherA(aPere);
  return s;
}

// This serves the declarations made of fixed keywords and one value from a list. For declare
// construction strip, the keywords are read, LireUnMotCle returns "strip" with its end in s, and
// the value is copied into aMode. A null aMode means that the value is checked but not kept. The
// callers hold the depth guard.
int32_t TParserXQuery::LireDeclarationChoix(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                            std::initializer_list<std::string_view> aMotsCles,
                                            std::initializer_list<const char*> aValeurs, const char* aMessage,
                                            std::string* aMode) {
  Intf<IElementParserXQuery> noeud = CreerNoeud(aNom, p);
  int32_t r = LireDebutDeclaration(p, aMotsCles);
  if (!r) return 0;
  r = Sauter(r);
  int32_t s = 0;
  const char* valeur = LireUnMotCle(r, aValeurs, s);
  // The keywords have already been recognised, so another value is an error and no other
  // declaration gets a try.
  if (!valeur) {
    Erreur(aMessage, r);
    return 0;
  }
  if (aMode) *aMode = valeur;
  noeud->AttacherA(aPere);
  return s;
}

// The value is accepted and then dropped: it goes neither into a mode nor into the text of the
// node.
int32_t TParserXQuery::LireBoundarySpaceDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireDeclarationChoix(p, aPere, "BoundarySpaceDecl", {"declare", "boundary-space"}, {"preserve", "strip"},
                              "\"preserve\" ou \"strip\" attendu", nullptr);
}

int32_t TParserXQuery::LireOrderingModeDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  // Recognised only: the mode of the expressions is not changed.
  return LireDeclarationChoix(p, aPere, "OrderingModeDecl", {"declare", "ordering"}, {"ordered", "unordered"},
                              "\"ordered\" ou \"unordered\" attendu", nullptr);
}

// This is the one choice declaration here that changes the environment: the value read replaces
// FConstructionMode.
int32_t TParserXQuery::LireConstructionDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireDeclarationChoix(p, aPere, "ConstructionDecl", {"declare", "construction"}, {"preserve", "strip"},
                              "\"preserve\" ou \"strip\" attendu", &FConstructionMode);
}

int32_t TParserXQuery::LireDefaultNameSpaceDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("DefaultNameSpaceDecl", p);
  int32_t r = LireDebutDeclaration(p, {"declare", "default", "element"});
  // The second attempt starts again from the same p without restoring anything, so it relies on
  // LireDebutDeclaration leaving the reader where it was on a miss. Neither succeeds on "declare
  // default order" or "declare default collation", which belong to setters.
  if (!r && !FErreur) r = LireDebutDeclaration(p, {"declare", "default", "function"});
  if (!r) return 0;
  int32_t s = SauterEtLire(r, "namespace", "\"namespace\" attendu");
  if (!s) return 0;
  r = SauterEtLireProduction(s, &TParserXQuery::LireURILiteral, noeud, "URILiteral attendu");
  if (!r) return 0;
  noeud->AttacherA(aPere);
  return r;
}

// The children are in source order, the QName of the option and then its StringLiteral; the value
// is not interpreted here.
int32_t TParserXQuery::LireOptionDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("OptionDecl", p);
  int32_t r = LireDebutDeclaration(p, {"declare", "option"});
  if (!r) return 0;
  int32_t s = SauterEtLireProduction(r, &TParserXQuery::LireQName, noeud, "LireQName attendu");
  if (!s) return 0;
  r = SauterEtLireProduction(s, &TParserXQuery::LireStringLiteral, noeud, "StringLiteral attendu");
  if (!r) return 0;
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireEmptyOrderDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("EmptyOrderDecl", p);
  int32_t r = LireDebutDeclaration(p, {"declare", "default", "order"});
  if (!r) return 0;
  int32_t s = SauterEtLire(r, "empty", "\"empty\" attendu");
  if (!s) return 0;
  s = Sauter(s);
  // The word is checked without being stored; r receives the position after it.
  if (!LireUnMotCle(s, {"greatest", "least"}, r)) {
    Erreur("\"greatest\" ou \"lesat\" attendu", s);
    return 0;
  }
  noeud->AttacherA(aPere);
  return r;
}

// Both modes are compulsory and in this order, as in declare copy-namespaces preserve, no-inherit.
// The node then has PreserveMode as child 0 and InheritMode as child 1.
int32_t TParserXQuery::LireCopyNameSpaceDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("CopyNameSpaceDecl", p);
  int32_t r = LireDebutDeclaration(p, {"declare", "copy-namespaces"});
  if (!r) return 0;
  int32_t s = SauterEtLireProduction(r, &TParserXQuery::LirePreserveMode, noeud, "PreserveMode attendu");
  if (!s) return 0;
  s = Sauter(s);
  r = Lire(",", s);
  if (!r) {
    Erreur("\",\" attendu", s);
    return 0;
  }
  s = SauterEtLireProduction(r, &TParserXQuery::LireInheritMode, noeud, "InheritMode attendu");
  if (!s) return 0;
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LirePreserveMode(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireOperateurSeul(p, aPere, "PreserveMode", {"preserve", "no-preserve"});
}

int32_t TParserXQuery::LireInheritMode(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  return LireOperateurSeul(p, aPere, "InheritMode", {"inherit", "no-inherit"});
}

// The collation is kept in the tree alone, as the URILiteral child; no member of the parser is
// set.
int32_t TParserXQuery::LireDefaultCollationDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("DefaultCollationDecl", p);
  int32_t r = LireDebutDeclaration(p, {"declare", "default", "collation"});
  if (!r) return 0;
  const int32_t s = SauterEtLireProduction(r, &TParserXQuery::LireURILiteral, noeud, "URILiteral attendu");
  if (!s) return 0;
  noeud->AttacherA(aPere);
  return s;
}

int32_t TParserXQuery::LireBaseURIDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("BaseURIDecl", p);
  int32_t r = LireDebutDeclaration(p, {"declare", "base-uri"});
  if (!r) return 0;
  const int32_t s = SauterEtLireProduction(r, &TParserXQuery::LireURILiteral, noeud, "URILiteral attendu");
  if (!s) return 0;
  // The literal is the only child of the node, and its text becomes the base URI of the parser as
  // it stands in the node.
  FURIDeBase = noeud->GetFils(0)->GetTexte();
  noeud->AttacherA(aPere);
  return s;
}

// ---------------------------------------------------------------------------
// Imports

int32_t TParserXQuery::LireEmplacements(int32_t p, const Intf<IElementParserXQuery>& aNoeud) {
  // ("at" ~ URILiteral (~ "," ~ URILiteral)*)?: the position after them, or
  // p when there is no "at".
  int32_t r = Lire("at", p);
  // No "at" is a success with nothing read, so callers can treat 0 as an error without looking at
  // FErreur. The locations get no node of their own: they become further children of the import.
  if (!r) return p;
  while (true) {
    r = Sauter(r);
    const int32_t s = LireURILiteral(r, aNoeud);
    if (!s) {
      Erreur("URILiteral attendu", r);
      return 0;
    }
    const int32_t t = Sauter(s);
    r = Lire(",", t);
    // The position after the blanks is returned because Sauter may already have left the word in
    // which s was valid. For at "a", "b" the loop runs twice, and a comma with no URI behind it is
    // an error.
    if (!r) return t;
  }
}

int32_t TParserXQuery::LireSchemaImport(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("SchemaImport", p);
  int32_t r = LireDebutDeclaration(p, {"import", "schema"});
  if (!r) return 0;
  r = Sauter(r);
  // The prefix is optional: a miss leaves r where it was, and the test below separates that miss
  // from a prefix begun and left incomplete.
  if (const int32_t s = LireSchemaPrefix(r, noeud)) r = Sauter(s);
  if (FErreur) return 0;
  int32_t s = LireURILiteral(r, noeud);
  if (!s) {
    Erreur("URILiteral attendu", r);
    return 0;
  }
  // The position is moved past the blanks first, since LireEmplacements looks for "at" exactly
  // where it is told to.
  s = LireEmplacements(Sauter(s), noeud);
  if (!s) return 0;
  noeud->AttacherA(aPere);
  return s;
}

// Two forms are accepted, namespace n = and default element namespace. The first adds an NCName
// child and the second adds none, which is how the tree tells them apart.
int32_t TParserXQuery::LireSchemaPrefix(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("SchemaPrefix", p);
  if (int32_t r = Lire("namespace", p)) {
    int32_t s = SauterEtLireProduction(r, &TParserXQuery::LireNCName, noeud, "NCName attendu");
    if (!s) return 0;
    r = SauterEtLire(s, "=", "\"=\" attendu");
    if (!r) return 0;
    noeud->AttacherA(aPere);
    return r;
  }
  int32_t r = Lire("default", p);
  if (!r) return 0;
  int32_t s = SauterEtLire(r, "element", "\"element\" attendu");
  if (!s) return 0;
  r = SauterEtLire(s, "namespace", "\"namespace\" attendu");
  if (!r) return 0;
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireModuleImport(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ModuleImport", p);
  int32_t r = LireDebutDeclaration(p, {"import", "module"});
  if (!r) return 0;
  r = Sauter(r);
  // With a prefix the node holds the NCName as child 0 and the module URI as child 1; without one
  // the URI is child 0. Code that walks the tree must allow for both layouts, with the "at"
  // locations after them.
  if (int32_t s = Lire("namespace", r)) {
    int32_t t = SauterEtLireProduction(s, &TParserXQuery::LireNCName, noeud, "NCName attendu");
    if (!t) return 0;
    r = SauterEtLire(t, "=", "\"=\" attendu");
    if (!r) return 0;
    r = Sauter(r);
  }
  int32_t s = LireURILiteral(r, noeud);
  if (!s) {
    Erreur("URILiteral attendu", r);
    return 0;
  }
  s = LireEmplacements(Sauter(s), noeud);
  if (!s) return 0;
  noeud->AttacherA(aPere);
  return s;
}

// ---------------------------------------------------------------------------
// Variables and functions

int32_t TParserXQuery::DeclarerVariable(int32_t de, int32_t a) {
  // A 0 is the duplicate case, reported here so that callers need only stop. The range must lie in
  // the current word and leave out the "$".
  const int32_t numero = DeclarerNom(de, a, FListeVariable);
  if (!numero) ErreurTexte("variable déjà déclarée", de, a);
  return numero;
}

// The result is the number of the variable, not a position; the position after the name comes back
// in aFin. It is cleared first and set only on success, so a failure cannot leave an old position
// behind.
int32_t TParserXQuery::LireVariableDeclaree(int32_t p, const Intf<IElementParserXQuery>& aNoeud, int32_t& aFin) {
  aFin = 0;
  const int32_t r = Lire("$", p);
  if (!r) {
    Erreur("\"$\" attendu", p);
    return 0;
  }
  // No step between "$" and the name.
  const int32_t s = LireVarName(r, aNoeud);
  if (!s) {
    Erreur("VarName attendu", r);
    return 0;
  }
  const int32_t numero = DeclarerVariable(r, s);
  if (numero) aFin = s;
  return numero;
}

int32_t TParserXQuery::LireVarDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("VarDecl", p);
  int32_t r = LireDebutDeclaration(p, {"declare", "variable"});
  if (!r) return 0;
  r = Sauter(r);
  int32_t s = 0;
  // The name is registered before the type and the expression are read, so a duplicate is refused
  // before the expression is even looked at.
  if (!LireVariableDeclaree(r, noeud, s)) return 0;
  s = Sauter(s);
  if (const int32_t t = LireTypeDeclaration(s, noeud)) s = Sauter(t);
  if (FErreur) return 0;
  // "external" is tried first; without it, ":=" and an expression are compulsory. In both cases r
  // ends up after the last element read.
  if (!(r = Lire("external", s))) {
    r = Lire(":=", s);
    if (!r) {
      Erreur("\":=\" ou \"external\" attendu", s);
      return 0;
    }
    const int32_t t = SauterEtLireProduction(r, &TParserXQuery::LireExprSingle, noeud, "ExprSingle attendu");
    if (!t) return 0;
    r = t;
  }
  // The name is always child 0, and a type or an expression adds to it. So $x external leaves one
  // child and is refused, while $x as a type external leaves two and passes.
  if (noeud->NombreFils() == 1) {
    // "external" without a type.
    Intf<IElementParserXQuery> nom = noeud->GetFils(0);
    ErreurNoeud("La variable déclarée $" + TrimXQuery(nom->GetTexte()) + " n'a pas de type", nom);
    return 0;
  }
  if (noeud->NombreFils() == 2) noeud->AjouterTypeDuFils(0);
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireFunctionDecl(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("FunctionDecl", p);
  int32_t r = LireDebutDeclaration(p, {"declare", "function"});
  if (!r) return 0;
  r = Sauter(r);
  // The name is quoted by the messages: its word is read again at the end.
  TPositionSauvee positionNom(*this);
  const int32_t debutNom = r;
  const int32_t finNom = LireQName(r, noeud);
  if (!finNom) {
    Erreur("QName attendu", r);
    return 0;
  }
  int32_t s = SauterEtLire(finNom, "(", "\"(\" attendu");
  if (!s) return 0;
  s = Sauter(s);
  TSignatureXQuery signature;
  // An empty pair of parentheses gives 0 without an error, and the signature then starts empty.
  // Otherwise the types are copied from the Param nodes in the order of the parameters.
  if (const int32_t t = LireParamList(s, noeud)) {
    s = Sauter(t);
    Intf<IElementParserXQuery> liste = noeud->GetFils(noeud->NombreFils() - 1);
    for (int32_t i = 0; i < liste->NombreFils(); ++i) signature.push_back(liste->GetFils(i)->GetType());
  }
  if (FErreur) return 0;
  r = Lire(")", s);
  if (!r) {
    Erreur("\")\" attendu", s);
    return 0;
  }
  r = Sauter(r);
  std::string typeDeclare;
  bool avecType = false;
  if (int32_t t = Lire("as", r)) {
    r = SauterEtLireProduction(t, &TParserXQuery::LireSequenceType, noeud, "SequenceType attendu");
    if (!r) return 0;
    avecType = true;
    typeDeclare = noeud->GetFils(noeud->NombreFils() - 1)->GetType();
    r = Sauter(r);
  }
  Intf<IElementParserXQuery> corps;
  if (const int32_t t = Lire("external", r)) {
    r = t;
    // An external function has no body to take a type from, so the most general type stands in.
    // With a body and no "as", the type of the body is used.
    if (!avecType) typeDeclare = "item()*";
  } else {
    const int32_t u = LireEnclosedExpr(r, noeud);
    if (!u) {
      Erreur("\"external\" ou EclosedExpr attendu", r);
      return 0;
    }
    r = u;
    corps = noeud->GetFils(noeud->NombreFils() - 1);
    if (!avecType) typeDeclare = corps->GetType();
  }
  // The return type always closes the signature, after the parameters: f($a, $b) external without
  // any type gives item()* three times.
  signature.push_back(typeDeclare);
  TPositionSauvee positionFin(*this);
  // The end is saved just before going back, because the calls below read the name from the
  // current word. Both saves are needed: one to quote and register the name, the other to resume
  // reading after the declaration.
  positionNom.Restaurer();
  // The check needs both a declared type and a body. The type of the body must be a subtype of the
  // declared one, not the reverse.
  if (avecType && corps && !EstSousType(corps->GetType(), typeDeclare)) {
    ErreurNoeud(
        "La valeur retournée de l'expression\r\nne correspond pas à celui déclaré\r\n pour la fonction", corps);
    return 0;
  }
  // A name already known is looked up rather than refused, so functions of the same name with
  // different signatures share one number. AjouterSignature then decides whether this signature is
  // new under that number.
  int32_t numero = NumeroNom(debutNom, finNom, FListeFonction);
  if (!numero) numero = DeclarerNom(debutNom, finNom, FListeFonction);
  if (!AjouterSignature(numero, signature)) {
    ErreurTexte("function déjà déclarée", debutNom, finNom);
    return 0;
  }
  // Back to the word where the declaration ended; without this, the r returned would be applied to
  // the word of the name.
  positionFin.Restaurer();
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireParamList(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("ParamList", p);
  int32_t r = LireParam(p, noeud);
  // No first parameter is a silent miss, which LireFunctionDecl takes as an empty list. After a
  // comma, however, a parameter is compulsory.
  if (!r) return 0;
  while (true) {
    const int32_t s = Sauter(r);
    int32_t t = Lire(",", s);
    if (!t) {
      // The blanks are already passed, so the list ends at s and not at the end of the last
      // parameter.
      r = s;
      break;
    }
    r = SauterEtLireProduction(t, &TParserXQuery::LireParam, noeud, "Param attendu");
    if (!r) return 0;
  }
  noeud->AttacherA(aPere);
  return r;
}

int32_t TParserXQuery::LireParam(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  int32_t r = Lire("$", p);
  if (!r) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("Param", p);
  const int32_t s = LireVarName(r, noeud);
  if (!s) {
    Erreur("VarName attendu", r);
    return 0;
  }
  // The name is registered while its word is current; the number obtained then files the type in
  // FListeTypeVariable.
  const int32_t numero = DeclarerVariable(r, s);
  if (!numero) return 0;
  r = Sauter(s);
  const int32_t t = LireTypeDeclaration(r, noeud);
  if (FErreur) return 0;
  // The type declaration, when there is one, is child 1, after the VarName. A parameter without a
  // type counts as item()*.
  const std::string type = t ? noeud->GetFils(1)->GetType() : std::string("item()*");
  if (!AffecterNom(numero, type, FListeTypeVariable)) {
    ErreurNoeud("Variable déjà typée", noeud->GetFils(0));
    return 0;
  }
  // LireFunctionDecl builds its signature from this type, so it must be set for untyped parameters
  // too.
  noeud->AjouterType(type);
  noeud->AttacherA(aPere);
  // Without a type the result is r, after the blanks, and not s, which may belong to a word
  // already left.
  return t ? t : r;
}

// ---------------------------------------------------------------------------
// Enclosed expression and query body

int32_t TParserXQuery::LireEnclosedExpr(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("EnclosedExpr", p);
  const int32_t r = LireEntre(p, noeud, "{", nullptr, &TParserXQuery::LireExpr, "Expr bien formée attendue", "}",
                              "\"}\" attendue");
  if (!r) return 0;
  // The node takes the type of the expression between the braces; LireFunctionDecl reads it as the
  // type of the body.
  noeud->AjouterTypeDuFils(0);
  noeud->AttacherA(aPere);
  return r;
}

// The whole query is a single Expr, and the position after it is returned without checking that
// the text ends there.
int32_t TParserXQuery::LireQueryBody(int32_t p, const Intf<IElementParserXQuery>& aPere) {
  TGardeProfondeur garde(*this, p);
  if (!garde) return 0;
  Intf<IElementParserXQuery> noeud = CreerNoeud("QueryBody", p);
  const int32_t r = LireExpr(p, noeud);
  if (!r) {
    // Without an expression the body gives up silently; an expression that
    // failed on an error adds this production's line.
    if (FErreur) Erreur("Expr bien formée attendue", p);
    return 0;
  }
  // A query holds a for, let, some, every or typeswitch expression.
  if (!ContientExpressionRequete(noeud)) {
    // The expression was read correctly but is of no accepted kind, so this is an error on the
    // node and not a silent miss.
    ErreurNoeud("requête attendue", noeud);
    return 0;
  }
  // The text and the type of the expression are passed up to the body, so they can be read from it
  // without going down to child 0.
  noeud->AjouterTexteDuFils(0);
  noeud->AjouterTypeDuFils(0);
  noeud->AttacherA(aPere);
  return r;
}

}  // namespace kc
