#pragma once
// Port texts of the client-server protocol: a decimal number or the name of a
// service of the system's services database (/etc/services), looked up for a
// protocol.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kc {

enum TypeDefinitionProtocole : uint8_t { UDP, TCP };

// "UDP" or "TCP".
const char* NomProtocole(TypeDefinitionProtocole protocole);

// One entry of the services database.
struct TypeEntreeService {
  std::string Nom;
  uint16_t Port = 0;  // host order
  std::string Protocole;
};

// The entry of a service name for a protocol name ("udp", "tcp", or the
// protocol's number in decimal); none when the database has no such entry.
std::optional<TypeEntreeService> ServiceParNom(std::string_view nom, std::string_view protocole);

// A decimal integer: optional sign and digits only, the whole text; a value
// beyond 64 bits saturates.
bool EntierDecimal(std::string_view texte, int64_t& valeur);

// Class of a port, as ConvertirPort answers it.
enum : int {
  kPortValide = 0,         // 49152 to 65535
  kPortServiceInconnu = 1, // a name that the services database does not know
  kPortInvalide = 2,       // 0, negative, above 65535
  kPortEnregistre = 3,     // 1 to 49151: valid, but may clash with other programs
};

// Classifies a port text and gives its number: a decimal integer is the
// port; otherwise it is a service name looked up for the protocol ("udp" or
// "tcp", then the protocol's number). `port` is 0 for an unknown service.
int ConvertirPort(std::string_view texte, TypeDefinitionProtocole protocole, int64_t& port);

// True when ConvertirPort answers kPortValide or kPortEnregistre.
bool PortAcceptable(std::string_view texte, TypeDefinitionProtocole protocole);

}  // namespace kc
