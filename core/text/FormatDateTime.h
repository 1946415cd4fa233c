#pragma once
// FormatDateTime: a date and time as text under a format of the class
// library's specifiers, with French names and separators:
//   d dd ddd dddd   day, two digits, short and long day name
//   ddddd dddddd    the short (dd/mm/yyyy) and long date formats
//   m mm mmm mmmm   month, two digits, short and long month name; m or mm
//                   after an h or hh (any non-letters between) are minutes
//   yy yyyy         year on two or four digits
//   h hh  n nn  s ss  hour, minutes, seconds
//   z zzz           milliseconds, without leading zeros or on three digits
//   t tt            the short (hh:nn) and long (hh:nn:ss) time formats
//   c               the short date, then the long time unless it is midnight
//   am/pm a/p ampm  12-hour clock with the marker
//   /  :            the date and time separators ("/" and ":")
//   "..." '...'     literal text; any other character is copied
// Letters are read in either case.

#include <string>
#include <string_view>

#include "core/base/DateTime.h"

namespace kc {

std::string FormatDateTime(std::string_view format, TDateTime valeur);

}  // namespace kc
