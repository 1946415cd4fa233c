#pragma once
// TDateTime: a date and time as the double of days since 30 December 1899,
// the fraction being the time of day. The double is kept bit for bit: it is
// stored, sent and compared as it is. Calendar work goes through std::chrono.
//
// For dates before 30 December 1899 the value is negative and its fraction is
// still the time of day: -1.25 is 29 December 1899 at 06:00.

#include <compare>
#include <cstdint>

namespace kc {

class TDateTime {
 public:
  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double jours) : FValeur(jours) {}

  constexpr double Valeur() const { return FValeur; }
  constexpr auto operator<=>(const TDateTime&) const = default;
  constexpr bool operator==(const TDateTime&) const = default;

 private:
  double FValeur = 0;
};

struct TDateDecomposee {
  int Annee = 1899, Mois = 12, Jour = 30;
  int Heure = 0, Minute = 0, Seconde = 0, Milliseconde = 0;
};

// The date alone (midnight). Raises EConvertError for an invalid date.
TDateTime EncodeDate(int annee, int mois, int jour);
// The time alone (a fraction of a day). Raises EConvertError when out of range.
TDateTime EncodeTime(int heure, int minute, int seconde, int milliseconde);
TDateTime EncodeDateTime(int annee, int mois, int jour, int heure, int minute, int seconde, int milliseconde);
// Splits a value; the time of day is rounded to the millisecond. Raises
// EConvertError for a value outside 1/1/1 .. 31/12/9999 (NaN included).
TDateDecomposee DecodeDateTime(TDateTime d);

// The local date and time now.
TDateTime Now();

}  // namespace kc
