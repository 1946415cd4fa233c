/*
 * Restarts a countdown on each arming, runs the action once it elapses, and sends the data server
 * the notice that the base is unloaded. The timer calls Tic, which stops it and then calls Lancer.
 */
#include "clientserver/orders/ActionDifferee.h"

#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "core/object/DictionnaireExtensions.h"

namespace kc {

TActionDifferee::TActionDifferee(uint32_t delai) : FTimer(std::chrono::milliseconds(delai), [this] { Tic(); }) {}

void TActionDifferee::ArmerLancement() {
  FTimer.SetActif(false);
  FTimer.SetActif(true);
}

void TActionDifferee::Tic() {
  // Stopped before Lancer, not after, so that an action which arms the next countdown itself does
  // not have it cancelled on return.
  FTimer.SetActif(false);
  Lancer();
}

void SignalerDechargementBase() {
  Intf<IGestionnaireInterlocuteurs> gestionnaire = TSingletonDictionnaireExtensions::Get<IGestionnaireInterlocuteurs>();
  Intf<IInterlocuteur> interlocuteur;
  // No data-server interlocutor: nothing can be told.
  if (!gestionnaire->TryGetInterlocuteur(1, interlocuteur)) return;
  TPossede<TCommandeSignalerDechargementBase> commande =
      CreerCommande<TCommandeSignalerDechargementBase>(Intf<IInterface>(interlocuteur.get()));
  Intf<IResultat> resultat;
  commande->Traiter(TComportementAsynchrone::Classe(), 0, resultat);
}

void InitialiserUnitesActionDifferee() {
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeSignalerDechargementBase>();
}

}  // namespace kc
