/*
 * Holds the session's current state and the queue of requested ones. Requests go through Demander,
 * which filters and queues them without touching the current state; ForcerChangementEtat alone
 * writes to the queue directly. AvancerEtat later moves the front entry into FEtat and has the
 * session windows refreshed. DemanderInfosServeurs is a separate helper that queries the servers
 * with idle processing off.
 */
#include "clientserver/session/MachineEtatClients.h"

#include "clientserver/session/GestionIdleClient.h"
#include "clientserver/transport/CommunicationIp.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/NiveauxTraces.h"
#include "core/text/Format.h"

namespace kc {

namespace {

// States that block other requests while at the front of the queue.
// EHC_RechercheControleurSuspendue is here but not in VideLaFile: it is appended like an ordinary
// state and starts blocking once it reaches the front.
bool EstEtatReinitialisation(TypeEtatClient etat) {
  return etat == EHC_SuspendreRechercheControleur || etat == EHC_RechercheControleurSuspendue ||
         etat == EHC_DeconnecteDuControleur || etat == EHC_DeconnecteDuServeur || etat == EHC_ADeloguer;
}

bool VideLaFile(TypeEtatClient etat) {
  return etat == EHC_SuspendreRechercheControleur || etat == EHC_DeconnecteDuControleur ||
         etat == EHC_DeconnecteDuServeur || etat == EHC_ADeloguer;
}

}  // namespace

TImplMachineEtatClients::TImplMachineEtatClients(Intf<IGestionClientDonnees> clientDonnees,
                                                 Intf<IGestionClientLicences> clientLicences,
                                                 Intf<IGestionnaireLoginClient> login,
                                                 Intf<IInformationsMachineAEtats> informations,
                                                 Intf<IVerrouillageAdministrationAuthentification> verrou)
    : TImplemente(true),
      FClientDonnees(std::move(clientDonnees)),
      FClientLicences(std::move(clientLicences)),
      FLogin(std::move(login)),
      FInformations(std::move(informations)),
      FVerrou(std::move(verrou)) {
  const std::string fichier = CheminFichierTraceDebug("Etats.traces");
  if (!fichier.empty()) {
    FTrace = std::make_unique<TTraceSimple>(kNomTraceEtatsClient, fichier, false, 1, false);
    FTrace->Activer(LireNiveauTrace(kNomTraceEtatsClient));
  }
  Tracer("Traces des changements d'état :");
}

TImplMachineEtatClients::~TImplMachineEtatClients() {
  // Freed already when the process-wide list of traces was (end of program).
  if (FTrace && !TTraceSimple::Inscrite(FTrace.get())) (void)FTrace.release();
}

void TImplMachineEtatClients::Tracer(const std::string& ligne) {
  if (FTrace) FTrace->Tracer(ligne, 1);
}

// Relies on the numeric order of the enumeration: a value inserted within either range would count
// as logged in. EHC_ADeloguer is included, as the logout is still to be done.
bool TImplMachineEtatClients::EstLogue() {
  return (FEtat >= EHC_LoginControleurAccepte && FEtat <= EHC_ADeloguer) ||
         (FEtat >= EHC_Logue && FEtat <= EHC_EnEdition);
}

// Bypasses Demander, which would ignore a request for the current state with an empty queue. If
// states are already queued, a change is coming anyway and nothing is added.
void TImplMachineEtatClients::ForcerChangementEtat() {
  Tracer("ForcerChangementEtatClient ()");
  if (FFile.empty()) FFile.push_back(FEtat);
}

void TImplMachineEtatClients::Demander(TypeEtatClient etat) {
  if ((FFile.empty() && FEtat == etat) || (!FFile.empty() && FFile.back() == etat)) return;
  Tracer(Format("Demande de passage à %s", {StrEtatClient(etat)}));
  // For example, with [EHC_ServeurSelectionne] queued, EHC_ADeloguer replaces it; EHC_Logue is
  // then dropped, and EHC_SuspendreRechercheControleur replaces EHC_ADeloguer. A dropped request
  // is still traced, followed by the unchanged list.
  if (!FFile.empty() && EstEtatReinitialisation(FFile.front()) && etat != EHC_SuspendreRechercheControleur) {
    // A pending reset is only overridden by state 0.
  } else if (VideLaFile(etat)) {
    FFile.assign(1, etat);
  } else {
    FFile.push_back(etat);
  }
  Tracer(Format("Liste des états transitoires : %s", {NomsEtatsClient(FFile)}));
}

void TImplMachineEtatClients::DemanderLoginSaisi(TypeStatutConnexion statut) {
  // Stored before the request, so the status is in place when the state is entered.
  if (FInformations) FInformations->SetStatutDemande(statut);
  Demander(EHC_LoginSaisi);
}

void TImplMachineEtatClients::DemanderReconnexionEtRelogin() {
  Demander(EHC_ConnecteAuServeur);
  FLoginAutomatique = true;
  FReloguerEnAttente = true;
}

bool TImplMachineEtatClients::AvancerEtat() {
  if (FFile.empty()) return false;
  const TypeEtatClient suivant = FFile.front();
  Tracer(Format("Passage de %s à %s", {StrEtatClient(FEtat), StrEtatClient(suivant)}));
  // State and queue are updated before the windows refresh, so code called from there reads the
  // new state. With no window service registered, the refresh is skipped.
  FEtat = suivant;
  FFile.erase(FFile.begin());
  Tracer(Format("Liste des états transitoires : %s", {NomsEtatsClient(FFile)}));
  Intf<IFenetresSessionClient> fenetres;
  if (TSingletonDictionnaireExtensions::TryGet(fenetres) && fenetres) fenetres->RafraichirEtatClient();
  return true;
}

bool TImplMachineEtatClients::DemanderInfosServeurs() {
  Intf<IGestionIdleClient> idle;
  if (!TSingletonDictionnaireExtensions::TryGet(idle)) idle = nullptr;
  // Keeps the idle processing from advancing the states during the call. Declared outside the try
  // block, the guard also covers the paths where the call raises.
  struct TIdleCoupe {
    IGestionIdleClient* idle;
    bool avant = false;
    explicit TIdleCoupe(IGestionIdleClient* i) : idle(i) {
      if (idle) avant = idle->Activer(false);
    }
    ~TIdleCoupe() {
      if (idle) idle->Activer(true);
    }
  } coupe(idle.get());
  try {
    TNvClient* controleur = FClientLicences ? FClientLicences->GetClient() : nullptr;
    // The data client is taken without checking its link; a missing client or TCP part gives false
    // below.
    TNvClient* client = controleur && controleur->TcpActif() ? controleur
                        : FClientDonnees                     ? FClientDonnees->GetClient()
                                                             : nullptr;
    if (!client || !client->ClientTcp()) return false;
    return client->ClientTcp()->DemanderInfosProfilsServeurs();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace kc
