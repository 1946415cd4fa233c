#pragma once
// The French formats of the controls, from this one place and the same
// whatever the process locale: the decimal separator, the short date and its
// separator, the time separator, the long month names and the short day
// names (the French locale's, whatever the language of the system).

#include <string>

namespace kc::ui {

constexpr char SeparateurDecimal() { return ','; }
constexpr char SeparateurDate() { return '/'; }
// The short date, in Qt's date format letters.
constexpr const char* FormatDateCourte() { return "dd/MM/yyyy"; }
constexpr char SeparateurHeure() { return ':'; }
// "janvier" .. "décembre" for 1 .. 12 (UTF-8); empty outside.
std::string NomMoisLong(int AMois);
// The short name of a week day, 0 for Sunday .. 6 for Saturday ("dim.",
// "lun." ...; UTF-8); empty outside.
std::string NomJourCourt(int AJour);

}  // namespace kc::ui
