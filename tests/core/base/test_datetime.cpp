/*
 * Checks that dates become a double counting days, with the time of day as the fraction, and
 * convert back. Encoding is compared with exact doubles and decoding with calendar fields.
 * Impossible dates and values outside years 1 to 9999 must raise EConvertError. The last test pins
 * the object's memory to that of a bare double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/base/DateTime.h"
#include "core/base/Exception.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_base_datetime {

using namespace kc;

TEST(DateTime, DaysSince18991230) {
  EXPECT_EQ(EncodeDate(1899, 12, 30).Valeur(), 0.0);
  EXPECT_EQ(EncodeDate(1900, 1, 1).Valeur(), 2.0);
  EXPECT_EQ(EncodeDate(2000, 1, 1).Valeur(), 36526.0);
  EXPECT_EQ(EncodeDate(1899, 12, 29).Valeur(), -1.0);
  EXPECT_EQ(EncodeDateTime(2000, 1, 1, 12, 0, 0, 0).Valeur(), 36526.5);
  // Before the origin the fraction is still the time of day.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0).Valeur(), -1.25);
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(DateTime, DecodeRoundsToTheMillisecond) {
  TDateDecomposee d = DecodeDateTime(EncodeDateTime(2024, 2, 29, 23, 59, 59, 999));
  EXPECT_EQ(d.Annee, 2024);
  EXPECT_EQ(d.Mois, 2);
  EXPECT_EQ(d.Jour, 29);
  EXPECT_EQ(d.Heure, 23);
  EXPECT_EQ(d.Minute, 59);
  EXPECT_EQ(d.Seconde, 59);
  EXPECT_EQ(d.Milliseconde, 999);
  // Day -1 is 29 December, and the size of the fraction, 0.25, gives 6 hours although the value is
  // negative.
  TDateDecomposee n = DecodeDateTime(TDateTime(-1.25));
  EXPECT_EQ(n.Jour, 29);
  EXPECT_EQ(n.Heure, 6);
}

TEST(DateTime, DecodeRefusesValuesOutsideTheCalendar) {
  EXPECT_EQ(DecodeDateTime(EncodeDate(1, 1, 1)).Annee, 1);
  TDateDecomposee fin = DecodeDateTime(TDateTime(EncodeDate(9999, 12, 31).Valeur() + 0.9999));
  EXPECT_EQ(fin.Annee, 9999);
  EXPECT_EQ(fin.Heure, 23);
  // -693594 is the day before 1 January of year 1, and 2958466 the day after 31 December 9999.
  for (double v : {-693594.0, 2958466.0, 1e160, -1e160, std::nan(""), HUGE_VAL, -HUGE_VAL})
    EXPECT_THROW(DecodeDateTime(TDateTime(v)), EConvertError) << v;
}

TEST(DateTime, KeepsTheDoubleBitForBit) {
  double v = 45000.123456789012;
  TDateTime d(v);
  EXPECT_EQ(std::memcmp(&v, &d, sizeof v), 0);
  EXPECT_LT(TDateTime(1), TDateTime(2));
}

}  // namespace essai_core_base_datetime
