#pragma once
// Stream transfers on the loopback data server: a stream manager of its own
// (the side that holds the streams) and the hooks that play the five
// transfer commands with it. The manager serves the streams that a function
// gives for each request, keeps the streams it receives, records what it was
// asked, and fails on demand.
//
// What a client sends is bounded as on a real server: a chunk request above
// 64 KiB, an unknown transfer or a position past the end of the stream is
// refused (the command answers with the exception), a connection holds at
// most 8 open transfers, and an upload announced or growing beyond its
// announced size or beyond TailleMaxEnvoi is refused.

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
  static constexpr uint32_t kTailleMaxMorceau = 0x10000;
  static constexpr size_t kTransfertsMaxParConnexion = 8;
  static constexpr uint64_t kTailleMaxEnvoiParDefaut = 16u << 20;

  TGestionnaireTransfertFluxBouclage() : TImplemente(true) {}

  // The largest stream a client may send (a setting of the peer).
  uint64_t TailleMaxEnvoi = kTailleMaxEnvoiParDefaut;

  // The stream asked by a request: its bytes as they travel (compress them
  // unless the description says raw) and the description sent back (null:
  // a plain TInfosFlux of the request's raw flag). Without it, an Exception.
  std::function<void(TInfosFlux* demande, std::vector<uint8_t>& octets, TPossede<TInfosFlux>& description)> Fournir;
  // Changes a chunk about to be sent (position, bytes).
  std::function<void(uint32_t position, std::vector<uint8_t>& morceau)> AltererMorceau;
  // Raises on the chunk received at that position (-1: never).
  int64_t EchecEnvoyerFluxA = -1;
  // Called before each chunk sent, with the connection and the position
  // (a test pushes notifications there, between two chunks).
  std::function<void(int32_t identConnexion, uint32_t position)> AvantMorceau;
  // A stream received whole (its end signalled with success): the
  // connection, its description and its bytes as they travelled.
  std::function<void(int32_t identConnexion, TInfosFlux* description, const std::vector<uint8_t>& octets)> Recu;

  // The transfers open on a connection.
  size_t TransfertsOuverts(int32_t identConnexion) const;
  // The connection closed: its transfers go.
  void OublierConnexion(int32_t identConnexion);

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
  struct TOuvert {
    int32_t Connexion = 0;
    uint64_t Taille = 0;  // announced (an upload) or held (a download)
    bool Envoi = false;   // the client sends
    TPossede<TInfosFlux> Description;
  };
  void VerifierPlace(int32_t identConnexion) const;
  uint32_t Ouvrir(int32_t identConnexion, bool envoi, uint64_t taille, TInfosFlux* description);
  TOuvert& Ouvert(uint32_t identTransfert, bool envoi);
  void Fermer(uint32_t identTransfert);

  uint32_t FProchainIdent = 0x100;
  std::map<uint32_t, std::vector<uint8_t>> FAEnvoyer;
  std::map<uint32_t, bool> FBrut;
  std::map<uint32_t, TOuvert> FOuverts;
};

// Plays the five transfer commands on the server with the manager (null: the
// commands fail as they do without a manager).
void DefinirCrochetsTransfertFlux(TServeurDonneesBouclage& serveur, IGestionnaireTransfertFluxServeur* gestionnaire);

}  // namespace kc
