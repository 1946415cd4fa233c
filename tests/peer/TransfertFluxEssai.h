#pragma once
// A data client connected to the loopback data server, whose hooks play the
// stream-transfer commands with a stream manager of the test, and the
// client-side transfer service and manager registered.

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ServiceTransfertFlux.h"
#include "core/InitialisationCore.h"
#include "netbase/Commandes.h"
#include "peer/OrdreEchoBouclage.h"
#include "peer/TransfertFluxBouclage.h"
#include "tests/peer/ClientDonneesConnecteEssai.h"

namespace kc::essai {

struct TTransfertConnecte {
  // False when the link does not come up.
  bool Demarrer() {
    InitialiserUnitesCore();
    InitialiserUnitesNetBase();
    InitialiserUnitesClientServeur();
    InitialiserUnitesBouclage();
    if (!lien.Demarrer()) return false;
    // A test run before may have ended the main loop: the synchronous waits
    // of the transfers need it running.
    platform::TBouclePrincipale::Instance().Reprendre();
    gestionnaire = Intf<TGestionnaireTransfertFluxBouclage>(Nouveau<TGestionnaireTransfertFluxBouclage>());
    DefinirCrochetsTransfertFlux(lien.serveur, gestionnaire.get());
    InscrireTransfertFlux();
    return true;
  }
  void Arreter() {
    DesinscrireTransfertFlux();
    lien.Arreter();
  }

  TClientDonneesConnecte lien;
  Intf<TGestionnaireTransfertFluxBouclage> gestionnaire;
};

}  // namespace kc::essai
