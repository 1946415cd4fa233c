#pragma once
// Stream transfer, client side: IServiceTransfertFlux sends one command per
// operation through the interlocutor of the given kind and waits for its
// reply; TGestionnaireTransfertFluxClient runs whole transfers over it in
// chunks of 64 KiB. Both are local objects found in the extension registry.
//
// A received stream is bounded: the announced size is at most
// TailleMaxFluxTransfere() (default 1 GiB), the stream grows with
// the chunks actually received, a chunk of 0 bytes or of more than asked
// before the announced size fails the transfer, and inflation stops at the
// same limit. A failed transfer signals its end with success false before
// its first exception is raised again.

#include <cstdint>
#include <vector>

#include "app/TransfertFlux.h"
#include "core/object/ObjetInterfacable.h"
#include "core/stream/Stream.h"

namespace kc {

struct IServiceTransfertFlux : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{A4CA3E85-9D58-4B25-A956-5C212539F40F}");
  virtual void DemanderInfosFlux(TInfosFlux* description, int32_t genreInterlocuteur, int32_t option,
                                 uint32_t& identTransfert, uint64_t& taille, TPossede<TInfosFlux>& reponse) = 0;
  // Asks min(maximum, size - position) bytes at the stream's position and
  // appends the reply's bytes there; the number of bytes received.
  virtual uint32_t DemanderFlux(int32_t genreInterlocuteur, int32_t option, TStream& cible, uint64_t taille,
                                uint32_t maximum, uint32_t identTransfert) = 0;
  virtual void SignalerFinReception(int32_t genreInterlocuteur, int32_t option, bool succes,
                                    uint32_t identTransfert) = 0;
  virtual void EnvoyerInfosFlux(TInfosFlux* description, int32_t genreInterlocuteur, uint64_t taille, int32_t option,
                                uint32_t& identTransfert) = 0;
  // Sends min(maximum, size - position) bytes read at the stream's position.
  virtual void EnvoyerFlux(int32_t genreInterlocuteur, int32_t option, TStream& source, uint32_t maximum,
                           uint32_t identTransfert) = 0;
  virtual TPossede<TInfosFlux> SignalerFinEnvoi(int32_t genreInterlocuteur, int32_t option, bool succes,
                                                uint32_t identTransfert) = 0;
};

class TServiceTransfertFlux : public TImplemente<TObjetInterfacable, IServiceTransfertFlux> {
 public:
  TServiceTransfertFlux() : TImplemente(true) {}
  void DemanderInfosFlux(TInfosFlux* description, int32_t genreInterlocuteur, int32_t option, uint32_t& identTransfert,
                         uint64_t& taille, TPossede<TInfosFlux>& reponse) override;
  uint32_t DemanderFlux(int32_t genreInterlocuteur, int32_t option, TStream& cible, uint64_t taille, uint32_t maximum,
                        uint32_t identTransfert) override;
  void SignalerFinReception(int32_t genreInterlocuteur, int32_t option, bool succes, uint32_t identTransfert) override;
  void EnvoyerInfosFlux(TInfosFlux* description, int32_t genreInterlocuteur, uint64_t taille, int32_t option,
                        uint32_t& identTransfert) override;
  void EnvoyerFlux(int32_t genreInterlocuteur, int32_t option, TStream& source, uint32_t maximum,
                   uint32_t identTransfert) override;
  TPossede<TInfosFlux> SignalerFinEnvoi(int32_t genreInterlocuteur, int32_t option, bool succes,
                                        uint32_t identTransfert) override;
};

class TGestionnaireTransfertFluxClient : public TImplemente<TObjetInterfacable, IGestionnaireTransfertFluxClient> {
 public:
  static constexpr uint32_t kTailleMorceau = 0x10000;

  // Without a service, the one of the extension registry at each transfer.
  explicit TGestionnaireTransfertFluxClient(Intf<IServiceTransfertFlux> service = nullptr)
      : TImplemente(true), FService(std::move(service)) {}

  void Recevoir(TInfosFlux* description, int32_t genreInterlocuteur, IRecepteurProgressionTransfert* progression,
                int32_t option, std::vector<uint8_t>& octets, TPossede<TInfosFlux>& reponse) override;
  // Each chunk is inflated (or copied, raw) into `cible` as it arrives: the
  // compressed stream is never held whole.
  void RecevoirDans(TInfosFlux* description, int32_t genreInterlocuteur, IRecepteurProgressionTransfert* progression,
                    int32_t option, TMemoryStream& cible, TPossede<TInfosFlux>& reponse) override;
  TPossede<TInfosFlux> Envoyer(TInfosFlux* description, int32_t genreInterlocuteur, TStream& source,
                               IRecepteurProgressionTransfert* progression, int32_t option) override;

  int32_t FTailleMorceau = kTailleMorceau;

 private:
  Intf<IServiceTransfertFlux> Service();
  Intf<IServiceTransfertFlux> FService;
};

// Registers the service and the client manager in the extension registry,
// and their removal.
void InscrireTransfertFlux();
void DesinscrireTransfertFlux();

}  // namespace kc
