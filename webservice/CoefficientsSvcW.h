#pragma once
// A subject's coefficient between the wire and the base: the base keeps
// hundredths (150 stands for 1.5), the wire a decimal text in the server's
// French settings (decimal comma). Reading and writing never look at the
// process locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace kc {

// The caller's text to hundredths. Empty: 0. Otherwise an optional minus
// sign, digits and at most one decimal separator (a comma, or a full stop
// for a caller written against other settings), nothing else; then the
// range 0 to 100, and the value times 100 rounded halves to even. Raises,
// plain: a blank at either end "Le coefficient d'une matière ne doit pas
// commencer ni finir par un espace.", a text that is no number "Cette
// valeur n'a pas le format attendu. : XX,XX", out of range "Le coefficient
// saisi doit être compris entre 0 et 100.".
uint32_t ConvertirCoefficientMatiere(std::string_view texte);

// Hundredths as the shortest decimal text with a decimal comma: 150 "1,5",
// 0 "0", 12 "0,12".
std::string TexteCoefficientMatiere(uint32_t centiemes);

}  // namespace kc
