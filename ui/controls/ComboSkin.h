#pragma once
// TNvbsSkinComboBox: the skinned combo box (BaseControleSkin.h), 17 pixels
// high at creation, whose drop-down list (a TNvbsPopupListBox, white) widens
// to its longest entry when AutoListSize is on (the default): before each
// drop-down, ListBoxWidth is computed by LargeurListe from the widest item
// measured in the list's font; 0 means the combo box's own width.
// Vider empties it, leaving no selection.

#include <QComboBox>
#include <QListView>

#include "ui/controls/BaseControleSkin.h"

namespace kc::ui {

// The drop-down list of the skinned combo box: a white background, the
// skinned scroll bar.
class TNvbsPopupListBox : public QListView {
  Q_OBJECT

 public:
  explicit TNvbsPopupListBox(QWidget* parent = nullptr);
};

class TNvbsSkinComboBox : public TBaseControleSkin<QComboBox> {
  Q_OBJECT

 public:
  explicit TNvbsSkinComboBox(QWidget* parent = nullptr);

  bool AutoListSize() const { return FAutoListSize; }
  void SetAutoListSize(bool AAutoListSize) { FAutoListSize = AAutoListSize; }
  // The drop-down list's width; 0: the combo box's.
  int ListBoxWidth() const { return FListBoxWidth; }
  void SetListBoxWidth(int ALargeur) { FListBoxWidth = ALargeur; }
  // The number of lines the drop-down list shows.
  int DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int ANombre) { setMaxVisibleItems(ANombre); }

  // No item selected, then no item at all.
  void Vider();

  // The list's width for a combo box that wide whose widest item measures
  // ALargeurTexteMax: that width plus 20, plus ALargeurBarre when the list
  // shows fewer lines (ADropDownCount) than it has items (ANombreItems), at
  // most three times the combo box's width; 0 when the combo box is at least
  // as wide as the width plus 20.
  static int LargeurListe(int ALargeurCombo, int ALargeurTexteMax, int ANombreItems, int ADropDownCount,
                          int ALargeurBarre);
  // ListBoxWidth from the items as they are now.
  void CalculerLargeurListe();
  // The width of the drop-down list's vertical scroll bar.
  int LargeurBarreListe() const;

  void showPopup() override;

 private:
  bool FAutoListSize = true;
  int FListBoxWidth = 0;
};

}  // namespace kc::ui
