#include "platform/ServeurHttpSessions.h"

namespace kc::platform {

// The TLS connection's instantiation costs as much as the rest of the
// listener: it has a unit of its own.
std::shared_ptr<TSessionHttp> CreerSessionTls(TCoeurEcouteHttp& coeur, uint64_t id, std::string ip,
                                              std::string adresse, tcp::socket socket) {
  return std::make_shared<TSessionFlux<TFluxTls>>(coeur, id, std::move(ip), std::move(adresse), std::move(socket),
                                                  *coeur.Tls);
}

}  // namespace kc::platform
