/*
 * Paints a rounded box and slides a row of squares or pictures through it. The existence of the
 * timer is the animated state: Demarrer creates it, each tick runs Pas, which advances FPosition
 * and requests a repaint, and Arreter destroys it. Painting goes through off-screen images, the
 * row being drawn over the frame only while animated. FBande holds the picture copies ready to
 * draw and has to be rebuilt whenever FImage or FNbImage changes.
 */
#include "ui/controls/dialogs/JaugeInfinie.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include "ui/controls/Canevas.h"
#include "ui/controls/skin/JeuxCouleurs.h"

namespace kc::ui {

namespace {
constexpr int kIntervalleJaugeMs = 10;
constexpr int kEcartCopiesJauge = 2;
}  // namespace

// Places the row so that it ends exactly at x = 0, fully out of view. Three squares of 13 start at
// 2 - 3 x 15 = -43 and cover 3 x 13 + 2 x 2 = 43 pixels.
int PositionDepartJauge(int nbImage, int largeurCarre) { return 2 - nbImage * (largeurCarre + 2); }

// For a gauge 100 wide the position runs up to 97, then returns to the start. The visible strip is
// 96 wide, so the row has left it entirely by then.
int PositionSuivanteJauge(int position, int nbImage, int largeurCarre, int largeurJauge) {
  ++position;
  if (position >= largeurJauge - 2) position = PositionDepartJauge(nbImage, largeurCarre);
  return position;
}

TNvGaugeInfinie::TNvGaugeInfinie(QWidget* parent)
    : QWidget(parent), TAvecArrondi(this) {
  TNvCustomArrondi& arrondi = Arrondi();
  arrondi.SetParentRayonCourbure(false);
  arrondi.SetParentCoinsArrondis(false);
  arrondi.SetRayonCourbure(2);
  arrondi.SetCoinsArrondis(Coins({akHautGauche, akBasGauche, akHautDroit, akBasDroit}));
  arrondi.SetBordure(false);
  arrondi.SetMAJRegion(true);
  // Comes before the picture, because SetImage keeps the current width and replaces only the
  // height.
  resize(100, 17);
  TBitmap image;
  if (image.ChargerRessource("ImageJaugeInfinie")) SetImage(image);
}

TNvGaugeInfinie::~TNvGaugeInfinie() = default;

bool TNvGaugeInfinie::Anime() const { return FMinuterie != nullptr; }

void TNvGaugeInfinie::Demarrer() {
  if (Anime()) return;
  // The side is fixed here: a gauge 17 high gets squares of 13, and a resize while animated
  // changes them only at the next start.
  FHauteurCarre = height() - 4;
  FLargeurCarre = height() - 4;
  // Only the first start enters from the left; after Arreter the position is already set to 2.
  if (!FPosition) FPosition = PositionDepartJauge(FNbImage, FLargeurCarre);
  FMinuterie = std::make_unique<QTimer>();
  FMinuterie->setInterval(kIntervalleJaugeMs);
  QObject::connect(FMinuterie.get(), &QTimer::timeout, this, [this] { Pas(); });
  FMinuterie->start();
}

void TNvGaugeInfinie::Arreter() {
  if (!Anime()) return;
  FMinuterie.reset();
  FPosition = 2;
  update();
}

void TNvGaugeInfinie::Pas() {
  if (!Anime()) return;
  // FPosition has a value here, since Demarrer sets it before creating the timer. The width is
  // read at each step, so a resize moves the turning point at once.
  FPosition = PositionSuivanteJauge(*FPosition, FNbImage, FLargeurCarre, width());
  update();
}

void TNvGaugeInfinie::SetCouleur(TColor couleur) {
  FCouleur = couleur;
  update();
}

void TNvGaugeInfinie::SetCouleurFond(TColor couleur) {
  FCouleurFond = couleur;
  update();
}

void TNvGaugeInfinie::SetNbImage(int nombre) {
  FNbImage = nombre;
  // Squares need no rebuild, as they are counted at each paint.
  if (!FBande.Empty()) ReconstruireBande();
  update();
}

void TNvGaugeInfinie::SetImage(const TBitmap& image) {
  FImage.Assign(image);
  if (FImage.Empty()) {
    FBande.SetSize(0, 0);
  } else {
    resize(width(), FImage.Height() + 4);
    ReconstruireBande();
  }
  update();
}

// The last copy has no gap after it: three pictures 13 wide give a band of 3 x 15 - 2 = 43, with
// copies at 0, 15 and 30. The magenta fill shows between them and is the colour DessinerRangee
// makes transparent.
void TNvGaugeInfinie::ReconstruireBande() {
  const int pas = FImage.Width() + kEcartCopiesJauge;
  FBande.SetSize(FNbImage * pas - kEcartCopiesJauge, FImage.Height());
  FBande.Image().fill(QColor(255, 0, 255));
  QPainter peintre(&FBande.Image());
  const QImage copie = FImage.PourDessin();
  for (int i = 0; i < FNbImage; ++i) peintre.drawImage(i * pas, 0, copie);
}

// The row drawn at (2, 2) in a strip of (width - 4) x square height, on the
// background colour.
void TNvGaugeInfinie::DessinerRangee(TCanvas& canvas) const {
  const int largeur = width() - 4;
  if (largeur <= 0 || FHauteurCarre <= 0) return;
  // The image also clips the row: squares partly left or right of it are cut at its edges instead
  // of running over the frame.
  QImage memoire(largeur, FHauteurCarre, QImage::Format_RGB32);
  {
    TCanvas dessin(memoire);
    dessin.Pen.Style = TPenStyle::psClear;
    dessin.Brush.Color = FCouleurFond;
    dessin.FillRect(Rect(0, 0, largeur, FHauteurCarre));
    if (FImage.Empty()) {
      dessin.Brush.Color = FCouleur;
      for (int i = 0; i < FNbImage; ++i) {
        const int x = i * FLargeurCarre + 2 * i + FPosition.value_or(2);
        dessin.FillRect(Rect(x, 0, x + FLargeurCarre, FHauteurCarre));
      }
    } else {
      // A copy, because this method is const and sets the transparency on the bitmap.
      TBitmap bande;
      bande.Assign(FBande);
      bande.Transparent = true;
      bande.TransparentColor = 0xFF00FF;
      dessin.Draw(FPosition.value_or(2), 0, bande);
    }
  }
  canvas.Peintre()->drawImage(2, 2, memoire);
}

void TNvGaugeInfinie::paintEvent(QPaintEvent*) {
  QImage tampon(size(), QImage::Format_RGB32);
  tampon.fill(palette().color(QPalette::Window));
  {
    TCanvas canvas(tampon);
    Arrondi().AppliquerArrondis(true, canvas, FRegion, Rect(0, 0, width(), height()), true);
    const TColor cadre = JeuCouleursSouris().CouleurMoyen2;
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Color = cadre;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = FCouleurFond;
    canvas.Rectangle(0, 0, width(), height());
    // Drawn after the rectangle, whose fill would cover these four inner corner pixels.
    canvas.SetPixel(1, 1, cadre);
    canvas.SetPixel(1, height() - 2, cadre);
    canvas.SetPixel(width() - 2, 1, cadre);
    canvas.SetPixel(width() - 2, height() - 2, cadre);
    if (Anime()) DessinerRangee(canvas);
  }
  QPainter(this).drawImage(0, 0, tampon);
}

void TNvGaugeInfinie::resizeEvent(QResizeEvent* evenement) {
  Arrondi().SetMAJRegion(true);
  QWidget::resizeEvent(evenement);
}

void TNvGaugeInfinie::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // The setting acts only when the gauge is shown or hidden: turning it on for a visible gauge
  // starts nothing, and without it a gauge started by hand keeps running while hidden.
  if (FStartAuto) Demarrer();
}

void TNvGaugeInfinie::hideEvent(QHideEvent* evenement) {
  if (FStartAuto) Arreter();
  QWidget::hideEvent(evenement);
}

}  // namespace kc::ui
