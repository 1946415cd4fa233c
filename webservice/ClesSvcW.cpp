/*
 * Resolves one key to its article number, raising the caller's composed message with the key as
 * its fragment when the key is 0 or unknown.
 */
#include "webservice/ClesSvcW.h"

namespace kc {

uint32_t NumeroDeCle(TypeConstructeurChaineComposee message, TXiClientServeur_& table, uint32_t cle) {
  const uint32_t numero = cle == 0 ? 0 : table.NumeroDeIdent(cle);
  if (numero != 0) return numero;
  TypeChaineComposee refus = message();
  refus.AjouterFragment(std::to_string(cle));
  refus.DeclencherExceptionSiNecessaire();
  return 0;
}

TKcSvcWTableauChaines TableauChainesDe(const std::string& chaine) { return {chaine}; }

}  // namespace kc
