#pragma once
// TNvMenuItem: the menu item of the program's menus, a QAction with a caption
// in which "-" makes a separator, an OnClick event fired when the item is
// triggered, and MenuContextuel, a mark the program's menus can set on the
// items of a context menu (read by nobody here). A sub-menu is such an item
// holding a QMenu (setMenu).

#include <QAction>

#include <string>

#include "ui/controls/Evenements.h"

namespace kc::ui {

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

  // Fired with the item when it is triggered.
  TNotifyEvent OnClick;

  // Whether a click does something: OnClick, or a connection to triggered
  // other than the item's own and its menus'.
  bool AGestionnaireClic() const;

 private:
  bool FMenuContextuel = false;
};

}  // namespace kc::ui
