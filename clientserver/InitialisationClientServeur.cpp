#include "clientserver/InitialisationClientServeur.h"

#include "clientserver/orders/OrdresReseau.h"
#include "clientserver/orders/ProxiesServices.h"

namespace kc {

void InitialiserUnitesClientServeur() {
  InitialiserUnitesOrdresReseau();
  InitialiserUnitesProxiesServices();
}

}  // namespace kc
