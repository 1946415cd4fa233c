#pragma once
// The notice an administration program receives when a server it is
// connected to stops for an update: counted.

#include "tools/AdministrationADistance.h"

namespace kc::essai {

class TNotifieurMiseAJourEssai : public TImplemente<TServiceInvocable, INotifieurCSMiseAJour> {
 public:
  TNotifieurMiseAJourEssai(TListeProxiesServicesInvocables* liste, int* arrets) : TImplemente(liste), FArrets(arrets) {}
  void SurArretPourMiseAJour() override { ++*FArrets; }

 protected:
  void DeclarerService() override { DeclarerServiceDe<INotifieurCSMiseAJour>(true); }

 private:
  int* FArrets;
};

}  // namespace kc::essai
