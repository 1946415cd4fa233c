#pragma once
// TSvcWInvokableBaseXi: the base of every class implementing a SOAP
// interface. The run time makes one object per call; the object reads the
// data-model root of the published base when it is made, so a base closed
// and reopened between two calls is seen by the next call.

#include "model/AutorisationsProfesseurs.h"
#include "webservice/TypesSoap.h"

namespace kc {

// What the operations need of the data-model root of the published base.
// The application keeps the current one up to date (DefinirRacineBaseXiSvcW)
// when the published base is instantiated or closed.
class IRacineBaseXiSvcW {
 public:
  virtual ~IRacineBaseXiSvcW() = default;
  // The table of user copies of the base; null when it has none.
  virtual TXiCopieUtilisateur* CopiesUtilisateurs() = 0;
};

// The current root (null when no base is published) and its setter.
IRacineBaseXiSvcW* GetRacineBaseXiSvcW();
void DefinirRacineBaseXiSvcW(IRacineBaseXiSvcW* racine);

// The author of the changes made through the web service: the connected
// user's copy, number 0 when the user has none (or when there is no base).
TypeModifiant ModifiantCourant(IRacineBaseXiSvcW* racine);

// A class TSvcW<X> derives from its interface IKcSvcW<X> and from this.
class TSvcWInvokableBaseXi {
 public:
  TSvcWInvokableBaseXi() : FBaseXiKC(GetRacineBaseXiSvcW()) {}
  IRacineBaseXiSvcW* BaseXiKC() const { return FBaseXiKC; }

 protected:
  IRacineBaseXiSvcW* FBaseXiKC;  // not owned
};

}  // namespace kc
