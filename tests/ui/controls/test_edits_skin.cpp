// The skinned edits: the French formats whatever the process locale (LANG=C
// and Qt's default locale set to C), the numeric edit's full stop typed as a
// comma and its out-of-bounds event fired before the correction (a text that
// does not convert standing for Value), a long text showing its start once
// the focus leaves, and the kinds' own settings (mask, password, height).
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QLocale>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/controls/EditsSkin.h"
#include "ui/controls/FormatsFrancais.h"

namespace essai_ui_controls_edits_skin {

using namespace kc::ui;

void PerdreFocus(QWidget& controle) {
  QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&controle, &sortie);
}

// The process's locale made C for the test's time.
class LocaleC : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* lang = std::getenv("LANG");
    FLang = lang ? lang : "";
    FAvaitLang = lang != nullptr;
    ASSERT_EQ(setenv("LANG", "C", 1), 0);
    FLocale = QLocale();
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(QLocale().language(), QLocale::C);
    ASSERT_EQ(QLocale().decimalPoint(), ".");
  }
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
  for (const Cas& c : std::vector<Cas>{{TbsValueType::vtFloat, "3.5", "3,5", 3.5},
                                       {TbsValueType::vtFloat, "-0,25", "-0,25", -0.25},
                                       {TbsValueType::vtFloat, "2a.x5", "2,5", 2.5},
                                       {TbsValueType::vtInteger, "3.5", "35", 35}}) {
    TNvbsSkinNumericEdit edit;
    edit.SetValueType(c.type);
    edit.clear();
    QTest::keyClicks(&edit, QString::fromStdString(c.frappe));
    EXPECT_EQ(edit.text().toStdString(), c.texte) << c.frappe;
    EXPECT_DOUBLE_EQ(edit.Value(), c.valeur) << c.frappe;
  }
  TNvbsSkinNumericEdit edit;
  edit.SetValueType(TbsValueType::vtFloat);
  edit.SetValue(1234.5);
  EXPECT_EQ(edit.text(), "1234,5");
}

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
    edit.SetValue(c.valeur);
    edit.setText(QString::fromStdString(c.texte));
    PerdreFocus(edit);
    if (c.evenement) {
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
  QTest::keyClicks(&masque, "1a234");
  EXPECT_EQ(masque.displayText(), "12/34");
  EXPECT_EQ(numerique.text(), "0");
}

}  // namespace essai_ui_controls_edits_skin
