/*
 * Keeps the state of a server process run by systemd and turns its life cycle into notification
 * messages. Demarrer builds the one shared object and sends the first report, whose outcome
 * decides whether the later status methods send anything. The state then moves from starting to
 * running, stopping and stopped. A stop reason recorded along the way feeds both the status texts
 * and the process's exit status, so it must be signalled before those are produced.
 */
#include "app/ServiceNTNorvel.h"

#include <csignal>
#include <memory>

#include "app/LigneDeCommande.h"
#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/object/ClasseFinalisable.h"
#include "core/text/Format.h"
#include "platform/BouclePrincipale.h"
#include "platform/Systemd.h"

namespace kc {

namespace {

constinit TEtatSingleton<TServiceNTNorvel> gService(&TSingletonServiceNTNorvel::Finaliser);

// Sends a report once the first one reached systemd.
void Rapporter(TServiceNTNorvel& s, const std::string& etat) {
  if (s.FEnregistre) platform::NotifierSystemd(etat);
}

}  // namespace

TServiceNTNorvel::TServiceNTNorvel(std::string identifiantService, uint32_t estimationTempsArret)
    : FEstLance(TLigneDeCommande::ParametrePresentSansCasse("svc")),
      FIdentifiant(std::move(identifiantService)),
      FEstimationTempsArret(estimationTempsArret) {}

void TSingletonServiceNTNorvel::Demarrer(const std::string& identifiantService, uint32_t estimationTempsArret) {
  // Dropping an earlier object first means a repeated call starts again with no state, no stop
  // reason and FEnregistre false.
  gService.Liberer();
  gService.Installer(std::make_unique<TServiceNTNorvel>(identifiantService, estimationTempsArret));
  TServiceNTNorvel& s = *gService.Existant();
  // Outside service mode FEnregistre stays false, which turns the later status methods into
  // no-ops.
  if (!s.FEstLance) return;
  s.FEtat = TServiceNTNorvel::TEtat::DemarrageEnCours;
  const int r = platform::NotifierSystemd("STATUS=" + rs::ServiceNTNorvel_RS_StatutDemarrage());
  // The object stays installed when this throws, so CodeSortie can still answer from a stop reason
  // signalled afterwards.
  if (r < 0) throw Exception(rs::ServiceNTNorvel_RS_ErreurInitialisation());
  // Zero is not an error: the start goes on, but nothing further is reported.
  s.FEnregistre = r > 0;
  // The stop control: SIGTERM reports stopping before the loop quits.
  platform::TBouclePrincipale::Instance().SurSignalArret = [](int signal) {
    if (signal == SIGTERM) SetStatutArretEnCours(0);
  };
}

bool TSingletonServiceNTNorvel::EstLance() {
  if (const TServiceNTNorvel* s = gService.Existant()) return s->FEstLance;
  return TLigneDeCommande::ParametrePresentSansCasse("svc");
}

bool TSingletonServiceNTNorvel::EstInstalle() {
  const TServiceNTNorvel* s = gService.Existant();
  return s && TServiceControlManager::ServiceNTEstInstalle(s->FIdentifiant);
}

uint32_t TSingletonServiceNTNorvel::Etat() {
  const TServiceNTNorvel* s = gService.Existant();
  return s ? TServiceControlManager::EtatDuServiceNT(s->FIdentifiant) : 0;
}

void TSingletonServiceNTNorvel::SetStatutDemarre() {
  TServiceNTNorvel* s = gService.Existant();
  if (!s || !s->FEnregistre) return;
  // A start that completes after a stop was requested must not announce readiness over the
  // stopping state.
  if (s->FEtat == TServiceNTNorvel::TEtat::Arrete || s->FEtat == TServiceNTNorvel::TEtat::ArretEnCours) return;
  s->FEtat = TServiceNTNorvel::TEtat::Demarre;
  Rapporter(*s, "READY=1\nSTATUS=" + rs::ServiceNTNorvel_RS_StatutDemarre());
}

void TSingletonServiceNTNorvel::SetStatutArretEnCours(uint32_t attenteMs) {
  TServiceNTNorvel* s = gService.Existant();
  if (!s || !s->FEnregistre) return;
  if (s->FEtat == TServiceNTNorvel::TEtat::Arrete || s->FEtat == TServiceNTNorvel::TEtat::ArretEnCours) return;
  const uint32_t attente = attenteMs ? attenteMs : s->FEstimationTempsArret;
  s->FEtat = TServiceNTNorvel::TEtat::ArretEnCours;
  std::string etat = "STOPPING=1\nSTATUS=" +
                     Format(rs::ServiceNTNorvel_RS_StatutArretEnCours(),
                            {static_cast<int>(CodeSortieSpecifique(s->FRaisonArret))});
  // Milliseconds become microseconds, widened to 64 bits first: 5,000,000 ms gives 5,000,000,000,
  // which would overflow 32 bits. With neither an argument nor an estimate, the line is left out.
  if (attente) etat += "\nEXTEND_TIMEOUT_USEC=" + std::to_string(static_cast<uint64_t>(attente) * 1000);
  Rapporter(*s, etat);
}

void TSingletonServiceNTNorvel::SignalerRaisonArret(TypeRaisonArretServiceNT raison) {
  if (TServiceNTNorvel* s = gService.Existant()) s->FRaisonArret = raison;
}

void TSingletonServiceNTNorvel::SignalerFinApplicationAuServiceControlManager() {
  TServiceNTNorvel* s = gService.Existant();
  if (!s || !s->FEnregistre || s->FEtat == TServiceNTNorvel::TEtat::Arrete) return;
  s->FEtat = TServiceNTNorvel::TEtat::Arrete;
  Rapporter(*s, "STATUS=" + Format(rs::ServiceNTNorvel_RS_StatutArrete(),
                                   {static_cast<int>(CodeSortieSpecifique(s->FRaisonArret))}));
}

void TSingletonServiceNTNorvel::ResetParametresServiceNT() {
  // Only the identifier goes; the state, the stop reason and the reports keep working.
  if (TServiceNTNorvel* s = gService.Existant()) s->FIdentifiant.clear();
}

int TSingletonServiceNTNorvel::CodeSortie(int code) {
  const TServiceNTNorvel* s = gService.Existant();
  // Without a service object the caller's code passes through, so this must be asked before
  // Finaliser drops the object and its stop reason.
  if (!s || !s->FEstLance || s->FRaisonArret == RA_NonSpecifiee) return code;
  return CodeSortieProcessus(s->FRaisonArret);
}

const TServiceNTNorvel* TSingletonServiceNTNorvel::Service() { return gService.Existant(); }

void TSingletonServiceNTNorvel::Finaliser() {
  if (!gService.Existant()) return;
  // The last report reads the object's state and stop reason, so it has to precede the release.
  SignalerFinApplicationAuServiceControlManager();
  if (gService.Existant()->FEstLance) platform::TBouclePrincipale::Instance().SurSignalArret = nullptr;
  gService.Liberer();
}

}  // namespace kc
