/*
 * Asks the registry again on each call and keeps no pointer, so a list registered later is found.
 */
#include "netbase/NetBasesOuvertes.h"

#include "core/object/DictionnaireExtensions.h"

namespace kc {

TNetBase* NetBaseOuverteDeRang(int32_t rang) {
  Intf<INetBasesOuvertes> liste = TSingletonDictionnaireExtensions::TryGet<INetBasesOuvertes>();
  return liste ? liste->GetNetBaseDeRang(rang) : nullptr;
}

}  // namespace kc
