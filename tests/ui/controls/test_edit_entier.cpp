// The integer edit: typing under bounds 1..12, -10..10, 0..59 and none (the
// beep counted on each refusal), "-" replacing a selection that holds one,
// the change of text (a pasted text that is not a number gives the value
// back, an emptied one the 0 when allowed), the placeholder kept when the
// focus leaves and a partial "-" dropped, SetBornes dropping negatives, and
// the keys a dialog does not take from it.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "ui/controls/Bip.h"
#include "ui/controls/EditEntier.h"

namespace essai_ui_controls_edit_entier {

using namespace kc::ui;

void PerdreFocus(QWidget& controle) {
  QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&controle, &sortie);
}

struct CasFrappe {
  bool avecNegatif;
  int min, max;
  std::string depart;  // text before typing, caret at its end
  std::string frappe;
  std::string attendu;
  int bips;
  int valeur;
};

TEST(EditEntier, FrappeSousBornes) {
  const std::vector<CasFrappe> cas{
      // 1..12 (negatives dropped by the bounds)
      {true, 1, 12, "", "12", "12", 0, 12},
      {true, 1, 12, "", "123", "12", 1, 12},
      {true, 1, 12, "", "-", "", 1, 0},
      {true, 1, 12, "", "1a2", "12", 1, 12},
      // -10..10
      {true, -10, 10, "", "-", "-", 0, 0},
      {true, -10, 10, "", "--", "-", 1, 0},
      {true, -10, 10, "", "5-", "5", 1, 5},
      {true, -10, 10, "", "-10", "-10", 0, -10},
      {true, -10, 10, "", "-100", "-10", 1, -10},
      {true, -10, 10, "", "100", "10", 1, 10},
      // the length counts characters, not the value
      {false, 0, 59, "", "99", "99", 0, 99},
      {false, 0, 59, "", "100", "10", 1, 10},
      // no bounds
      {false, 0, 0, "", "12345", "12345", 0, 12345},
      {false, 0, 0, "", "-x", "", 2, 0},
      {true, 0, 0, "", "-7", "-7", 0, -7},
      // a second "-" anywhere
      {true, -10, 10, "-5", "-", "-5", 1, -5},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.depart + " + " + c.frappe + " under " + std::to_string(c.min) + ".." + std::to_string(c.max));
    TNvEditEntier edit;
    edit.SetBornes(c.avecNegatif, c.min, c.max);
    edit.setText(QString::fromStdString(c.depart));
    const auto bips = NombreBips();
    QTest::keyClicks(&edit, QString::fromStdString(c.frappe));
    EXPECT_EQ(edit.text().toStdString(), c.attendu);
    EXPECT_EQ(NombreBips() - bips, uint64_t(c.bips));
    EXPECT_EQ(edit.Valeur(), c.valeur);
  }
}

TEST(EditEntier, MoinsRemplacantUneSelection) {
  TNvEditEntier edit;
  edit.SetBornes(true, -10, 10);
  edit.SetValeur(-5);
  edit.selectAll();
  const auto bips = NombreBips();
  QTest::keyClick(&edit, '-');
  EXPECT_EQ(edit.text(), "-");
  EXPECT_EQ(NombreBips(), bips);
  // Only the selected "-" is replaced: one left outside the selection refuses it.
  edit.setText("-5");
  edit.setSelection(1, 1);
  QTest::keyClick(&edit, '-');
  EXPECT_EQ(edit.text(), "-5");
  EXPECT_EQ(NombreBips(), bips + 1);
}

struct Journal {
  int changements = 0;
  void Change(QObject*) { ++changements; }
};

TEST(EditEntier, ChangementDeTexte) {
  TNvEditEntier edit;
  Journal journal;
  edit.OnChange = {&journal, &Journal::Change};
  edit.SetBornes(false, 1, 12);
  edit.SetValeur(7);
  EXPECT_EQ(journal.changements, 0) << "the control's own writes";
  edit.setText("abc");  // pasted
  EXPECT_EQ(edit.text(), "7");
  EXPECT_EQ(edit.Valeur(), 7);
  EXPECT_EQ(journal.changements, 1);
  edit.setText("123");  // too long for the bounds
  EXPECT_EQ(edit.text(), "7");
  edit.setText("11");
  EXPECT_EQ(edit.Valeur(), 11);
  edit.setText("");
  EXPECT_EQ(edit.Valeur(), 11) << "empty not allowed";
  edit.SetVideAutorise(true);
  edit.setText("3");
  edit.setText("");
  EXPECT_EQ(edit.Valeur(), 0);
  EXPECT_TRUE(edit.EstVide());
}

TEST(EditEntier, SortieDuChamp) {
  TNvEditEntier edit;
  edit.SetBornes(true, -10, 10);
  edit.SetValeur(4);
  edit.setText("");
  QTest::keyClick(&edit, '-');
  ASSERT_EQ(edit.text(), "-");
  PerdreFocus(edit);
  EXPECT_EQ(edit.text(), "4") << "a partial entry gives the value back";

  edit.AfficherIndetermine();
  EXPECT_EQ(edit.text(), "XXX");
  EXPECT_EQ(edit.Valeur(), 0);
  PerdreFocus(edit);
  EXPECT_EQ(edit.text(), "XXX");
  EXPECT_TRUE(edit.EstIndetermine());

  edit.AfficherIndetermine("?");
  EXPECT_EQ(edit.text(), "?");
  EXPECT_EQ(edit.TexteIndetermine(), "?");
  edit.setText("xXx");
  EXPECT_FALSE(edit.EstIndetermine());
  edit.AfficherIndetermine("Nd");
  edit.setText("nD");
  EXPECT_EQ(edit.text(), "0") << "not a number: the value comes back";
}

TEST(EditEntier, Bornes) {
  struct Cas {
    bool avecNegatif;
    int min, max;
    bool negatifAttendu, avecBornes;
  };
  for (const Cas& c : std::vector<Cas>{{true, 0, 10, false, true},
                                       {true, 5, 5, true, false},
                                       {true, 0, 0, true, false},
                                       {true, -1, 5, true, true},
                                       {false, -1, 5, false, true}}) {
    TNvEditEntier edit;
    edit.SetBornes(c.avecNegatif, c.min, c.max);
    EXPECT_EQ(edit.AvecNegatif(), c.negatifAttendu) << c.min << ".." << c.max;
    EXPECT_EQ(edit.AvecBornes(), c.avecBornes) << c.min << ".." << c.max;
  }
  TNvEditEntier edit;
  edit.SetBornes(false, 1, 12);
  edit.SetValeur(13);
  EXPECT_FALSE(edit.DansBornes());
  edit.SetValeur(12);
  EXPECT_TRUE(edit.DansBornes());
}

// Tab, Escape and Enter stay with the edit; a plain edit leaves them to the
// dialog (Tab moves the focus, Escape rejects the dialog).
TEST(EditEntier, ToucheGardeesDuDialogue) {
  for (bool entier : {false, true}) {
    SCOPED_TRACE(entier ? "integer edit" : "plain edit");
    QDialog dialogue;
    auto* bouton = new QPushButton("OK", &dialogue);
    bouton->setDefault(true);
    bouton->move(0, 40);
    int clics = 0;
    QObject::connect(bouton, &QPushButton::clicked, [&clics] { ++clics; });
    QLineEdit* edit = entier ? new TNvEditEntier(&dialogue) : new QLineEdit(&dialogue);
    int rejets = 0;
    QObject::connect(&dialogue, &QDialog::rejected, [&rejets] { ++rejets; });
    dialogue.show();
    dialogue.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogue));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->hasFocus(), entier);
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(rejets, entier ? 0 : 1);
    if (entier) {
      EXPECT_EQ(clics, 0);
    }
  }
}

}  // namespace essai_ui_controls_edit_entier
