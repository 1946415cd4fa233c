#include "clientserver/InitialisationClientServeur.h"

#include "clientserver/orders/ActionDifferee.h"
#include "clientserver/orders/OrdresReseau.h"
#include "clientserver/orders/ProxiesServices.h"
#include "clientserver/orders/ReceptionOrdres.h"

namespace kc {

void InitialiserUnitesClientServeur() {
  InitialiserUnitesOrdresReseau();
  InitialiserUnitesProxiesServices();
  InitialiserUnitesActionDifferee();
  // The orders a server may send to this process.
  DeclarerOrdreRecevable<TOrdreInvocationService>();
}

}  // namespace kc
