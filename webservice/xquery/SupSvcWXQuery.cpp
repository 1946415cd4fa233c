/*
 * Turns the parsed tree of an XQuery into text and displays it. The resolver walks down from the
 * Module node, checking each composite node's children against a table of productions and joining
 * their texts in tree order; an unexpected child raises an error, so no partial text is returned.
 * A FLWOR expression takes a data element name from its for clause and a text template from its
 * return part, then writes the template once per record of the matching table. References such as
 * "$e/Nom" in the template are replaced through the field readers in the first half, which map
 * element and field names to the tables of the root TBaseXiKC. Names of elements, fields and
 * productions are matched without regard to ASCII case.
 */
#include "webservice/xquery/SupSvcWXQuery.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/MessagesSimples.h"
#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/Eleves.h"
#include "model/Familles.h"
#include "model/MatieresPonderations.h"
#include "model/Partitions.h"
#include "model/Ressources.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/xquery/ParserXQuery.h"

namespace kc {

namespace noms_elements_xquery {

// Written by hand rather than with std::tolower so that the result does not depend on the C
// locale; bytes of 0x80 and above pass through unchanged, which keeps multi-byte characters whole.
char MinusculeAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Trimmed, then lower-cased in ASCII only (accented letters unchanged).
std::string NomNormalise(const std::string& aNom) {
  std::string r = TrimXQuery(aNom);
  for (char& c : r) c = MinusculeAscii(c);
  return r;
}

// Compares whole names, so "Nom" does not match "NomJeuneFille": the lengths are compared first.
// Blanks count, which is why LireChamp trims the name before calling.
bool EgauxSansCasseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (MinusculeAscii(a[i]) != MinusculeAscii(b[i])) return false;
  return true;
}

// One field a reader knows: its name and its text in a record.
template <class TRecord>
struct TChampLu {
  const char* nom;
  // A plain function pointer: the lambdas in the tables below capture nothing, so they convert to
  // it.
  std::string (*texte)(const TRecord&);
};

// The text of the field named aChamp (trimmed, ASCII case ignored) of record
// aNumero of the table; the record is read first, so that a number naming no
// record raises whatever the field name.
template <class TTable, class TRecord, size_t N>
std::string LireChamp(TTable* (TBaseXiKC::*aTable)() const, uint32_t aNumero, const std::string& aChamp,
                      const TChampLu<TRecord> (&aChamps)[N]) {
  // Without a root no table can be reached, and the field reads as empty text instead of raising.
  TBaseXiKC* racine = GetBaseXiKC();
  if (!racine) return {};
  const std::string champ = TrimXQuery(aChamp);
  TRecord article;
  (racine->*aTable)()->LireArticleExistant(aNumero, article);
  // The first entry with a matching name wins, so each name should appear once in a table.
  for (const TChampLu<TRecord>& c : aChamps)
    if (EgauxSansCasseAscii(champ, c.nom)) return c.texte(article);
  // An unknown field name is not an error: it gives empty text, and in a template the reference
  // then disappears.
  return {};
}

// The field lists given to LireChamp. Adding a field takes just one more entry, since the array
// size is deduced by the template; the case used here does not matter to the lookup.
const TChampLu<TypeMatiere> kChampsMatiere[] = {{"Libelle", [](const TypeMatiere& a) { return a.Libelle; }}};
const TChampLu<TypeModule> kChampsModule[] = {{"Libelle", [](const TypeModule& a) { return a.Libelle; }}};
const TChampLu<TypeCursus> kChampsCursus[] = {{"Libelle", [](const TypeCursus& a) { return a.Libelle; }}};
const TChampLu<TypeRessource> kChampsRessource[] = {{"Nom", [](const TypeRessource& a) { return a.Nom; }}};
const TChampLu<TypePartition> kChampsPartition[] = {{"Nom", [](const TypePartition& a) { return a.Nom; }}};
// "Nom" is also the beginning of "NomJeuneFille", which is the case RemplacerTout guards against
// when it fills a template. The query name "NomJeuneFille" reads the member NomJF.
const TChampLu<TypeEleve> kChampsEleve[] = {{"Nom", [](const TypeEleve& a) { return a.Nom; }},
                                            {"NomJeuneFille", [](const TypeEleve& a) { return a.NomJF; }},
                                            {"Prenom", [](const TypeEleve& a) { return a.Prenom; }}};
// The number is given as decimal text, for example 12 as "12"; it is not followed to the Libelle
// of that matiere.
const TChampLu<TypeCours> kChampsCours[] = {
    {"NumeroMatiere", [](const TypeCours& a) { return std::to_string(a.NumeroMatiere); }}};
// The two parts are separate fields: a template that wants both needs two references.
const TChampLu<TypePonderation> kChampsPonderation[] = {
    {"Numerateur", [](const TypePonderation& a) { return std::to_string(a.Numerateur); }},
    {"Denominateur", [](const TypePonderation& a) { return std::to_string(a.Denominateur); }}};
const TChampLu<TypeFamille> kChampsFamille[] = {{"Nom", [](const TypeFamille& a) { return a.Nom; }}};
const TChampLu<TypeSousFamille> kChampsSousFamille[] = {{"Nom", [](const TypeSousFamille& a) { return a.Nom; }}};
const TChampLu<TypeAbsenceEleve> kChampsAbsence[] = {
    {"NumeroEleve", [](const TypeAbsenceEleve& a) { return std::to_string(a.NumeroEleve); }}};

// The five names of resources share the whole table of resources and one reader.
std::string ValeurChampRessource(uint32_t aNumero, const std::string& aChamp) {
  return LireChamp(&TBaseXiKC::XiRessource, aNumero, aChamp, kChampsRessource);
}

// One element name: its table in the root and its reader.
struct TElementDonnees {
  const char* nom;
  // Returns the base type so that tables of different classes fit in one array; callers need it
  // just to list the record numbers.
  TCustomXi* (*table)(const TBaseXiKC&);
  // Takes the record number and the field name, in the same order as the ValeurChamp functions.
  std::string (*lecteur)(uint32_t, const std::string&);
};

// The accessors of the root return different table types, so their addresses cannot share one
// pointer type. Taking the accessor as a template argument makes one ordinary function per table,
// whose result converts to TCustomXi*.
template <class TTable, TTable* (TBaseXiKC::*aTable)() const>
TCustomXi* TableDeRacine(const TBaseXiKC& aRacine) {
  return (aRacine.*aTable)();
}

// The names must be written here in lower case: ElementDeNom lower-cases the name it looks for but
// compares it with these as they stand, so an entry with a capital would not be found. The table
// and the reader of an entry must go together, because record numbers listed from the first are
// passed to the second.
const TElementDonnees kElementsDonnees[] = {
    {"matiere", TableDeRacine<TXiMatiere, &TBaseXiKC::XiMatiere>, ValeurChampMatiere},
    {"module", TableDeRacine<TXiModule, &TBaseXiKC::XiModule>, ValeurChampModule},
    {"cursus", TableDeRacine<TXiCursus, &TBaseXiKC::XiCursus>, ValeurChampCursus},
    {"enseignant", TableDeRacine<TXiRessource, &TBaseXiKC::XiRessource>, ValeurChampEnseignant},
    {"promotion", TableDeRacine<TXiRessource, &TBaseXiKC::XiRessource>, ValeurChampPromotion},
    {"partition", TableDeRacine<TXiPartition, &TBaseXiKC::XiPartition>, ValeurChampPartition},
    {"tdoption", TableDeRacine<TXiRessource, &TBaseXiKC::XiRessource>, ValeurChampTDOption},
    {"etudiant", TableDeRacine<TXiEleve, &TBaseXiKC::XiEleve>, ValeurChampEtudiant},
    {"regroupement", TableDeRacine<TXiRessource, &TBaseXiKC::XiRessource>, ValeurChampRegroupement},
    {"salle", TableDeRacine<TXiRessource, &TBaseXiKC::XiRessource>, ValeurChampSalle},
    {"cours", TableDeRacine<TXiCours, &TBaseXiKC::XiCours>, ValeurChampCours},
    {"ponderation", TableDeRacine<TXiPonderation, &TBaseXiKC::XiPonderation>, ValeurChampPonderation},
    {"famille", TableDeRacine<TXiFamille, &TBaseXiKC::XiFamille>, ValeurChampFamille},
    {"rubrique", TableDeRacine<TXiSousFamille, &TBaseXiKC::XiSousFamille>, ValeurChampRubrique},
    {"absenceetudiant", TableDeRacine<TXiAbsenceEleve, &TBaseXiKC::XiAbsenceEleve>, ValeurChampAbsenceEtudiant},
};

// Returns a pointer into the static array, so the caller has nothing to free, or null for an
// unknown name. " Etudiant " is trimmed and lower-cased to "etudiant" and finds that entry.
const TElementDonnees* ElementDeNom(const std::string& aNom) {
  const std::string nom = NomNormalise(aNom);
  for (const TElementDonnees& e : kElementsDonnees)
    if (nom == e.nom) return &e;
  return nullptr;
}

}  // namespace noms_elements_xquery

// Gives null both when there is no root and when the name is unknown; ResoudreNoeudFLWORExpr
// treats the two alike and produces no text.
TCustomXi* TableDeNomElement(const std::string& aNom) {
  TBaseXiKC* racine = GetBaseXiKC();
  if (!racine) return nullptr;
  const noms_elements_xquery::TElementDonnees* e = noms_elements_xquery::ElementDeNom(aNom);
  return e ? e->table(*racine) : nullptr;
}

// An unknown element gives empty text, whereas a known element with a record number that does not
// exist raises from within LireChamp.
std::string ValeurChampElement(const std::string& aNomElement, uint32_t aNumero, const std::string& aChamp) {
  const noms_elements_xquery::TElementDonnees* e = noms_elements_xquery::ElementDeNom(aNomElement);
  return e ? e->lecteur(aNumero, aChamp) : std::string();
}

// This reader and those that follow differ just in the table accessor and the field list they hand
// to LireChamp, and share its rules: empty text without a root or for an unknown field, an error
// for a missing record.
std::string ValeurChampMatiere(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::LireChamp(&TBaseXiKC::XiMatiere, aNumero, aChamp, noms_elements_xquery::kChampsMatiere);
}
std::string ValeurChampModule(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::LireChamp(&TBaseXiKC::XiModule, aNumero, aChamp, noms_elements_xquery::kChampsModule);
}
std::string ValeurChampCursus(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::LireChamp(&TBaseXiKC::XiCursus, aNumero, aChamp, noms_elements_xquery::kChampsCursus);
}
// Does not check that the record is of the kind its name suggests: any resource number is read in
// the same way, as for the other readers built on ValeurChampRessource.
std::string ValeurChampEnseignant(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::ValeurChampRessource(aNumero, aChamp);
}
std::string ValeurChampPromotion(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::ValeurChampRessource(aNumero, aChamp);
}
std::string ValeurChampPartition(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::LireChamp(&TBaseXiKC::XiPartition, aNumero, aChamp,
                                         noms_elements_xquery::kChampsPartition);
}
std::string ValeurChampTDOption(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::ValeurChampRessource(aNumero, aChamp);
}
std::string ValeurChampEtudiant(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::LireChamp(&TBaseXiKC::XiEleve, aNumero, aChamp, noms_elements_xquery::kChampsEleve);
}
std::string ValeurChampRegroupement(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::ValeurChampRessource(aNumero, aChamp);
}
std::string ValeurChampSalle(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::ValeurChampRessource(aNumero, aChamp);
}
std::string ValeurChampCours(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::LireChamp(&TBaseXiKC::XiCours, aNumero, aChamp, noms_elements_xquery::kChampsCours);
}
std::string ValeurChampPonderation(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::LireChamp(&TBaseXiKC::XiPonderation, aNumero, aChamp,
                                         noms_elements_xquery::kChampsPonderation);
}
std::string ValeurChampFamille(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::LireChamp(&TBaseXiKC::XiFamille, aNumero, aChamp, noms_elements_xquery::kChampsFamille);
}
std::string ValeurChampRubrique(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::LireChamp(&TBaseXiKC::XiSousFamille, aNumero, aChamp,
                                         noms_elements_xquery::kChampsSousFamille);
}
std::string ValeurChampAbsenceEtudiant(uint32_t aNumero, const std::string& aChamp) {
  return noms_elements_xquery::LireChamp(&TBaseXiKC::XiAbsenceEleve, aNumero, aChamp,
                                         noms_elements_xquery::kChampsAbsence);
}

// ---------------------------------------------------------------------------
// The resolver

namespace resolveur_xquery {

// Chooses how ResoudreRegle treats a node. Text enters the result through the two text rules, the
// tags written by DirElemConstructor and the record lines of FLWORExpr; the other rules join, pass
// on or drop what lies below them.
enum class TypeRegle : uint8_t {
  Composite,           // the allowed children in order, their texts joined
  TexteSansBlancs,     // the node's text, trimmed
  Texte,               // the node's text
  Vide,                // nothing
  QueryBody,           // the first child as an Expr
  DirectConstructor,   // element constructors written, the others nothing
  DirElemConstructor,  // tags and content
  FLWORExpr,           // one line per record
};

struct TRegle {
  const char* nom;  // the node name, as the parser gives it
  TypeRegle genre;
  // Used for membership alone: neither the order nor the number of the children is checked. It
  // stays empty for the other kinds of rule, which are handled without it.
  std::vector<const char*> fils;  // the children a composite production allows
};

using R = TypeRegle;

// clang-format off
const std::vector<TRegle>& Regles() {
  // Each name listed as a child must also have a rule of its own, even an empty one, or building
  // TReglesIndexees throws. "ForClause", "DirAttributeList", "DirCommentConstructor" and
  // "DirPIConstructor" have no rule because the methods for FLWOR expressions and constructors
  // recognise them by name.
  static const std::vector<TRegle> regles = {
      {"Module", R::Composite, {"VersionDecl", "MainModule", "LibraryModule"}},
      {"VersionDecl", R::Composite, {"StringLiteral"}},
      {"MainModule", R::Composite, {"Prolog", "QueryBody"}},
      {"LibraryModule", R::Composite, {"ModuleDecl", "Prolog"}},
      {"ModuleDecl", R::Composite, {"NCName", "URILiteral"}},
      {"Prolog", R::Composite, {"Setter", "Import", "NameSpaceDecl", "DefaultNameSpaceDecl", "VarDecl", "FunctionDecl",
                                "OptionDecl"}},
      {"Setter", R::Composite, {"BoundarySpaceDecl", "DefaultCollationDecl", "BaseURIDecl", "ConstructionDecl",
                                "OrderingModeDecl", "EmptyOrderDecl", "CopyNameSpaceDecl"}},
      {"Import", R::Composite, {"SchemaImport", "ModuleImport"}},
      {"NameSpaceDecl", R::Composite, {"NCName", "URILiteral"}},
      {"DefaultNameSpaceDecl", R::Composite, {"URILiteral"}},
      {"OptionDecl", R::Composite, {"QName", "StringLiteral"}},
      {"CopyNameSpaceDecl", R::Composite, {"PreserveMode", "InheritMode"}},
      {"DefaultCollationDecl", R::Composite, {"URILiteral"}},
      {"BaseURIDecl", R::Composite, {"URILiteral"}},
      {"SchemaImport", R::Composite, {"SchemaPrefix", "URILiteral"}},
      {"SchemaPrefix", R::Composite, {"NCName"}},
      {"ModuleImport", R::Composite, {"NCName", "URILiteral"}},
      {"VarDecl", R::Composite, {"VarName", "TypeDeclaration", "ExprSingle"}},
      {"FunctionDecl", R::Composite, {"QName", "ParamList", "SequenceType", "EnclosedExpr"}},
      {"ParamList", R::Composite, {"Param"}},
      {"Param", R::Composite, {"VarName", "TypeDeclaration"}},
      {"EnclosedExpr", R::Composite, {"Expr"}},
      {"Expr", R::Composite, {"ExprSingle"}},
      {"ExprSingle", R::Composite, {"FLWORExpr", "QuantifiedExpr", "TypeSwitchExpr", "IfExpr", "OrExpr"}},
      {"PositionVar", R::Composite, {"VarName"}},
      {"LetClause", R::Composite, {"VarName", "TypeDeclaration", "ExprSingle"}},
      {"WhereClause", R::Composite, {"ExprSingle"}},
      {"OrderByClause", R::Composite, {"OrderSpecListe"}},
      {"OrderSpecListe", R::Composite, {"ExprSingle", "OrderModifier", "OrderSpecListe"}},
      {"QuantifiedExpr", R::Composite, {"VarName", "TypeDeclaration", "ExprSingle"}},
      {"TypeSwitchExpr", R::Composite, {"Expr", "CaseClause", "VarName", "ExprSingle"}},
      {"CaseClause", R::Composite, {"VarName", "SequenceType", "ExprSingle"}},
      {"IfExpr", R::Composite, {"Expr", "ExprSingle"}},
      {"OrExpr", R::Composite, {"AndExpr"}},
      {"AndExpr", R::Composite, {"ComparisonExpr"}},
      {"ComparisonExpr", R::Composite, {"RangeExpr", "ValueComp", "GeneralComp", "NodeComp"}},
      {"RangeExpr", R::Composite, {"AdditiveExpr"}},
      {"AdditiveExpr", R::Composite, {"MultiplicativeExpr"}},
      {"MultiplicativeExpr", R::Composite, {"UnionExpr"}},
      {"UnionExpr", R::Composite, {"IntersectExceptExpr"}},
      {"IntersectExceptExpr", R::Composite, {"InstanceOfExpr"}},
      {"InstanceOfExpr", R::Composite, {"TreatExpr", "SequenceType"}},
      {"TreatExpr", R::Composite, {"CastableExpr", "SequenceType"}},
      {"CastableExpr", R::Composite, {"CastExpr", "SingleType"}},
      {"CastExpr", R::Composite, {"UnaryExpr", "SingleType"}},
      {"UnaryExpr", R::Composite, {"ValueExpr"}},
      {"ValueExpr", R::Composite, {"ValidateExpr", "PathExpr", "ExtensionExpr"}},
      {"ValidateExpr", R::Composite, {"ValidationMode", "Expr"}},
      {"ExtensionExpr", R::Composite, {"Pragma", "Expr"}},
      {"Pragma", R::Composite, {"QName", "PragmaContents"}},
      {"PathExpr", R::Composite, {"RelativePathExpr"}},
      {"RelativePathExpr", R::Composite, {"StepExpr"}},
      {"StepExpr", R::Composite, {"AxisStep", "FilterExpr"}},
      {"AxisStep", R::Composite, {"ForwardStep", "ReverseStep", "PredicateList"}},
      {"ForwardStep", R::Composite, {"ForwardAxis", "NodeTest", "AbbrevForwardStep"}},
      {"AbbrevForwardStep", R::Composite, {"NodeTest"}},
      {"ReverseStep", R::Composite, {"ReverseAxis", "NodeTest", "AbbrevReverseStep"}},
      {"NodeTest", R::Composite, {"KindTest", "NameTest"}},
      {"NameTest", R::Composite, {"QName", "WildCard"}},
      {"WildCard", R::Composite, {"NCName"}},
      {"FilterExpr", R::Composite, {"PrimaryExpr", "PredicateList"}},
      {"PredicateList", R::Composite, {"Predicate"}},
      {"Predicate", R::Composite, {"Expr"}},
      {"PrimaryExpr", R::Composite, {"Literal", "VarRef", "ParenthesizedExpr", "ContextItemExpr", "FunctionCall",
                                     "Constructor", "OrderedExpr", "UnorderedExpr"}},
      {"Literal", R::Composite, {"NumericLiteral", "StringLiteral"}},
      {"VarRef", R::Composite, {"VarName"}},
      {"ParenthesizedExpr", R::Composite, {"Expr"}},
      {"OrderedExpr", R::Composite, {"Expr"}},
      {"UnorderedExpr", R::Composite, {"Expr"}},
      {"FunctionCall", R::Composite, {"QName", "ExprSingle"}},
      {"Constructor", R::Composite, {"DirectConstructor", "ComputedConstructor"}},
      {"DirElementContent", R::Composite, {"DirectConstructor", "ElementContentChar", "CDataSection", "CommonContent"}},
      {"CommonContent", R::Composite, {"PredefinedEntityRef", "CharRef", "EnclosedExpr"}},
      {"CDataSection", R::Composite, {"CDataSectionContents"}},
      {"ComputedConstructor", R::Composite, {"CompDocConstructor", "CompElemConstructor", "CompAttrConstructor",
                                             "CompTextConstructor", "CompCommentConstructor", "CompPIConstructor"}},
      {"CompDocConstructor", R::Composite, {"Expr"}},
      {"CompElemConstructor", R::Composite, {"Expr", "QName", "ContentExpr"}},
      {"ContentExpr", R::Composite, {"Expr"}},
      {"CompAttrConstructor", R::Composite, {"Expr", "QName"}},
      {"CompTextConstructor", R::Composite, {"Expr"}},
      {"CompCommentConstructor", R::Composite, {"Expr"}},
      {"CompPIConstructor", R::Composite, {"Expr", "NCName"}},
      {"SingleType", R::Composite, {"AtomicType"}},
      {"TypeDeclaration", R::Composite, {"SequenceType"}},
      {"SequenceType", R::Composite, {"ItemType", "OccurenceIndicator"}},
      {"ItemType", R::Composite, {"AtomicType", "KindTest"}},
      {"AtomicType", R::Composite, {"QName"}},
      // The parser also puts a comment test under a kind test.
      {"KindTest", R::Composite, {"DocumentTest", "ElementTest", "AttributeTest", "SchemaElementTest",
                                  "SchemaAttributeTest", "PITest", "TextTest", "AnyKindTest", "CommentTest"}},
      {"DocumentTest", R::Composite, {"ElementTest", "SchemaElementTest"}},
      {"PITest", R::Composite, {"NCName", "StringLiteral"}},
      {"AttributeTest", R::Composite, {"AttribNameOrWildcard", "TypeName"}},
      {"AttribNameOrWildcard", R::Composite, {"AttributeName"}},
      {"SchemaAttributeTest", R::Composite, {"AttributeDeclaration"}},
      {"AttributeDeclaration", R::Composite, {"AttributeName"}},
      {"ElementTest", R::Composite, {"ElementNameOrWildCard", "TypeName"}},
      {"ElementNameOrWildCard", R::Composite, {"ElementName"}},
      {"SchemaElementTest", R::Composite, {"ElementDeclaration"}},
      {"ElementDeclaration", R::Composite, {"ElementName"}},
      {"AttributeName", R::Composite, {"QName"}},
      {"ElementName", R::Composite, {"QName"}},
      {"TypeName", R::Composite, {"QName"}},
      {"URILiteral", R::Composite, {"StringLiteral"}},
      {"StringLiteral", R::Composite, {"PredefinedEntityRef", "CharRef"}},
      {"VarName", R::Composite, {"QName"}},

      {"QName", R::TexteSansBlancs, {}},
      {"NCName", R::Texte, {}},
      {"CharRef", R::Texte, {}},
      {"ElementContentChar", R::Texte, {}},

      {"BoundarySpaceDecl", R::Vide, {}}, {"OrderingModeDecl", R::Vide, {}}, {"EmptyOrderDecl", R::Vide, {}},
      {"PreserveMode", R::Vide, {}}, {"InheritMode", R::Vide, {}}, {"ConstructionDecl", R::Vide, {}},
      {"OrderModifier", R::Vide, {}}, {"GeneralComp", R::Vide, {}}, {"ValueComp", R::Vide, {}},
      {"NodeComp", R::Vide, {}}, {"PragmaContents", R::Vide, {}}, {"ForwardAxis", R::Vide, {}},
      {"ReverseAxis", R::Vide, {}}, {"AbbrevReverseStep", R::Vide, {}}, {"NumericLiteral", R::Vide, {}},
      {"ContextItemExpr", R::Vide, {}}, {"CDataSectionContents", R::Vide, {}}, {"OccurenceIndicator", R::Vide, {}},
      {"AnyKindTest", R::Vide, {}}, {"TextTest", R::Vide, {}}, {"ValidationMode", R::Vide, {}},
      {"PredefinedEntityRef", R::Vide, {}}, {"CommentTest", R::Vide, {}},

      {"QueryBody", R::QueryBody, {}},
      {"DirectConstructor", R::DirectConstructor, {}},
      {"DirElemConstructor", R::DirElemConstructor, {}},
      {"FLWORExpr", R::FLWORExpr, {}},
  };
  return regles;
}
// clang-format on

std::string MajusculesAscii(std::string_view aNom) {
  std::string r(aNom);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// The rules with, for a composite production, the rules of the children it
// allows; found by the node name upper-cased in ASCII.
struct TReglesIndexees {
  // Upper-cased production name to its position in Regles().
  std::unordered_map<std::string, int32_t> parNom;
  // Parallel to Regles(): entry i holds the positions of the children that rule i allows. Module
  // is rule 0 and its three children are rules 1, 2 and 3, so entry 0 is {1, 2, 3}.
  std::vector<std::vector<int32_t>> filsAdmis;

  TReglesIndexees() {
    const std::vector<TRegle>& regles = Regles();
    // All names are indexed before any child is looked up, since a rule may list children whose
    // own rules stand further down the table. If a name occurred twice, emplace would keep the
    // first.
    for (size_t i = 0; i < regles.size(); ++i) parNom.emplace(MajusculesAscii(regles[i].nom), static_cast<int32_t>(i));
    for (const TRegle& r : regles) {
      std::vector<int32_t> admis;
      // at() throws std::out_of_range for a child without a rule, so a misspelt name in the table
      // shows up at the first use of the index instead of later as a refused tree.
      for (const char* f : r.fils) admis.push_back(parNom.at(MajusculesAscii(f)));
      filsAdmis.push_back(std::move(admis));
    }
  }
  // The rule of that name; -1 when none.
  int32_t Regle(std::string_view aNom) const {
    // Upper-casing both sides makes spellings such as "WildCard" and "Wildcard" the same
    // production.
    const auto it = parNom.find(MajusculesAscii(aNom));
    return it == parNom.end() ? -1 : it->second;
  }
};

const TReglesIndexees& Index() {
  // Built on the first call and then shared; the positions it holds remain right because Regles()
  // is constant.
  static const TReglesIndexees index;
  return index;
}

bool PorteLeNom(const Intf<IElementParserXQuery>& aNoeud, const char* aNom) {
  // A null node bears no name, so in the methods below a null child falls through to the branch
  // that raises.
  return aNoeud && aNoeud->EstNomme(aNom);
}

// The part of the work text from its first "$" up to its first "</"; empty
// when the first "</" comes before the first "$", or there is none.
std::string_view ReferenceSuivante(std::string_view aTexte) {
  const size_t dollar = aTexte.find('$');
  const size_t fin = aTexte.find("</");
  // With "<p>$e/Nom</p>" the "$" is at 3 and the "</" at 9, which gives "$e/Nom". The result is a
  // view on aTexte and is valid only as long as that text is.
  if (dollar == std::string_view::npos || fin == std::string_view::npos || fin < dollar) return {};
  return aTexte.substr(dollar, fin - dollar);
}

// The work text from its first "</", then from its first "$" (a part
// without one of them taken whole).
std::string_view TexteApresReference(std::string_view aTexte) {
  // The two cuts must come in this order. From "<p>$e/Nom</p><q>$e/Prenom</q>" the first leaves
  // "</p><q>$e/Prenom</q>" and the second "$e/Prenom</q>"; looking for the "$" first would find
  // the reference just handled.
  const size_t fin = aTexte.find("</");
  if (fin != std::string_view::npos) aTexte.remove_prefix(fin);
  const size_t dollar = aTexte.find('$');
  if (dollar != std::string_view::npos) aTexte.remove_prefix(dollar);
  return aTexte;
}

// The part of the reference after its first "/"; the whole reference without one.
std::string_view ChampDeReference(std::string_view aReference) {
  const size_t barre = aReference.find('/');
  // "$e/Nom" gives "Nom". A reference without "/", such as "$e", is returned whole; no field name
  // begins with "$", so it ends up replaced by empty text.
  return barre == std::string_view::npos ? aReference : aReference.substr(barre + 1);
}

// A byte that may continue a field name (ASCII letters, digits, "_", "-",
// "." and every byte of a non-ASCII character).
bool ContinueUnNom(char c) {
  // The conversion to unsigned matters: std::isalnum is undefined for negative values, which a
  // plain char may hold for bytes of 0x80 and above.
  const unsigned char o = static_cast<unsigned char>(c);
  return o >= 0x80 || std::isalnum(o) || c == '_' || c == '-' || c == '.';
}

// Every occurrence of aReference replaced, left to right, without overlaps.
// An occurrence that a name character continues is the beginning of a longer
// reference ("$e/Nom" in "$e/NomJeuneFille"), not this one: it stays.
void RemplacerTout(std::string& aTexte, std::string_view aReference, const std::string& aValeur) {
  // An empty reference would be found at every position without the search ever moving forward, so
  // the loop would not end.
  if (aReference.empty()) return;
  // The following character matters only if the reference itself ends in a name character; after
  // any other ending, nothing can lengthen the name.
  const bool finDeNom = ContinueUnNom(aReference.back());
  std::string r;
  // Start of the text not yet copied to r, while p is where the search stands.
  size_t de = 0;
  for (size_t p = 0; (p = aTexte.find(aReference, p)) != std::string::npos;) {
    const size_t fin = p + aReference.size();
    if (finDeNom && fin < aTexte.size() && ContinueUnNom(aTexte[fin])) {
      // Only the search moves on; de stays, so the skipped occurrence is copied unchanged with the
      // next piece. With reference "$e/Nom" and value "X", "<a>$e/Nom</a><b>$e/NomJeuneFille</b>"
      // becomes "<a>X</a><b>$e/NomJeuneFille</b>".
      p = fin;
      continue;
    }
    r.append(aTexte, de, p - de).append(aValeur);
    // Both positions go past the occurrence in the source text, so the inserted value is not
    // searched again during this call.
    de = p = fin;
  }
  r.append(aTexte, de, std::string::npos);
  aTexte = std::move(r);
}

// The template filled from record aNumero of the element aElement.
std::string Substituer(const std::string& aModele, const std::string& aElement, uint32_t aNumero) {
  // References are looked for in the untouched template while the replacements go into a separate
  // copy. The views taken from travail therefore stay valid although sortie is reassigned at each
  // replacement.
  std::string_view travail = aModele;
  std::string sortie = aModele;
  // Each round shortens travail, which ends the loop: either a reference is passed, or the text
  // before the next "$" is dropped. For "<p>$e/Nom</p><q>$e/Prenom</q>" the references are
  // "$e/Nom" then "$e/Prenom", and what is left, "</q>", has no "$".
  for (size_t dollar; (dollar = travail.find('$')) != std::string_view::npos;) {
    // A "$" that no "</" follows ends the substitution: the rest stays as written.
    if (travail.find("</", dollar) == std::string_view::npos) break;
    const std::string_view reference = ReferenceSuivante(travail);
    // Must come before the test for an empty reference: otherwise continue would start again on
    // the same text for ever.
    travail = TexteApresReference(travail);
    // Happens when a closing tag stands before the "$", as in "</b>$e/Nom</a>". The line above has
    // already moved to "$e/Nom</a>", which the next round handles.
    if (reference.empty()) continue;
    // Replaces every occurrence at once, so a reference repeated in the template finds nothing
    // left to replace the second time. Each reference reads the record again through
    // ValeurChampElement.
    RemplacerTout(sortie, reference,
                  ValeurChampElement(aElement, aNumero, std::string(ChampDeReference(reference))));
  }
  return sortie;
}

}  // namespace resolveur_xquery

// Callers count on this not returning: ResoudreRegle, for one, goes straight on to index the rules
// with a number that may be -1.
void TDynamicContext::ErreurConstructionArbre() { RejeterOperation("Pb dans la construction de l' arbre !!! "); }

std::string TDynamicContext::Resoudre(const Intf<IElementParserXQuery>& ANoeud) {
  // A null root or one of another name gives empty text, not an error; errors begin below the
  // Module node.
  if (!resolveur_xquery::PorteLeNom(ANoeud, "Module")) return {};
  return ResoudreNoeudModule(ANoeud);
}

std::string TDynamicContext::ResoudreNoeudModule(const Intf<IElementParserXQuery>& ANoeud) {
  return ResoudreNoeud("Module", ANoeud);
}

std::string TDynamicContext::ResoudreNoeud(const std::string& aProduction, const Intf<IElementParserXQuery>& ANoeud) {
  // The rule is chosen by aProduction and not by the node's own name, which is not compared with
  // it. An unknown production becomes -1, which ResoudreRegle refuses.
  return ResoudreRegle(resolveur_xquery::Index().Regle(aProduction), ANoeud);
}

// Applies one rule to a node and recurses for composite productions, so the depth of the calls
// follows the depth of the tree. Productions with their own method are dispatched to it, and those
// methods come back here through ResoudreNoeud for their ordinary children.
std::string TDynamicContext::ResoudreRegle(int32_t aRegle, const Intf<IElementParserXQuery>& ANoeud) {
  using resolveur_xquery::TypeRegle;
  // Has to precede the switch, which uses aRegle as an index and ANoeud without further checks.
  if (aRegle < 0 || !ANoeud) ErreurConstructionArbre();
  switch (resolveur_xquery::Regles()[static_cast<size_t>(aRegle)].genre) {
    case TypeRegle::TexteSansBlancs:
      return TrimXQuery(ANoeud->GetTexte());
    case TypeRegle::Texte:
      return ANoeud->GetTexte();
    case TypeRegle::Vide:
      return {};
    case TypeRegle::QueryBody:
      return ResoudreNoeudQueryBody(ANoeud);
    case TypeRegle::DirectConstructor:
      return ResoudreNoeudDirectConstructor(ANoeud);
    case TypeRegle::DirElemConstructor:
      return ResoudreNoeudDirElemConstructor(ANoeud);
    case TypeRegle::FLWORExpr:
      return ResoudreNoeudFLWORExpr(ANoeud);
    case TypeRegle::Composite:
      break;
  }
  const resolveur_xquery::TReglesIndexees& index = resolveur_xquery::Index();
  // Safe to index like Regles() because both were filled in the same order.
  const std::vector<int32_t>& admis = index.filsAdmis[static_cast<size_t>(aRegle)];
  std::string r;
  for (int32_t i = 0; i < ANoeud->NombreFils(); ++i) {
    const Intf<IElementParserXQuery> fils = ANoeud->GetFils(i);
    // A null child gets -1, the same as a name without a rule, so the next line refuses both.
    const int32_t regleFils = fils ? index.Regle(fils->GetNom()) : -1;
    // Having a rule is not enough; the parent must allow it. A "Param" node directly under
    // "Module" has a rule, but not one of the three listed for Module, so it raises.
    if (regleFils < 0 || std::find(admis.begin(), admis.end(), regleFils) == admis.end()) ErreurConstructionArbre();
    r += ResoudreRegle(regleFils, fils);
  }
  return r;
}

std::string TDynamicContext::ResoudreNoeudQueryBody(const Intf<IElementParserXQuery>& ANoeud) {
  // An empty body is accepted and gives no text. Otherwise just the first child is resolved, under
  // the Expr rule whatever its own name, so its children must be ExprSingle nodes.
  if (ANoeud->NombreFils() == 0) return {};
  return ResoudreNoeud("Expr", ANoeud->GetFils(0));
}

std::string TDynamicContext::ResoudreNoeudDirectConstructor(const Intf<IElementParserXQuery>& ANoeud) {
  using resolveur_xquery::PorteLeNom;
  std::string r;
  for (int32_t i = 0; i < ANoeud->NombreFils(); ++i) {
    const Intf<IElementParserXQuery> fils = ANoeud->GetFils(i);
    // Comments and processing instructions are accepted without adding text, while any other name
    // raises.
    if (PorteLeNom(fils, "DirElemConstructor"))
      r += ResoudreNoeudDirElemConstructor(fils);
    else if (!PorteLeNom(fils, "DirCommentConstructor") && !PorteLeNom(fils, "DirPIConstructor"))
      ErreurConstructionArbre();
  }
  return r;
}

std::string TDynamicContext::ResoudreNoeudDirElemConstructor(const Intf<IElementParserXQuery>& ANoeud) {
  using resolveur_xquery::PorteLeNom;
  const int32_t n = ANoeud->NombreFils();
  // The empty form: one name, no content (its attribute list may follow).
  int32_t noms = 0;
  // A first pass over the children is needed because the form of the opening tag depends on what
  // follows it: a lone QName with no content must be written "<br/>", and this is not known when
  // that name is reached.
  bool contenu = false;
  for (int32_t i = 0; i < n; ++i) {
    const Intf<IElementParserXQuery> fils = ANoeud->GetFils(i);
    noms += PorteLeNom(fils, "QName") ? 1 : 0;
    contenu = contenu || PorteLeNom(fils, "DirElementContent");
  }
  // Decided before the position test in the second pass: in the empty form the only name can also
  // be the last child, and would otherwise be written as a closing tag.
  const bool formeVide = noms == 1 && !contenu;
  std::string r;
  for (int32_t i = 0; i < n; ++i) {
    const Intf<IElementParserXQuery> fils = ANoeud->GetFils(i);
    if (PorteLeNom(fils, "QName")) {
      const std::string nom = TrimXQuery(fils->GetTexte());
      if (formeVide)
        r += "<" + nom + "/>";
      else if (i == n - 1)
        r += "</" + nom + ">";
      else
        r += "<" + nom + ">";
    } else if (PorteLeNom(fils, "DirElementContent")) {
      r += ResoudreNoeud("DirElementContent", fils);
    } else if (!PorteLeNom(fils, "DirAttributeList")) {
      ErreurConstructionArbre();
    }
  }
  return r;
}

// Fills AFor with the variable name and the text of the expression after it, which serves as the
// name of a data element: "etudiant" there selects the students' table. The returned text holds
// only the type and position parts. If a part occurs more than once, the last one is kept.
std::string TDynamicContext::ResoudreNoeudForClause(const Intf<IElementParserXQuery>& ANoeud, TObjectFor& AFor) {
  using resolveur_xquery::PorteLeNom;
  std::string r;
  for (int32_t i = 0; i < ANoeud->NombreFils(); ++i) {
    const Intf<IElementParserXQuery> fils = ANoeud->GetFils(i);
    if (PorteLeNom(fils, "VarName"))
      AFor.FVariable = ResoudreNoeud("VarName", fils);
    else if (PorteLeNom(fils, "TypeDeclaration"))
      r += ResoudreNoeud("TypeDeclaration", fils);
    else if (PorteLeNom(fils, "PositionVar"))
      r += ResoudreNoeud("PositionVar", fils);
    else if (PorteLeNom(fils, "ExprSingle"))
      AFor.FStringTable = ResoudreNoeud("ExprSingle", fils);
    else
      ErreurConstructionArbre();
  }
  return r;
}

std::string TDynamicContext::ResoudreNoeudFLWORExpr(const Intf<IElementParserXQuery>& ANoeud) {
  using resolveur_xquery::PorteLeNom;
  // Stays null until a for clause is met, which separates a missing clause from one whose
  // expression gave empty text.
  std::unique_ptr<TObjectFor> lien;
  std::string modele;
  for (int32_t i = 0; i < ANoeud->NombreFils(); ++i) {
    const Intf<IElementParserXQuery> fils = ANoeud->GetFils(i);
    if (PorteLeNom(fils, "ForClause")) {
      // A later for clause replaces the binding of an earlier one.
      lien = std::make_unique<TObjectFor>();
      ResoudreNoeudForClause(fils, *lien);
    } else if (PorteLeNom(fils, "LetClause") || PorteLeNom(fils, "WhereClause") ||
               PorteLeNom(fils, "OrderByClause")) {
      // Checked, but they neither bind, filter nor sort.
      ResoudreNoeud(fils->GetNom(), fils);
    } else if (PorteLeNom(fils, "ExprSingle")) {
      // The return expression is resolved once, to plain text in which the "$" references are
      // still in place, and not once per record. If there are several, the last is the template.
      modele = ResoudreNoeud("ExprSingle", fils);
    } else {
      ErreurConstructionArbre();
    }
  }
  // These tests come after the loop, so a badly built tree raises even when there is no for clause
  // or the table is unknown; in those two cases a well-built one gives empty text.
  if (!lien) return {};
  TCustomXi* table = TableDeNomElement(lien->FStringTable);
  if (!table) return {};
  std::string r;
  // Each record's text starts with its own line break, the first included. For records 3 and 7 the
  // result is a line beginning "<-3-> " and then one beginning "<-7-> ", in the order the table
  // lists its numbers; an empty table gives empty text.
  for (uint32_t numero : table->GetNumerosArticles())
    r += "\r\n<-" + std::to_string(numero) + "-> " +
         resolveur_xquery::Substituer(modele, lien->FStringTable, numero);
  return r;
}

// The query must have been parsed beforehand, since the tree is taken as the parser holds it. If
// resolving raises, the message is not reached; a tree whose root is not a Module displays an
// empty text.
void ResoudreEtAfficherRequete(TParserXQuery& AParser) {
  TDynamicContext contexte;
  const std::string texte = contexte.Resoudre(AParser.FArbreRequete);
  MessageConfirmation(texte, "");
}

}  // namespace kc
