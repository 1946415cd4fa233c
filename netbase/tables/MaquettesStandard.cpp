// The default templates, made through the template services. This unit
// includes the services' header and not the templates' model header: both
// declare the option enumerations.
#include "app/langue/ChainesRessources.h"
#include "model/services/Maquettes_idl.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

namespace {
template <class I>
void CreerStandard(TBaseXi* base) {
  Intf<I> service = ServiceBase<I>(base);
  if (!service) return;
  try {
    uint32_t cree = 0;
    service->Creer(rs::NetMaquettes_RS_Standard(), cree);
    service->ModifierEstParDefaut(cree);
  } catch (const std::exception&) {
    // The base goes on without a default template of this kind.
  }
}
}  // namespace

void CreerMaquetteBulletinStandard(TBaseXi* base) { CreerStandard<IServiceMaquetteBulletin>(base); }
void CreerMaquetteReleveStandard(TBaseXi* base) { CreerStandard<IServiceMaquetteReleve>(base); }

}  // namespace kc
