#pragma once
// TSvcWInvokableBaseXi: the base of every class implementing a SOAP
// interface. The run time makes one object per call; the object takes the
// data-model root of the published base when it is made, so a base closed
// and reopened between two calls is seen by the next call.

#include "model/AutorisationsProfesseurs.h"
#include "webservice/RacineSvcW.h"

namespace kc {

// The author of the changes made through the web service: the connected
// user's copy, number 0 when the user has none (or when there is no base).
TypeModifiant ModifiantCourant(IRacineSvcW* racine);

// A class TSvcW<X> derives from its interface IKcSvcW<X> and from this.
class TSvcWInvokableBaseXi {
 public:
  TSvcWInvokableBaseXi() : FBaseXiKC(RacineSvcWCourante()) {}
  IRacineSvcW* BaseXiKC() const { return FBaseXiKC; }

 protected:
  IRacineSvcW* FBaseXiKC;  // not owned; null when no base was published
};

}  // namespace kc
