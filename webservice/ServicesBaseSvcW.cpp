// The changes the operations ask of the published base, through its
// business services (kept apart from the tables' headers: the service
// interfaces declare some enumerations of their own).
#include "core/object/Interface.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/services/Parametres_idl.h"
#include "model/services/Ponderations_idl.h"
#include "webservice/RacineSvcWBaseXiKC.h"

namespace kc {

bool ModifierDeviseCoutHoraireParService(TBaseXiKC& base, TypeDevise devise) {
  Intf<IServiceParametresConfiguration> service;
  if (!GetServiceDeBase(&base, service)) return false;
  service->ModifierDeviseCoutHoraire(devise);
  return true;
}

uint32_t CreerCoutHoraireParService(TBaseXiKC& base, double montant) {
  Intf<IServiceCoutHoraire> service;
  if (!GetServiceDeBase(&base, service)) return 0;
  uint32_t numero = 0;
  service->Creer(montant, numero);
  return numero;
}

}  // namespace kc
