#pragma once
// What a parsed query gives over the loaded base.
//
// Element names: a query names the data it ranges over by element names
// ("matiere", "etudiant", "salle"...) and reads fields by field names
// ("Libelle", "Nom"...). TableDeNomElement gives the table of the data-model
// root (GetBaseXiKC) that an element name stands for, ValeurChampElement one
// field of one record of it as text. Element names are trimmed and
// lower-cased in ASCII before they are compared; field names are trimmed and
// compared with the case of ASCII letters ignored. An unknown name gives no
// table or the empty text; with no base loaded no name selects a table.
//
// The resolver: TDynamicContext walks the parse tree from its root "Module",
// production by production, each node allowed only the children of its
// production, and writes the text the query carries. A FLWOR expression
// gives one line per live record, in ascending number, of the table its for
// clause names, with the return clause's "$.../Champ" references filled from
// that record. A child that its parent's production does not allow raises
// "Pb dans la construction de l' arbre !!! " through RejeterOperation.
// Children are told apart by EstNomme (ASCII upper-casing of both names).

#include <cstdint>
#include <string>

#include "core/object/Interface.h"
#include "webservice/xquery/ElementsXQuery.h"

namespace kc {

class TCustomXi;
class TParserXQuery;

// ---- Element names of the data model ----

// The table of the loaded root that aNom selects; null for an unknown name
// or when no base is loaded. Shared, not to be freed.
TCustomXi* TableDeNomElement(const std::string& aNom);
// Field aChamp of record aNumero of the table aNomElement selects; empty for
// an unknown element or field name. A number naming no record raises the
// table's missing-article exception.
std::string ValeurChampElement(const std::string& aNomElement, uint32_t aNumero, const std::string& aChamp);

// The readers, one per element name: field aChamp of record aNumero.
std::string ValeurChampMatiere(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampModule(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampCursus(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampEnseignant(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampPromotion(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampPartition(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampTDOption(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampEtudiant(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampRegroupement(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampSalle(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampCours(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampPonderation(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampFamille(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampRubrique(uint32_t aNumero, const std::string& aChamp);
std::string ValeurChampAbsenceEtudiant(uint32_t aNumero, const std::string& aChamp);

// ---- The resolver ----

// The binding of one for clause: its variable's name and the element name of
// the table it ranges over.
class TObjectFor {
 public:
  std::string FVariable;
  std::string FStringTable;
};

class TDynamicContext {
 public:
  // The text of a whole tree: that of its root when the root bears
  // "Module", else empty.
  std::string Resoudre(const Intf<IElementParserXQuery>& ANoeud);

  // ANoeud resolved by the rule of production aProduction (a node name as
  // the parser gives it, in any ASCII case): the composite productions take
  // their allowed children in order and join their texts; the leaves give
  // their text or nothing; the productions below have rules of their own.
  // An unknown production raises the tree error.
  std::string ResoudreNoeud(const std::string& aProduction, const Intf<IElementParserXQuery>& ANoeud);

  std::string ResoudreNoeudModule(const Intf<IElementParserXQuery>& ANoeud);
  // The first child, whatever its name, resolved as an Expr.
  std::string ResoudreNoeudQueryBody(const Intf<IElementParserXQuery>& ANoeud);
  // Element constructors written; comments and processing instructions give nothing.
  std::string ResoudreNoeudDirectConstructor(const Intf<IElementParserXQuery>& ANoeud);
  // The tags and the content, attributes left out; a single name is the
  // empty form "<name/>".
  std::string ResoudreNoeudDirElemConstructor(const Intf<IElementParserXQuery>& ANoeud);
  // Fills AFor from the clause; answers the texts of its type declaration
  // and position variable.
  std::string ResoudreNoeudForClause(const Intf<IElementParserXQuery>& ANoeud, TObjectFor& AFor);
  // One line "\r\n<-N-> text" per record of the for clause's table.
  std::string ResoudreNoeudFLWORExpr(const Intf<IElementParserXQuery>& ANoeud);

  // Raises the tree error.
  [[noreturn]] static void ErreurConstructionArbre();

 private:
  // ANoeud resolved by rule aRegle of the resolver's table (-1: none).
  std::string ResoudreRegle(int32_t aRegle, const Intf<IElementParserXQuery>& ANoeud);
};

// Resolves the tree of a parser that has analysed a query and shows the
// text in a confirmation message with an empty title (the answer is not
// used). An error while resolving goes to the caller and nothing is shown.
void ResoudreEtAfficherRequete(TParserXQuery& AParser);

}  // namespace kc
