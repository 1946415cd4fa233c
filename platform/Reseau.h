#pragma once
// What the network vocabulary asks of the system: IPv4 dotted texts, the
// machine's names and IPv4 addresses, and the program that holds a local port.
// Addresses are 32-bit values as the sockets layer stores them (first octet
// in the lowest byte, network order in memory).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kc::platform {

// The sockets layer's dotted-address conversion (inet_aton: "a.b.c.d", and the
// shorter, octal and hexadecimal forms it takes); none for a text it refuses.
std::optional<uint32_t> AdresseIpv4DepuisTexte(const std::string& texte);
// "a.b.c.d".
std::string TexteAdresseIpv4(uint32_t adresse);

// The host name (gethostname); raises EErreurSystemeReseau on failure.
std::string NomHote();
// The domain of the host: what follows the first "." of the resolver's
// canonical name for the host name; empty when it has none or cannot be
// resolved.
std::string DomaineHote(const std::string& nomHote);

// The IPv4 addresses of the interfaces that are up, loopback left out, in the
// system's order (getifaddrs); raises EErreurSystemeReseau on failure.
std::vector<uint32_t> AdressesIpv4Interfaces();

// The short name (/proc/PID/comm) of the process holding a local IPv4 TCP or
// UDP port (host order): the first socket of /proc/net/tcp (or udp), lowest
// local address first, bound to the port and held by a process, then the same
// in /proc/net/tcp6 (udp6); none when no socket holds it or its process
// cannot be read.
std::optional<std::string> ProprietairePortLocal(uint16_t port, bool udp);

// The system's text of an error code (errno, strerror_r).
std::string TexteErreurSysteme(int code);

// A failure of a system call; Code is errno.
class EErreurSystemeReseau : public std::runtime_error {
 public:
  explicit EErreurSystemeReseau(int code);
  // With a message of its own (a name that does not resolve).
  EErreurSystemeReseau(int code, const std::string& message);
  int Code;
};

}  // namespace kc::platform
