#pragma once
// The ghost: a small frameless window, above all others, showing one text
// near the mouse (the rows dragged out of a grid list, the information
// bubble over a cell). Its owner sets its flags, colours, font and text,
// places it with PlacerFantome, shows it and frees it (LibererFantome). In
// bubble mode it is shaped by a window mask: a rounded body, with or without
// a tail at a bottom corner. It paints off-screen, copied in one operation.
// Main thread only.

#include <QWidget>

#include <memory>
#include <string>

#include "ui/controls/Canevas.h"

class QRegion;

namespace kc::ui {

class TFantome : public QWidget {
  Q_OBJECT

 public:
  TFantome();
  ~TFantome() override;

  // The text is laid out in a measured rectangle, the window sized to it.
  bool StyleInfo = false;
  // A triangular tail at a bottom corner.
  bool AvecQueue = false;
  // Placed at the point given, else lifted by three quarters of its height;
  // when false, a one-pixel frame goes round the one-line text.
  bool PlaceAuPoint = false;
  // Rounded shape, painted as a bubble.
  bool Bulle = false;
  // The tail at the bottom-right corner (the window grows to the left).
  bool QueueADroite = false;
  // The region is recomputed at the next paint.
  bool RegionPerimee = true;
  // When its size changes, the bottom edge stays in place.
  bool CroissanceVersHaut = false;

  TColor Color = clBtnFace;
  // "System" at 13 pixels: the sans font (its colour is the text's).
  TFont Font{"Arial", -13, clBlack, 0};
  std::string Caption;

  // The bubble's region for that size and tail (corner diameter 16, or the
  // smaller side when below 16).
  static QRegion RegionBulle(int largeur, int hauteur, bool avecQueue, bool queueADroite);
  // The size the text asks for (the current size when neither StyleInfo nor
  // AvecQueue is set).
  TSize TailleVoulue() const;
  // Resizes to TailleVoulue (keeping the right edge with the tail on the
  // right, the bottom edge when growing upwards, else the top-left corner);
  // true when the size changed.
  bool AjusterTaille();
  // The painting of the client area, bubble or plain (AjusterTaille first;
  // in bubble mode an outdated region is recomputed and applied).
  void Peindre(TCanvas& canvas);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void PeindreBulle(TCanvas& canvas);
  void PeindreSimple(TCanvas& canvas);
  void PeindreUneLigne(TCanvas& canvas);
  TRect MesurerTexte() const;
};

// The width of the widest line of the text split at each CR LF, in that
// canvas; 0 without a canvas.
int LargeurMaxLignes(const TCanvas* canvas, const std::string& texte);

// Places the ghost near the screen point p: in bubble mode within the
// monitor holding p, else within the work area (margins of 3 pixels); with
// garderDedans the window is kept inside (in bubble mode, a tail that would
// overflow on the right goes to the right). Sets the window's width.
void PlacerFantome(TFantome& fantome, TPoint p, bool garderDedans);
// The same with the monitor and work-area rectangles given.
void PlacerFantomeDans(TFantome& fantome, TPoint p, bool garderDedans, const TRect& moniteur,
                       const TRect& zoneTravail);

// Places the ghost at p (not kept inside), then colours it: yellow with a
// black text when second lies inside (0, 0, largeur, hauteur), else red
// with a white text.
void ColorerFantomeSelonPosition(TFantome& fantome, TPoint p, TPoint second, int largeur, int hauteur);

// Hides and frees the ghost and clears the reference; nothing when null.
void LibererFantome(std::unique_ptr<TFantome>& fantome);

}  // namespace kc::ui
