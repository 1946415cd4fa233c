// The month calendar on a fixed clock (Wednesday 13 March 2024, 10:30): the
// date moved by years and months (the month carrying into the year both
// ways), the first row for each week day a month can start on, the month
// list in both modes, the limits moving the date, clicks on allowed and
// forbidden days, the year spin edit's range, week days 6 and 7, and its
// pictures after creation and after a click (references looked at).
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/BoitesSkin.h"
#include "ui/controls/CalendrierSkin.h"
#include "ui/controls/ComboSkin.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_calendrier_skin {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;
using essai_ui_controls_pixels::ZonePixels;
using kc::essai::ui::ResembleReference;

// A plain function, so a calendar can take its address as its clock. The value carries a time of
// day, 10:30, which matters later: a fresh calendar's date is not equal to the midnight of the
// same day.
TDateTime Maintenant() { return EncodeDateTime(2024, 3, 13, 10, 30, 0, 0); }

// Gives the date without zero padding and without the time, so 5 January 2025 reads "2025-1-5".
// Two values on the same day give the same text, which is why tests that care about the time
// compare the TDateTime itself.
std::string Texte(TDateTime d) {
  const TDateDecomposee x = DecodeDateTime(d);
  return std::to_string(x.Annee) + "-" + std::to_string(x.Mois) + "-" + std::to_string(x.Jour);
}

TEST(CalendrierSkin, DeplacerDate) {
  struct Cas {
    int a, m, j, annees, mois;
    std::string attendu;
  };
  // A day the target month lacks falls back to its last day: 31 January plus one month gives 29
  // February 2024, and 29 February plus one year gives 28 February 2025. Shifts beyond twelve
  // months carry whole years: May 2024 less 17 months is December 2022. In the last row both
  // shifts add up: three years back is May 2021, and 14 months on is July 2022.
  for (const Cas& c : std::vector<Cas>{{2024, 12, 15, 0, 1, "2025-1-15"},
                                       {2024, 1, 31, 0, -1, "2023-12-31"},
                                       {2024, 1, 31, 0, 1, "2024-2-29"},
                                       {2023, 3, 31, 0, -1, "2023-2-28"},
                                       {2024, 2, 29, 1, 0, "2025-2-28"},
                                       {2024, 5, 10, 0, -17, "2022-12-10"},
                                       {2024, 5, 10, 0, 20, "2026-1-10"},
                                       {2024, 5, 10, -3, 14, "2022-7-10"}}) {
    const TDateTime depart = EncodeDateTime(c.a, c.m, c.j, 6, 0, 0, 0);
    const TDateTime arrivee = calendrier_skin::DeplacerDate(depart, c.annees, c.mois);
    EXPECT_EQ(Texte(arrivee), c.attendu) << Texte(depart) << " " << c.annees << " " << c.mois;
    EXPECT_EQ(DecodeDateTime(arrivee).Heure, 6) << "the time of day is kept";
  }
}

TEST(CalendrierSkin, PremiereLigne) {
  struct Cas {
    int mois;  // of 2024
    std::string debut;
    std::vector<int> jours;
  };
  // The row holds the first of the month, preceded by as many days of the previous month as the
  // week needs. October 2024 starts on a Tuesday, so one day, 30 September, comes first. January
  // starts on a Monday, so the row begins with the 1st itself and no extra week is put above it.
  for (const Cas& c : std::vector<Cas>{{1, "Monday", {1, 2, 3, 4, 5, 6, 7}},
                                       {10, "Tuesday", {30, 1, 2, 3, 4, 5, 6}},
                                       {5, "Wednesday", {29, 30, 1, 2, 3, 4, 5}},
                                       {2, "Thursday", {29, 30, 31, 1, 2, 3, 4}},
                                       {3, "Friday", {26, 27, 28, 29, 1, 2, 3}},
                                       {6, "Saturday", {27, 28, 29, 30, 31, 1, 2}},
                                       {9, "Sunday", {26, 27, 28, 29, 30, 31, 1}}}) {
    TNvbsSkinMonthCalendar calendrier(nullptr, &Maintenant);
    // The expected rows hold for weeks that begin on Monday, so another default would make each
    // comparison below meaningless; hence an assertion that stops the test.
    ASSERT_EQ(calendrier.FirstDayOfWeek(), Mon);
    // The grid follows the month of the date, so any day of the month would do here; the 10th
    // exists in each of them.
    calendrier.SetDate(EncodeDate(2024, c.mois, 10));
    std::vector<int> jours;
    for (int colonne = 0; colonne < 7; ++colonne)
      jours.push_back(DecodeDateTime(calendrier.DateCellule(0, colonne)).Jour);
    EXPECT_EQ(jours, c.jours) << "a month starting on " << c.debut;
  }
}

// Reads the labels back from the combo box in their order, as UTF-8, so that they compare directly
// with the accented literals of this source.
std::vector<std::string> Libelles(const TNvbsSkinMonthCalendar& calendrier) {
  std::vector<std::string> libelles;
  for (int i = 0; i < calendrier.ComboMois().count(); ++i)
    libelles.push_back(calendrier.ComboMois().itemText(i).toStdString());
  return libelles;
}

TEST(CalendrierSkin, ListeDesMois) {
  TNvbsSkinMonthCalendar calendrier(nullptr, &Maintenant);
  EXPECT_EQ(Libelles(calendrier),
            (std::vector<std::string>{"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août",
                                      "septembre", "octobre", "novembre", "décembre"}));
  EXPECT_EQ(calendrier.ComboMois().currentText(), "mars");
  EXPECT_FALSE(calendrier.SpinAnnee().isHidden());
  EXPECT_EQ(calendrier.SpinAnnee().value(), 2024);

  // The minimum lies after the clock's 13 March, so this call also moves the date to 15 March.
  // That day is the one kept when a month is chosen at the end of the test.
  calendrier.SetDateMin(EncodeDate(2024, 3, 15));
  calendrier.SetDateMax(EncodeDate(2025, 6, 10));
  EXPECT_EQ(Libelles(calendrier).front(), "mars") << "the year's months from the minimum's";
  // In this mode the list covers the date's own year, so the maximum in 2025 cuts nothing: March
  // to December 2024 makes 10 entries.
  EXPECT_EQ(Libelles(calendrier).size(), 10u);
  // This mode lists the whole range across the years: 10 months of 2024 and then January to June
  // 2025, 16 in all. An index therefore no longer equals a month number, and a label must name its
  // year.
  calendrier.SetModeAffichageMois(TypeModeAffichageMois::MAM_TousEntreMinEtMax);
  const auto plage = Libelles(calendrier);
  ASSERT_EQ(plage.size(), 16u);
  EXPECT_EQ(plage.front(), "mars 2024");
  EXPECT_EQ(plage[9], "décembre 2024");
  EXPECT_EQ(plage[10], "janvier 2025");
  EXPECT_EQ(plage.back(), "juin 2025");
  // The year is now part of each label, so the separate year field is hidden and the combo box has
  // a width of 150.
  EXPECT_TRUE(calendrier.SpinAnnee().isHidden());
  EXPECT_EQ(calendrier.ComboMois().width(), 150);
  EXPECT_EQ(calendrier.ComboMois().currentText(), "mars 2024");

  // Choosing a month of the list moves the date there.
  int clics = 0;
  struct Compteur {
    int* n;
    void Clic(QObject*) { ++*n; }
  } compteur{&clics};
  // The handler is an object paired with one of its methods. Both the counter object and the
  // integer it points to are locals, so they must stay alive as long as clicks can be notified.
  calendrier.OnClick = {&compteur, &Compteur::Clic};
  // Index 0 is March 2024, so 9 is December, 10 is January 2025 and 11 is February. The day stays
  // 15, and a change made by code on the combo box still counts as one click on the calendar.
  calendrier.ComboMois().setCurrentIndex(11);  // février 2025
  EXPECT_EQ(Texte(calendrier.Date()), "2025-2-15");
  EXPECT_EQ(clics, 1);
}

TEST(CalendrierSkin, LimitesDeplacentLaDate) {
  TNvbsSkinMonthCalendar calendrier(nullptr, &Maintenant);
  // The clock's date, 13 March, falls below this minimum and is moved onto it. The month list and
  // the lower bound of the year field have to follow in the same call.
  calendrier.SetDateMin(EncodeDate(2024, 4, 2));
  EXPECT_EQ(calendrier.Date(), EncodeDate(2024, 4, 2));
  EXPECT_EQ(calendrier.SpinAnnee().minimum(), 2024);
  EXPECT_EQ(calendrier.ComboMois().currentText(), "avril");
  // This maximum lies below the minimum of 2 April set above. The date goes to the limit set last,
  // 31 March, so setting the limits in this order must not leave the date at the older one.
  calendrier.SetDateMax(EncodeDate(2024, 3, 31));
  EXPECT_EQ(calendrier.Date(), EncodeDate(2024, 3, 31));
  EXPECT_EQ(calendrier.SpinAnnee().maximum(), 2024);
  // A date set beyond a limit stops at it.
  calendrier.SetDateMin(EncodeDate(2024, 1, 10));
  // With the range now 10 January to 31 March 2024, a date on either side is brought to the nearer
  // limit rather than refused.
  calendrier.SetDate(EncodeDate(2023, 5, 5));
  EXPECT_EQ(calendrier.Date(), EncodeDate(2024, 1, 10));
  calendrier.SetDate(EncodeDate(2025, 5, 5));
  EXPECT_EQ(calendrier.Date(), EncodeDate(2024, 3, 31));
}

struct Journal {
  int clics = 0;
  void Clic(QObject*) { ++clics; }
};

// Sends a press and a release straight to the widget, so it need not be shown. sendEvent runs the
// handlers before it returns, and the caller can check the date at once. The release reports no
// button held, since Qt describes the state after the event.
void Cliquer(QWidget& w, QPoint p) {
  QMouseEvent presse(QEvent::MouseButtonPress, p, w.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
  QApplication::sendEvent(&w, &presse);
  QMouseEvent relache(QEvent::MouseButtonRelease, p, w.mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&w, &relache);
}

// The cell of that date in the grid shown.
QPoint CentreDe(const TNvbsSkinMonthCalendar& calendrier, TDateTime date) {
  // Walks the 42 cells and compares whole TDateTime values, so the date asked for must be a
  // midnight, as EncodeDate gives; one with a time of day finds no cell.
  for (int l = 0; l < 6; ++l)
    for (int c = 0; c < 7; ++c)
      if (calendrier.DateCellule(l, c) == date) return calendrier.CentreCellule(l, c);
  // Marks the test as failed but lets it go on, returning the point (0, 0) for the caller to
  // click.
  ADD_FAILURE() << "no cell for " << Texte(date);
  return {};
}

TEST(CalendrierSkin, Clics) {
  TNvbsSkinMonthCalendar calendrier(nullptr, &Maintenant);
  Journal journal;
  calendrier.OnNumberClick = {&journal, &Journal::Clic};
  // The forbidden week days are a bit mask with one bit for each day, so several can be combined.
  // 16 March 2024, used below, is a Saturday.
  calendrier.SetJoursInterdits(1u << Sat);
  // Given at 15:00, while the cell of 20 March stands for midnight: the click below is refused
  // only if the two are matched by day and not by exact value.
  calendrier.AjouterDateInterdite(EncodeDateTime(2024, 3, 20, 15, 0, 0, 0));
  const TDateTime avant = calendrier.Date();
  for (TDateTime interdite : {EncodeDate(2024, 3, 16), EncodeDate(2024, 3, 20)}) {
    Cliquer(calendrier, CentreDe(calendrier, interdite));
    EXPECT_EQ(calendrier.Date(), avant) << Texte(interdite);
    EXPECT_EQ(journal.clics, 0);
  }
  Cliquer(calendrier, CentreDe(calendrier, EncodeDate(2024, 3, 21)));
  // The date becomes the cell's own midnight, so the 10:30 taken from the clock is gone after the
  // first accepted click.
  EXPECT_EQ(calendrier.Date(), EncodeDate(2024, 3, 21));
  EXPECT_EQ(journal.clics, 1);
  // A day of the next month shown in the grid.
  Cliquer(calendrier, CentreDe(calendrier, EncodeDate(2024, 4, 1)));
  // The March grid begins on Monday 26 February, and 35 days later comes 1 April, the first cell
  // of the sixth row. Clicking it selects that day and also turns the page, as the month list
  // shows.
  EXPECT_EQ(calendrier.Date(), EncodeDate(2024, 4, 1));
  EXPECT_EQ(calendrier.ComboMois().currentText(), "avril");
  // Outside the grid: nothing.
  Cliquer(calendrier, QPoint(5, 40));
  EXPECT_EQ(journal.clics, 2);
}

TEST(CalendrierSkin, AnneeDuSpin) {
  TNvbsSkinMonthCalendar calendrier(nullptr, &Maintenant);
  // The years up to 1760 leave the date as it was; 1761, set below, is the first one it follows.
  // Testing both sides of the bound catches a comparison that is off by one.
  for (int annee : {1700, 1760}) {
    calendrier.SpinAnnee().setValue(annee);
    EXPECT_EQ(DecodeDateTime(calendrier.Date()).Annee, 2024) << annee;
  }
  // Only the year changes: the month and the day of the clock's date, 13 March, are carried over.
  calendrier.SpinAnnee().setValue(1761);
  EXPECT_EQ(Texte(calendrier.Date()), "1761-3-13");
  calendrier.SpinAnnee().setValue(2028);
  EXPECT_EQ(Texte(calendrier.Date()), "2028-3-13");
}

TEST(CalendrierSkin, JoursInterditsSixEtSept) {
  TNvbsSkinMonthCalendar calendrier(nullptr, &Maintenant);
  // Numbers outside the week have to be dropped before any bit is shifted: -1 would be an invalid
  // shift, and 7 would set a bit that belongs to no day.
  calendrier.AjouterJourInterdit(7);
  calendrier.AjouterJourInterdit(-1);
  EXPECT_EQ(calendrier.JoursInterdits(), 0) << "no such week day";
  calendrier.AjouterJourInterdit(6);
  EXPECT_EQ(calendrier.JoursInterdits(), 1u << Sat);
  EXPECT_TRUE(calendrier.EstInterdite(EncodeDate(2024, 3, 16)));
  EXPECT_FALSE(calendrier.EstInterdite(EncodeDate(2024, 3, 17)));
}

TEST(CalendrierSkin, Periodes) {
  TNvbsSkinMonthCalendar calendrier(nullptr, &Maintenant);
  // The period starts at 18:00 on the 4th and ends at 9:00 on the 6th, yet the loop below asks
  // about noon on each day. Noon on the 4th is before the start and noon on the 6th after the end,
  // so both are forbidden only because whole days count.
  calendrier.AjouterPeriodeInterdite(EncodeDateTime(2024, 3, 4, 18, 0, 0, 0), EncodeDateTime(2024, 3, 6, 9, 0, 0, 0));
  const std::vector<TDateTime> dates{EncodeDate(2024, 3, 25), EncodeDate(2024, 3, 27)};
  calendrier.AjouterDatesInterdites(dates);
  for (int jour = 1; jour <= 31; ++jour) {
    const bool attendu = (jour >= 4 && jour <= 6) || jour == 25 || jour == 27;
    EXPECT_EQ(calendrier.EstInterdite(EncodeDateTime(2024, 3, jour, 12, 0, 0, 0)), attendu) << jour;
  }
}

TEST(CalendrierSkin, Images) {
  // Declared before the calendar, so the skin is destroyed after the control that uses it.
  TNvbsSkinData skin;
  skin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  TNvbsSkinMonthCalendar calendrier(nullptr, &Maintenant);
  calendrier.SetNvSkinData(&skin);
  calendrier.AjouterJourInterdit(Sun);
  calendrier.AjouterDateInterdite(EncodeDate(2024, 3, 20));
  // clHighlight is a system colour and not an RGB value. Converting it to a QColor and back gives
  // the real colour, which can then be compared with pixels.
  const TColor surbrillance = VersTColor(VersQColor(clHighlight));
  // Gives the smallest rectangle round the pixels in the highlight colour, empty when there are
  // none; it therefore tells both whether the ring is drawn and where.
  auto anneau = [&](const QImage& image) {
    return ZonePixels(image, [surbrillance](TColor c) { return c == surbrillance; });
  };
  const QImage creation = calendrier.grab().toImage();
  EXPECT_TRUE(anneau(creation).isEmpty()) << "a date with its time of day matches no cell";
  EXPECT_TRUE(ResembleReference(creation, "calendrier_skin_creation"));
  const QPoint centre = CentreDe(calendrier, EncodeDate(2024, 3, 22));
  Cliquer(calendrier, centre);
  const QImage apres = calendrier.grab().toImage();
  const QRect zone = anneau(apres);
  // The ring is not centred on the cell: it runs from 16 pixels left of the centre to 13 right of
  // it, 30 in all, and from 6 above to 6 below, 13 in all.
  EXPECT_EQ(zone, QRect(centre.x() - 16, centre.y() - 6, 30, 13)) << "the filled ring round the day";
  // The zone above would be the same for a bare outline; this pixel inside it shows that the ring
  // is filled.
  EXPECT_EQ(CouleurPixel(apres, centre.x() - 11, centre.y() + 1), surbrillance);
  EXPECT_TRUE(ResembleReference(apres, "calendrier_skin_clic"));
}

TEST(CalendrierSkin, Popup) {
  TNvbsSkinPopupMonthCalendar popup(nullptr, &Maintenant);
  // Qt::Popup makes Qt treat the window as a popup, and the attribute below lets it appear without
  // becoming the active window.
  EXPECT_TRUE(popup.windowFlags() & Qt::Popup);
  EXPECT_TRUE(popup.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(popup.GetCoinsArrondis(), Coins({akBasGauche, akHautDroit, akBasDroit}));
  EXPECT_TRUE(popup.GetBordure());
  TNvbsSkinData skin;
  skin.SetSkinJeuxCouleurs(JeuCouleursCaramel());
  popup.SetNvSkinData(&skin);
  const TColor foncee = skin.SkinJeuxCouleurs().CouleurFoncee;
  const QImage image = popup.grab().toImage();
  // Row 100 is away from the rounded corners, so the outline is met at the first and last columns,
  // and the light background a few pixels further in.
  EXPECT_EQ(CouleurPixel(image, 0, 100), foncee) << "the outline";
  EXPECT_EQ(CouleurPixel(image, popup.width() - 1, 100), foncee);
  EXPECT_EQ(CouleurPixel(image, 5, 100), skin.SkinJeuxCouleurs().CouleurLight);
}

}  // namespace essai_ui_controls_calendrier_skin
