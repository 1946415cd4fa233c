#pragma once
// TNvMenuItem: the menu item of the program's menus, a QAction with a caption
// in which "-" makes a separator, an OnClick event fired when the item is
// triggered, and MenuContextuel, a mark the program's menus can set on the
// items of a context menu (read by nobody here). A sub-menu is such an item
// holding a QMenu (setMenu).
// An item bound to an action (SetAction) mirrors it (text, picture, enabled,
// visible, checked) and triggers it. A menu's SubMenuImages are the pictures
// of its items' actions that have none of their own (by ImageIndex); a menu
// without them takes those of the menu above it.

#include <QAction>
#include <QPointer>

#include <string>

#include "ui/controls/Evenements.h"

class QMenu;

namespace kc::ui {

class TCustomImageList;

class TNvMenuItem : public QAction {
 public:
  // AOwner: the item's Qt parent (usually its menu); not yet in any menu.
  explicit TNvMenuItem(QObject* AOwner = nullptr);
  TNvMenuItem(const std::string& ACaption, QObject* AOwner);

  bool MenuContextuel() const { return FMenuContextuel; }
  void SetMenuContextuel(bool valeur) {
    if (valeur != FMenuContextuel) FMenuContextuel = valeur;
  }
  // The text; "-" makes the item a separator, any other text a plain item.
  std::string Caption() const;
  void SetCaption(const std::string& ACaption);

  // The action the item stands for (null: none); the item takes its state at
  // once and at each of its changes.
  QAction* Action() const { return FAction.data(); }
  void SetAction(QAction* AAction);
  // The action's state again (after the item was put into a menu, whose
  // pictures it may need).
  void RefleterAction();

  // Fired with the item when it is triggered.
  TNotifyEvent OnClick;

  // Whether a click does something: OnClick, or a connection to triggered
  // other than the item's own and its menus'.
  bool AGestionnaireClic() const;

 private:
  bool FMenuContextuel = false;
  QPointer<QAction> FAction;
  QMetaObject::Connection FConnexionAction;
};

// The pictures of the menu's sub-items (null: none of its own).
TCustomImageList* SubMenuImages(const QMenu* AMenu);
void SetSubMenuImages(QMenu* AMenu, TCustomImageList* AImages);
// The pictures that serve the menu's items: its SubMenuImages, else those of
// the nearest menu above it (its Qt parents) that has some.
TCustomImageList* ListeImagesDe(const QMenu* AMenu);

// Updates the action behind the item (TCustomAction::Update), if any.
void InitiateAction(QAction* AMenuItem);
// The same for every item of the menu (done as it is about to show).
void InitiateActions(QMenu* AMenu);

}  // namespace kc::ui
