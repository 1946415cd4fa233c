// The time edit: typing a digit in each position of an empty field and of
// "12:34" (refusals, the 23-hour correction on the first digit), SetHeure
// and GetHeure round trips, another separator (one that means something in
// a mask too), the empty text, and an incomplete time left without error.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QTest>

#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "ui/controls/EditHeure.h"

namespace essai_ui_controls_edit_heure {

using namespace kc;
using namespace kc::ui;

// An empty depart means setText is not called at all, so the field keeps the blanks it was built
// with. position counts characters of the displayed text, separator included: 0 and 1 are the
// hour, 3 and 4 the minutes.
struct CasFrappe {
  std::string depart;  // "" for the empty field
  int position;
  char chiffre;
  std::string attendu;
};

TEST(EditHeure, FrappeParPosition) {
  // At position 0 a digit from 3 to 9 cannot start an hour, so the hour becomes 23: '9' on "12:34"
  // gives "23:34", while '2' gives "22:34" and keeps the units. At position 1 a '9' passes after 1
  // (19) but is refused after 2 (29). The last case starts from minutes already out of range, 74,
  // which typing in the hour leaves alone.
  const std::vector<CasFrappe> cas{
      {"", 0, '1', "1 :  "},      {"", 0, '2', "2 :  "},     {"", 0, '9', "23:  "},
      {"", 0, '5', "23:  "},      {"", 1, '5', " 5:  "},     {"", 3, '5', "  :5 "},
      {"", 3, '7', "  :  "},      {"", 4, '9', "  : 9"},     {"12:34", 0, '0', "02:34"},
      {"12:34", 0, '2', "22:34"}, {"12:34", 0, '3', "23:34"}, {"12:34", 0, '9', "23:34"},
      {"12:34", 1, '9', "19:34"}, {"23:34", 1, '9', "23:34"}, {"12:34", 3, '6', "12:34"},
      {"12:34", 3, '5', "12:54"}, {"12:34", 4, '9', "12:39"}, {"12:74", 0, '1', "12:74"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE("\"" + c.depart + "\" + " + c.chiffre + " at " + std::to_string(c.position));
    TNvEditHeure edit;
    if (!c.depart.empty()) edit.setText(QString::fromStdString(c.depart));
    // Positions are only meaningful if the blanks are displayed too, so the length must be 5 even
    // for the empty field.
    ASSERT_EQ(edit.displayText().size(), 5);
    edit.setCursorPosition(c.position);
    QTest::keyClick(&edit, c.chiffre);
    EXPECT_EQ(edit.displayText().toStdString(), c.attendu);
  }
}

TEST(EditHeure, SelectionReduiteAUnCaractere) {
  TNvEditHeure edit;
  edit.setText("12:34");
  // The whole text is selected, yet the key overwrites only the first character: '0' replaces the
  // '1' and "2:34" survives.
  edit.setSelection(0, 5);
  QTest::keyClick(&edit, '0');
  EXPECT_EQ(edit.displayText(), "02:34");
}

TEST(EditHeure, AllerRetour) {
  struct Cas {
    int heure, minute;
    std::string texte;
  };
  for (const Cas& c : std::vector<Cas>{{0, 0, "00:00"}, {7, 30, "07:30"}, {23, 59, "23:59"}, {12, 5, "12:05"}}) {
    TNvEditHeure edit;
    edit.SetHeure(EncodeTime(c.heure, c.minute, 0, 0));
    EXPECT_EQ(edit.displayText().toStdString(), c.texte);
    // Times are fractions of a day, so 12:05 is 725 / 1440. Most such quotients have no exact
    // binary form, hence the tolerance.
    EXPECT_NEAR(edit.GetHeure().Valeur(), (c.heure * 60 + c.minute) / 1440.0, 1e-12) << c.texte;
  }
  TNvEditHeure edit;
  edit.setText("07:30");
  EXPECT_DOUBLE_EQ(edit.GetHeure().Valeur(), 0.3125);
  // A date's day is left out.
  edit.SetHeure(TDateTime(45000.75));
  // The fraction .75 of a day is 18 hours; the 45000 whole days must not reach the display.
  EXPECT_EQ(edit.displayText(), "18:00");
  // Blanks read as zeros, the display normalised.
  edit.setText(" 7:3 ");
  // A blank counts as a zero in its own place, so "3 " is 30 minutes and not 3.
  EXPECT_NEAR(edit.GetHeure().Valeur(), (7 * 60 + 30) / 1440.0, 1e-12);
  EXPECT_EQ(edit.displayText(), "07:30");
}

TEST(EditHeure, AutreSeparateur) {
  // In a Qt input mask 'h' stands for an optional hexadecimal digit, so it shows as itself only
  // when escaped; '.' has no such meaning.
  for (QChar separateur : {QChar(u'h'), QChar(u'.')}) {
    TNvEditHeure edit;
    edit.setText("12:34");
    edit.SetSeparateur(separateur);
    EXPECT_EQ(edit.displayText(), QString("12") + separateur + "34") << "the time is kept";
    EXPECT_EQ(edit.TexteVide(), QString("  ") + separateur + "  ");
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, '4');
    EXPECT_EQ(edit.displayText(), QString("12") + separateur + "44");
    EXPECT_NEAR(edit.GetHeure().Valeur(), (12 * 60 + 44) / 1440.0, 1e-12);
    edit.SetHeure(EncodeTime(9, 5, 0, 0));
    EXPECT_EQ(edit.displayText(), QString("09") + separateur + "05");
  }
}

TEST(EditHeure, VideEtIncomplet) {
  TNvEditHeure edit;
  EXPECT_EQ(edit.Separateur(), u':');
  EXPECT_TRUE(edit.EstVide());
  edit.setCursorPosition(0);
  QTest::keyClick(&edit, '1');
  // One digit is enough for the field to stop being empty, although it is not yet a time.
  EXPECT_FALSE(edit.EstVide());
  QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&edit, &sortie);
  EXPECT_EQ(edit.displayText(), "1 :  ") << "an incomplete time is left as it is";
}

}  // namespace essai_ui_controls_edit_heure
