#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

namespace {
IRacineBaseXiSvcW* GRacine = nullptr;  // set and read on the main thread only
}  // namespace

IRacineBaseXiSvcW* GetRacineBaseXiSvcW() { return GRacine; }

void DefinirRacineBaseXiSvcW(IRacineBaseXiSvcW* racine) { GRacine = racine; }

TypeModifiant ModifiantCourant(IRacineBaseXiSvcW* racine) {
  TXiCopieUtilisateur* copies = racine ? racine->CopiesUtilisateurs() : nullptr;
  if (!copies) return TypeModifiant{TypeGenreModifiant::dmUtilisateur, 0};
  return copies->GetModifiantCourant();
}

}  // namespace kc
