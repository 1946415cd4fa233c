#pragma once
// The exclusive-mode commands (byte layouts: docs/formats/ordres-reseau.md,
// "Exclusive mode"):
//   - TDemanderModeExclusif, TLibererModeExclusif: a client asks the server
//     for the exclusive mode and gives it back; they run only in a server
//     process (where a server-side manager is registered), else they answer
//     not accepted;
//   - TNotifierChangementModeExclusif, TNotifierChangementVerrouModeExclusif:
//     the server tells its clients; they change the registered state holder.
// Every one of them raises kMsgPasDeGestionnaireModeExclusif when no holder
// is registered. Kinds and actions travel as Cardinals of which only the low
// byte is kept.

#include <cstdint>

#include "clientserver/orders/OrdresReseau.h"
#include "clientserver/session/ModeExclusif.h"

namespace kc {

// What the four share: the registered holder, or the internal error.
class TCommandeModeExclusif : public TCommandeReseau {
  KC_CLASSE(TCommandeModeExclusif, TCommandeReseau)

 public:
  using TCommandeReseau::TCommandeReseau;
  void Executer(Intf<IResultat>& resultat) override;

 protected:
  virtual void ExecuterSur(IManipulationEtatModeExclusif& etat) = 0;
};

// What the client's two requests share: the action asked and the server's
// answer, written after the result in the reply.
class TCommandeModeExclusifClient : public TCommandeModeExclusif {
  KC_CLASSE(TCommandeModeExclusifClient, TCommandeModeExclusif)

 public:
  using TCommandeModeExclusif::TCommandeModeExclusif;
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;

  TypeActionExclusive Action = AE_ChangementManuelMode;
  bool Accepte = false;
};

class TDemanderModeExclusif : public TCommandeModeExclusifClient {
  KC_CLASSE(TDemanderModeExclusif, TCommandeModeExclusifClient)

 public:
  using TCommandeModeExclusifClient::TCommandeModeExclusifClient;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;

 protected:
  void ExecuterSur(IManipulationEtatModeExclusif& etat) override;
};

class TLibererModeExclusif : public TCommandeModeExclusifClient {
  KC_CLASSE(TLibererModeExclusif, TCommandeModeExclusifClient)

 public:
  using TCommandeModeExclusifClient::TCommandeModeExclusifClient;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;

  bool ModificationsValidees = false;

 protected:
  void ExecuterSur(IManipulationEtatModeExclusif& etat) override;
};

class TNotifierChangementModeExclusif : public TCommandeModeExclusif {
  KC_CLASSE(TNotifierChangementModeExclusif, TCommandeModeExclusif)

 public:
  using TCommandeModeExclusif::TCommandeModeExclusif;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;

  TypeGenreProcess GenreProcess = GP_Inconnu;
  uint32_t IdentConnexion = 0;
  bool ModeExclusif = false;
  bool ModificationsValidees = false;
  TypeActionExclusive Action = AE_ChangementManuelMode;
  uint32_t IdentClientDemandeur = 0;
  uint32_t IdentUtilisateurDemandeur = 0;

 protected:
  void ExecuterSur(IManipulationEtatModeExclusif& etat) override;
};

class TNotifierChangementVerrouModeExclusif : public TCommandeModeExclusif {
  KC_CLASSE(TNotifierChangementVerrouModeExclusif, TCommandeModeExclusif)

 public:
  using TCommandeModeExclusif::TCommandeModeExclusif;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;

  TypeGenreProcess GenreProcess = GP_Inconnu;
  uint32_t IdentConnexion = 0;
  bool Verrou = false;

 protected:
  void ExecuterSur(IManipulationEtatModeExclusif& etat) override;
};

// Registers the four classes as receivable (can run again).
void InitialiserUnitesCommandesModeExclusif();

}  // namespace kc
