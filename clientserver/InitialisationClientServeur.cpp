#include "clientserver/InitialisationClientServeur.h"

#include "clientserver/orders/ProxiesServices.h"

namespace kc {

void InitialiserUnitesClientServeur() { InitialiserUnitesProxiesServices(); }

}  // namespace kc
