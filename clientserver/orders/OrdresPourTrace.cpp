/*
 * Both renderers go through IFSModeRequete because an order reaches IInterface by several bases,
 * which makes a direct cast ambiguous; a null order gives empty text.
 */
#include "clientserver/orders/OrdresPourTrace.h"

#include "app/Assertions.h"
#include "clientserver/orders/OrdresReseau.h"

namespace kc {

std::string TexteOrdrePourTrace(TOrdreReseau* ordre) {
  return ordre ? TexteObjetPourTrace(static_cast<IInterface*>(static_cast<IFSModeRequete*>(ordre))) : std::string();
}

std::string XmlOrdrePourTrace(TOrdreReseau* ordre) {
  return ordre ? XmlObjetPourTrace(static_cast<IInterface*>(static_cast<IFSModeRequete*>(ordre))) : std::string();
}

}  // namespace kc
