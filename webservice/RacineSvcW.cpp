#include "webservice/RacineSvcW.h"

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "webservice/RacineSvcWBaseXiKC.h"

namespace kc {

namespace {

IRacineSvcW* gRacine = nullptr;  // a view; set on the main thread before the web service starts

}  // namespace

void DefinirRacineSvcW(IRacineSvcW* racine) { gRacine = racine; }

IRacineSvcW* RacineSvcWCourante() {
  if (gRacine) return gRacine;
  // The published base's own root, seen through its adapter (one per thread:
  // request threads read the base at once).
  thread_local TRacineSvcWBaseXiKC publiee;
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
