// Generated passwords.
#include "netbase/tables/GenerationMotDePasse.h"

#include "core/crypto/Codage.h"
#include "model/PublicationSurInternet.h"

namespace kc {

void GenererMotDePasse(TBaseXi* base, std::string& motDePasse) {
  auto* publication = base ? base->ChercherTable<TXiPublicationSurInternet_Base>() : nullptr;
  int32_t n = publication ? static_cast<int32_t>(publication->GetLongueurMotDePasse()) : 0;
  if (n <= 0) n = 8;
  const TypePwdChars classes{tcNum, tcMin, tcMaj};
  const int32_t pool = static_cast<int32_t>(std::string(TCustomCodage::Alphabet(tcNum)).size() +
                                            std::string(TCustomCodage::Alphabet(tcMin)).size() +
                                            std::string(TCustomCodage::Alphabet(tcMaj)).size());
  motDePasse = TCustomCodage::GetRandomString(n, n <= pool, TypePwdChars{}, classes);
}

}  // namespace kc
