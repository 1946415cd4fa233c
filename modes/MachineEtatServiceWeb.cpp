/*
 * Drives the client states that the web service's machines share, from a lost controller link to
 * an open data-server link. Avancer enters a requested state and hands it to AgirSurEtat, which
 * shows the windows, switches the two network clients on or off and requests the following state
 * with Demander. Actions therefore chain through requests taken up by later steps, not through
 * direct calls. Losing the controller leads either to a new search, straight to the data server,
 * or to the suspended search. The login helpers are not called here; they are there for derived
 * machines.
 */
#include "modes/MachineEtatServiceWeb.h"

#include "app/MessagesSimples.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "clientserver/session/MessagesEvenementsReseau.h"
#include "core/object/DictionnaireExtensions.h"
#include "netbase/GestionBaseUtilisateurs.h"

namespace kc {

TImplMachineEtatServiceWeb::TImplMachineEtatServiceWeb(Intf<IGestionClientDonnees> clientDonnees,
                                                       Intf<IGestionClientLicences> clientLicences,
                                                       Intf<IVerrouillageAdministrationAuthentification> verrou,
                                                       Intf<IGestionnaireLoginClient> login,
                                                       Intf<IInformationsMachineAEtats> informations,
                                                       Intf<IUtilisateurConnecte> utilisateurConnecte)
    : TImplMachineEtatClients(std::move(clientDonnees), std::move(clientLicences), std::move(login),
                              std::move(informations), std::move(verrou)),
      FUtilisateurConnecte(std::move(utilisateurConnecte)) {}

// Returns true when the step entered no state and false when it entered one. The early exit during
// a wait also answers true, and leaves FEtat and ApresAction untouched.
bool TImplMachineEtatServiceWeb::Avancer() {
  // The messages of a send's wait for its reply run the idle steps too. A
  // step may send and wait itself, which the connection refuses while
  // another send waits (one reply slot): the step would fail and the machine
  // stay where it is (a reconnection checked during a change's wait never
  // logged in). It runs once no send waits.
  if (TSuiviEnvois::EnvoisEnAttente() > 0) return true;
  const bool entre = AvancerEtat();
  // FEtat is read after AvancerEtat, so the action applies to the state just entered. The two
  // named states are acted on again at each step while they last, so their actions must bear being
  // repeated.
  if (entre || FEtat == EHC_PretPourChargerProfil || FEtat == EHC_EnEdition) AgirSurEtat(FEtat);
  ApresAction();
  return !entre;
}

void TImplMachineEtatServiceWeb::AfficherFenetres(uint8_t fenetreClient, uint8_t identification,
                                                  uint8_t loginServeur) {
  if (FFenetres) FFenetres->AfficherFenetres(fenetreClient, identification, loginServeur);
}

// Both protocols are closed in one call, because ActiverClient may have opened this client with
// either of them. A null client is accepted, so callers can pass ClientControleur() or
// ClientDonnees() unchecked.
void TImplMachineEtatServiceWeb::DesactiverClient(TNvClient* client) {
  if (!client) return;
  try {
    TypeContexteDesactivation contexte;
    contexte.Init(TypeEnsembleProtocoles{UDP, TCP}, MDA_Aucun, true);
    client->Desactiver(contexte, false);
  } catch (const std::exception&) {
    // The network layer reports the link's state; the machine stays.
  }
}

// Opens one protocol only, the one the caller chose. A standard exception ends here, so a state
// requested before the call stays requested even when the activation fails.
void TImplMachineEtatServiceWeb::ActiverClient(TNvClient* client, TypeDefinitionProtocole protocole) {
  if (!client) return;
  try {
    TypeContexteActivation contexte;
    contexte.Init(TypeEnsembleProtocoles{protocole}, false, false);
    client->Activer(contexte, false);
  } catch (const std::exception&) {
    // As above: the network layer reports.
  }
}

void TImplMachineEtatServiceWeb::EnvoyerLogin() {
  if (!FLogin || !FInformations) return;
  FLogin->SeLoguer(FInformations->GetLogin(), FInformations->GetMotDePasse(), FInformations->GetLoginEtendu(),
                   FInformations->GetMotDePasseEtendu(), 0, static_cast<TypeStatutConnexion>(3), false);
}

// Without a users base the connected user becomes number 0. The lock is handled separately, so it
// is opened and its control started even when there is no connected user or no information.
void TImplMachineEtatServiceWeb::ConnecterUtilisateurDuLogin() {
  if (FUtilisateurConnecte && FInformations) {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    FUtilisateurConnecte->SetNumeroUtilisateur(
        utilisateurs ? utilisateurs->ChercherNumeroParLogin(FInformations->GetLogin()) : 0);
  }
  if (FVerrou) {
    FVerrou->SetVerrouille(false);
    FVerrou->ActiverControle(true);
  }
}

void TImplMachineEtatServiceWeb::EtatDeconnecteDuControleur() {
  Intf<IGestionMessagesEvenementsReseau> messages = TSingletonDictionnaireExtensions::TryGet<IGestionMessagesEvenementsReseau>();
  int32_t reponse = 0;
  // Only a question that was really shown and answered No stops here. Without a message manager,
  // or when the call returns false, the retry goes on as if accepted.
  if (messages && messages->AfficherMessageAvecQuestion(GM_Deconnexion, reponse) && reponse == mrNo) {
    Demander(EHC_SuspendreRechercheControleur);
    return;
  }
  AfficherFenetres(1, 0, 0);
  // The parameters are fetched again on each pass, so a change made since the last attempt counts.
  // The refusal tests come after them because the connection mode decides whose refusal matters:
  // the data client's in direct mode, the controller client's otherwise.
  TParametresReseauClientKc* parametres = FSourceParametresReseau ? FSourceParametresReseau() : nullptr;
  if (!parametres || !parametres->Verifier()) {
    Demander(EHC_SuspendreRechercheControleur);
  } else if (parametres->GetModeConnexion() == MC_Direct) {
    // Direct mode skips the controller: the data server counts as already selected, and the next
    // action opens the data link.
    if (FClientDonnees && FClientDonnees->GetAccesRefuse())
      Demander(EHC_SuspendreRechercheControleur);
    else
      Demander(EHC_ServeurSelectionne);
  } else if (FClientLicences && FClientLicences->GetAccesRefuse()) {
    Demander(EHC_SuspendreRechercheControleur);
  } else {
    // The controller client is opened with one protocol: UDP when the UDP search is enabled,
    // otherwise TCP.
    Demander(EHC_EnRechercheDuControleur);
    ActiverClient(ClientControleur(),
                  parametres->GetParametresConnexionAuServeur().GetRechercheUdpActivee() ? UDP : TCP);
  }
}

// Returning true means the state was handled here. The server machine calls this first and looks
// at its own cases only after a false, so a state added here would hide a case of the same name
// there.
bool TImplMachineEtatServiceWeb::AgirSurEtat(TypeEtatClient etat) {
  switch (etat) {
    case EHC_SuspendreRechercheControleur: {
      AfficherFenetres(1, 0, 0);
      Demander(EHC_RechercheControleurSuspendue);
      DesactiverClient(ClientControleur());
      DesactiverClient(ClientDonnees());
      if (Intf<IGestionMessagesEvenementsReseau> messages =
              TSingletonDictionnaireExtensions::TryGet<IGestionMessagesEvenementsReseau>())
        messages->AfficherMessage(GM_Deconnexion);
      return true;
    }
    case EHC_DeconnecteDuControleur:
      EtatDeconnecteDuControleur();
      return true;
    case EHC_ControleurTrouve:
      AfficherFenetres(1, 0, 0);
      return true;
    case EHC_ConnexionControleurPrete:
      AfficherFenetres(1, 0, 0);
      // The state is read again after the check, which runs other code. If the machine has left
      // this state meanwhile, no controller login is requested.
      if (VerifierClientControleur() && FEtat == EHC_ConnexionControleurPrete) Demander(EHC_ALoguerAuControleur);
      return true;
    case EHC_ServeurSelectionne:
      Demander(EHC_EnCoursDeConnexionAuServeur);
      AfficherFenetres(1, 0, 0);
      ActiverClient(ClientDonnees(), TCP);
      return true;
    default:
      return false;
  }
}

}  // namespace kc
