#pragma once
// Conversions between numbers and texts as the program's machine formats
// write them: "." as decimal separator whatever the locale.
//   FloatToStr: general format, up to 15 significant digits, exponent as
//   "E20" / "E-5" (1.5 -> "1.5", 1e20 -> "1E20", 0.00001 -> "1E-5").
//   StrToInt / StrToInt64: optional blanks and sign, decimal digits, or
//   hexadecimal after "$" or "0x". StrToFloat: a decimal number with optional
//   exponent. StrToBool: a number (nonzero is true) or "true"/"false" in any
//   case. Each raises EConvertError naming the text.

#include <cstdint>
#include <string>
#include <string_view>

namespace kc {

std::string FloatToStr(long double v);
long double StrToFloat(std::string_view texte);
bool TryStrToFloat(std::string_view texte, long double& v);
int32_t StrToInt(std::string_view texte);
bool TryStrToInt(std::string_view texte, int32_t& v);
int64_t StrToInt64(std::string_view texte);
bool TryStrToInt64(std::string_view texte, int64_t& v);
bool StrToBool(std::string_view texte);

}  // namespace kc
