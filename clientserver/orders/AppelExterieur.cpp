/*
 * Keeps one mark per thread that names the operation called from outside: a guard sets it, the
 * first matching query uses it up, and the end of the guard restores the previous one.
 */
#include "clientserver/orders/AppelExterieur.h"

#include <utility>

namespace kc {

namespace {
thread_local TGUID InterfaceMarquee{};
thread_local std::string OperationMarquee;
thread_local bool MarqueActive = false;
}  // namespace

TGardeAppelExterieur::TGardeAppelExterieur(const TGUID& interface, std::string_view operation)
    : FInterfacePrecedente(InterfaceMarquee),
      FOperationPrecedente(std::move(OperationMarquee)),
      FActifPrecedent(MarqueActive) {
  InterfaceMarquee = interface;
  OperationMarquee.assign(operation);
  // An empty name leaves the mark inactive, which is how the inside-call guard hides an outer
  // mark.
  MarqueActive = !operation.empty();
}

TGardeAppelExterieur::~TGardeAppelExterieur() {
  InterfaceMarquee = FInterfacePrecedente;
  OperationMarquee = std::move(FOperationPrecedente);
  MarqueActive = FActifPrecedent;
}

bool AppelExterieur(const TGUID& interface, std::string_view operation) {
  // A query for another operation leaves the mark in place.
  if (!MarqueActive || operation != OperationMarquee) return false;
  if (!InterfaceMarquee.IsNull() && interface != InterfaceMarquee) return false;
  MarqueActive = false;
  return true;
}

}  // namespace kc
