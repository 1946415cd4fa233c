#pragma once
// The rights of a users group as the users base stores them: a set of 256
// elements (32 bytes, element k at bit k mod 8 of byte k div 8), the byte
// array of the first kind of business client in TypeGroupeUtilisateurs.Droits.
// The four constant sets tie each kind of group to its rights: the
// administration mask, the consultation mask and the default sets of the
// modifying and of the consulting kinds.

#include <cstdint>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/xi/TablesUtilisateurs.h"

namespace kc {

using TypeEnsembleDroits = EnumSet<uint8_t, 0, 255>;

// The administration mask: 1 to 74, 150 to 154.
const TypeEnsembleDroits& MasqueDroitsAdministration();
// The consultation mask: 50 to 74, 100 to 103.
const TypeEnsembleDroits& MasqueDroitsConsultation();
// The default set of GA_Modif: 1 to 33, 38 to 40, 42 to 65, 67 to 71, 73,
// 150 to 153.
const TypeEnsembleDroits& DroitsParDefautModification();
// The default set of GA_ModifRestreinte and GA_Consult: 50 to 55, 62 to 65,
// 67 to 71, 100 to 103.
const TypeEnsembleDroits& DroitsParDefautConsultation();

// GA_Admin: the administration mask; GA_Modif: its default set; any other
// kind: the default set of the consulting kinds.
TypeEnsembleDroits DroitsParDefaut(TypeGenreAutorisation autorisation);

// The 32 bytes of a set, as a group's byte array stores them.
std::vector<uint8_t> OctetsDroits(const TypeEnsembleDroits& droits);

}  // namespace kc
