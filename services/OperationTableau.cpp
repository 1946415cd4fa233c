/*
 * Builds the empty array result that the header's loops fill: the kind picks one of three makers,
 * then the table is attached.
 */
#include "services/OperationTableau.h"

namespace kc {

Intf<IEditionResultatOperationTableau> CreerResultatOperationTableau(TypeGenreOperationTableau genre,
                                                                     TXiClientServeur_* table,
                                                                     bool identsTolerants) {
  Intf<IEditionResultatOperationTableau> r;
  switch (genre) {
    case TypeGenreOperationTableau::Creation:
      CreerResultatCreationTableauPartielle(identsTolerants, r);
      break;
    case TypeGenreOperationTableau::Modification:
      CreerResultatModificationTableauPartielle(identsTolerants, r);
      break;
    case TypeGenreOperationTableau::Suppression:
      CreerResultatSuppressionTableauPartielle(identsTolerants, r);
      break;
  }
  // A new kind needs its own case above, because r starts null and is dereferenced here.
  r->SetXi(table);
  return r;
}

}  // namespace kc
