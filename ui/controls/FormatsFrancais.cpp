/*
 * Takes the names from one QLocale for France, built at first use and then kept, after checking
 * the number's range.
 */
#include "ui/controls/FormatsFrancais.h"

#include <QLocale>

namespace kc::ui {

namespace {
const QLocale& LocaleFrancaise() {
  static const QLocale locale(QLocale::French, QLocale::France);
  return locale;
}
}  // namespace

std::string NomMoisLong(int AMois) {
  if (AMois < 1 || AMois > 12) return {};
  return LocaleFrancaise().monthName(AMois, QLocale::LongFormat).toStdString();
}

std::string NomJourCourt(int AJour) {
  // 7 is refused, although it is Qt's number for Sunday.
  if (AJour < 0 || AJour > 6) return {};
  // Qt counts from Monday = 1 to Sunday = 7.
  return LocaleFrancaise().dayName(AJour == 0 ? 7 : AJour, QLocale::ShortFormat).toStdString();
}

}  // namespace kc::ui
