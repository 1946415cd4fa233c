/*
 * Times one activity run on the loop clock: activation sets the start and last-activity stamps
 * together, marks move the second, and the test may end the run.
 */
#include "clientserver/session/InformationsMachineAEtats.h"

#include "clientserver/session/VerrouillageAdmin.h"

namespace kc {

namespace {
constexpr double kMinutesParJour = 1440.0;
}

void TInformationsMachineAEtats::SetActif(bool actif) {
  FActif = actif;
  if (!actif) return;
  FDebutActivite = MaintenantBoucle();
  FDerniereActivite = FDebutActivite;
}

void TInformationsMachineAEtats::MarquerActivite() {
  if (FActif) FDerniereActivite = MaintenantBoucle();
}

bool TInformationsMachineAEtats::TesterActivite(bool parDureeActivite, double delai, double dureeMax) {
  if (!FActif) return false;
  const double maintenant = MaintenantBoucle().Valeur();
  if (dureeMax > 0 && (maintenant - FDebutActivite.Valeur()) * kMinutesParJour > dureeMax) {
    SetActif(false);
    return false;
  }
  const double inactif = (maintenant - FDerniereActivite.Valeur()) * kMinutesParJour;
  const double duree = (FDerniereActivite.Valeur() - FDebutActivite.Valeur()) * kMinutesParJour;
  // Start at minute 0, mark at 10, test at 14: duree is 10, inactif 4, so a delay of 5 gives
  // false. Until a later mark, duree is 0 and the answer is true.
  if (duree > 0 && ((delai > 0 && !parDureeActivite && inactif < delai) || (parDureeActivite && inactif < duree)))
    return false;
  return true;
}

}  // namespace kc
