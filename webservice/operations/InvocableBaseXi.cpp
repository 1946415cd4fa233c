/*
 * Finds the author recorded for a change, falling back to number 0 without user copies.
 */
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

TypeModifiant ModifiantCourant(IRacineSvcW* racine) {
  TXiCopieUtilisateur* copies = racine ? racine->CopiesUtilisateurs() : nullptr;
  if (!copies) return TypeModifiant{TypeGenreModifiant::dmUtilisateur, 0};
  return copies->GetModifiantCourant();
}

}  // namespace kc
