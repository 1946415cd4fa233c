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
#include <initializer_list>
#include <memory>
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

  // The deepest nesting of productions read: one parenthesis costs about
  // twenty, a direct element about ten.
  static constexpr int32_t kProfondeurMaxXQuery = 1000;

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

  // ---- Depth guard ----
  // Every production enters one guard: beyond kProfondeurMaxXQuery nested
  // productions the guard records one error line and the production fails,
  // so that the parse unwinds before the stack runs out.
  class TGardeProfondeur {
   public:
    TGardeProfondeur(TParserXQuery& aParseur, int32_t p);
    ~TGardeProfondeur() { --FParseur.FProfondeur; }
    TGardeProfondeur(const TGardeProfondeur&) = delete;
    TGardeProfondeur& operator=(const TGardeProfondeur&) = delete;
    explicit operator bool() const { return FEntree; }

   private:
    TParserXQuery& FParseur;
    bool FEntree;
  };
  friend class TGardeProfondeur;

  // A reading position kept by a production that may read past the current
  // word and then give up: Restaurer puts the scanner and the end-of-text
  // flag back, so that the caller's position is valid again.
  class TPositionSauvee {
   public:
    explicit TPositionSauvee(TParserXQuery& aParseur);
    void Restaurer();

   private:
    TParserXQuery& FParseur;
    std::unique_ptr<TContexteCustomParseur> FContexte;
    bool FFinFichier;
  };

  // ---- Module and prolog ----
  int32_t LireModule(int32_t p);
  int32_t LireVersionDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireMainModule(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireLibraryModule(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireModuleDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireProlog(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireSetter(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireImport(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireNameSpaceDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireBoundarySpaceDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireDefaultNameSpaceDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireOptionDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireOrderingModeDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireEmptyOrderDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCopyNameSpaceDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LirePreserveMode(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireInheritMode(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireDefaultCollationDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireBaseURIDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireSchemaImport(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireSchemaPrefix(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireModuleImport(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireVarDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireConstructionDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireFunctionDecl(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireParamList(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireParam(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireEnclosedExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireQueryBody(int32_t p, const Intf<IElementParserXQuery>& aPere);

  // ---- Expressions ----
  int32_t LireExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireExprSingle(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireFLWORExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  // aSansMotCle: the continuation after ",", which starts at "$".
  int32_t LireForClause(int32_t p, const Intf<IElementParserXQuery>& aPere, bool aSansMotCle = false);
  int32_t LirePositionVar(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireLetClause(int32_t p, const Intf<IElementParserXQuery>& aPere, bool aSansMotCle = false);
  int32_t LireWhereClause(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireOrderByClause(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireOrderSpecListe(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireOrderModifier(int32_t p, const Intf<IElementParserXQuery>& aPere);
  // aMotCle: the keyword of the outer expression for a continuation after ",";
  // empty for an expression that starts with its keyword.
  int32_t LireQuantifiedExpr(int32_t p, const Intf<IElementParserXQuery>& aPere, const std::string& aMotCle = {});
  int32_t LireTypeSwitchExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCaseClause(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireIfExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireOrExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAndExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireComparisonExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireRangeExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAdditiveExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireMultiplicativeExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireUnionExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireIntersectExceptExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireInstanceOfExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireTreatExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCastableExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCastExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireUnaryExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireValueExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireGeneralComp(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireValueComp(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireNodeComp(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireValidateExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireExtensionExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LirePragma(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LirePragmaContents(int32_t p, const Intf<IElementParserXQuery>& aPere);

  // ---- Paths and primary expressions ----
  int32_t LirePathExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireRelativePathExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireStepExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAxisStep(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireForwardStep(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireForwardAxis(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAbbrevForwardStep(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireReverseStep(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireReverseAxis(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAbbrevReverseStep(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireNodeTest(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireNameTest(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireWildCard(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireFilterExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LirePredicateList(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LirePredicate(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LirePrimaryExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireLiteral(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireNumericLiteral(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireVarRef(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireParenthesizedExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireContextItemExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireOrderedExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireUnorderedExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireFunctionCall(int32_t p, const Intf<IElementParserXQuery>& aPere);

  // ---- Constructors ----
  int32_t LireConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireDirectConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireDirElemConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireDirAttributeList(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireDirAttributeValue(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireQuotAttrValueContent(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireAPosAttrValueContent(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireDirElementContent(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCommonContent(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireDirCommentConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireDirCommentContents(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireDirPIConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireDirPIContents(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCDataSection(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCDataSectionContents(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireComputedConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCompDocConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCompElemConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireContentExpr(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCompAttrConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCompTextConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCompCommentConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere);
  int32_t LireCompPIConstructor(int32_t p, const Intf<IElementParserXQuery>& aPere);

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
  using FProductionXQuery = int32_t (TParserXQuery::*)(int32_t, const Intf<IElementParserXQuery>&);

  // The number of productions entered and not left; whether the guard has
  // already recorded its line.
  int32_t FProfondeur = 0;
  bool FProfondeurDepassee = false;

  // The keywords one after the other, a Sauter step between two; the
  // position after the last, or 0 at the first one missing.
  int32_t LireMotsCles(int32_t p, std::initializer_list<std::string_view> aMotsCles);
  // The first of aMotsCles read at p (its position after it in aFin); null
  // when none.
  const char* LireUnMotCle(int32_t p, std::initializer_list<const char*> aMotsCles, int32_t& aFin);
  // "declare" or "import" and the keywords that tell the declaration apart:
  // the position after them, or 0 with the position put back when they are
  // not all there.
  int32_t LireDebutDeclaration(int32_t p, std::initializer_list<std::string_view> aMotsCles);
  // Declares aTexte in aListe as DeclarerNom does; 0 when it is already there.
  int32_t DeclarerTexte(const std::string& aTexte, std::vector<std::string>& aListe);
  // A literal then a production that must follow it, a Sauter step between:
  // the frame of "{" Expr "}" and the like. 0 when aOuvrant is missing (no
  // message when aMessageOuvrant is null); the messages of the missing parts
  // otherwise.
  int32_t LireEntre(int32_t p, const Intf<IElementParserXQuery>& aNoeud, const char* aOuvrant,
                    const char* aMessageOuvrant, FProductionXQuery aInterieur, const char* aMessageInterieur,
                    const char* aFermant, const char* aMessageFermant, bool aInterieurOptionnel = false);
  // A Sauter step, then aLitteral: the position after it, or 0 with aMessage
  // recorded where it was expected.
  int32_t SauterEtLire(int32_t p, std::string_view aLitteral, const std::string& aMessage);
  // A Sauter step, then the production under aNoeud: the position after it,
  // or 0 with aMessage recorded where it was expected.
  int32_t SauterEtLireProduction(int32_t p, FProductionXQuery aProduction, const Intf<IElementParserXQuery>& aNoeud,
                                 const std::string& aMessage);
  // The right operand after an operator, a Sauter step before it.
  int32_t LireOperandeDroit(int32_t p, const Intf<IElementParserXQuery>& aNoeud, FProductionXQuery aOperande);
  // "or" and "and": the left operand, then at most one operator (not when
  // aPasSuivi follows it) and right operand, both of type xs:boolean.
  int32_t LireOperationLogique(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                               FProductionXQuery aOperande, const char* aOperateur, const char* aPasSuivi);
  // Type checks of the "or" and "and" operands.
  bool VerifierOperandesBooleens(const Intf<IElementParserXQuery>& aNoeud, int32_t aColonneSeconde,
                                 int32_t aLigneSeconde);
  // The type of a node of two arithmetic operands; false with the message
  // when they do not suit the operator.
  bool TyperArithmetique(const Intf<IElementParserXQuery>& aNoeud, const char* aOperateur);
  // The result type of "union", "intersect" and "except".
  std::string TypeEnsemble(const std::string& aType, bool aOptionnel);
  // What the type operators give their node.
  enum class TGenreOperateurType { Booleen, Suite, Type };
  // An operand, then optionally two keywords and a type.
  int32_t LireOperateurDeType(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                              FProductionXQuery aOperande, std::string_view aMotCle, std::string_view aSecondMotCle,
                              FProductionXQuery aType, const char* aMessageType, TGenreOperateurType aGenre);
  // One of the operators or keywords, as a node aNom.
  int32_t LireOperateurSeul(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                            std::initializer_list<const char*> aOperateurs);
  // QuantifiedExpr starting with its keyword, as an alternative of ExprSingle.
  int32_t LireQuantifiedExprSeul(int32_t p, const Intf<IElementParserXQuery>& aPere);
  // A step: an axis and a node test, or the abbreviated step.
  int32_t LirePasAvecAxe(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom, FProductionXQuery aAxe,
                         FProductionXQuery aAbrege);
  // One of the axis names and "::".
  int32_t LireAxe(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                  std::initializer_list<const char*> aAxes);
  // "keyword" ~ "{" ~ Expr ~ "}": the ordered and unordered expressions
  // (aMode: the ordering mode they set) and the document, text and comment
  // constructors (aMode null).
  int32_t LireMotCleEtExpr(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                           std::string_view aMotCle, std::string* aMode);
  // The first of the alternatives read, under a node aNom.
  int32_t LireAlternatives(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                           std::initializer_list<FProductionXQuery> aAlternatives);
  // A content scanner: from p up to the first aFin of the word, or its end;
  // 0 when p is past the word. The node aNom is attached when aFin was found,
  // or always with aAttacherSansFin.
  int32_t LireContenuJusqua(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                            std::string_view aFin, bool aAttacherSansFin);
  // How a computed constructor names what it builds, and whether its content
  // is required (element) or optional.
  enum class TGenreNomCalcule { QNameEtContenu, QName, NCName };
  int32_t LireConstructeurCalcule(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                                  std::string_view aMotCle, TGenreNomCalcule aGenre);
  // "declare" and its keywords, then one of aValeurs (kept in aMode when
  // given), as a node aNom.
  int32_t LireDeclarationChoix(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                               std::initializer_list<std::string_view> aMotsCles,
                               std::initializer_list<const char*> aValeurs, const char* aMessage,
                               std::string* aMode);
  // The URI literals after "at" of the imports.
  int32_t LireEmplacements(int32_t p, const Intf<IElementParserXQuery>& aNoeud);
  // Declares the variable named de .. a-1 of the word; records the error and
  // answers 0 when it is already declared.
  int32_t DeclarerVariable(int32_t de, int32_t a);
  // A clause's keyword (none for a continuation after ","), "$" and the
  // variable's name, declared, then a step: the variable's number and, in
  // aFin, the position after the step; 0 without the keyword or with the
  // messages.
  int32_t LireDebutClause(int32_t p, const char* aMotCle, bool aSansMotCle, const Intf<IElementParserXQuery>& aNoeud,
                          int32_t& aFin);
  // "$" VarName, declared: the variable's number, its end in aFin; 0 with the
  // messages.
  int32_t LireVariableDeclaree(int32_t p, const Intf<IElementParserXQuery>& aNoeud, int32_t& aFin);

  // A literal alone, as a node aNom whose text is the literal.
  int32_t LireLitteralSeul(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom, const char* aLitteral);
  // A keyword and "(" ")" with nothing between, as a node aNom of that type and text.
  int32_t LireTestSansArgument(int32_t p, const Intf<IElementParserXQuery>& aPere, const char* aNom,
                               std::string_view aMotCle, const char* aType, const char* aTexte);
  // A keyword and, in parentheses, the declaration that aDeclaration reads
  // under aNoeud; aMessage when it is missing.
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
