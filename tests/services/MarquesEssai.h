#pragma once
// The weeks marked as changed for resources, as a recording resource service
// receives them (IServiceRessource.MettreAJourDomaineModifie).

#include <cstdint>
#include <map>
#include <vector>

#include "model/Domaine.h"
#include "model/services/Ressource_idl.h"
#include "tests/placement/ServicesEnregistreurs.h"

namespace kc::essai_services {

// Registers in `liste` a recording resource service that adds the weeks of
// each mark to `marques[resource]`; `gardes` keeps it alive.
inline void EnregistrerMarques(TListeProxiesServicesInvocables& liste, std::vector<Intf<IInterface>>& gardes,
                               std::map<uint32_t, TypeDomaine>& marques) {
  essai_traitements::TServiceEnregistreur& service =
      essai_traitements::InscrireEnregistreur<IServiceRessource>(liste, gardes);
  service.Comportements["MettreAJourDomaineModifie"] = [&marques](const essai_traitements::TAppel& a) {
    const uint32_t r = a.Valeur<uint32_t>("ANumeroRessource");
    marques[r] = marques[r] + a.Valeur<TypeDomaine>("ADomaine");
  };
}

}  // namespace kc::essai_services
