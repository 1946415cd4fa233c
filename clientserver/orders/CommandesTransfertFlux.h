#pragma once
// The five commands of a stream transfer (byte layouts:
// docs/formats/transfert-flux.md). Each awaits a reply. On the executing side
// each hands its fields to the stream manager IGestionnaireTransfertFluxServeur
// of the extension registry ("Erreur interne : Pas de gestionnaire de
// transfert de flux" without one) and puts its answers into the reply.
// Everything read comes from a peer: descriptions are read with the expected
// class TInfosFlux, byte counts are checked against the bytes left.

#include <cstdint>
#include <vector>

#include "app/TransfertFlux.h"
#include "clientserver/orders/OrdresReseau.h"

namespace kc {

inline constexpr const char* kMessagePasDeGestionnaireTransfertFlux =
    "Erreur interne : Pas de gestionnaire de transfert de flux";

class TCommandeTransfertFlux : public TCommandeReseau {
  KC_CLASSE(TCommandeTransfertFlux, TCommandeReseau)

 public:
  using TCommandeReseau::TCommandeReseau;
  // Looks the manager up and runs ExecuterAvec.
  void Executer(Intf<IResultat>& resultat) override;
  // The command's work with a given manager (null: the internal error).
  virtual void ExecuterAvec(IGestionnaireTransfertFluxServeur* gestionnaire) = 0;

 protected:
  static void EcrireDescription(IFormatter* formateur, TInfosFlux* description);
  static TPossede<TInfosFlux> LireDescription(IFormatter* formateur);
  static IGestionnaireTransfertFluxServeur& Gestionnaire(IGestionnaireTransfertFluxServeur* gestionnaire);
};

class TCommandeDemanderInfosFlux : public TCommandeTransfertFlux {
  KC_CLASSE(TCommandeDemanderInfosFlux, TCommandeTransfertFlux)

 public:
  using TCommandeTransfertFlux::TCommandeTransfertFlux;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;
  void ExecuterAvec(IGestionnaireTransfertFluxServeur* gestionnaire) override;

  TPossede<TInfosFlux> FDemande;  // request
  uint32_t FIdentTransfert = 0;   // reply
  uint64_t FTaille = 0;
  TPossede<TInfosFlux> FDescription;
};

class TCommandeDemanderFlux : public TCommandeTransfertFlux {
  KC_CLASSE(TCommandeDemanderFlux, TCommandeTransfertFlux)

 public:
  using TCommandeTransfertFlux::TCommandeTransfertFlux;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;
  void ExecuterAvec(IGestionnaireTransfertFluxServeur* gestionnaire) override;

  uint32_t FIdentTransfert = 0;  // request
  uint32_t FPosition = 0;
  uint32_t FNombre = 0;
  std::vector<uint8_t> FOctets;  // reply
};

class TCommandeEnvoyerInfosFlux : public TCommandeTransfertFlux {
  KC_CLASSE(TCommandeEnvoyerInfosFlux, TCommandeTransfertFlux)

 public:
  using TCommandeTransfertFlux::TCommandeTransfertFlux;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;
  void ExecuterAvec(IGestionnaireTransfertFluxServeur* gestionnaire) override;

  TPossede<TInfosFlux> FDescription;  // request
  uint64_t FTaille = 0;
  uint32_t FIdentTransfert = 0;  // reply
};

class TCommandeEnvoyerFlux : public TCommandeTransfertFlux {
  KC_CLASSE(TCommandeEnvoyerFlux, TCommandeTransfertFlux)

 public:
  using TCommandeTransfertFlux::TCommandeTransfertFlux;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;
  void ExecuterAvec(IGestionnaireTransfertFluxServeur* gestionnaire) override;

  uint32_t FIdentTransfert = 0;  // request
  uint32_t FPosition = 0;
  std::vector<uint8_t> FOctets;
};

class TCommandeSignalerTransfertFluxTermine : public TCommandeTransfertFlux {
  KC_CLASSE(TCommandeSignalerTransfertFluxTermine, TCommandeTransfertFlux)

 public:
  using TCommandeTransfertFlux::TCommandeTransfertFlux;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;
  void ExecuterAvec(IGestionnaireTransfertFluxServeur* gestionnaire) override;

  uint32_t FIdentTransfert = 0;  // request
  bool FSucces = false;
  TPossede<TInfosFlux> FDescription;  // reply, owned
};

// Registers the descriptions and the five command classes (can run again).
void InitialiserUnitesCommandesTransfertFlux();

}  // namespace kc
