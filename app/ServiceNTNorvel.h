#pragma once
// The service side of the running server under systemd (a Type=notify unit).
// The process runs as a service when its command line carries the switch
// "svc" (dash or slash, any case). Status reports go through sd_notify:
//   - Demarrer: "STATUS=Démarrage en cours" (a failure to send raises
//     "Erreur d'initialisation du service.");
//   - SetStatutDemarre: "READY=1" with a STATUS text;
//   - SetStatutArretEnCours, and SIGTERM before the quit request:
//     "STOPPING=1" with "EXTEND_TIMEOUT_USEC" of the hint, once;
//   - SignalerFinApplicationAuServiceControlManager: the last STATUS text,
//     with the stop reason's service-specific code.
// Without $NOTIFY_SOCKET nothing is sent and nothing fails. Once stopping
// or stopped has been reported, neither running nor a second stopping is.
// The process's exit status follows the stop reason (CodeSortieProcessus).
// Class operations only; main thread only.

#include <cstdint>
#include <string>

#include "app/ServiceControlManager.h"

namespace kc {

class TServiceNTNorvel {
 public:
  enum class TEtat : uint8_t { Aucun, DemarrageEnCours, Demarre, ArretEnCours, Arrete };

  TServiceNTNorvel(std::string identifiantService, uint32_t estimationTempsArret);

  bool FEstLance = false;
  // The unit's identifier (the first value of the service parameters).
  std::string FIdentifiant;
  TEtat FEtat = TEtat::Aucun;
  // The first report reached systemd: later reports are sent.
  bool FEnregistre = false;
  TypeRaisonArretServiceNT FRaisonArret = RA_NonSpecifiee;
  uint32_t FEstimationTempsArret = 0;
};

class TSingletonServiceNTNorvel {
 public:
  // Creates the service object; when the process runs as a service, reports
  // the start and has SIGTERM report stopping. Raises Exception when the
  // first report could not be sent.
  static void Demarrer(const std::string& identifiantService, uint32_t estimationTempsArret);
  // The service object's flag, or before it exists the switch "svc".
  static bool EstLance();
  static bool EstInstalle();
  static uint32_t Etat();
  static void SetStatutDemarre();
  // 0: the stop estimate given to Demarrer.
  static void SetStatutArretEnCours(uint32_t attenteMs);
  static void SignalerRaisonArret(TypeRaisonArretServiceNT raison);
  static void SignalerFinApplicationAuServiceControlManager();
  static void ResetParametresServiceNT();
  // The exit status of the process: the stop reason's when the process ran
  // as a service and a reason was given, else `code`.
  static int CodeSortie(int code);
  // The service object, or null.
  static const TServiceNTNorvel* Service();
  // Reports the end, then drops the service object (the end of the program).
  static void Finaliser();
};

}  // namespace kc
