// The skinned edits: the French formats whatever the process locale (LANG=C
// and Qt's default locale set to C), the numeric edit's full stop typed as a
// comma and its out-of-bounds event fired before the correction (a text that
// does not convert standing for Value), a long text showing its start once
// the focus leaves, the kinds' own settings (mask, password, height), and the
// text edit's context menu: captions, enabled states, commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QLocale>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/controls/EditsSkin.h"
#include "ui/controls/FormatsFrancais.h"
#include "ui/controls/PopupMenu.h"

namespace essai_ui_controls_edits_skin {

using namespace kc::ui;

// The event is sent synchronously, so the control's reaction is finished on return. The widget
// needs neither to be shown nor to have held the focus.
void PerdreFocus(QWidget& controle) {
  QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&controle, &sortie);
}

// The process's locale made C for the test's time.
class LocaleC : public ::testing::Test {
 protected:
  // The old LANG is copied into a string before setenv, which may invalidate the pointer getenv
  // returned. FAvaitLang tells an unset variable from an empty one.
  void SetUp() override {
    const char* lang = std::getenv("LANG");
    FLang = lang ? lang : "";
    FAvaitLang = lang != nullptr;
    ASSERT_EQ(setenv("LANG", "C", 1), 0);
    // Must be read before setDefault, since a default-constructed QLocale takes whatever default
    // is current.
    FLocale = QLocale();
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(QLocale().language(), QLocale::C);
    ASSERT_EQ(QLocale().decimalPoint(), ".");
  }
  // Both settings belong to the whole process, so leaving them changed would affect the tests run
  // afterwards. LANG is removed rather than set to "" when it did not exist.
  void TearDown() override {
    QLocale::setDefault(FLocale);
    if (FAvaitLang) {
      setenv("LANG", FLang.c_str(), 1);
    } else {
      unsetenv("LANG");
    }
  }

 private:
  std::string FLang;
  bool FAvaitLang = false;
  QLocale FLocale;
};

TEST_F(LocaleC, FormatsFrancais) {
  EXPECT_EQ(SeparateurDecimal(), ',');
  EXPECT_EQ(SeparateurDate(), '/');
  EXPECT_STREQ(FormatDateCourte(), "dd/MM/yyyy");
  EXPECT_EQ(SeparateurHeure(), ':');
  const std::vector<std::string> mois{"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                      "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
  // Months count from 1 and days from 0, Sunday first. The numbers just outside, month 0 and day
  // 7, give an empty name.
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(NomMoisLong(m), mois[size_t(m - 1)]);
  const std::vector<std::string> jours{"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
  for (int j = 0; j < 7; ++j) EXPECT_EQ(NomJourCourt(j), jours[size_t(j)]);
  EXPECT_EQ(NomMoisLong(0), "");
  EXPECT_EQ(NomJourCourt(7), "");
}

TEST_F(LocaleC, SaisieNumerique) {
  struct Cas {
    TbsValueType type;
    std::string frappe, texte;
    double valeur;
  };
  // Refused characters are dropped and typing goes on: "2a.x5" loses the a and the x and its full
  // stop becomes a comma, giving "2,5". An integer edit refuses the full stop itself, so "3.5"
  // ends as 35, not 3.
  for (const Cas& c : std::vector<Cas>{{TbsValueType::vtFloat, "3.5", "3,5", 3.5},
                                       {TbsValueType::vtFloat, "-0,25", "-0,25", -0.25},
                                       {TbsValueType::vtFloat, "2a.x5", "2,5", 2.5},
                                       {TbsValueType::vtInteger, "3.5", "35", 35}}) {
    TNvbsSkinNumericEdit edit;
    edit.SetValueType(c.type);
    // A new numeric edit already shows "0", which would otherwise mix with the typed digits.
    edit.clear();
    QTest::keyClicks(&edit, QString::fromStdString(c.frappe));
    EXPECT_EQ(edit.text().toStdString(), c.texte) << c.frappe;
    EXPECT_DOUBLE_EQ(edit.Value(), c.valeur) << c.frappe;
  }
  TNvbsSkinNumericEdit edit;
  edit.SetValueType(TbsValueType::vtFloat);
  edit.SetValue(1234.5);
  EXPECT_EQ(edit.text(), "1234,5");
  // An integer value is truncated, never shown as "-0", nor cut at 32 bits.
  edit.SetValueType(TbsValueType::vtInteger);
  // Truncation goes towards zero: -7.9 gives -7, not -8, and -0.5 gives a negative zero whose sign
  // must not show. 1e12 is far above the 32-bit limit of about 2.1e9.
  for (auto [valeur, texte] : std::vector<std::pair<double, std::string>>{
           {-0.5, "0"}, {-7.9, "-7"}, {1e12, "1000000000000"}}) {
    edit.SetValue(valeur);
    EXPECT_EQ(edit.text().toStdString(), texte) << valeur;
  }
}

// Keeps the text as it stands while the event runs, which is how the test tells that the event
// comes before the correction. The cast holds because the handler is attached only to numeric
// edits.
struct Journal {
  std::vector<std::string> textesVus;
  void Correction(QObject* Sender) {
    textesVus.push_back(static_cast<TNvbsSkinNumericEdit*>(Sender)->text().toStdString());
  }
};

TEST(EditsSkin, CorrectionMinMax) {
  struct Cas {
    TbsValueType type;
    double min, max, valeur;
    std::string texte;
    bool evenement;
    std::string final;
  };
  // The bounds are inclusive: 999 passes, 1000 is brought back to 999. "abc" is judged by the
  // value held before it: 5 lies within 1..999, so it returns without an event, whereas 0 is below
  // 1, so the event fires and the text becomes "1".
  const std::vector<Cas> cas{
      {TbsValueType::vtInteger, 1, 999, 5, "0", true, "1"},
      {TbsValueType::vtInteger, 1, 999, 5, "abc", false, "5"},
      {TbsValueType::vtInteger, 1, 999, 0, "abc", true, "1"},
      {TbsValueType::vtInteger, 1, 999, 5, "1000", true, "999"},
      {TbsValueType::vtInteger, 1, 999, 5, "999", false, "999"},
      {TbsValueType::vtFloat, 0.5, 2.5, 1, "3,25", true, "2,5"},
      {TbsValueType::vtFloat, 0.5, 2.5, 1, "0,5", false, "0,5"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte + " in " + std::to_string(c.min) + ".." + std::to_string(c.max));
    TNvbsSkinNumericEdit edit;
    Journal journal;
    edit.OnAutoCorrectionMinMax = {&journal, &Journal::Correction};
    edit.SetValueType(c.type);
    edit.SetMinValue(c.min);
    edit.SetMaxValue(c.max);
    // A value outside the bounds has to be kept here: the case starting from 0 under a minimum of
    // 1 expects the event later, when the focus leaves.
    edit.SetValue(c.valeur);
    // setText gets round the key filter, which is how "abc" can enter a numeric edit.
    edit.setText(QString::fromStdString(c.texte));
    PerdreFocus(edit);
    if (c.evenement) {
      // Comparing with a one-element list checks both that the event fired once and that it saw
      // the uncorrected text.
      EXPECT_EQ(journal.textesVus, std::vector<std::string>{c.texte}) << "once, before the correction";
    } else {
      EXPECT_TRUE(journal.textesVus.empty());
    }
    EXPECT_EQ(edit.text().toStdString(), c.final);
  }
}

TEST(EditsSkin, DebutDuTexteApresSortie) {
  const QString longTexte(200, u'x');
  TNvbsSkinEdit edit;
  TNvbsSkinNumericEdit numerique;
  numerique.SetValue(0);
  for (QLineEdit* e : std::vector<QLineEdit*>{&edit, &numerique}) {
    e->resize(60, 17);
    e->setText(e == &edit ? longTexte : QString(40, u'7'));
    // The caret starts at the end, and the assertion below confirms it, so a position of 0
    // afterwards can only come from the focus leaving.
    e->end(false);
    ASSERT_GT(e->cursorPosition(), 0);
    PerdreFocus(*e);
    EXPECT_EQ(e->cursorPosition(), 0) << e->metaObject()->className();
  }
}

TEST(EditsSkin, Genres) {
  TNvbsSkinEdit edit;
  TNvbsSkinMaskEdit masque;
  TNvbsSkinPasswordEdit motDePasse;
  TNvbsSkinNumericEdit numerique;
  for (QWidget* w : std::vector<QWidget*>{&edit, &masque, &motDePasse, &numerique})
    EXPECT_EQ(w->height(), 17) << w->metaObject()->className();
  EXPECT_EQ(motDePasse.echoMode(), QLineEdit::Password);
  masque.SetEditMask("99/99;_");
  // The letter is refused without using up a place, and the caret steps over the slash: 1, 2, then
  // 3 and 4 after it.
  QTest::keyClicks(&masque, "1a234");
  EXPECT_EQ(masque.displayText(), "12/34");
  EXPECT_EQ(numerique.text(), "0");
}

// The menu's items as captions ("-" for a separator) and enabled states.
std::vector<std::string> Libelles(const QMenu& menu) {
  std::vector<std::string> libelles;
  // Separators are kept, so a caption's place in this list is also its index in actions().
  for (QAction* a : menu.actions()) libelles.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  return libelles;
}

// Separators are skipped here, so the eight entries of the edit's menu give six states.
std::vector<bool> Actifs(const QMenu& menu) {
  std::vector<bool> actifs;
  for (QAction* a : menu.actions())
    if (!a->isSeparator()) actifs.push_back(a->isEnabled());
  return actifs;
}

// Returns void because a gtest ASSERT leaves its function without a value; a failure therefore
// ends this helper, not the test that called it.
void PressePapiers(const QString& texte) {
  QGuiApplication::clipboard()->setText(texte);
  ASSERT_EQ(QGuiApplication::clipboard()->text(), texte) << "the clipboard cannot be set";
}

TEST(EditsSkin, MenuContextuel) {
  struct Cas {
    std::string nom;
    bool lectureSeule;
    std::string frappe;  // typed (undo possible) after the text
    std::string texte;
    int debut, longueur;  // selection; -1: the caret at the end
    std::string pressePapiers;
    // Annuler, Couper, Copier, Coller, Supprimer, Sélectionner tout
    std::vector<bool> actifs;
  };
  // Cut and delete need a selection and a writable edit, copy only a selection, paste a writable
  // edit and a clipboard with text. Select all is off when the text is empty or already wholly
  // selected. Undo is on only in the typed case.
  const std::vector<Cas> cas{
      {"empty", false, "", "", -1, 0, "", {false, false, false, false, false, false}},
      {"part selected", false, "", "abcdef", 1, 2, "x", {false, true, true, true, true, true}},
      {"all selected", false, "", "abcdef", 0, 6, "", {false, true, true, false, true, false}},
      {"read-only", true, "", "abcdef", 0, 3, "x", {false, false, true, false, false, true}},
      {"read-only all", true, "", "abcdef", 0, 6, "x", {false, false, true, false, false, false}},
      {"typed", false, "ab", "", -1, 0, "x", {true, false, false, true, false, true}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TNvbsSkinEdit edit;
    edit.setText(QString::fromStdString(c.texte));
    // The order matters: setText clears the undo history, so these keys are the only change that
    // can be undone. They must come before setReadOnly, which would block them, and before the
    // selection, which they would replace.
    QTest::keyClicks(&edit, QString::fromStdString(c.frappe));
    edit.setReadOnly(c.lectureSeule);
    if (c.debut >= 0) edit.setSelection(c.debut, c.longueur);
    PressePapiers(QString::fromStdString(c.pressePapiers));
    const TNvSkinPopupMenu* menu = edit.ConstruireMenuContextuel();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Libelles(*menu), (std::vector<std::string>{"Annuler", "-", "Couper", "Copier", "Coller", "Supprimer",
                                                         "-", "Sélectionner tout"}));
    EXPECT_EQ(Actifs(*menu), c.actifs);
    // As a child of the edit, the menu is destroyed with it, so the test deletes nothing.
    EXPECT_EQ(menu->parent(), &edit);
  }
}

TEST(EditsSkin, CommandesDuMenu) {
  TNvbsSkinEdit edit;
  edit.setText("abcdef");
  PressePapiers("XY");
  // Indices count the separators at 1 and 6. The menu is rebuilt for each command, so it matches
  // the edit's state at that moment.
  auto declencher = [&edit](int indice) { edit.ConstruireMenuContextuel()->actions().at(indice)->trigger(); };
  // Each step starts from the text the previous one left: "bc" is deleted, undo brings it back,
  // then the paste replaces the whole selection with "XY".
  edit.setSelection(1, 2);
  declencher(5);  // Supprimer
  EXPECT_EQ(edit.text(), "adef");
  declencher(0);  // Annuler
  EXPECT_EQ(edit.text(), "abcdef");
  declencher(7);  // Sélectionner tout
  EXPECT_EQ(edit.selectedText(), "abcdef");
  declencher(4);  // Coller
  EXPECT_EQ(edit.text(), "XY");
  edit.selectAll();
  declencher(2);  // Couper
  EXPECT_EQ(edit.text(), "");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "XY");
  // Each menu replaces the previous one.
  QPointer<TNvSkinPopupMenu> ancien = edit.MenuContextuel();
  edit.ConstruireMenuContextuel();
  EXPECT_TRUE(ancien.isNull());
}

}  // namespace essai_ui_controls_edits_skin
