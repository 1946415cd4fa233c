// The associations of class references: QObject's class as the answer for an
// absent key and as the value that removes a key, the released slot reused,
// classes ordered by address, and the object association that only answers.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "ui/controls/skin/AssociationClasseClasse.h"

namespace essai_ui_controls_associations_classes {

using namespace kc::ui;

TEST(AssociationClasseClasse, AbsentClassAnswersQObjectsClass) {
  TAssociationClasseClasse a;
  EXPECT_EQ(a.GetDefaut(), &QObject::staticMetaObject);
  // The read comes before the Existe check on the same key, so the pair also shows that asking for
  // an absent class does not insert it.
  EXPECT_EQ(a.GetValeur(&QPushButton::staticMetaObject), &QObject::staticMetaObject);
  EXPECT_FALSE(a.Existe(&QPushButton::staticMetaObject));
  EXPECT_FALSE(a.AIndexValeurs());
  EXPECT_FALSE(a.PossedeValeurs());
  EXPECT_TRUE(a.CleUnique());
}

TEST(AssociationClasseClasse, QObjectsClassRemovesAndTheSlotIsReused) {
  TAssociationClasseClasse a;
  a.SetValeur(&QPushButton::staticMetaObject, &QLabel::staticMetaObject);
  a.SetValeur(&QDialog::staticMetaObject, &QLabel::staticMetaObject);
  // The slot is noted while the key is present, to be compared with the one it gets after removal
  // and a second insertion.
  const int32_t emplacement = a.EmplacementDe(&QPushButton::staticMetaObject);
  EXPECT_EQ(a.GetValeur(&QPushButton::staticMetaObject), &QLabel::staticMetaObject);
  EXPECT_EQ(a.GetNombre(), 2);
  // Giving a key the default value deletes it: the count falls from 2 to 1, while the other key
  // keeps its entry.
  a.SetValeur(&QPushButton::staticMetaObject, &QObject::staticMetaObject);
  EXPECT_FALSE(a.Existe(&QPushButton::staticMetaObject));
  EXPECT_EQ(a.GetValeur(&QPushButton::staticMetaObject), &QObject::staticMetaObject);
  EXPECT_EQ(a.GetNombre(), 1);
  // Set again, to another hint class: the released slot, not a new one.
  a.SetValeur(&QPushButton::staticMetaObject, &QWidget::staticMetaObject);
  EXPECT_EQ(a.EmplacementDe(&QPushButton::staticMetaObject), emplacement);
  // Three values were stored in all, yet there are two slots: a table that only appended would
  // have three here.
  EXPECT_EQ(a.NombreEmplacements(), 2);
  EXPECT_EQ(a.GetValeur(&QPushButton::staticMetaObject), &QWidget::staticMetaObject);
  // The neighbour's value must survive the reuse of the slot beside it.
  EXPECT_EQ(a.GetValeur(&QDialog::staticMetaObject), &QLabel::staticMetaObject);
}

TEST(AssociationClasseClasse, KeysWalkInTheOrderOfTheirAddresses) {
  TAssociationClasseClasse a;
  std::vector<TReferenceClasse> classes = {&QPushButton::staticMetaObject, &QDialog::staticMetaObject,
                                           &QLabel::staticMetaObject, &QWidget::staticMetaObject};
  // All the keys share one value, and not the default, which would store nothing; the order read
  // back can thus come only from the keys.
  for (TReferenceClasse c : classes) a.SetValeur(c, &QWidget::staticMetaObject);
  // The addresses of the meta-objects change from one build to another, so the expected order is
  // computed with ComparerReferences and not written out.
  std::sort(classes.begin(), classes.end(),
            [](TReferenceClasse x, TReferenceClasse y) { return ComparerReferences(x, y) < 0; });
  std::vector<TReferenceClasse> lues;
  TReferenceClasse c = nullptr;
  // The variable c is both the result and the cursor: CleSuivante starts from the key left in it,
  // so the loop body must not change it.
  for (bool encore = a.PremiereCle(c); encore; encore = a.CleSuivante(c)) lues.push_back(c);
  EXPECT_EQ(lues, classes);
}

TEST(AssociationObjetClasse, StaysEmptyAndAnswersQObjectsClass) {
  TAssociationObjetClasse a;
  QObject objet;
  EXPECT_EQ(a.GetValeur(&objet), &QObject::staticMetaObject);
  EXPECT_FALSE(a.Existe(&objet));
  EXPECT_EQ(a.GetNombre(), 0);
  const QObject* cle = nullptr;
  EXPECT_FALSE(a.PremiereCle(cle));
}

}  // namespace essai_ui_controls_associations_classes
