// Generated passwords.
#include "netbase/tables/GenerationMotDePasse.h"

#include <algorithm>

#include "core/crypto/Codage.h"
#include "model/PublicationSurInternet.h"

namespace kc {

void GenererMotDePasse(TBaseXi* base, std::string& motDePasse) {
  auto* publication = base ? base->ChercherTable<TXiPublicationSurInternet_Base>() : nullptr;
  const uint32_t lu = publication ? publication->GetLongueurMotDePasse() : 0;
  // The setting comes from the base file: a length beyond any real setting
  // is cut rather than drawn (one password per student of a base).
  const int32_t n = lu == 0 ? 8 : static_cast<int32_t>(std::min<uint32_t>(lu, kLongueurMaxMotDePasseGenere));
  const TypePwdChars classes{tcNum, tcMin, tcMaj};
  const int32_t pool = static_cast<int32_t>(std::string(TCustomCodage::Alphabet(tcNum)).size() +
                                            std::string(TCustomCodage::Alphabet(tcMin)).size() +
                                            std::string(TCustomCodage::Alphabet(tcMaj)).size());
  motDePasse = TCustomCodage::GetRandomString(n, n <= pool, TypePwdChars{}, classes);
}

}  // namespace kc
