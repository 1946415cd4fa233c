// The skinned date edit: complete and partial texts accepted or refused by
// its validation (day, month and year parts, week days, limits, dates
// forbidden in its calendar), typing refused as it happens, the calendar's
// settings reached through the edit, week days 6 and 7, and a day chosen in
// the dropped-down calendar.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "ui/controls/CalendrierSkin.h"
#include "ui/controls/ComboSkin.h"
#include "ui/controls/EditDateSkin.h"

namespace essai_ui_controls_edit_date_skin {

using namespace kc;
using namespace kc::ui;

TDateTime Maintenant() { return EncodeDateTime(2024, 3, 13, 10, 30, 0, 0); }

TEST(EditDateSkin, Validation) {
  TNvbsSkinDateEdit edit(nullptr, &Maintenant);
  edit.SetJoursInterdits(1u << Sat | 1u << Sun);
  edit.SetDateMin(EncodeDate(2024, 1, 1));
  edit.SetDateMax(EncodeDate(2024, 12, 31));
  edit.AjouterDateInterdite(EncodeDate(2024, 3, 14));
  struct Cas {
    std::string texte;
    bool accepte;
  };
  for (const Cas& c : std::vector<Cas>{
           {"15/03/2024", true},   // a Friday
           {"16/03/2024", false},  // a Saturday
           {"17/03/2024", false},  // a Sunday
           {"14/03/2024", false},  // forbidden in the calendar
           {"13/03/2024", true},   //
           {"29/12/2023", false},  // before the minimum (a Friday)
           {"02/01/2025", false},  // after the maximum (a Thursday)
           {"31/04/2024", false},  // no such day
           {"29/02/2024", true},   // a leap day, a Thursday
           {"  /  /    ", true},   // nothing typed yet
           {"12/  /    ", true},   // the day typed
           {"3 /  /    ", true},   // the day's first digit
           {"4 /  /    ", true},   // a part still holding a blank passes
           {"35/  /    ", false},  //
           {"00/  /    ", false},  //
           {"  /1 /    ", true},   //
           {"  /2 /    ", true},   //
           {"  /20/    ", false},  //
           {"  /12/    ", true},   //
           {"  /13/    ", false},  //
           {"  /  /0000", false},  //
           {"  /  /2   ", true},   //
           {"12/03/202 ", true},   // the year still being typed
           {"12-03-2024", false},  // not the date's separators
       }) {
    EXPECT_EQ(edit.ValiderTexte(QString::fromStdString(c.texte)), c.accepte) << c.texte;
  }
}

TEST(EditDateSkin, Frappe) {
  TNvbsSkinDateEdit edit(nullptr, &Maintenant);
  edit.SetJoursInterdits(1u << Sat);
  edit.setCursorPosition(0);
  QTest::keyClicks(&edit, "35");
  EXPECT_EQ(edit.displayText(), "3 /  /    ") << "the 5 refused";
  edit.clear();
  edit.setCursorPosition(0);
  QTest::keyClicks(&edit, "16032024");
  EXPECT_EQ(edit.displayText(), "16/03/202 ") << "a Saturday refused on the last digit";
  edit.clear();
  edit.setCursorPosition(0);
  QTest::keyClicks(&edit, "15032024");
  EXPECT_EQ(edit.displayText(), "15/03/2024");
  TDateTime date;
  ASSERT_TRUE(edit.LireDate(date));
  EXPECT_EQ(date, EncodeDate(2024, 3, 15));
  EXPECT_EQ(edit.height(), 17);
}

TEST(EditDateSkin, GestionCalendrierTransmise) {
  TNvbsSkinDateEdit edit(nullptr, &Maintenant);
  IGestionCalendrier& gestion = edit;
  TNvbsSkinMonthCalendar& calendrier = edit.Calendrier();
  gestion.AjouterDateInterdite(EncodeDate(2024, 5, 2));
  gestion.AjouterPeriodeInterdite(EncodeDate(2024, 5, 10), EncodeDate(2024, 5, 11));
  const std::vector<TDateTime> dates{EncodeDate(2024, 5, 20)};
  gestion.AjouterDatesInterdites(dates);
  for (int jour : {2, 10, 11, 20}) EXPECT_TRUE(calendrier.DatesInterdites().Contains(EncodeDate(2024, 5, jour))) << jour;
  EXPECT_FALSE(calendrier.DatesInterdites().Contains(EncodeDate(2024, 5, 12)));
  gestion.SetDateMin(EncodeDate(2024, 2, 1));
  gestion.SetDateMax(EncodeDate(2025, 2, 1));
  EXPECT_EQ(calendrier.DateMin(), EncodeDate(2024, 2, 1));
  EXPECT_EQ(calendrier.DateMax(), EncodeDate(2025, 2, 1));
  EXPECT_EQ(edit.MinDate(), EncodeDate(2024, 2, 1));
  EXPECT_EQ(edit.MaxDate(), EncodeDate(2025, 2, 1));
  gestion.SetModeAffichageMois(TypeModeAffichageMois::MAM_TousEntreMinEtMax);
  EXPECT_EQ(calendrier.ModeAffichageMois(), TypeModeAffichageMois::MAM_TousEntreMinEtMax);
  EXPECT_EQ(calendrier.ComboMois().count(), 13);

  // Week days: 6 is Saturday, 7 names no day.
  gestion.AjouterJourInterdit(7);
  EXPECT_EQ(edit.JoursInterdits(), 0);
  EXPECT_EQ(calendrier.JoursInterdits(), 0);
  gestion.AjouterJourInterdit(6);
  EXPECT_EQ(edit.JoursInterdits(), 1u << Sat);
  EXPECT_EQ(calendrier.JoursInterdits(), 1u << Sat);
  edit.SetJoursInterdits(1u << Mon);
  EXPECT_EQ(calendrier.JoursInterdits(), 1u << Mon);
}

TEST(EditDateSkin, JourChoisiDansLeCalendrier) {
  QWidget fenetre;
  auto* edit = new TNvbsSkinDateEdit(&fenetre, &Maintenant);
  edit->setGeometry(10, 10, 120, 17);
  fenetre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
  edit->setText("05/03/2024");
  edit->DeroulerCalendrier();
  TNvbsSkinMonthCalendar& calendrier = edit->Calendrier();
  ASSERT_TRUE(calendrier.isVisible());
  EXPECT_EQ(calendrier.Date(), EncodeDate(2024, 3, 5));
  // The day of 26 March: row 4, column 1 (the grid starts on Monday 26 February).
  ASSERT_EQ(calendrier.DateCellule(4, 1), EncodeDate(2024, 3, 26));
  const QPoint p = calendrier.CentreCellule(4, 1);
  QMouseEvent relache(QEvent::MouseButtonRelease, p, calendrier.mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&calendrier, &relache);
  EXPECT_EQ(edit->displayText(), "26/03/2024");
  EXPECT_FALSE(calendrier.isVisible());
}

}  // namespace essai_ui_controls_edit_date_skin
