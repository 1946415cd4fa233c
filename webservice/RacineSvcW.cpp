#include "webservice/RacineSvcW.h"

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "webservice/RacineSvcWBaseXiKC.h"

namespace kc {

namespace {

IRacineSvcW* gRacine = nullptr;  // a view; main thread

}  // namespace

void DefinirRacineSvcW(IRacineSvcW* racine) { gRacine = racine; }

IRacineSvcW* RacineSvcWCourante() {
  if (gRacine) return gRacine;
  // The published base's own root, seen through its adapter.
  static TRacineSvcWBaseXiKC publiee;
  TBaseXiKC* base = GetBaseXiKC();
  if (!base) return nullptr;
  publiee.Lier(base);
  return &publiee;
}

IRacineSvcW& RacineSvcW() {
  IRacineSvcW* racine = RacineSvcWCourante();
  if (!racine) throw Exception(rs::SupSvcW_RS_AucuneBasePubliee());
  return *racine;
}

TXiClientServeur_& TableRacineSvcW(TypeTableClesSvcW table) {
  TXiClientServeur_* t = RacineSvcW().TableCles(table);
  if (!t) throw Exception(rs::SupSvcW_RS_AucuneBasePubliee());
  return *t;
}

}  // namespace kc
