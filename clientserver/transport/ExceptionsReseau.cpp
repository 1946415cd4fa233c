/*
 * Builds the user messages of the network exceptions at construction, so that the text is complete
 * before anything is thrown. Each constructor stores its raw values for the accessors, then
 * formats a resource string with them. Two of them add system information: the program holding a
 * port, or the system's text for an error code.
 */
#include "clientserver/transport/ExceptionsReseau.h"

#include "app/langue/ChainesRessources.h"
#include "core/text/Format.h"
#include "platform/Reseau.h"

namespace kc {

// The message is formatted from FPort because port has already been moved from.
EConversionPortImpossible::EConversionPortImpossible(std::string port) : FPort(std::move(port)) {
  FMessage = Format(rs::ExceptionsReseau_RS_ConversionPortImpossible(), {FPort});
}

EActivationImpossible::EActivationImpossible(TypeDefinitionProtocole protocole, int32_t portNum)
    : FProtocole(protocole), FPortNum(portNum) {
  std::string module;
  // The range is checked before the casts to 16 bits: 70000 would otherwise look up the owner of
  // port 4464. A protocol other than TCP is looked up as UDP.
  bool trouve = portNum > 0 && portNum <= 0xFFFF &&
                (protocole == TCP ? ModuleProprietairePortTcp(static_cast<uint16_t>(portNum), module)
                                  : ModuleProprietairePortUdp(static_cast<uint16_t>(portNum), module));
  const std::string nomProtocole = NomProtocole(protocole);
  FMessage = trouve ? Format(rs::ExceptionsReseau_RS_ActivationImpossibleApplication(), {nomProtocole, portNum, module})
                    : Format(rs::ExceptionsReseau_RS_ActivationImpossible(), {nomProtocole, portNum});
}

EErreurReseau::EErreurReseau(int32_t codeErreur) : FCodeErreur(codeErreur) {
  FMessage = Format(rs::ExceptionsReseau_RS_ErreurReseau(), {codeErreur, platform::TexteErreurSysteme(codeErreur)});
}

EErreurReseau::EErreurReseau(int32_t codeErreur, const TAdresseSocket& adresseDistant)
    : FCodeErreur(codeErreur), FAdrDistant(adresseDistant.ToString()) {
  // An address whose text is empty gives the same message as the constructor without address.
  FMessage = FAdrDistant.empty() ? Format(rs::ExceptionsReseau_RS_ErreurReseau(),
                                          {codeErreur, platform::TexteErreurSysteme(codeErreur)})
                                 : Format(rs::ExceptionsReseau_RS_ErreurReseauAdresse(),
                                          {codeErreur, FAdrDistant, platform::TexteErreurSysteme(codeErreur)});
}

}  // namespace kc
