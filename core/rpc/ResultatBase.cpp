/*
 * Fills in refusals about a table and raises one when a table does not accept a change to, or the
 * deletion of, an article.
 */
#include "core/rpc/ResultatBase.h"

#include "core/settings/OptionsLibrairies.h"
#include "core/text/Format.h"
#include "core/xi/Xi.h"

namespace kc {

TResultatBaseOperationTable::TResultatBaseOperationTable(ITableDesignee* table) : TResultatBase(true) {
  if (!table) return;
  FAvecTable = true;
  FNomTable = table->GetNomTable();
  FNomClasseTable = table->GetNomClasseTable();
}

void TResultatBaseInfosIndex::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultatBaseOperationTable::Serialiser(formateur, format);
  // Deserialiser must read in this same order: inherited fields, then the index text.
  formateur->EcrireString(FInfosIndex);
}

void TResultatBaseInfosIndex::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultatBaseOperationTable::Deserialiser(formateur, format);
  formateur->LireString(FInfosIndex);
}

std::string TResultatBaseInfosIndex::AvecInfosIndex(const std::string& message) const {
  if (FInfosIndex.empty() || !OptionsLibrairies().debug) return message;
  return message + Format(": %s (%s)", {FInfosIndex, FAvecTable ? FNomTable : std::string("???")});
}

namespace {
void RefuserArticleParDefaut() {
  Intf<IErreur> r(static_cast<IErreur*>(Nouveau<TResultatBaseArticleParDefaut>()));
  r->CreerException()->Lever();
}
}  // namespace

void VerifierModificationArticle(TCustomXi& table, uint32_t numero) {
  // Existence is checked first, so a missing article gets its own error and not the
  // default-article refusal.
  table.VerifierArticleExiste(numero);
  if (!table.PeutModifierArticle(numero)) RefuserArticleParDefaut();
}

void VerifierSuppressionArticle(TCustomXi& table, uint32_t numero) {
  table.VerifierArticleExiste(numero);
  if (!table.PeutSupprimerArticle(numero)) RefuserArticleParDefaut();
}

}  // namespace kc
