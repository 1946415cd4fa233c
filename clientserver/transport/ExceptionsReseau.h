#pragma once
// The exceptions of the network channels: a port text that names no port, a
// port that cannot be taken, a failed socket operation. Each message is a
// complete sentence for the user, built when the exception is created.

#include <cstdint>
#include <optional>
#include <string>

#include "clientserver/transport/AdressesIp.h"
#include "core/base/Exception.h"
#include "core/base/Ports.h"

namespace kc {

class EExceptionReseau : public Exception {
 public:
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};

// "Impossible d'activer l'application sur le port '%s'. ..." with the port text.
class EConversionPortImpossible : public EExceptionReseau {
 public:
  explicit EConversionPortImpossible(std::string port);
  const std::string& Port() const { return FPort; }
  [[noreturn]] void Lever() const override { throw *this; }

 private:
  std::string FPort;
};

// The port is held: the message names the program that holds it when one can
// be found (ModuleProprietairePortTcp / Udp), else asks to check that no other
// program uses it.
class EActivationImpossible : public EExceptionReseau {
 public:
  EActivationImpossible(TypeDefinitionProtocole protocole, int32_t portNum);
  TypeDefinitionProtocole Protocole() const { return FProtocole; }
  int32_t PortNum() const { return FPortNum; }
  [[noreturn]] void Lever() const override { throw *this; }

 private:
  TypeDefinitionProtocole FProtocole;
  int32_t FPortNum;
};

// A socket operation failed with a system code: "Une erreur réseau est
// survenue (code, address) : system text", or without the address when none
// is given.
class EErreurReseau : public EExceptionReseau {
 public:
  explicit EErreurReseau(int32_t codeErreur);
  EErreurReseau(int32_t codeErreur, const TAdresseSocket& adresseDistant);
  int32_t CodeErreur() const { return FCodeErreur; }
  const std::string& AdrDistant() const { return FAdrDistant; }
  [[noreturn]] void Lever() const override { throw *this; }

 private:
  int32_t FCodeErreur;
  std::string FAdrDistant;
};

}  // namespace kc
