#include "clientserver/InitialisationClientServeur.h"

#include "app/ErreursActivationDesactivationServeur.h"
#include "clientserver/orders/ActionDifferee.h"
#include "clientserver/orders/CommandesTransfertFlux.h"
#include "clientserver/orders/GestionDonneesAnnexesBase.h"
#include "clientserver/orders/NotificationsReseau.h"
#include "clientserver/orders/OrdresBaseUtilisateurs.h"
#include "clientserver/orders/OrdresReseau.h"
#include "clientserver/orders/ProxiesServices.h"
#include "clientserver/orders/ReceptionOrdres.h"
#include "clientserver/session/CommandesLogin.h"
#include "clientserver/session/CommandesModeExclusif.h"

namespace kc {

void InitialiserUnitesClientServeur() {
  InitialiserUnitesOrdresReseau();
  InitialiserUnitesProxiesServices();
  InitialiserUnitesGestionDonneesAnnexesBase();
  InitialiserUnitesActionDifferee();
  InitialiserUnitesOrdresBaseUtilisateurs();
  InitialiserUnitesCommandesLogin();
  InitialiserUnitesCommandesModeExclusif();
  InitialiserUnitesNotificationsReseau();
  InitialiserUnitesCommandesTransfertFlux();
  // What a data server answers to a change of its service state.
  DeclarerErreursActivationDesactivationServeur();
  // The orders a server may send to this process.
  DeclarerOrdreRecevable<TOrdreInvocationService>();
}

}  // namespace kc
