/*
 * Converts between calendar fields and a count of days held in a double. The whole part gives the
 * day and the size of the fraction gives the time, also for negative values, so the two parts are
 * joined and split separately. Now goes through EncodeDateTime and so passes the same range checks
 * as any other caller.
 */
#include "core/base/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "core/base/Exception.h"

namespace kc {

namespace {

using namespace std::chrono;

constexpr sys_days kOrigine = sys_days{year{1899} / December / 30};
constexpr int64_t kMsParJour = 86400000;
// 1/1/1 and 31/12/9999 as day numbers.
constexpr double kPremierJour = -693593;
constexpr double kDernierJour = 2958465;

}  // namespace

TDateTime EncodeDate(int annee, int mois, int jour) {
  year_month_day ymd{year{annee}, month{static_cast<unsigned>(mois)}, day{static_cast<unsigned>(jour)}};
  // The year is tested on the original int, since year holds a narrower type; ok() then rejects
  // days such as 30 February.
  if (annee < 1 || annee > 9999 || !ymd.ok()) throw EConvertError("Date incorrecte");
  return TDateTime(static_cast<double>((sys_days{ymd} - kOrigine).count()));
}

TDateTime EncodeTime(int heure, int minute, int seconde, int milliseconde) {
  if (heure < 0 || heure > 23 || minute < 0 || minute > 59 || seconde < 0 || seconde > 59 || milliseconde < 0 ||
      milliseconde > 999)
    throw EConvertError("Heure incorrecte");
  int64_t ms = ((int64_t(heure) * 60 + minute) * 60 + seconde) * 1000 + milliseconde;
  // 06:00 is 21600000 ms, which gives 0.25; the result stays below 1.
  return TDateTime(static_cast<double>(ms) / kMsParJour);
}

TDateTime EncodeDateTime(int annee, int mois, int jour, int heure, int minute, int seconde, int milliseconde) {
  double d = EncodeDate(annee, mois, jour).Valeur();
  double t = EncodeTime(heure, minute, seconde, milliseconde).Valeur();
  // For a negative day the time moves the value away from zero. 29 December 1899 at 06:00 is -1 -
  // 0.25 = -1.25; adding would give -0.75, which reads as 30 December at 18:00.
  return TDateTime(d >= 0 ? d + t : d - t);
}

TDateDecomposee DecodeDateTime(TDateTime valeur) {
  double v = valeur.Valeur();
  // Only 1/1/1 to 31/12/9999 has a calendar form; anything else (a stored
  // value from outside, NaN, infinity) would overflow the conversions below.
  if (!(v > kPremierJour - 1 && v < kDernierJour + 1)) throw EConvertError("Date incorrecte");
  // Truncation goes toward zero, where a floor would give the wrong day for negatives: -1.25 gives
  // day -1, and its fraction 0.25 gives 21600000 ms, or 06:00.
  int64_t jours = static_cast<int64_t>(std::trunc(v));
  int64_t ms = static_cast<int64_t>(std::llround(std::fabs(v - std::trunc(v)) * kMsParJour));
  if (ms >= kMsParJour) {  // rounding reached the next day
    ms -= kMsParJour;
    jours += v >= 0 ? 1 : -1;
  }
  year_month_day ymd{kOrigine + days{jours}};
  TDateDecomposee r;
  r.Annee = static_cast<int>(ymd.year());
  r.Mois = static_cast<int>(static_cast<unsigned>(ymd.month()));
  r.Jour = static_cast<int>(static_cast<unsigned>(ymd.day()));
  r.Milliseconde = static_cast<int>(ms % 1000);
  r.Seconde = static_cast<int>(ms / 1000 % 60);
  r.Minute = static_cast<int>(ms / 60000 % 60);
  r.Heure = static_cast<int>(ms / 3600000);
  return r;
}

TDateTime Now() {
  auto maintenant = system_clock::now();
  std::time_t t = system_clock::to_time_t(maintenant);
  std::tm local{};
  localtime_r(&t, &local);
  // Uses the clock reading already taken for the seconds; a second reading could fall in another
  // second.
  int ms = static_cast<int>(duration_cast<milliseconds>(maintenant.time_since_epoch()).count() % 1000);
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec, ms);
}

}  // namespace kc
