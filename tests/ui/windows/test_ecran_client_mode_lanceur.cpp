// The launcher's main window on the offscreen platform: its client area,
// caption and menu; each way of closing it ends the frame's main loop once;
// its picture, empty, against its reference.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/BouclePrincipale.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/windows/EcranClientModeLanceur.h"

namespace essai_ui_windows_ecran_client_mode_lanceur {

using kc::platform::TBouclePrincipale;
using kc::ui::TEcranClientModeLanceur;

// Shows the window and makes it the active one (shortcuts need it).
void AfficherActive(TEcranClientModeLanceur& ecran) {
  ecran.Afficher();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ecran.Fenetre()));
  ecran.Fenetre().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ecran.Fenetre()));
}

QAction* ActionQuitter(QMainWindow& fenetre) {
  const QList<QAction*> menus = fenetre.menuBar()->actions();
  if (menus.size() != 1 || !menus[0]->menu()) return nullptr;
  const QList<QAction*> actions = menus[0]->menu()->actions();
  return actions.size() == 1 ? actions[0] : nullptr;
}

TEST(EcranClientModeLanceur, ClientAreaCaptionAndMenu) {
  TEcranClientModeLanceur ecran("9.1.0.0");
  AfficherActive(ecran);
  QMainWindow& f = ecran.Fenetre();
  EXPECT_TRUE(f.isWindow());
  // The client area, below the menu bar.
  ASSERT_NE(f.centralWidget(), nullptr);
  EXPECT_EQ(f.centralWidget()->size(), QSize(TEcranClientModeLanceur::kLargeurClient,
                                             TEcranClientModeLanceur::kHauteurClient));
  EXPECT_EQ(f.centralWidget()->size(), QSize(834, 549));
  EXPECT_EQ(f.centralWidget()->geometry().top(), f.menuBar()->geometry().bottom() + 1);
  EXPECT_EQ(f.size(), QSize(834, 549 + f.menuBar()->height()));
  // The caption: the application's title, then the connected user.
  EXPECT_EQ(f.windowTitle().toStdString(), "9.1.0.0");
  ecran.MettreAJourCaption("9.1.0.0", "Jeanne Martin");
  EXPECT_EQ(ecran.Caption(), "9.1.0.0 - Jeanne Martin connecté");
  ecran.MettreAJourCaption("9.1.0.0");
  EXPECT_EQ(ecran.Caption(), "9.1.0.0");
  // One menu, "Fichier", holding "Quitter" on Ctrl+Q.
  const QList<QAction*> menus = f.menuBar()->actions();
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus[0]->text().toStdString(), "Fichier");
  QAction* quitter = ActionQuitter(f);
  ASSERT_NE(quitter, nullptr);
  EXPECT_EQ(quitter->text().toStdString(), "Quitter");
  EXPECT_EQ(quitter->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

// Each way of closing the window fires its closing once, which here asks the
// frame's loop to end, as the launcher does; the loop then ends.
TEST(EcranClientModeLanceur, EachWayOfClosingEndsTheMainLoop) {
  struct Cas {
    const char* nom;
    std::function<void(TEcranClientModeLanceur&)> fermer;
  };
  const std::vector<Cas> cas = {
      {"Ctrl+Q", [](TEcranClientModeLanceur& e) { QTest::keyClick(&e.Fenetre(), Qt::Key_Q, Qt::ControlModifier); }},
      {"the menu item Quitter",
       [](TEcranClientModeLanceur& e) {
         QAction* quitter = ActionQuitter(e.Fenetre());
         ASSERT_NE(quitter, nullptr);
         quitter->trigger();
       }},
      {"the window system's close", [](TEcranClientModeLanceur& e) { e.Fenetre().windowHandle()->close(); }},
      {"Fermer", [](TEcranClientModeLanceur& e) { e.Fermer(); }},
  };
  TBouclePrincipale& boucle = TBouclePrincipale::Instance();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TEcranClientModeLanceur ecran("Titre");
    int fermetures = 0;
    ecran.SurFermeture = [&] {
      ++fermetures;
      boucle.DemanderFin();
    };
    AfficherActive(ecran);
    boucle.Reprendre();
    // A safety net only: the window's closing ends the loop long before.
    bool delaiDepasse = false;
    const uint64_t garde = boucle.AjouterMinuterie(
        std::chrono::seconds(10),
        [&] {
          delaiDepasse = true;
          boucle.DemanderFin();
        },
        false);
    c.fermer(ecran);
    while (!boucle.Termine()) boucle.TraiterMessage();
    boucle.SupprimerMinuterie(garde);
    boucle.Reprendre();
    EXPECT_FALSE(delaiDepasse);
    EXPECT_EQ(fermetures, 1);
    EXPECT_FALSE(ecran.Visible());
  }
}

TEST(EcranClientModeLanceur, EmptyWindowMatchesItsReference) {
  TEcranClientModeLanceur ecran("9.1.0.0");
  AfficherActive(ecran);
  EXPECT_TRUE(kc::essai::ui::ResembleReference(ecran.Fenetre(), "ecran_client_mode_lanceur"));
}

}  // namespace essai_ui_windows_ecran_client_mode_lanceur
