// The main-window base: its shortcuts kept away from edits (a window
// shortcut on Ctrl+C and Ctrl+S, tried from an edit, a button, during an
// in-place edit) and its application service's enter guard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "ui/controls/list/GestionSaisies.h"
#include "ui/widgets/navigation/FenetrePrincipaleCommune.h"

namespace essai_ui_widgets_navigation_fenetre_principale {

using namespace kc;
using namespace kc::ui;

class TFenetreEssai : public TNvFenetrePrincipaleCommune {
 public:
  int Traitements = 0;

 protected:
  void TraitementPeriodique() override { ++Traitements; }
};

// A window with an edit, a text edit, a spin box and a button, and a window
// action on Ctrl+C and one on Ctrl+S that count their triggers.
struct TFenetreAvecRaccourcis {
  TFenetreEssai Fenetre;
  QWidget* Centre = new QWidget(&Fenetre);
  QLineEdit* Edit = new QLineEdit(Centre);
  QPlainTextEdit* Texte = new QPlainTextEdit(Centre);
  QSpinBox* Nombre = new QSpinBox(Centre);
  QPushButton* Bouton = new QPushButton("OK", Centre);
  QAction* Copier = new QAction("Copier", &Fenetre);
  QAction* Sauver = new QAction("Sauver", &Fenetre);
  int NbCopier = 0;
  int NbSauver = 0;

  TFenetreAvecRaccourcis() {
    auto* disposition = new QVBoxLayout(Centre);
    for (QWidget* w : std::vector<QWidget*>{Edit, Texte, Nombre, Bouton}) disposition->addWidget(w);
    Fenetre.setCentralWidget(Centre);
    Copier->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Sauver->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Fenetre.addAction(Copier);
    Fenetre.addAction(Sauver);
    QObject::connect(Copier, &QAction::triggered, [this] { ++NbCopier; });
    QObject::connect(Sauver, &QAction::triggered, [this] { ++NbSauver; });
    Fenetre.show();
    Fenetre.activateWindow();
  }
};

TEST(FenetrePrincipaleCommune, RaccourcisHorsDesSaisies) {
  TFenetreAvecRaccourcis f;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.Fenetre));
  struct Cas {
    const char* Nom;
    QWidget* Focus;
    bool EnSaisie;
    bool Raccourci;  // Ctrl+S taken as the window's shortcut
  };
  for (const Cas& c : std::vector<Cas>{{"edit", f.Edit, false, false},
                                        {"texte", f.Texte, false, false},
                                        {"nombre", f.Nombre, false, false},
                                        {"bouton", f.Bouton, false, true},
                                        {"bouton en saisie", f.Bouton, true, false}}) {
    TSingletonGestionSaisies::DefinirTestEnSaisie([&c] { return c.EnSaisie; });
    c.Focus->setFocus();
    ASSERT_TRUE(c.Focus->hasFocus() || c.Focus->isAncestorOf(QApplication::focusWidget())) << c.Nom;
    f.NbSauver = 0;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.NbSauver, c.Raccourci ? 1 : 0) << c.Nom;
    EXPECT_EQ(f.Fenetre.IsShortCut(), c.Raccourci) << c.Nom;
  }
  TSingletonGestionSaisies::DefinirTestEnSaisie({});

  // Ctrl+C in the edit copies there, the window's action is not run.
  f.Edit->setText("abc");
  f.Edit->selectAll();
  f.Edit->setFocus();
  QTest::keyClick(f.Edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(f.NbCopier, 0);
  f.Bouton->setFocus();
  QTest::keyClick(f.Bouton, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(f.NbCopier, 1);

  // Hidden, the window takes no shortcut.
  f.Fenetre.hide();
  EXPECT_FALSE(f.Fenetre.IsShortCut());
}

TEST(FenetrePrincipaleCommune, ServiceSansReentree) {
  TFenetreEssai fenetre;
  IServiceNorvel* service = &fenetre;
  EXPECT_TRUE(service->Entrer());
  EXPECT_FALSE(service->Entrer());
  service->Sortir();
  EXPECT_TRUE(service->Entrer());
  service->Sortir();
  EXPECT_TRUE(service->Executer());
  EXPECT_EQ(fenetre.Traitements, 1);
  service->SetActif(true);
  EXPECT_TRUE(service->EstActif());

  // Its interface is found by query and counts nothing.
  void* obtenu = nullptr;
  ASSERT_EQ(fenetre.QueryInterface(IServiceNorvel::IID, &obtenu), S_OK);
  EXPECT_EQ(obtenu, service);
  EXPECT_EQ(fenetre._AddRef(), -1);
  EXPECT_EQ(fenetre._Release(), -1);
}

TEST(FenetrePrincipaleCommune, ServiceDeLaBouclePrincipale) {
  TFenetreEssai fenetre;
  Intf<IServiceNorvel> service(static_cast<IServiceNorvel*>(&fenetre));
  ASSERT_TRUE(TServicesApplication::Ajouter(service, dsiIdle, psiIndifferent, true));
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(fenetre.Traitements, 1);
  // A run in progress is not re-entered by a nested poll.
  ASSERT_TRUE(fenetre.Entrer());
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(fenetre.Traitements, 1);
  fenetre.Sortir();
  EXPECT_TRUE(TServicesApplication::Enlever(service));
}

}  // namespace essai_ui_widgets_navigation_fenetre_principale
