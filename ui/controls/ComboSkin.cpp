/*
 * Gives a combo box a white drop-down list with a skinned scroll bar and sizes that list to its
 * entries. On each drop-down the widest entry is measured, LargeurListe turns it into a width, and
 * the popup window is resized once Qt has shown it.
 */
#include "ui/controls/ComboSkin.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "ui/controls/ControlesSkinPack.h"

namespace kc::ui {

TNvbsPopupListBox::TNvbsPopupListBox(QWidget* parent) : QListView(parent) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  viewport()->setAutoFillBackground(true);
  setVerticalScrollBar(new TNvbsSkinScrollBar(Qt::Vertical, this));
}

TNvbsSkinComboBox::TNvbsSkinComboBox(QWidget* parent) : TBaseControleSkin(parent, HauteurControleSkin) {
  setView(new TNvbsPopupListBox(this));
}

void TNvbsSkinComboBox::Vider() {
  // Deselecting first means the selection is already gone when the items are removed.
  setCurrentIndex(-1);
  clear();
}

int TNvbsSkinComboBox::LargeurListe(int ALargeurCombo, int ALargeurTexteMax, int ANombreItems, int ADropDownCount,
                                    int ALargeurBarre) {
  const int voulue = ALargeurTexteMax + 20;
  if (ALargeurCombo >= voulue) return 0;
  // For a combo of 100 and a text of 150: 170, or 187 with a 17-pixel scroll bar, under the
  // ceiling of 300.
  int largeur = voulue;
  if (ADropDownCount < ANombreItems) largeur += ALargeurBarre;
  return std::min(largeur, 3 * ALargeurCombo);
}

int TNvbsSkinComboBox::LargeurBarreListe() const {
  return view()->verticalScrollBar()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                            view()->verticalScrollBar());
}

void TNvbsSkinComboBox::CalculerLargeurListe() {
  const QFontMetrics mesure(view()->font());
  int largeurMax = 0;
  for (int i = 0; i < count(); ++i) largeurMax = std::max(largeurMax, mesure.horizontalAdvance(itemText(i)));
  FListBoxWidth = LargeurListe(width(), largeurMax, count(), DropDownCount(), LargeurBarreListe());
}

void TNvbsSkinComboBox::showPopup() {
  if (FAutoListSize) CalculerLargeurListe();
  QComboBox::showPopup();
  // The list's frame around the view is the drop-down window.
  QWidget* fenetre = view()->window();
  // Done after the base call, which lays out the popup itself. The second test keeps the form from
  // being resized if the view still belongs to the combo's own window.
  if (FListBoxWidth > 0 && fenetre != window()) fenetre->resize(FListBoxWidth, fenetre->height());
}

}  // namespace kc::ui
