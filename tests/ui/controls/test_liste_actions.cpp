// Menus built from action lists: the tree of items and sub-menus made from
// the actions' categories, the sub-menus' pictures, the count of entries
// under the parent, the separator; the sub-menu hidden while all its actions
// are, visible for good once one shows; generated items mirroring and
// triggering their actions; the small action classes underneath.
#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>

#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/Actions.h"
#include "ui/controls/ListeActions.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/MenuUtilitaires.h"
#include "ui/controls/PopupMenu.h"

namespace essai_ui_controls_liste_actions {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;

// A picture of one colour.
QImage Uni(int cote, QRgb couleur) {
  QImage image(cote, cote, QImage::Format_RGB32);
  image.fill(couleur);
  return image;
}

// Five pictures, the fifth (position 4) green, the others red; three
// actions: Outils/Réseau<4>, Outils/Réseau, Divers.
struct ListeType {
  TCustomImageList images{16, 16};
  TActionList liste;
  std::vector<TCustomAction*> actions;

  ListeType() {
    for (int i = 0; i < 5; ++i) images.Add(Uni(16, i == 4 ? qRgb(0, 200, 0) : qRgb(200, 0, 0)));
    liste.SetImages(&images);
    for (const char* categorie : {"Outils/Réseau<4>", "Outils/Réseau", "Divers"}) {
      auto* action = new TCustomAction(&liste);
      action->SetCaption(std::string("Action ") + std::to_string(actions.size() + 1));
      action->SetCategory(categorie);
      liste.AjouterAction(action);
      actions.push_back(action);
    }
  }
};

std::vector<std::string> Legendes(const QMenu& menu) {
  std::vector<std::string> legendes;
  for (const QAction* action : menu.actions()) legendes.push_back(action->text().toStdString());
  return legendes;
}

TEST(ListeActions, CategoriesBecomeSubMenusWithTheirPictures) {
  ListeType l;
  TNvPopupMenu menu;
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(&l.liste, &menu, false), 2);
  EXPECT_EQ(Legendes(menu), (std::vector<std::string>{"Réseau", "Action 3"}));
  QAction* reseau = menu.actions()[0];
  ASSERT_NE(reseau->menu(), nullptr);
  EXPECT_EQ(Legendes(*reseau->menu()), (std::vector<std::string>{"Action 1", "Action 2"}));
  // The parent's sub-menu pictures are the list's; the sub-menu shows picture 4.
  EXPECT_EQ(SubMenuImages(&menu), &l.images);
  ASSERT_FALSE(reseau->icon().isNull());
  EXPECT_EQ(CouleurPixel(reseau->icon().pixmap(16, 16).toImage(), 8, 8), 0x00C800);
  EXPECT_TRUE(menu.actions()[1]->icon().isNull());
  // Each generated item stands for its action and is no title.
  for (QAction* element : {reseau->menu()->actions()[0], reseau->menu()->actions()[1], menu.actions()[1]}) {
    auto* item = dynamic_cast<TNvMenuItem*>(element);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(TMenuUtilitaires::EstTitre(item));
  }
  EXPECT_EQ(dynamic_cast<TNvMenuItem*>(menu.actions()[1])->Action(), l.actions[2]);
  // The sub-menu is drawn by the menu's style.
  EXPECT_EQ(reseau->menu()->style(), menu.style());
  // The sub-menu, hidden while empty as it was made, shows once the menu
  // updates its items' actions as it is about to show.
  EXPECT_FALSE(reseau->isVisible());
  menu.popup(QPoint(0, 0));
  EXPECT_TRUE(reseau->isVisible());
  menu.hide();
}

TEST(ListeActions, SeparatorAndCountUnderTheParent) {
  struct Cas {
    const char* nom;
    std::vector<std::string> existants;
    bool avecSeparateur;
    int nombre;
    std::vector<std::string> legendes;
  };
  const std::vector<Cas> cas{
      {"empty parent", {}, true, 2, {"Réseau", "Action 3"}},
      {"after an item", {"Ouvrir"}, true, 3, {"Ouvrir", "-", "Réseau", "Action 3"}},
      {"after a separator", {"Ouvrir", "-"}, true, 2, {"Ouvrir", "-", "Réseau", "Action 3"}},
      {"no separator asked", {"Ouvrir"}, false, 2, {"Ouvrir", "Réseau", "Action 3"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ListeType l;
    QMenu menu;
    for (const std::string& legende : c.existants) menu.addAction(new TNvMenuItem(legende, &menu));
    EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(&l.liste, &menu, c.avecSeparateur), c.nombre);
    EXPECT_EQ(Legendes(menu), c.legendes);
  }
  // Going back to a sub-menu counts as a change of target too; an existing
  // item of the category's caption takes the actions.
  ListeType l;
  l.actions[2]->SetCategory("Outils/Réseau");
  auto* autre = new TCustomAction(&l.liste);
  autre->SetCaption("Action 4");
  autre->SetCategory("Divers");
  l.liste.AjouterAction(autre);
  l.actions[0]->SetCategory("Outils/Divers");
  QMenu menu;
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(&l.liste, &menu, false), 3);
  EXPECT_EQ(Legendes(menu), (std::vector<std::string>{"Divers", "Réseau", "Action 4"}));
  EXPECT_EQ(Legendes(*menu.actions()[1]->menu()), (std::vector<std::string>{"Action 2", "Action 3"}));
}

TEST(ListeActions, CategoryElementsGiveATitleAndAPicture) {
  struct Cas {
    const char* element;
    TUtilAffichageListeActions::TypeInfoCategorie info;
  };
  for (const Cas& c : {Cas{"Réseau<4>", {"Réseau", 4}}, Cas{"Réseau<12>", {"Réseau", 12}},
                       Cas{"Export<x>", {"Export", -1}}, Cas{"Export<>", {"Export", -1}},
                       Cas{"Export<", {"Export", -1}}, Cas{"Export", {"Export", -1}}}) {
    SCOPED_TRACE(c.element);
    EXPECT_EQ(TUtilAffichageListeActions::LireElementCategorie(c.element), c.info);
  }
}

TEST(ListeActions, ASubMenuOfHiddenActionsHidesUntilOneShowsThenStays) {
  ListeType l;
  l.actions[0]->setVisible(false);
  l.actions[1]->setVisible(false);
  TNvPopupMenu menu;
  TUtilAffichageListeActions::ConstruireMenu(&l.liste, &menu, false);
  QAction* reseau = menu.actions()[0];
  InitiateActions(&menu);
  EXPECT_FALSE(reseau->isVisible());
  // One action shows: the sub-menu shows at the next update.
  l.actions[1]->setVisible(true);
  EXPECT_FALSE(reseau->isVisible());
  InitiateActions(&menu);
  EXPECT_TRUE(reseau->isVisible());
  // Hidden again: the sub-menu stays.
  l.actions[1]->setVisible(false);
  InitiateActions(&menu);
  EXPECT_TRUE(reseau->isVisible());
  EXPECT_FALSE(reseau->menu()->actions()[1]->isVisible());
}

TEST(ListeActions, TheActionsOnUpdateDecidesAtTheUpdate) {
  // Each action's OnUpdate hides or shows it: the sub-menu follows at the
  // menu's update (as it is about to show).
  struct Masqueur {
    bool visible = false;
    void Maj(QObject* emetteur) { static_cast<QAction*>(emetteur)->setVisible(visible); }
  } masqueur;
  ListeType l;
  for (TCustomAction* action : l.actions) action->OnUpdate = TNotifyEvent(&masqueur, &Masqueur::Maj);
  QMenu menu;
  TUtilAffichageListeActions::ConstruireMenu(&l.liste, &menu, false);
  InitiateActions(&menu);
  EXPECT_FALSE(menu.actions()[0]->isVisible());
  EXPECT_FALSE(menu.actions()[1]->isVisible());
  masqueur.visible = true;
  InitiateActions(&menu);
  EXPECT_TRUE(menu.actions()[0]->isVisible());
  EXPECT_TRUE(menu.actions()[1]->isVisible());
}

TEST(ListeActions, AGeneratedItemMirrorsAndTriggersItsAction) {
  ListeType l;
  TCustomAction& action = *l.actions[2];
  int declenchements = 0;
  QObject::connect(&action, &QAction::triggered, [&declenchements] { ++declenchements; });
  QMenu menu;
  TUtilAffichageListeActions::ConstruireMenu(&l.liste, &menu, false);
  QAction* element = menu.actions()[1];
  element->trigger();
  EXPECT_EQ(declenchements, 1);
  action.setEnabled(false);
  action.setCheckable(true);
  action.setChecked(true);
  action.SetCaption("Autre");
  action.SetImageIndex(4);
  EXPECT_FALSE(element->isEnabled());
  EXPECT_TRUE(element->isChecked());
  EXPECT_EQ(element->text(), "Autre");
  ASSERT_FALSE(element->icon().isNull());
  EXPECT_EQ(CouleurPixel(element->icon().pixmap(16, 16).toImage(), 8, 8), 0x00C800);
}

TEST(Actions, ImageListsHoldPicturesOfTheirSizeOnly) {
  TCustomImageList images(16, 16);
  EXPECT_EQ(images.Add(Uni(16, qRgb(1, 2, 3))), 0);
  EXPECT_THROW(images.Add(Uni(13, qRgb(1, 2, 3))), EInvalidOperation);
  EXPECT_EQ(images.Count(), 1);
  EXPECT_THROW(images.Image(1), EListError);
  // An action's picture follows its list's pictures.
  TActionList liste;
  TCustomAction action;
  action.SetImageIndex(0);
  EXPECT_TRUE(action.icon().isNull());
  liste.AjouterAction(&action);
  EXPECT_TRUE(action.icon().isNull());
  liste.SetImages(&images);
  EXPECT_FALSE(action.icon().isNull());
  action.SetImageIndex(3);
  EXPECT_TRUE(action.icon().isNull());
}

}  // namespace essai_ui_controls_liste_actions
