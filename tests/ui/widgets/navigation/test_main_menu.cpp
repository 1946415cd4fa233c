// The menu bar: its drop-downs' item heights, the picture list set to none
// giving back the check-mark list, the menus' animation switched off while a
// drop-down is open, and an open drop-down (a title item, a checked item, a
// disabled item, a separator) with and without gradient against references.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include <algorithm>

#include <string>
#include <vector>

#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/controls/Actions.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/PopupMenu.h"
#include "ui/widgets/navigation/MainMenu.h"

namespace essai_ui_widgets_navigation_main_menu {

using namespace kc;
using namespace kc::ui;

// A window with the bar and one drop-down "Fichier": a title item, a checked
// item, a disabled item, a separator and a last item.
struct TFenetreMenu {
  QMainWindow Fenetre;
  TNvMainMenu* Barre = new TNvMainMenu(&Fenetre);
  TNvPopupMenu* Fichier = nullptr;
  std::vector<QAction*> Items;

  TFenetreMenu() {
    Fenetre.setMenuBar(Barre);
    Fichier = Barre->AjouterMenu("&Fichier");
    Barre->AjouterMenu("&Aide");
    auto ajouter = [this](const char* texte, bool gestionnaire) {
      auto* item = new TNvMenuItem(texte, Fichier);
      if (gestionnaire) QObject::connect(item, &QAction::triggered, [] {});
      Fichier->addAction(item);
      Items.push_back(item);
      return item;
    };
    ajouter("Planning", false);
    QAction* coche = ajouter("Afficher la grille", true);
    coche->setCheckable(true);
    coche->setChecked(true);
    ajouter("Imprimer", true)->setEnabled(false);
    ajouter("-", true);
    ajouter("&Quitter", true);
    Barre->UseSystemFont = false;
    Barre->FontColor = clBlack;
    Barre->Appliquer();
    Fenetre.resize(300, 200);
    Fenetre.show();
  }
  // Opens the drop-down under its bar item.
  void Ouvrir() {
    Fichier->popup(Barre->mapToGlobal(QPoint(0, Barre->height())));
    QApplication::processEvents();
  }
};

TEST(MainMenu, HauteursDesElements) {
  TFenetreMenu f;
  f.Ouvrir();
  ASSERT_TRUE(f.Fichier->isVisible());
  std::vector<int> hauteurs;
  for (QAction* a : f.Items) hauteurs.push_back(f.Fichier->actionGeometry(a).height());
  EXPECT_EQ(hauteurs, (std::vector<int>{25, 21, 21, 10, 21}));
  f.Fichier->close();
}

// A drop-down of the bar is 20 pixels wider than a popup menu with the same
// items, font and gutter: its items add 40 to caption and gutter, not 20.
TEST(MainMenu, LargeurDesElementsDuMenuDeroulant) {
  TFenetreMenu f;
  TNvPopupMenu seul;
  seul.setFont(f.Fichier->font());
  seul.SetBarWidth(f.Fichier->BarWidth());
  for (QAction* a : f.Items) {
    auto* item = new TNvMenuItem(a->text().toStdString(), &seul);
    QObject::connect(item, &QAction::triggered, [] {});
    seul.addAction(item);
  }
  EXPECT_EQ(f.Fichier->SupplementLargeur(), 40);
  EXPECT_EQ(seul.SupplementLargeur(), 20);
  EXPECT_EQ(f.Fichier->sizeHint().width() - seul.sizeHint().width(), 20);
}

TEST(MainMenu, TitreCentreEnGras) {
  TFenetreMenu f;
  f.Barre->Degrade = false;
  f.Barre->Appliquer();
  f.Ouvrir();
  ASSERT_TRUE(f.Fichier->isVisible());
  const QImage image = f.Fichier->grab().toImage();
  // The ink of a row: its leftmost and rightmost dark pixels.
  auto encre = [&image](const QRect& ligne) {
    int gauche = image.width(), droite = -1;
    for (int y = ligne.top(); y <= ligne.bottom(); ++y)
      for (int x = ligne.left(); x <= ligne.right(); ++x)
        if (qGray(image.pixel(x, y)) < 100) {
          gauche = std::min(gauche, x);
          droite = std::max(droite, x);
        }
    return std::pair{gauche, droite};
  };
  const QRect titre = f.Fichier->actionGeometry(f.Items[0]);
  const auto [g, d] = encre(titre);
  ASSERT_LE(g, d) << "no ink in the title item";
  // Centred in the item's part right of the gutter.
  const int centre = (f.Barre->BarWidth + titre.right()) / 2;
  EXPECT_NEAR((g + d) / 2, centre, 3);
  // A plain item starts at the gutter, 4 pixels in.
  const auto [g2, d2] = encre(f.Fichier->actionGeometry(f.Items[4]));
  EXPECT_NEAR(g2, f.Barre->BarWidth + 4, 3);
  f.Fichier->close();
}

TEST(MainMenu, ImagesAucuneRendLaListeDeLaCoche) {
  TFenetreMenu f;
  EXPECT_EQ(f.Barre->Images(), nullptr);
  TCustomImageList* interne = f.Barre->ListeImages();
  ASSERT_NE(interne, nullptr);
  ASSERT_EQ(interne->Count(), 1);
  EXPECT_EQ(interne->Width(), 16);
  EXPECT_EQ(interne->Height(), 16);
  EXPECT_EQ(SubMenuImages(f.Fichier), interne);

  TCustomImageList propre(16, 16);
  f.Barre->SetImages(&propre);
  EXPECT_EQ(f.Barre->Images(), &propre);
  EXPECT_EQ(SubMenuImages(f.Fichier), &propre);
  f.Barre->SetImages(nullptr);
  EXPECT_EQ(f.Barre->Images(), nullptr);
  EXPECT_EQ(SubMenuImages(f.Fichier), interne);
}

TEST(MainMenu, AnimationCoupeePendantLesMenus) {
  const bool avant = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
  const bool general = QApplication::isEffectEnabled(Qt::UI_General);
  // The menu effects count only with the general effects on.
  QApplication::setEffectEnabled(Qt::UI_General, true);
  for (bool active : {true, false}) {
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, active);
    ASSERT_EQ(QApplication::isEffectEnabled(Qt::UI_AnimateMenu), active) << "the effect cannot be set";
    TFenetreMenu f;
    f.Ouvrir();
    EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu)) << active;
    f.Fichier->close();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::isEffectEnabled(Qt::UI_AnimateMenu), active) << active;
  }
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, avant);
  QApplication::setEffectEnabled(Qt::UI_General, general);
}

TEST(MainMenu, MenuPlatSansCourbure) {
  TFenetreMenu f;
  EXPECT_EQ(f.Barre->RayonCourbure, 8);
  f.Barre->SetFlatMenu(true);
  EXPECT_EQ(f.Barre->RayonCourbure, 0);
  EXPECT_EQ(f.Fichier->RayonCourbure(), 0);
  EXPECT_TRUE(f.Fichier->FlatMenu());
}

TEST(MainMenu, ImagesDeReference) {
  struct Cas {
    bool Degrade;
    const char* Reference;
  };
  for (const Cas& c : {Cas{true, "navigation_menu_degrade"}, Cas{false, "navigation_menu_uni"}}) {
    TFenetreMenu f;
    f.Barre->Color = 0xF0F0F0;
    f.Barre->EndGradientColor = 0xB08050;
    f.Barre->SelectedColor = 0xE0C0A0;
    f.Barre->SelectedBorderColor = 0x804020;
    f.Barre->Degrade = c.Degrade;
    f.Barre->Appliquer();
    f.Ouvrir();
    ASSERT_TRUE(f.Fichier->isVisible());
    f.Fichier->setActiveAction(f.Items[4]);
    QApplication::processEvents();
    EXPECT_TRUE(kc::essai::ui::ResembleReference(*f.Fichier, c.Reference)) << c.Reference;
    f.Fichier->close();
  }
}

// With a gradient, a drop-down of the bar is one gradient from top (Color) to
// bottom (EndGradientColor): each item shows its slice, the same colour
// across an item's row, darker from one item to the next.
TEST(MainMenu, DegradeDeHautEnBasSurToutLeMenu) {
  TFenetreMenu f;
  f.Barre->Color = 0xFFFFFF;
  f.Barre->EndGradientColor = 0x000000;
  f.Barre->Degrade = true;
  f.Barre->Appliquer();
  f.Ouvrir();
  ASSERT_TRUE(f.Fichier->isVisible());
  const QImage image = f.Fichier->grab().toImage();
  const int droite = image.width() - 3;
  std::vector<int> gris;
  for (int k : {1, 2, 4}) {
    const int y = f.Fichier->actionGeometry(f.Items[k]).top() + 1;
    const QRgb loin = image.pixel(droite, y);
    const QRgb pres = image.pixel(droite - 12, y);
    EXPECT_EQ(loin, pres) << "item " << k;
    gris.push_back(qGreen(loin));
  }
  EXPECT_GT(gris[0], gris[1]);
  EXPECT_GT(gris[1], gris[2]);
  f.Fichier->close();
}

TEST(MainMenu, BarreDeReference) {
  TFenetreMenu f;
  f.Barre->Color = 0xF0F0F0;
  f.Barre->SelectedColor = 0xE0C0A0;
  f.Barre->SelectedBorderColor = 0x804020;
  f.Barre->Appliquer();
  f.Barre->actions()[1]->setEnabled(false);
  // The first item's drop-down open: the item drawn selected.
  f.Fenetre.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.Fenetre));
  f.Barre->setActiveAction(f.Barre->actions()[0]);
  QApplication::processEvents();
  ASSERT_TRUE(f.Fichier->isVisible()) << "the bar did not open its drop-down";
  EXPECT_TRUE(kc::essai::ui::ResembleReference(*f.Barre, "navigation_barre_menu"));
  f.Fichier->close();
}

}  // namespace essai_ui_widgets_navigation_main_menu
