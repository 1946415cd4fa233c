/*
 * Gives a new display its activation check, taken once at construction from the work group at the
 * top of its tree; a display whose top object is no work group gets none.
 */
#include "ui/widgets/navigation/AffichageKC.h"

namespace kc::ui {

TNvAffichage::TNvAffichage(TAffichages* AAffichages, const std::string& AID) : TAffichageCommun(AAffichages, AID) {
  auto* groupe = dynamic_cast<TGroupeDeTravail*>(Racine());
  if (!groupe) return;
  if (auto* groupes = dynamic_cast<TGroupesDeTravail*>(groupe->Collection()))
    OnDemandeActivation = TypeSurDemandeActivation(groupes, &TGroupesDeTravail::DemanderActivation);
  else
    OnDemandeActivation = groupe->OnDemandeActivation;
}

int32_t TNvAffichage::Notifier(int32_t AValeur, INotifiableAffichage* ACible) {
  return ACible ? ACible->Notification(true, AValeur) : 0;
}

}  // namespace kc::ui
