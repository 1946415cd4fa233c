/*
 * Turns an action list into a tree of menu items. ConstruireMenu walks the actions in order, makes
 * an item for each and asks SousMenuDeCategorie which menu receives it; that function follows the
 * category path and creates the levels not found by caption. A created level gets a THackedAction,
 * hidden until a later update finds a visible item in its sub-menu. Items belong to menus but
 * these actions belong to the list, so both must be alive while the menu is used.
 */
#include "ui/controls/ListeActions.h"

#include <QMenu>

#include <memory>

#include "core/text/Chaines.h"
#include "core/text/Conversions.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/PopupMenu.h"

namespace kc::ui {

// The items, sub-menus and actions made here belong to their Qt parent (the
// parent menu, the action list), which destroys them: made by make_unique,
// released to it.

namespace liste_actions {

// The item of the menu with that caption, or null.
QAction* ElementDeLegende(QMenu* menu, const std::string& legende) {
  const QString texte = QString::fromStdString(legende);
  // Exact match among the menu's direct items only; the first one wins when captions repeat.
  for (QAction* action : menu->actions())
    if (action->text() == texte) return action;
  return nullptr;
}

// QAction::setMenu takes no ownership, so the parent menu is what destroys the new sub-menu.
QMenu* NouveauSousMenu(QAction& element, QMenu& parent) {
  QMenu* sousMenu = std::make_unique<TNvSousMenu>(element.text(), &parent).release();
  element.setMenu(sousMenu);
  return sousMenu;
}

// The sub-menu of the category under the parent, level by level, found or created.
QMenu* SousMenuDeCategorie(TActionList& liste, QMenu& parent, std::string categorie) {
  QMenu* niveau = &parent;
  if (categorie.find('/') == std::string::npos) return niveau;
  std::string element;
  // For "Outils/Réseau<4>", "Outils" is dropped here and the loop runs once, with the title
  // "Réseau" and picture 4.
  ExtraireElement(categorie, '/', element);  // the first element is not used
  while (!categorie.empty()) {
    ExtraireElement(categorie, '/', element);
    const TUtilAffichageListeActions::TypeInfoCategorie info = TUtilAffichageListeActions::LireElementCategorie(element);
    QAction* existant = ElementDeLegende(niveau, info.FTitre);
    if (existant == nullptr) {
      TNvMenuItem* sousMenu = std::make_unique<TNvMenuItem>(info.FTitre, &parent).release();
      THackedAction* action = std::make_unique<THackedAction>(&liste, sousMenu).release();
      action->SetCaption(info.FTitre);
      action->SetImageIndex(info.FIndiceImage);
      sousMenu->SetAction(action);
      // No sub-menu is attached yet, so this leaves the action hidden; a later Update shows it
      // once the sub-menu has a visible item.
      action->RecalculerVisibilite();
      niveau->addAction(sousMenu);
      sousMenu->RefleterAction();
      niveau = NouveauSousMenu(*sousMenu, *niveau);
    } else {
      // A level found by caption keeps its picture: the number in a later path is ignored. An item
      // without a sub-menu receives one here.
      niveau = existant->menu() != nullptr ? existant->menu() : NouveauSousMenu(*existant, *niveau);
    }
  }
  return niveau;
}

}  // namespace liste_actions

THackedAction::THackedAction(QObject* AOwner, TNvMenuItem* ASousMenu) : TCustomAction(AOwner), FSousMenu(ASousMenu) {}

// The result is the inherited one, whatever the visibility scan decides.
bool THackedAction::Update() {
  const bool resultat = TCustomAction::Update();
  if (!isVisible()) RecalculerVisibilite();
  return resultat;
}

void THackedAction::RecalculerVisibilite() {
  // Hidden first, so that a missing item, a missing sub-menu or an empty one all end hidden.
  setVisible(false);
  if (FSousMenu == nullptr || FSousMenu->menu() == nullptr) return;
  for (QAction* element : FSousMenu->menu()->actions()) {
    InitiateAction(element);
    if (element->isVisible()) {
      setVisible(true);
      return;
    }
  }
}

TUtilAffichageListeActions::TypeInfoCategorie TUtilAffichageListeActions::LireElementCategorie(
    const std::string& AElement) {
  TypeInfoCategorie info;
  const size_t chevron = AElement.find('<');
  if (chevron == std::string::npos) {
    info.FTitre = AElement;
    return info;
  }
  info.FTitre = AElement.substr(0, chevron);
  std::string nombre = AElement.substr(chevron + 1);
  if (!nombre.empty()) {
    nombre.pop_back();  // the closing bracket
    int32_t indice = -1;
    // "Réseau<4>" leaves "4>" after the bracket, then "4", hence 4. Text that is not a number
    // gives -1, and nothing after "<" keeps the default -1.
    info.FIndiceImage = TryStrToInt(nombre, indice) ? indice : -1;
  }
  return info;
}

void TUtilAffichageListeActions::AjouterListeImage(TCustomImageList* AListeImages, QMenu* AMenuPere) {
  if (AListeImages != nullptr && AMenuPere != nullptr && SubMenuImages(AMenuPere) == nullptr)
    SetSubMenuImages(AMenuPere, AListeImages);
}

int TUtilAffichageListeActions::ConstruireMenu(TActionList* AListeActions, QMenu* AMenuPere, bool AAvecSeparateur) {
  if (AListeActions == nullptr || AMenuPere == nullptr) return 0;
  AjouterListeImage(AListeActions->Images(), AMenuPere);
  int nombre = 0;
  const QList<QAction*> existants = AMenuPere->actions();
  // An empty menu gets no separator, nor does one already ending with a separator, be it a "-"
  // item or a Qt one.
  if (AAvecSeparateur && !existants.isEmpty() && existants.last()->text() != QStringLiteral("-") &&
      !existants.last()->isSeparator()) {
    AMenuPere->addAction(std::make_unique<TNvMenuItem>("-", AMenuPere).release());
    ++nombre;
  }
  const QMenu* cibleprecedente = nullptr;
  // A copy: the list's own actions only, not the sub-menus' made meanwhile.
  const std::vector<TCustomAction*> actions = AListeActions->Actions();
  for (TCustomAction* action : actions) {
    TNvMenuItem* element = std::make_unique<TNvMenuItem>(AMenuPere).release();
    // Bound before the caption is read below, since the item is created without one.
    element->SetAction(action);
    action->Update();
    // A "-" action is a separator and stays directly under the parent, whatever its category.
    QMenu* cible = element->Caption() == "-"
                       ? AMenuPere
                       : liste_actions::SousMenuDeCategorie(*AListeActions, *AMenuPere, action->Category());
    cible->addAction(element);
    element->RefleterAction();
    // With targets X, X, parent, X the count grows by 1, 0, 1 and 1, so 3: going back to X counts
    // again.
    if (cible == AMenuPere || cible != cibleprecedente) ++nombre;
    cibleprecedente = cible;
  }
  return nombre;
}

}  // namespace kc::ui
