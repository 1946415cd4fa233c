#pragma once
// IPv4 addresses and this machine's network identity:
//  - TIPAddress, an IPv4 address value as the sockets layer stores it (first
//    octet in the lowest byte);
//  - TAdresseSocket, the address and port of a peer, as the channels' events
//    carry them;
//  - the machine's DNS name and IPv4 addresses, and the program that holds a
//    local port.
// Port texts (ConvertirPort, ServiceParNom) are in core/base/Ports.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Ports.h"
#include "core/stream/Resultat.h"

namespace kc {

class TIPAddress {
 public:
  static constexpr int32_t kFamilleInet = 2;  // AF_INET

  explicit TIPAddress(int32_t adresse = 0) : FAddress(adresse) {}

  // 0.0.0.0 and 127.0.0.1.
  static TIPAddress Any() { return TIPAddress(0); }
  static TIPAddress Loopback();

  // Blanks removed, "255.255.255.255" gives -1 (broadcast), any other text
  // goes through the sockets layer's dotted-address conversion; none for a
  // text it refuses. Never raises.
  static std::optional<TIPAddress> Parse(std::string_view chaine);
  // Null and the normalised dotted text when the text is an address;
  // otherwise an error "la chaîne %s n'est pas une adresse valide".
  static Intf<IErreur> TryParse(std::string_view chaine, std::string& ipFormattee);
  static Intf<IErreur> TryParse(std::string_view chaine);

  int32_t GetAddressBytes() const { return FAddress; }
  int32_t AddressFamily() const { return FAddressFamily; }
  // The first octet is 127.
  bool IsLoopback() const { return (FAddress & 0xFF) == 127; }
  std::string ToString() const { return EnChaine(FAddress); }
  // The dotted text of a stored value.
  static std::string EnChaine(int32_t adresse);

  bool operator==(const TIPAddress& autre) const { return FAddress == autre.FAddress; }

 private:
  int32_t FAddress;
  int32_t FAddressFamily = kFamilleInet;
};

// A peer's IPv4 address (stored as the sockets layer stores it) and port
// (host order).
struct TAdresseSocket {
  uint32_t Adresse = 0;
  uint16_t Port = 0;

  // "a.b.c.d:port", or "a.b.c.d" when the port is 0.
  std::string ToString() const;
  bool operator==(const TAdresseSocket&) const = default;
};

// The machine's DNS name: the host name, then "." and the domain when the
// resolver's canonical name has one. Raises "Impossible d'accéder aux
// paramètres réseau (0x%.8x) : %s" with the system's code when the host name
// cannot be read.
std::string NomMachineComplet();
// The IPv4 addresses of the interfaces that are up, loopback left out, in the
// system's order: dotted texts, stored values, or the texts joined with ", ".
// Raise the message above when the interfaces cannot be listed.
std::vector<std::string> AdressesIpLocales();
std::vector<int32_t> AdressesIpLocalesNumeriques();
std::string AdressesIpLocalesEnTexte();
// The text parses to one of the local addresses.
bool EstAdresseLocale(std::string_view chaine);
// Every text is a local address (true for none).
bool SontAdressesLocales(const std::vector<std::string>& textes);

// The name of the program that holds a local IPv4 TCP or UDP port; false when
// no program can be named (no socket on the port, or its process cannot be
// read).
bool ModuleProprietairePortTcp(uint16_t port, std::string& module);
bool ModuleProprietairePortUdp(uint16_t port, std::string& module);

}  // namespace kc
