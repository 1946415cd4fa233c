#pragma once
// The random password of an authentication identity created while an older
// file is read.

#include <string>

#include "model/BaseXi.h"

namespace kc {

// As many characters as the publication settings ask (8 when unset), drawn
// among the digits 2-9 and the letters without i, l, o (either case), none
// twice; a length above those 54 characters is drawn with repetitions. A
// setting above kLongueurMaxMotDePasseGenere gives that many characters.
inline constexpr uint32_t kLongueurMaxMotDePasseGenere = 64;
void GenererMotDePasse(TBaseXi* base, std::string& motDePasse);

}  // namespace kc
