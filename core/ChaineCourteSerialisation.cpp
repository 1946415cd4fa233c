// The serialiser of the fixed strings, apart: the formatter's encodings and the
// one-byte encodings of core/Chaines.h do not meet in one file.
#include "core/ChaineCourte.h"
#include "core/Formatter.h"

namespace kc {

void SerialiserTypeChaineCourte(size_t capacite, int32_t mode, uint16_t& longueur, char16_t* caracteres,
                                IFormatter& formateur) {
  if (mode == 0) {
    formateur.EcrireString(ChaineCourteVersChaine(longueur, caracteres, capacite));
  } else {
    std::string texte;
    if (formateur.LireString(texte) >= 0) ChaineVersChaineCourte(longueur, caracteres, texte, capacite);
  }
}

}  // namespace kc
