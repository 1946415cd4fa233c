#pragma once
// What a secondary server tells the data server about itself, through the
// service proxies of the registered users base: that it was launched, its
// listening address, the end of its association with a host machine. Each
// call answers true once the service took it, false when there is no users
// base, no such service, or the call raised; none raises.

#include <cstdint>
#include <string>
#include <vector>

namespace kc {

// IServiceEtatServeurSecondaire.ServeurSecondaireLance.
bool SignalerServeurSecondaireLance(uint32_t numeroServeurSecondaire, const std::string& nomMachine,
                                    const std::vector<std::string>& adressesIp);
// IServiceServeurSecondaire.ModifierAdresseIpEcouteDonnees.
bool ModifierAdresseIpEcouteServeurSecondaire(uint32_t numeroServeurSecondaire, const std::string& adresseIp);
// IServiceServeurSecondaire.SupprimerAssociationPosteHote.
bool SupprimerAssociationPosteHoteServeurSecondaire(uint32_t numeroServeurSecondaire);

}  // namespace kc
