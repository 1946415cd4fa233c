#pragma once
// The controls of the skin's own kinds drawn from their skin element
// (skin/ElementsSkin.h): the scroll bar (TNvbsSkinScrollBar, a QScrollBar).
// Each is skinnable through its companion (NvSkinInformations), keeps its
// skin data itself (IControleSkinPack), reads its element when the skin
// data comes, and is drawn by the platform's style while its skin has no
// such element. Its picture is drawn off screen and copied in one operation;
// layout and hit testing stay the platform's.

#include <QScrollBar>

#include <optional>
#include <string>

#include "ui/controls/Graphique.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"
#include "ui/controls/skin/ElementsSkin.h"

namespace kc::ui {

// The skin data and element of a control of the skin's own kinds.
class TElementControle {
 public:
  TNvbsSkinData* SkinData() const { return FSkinData; }
  const std::string& NomElement() const { return FNomElement; }
  // The element read when the skin data came; null when the skin has none
  // (or no skin data is set), or when its picture is missing.
  const TElementSkin* Element() const;
  // The element's picture in the skin data (recoloured with it).
  const TBitmap* Image() const;

 protected:
  explicit TElementControle(std::string nomElement) : FNomElement(std::move(nomElement)) {}
  // Stores the skin data and reads its element again; a null one forgets it.
  void Charger(TNvbsSkinData* skinData);
  void SetNomElement(std::string nom);

 private:
  TNvbsSkinData* FSkinData = nullptr;
  std::string FNomElement;
  std::optional<TElementSkin> FElement;
};

class TNvbsSkinScrollBar : public QScrollBar,
                           public TAvecSkinnablePack,
                           public IControleSkinPack,
                           public TElementControle {
 public:
  explicit TNvbsSkinScrollBar(QWidget* parent = nullptr);
  TNvbsSkinScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
  ~TNvbsSkinScrollBar() override;

  TNvbsSkinData* GetSkinDataPack() override { return SkinData(); }
  // Stores the skin data and reads the element: its disabled body rectangles
  // (the normal ones where it has none) and its eight end margins.
  void SetSkinDataPack(TNvbsSkinData* ASkinData) override;
  // The element's name ("scrollbar" by default); read again at once.
  void SetSkinDataName(std::string nom);

  // What was copied from the element, by orientation (horizontal first).
  const TRect& RectDesactive(Qt::Orientation orientation) const;
  const TMargesEtirement& Marges(Qt::Orientation orientation) const;

 protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  void LireElement();
  // The skinned picture; false when the platform's style must draw the bar.
  bool DessinerSkin(QPainter& peintre) const;

  TRect FRectDesactive[2];
  TMargesEtirement FMarges[2];
  // The part under the left button while it is held (a QStyle::SubControl).
  int FPartiePressee = 0;
};

}  // namespace kc::ui
