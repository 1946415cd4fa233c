// The interfaces of the generic recording services.
#include "tests/netbase/tables/ServicesGeneriquesEssai.h"

#include "model/services/Eleve_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/Maquettes_idl.h"
#include "model/services/Ressource_idl.h"

namespace essai_tables {

// Maps an interface enumerator to what a generic hub needs to stand in for that interface. One
// switch gives the invocation description, the other the IID. A caller initialises the hub with
// the first and registers it under the second, so both switches must pair an enumerator with the
// same interface.
Intf<IInfoServiceInvocable> InfoInterfaceGenerique(TInterfaceGenerique i) {
  switch (i) {
    case TInterfaceGenerique::MaquetteBulletin: return InfoServiceDe<IServiceMaquetteBulletin>();
    case TInterfaceGenerique::MaquetteReleve: return InfoServiceDe<IServiceMaquetteReleve>();
    case TInterfaceGenerique::Classe: return InfoServiceDe<IServiceClasse>();
    case TInterfaceGenerique::Salle: return InfoServiceDe<IServiceSalle>();
    case TInterfaceGenerique::Famille: return InfoServiceDe<IServiceFamille>();
    case TInterfaceGenerique::SousFamille: return InfoServiceDe<IServiceSousFamille>();
    case TInterfaceGenerique::Eleve: return InfoServiceDe<IServiceEleve>();
  }
  // Reached for a value outside the enumerators, such as a cast integer; the caller then gets a
  // null description.
  return nullptr;
}

TGUID IIDInterfaceGenerique(TInterfaceGenerique i) {
  switch (i) {
    case TInterfaceGenerique::MaquetteBulletin: return IServiceMaquetteBulletin::IID;
    case TInterfaceGenerique::MaquetteReleve: return IServiceMaquetteReleve::IID;
    case TInterfaceGenerique::Classe: return IServiceClasse::IID;
    case TInterfaceGenerique::Salle: return IServiceSalle::IID;
    case TInterfaceGenerique::Famille: return IServiceFamille::IID;
    case TInterfaceGenerique::SousFamille: return IServiceSousFamille::IID;
    case TInterfaceGenerique::Eleve: return IServiceEleve::IID;
  }
  // Same fallback as above, here a value-initialised TGUID.
  return {};
}

}  // namespace essai_tables
