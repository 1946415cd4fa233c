#pragma once
// What the two state machines of the web service (the server's and the
// launcher's) share: the step (ExecuterEtat, here Avancer), the window
// switch, and the actions on the states both act upon alike: 0 (suspend the
// search), 2 (disconnected from the controller: choose the road),
// 4 (controller found), 7 (controller link ready) and 20 (data server
// selected). Each mode's machine adds its own states in AgirSurEtat.
//
// The step: enter the next requested state; act on it when one was entered
// (and on states 8 and 30 at every step); answer false when a state was
// entered. Our reading of state 2: the first pending disconnection message
// is shown with the retry question first; No (7) requests state 0.
// Main thread only.

#include <cstdint>
#include <functional>

#include "app/parametres/ParametresReseau.h"
#include "clientserver/session/MachineEtatClients.h"
#include "clientserver/session/VerrouillageAdmin.h"

namespace kc {

// The windows of a web-service mode, as its state machine drives them; none
// is registered headless (the machine then does without). Codes: client
// window 1 shown enabled, 2 shown disabled, 0 left; identification dialog and
// server login dialog 0 hidden, 1 shown enabled, 2 shown disabled.
struct IFenetresMachineEtatServiceWeb : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{2778C8A7-BED8-46E7-95A9-FE6D0FE580F7}");
  virtual void AfficherFenetres(uint8_t fenetreClient, uint8_t identification, uint8_t loginServeur) = 0;
  // Closes the server login dialog with the result OK.
  virtual void FermerLoginServeur() = 0;
};

class TImplMachineEtatServiceWeb : public TImplMachineEtatClients {
 public:
  TImplMachineEtatServiceWeb(Intf<IGestionClientDonnees> clientDonnees, Intf<IGestionClientLicences> clientLicences,
                             Intf<IVerrouillageAdministrationAuthentification> verrou,
                             Intf<IGestionnaireLoginClient> login, Intf<IInformationsMachineAEtats> informations,
                             Intf<IUtilisateurConnecte> utilisateurConnecte);

  // Nothing while a send waits for its reply (its messages run the idle
  // steps): the step comes once the wait is over.
  bool Avancer() override;

  // The windows (null: none).
  void SetFenetres(Intf<IFenetresMachineEtatServiceWeb> fenetres) { FFenetres = std::move(fenetres); }
  // The current network parameters read by state 2; without them, or when
  // they are incomplete, state 2 requests state 0.
  void SetSourceParametresReseau(std::function<TParametresReseauClientKc*()> source) {
    FSourceParametresReseau = std::move(source);
  }
  const Intf<IUtilisateurConnecte>& UtilisateurConnecte() const { return FUtilisateurConnecte; }

 protected:
  // Acts on the state; false when this machine has nothing to do there.
  virtual bool AgirSurEtat(TypeEtatClient etat);
  // Runs after the action at every step (the server's tabs).
  virtual void ApresAction() {}
  // "The controller client answers its check": the servers' and profiles'
  // information could be asked.
  virtual bool VerifierClientControleur() { return DemanderInfosServeurs(); }

  void AfficherFenetres(uint8_t fenetreClient, uint8_t identification, uint8_t loginServeur);
  // Sends the login with the information's data-server and controller
  // credentials (values 0, 3 and 0).
  void EnvoyerLogin();
  // The user of the information's data-server login becomes the connected
  // user; the lock is opened and its countdown started.
  void ConnecterUtilisateurDuLogin();
  // The controller's client (data client) deactivated / activated; every
  // exception ignored.
  void DesactiverClient(TNvClient* client);
  void ActiverClient(TNvClient* client, TypeDefinitionProtocole protocole);
  TNvClient* ClientControleur() { return FClientLicences ? FClientLicences->GetClient() : nullptr; }
  TNvClient* ClientDonnees() { return FClientDonnees ? FClientDonnees->GetClient() : nullptr; }

  Intf<IUtilisateurConnecte> FUtilisateurConnecte;
  Intf<IFenetresMachineEtatServiceWeb> FFenetres;
  std::function<TParametresReseauClientKc*()> FSourceParametresReseau;

 private:
  void EtatDeconnecteDuControleur();
};

}  // namespace kc
