#include "clientserver/orders/AppelExterieur.h"

#include <utility>

namespace kc {

namespace {
thread_local std::string OperationMarquee;
thread_local bool MarqueActive = false;
}  // namespace

TGardeAppelExterieur::TGardeAppelExterieur(std::string_view operation)
    : FOperationPrecedente(std::move(OperationMarquee)), FActifPrecedent(MarqueActive) {
  OperationMarquee.assign(operation);
  MarqueActive = !operation.empty();
}

TGardeAppelExterieur::~TGardeAppelExterieur() {
  OperationMarquee = std::move(FOperationPrecedente);
  MarqueActive = FActifPrecedent;
}

bool AppelExterieur(std::string_view operation) {
  if (!MarqueActive || operation != OperationMarquee) return false;
  MarqueActive = false;
  return true;
}

}  // namespace kc
