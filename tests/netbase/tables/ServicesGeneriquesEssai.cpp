// The interfaces of the generic recording services.
#include "tests/netbase/tables/ServicesGeneriquesEssai.h"

#include "model/services/Maquettes_idl.h"
#include "model/services/Ressource_idl.h"

namespace essai_tables {

Intf<IInfoServiceInvocable> InfoInterfaceGenerique(TInterfaceGenerique i) {
  switch (i) {
    case TInterfaceGenerique::MaquetteBulletin: return InfoServiceDe<IServiceMaquetteBulletin>();
    case TInterfaceGenerique::MaquetteReleve: return InfoServiceDe<IServiceMaquetteReleve>();
    case TInterfaceGenerique::Classe: return InfoServiceDe<IServiceClasse>();
    case TInterfaceGenerique::Salle: return InfoServiceDe<IServiceSalle>();
  }
  return nullptr;
}

TGUID IIDInterfaceGenerique(TInterfaceGenerique i) {
  switch (i) {
    case TInterfaceGenerique::MaquetteBulletin: return IServiceMaquetteBulletin::IID;
    case TInterfaceGenerique::MaquetteReleve: return IServiceMaquetteReleve::IID;
    case TInterfaceGenerique::Classe: return IServiceClasse::IID;
    case TInterfaceGenerique::Salle: return IServiceSalle::IID;
  }
  return {};
}

}  // namespace essai_tables
