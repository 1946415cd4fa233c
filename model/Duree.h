#pragma once
// Durations and hour texts: a duration in seconds written with digit
// patterns, centi-hours, the time of day of an hour and minutes, and the
// hour texts of grid places (two digits of hours, the letter h, two digits
// of minutes: 08h05).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/DateTime.h"

namespace kc {

class TCustomTime {
 public:
  enum TypeFormatHeure : uint8_t { FH_HeuresMinutesSecondes = 0, FH_HeuresMinutes = 1, FH_CentiemesHeures = 2 };

  // The duration as hours, separator, minutes[, separator, seconds], or as
  // hours, separator (default ","), hundredths of an hour; each number
  // written with its digit pattern (empty patterns: "0", "00", "00"); "-"
  // before a negative duration.
  static std::string FormaterHeure(int64_t secondes, TypeFormatHeure format, std::string_view separateur,
                                   std::string_view formatH, std::string_view formatM, std::string_view formatS);
  // A number written with a digit pattern, read from its end: "0" a digit,
  // "#" a digit or a blank when the number is spent, "*" as many digits as
  // remain, "[...]" a group dropped (with the character before it) when the
  // number is spent, any other character as it is. Digits beyond the
  // pattern are always written ("0" writes 123 as 123).
  static std::string FormaterNombre(uint64_t nombre, std::string_view motif);
  // Minutes of centi-hours, rounded half up, sign kept (150 -> 90).
  static int32_t CentihourToMinute(int32_t centiheures);
  // The time of day hours:minutes, or a whole day (1.0) from 24 hours on
  // (hours read as an unsigned 16-bit number). Raises EConvertError for
  // minutes outside 0..59.
  static TDateTime EncoderHeures(int32_t heures, int32_t minutes);
};

// The hours before the first "h" and the minutes after it ("0" when none),
// each trimmed, 0 for a text that is no number.
void TexteEnHeuresMinutes(std::string_view texte, int32_t& heures, int32_t& minutes);
// Minutes brought into 0..59 by one step of an hour, negative hours plus 24;
// the hours (modulo 24 when asked) padded on the left with `caractere` to two
// characters then trimmed, the minutes on two digits below 10: "08h05".
std::string HeuresMinutesEnTexte(int32_t heures, int32_t minutes, bool modulo24, std::string_view caractere);
// Five characters: a blank or a digit, a digit, "h", two digits.
bool EstTexteHeureValide(std::string_view texte);

}  // namespace kc
