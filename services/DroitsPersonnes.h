#pragma once
// The rights of the current user over the people records of a base
// (students, guardians, and the logins of staff, which only the
// administrators of the data server change), one value per right, so that
// the services that ask them have one virtual question to answer (the tests
// answer it their way).

#include <cstdint>

namespace kc {

enum class TypeDroitPersonne : uint8_t {
  CreerEleve, ModifierEleve, SupprimerEleve, CreerParent, ModifierParent, SupprimerParent, AdministrerServeur
};

// The current user's answer (clientserver/DroitsUtilisateurCourant.h).
bool DroitPersonneCourant(TypeDroitPersonne ADroit);

}  // namespace kc
