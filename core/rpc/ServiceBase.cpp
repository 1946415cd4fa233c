/*
 * Checks, before a service modifies or deletes an article, that the article exists and that its
 * table accepts the operation. Existence is tested first, so the default article refusal concerns
 * an existing article.
 */
#include "core/rpc/ServiceBase.h"

#include "core/xi/Xi.h"

namespace kc {

namespace {
void RefuserArticleParDefaut() {
  Intf<IErreur> r(static_cast<IErreur*>(Nouveau<TResultatBaseArticleParDefaut>()));
  r->CreerException()->Lever();
}
}  // namespace

void TServiceBase::VerifierModificationArticle(TCustomXi& table, uint32_t numero) {
  table.VerifierArticleExiste(numero);
  if (!table.PeutModifierArticle(numero)) RefuserArticleParDefaut();
}

void TServiceBase::VerifierSuppressionArticle(TCustomXi& table, uint32_t numero) {
  table.VerifierArticleExiste(numero);
  if (!table.PeutSupprimerArticle(numero)) RefuserArticleParDefaut();
}

}  // namespace kc
