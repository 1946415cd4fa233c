/*
 * Shows a Caps Lock warning whose visibility is driven by a timer rather than by key events. Each
 * tick combines the two sources of EtatClavier: the on/off state and whether the key is held down.
 * The timer runs on while the label is hidden, which is how it can come back. Painting works out
 * the size from picture and text, adopts it if the widget differs, and draws through an off-screen
 * image.
 */
#include "ui/widgets/saisie/LabelVerrMaj.h"

#include <QImage>
#include <QPainter>
#include <QTimer>

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/widgets/saisie/EtatClavier.h"

namespace kc::ui {

TNvLabelVerrMaj::TNvLabelVerrMaj(QWidget* parent) : QWidget(parent), FMinuterie(new QTimer(this)) {
  FImage.ChargerRessource("AttentionPetit");
  FFont.Name = "Arial";
  FFont.Size = 8;
  FFont.Style = 0;
  FFont.Color = 0x0000FF;
  // Without this call VerrMajEnfoncee would answer false even while the key is down.
  SuivreToucheVerrMaj();
  FMinuterie->setInterval(500);
  QObject::connect(FMinuterie, &QTimer::timeout, this, [this] { MettreAJourVisibilite(); });
  FMinuterie->start();
  // Sets the right state at once instead of leaving it to the first tick, half a second later.
  MettreAJourVisibilite();
}

TNvLabelVerrMaj::~TNvLabelVerrMaj() = default;

void TNvLabelVerrMaj::MettreAJourVisibilite() {
  const std::optional<bool> active = EtatClavier().VerrMajActive();
  // An unknown state counts as off. While the key is held the label stays hidden even if the lock
  // is on; the first tick after the release shows it.
  setVisible(active.value_or(false) && !VerrMajEnfoncee());
}

int TNvLabelVerrMaj::LargeurAjustee() const {
  return FImage.Width() + TNvRetaillageObjet::LargeurTexteSelonPolice(FFont, rs::NvLabelVerrMaj_RS_TexteAvertissement()) + 2;
}

int TNvLabelVerrMaj::HauteurAjustee() const {
  return std::max(TNvRetaillageObjet::HauteurTexteSelonPolice(FFont, "W"), FImage.Height());
}

void TNvLabelVerrMaj::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  const std::string texte = rs::NvLabelVerrMaj_RS_TexteAvertissement();
  const int h = TNvRetaillageObjet::HauteurTexteSelonPolice(FFont, "W");
  const int w = TNvRetaillageObjet::LargeurTexteSelonPolice(FFont, texte);
  const int pw = FImage.Width(), ph = FImage.Height();
  const int hauteur = HauteurAjustee(), largeur = LargeurAjustee();
  // Resizing brings on another paint, in which the sizes agree and this test is false, so it does
  // not repeat without end. The current paint already uses the new measures.
  if (size() != QSize(largeur, hauteur)) resize(largeur, hauteur);
  // The text stands on the bottom edge and c is the height of its middle: for text 12 high in a
  // label 16 high, 16 - 6 = 10.
  const int c = hauteur - h / 2;
  TRect image{}, zoneTexte{};
  uint32_t alignement = 0;
  if (layoutDirection() == Qt::RightToLeft) {
    image = Rect(largeur - pw - 2, c - ph / 2, largeur - 1, c + ph / 2);
    zoneTexte = Rect(std::max(0, image.Left - w), hauteur - h, image.Left, hauteur);
    alignement = 1;
  } else {
    image = Rect(0, c - ph / 2, pw + 2, c + ph / 2);
    zoneTexte = Rect(image.Right, hauteur - h, image.Right + w, hauteur);
  }
  QImage tampon(largeur, hauteur, QImage::Format_RGB32);
  {
    // The inner block ends the canvas before the finished image is drawn on the widget.
    TCanvas canvas(tampon);
    canvas.Brush.Color = Color();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    // A new QImage has undefined pixels, so the whole buffer is filled before anything is drawn on
    // it.
    canvas.FillRect(Rect(0, 0, largeur, hauteur));
    canvas.Draw(image.Left, image.Top, FImage);
    canvas.Font = FFont;
    canvas.ModeFond = TModeFond::Transparent;
    // One line of height H: its top is the rectangle's bottom less H.
    const int x = alignement == 1 ? zoneTexte.Right - w : zoneTexte.Left;
    canvas.TextOut(x, zoneTexte.Bottom - h, texte);
  }
  QPainter peintre(this);
  peintre.drawImage(0, 0, tampon);
}

}  // namespace kc::ui
