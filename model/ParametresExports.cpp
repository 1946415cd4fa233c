/*
 * Names each automatic text export from its kind's label, the array index being taken as the kind.
 */
#include "model/ParametresExports.h"

namespace kc {

void TParametresExportTexte::InitialiserValeurs() {
  _TParametresExportTexte::InitialiserValeurs();
  for (size_t k = 0; k < FNomFichier.size(); ++k)
    FNomFichier[k] = std::string("EXPAUTO_") + LibelleExportAsciiAutomatique(static_cast<TypeExportAsciiAutomatique>(k));
}

}  // namespace kc
