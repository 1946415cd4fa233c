/*
 * Walks menus to style and colour them, draws their parts on a canvas, and answers questions about
 * their items. The two setters share one recursive walk over the sub-menus. Telling whether a
 * click does something is the delicate part: it counts the receivers of the item's triggered
 * signal and takes away those that Qt's menus and TNvMenuItem connect themselves.
 */
#include "ui/controls/MenuUtilitaires.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QMenu>
#include <QPalette>
#include <QStyle>

#include <functional>
#include <utility>

#include "ui/base/CouleursQt.h"
#include "ui/controls/MenuItem.h"

namespace kc::ui {

namespace menu_utilitaires {

// QObject::receivers is protected: a pointer to it taken through a class that
// makes it public is a pointer to QObject's member, callable on any object.
struct AccesRecepteurs : QObject {
  using QObject::receivers;
};

int Recepteurs(const QAction& action) {
  int (QObject::*recepteurs)(const char*) const = &AccesRecepteurs::receivers;
  return (action.*recepteurs)(SIGNAL(triggered(bool)));
}

// The connections a menu makes to the triggered signal of an item it holds,
// measured once on a probe, for an item whose parent is a menu and for
// another (Qt's menus may leave the items they create alone).
int ConnexionsDesMenus(const QAction& action) {
  // The probe runs at the first call and its result is kept. It builds a QMenu, so a QApplication
  // must exist by then. The first number is for an item the menu created, the second for one made
  // apart and then added, counted as a difference.
  static const std::pair<int, int> parMenu = [] {
    QMenu menu;
    QAction* enfant = menu.addAction(QStringLiteral("-"));
    QAction libre;
    const int avantLibre = Recepteurs(libre);
    menu.addAction(&libre);
    const std::pair<int, int> nombres{Recepteurs(*enfant), Recepteurs(libre) - avantLibre};
    menu.removeAction(&libre);
    return nombres;
  }();
  // If a menu connects once to an item made apart, such an item shown in two menus gives 2.
  const int parCeMenu = qobject_cast<QMenu*>(action.parent()) != nullptr ? parMenu.first : parMenu.second;
  int menus = 0;
  for (const QObject* objet : action.associatedObjects())
    if (qobject_cast<const QMenu*>(objet) != nullptr) ++menus;
  return menus * parCeMenu;
}

// The depth limit is what ends a cycle: when A holds B and B holds A, the action runs 33 times, at
// depths 0 to 32. It must therefore bear being repeated on the same menu.
void PourChaqueMenu(QMenu* menu, const std::function<void(QMenu*)>& action, int profondeur = 0) {
  // A menu holding itself, directly or not, is walked once down each path.
  if (menu == nullptr || profondeur > 32) return;
  action(menu);
  for (QAction* element : menu->actions())
    if (QMenu* sousMenu = element->menu(); sousMenu != nullptr && sousMenu != menu)
      PourChaqueMenu(sousMenu, action, profondeur + 1);
}

}  // namespace menu_utilitaires

void TMenuUtilitaires::Menu_SetItemEvent(QMenu* AMenuItem, QStyle* AStyle) {
  menu_utilitaires::PourChaqueMenu(AMenuItem, [AStyle](QMenu* menu) {
    // QWidget::setStyle takes no ownership, so the style must outlive the menus.
    if (menu->style() != AStyle) menu->setStyle(AStyle);
    // Qt otherwise merges neighbouring separators and hides those at the ends.
    menu->setSeparatorsCollapsible(false);
  });
}

void TMenuUtilitaires::Menu_SetBackground(QMenu* AMenuItem, TColor ACouleur) {
  const QColor couleur = VersQColor(ACouleur);
  menu_utilitaires::PourChaqueMenu(AMenuItem, [&couleur](QMenu* menu) {
    QPalette palette = menu->palette();
    if (palette.color(QPalette::Window) == couleur) return;
    palette.setColor(QPalette::Window, couleur);
    menu->setPalette(palette);
  });
}

void TMenuUtilitaires::Menu_DrawBackGround(TCanvas& ACanvas, const TRect& ARect, TColor AColor) {
  ACanvas.Brush = TBrush{AColor, TBrushStyle::bsSolid};
  ACanvas.FillRect(ARect);
}

void TMenuUtilitaires::Menu_DrawBorder(TCanvas& ACanvas, const TRect& ARect, TColor AColor) {
  ACanvas.Pen = TPen{AColor, TPenStyle::psSolid, 1};
  // A clear brush keeps the inside of the frame untouched. The brush is left solid afterwards,
  // whatever its style was before.
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  ACanvas.Rectangle(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
}

void TMenuUtilitaires::Menu_DrawLineItem(TCanvas& ACanvas, const TRect& ARect, bool LeftToRight, int BarWidth,
                                         TColor AColor) {
  ACanvas.Pen = TPen{AColor, TPenStyle::psSolid, 1};
  // For Left 0, Right 100, Top 10, Bottom 15 and a bar of 20, y is 12 and the line goes from 24 to
  // 98, or from 2 to 76 right to left.
  const int y = (ARect.Top + ARect.Bottom) / 2;
  if (LeftToRight) {
    ACanvas.MoveTo(ARect.Left + BarWidth + 4, y);
    ACanvas.LineTo(ARect.Right - 2, y);
  } else {
    ACanvas.MoveTo(ARect.Left + 2, y);
    ACanvas.LineTo(ARect.Right - BarWidth - 4, y);
  }
}

QFont TMenuUtilitaires::Menu_GetSystemFont() { return QApplication::font("QMenu"); }

int TMenuUtilitaires::GetLastVisibleMenuIndex(const QMenu* AMenuItem) {
  if (AMenuItem == nullptr) return 0;
  const QList<QAction*> elements = AMenuItem->actions();
  for (qsizetype i = elements.size() - 1; i >= 0; --i)
    if (elements[i]->isVisible()) return int(i);
  // A 0 is ambiguous: it may also be the position of a visible first item.
  return 0;
}

int TMenuUtilitaires::GetFirstVisibleMenuIndex(const QMenu* AMenuItem) {
  if (AMenuItem == nullptr) return 0;
  const QList<QAction*> elements = AMenuItem->actions();
  for (qsizetype i = 0; i < elements.size(); ++i)
    if (elements[i]->isVisible()) return int(i);
  return 0;
}

bool TMenuUtilitaires::IsLastMenuVisible(const QMenu* AMenu, const QAction* AMenuItem) {
  if (AMenuItem == nullptr || !AMenuItem->isVisible()) return false;
  if (AMenu == nullptr) return true;
  const QList<QAction*> elements = AMenu->actions();
  const qsizetype position = elements.indexOf(const_cast<QAction*>(AMenuItem));
  // A visible item that the menu does not hold counts as last, as it does without a menu.
  if (position < 0) return true;
  for (qsizetype i = position + 1; i < elements.size(); ++i)
    if (elements[i]->isVisible()) return false;
  return true;
}

bool TMenuUtilitaires::AGestionnaireClic(const QAction* AMenuItem) {
  if (AMenuItem == nullptr) return false;
  const auto* element = dynamic_cast<const TNvMenuItem*>(AMenuItem);
  // The connection made by TNvMenuItem's constructor exists even with OnClick empty, so the
  // receiver count cannot show these two cases.
  if (element != nullptr && (element->OnClick || element->Action() != nullptr)) return true;
  // The item's own connection (OnClick) and the menus' are no handlers.
  const int propres = (element != nullptr ? 1 : 0) + menu_utilitaires::ConnexionsDesMenus(*AMenuItem);
  // A TNvMenuItem in one menu that connects once has 2 receivers of no interest; a third one means
  // a handler.
  return menu_utilitaires::Recepteurs(*AMenuItem) > propres;
}

bool TMenuUtilitaires::EstTitre(const QAction* AMenuItem) {
  return AMenuItem != nullptr && !AMenuItem->isSeparator() && AMenuItem->menu() == nullptr &&
         !AGestionnaireClic(AMenuItem);
}

}  // namespace kc::ui
