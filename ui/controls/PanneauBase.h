#pragma once
// TPanneauBase: the plain panel the library's panels and group boxes derive:
// a background colour (its own, or its parent's while ParentColor), a
// caption and a font, painted into an off-screen image of the widget's size
// copied to the screen in one operation. A subclass paints by overriding
// Paint, on the canvas of that image (the widget's coordinates).
//  - The colour travels as the widget's palette (its Window role): a panel
//    with a colour of its own sets that role, one that follows its parent
//    inherits it, so a change reaches the followers and repaints them.
//  - Canvas() is the canvas of the painting in progress (null outside it).

#include <QWidget>

#include <string>

#include "model/Couleur.h"
#include "ui/controls/Canevas.h"

namespace kc::ui {

// A widget's background colour carried by its palette's window role: its
// own (a palette with only that role set, every other inherited), or its
// parent's while ParentColor. Each call repaints the widget.
class TCouleurFond {
 public:
  static TColor Couleur(const QWidget& widget);
  void SetCouleur(QWidget& widget, TColor couleur);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(QWidget& widget, bool suivre);

 private:
  bool FParentColor = true;
};

class TPanneauBase : public QWidget {
 public:
  explicit TPanneauBase(QWidget* parent = nullptr);
  ~TPanneauBase() override;

  // The background colour: the panel's own, or the one it inherits while
  // ParentColor (then the application's window colour at the top).
  TColor Color() const;
  // Sets the panel's own colour (ParentColor becomes false).
  void SetColor(TColor couleur);
  bool ParentColor() const { return FCouleur.ParentColor(); }
  void SetParentColor(bool suivre);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& texte);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& police);

  TCanvas* Canvas() const { return FCanvas; }
  // The client rectangle: the whole widget (0, 0, width, height).
  TRect ClientRect() const;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  // The panel's picture: the client rectangle in Color, the caption centred
  // on one line in the font, glyphs only.
  virtual void Paint(TCanvas& canvas);
  // Called after Paint on the same canvas, whatever Paint a subclass has:
  // what a kind of panel draws over every picture (an outline).
  virtual void ApresPaint(TCanvas&) {}
  // After the font has changed (the widget is repainted anyway).
  virtual void FontChanged() {}

 private:
  std::string FCaption;
  TFont FFont;
  TCouleurFond FCouleur;
  TCanvas* FCanvas = nullptr;
};

}  // namespace kc::ui
