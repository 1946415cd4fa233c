#pragma once
// The query parser: a recursive-descent reader of a subset of the XQuery 1.0
// grammar that builds one parse-tree node per recognised production, checks
// static types (TypesXQuery.h) and records French error messages with their
// line and column.
//
// Reading model. The query is read as a sequence of words: the current word
// is the scanner's current token and the scanner's position designates the
// first character after it. Words are separated by spaces and line breaks
// (not by tabs) and never span two lines; the first word of the file is the
// scanner's first token. Every production takes a position inside the
// current word (from 1, counted in UTF-16 code units) and answers the
// position after what it recognised, or 0. A position past the end of the
// word means "at the next word": Sauter turns it into position 1 of the next
// word, skipping one comment «(: ... :)» on the way.
//
// A production creates its node, reads its parts, and once its
// distinguishing first part has been read, records an error for a missing
// part and fails. On success it sets the node's type and text and attaches
// it to its parent; a failed production's node is dropped with its children.
// Syntax errors never raise: they are lines of FMessageErreur, and once one is
// recorded Lire fails everywhere so the parse unwinds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/Interface.h"
#include "webservice/xquery/ElementsXQuery.h"
#include "webservice/xquery/TypesXQuery.h"

namespace kc {

// The placeholder of entry 0 and of the entries not yet set in the name lists.
inline const std::string kNomVideXQuery = "vide";

// True when aTexte equals aLitteral with case ignored (the locale's
// comparison; printable ASCII on both sides is compared without it, with the
// same answers).
bool TexteEgalLitteralXQuery(std::u16string_view aTexte, std::string_view aLitteral);

class TParserXQuery : public TEnvironnementParserXQuery {
 public:
  explicit TParserXQuery(bool AllouerContexte);
  ~TParserXQuery() override;

  // Loads the file, reads the first token, parses the production Module and,
  // when aAvecMessage, shows the report. Answers nothing: the caller reads
  // FArbreRequete, FErreur and FMessageErreur. A file that cannot be read, or
  // that is above the size limit, raises.
  void Analyse(const std::string& aNomFichier, bool aAvecMessage);

  // With errors, FMessageErreur becomes the framed report and is shown; without,
  // "Aucune Erreur trouvée pour : " and the file name are shown. Shown in a
  // simple message with one OK button, answered by itself when nobody sees it.
  void AfficherResultat();
  // True when the subtree holds a FLWOR, quantified or typeswitch expression.
  bool ContientExpressionRequete(const Intf<IElementParserXQuery>& aNoeud);

  // Name lists: entry 0 is the placeholder "vide", names are numbered from 1.
  // The number of the word's characters de .. a-1 in aListe; 0 when absent.
  int32_t NumeroNom(int32_t de, int32_t a, const std::vector<std::string>& aListe);
  // Appends the name (after "vide" in an empty list) and answers its number;
  // 0 when it is already there.
  int32_t DeclarerNom(int32_t de, int32_t a, std::vector<std::string>& aListe);
  // Sets entry aNumero (the list grows with "vide" up to it) once: 0 when
  // aNumero is 0, at the end of the text, or when the entry is already set.
  int32_t AffecterNom(int32_t aNumero, const std::string& aValeur, std::vector<std::string>& aListe);
  // Records a copy of a signature (parameter types, then the return type) of
  // function aNumero; 0 when ChercherSignature already finds one for it.
  int32_t AjouterSignature(int32_t aNumero, const TSignatureXQuery& aTypes);
  // The last signature of function aNumero with as many types as aTypes, or
  // one more, whose every parameter type is a supertype of the type at the
  // same place in aTypes; null when none.
  const TSignatureXQuery* ChercherSignature(int32_t aNumero, const TSignatureXQuery& aTypes);

  // The address of the grammar quoted by the report.
  static constexpr const char* kAdresseGrammaire = "https://www.w3.org/TR/xquery/#nt-bnf";

  Intf<IElementParserXQuery> FArbreRequete;
  bool FErreur = false;
  bool FFinFichier = false;
  std::string FMessageErreur;

 protected:
  // ---- Reading primitives (positions inside the current word) ----
  // Reads the next word into the token.
  void LireMotSuivant();
  // At a position past the end of the word (and p not 0, no error, not at the
  // end): the next non-empty word, answering 1. Otherwise p.
  int32_t ContinuerMot(int32_t p);
  // ContinuerMot, one comment when one starts there, ContinuerMot.
  int32_t Sauter(int32_t p);
  // p plus the literal's length when the word's characters from p equal it,
  // case ignored; 0 otherwise, at the end of the text, after an error or for p 0.
  int32_t Lire(std::string_view aLitteral, int32_t p);
  // 0 when the literal is read at p; else p (p too at the end of the text).
  int32_t NePasLire(std::string_view aLitteral, int32_t p);
  bool EstChiffre(int32_t p);
  // p + 1 on "0" to "9" or "A" to "F" (upper case only); else 0.
  int32_t LireChiffreHexa(int32_t p);
  bool EstLettre(int32_t p);
  // p + 1 unless p is past the word or on a delimiter of names.
  int32_t LireCaractereNom(int32_t p);
  // True when the first ":" of the word lies between de and a and the
  // characters from de up to it are "local", case ignored.
  bool EstFonctionLocale(int32_t de, int32_t a);
  // A comment «(: ... :)», nested ones included; 0 when none starts at p.
  int32_t SauterCommentaire(int32_t p);
  // The next position where "(:" or ":)" is read; 0 at the end of the text.
  int32_t ParcourirCommentaire(int32_t p);

  // ---- Errors: one line each, ended by CR LF ----
  void Erreur(const std::string& aMessage, int32_t p);
  void ErreurTexte(const std::string& aMessage, int32_t de, int32_t a);
  void ErreurNoeud(const std::string& aMessage, const Intf<IElementParserXQuery>& aNoeud);
  void ErreurLigneColonne(const std::string& aMessage, int32_t aColonne, int32_t aLigne);

  // ---- The current word ----
  const std::u16string& Mot() const;
  int32_t LongueurMot() const { return static_cast<int32_t>(Mot().size()); }
  // The character at p; 0 outside the word.
  char16_t CaractereA(int32_t p) const;
  // The word's characters de .. a-1, in UTF-8.
  std::string TexteMot(int32_t de, int32_t a) const;
  // The column of position p of the current word.
  int32_t Colonne(int32_t p) const;
  // A node for a production starting at p of the current word.
  Intf<IElementParserXQuery> CreerNoeud(const char* aNom, int32_t p);

  // ---- Module (the root) ----
  int32_t LireModule(int32_t p);

  // ---- Literals, names and characters ----
  int32_t LireURILiteral(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireStringLiteral(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireNCName(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireQName(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireVarName(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LirePITarget(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireValidationMode(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LirePredefinedEntityRef(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCharRef(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireEscapeQuot(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireEscapeAPos(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireElementContentChar(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireQuotAttrContentChar(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAPosAttrContentChar(int32_t p, const Intf<IElementParserXQuery>& aPere);

  // ---- Sequence types ----
  int32_t LireSingleType(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireTypeDeclaration(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireSequenceType(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireOccurenceIndicator(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireItemType(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAtomicType(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireKindTest(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAnyKindTest(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireDocumentTest(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireTextTest(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCommentTest(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LirePITest(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAttributeTest(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAttribNameOrWildcard(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireSchemaAttributeTest(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAttributeDeclaration(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireElementTest(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireElementNameOrWildCard(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireSchemaElementTest(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireElementDeclaration(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAttributeName(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireElementName(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireTypeName(int32_t p, const Intf<IElementParserXQuery>& aPere);

 private:
  // A literal alone, as a node aNom whose text is the literal.
  int32_t LireLitteralSeul(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom, const char* aLitteral);
  // A keyword and "(" ")" with nothing between, as a node aNom of that type and text.
  int32_t LireTestSansArgument(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                               std::string_view aMotCle, const char* aType, const char* aTexte);
  // A keyword and, in parentheses, the declaration that aDeclaration reads
  // under aNoeud; aMessage when it is missing.
  using FProductionXQuery = int32_t (TParserXQuery::*)(int32_t, const Intf<IElementParserXQuery>&);
  int32_t LireTestDeclaration(int32_t p, const Intf<IElementParserXQuery>& aNoeud, std::string_view aMotCle,
                              FProductionXQuery aDeclaration, const char* aMessage);
  // One character of content other than those of aExclus, as a node aNom.
  int32_t LireCaractereContenu(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                               std::u16string_view aExclus);
  // A keyword, then "(" and ")" around an optional inner part (the common
  // frame of the kind tests); 0 when the keyword is not read.
  template <class FInterieur>
  int32_t LireTestAvecParentheses(int32_t p, std::string_view aMotCle, FInterieur&& aInterieur);
  // A production that is only its one sub-production, whose type and text it
  // takes.
  template <class FFils>
  int32_t LireDelegation(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom, FFils&& aFils);
};

}  // namespace kc
