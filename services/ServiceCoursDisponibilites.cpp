// The availability operations of the course service.
#include "services/ServiceCours.h"

namespace kc {

void TServiceCours::AjouterUneDisponibilite(uint32_t, TypeGenreDisponibilite, const TypeDomaine&, int32_t, int32_t, int32_t, int32_t, TypeResultatModificationDisponibilite&) { NonDisponible("AjouterUneDisponibilite"); }
Intf<IResultat> TServiceCours::AjouterUneDisponibiliteTableau(std::span<const uint32_t>, TypeGenreDisponibilite, const TypeDomaine&, int32_t, int32_t, int32_t, int32_t, int32_t&, int32_t&, int32_t&, TypeOptionOperationTableau) { NonDisponible("AjouterUneDisponibiliteTableau"); }
void TServiceCours::EnleverUneDisponibilite(uint32_t, TypeGenreDisponibilite, const TypeDomaine&, int32_t, int32_t, int32_t, int32_t, TypeResultatModificationDisponibilite&) { NonDisponible("EnleverUneDisponibilite"); }
Intf<IResultat> TServiceCours::EnleverUneDisponibiliteTableau(std::span<const uint32_t>, TypeGenreDisponibilite, const TypeDomaine&, int32_t, int32_t, int32_t, int32_t, int32_t&, int32_t&, int32_t&, TypeOptionOperationTableau) { NonDisponible("EnleverUneDisponibiliteTableau"); }
void TServiceCours::SupprimerDisponibilitesDuGenre(uint32_t, TypeGenreDisponibilite) { NonDisponible("SupprimerDisponibilitesDuGenre"); }

}  // namespace kc
