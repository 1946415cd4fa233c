#pragma once
// TNvGaugeInfinie: an indeterminate progress bar. A row of NbImage squares
// (or copies of a picture) slides one pixel at a time from left to right in
// a small rounded box, and re-enters from the left once its first square
// passes the right edge.
// Qt paints on the main thread only: while animated, a 10 ms timer moves the
// row one step and repaints; a stopped gauge keeps no timer and shows only
// its frame. Where the main loop is blocked the row stops until it turns
// again. Demarrer and Arreter may be called in any order and any number of
// times: a start while animated or a stop while stopped changes nothing.

#include <QWidget>

#include <memory>
#include <optional>

#include "model/Couleur.h"
#include "ui/controls/Arrondi.h"
#include "ui/controls/Graphique.h"

class QTimer;

namespace kc::ui {

// The row's next position (x of its first square) from pos: one pixel to the
// right; back to 2 - nbImage x (largeurCarre + 2) once it reaches
// largeurJauge - 2.
int PositionSuivanteJauge(int position, int nbImage, int largeurCarre, int largeurJauge);
// Where the row starts, left of the box.
int PositionDepartJauge(int nbImage, int largeurCarre);

class TNvGaugeInfinie : public QWidget, public TAvecArrondi {
 public:
  // 100 x 17, squares of pure red on white, three of them, stopped. The
  // picture "ImageJaugeInfinie" of the program's resources, when there is
  // one, replaces the squares.
  explicit TNvGaugeInfinie(QWidget* parent = nullptr);
  ~TNvGaugeInfinie() override;

  // Animated: the squares take the height - 4 as their side.
  void Demarrer();
  // Stopped: the row goes back to x = 2 and only the frame is painted.
  void Arreter();
  bool Anime() const;
  // One step of the animation (what the timer runs): moves the row and
  // repaints. Does nothing when stopped.
  void Pas();
  // The row's position; before the first start, where it will start.
  int Position() const { return FPosition.value_or(PositionDepartJauge(FNbImage, height() - 4)); }

  // Start with being shown, stop with being hidden.
  bool StartAuto() const { return FStartAuto; }
  void SetStartAuto(bool actif) { FStartAuto = actif; }
  TColor Couleur() const { return FCouleur; }
  void SetCouleur(TColor couleur);
  TColor CouleurFond() const { return FCouleurFond; }
  void SetCouleurFond(TColor couleur);
  int NbImage() const { return FNbImage; }
  void SetNbImage(int nombre);
  bool ChangeCouleurPicture() const { return FChangeCouleurPicture; }
  void SetChangeCouleurPicture(bool changer) { FChangeCouleurPicture = changer; }

  // The picture copied along the row instead of squares (magenta
  // transparent); an empty one brings the squares back. A picture makes the
  // gauge its height + 4 high.
  const TBitmap& Image() const { return FImage; }
  void SetImage(const TBitmap& image);

  QSize sizeHint() const override { return {100, 17}; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;

 private:
  void ReconstruireBande();
  void DessinerRangee(TCanvas& canvas) const;

  std::unique_ptr<QTimer> FMinuterie;
  bool FStartAuto = false;
  TColor FCouleur = 255;
  TColor FCouleurFond = 0xFFFFFF;
  TBitmap FImage;
  // NbImage copies of the picture, 2 pixels apart; empty without a picture.
  TBitmap FBande;
  int FNbImage = 3;
  bool FChangeCouleurPicture = false;
  // Unset until the first start: the row then enters from the left.
  std::optional<int> FPosition;
  int FHauteurCarre = 0;
  int FLargeurCarre = 0;
  TRegionArrondi FRegion;
};

}  // namespace kc::ui
