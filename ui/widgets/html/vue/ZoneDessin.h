#pragma once
// TNvCustomDrawingZone: a widget that keeps what it draws in an off-screen
// picture and copies that picture to the screen when it paints, so that a
// content costly to draw (an HTML document) is drawn only when it changes.
// TNvDrawingZone hands the drawing to its OnCustomDraw event.
//  - Double-buffered (the default): a paint draws the content only when the
//    picture is not valid, then copies it. A change of size, colour, font or
//    visibility makes the picture invalid. Without double buffering each
//    paint draws straight on the screen.
//  - When the zone grows, the picture keeps what it holds and its new right
//    and bottom strips are filled with the zone's colour.

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "core/base/PointeurMethode.h"
#include "ui/controls/Canevas.h"

namespace kc::ui {

enum TDrawContext : uint8_t { dcSelected = 1, dcDrag = 2, dcPrint = 4 };
using TDrawContexts = uint8_t;

class TNvDrawingZone;
using TNvCustomDrawEvent = TPointeurMethode<void(TNvDrawingZone* ASender, TCanvas& ACnvs, TDrawContexts ADrawContexts)>;

class TNvCustomDrawingZone : public QWidget {
 public:
  explicit TNvCustomDrawingZone(QWidget* parent = nullptr);
  ~TNvCustomDrawingZone() override;

  bool DoubleBuffered() const { return FDoubleBuffered; }
  virtual void SetDoubleBuffered(bool valeur);
  TColor Color() const { return FColor; }
  void SetColor(TColor couleur);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& police);

  // Draws the content again (into the picture when double-buffered), then
  // repaints the screen.
  void Repaint();
  // Copies the picture to the screen without drawing anything new; what was
  // drawn over it on the screen (DrawOnScreen) goes.
  void RedrawFromBuffer();
  // Draws over the picture on the screen only (highlights, a pressed
  // button), until the next RedrawFromBuffer or drawing of the content.
  void DrawOnScreen(std::function<void(TCanvas&)> dessin);
  // The content drawn for a drag (dcDrag in the draw context), at the
  // picture's size; the picture is drawn again without it afterwards.
  QPixmap GetDragImages();

  const QPixmap& Buffer() const { return FBuffer; }
  bool BufferValid() const { return FBufferValid; }
  TDrawContexts DrawContext() const { return FDrawContext; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;

  // Marks the picture valid, paints the background, then sizes the picture
  // to the widget.
  virtual void DrawContent();
  // The drawing canvas filled with the zone's colour.
  virtual void PaintBackground(TCanvas& canvas);
  // Runs the drawing on the drawing canvas: the picture's when
  // double-buffered, the screen's during a paint otherwise.
  template <class F>
  void SurCanvas(F&& dessiner) {
    if (FDoubleBuffered) {
      if (FBuffer.isNull()) return;
      TCanvas canvas(FBuffer);
      dessiner(canvas);
    } else if (FCanvasEcran) {
      dessiner(*FCanvasEcran);
    }
  }

 private:
  void SizeBuffer(int largeur, int hauteur);

  QPixmap FBuffer;
  bool FDoubleBuffered = true;
  TDrawContexts FDrawContext = 0;
  bool FBufferValid = false;
  TColor FColor = clWhite;
  TFont FFont;
  TCanvas* FCanvasEcran = nullptr;  // the screen's, during a paint
  std::function<void(TCanvas&)> FSurEcran;
};

class TNvDrawingZone : public TNvCustomDrawingZone {
 public:
  using TNvCustomDrawingZone::TNvCustomDrawingZone;
  void SetDoubleBuffered(bool valeur) override;

  TNvCustomDrawEvent OnCustomDraw;

 protected:
  void DrawContent() override;
};

}  // namespace kc::ui
