/*
 * Maps each right on people records to the matching check for the current user, asked afresh on
 * each call.
 */
#include "services/DroitsPersonnes.h"

#include "clientserver/DroitsUtilisateurCourant.h"

namespace kc {

bool DroitPersonneCourant(TypeDroitPersonne ADroit) {
  switch (ADroit) {
    case TypeDroitPersonne::CreerEleve: return PeutCreerEleve();
    case TypeDroitPersonne::ModifierEleve: return PeutModifierEleve();
    case TypeDroitPersonne::SupprimerEleve: return PeutSupprimerEleve();
    case TypeDroitPersonne::CreerParent: return PeutCreerParent();
    case TypeDroitPersonne::ModifierParent: return PeutModifierParent();
    case TypeDroitPersonne::SupprimerParent: return PeutSupprimerParent();
    case TypeDroitPersonne::AdministrerServeur: return UtilisateurAdministreServeurCourant();
  }
  // Without a default case, compilers can warn about an unhandled enumerator; a value outside the
  // enum is refused.
  return false;
}

}  // namespace kc
