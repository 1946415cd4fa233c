#pragma once
// What the record framework needs of the business services: the refusals of
// the business services (TResultatBase, each subclass fixing its message) and
// the checks a service makes before it modifies or deletes an article (the
// service base of the client-server layer answers them as its own).

#include <cstdint>
#include <string>

#include "core/stream/ExceptionsNet.h"
#include "core/stream/Resultat.h"

namespace kc {

class TCustomXi;

// Base of the refusals of the business services.
class TResultatBase : public TErreur_ {
  KC_CLASSE(TResultatBase, TErreur_)

 public:
  explicit TResultatBase(bool libererSurDerniereRef = true) : TErreur_(libererSurDerniereRef) {}
};

// A refusal about one table: it keeps the table's name and class name (given
// by the table when the result is made; empty without table).
class TResultatBaseOperationTable : public TResultatBase {
  KC_CLASSE(TResultatBaseOperationTable, TResultatBase)

 public:
  explicit TResultatBaseOperationTable(bool libererSurDerniereRef = true) : TResultatBase(libererSurDerniereRef) {}
  explicit TResultatBaseOperationTable(ITableDesignee* table);
  const std::string& NomTable() const { return FNomTable; }
  const std::string& NomClasseTable() const { return FNomClasseTable; }
  bool AvecTable() const { return FAvecTable; }

 protected:
  bool FAvecTable = false;
  std::string FNomTable;
  std::string FNomClasseTable;
};

class TResultatBaseArticleInexistant : public TResultatBaseOperationTable {
  KC_CLASSE(TResultatBaseArticleInexistant, TResultatBaseOperationTable)

 public:
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  std::string GetMessage() override { return "Article Inexistant"; }
};

// A refusal by a unique index, whose description it keeps (written after the
// inherited fields as one string). With the `debug` option the message adds
// ": <index> (<table>)".
class TResultatBaseInfosIndex : public TResultatBaseOperationTable {
  KC_CLASSE(TResultatBaseInfosIndex, TResultatBaseOperationTable)

 public:
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  TResultatBaseInfosIndex(ITableDesignee* table, std::string infosIndex)
      : TResultatBaseOperationTable(table), FInfosIndex(std::move(infosIndex)) {}
  const std::string& InfosIndex() const { return FInfosIndex; }
  // Whether the index text is set.
  bool AvecDetails() const { return !FInfosIndex.empty(); }
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  std::string AvecInfosIndex(const std::string& message) const;
  std::string FInfosIndex;
};

class TResultatBaseCreationImpossible : public TResultatBaseInfosIndex {
  KC_CLASSE(TResultatBaseCreationImpossible, TResultatBaseInfosIndex)

 public:
  using TResultatBaseInfosIndex::TResultatBaseInfosIndex;
  std::string GetMessage() override { return AvecInfosIndex("Cet article existe déjà"); }
};

class TResultatBaseModificationImpossible : public TResultatBaseInfosIndex {
  KC_CLASSE(TResultatBaseModificationImpossible, TResultatBaseInfosIndex)

 public:
  using TResultatBaseInfosIndex::TResultatBaseInfosIndex;
  std::string GetMessage() override { return AvecInfosIndex("Modification impossible"); }
};

class TResultatBaseSuppressionImpossible : public TResultatBaseOperationTable {
  KC_CLASSE(TResultatBaseSuppressionImpossible, TResultatBaseOperationTable)

 public:
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  std::string GetMessage() override { return "Suppression impossible"; }
};

class TResultatBaseArticleParDefaut : public TResultatBaseOperationTable {
  KC_CLASSE(TResultatBaseArticleParDefaut, TResultatBaseOperationTable)

 public:
  using TResultatBaseOperationTable::TResultatBaseOperationTable;
  std::string GetMessage() override { return "Le traitement n'est pas autorisé sur un article par défaut"; }
};

// The article must exist (EExceptionArticleInexistant otherwise) and the
// table must accept its change; a refusal raises TResultatBaseArticleParDefaut.
void VerifierModificationArticle(TCustomXi& table, uint32_t numero);
void VerifierSuppressionArticle(TCustomXi& table, uint32_t numero);

}  // namespace kc
