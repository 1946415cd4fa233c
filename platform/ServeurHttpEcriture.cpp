/*
 * Emits the TLS connection's response-sending code, though nothing here calls it.
 */
#include "platform/ServeurHttpSessions.h"

namespace kc::platform {

template void TSessionFlux<TFluxTls>::Ecrire(bool);

}  // namespace kc::platform
