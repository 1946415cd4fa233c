#pragma once
// What the record framework needs of the business services: the refusals of
// the business services (TResultatBase, each subclass fixing its message) and
// the checks a service makes before it modifies or deletes an article.

#include <cstdint>
#include <string>

#include "core/rpc/ProxyServiceInvocable.h"
#include "core/stream/Resultat.h"

namespace kc {

class TCustomXi;

// Base of the refusals of the business services.
class TResultatBase : public TErreur_ {
  KC_CLASSE(TResultatBase, TErreur_)

 public:
  explicit TResultatBase(bool libererSurDerniereRef = true) : TErreur_(libererSurDerniereRef) {}
};

class TResultatBaseArticleParDefaut : public TResultatBase {
  KC_CLASSE(TResultatBaseArticleParDefaut, TResultatBase)

 public:
  using TResultatBase::TResultatBase;
  std::string GetMessage() override { return "Le traitement n'est pas autorisé sur un article par défaut"; }
};

class TServiceBase : public TServiceInvocable {
 public:
  using TServiceInvocable::TServiceInvocable;
  // The article must exist (EExceptionArticleInexistant otherwise) and the
  // table must accept its change; a refusal raises TResultatBaseArticleParDefaut.
  static void VerifierModificationArticle(TCustomXi& table, uint32_t numero);
  static void VerifierSuppressionArticle(TCustomXi& table, uint32_t numero);
};

}  // namespace kc
