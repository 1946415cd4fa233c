#pragma once
// The array operations whose single operation answers a result of its own:
// a null one counts as the element's success, a refusal is recorded as its
// failure (under OOT_AnnulerSiErreur it raises the array result at once);
// a raised exception as in ExecuterOperationTableau.

#include <cstdint>
#include <span>

#include "services/OperationTableau.h"

namespace kc {

template <class F>
Intf<IResultat> ExecuterOperationTableauResultats(TypeGenreOperationTableau genre, TXiClientServeur_* table,
                                                  std::span<const uint32_t> numeros,
                                                  TypeOptionOperationTableau option, F&& operation) {
  Intf<IEditionResultatOperationTableau> resultat = CreerResultatOperationTableau(genre, table);
  for (uint32_t numero : numeros) {
    Intf<IResultat> element;
    try {
      element = operation(numero);
    } catch (const Exception& e) {
      resultat->AjouterExceptionElement(e, numero, option);
      continue;
    }
    resultat->AjouterResultatElement(element, numero, option);
  }
  return ResultatOperationTableau(*resultat, option);
}

// A new result of class R, for an operation that answers its refusal.
template <class R>
Intf<IResultat> NouveauResultat() {
  return Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<R>())));
}

}  // namespace kc
