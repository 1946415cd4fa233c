#pragma once
// The other skinned boxes (BaseControleSkin.h):
//  - TNvbsSkinSpinEdit: an integer spin box, 17 pixels high at creation;
//  - TNvbsSkinScrollBox: a scrolling area whose background takes the skin's
//    CouleurLight; it keeps the bevel settings of the forms (drawn by
//    nobody: the forms use none);
//  - TNvbsSkinListBox: a list whose background takes the skin's
//    CouleurLight, then OnPostInitSkinData with the skin data; its vertical
//    scroll bar is the skinned one.

#include <QListWidget>
#include <QScrollArea>
#include <QSpinBox>

#include "ui/controls/BaseControleSkin.h"

namespace kc::ui {

class TNvbsSkinSpinEdit : public TBaseControleSkin<QSpinBox> {
  Q_OBJECT

 public:
  explicit TNvbsSkinSpinEdit(QWidget* parent = nullptr);
};

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
// The edges of a bevel, one bit each: left, top, right, bottom.
enum TBevelEdge : unsigned { beLeft = 1, beTop = 2, beRight = 4, beBottom = 8 };

class TNvbsSkinScrollBox : public TBaseControleSkin<QScrollArea> {
  Q_OBJECT

 public:
  explicit TNvbsSkinScrollBox(QWidget* parent = nullptr);

  unsigned BevelEdges = beLeft | beTop | beRight | beBottom;
  TBevelCut BevelInner = TBevelCut::bvRaised;
  TBevelCut BevelOuter = TBevelCut::bvLowered;
  TBevelKind BevelKind = TBevelKind::bkNone;
  int BevelWidth = 1;

 private:
  void InitialiserSkinData(TNvbsSkinData* ASkinData);
};

class TNvbsSkinListBox : public TBaseControleSkin<QListWidget> {
  Q_OBJECT

 public:
  explicit TNvbsSkinListBox(QWidget* parent = nullptr);

  TEventInitSkinData OnPostInitSkinData;

 private:
  void InitialiserSkinData(TNvbsSkinData* ASkinData);
};

}  // namespace kc::ui
