#pragma once
// The drawing and menu-walking routines shared by the menus the program draws
// itself (class methods only). A menu is a QMenu, its items its QActions;
// positions count every item, visible or not.

#include "ui/controls/Canevas.h"

class QAction;
class QFont;
class QMenu;
class QStyle;

namespace kc::ui {

class TMenuUtilitaires {
 public:
  TMenuUtilitaires() = delete;

  // Gives the menu the style that measures and draws its items (the menu's
  // "handlers"), then every sub-menu of its items, at any depth.
  static void Menu_SetItemEvent(QMenu* AMenuItem, QStyle* AStyle);
  // The background of the menu and of its sub-menus, at any depth.
  static void Menu_SetBackground(QMenu* AMenuItem, TColor ACouleur);
  // Fills the rectangle with the colour.
  static void Menu_DrawBackGround(TCanvas& ACanvas, const TRect& ARect, TColor AColor);
  // Frames the rectangle with the colour (one pixel).
  static void Menu_DrawBorder(TCanvas& ACanvas, const TRect& ARect, TColor AColor);
  // A separator line in that colour at the rectangle's vertical middle (the
  // integer average of top and bottom): left to right from Left + BarWidth
  // + 4 to Right - 2, right to left from Left + 2 to Right - BarWidth - 4.
  static void Menu_DrawLineItem(TCanvas& ACanvas, const TRect& ARect, bool LeftToRight, int BarWidth, TColor AColor);
  // The system menu font.
  static QFont Menu_GetSystemFont();
  // The position of the last (first) visible item of the menu; 0 when it has
  // none or there is no menu.
  static int GetLastVisibleMenuIndex(const QMenu* AMenuItem);
  static int GetFirstVisibleMenuIndex(const QMenu* AMenuItem);
  // False for an invisible item; otherwise whether no visible item follows
  // it in its menu.
  static bool IsLastMenuVisible(const QMenu* AMenu, const QAction* AMenuItem);
  // Whether a click on the item does something: an OnClick or an action of a
  // TNvMenuItem, or anything connected to its triggered signal but the item's
  // own connection and its menus'.
  static bool AGestionnaireClic(const QAction* AMenuItem);
  // A title item: no click handler, no sub-menu, not a separator.
  static bool EstTitre(const QAction* AMenuItem);
};

}  // namespace kc::ui
