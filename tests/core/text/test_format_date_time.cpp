#include <gtest/gtest.h>

#include "core/text/FormatDateTime.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_text_format_date_time {

using namespace kc;

TEST(FormatDateTime, Specifiers) {
  // Thursday 10 December 2026, 23:05:01.007; Sunday 3 March 2024, 09:04:05.120.
  const TDateTime soir = EncodeDateTime(2026, 12, 10, 23, 5, 1, 7);
  const TDateTime matin = EncodeDateTime(2024, 3, 3, 9, 4, 5, 120);
  struct Cas {
    const char* format;
    TDateTime valeur;
    const char* attendu;
  };
  const Cas cas[] = {
      {"dd/mm/yyyy hh:nn:ss:zzz", soir, "10/12/2026 23:05:01:007"},
      {"dd/mm/yy hh:nn:ss", matin, "03/03/24 09:04:05"},
      {"hh:mm:ss:z", soir, "23:05:01:7"},  // m after h is minutes, z without zeros
      {"hh:mm:ss:z", matin, "09:04:05:120"},
      {"dd_mm_yy__hh_mm_ss_zzz", soir, "10_12_26__23_05_01_007"},
      {"d/m/yyyy h:n:s", matin, "3/3/2024 9:4:5"},
      {"ddd dddd mmm mmmm", matin, "dim. dimanche mars mars"},
      {"dddd d mmmm", soir, "jeudi 10 décembre"},
      {"ddddd", soir, "10/12/2026"},
      {"dddddd", soir, "jeudi 10 décembre 2026"},
      {"c", soir, "10/12/2026 23:05:01"},
      {"c", EncodeDate(2026, 12, 10), "10/12/2026"},
      {"t|tt", matin, "09:04|09:04:05"},
      {"h:nn am/pm", soir, "11:05 pm"},
      {"hh AMPM", matin, "09 AM"},
      {"YYYY-MM-DD", matin, "2024-03-03"},
      {"'le' dd \"à\" hh'h'", matin, "le 03 à 09h"},
      {"mm", matin, "03"},  // no h before: the month
  };
  for (const auto& c : cas) EXPECT_EQ(FormatDateTime(c.format, c.valeur), c.attendu) << c.format;
}

}  // namespace essai_core_text_format_date_time
