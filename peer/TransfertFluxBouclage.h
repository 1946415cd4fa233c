#pragma once
// Stream transfers on the loopback data server: a stream manager of its own
// (the side that holds the streams) and the hooks that play the five
// transfer commands with it. The manager serves the streams that a test's
// function gives for each request, keeps the streams it receives, records
// what it was asked, and fails on demand.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/TransfertFlux.h"
#include "core/object/ObjetInterfacable.h"
#include "peer/ServeurDonneesBouclage.h"

namespace kc {

class TGestionnaireTransfertFluxBouclage : public TImplemente<TObjetInterfacable, IGestionnaireTransfertFluxServeur> {
 public:
  TGestionnaireTransfertFluxBouclage() : TImplemente(true) {}

  // The stream asked by a request: its bytes as they travel (compress them
  // unless the description says raw) and the description sent back (null:
  // a plain TInfosFlux of the request's raw flag). Without it, an Exception.
  std::function<void(TInfosFlux* demande, std::vector<uint8_t>& octets, TPossede<TInfosFlux>& description)> Fournir;
  // Changes a chunk about to be sent (position, bytes).
  std::function<void(uint32_t position, std::vector<uint8_t>& morceau)> AltererMorceau;
  // Raises on the chunk received at that position (-1: never).
  int64_t EchecEnvoyerFluxA = -1;

  struct TFin {
    uint32_t Ident;
    bool Succes;
  };
  // What was asked and told.
  std::vector<std::string> ClassesDemandees;
  std::vector<uint32_t> MorceauxDemandes;   // bytes asked by each chunk request
  std::vector<uint32_t> MorceauxRecus;      // bytes of each chunk sent to us
  std::vector<TFin> Fins;
  // The streams received, by transfer, as they travelled.
  std::map<uint32_t, std::vector<uint8_t>> Recus;

  void DemanderInfosFlux(int32_t identConnexion, TInfosFlux* demande, uint32_t& identTransfert, uint64_t& taille,
                         TPossede<TInfosFlux>& description) override;
  void DemanderFlux(uint32_t identTransfert, uint32_t position, uint32_t nombre, std::vector<uint8_t>& octets) override;
  void EnvoyerInfosFlux(int32_t identConnexion, TInfosFlux* description, uint64_t taille,
                        uint32_t& identTransfert) override;
  void EnvoyerFlux(uint32_t identTransfert, uint32_t position, const std::vector<uint8_t>& octets) override;
  void SignalerTransfertFluxTermine(uint32_t identTransfert, bool succes, TPossede<TInfosFlux>& description) override;

 private:
  uint32_t FProchainIdent = 0x100;
  std::map<uint32_t, std::vector<uint8_t>> FAEnvoyer;
  std::map<uint32_t, bool> FBrut;
};

// Plays the five transfer commands on the server with the manager (null: the
// commands fail as they do without a manager).
void DefinirCrochetsTransfertFlux(TServeurDonneesBouclage& serveur, IGestionnaireTransfertFluxServeur* gestionnaire);

}  // namespace kc
