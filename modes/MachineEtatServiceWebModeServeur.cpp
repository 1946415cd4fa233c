/*
 * Takes the web service from controller login to a running publication, with or without a user at
 * the screen. After the shared machine has had its turn, AgirSurEtat handles the login, launch,
 * download and start states, each action requesting the next state. LancerServeurPublie is the
 * gate in the middle: it finds the planning by the context's name, checks its data server and this
 * machine, and records the launch before any data-server login. FLoginAutomatique and
 * FReloguerEnAttente decide whether logins wait for input. A timer watches the connection attempt
 * and restarts it from the disconnected state.
 */
#include "modes/MachineEtatServiceWebModeServeur.h"

#include <algorithm>

#include "app/Application.h"
#include "app/MessagesSimples.h"
#include "modes/ApplicationKC.h"
#include "modes/ParametresServiceWeb.h"
#include "modes/PlanningsPubliesUtilisateurs.h"
#include "app/parametres/ParametresConnexion.h"
#include "clientserver/session/GestionIdleClient.h"
#include "clientserver/transport/AdressesIp.h"
#include "modes/Recensement.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "platform/BouclePrincipale.h"
#include "platform/Memoire.h"

namespace kc {

namespace {

using modes::Extension;

// Compares text only and resolves nothing. It is needed because AdressesMachine leaves loopback
// out, so a loopback listen address would otherwise look foreign to this machine.
bool EstBouclage(const std::string& adresse) {
  return adresse.rfind("127.", 0) == 0 || adresse == "::1" || adresse == "localhost";
}

}  // namespace

TImplMachineEtatServiceWebModeServeur::TImplMachineEtatServiceWebModeServeur(
    Intf<IGestionClientDonnees> clientDonnees, Intf<IGestionClientLicences> clientLicences,
    Intf<IVerrouillageAdministrationAuthentification> verrou, Intf<IGestionnaireLoginClient> login,
    Intf<IInformationsMachineAEtats> informations, Intf<IUtilisateurConnecte> utilisateurConnecte)
    : TImplMachineEtatServiceWeb(std::move(clientDonnees), std::move(clientLicences), std::move(verrou),
                                 std::move(login), std::move(informations), std::move(utilisateurConnecte)),
      NomMachine([] { return NomMachineComplet(); }),
      AdressesMachine([] { return AdressesIpLocales(); }),
      ArretCritique([](const std::string& titre, const std::string& message) {
        TApplicationKC::GetApplicationKC().AfficherErreurCritiqueEtTerminerApplication(titre, message);
      }),
      LienDonneesConnecte([this] {
        // Reads the client at each call, since it can be null; no client or no TCP channel counts
        // as not connected.
        TNvClient* client = ClientDonnees();
        return client && client->ClientTcp() && client->ClientTcp()->Connecte();
      }) {
  // The lambda reads AdressesMachine when it is called, not now, so a function assigned after
  // construction is the one used for the launch. It captures this, as LienDonneesConnecte does, so
  // neither may be called once the machine is gone.
  FPlannings = NouvelleInterface<IPlanningsPublies, TPlanningsPubliesUtilisateurs>(
      [this] { return AdressesMachine ? AdressesMachine() : std::vector<std::string>{}; });
}

// The timer's callback holds this, so a pending timer must not outlive the machine.
TImplMachineEtatServiceWebModeServeur::~TImplMachineEtatServiceWebModeServeur() { AnnulerNouvelleTentative(); }

// Cancelling first keeps at most one timer pending, and entering the state again restarts the full
// delay.
void TImplMachineEtatServiceWebModeServeur::ArmerNouvelleTentative() {
  AnnulerNouvelleTentative();
  FMinuterieTentative = platform::TBouclePrincipale::Instance().AjouterMinuterie(
      kDelaiNouvelleTentative, [this] { NouvelleTentative(); }, false);
}

// Zero means that no timer is pending, which makes repeated calls harmless.
void TImplMachineEtatServiceWebModeServeur::AnnulerNouvelleTentative() {
  if (FMinuterieTentative) platform::TBouclePrincipale::Instance().SupprimerMinuterie(FMinuterieTentative);
  FMinuterieTentative = 0;
}

void TImplMachineEtatServiceWebModeServeur::NouvelleTentative() {
  // The timer has fired, so its number is forgotten at once; a later cancel must not try to remove
  // it.
  FMinuterieTentative = 0;
  // Only an attempt still under way and not connected: a connection that
  // came up has moved the machine on, and one refused went through state 0.
  if (FEtat != EHC_EnCoursDeConnexionAuServeur || !FFile.empty()) return;
  if (LienDonneesConnecte && LienDonneesConnecte()) return;
  // The old link is closed before the new pass, which will activate the same client again. In
  // direct mode, an attempt begun at second 0 and still unconnected at second 10 goes back through
  // disconnected and server selected to connecting, where the timer is armed for another 10
  // seconds.
  DesactiverClient(ClientDonnees());
  Demander(EHC_DeconnecteDuControleur);
}

bool TImplMachineEtatServiceWebModeServeur::AgirSurEtat(TypeEtatClient etat) {
  // Any state acted on other than the connection attempt ends the watch, so the timer cannot
  // disturb a machine that has moved on.
  if (etat == EHC_EnCoursDeConnexionAuServeur)
    ArmerNouvelleTentative();
  else
    AnnulerNouvelleTentative();
  if (TImplMachineEtatServiceWeb::AgirSurEtat(etat)) return true;
  switch (etat) {
    case EHC_PretPourChargerProfil:
      AfficherFenetres(1, 0, 0);
      if (auto f = Extension<IFenetresServeur>()) f->SelectionnerOngletPublication();
      // This state is acted on at each step, so Connecter is called again as long as the machine
      // stays here with a planning set. An empty planning leads out through the logged-out state.
      if (!GetPlanning().empty()) {
        if (auto p = Extension<IFenetrePrincipaleServiceWeb>()) p->Connecter(GetPlanning());
      } else {
        Demander(EHC_DelogueDuControleur);
      }
      return true;
    case EHC_ALoguerAuControleur:
      // Without an automatic flag the machine stops at the entry state, with the client window
      // disabled and the server login shown, until something else requests the next state. After
      // one accepted controller login FLoginAutomatique is set, and later passes go straight
      // through.
      if (ProgressionAutomatique()) {
        Demander(EHC_LoginControleurSaisi);
        if (FInformations) FInformations->SetModeDeLogin(9);
        AfficherFenetres(1, 0, 0);
      } else {
        Demander(EHC_EnCoursDeSaisieDuLoginControleur);
        AfficherFenetres(2, 0, 1);
      }
      return true;
    case EHC_LoginControleurSaisi:
      // The in-progress state is requested before the login is sent, so it does not depend on the
      // outcome of EnvoyerLogin.
      Demander(EHC_EnCoursDeLoginAuControleur);
      AfficherFenetres(2, 0, 0);
      EnvoyerLogin();
      return true;
    case EHC_LoginControleurAccepte:
      AfficherFenetres(1, 0, 0);
      // No user is connected yet at this stage: the number stays 0 until ChargerBase looks up the
      // data-server login.
      if (FUtilisateurConnecte) FUtilisateurConnecte->SetNumeroUtilisateur(0);
      if (FVerrou) {
        FVerrou->SetVerrouille(false);
        FVerrou->ActiverControle(true);
      }
      Demander(EHC_LogueAuControleur);
      if (FFenetres) FFenetres->FermerLoginServeur();
      FLoginAutomatique = true;
      return true;
    case EHC_LogueAuControleur:
      Demander(EHC_PretPourChargerProfil);
      return true;
    case EHC_ConnexionServeurPrete:
      // Requested before the launch checks, so that LancerServeurPublie can add the login-entered
      // state behind it when progress is automatic.
      Demander(EHC_EnCoursDeSaisieDuLogin);
      LancerServeurPublie();
      return true;
    case EHC_LoginSaisi:
      AfficherFenetres(2, 2, 0);
      Demander(EHC_EnCoursDeLogin);
      // The flag serves once: it is cleared before Reloguer, which replaces the sending of the
      // stored credentials.
      if (FReloguerEnAttente) {
        FReloguerEnAttente = false;
        if (FLogin) FLogin->Reloguer(false);
      } else {
        EnvoyerLogin();
      }
      return true;
    case EHC_Logue:
      ChargerBase();
      return true;
    case EHC_BaseChargee: {
      // The download's transient memory (image, work buffers, the previous
      // base) goes back to the system: it would stay resident otherwise.
      platform::RendreMemoireLibre();
      Intf<IGestionParametresServiceWeb> parametres = Extension<IGestionParametresServiceWeb>();
      // Without automatic publication the machine rests in this state with the client window
      // enabled. With it, the editing state is requested before the start, so a start that ends in
      // a message still leads there.
      if (parametres && parametres->GetPublicationAutomatique()) {
        AfficherFenetres(2, 0, 0);
        Demander(EHC_EnEdition);
        DemarrerServiceWeb();
      } else {
        AfficherFenetres(1, 0, 0);
      }
      return true;
    }
    case EHC_EnEdition:
      AfficherFenetres(1, 0, 0);
      return true;
    default:
      return false;
  }
}

// Idle processing is switched off during the start, and the value returned by the first Activer is
// put back afterwards. An Exception is turned into a message so that this last call is still
// reached.
void TImplMachineEtatServiceWebModeServeur::DemarrerServiceWeb() {
  Intf<IGestionIdleClient> idle = Extension<IGestionIdleClient>();
  const bool actif = idle ? idle->Activer(false) : false;
  try {
    if (auto p = Extension<IFenetrePrincipaleServiceWeb>()) p->DemarrerServiceWeb();
  } catch (const Exception& e) {
    AfficherMessageAvecDelai(e.Message(), "", 10000, kmInformation, kbOk, 0, 0);
  }
  if (idle) idle->Activer(actif);
}

void TImplMachineEtatServiceWebModeServeur::ApresAction() {
  Intf<IFenetresServeur> f = Extension<IFenetresServeur>();
  if (!f || !f->OngletsExistent()) return;
  const bool publication = FEtat == EHC_BaseChargee || FEtat == EHC_EnEdition;
  // This runs at every step, so the tab is touched only when its state really changes.
  if (publication == f->OngletPublicationActif()) return;
  f->SetOngletPublicationActif(publication);
  if (!f->FenetreClientOccupee()) f->RedessinerOnglets();
}

void TImplMachineEtatServiceWebModeServeur::Arreter(const std::string& titre, const std::string& message) {
  if (ArretCritique) ArretCritique(titre, message);
}

// The order matters: the planning must be found before it can be checked, and LancerSurCePoste
// comes last because it records the launch. Each failure returns through Arreter without
// requesting a login, so if ArretCritique returns, the machine does not go on to the data server.
void TImplMachineEtatServiceWebModeServeur::LancerServeurPublie() {
  if (!VerifierClientControleur()) return;
  TNvClient* donnees = ClientDonnees();
  SetIdentServeurDonneesCourant(donnees ? donnees->GetIdentServeurDonnees() : 0);
  Intf<IContexteExecution> contexte = Extension<IContexteExecution>();
  const std::string guid = contexte ? contexte->GetNom() : std::string();
  if (guid.empty()) return Arreter(kTitreLancementImpossible, "Les paramètres d'accès sont incomplets.");
  // A missing FPlannings gives 0 as well and stops on the next line, which is why the code below
  // can use the pointer directly.
  const uint32_t planning = FPlannings ? FPlannings->ChercherParGUID(guid) : 0;
  if (!planning) return Arreter(kTitreLancementImpossible, "Ce dernier n'existe plus sur le contrôleur.");
  std::string titre, message;
  if (!VerifierServeurSecondaire(planning, titre, message)) return Arreter(titre, message);
  if (!VerifierPosteServeurSecondaire(planning, titre, message)) return Arreter(titre, message);
  if (!LancerServeurSecondaireSurCePoste(planning, NomMachine ? NomMachine() : std::string())) {
    TypeServeurSecondaire record;
    FPlannings->Lire(planning, record);
    return Arreter(kTitreLancementImpossible, Format("%s a déjà été lancé.", {record.NomPublie}));
  }
  if (ProgressionAutomatique()) {
    Demander(EHC_LoginSaisi);
    if (FInformations) FInformations->SetModeDeLogin(9);
    AfficherFenetres(1, 0, 0);
  } else {
    AfficherFenetres(2, 1, 0);
  }
  SetIdentServeurDonneesCourant(donnees ? donnees->GetIdentServeurDonnees() : 0);
}

bool TImplMachineEtatServiceWebModeServeur::VerifierServeurSecondaire(uint32_t planning, std::string& titre,
                                                                     std::string& message) {
  TypeServeurSecondaire record;
  // The title is set first and cleared only on success, so each refusal carries both a title and a
  // message.
  titre = kTitreLancementImpossible;
  if (!FPlannings || !FPlannings->Lire(planning, record)) {
    message = "Ce dernier n'existe plus sur le contrôleur.";
    return false;
  }
  // If the current server cannot be read, 0 stands in for it. A planning recorded on server 3 is
  // then refused, since 3 differs from 0.
  uint32_t courant = 0;
  try {
    courant = ServeurDonneesCourant();
  } catch (const std::exception&) {
  }
  if (record.NumeroServeurDonnees != courant) {
    message = "Vous n'êtes pas connecté au bon planning.";
    return false;
  }
  titre.clear();
  return true;
}

bool TImplMachineEtatServiceWebModeServeur::VerifierPosteServeurSecondaire(uint32_t planning, std::string& titre,
                                                                          std::string& message) {
  // Both texts stay empty on every path here: a refusal follows a question already put to the
  // user, so the caller stops without a further explanation.
  titre.clear();
  message.clear();
  TypeServeurSecondaire record;
  if (!FPlannings || !FPlannings->Lire(planning, record)) return false;
  const TypeParametresPublication& p = record.ParametresPublication;
  const std::string machine = NomMachine ? NomMachine() : std::string();
  const std::vector<std::string> adresses = AdressesMachine ? AdressesMachine() : std::vector<std::string>{};
  auto estDeCePoste = [&](const std::string& a) {
    return std::find(adresses.begin(), adresses.end(), a) != adresses.end();
  };
  const bool changementNom = !p.NomMachineLocal.empty() && p.NomMachineLocal != machine;
  // One common address is enough. With A and B recorded, a machine having B and C is unchanged,
  // while a machine having only C is a change. An empty recorded name or list means nothing is
  // tied to a machine yet, so nothing is asked.
  const bool changementAdresse =
      !p.AdressesIPLocale.empty() && std::none_of(p.AdressesIPLocale.begin(), p.AdressesIPLocale.end(), estDeCePoste);
  if (changementNom || changementAdresse) {
    std::string question =
        changementNom && changementAdresse
            ? "Le lancement depuis ce poste aura pour effet de réinitialiser le nom et l'adresse IP du poste associé."
        : changementNom ? "Le lancement depuis ce poste aura pour effet de réinitialiser le nom du poste associé."
                        : "Le lancement depuis ce poste aura pour effet de réinitialiser l'adresse IP du poste associé.";
    if (MessageConfirmation(question + "\r\n" + "Confirmez-vous le lancement ?", "") != mrYes) return false;
    try {
      FPlannings->ReinitialiserPoste(planning);
    } catch (const std::exception&) {
    }
  }
  // This still refers to the record read at the top: the reset above does not alter the local
  // copy, so the listen address is judged as it was before.
  const std::string& ecoute = p.AdresseIPEcoute;
  if (ecoute.empty() || estDeCePoste(ecoute) || EstBouclage(ecoute)) return true;
  // With two or more addresses the user has to choose one. With one or none there is no choice to
  // offer, and the only way on is to clear the listen address.
  if (adresses.size() > 1) {
    TFrameConfigAdresseEcoute cadre(
        "L'adresse IP d'écoute définie pour cet KALEIDOCHRONE Service Web n'est pas disponible depuis ce "
        "poste.\r\nChoisissez une adresse d'écoute valide pour ce poste avant de confirmer le lancement.",
        adresses);
    Intf<IFenetresServeur> f = Extension<IFenetresServeur>();
    // Unseen, the question answers No.
    if (!f || f->ConfirmerAvecCadre(cadre) != mrYes) return false;
    try {
      FPlannings->ModifierAdresseEcoute(planning, cadre.Resultat());
    } catch (const std::exception&) {
    }
    return true;
  }
  if (MessageConfirmation(Format("Impossible d'écouter sur l'adresse IP %s (elle ne correspond pas à ce poste).",
                                 {ecoute}) +
                              "\r\n" + "Confirmez-vous le lancement en réinitialisant cette adresse ?",
                          "") != mrYes)
    return false;
  try {
    // The empty address is what the test above accepts without a question, so once stored it no
    // longer ties the planning to a given machine.
    FPlannings->ModifierAdresseEcoute(planning, "");
  } catch (const std::exception&) {
  }
  return true;
}

// A missing interface, a refusal and a standard exception all come back as false, so the caller
// has one failure to handle.
bool TImplMachineEtatServiceWebModeServeur::LancerServeurSecondaireSurCePoste(uint32_t planning,
                                                                             const std::string& machine) {
  try {
    return FPlannings && FPlannings->LancerSurCePoste(planning, machine);
  } catch (const std::exception&) {
    return false;
  }
}

void TImplMachineEtatServiceWebModeServeur::ChargerBase() {
  AfficherFenetres(2, 0, 0);
  ConnecterUtilisateurDuLogin();
  // For a renewed login the base is kept: the loaded state is requested directly, with no opening
  // and no download.
  if (FReloguerEnAttente) {
    FReloguerEnAttente = false;
    Demander(EHC_BaseChargee);
    return;
  }
  FLoginAutomatique = true;
  if (auto p = Extension<IFenetrePrincipaleServiceWeb>(); p && FInformations)
    p->SetIdentifiants(FInformations->GetLogin(), FInformations->GetMotDePasse());
  // The loading state is requested before the base is opened and the download handed over, so it
  // precedes any state requested during them. Without an opening function, ChargerBase of the data
  // client receives a null base.
  Demander(EHC_EnCoursDeChargementBase);
  TNetBase* base = FOuvrirBase ? FOuvrirBase() : nullptr;
  if (FClientDonnees) FClientDonnees->ChargerBase(base, FTelecharger);
}

}  // namespace kc
