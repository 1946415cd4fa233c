#include "webservice/RacineSvcW.h"

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"

namespace kc {

namespace {

IRacineSvcW* gRacine = nullptr;  // a view; main thread

}  // namespace

void DefinirRacineSvcW(IRacineSvcW* racine) { gRacine = racine; }

IRacineSvcW* RacineSvcWCourante() { return gRacine; }

IRacineSvcW& RacineSvcW() {
  if (!gRacine) throw Exception(rs::SupSvcW_RS_AucuneBasePubliee());
  return *gRacine;
}

TXiClientServeur_& TableRacineSvcW(TypeTableClesSvcW table) {
  TXiClientServeur_* t = RacineSvcW().TableCles(table);
  if (!t) throw Exception(rs::SupSvcW_RS_AucuneBasePubliee());
  return *t;
}

}  // namespace kc
