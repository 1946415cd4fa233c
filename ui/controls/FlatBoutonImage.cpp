/*
 * A flat image button whose look is one cell cut from a strip of six states, or a single square
 * picture. Mouse, enabled and down changes set flags, then Rafraichir rebuilds the state picture
 * from the cell chosen by IndexImage, with the caption written on top, and requests a paint. A
 * TGestionGraphic, chosen from the image's class, hides the differences between bitmaps and PNG
 * images. Buttons with the same parent and the same non-zero group index tell each other of
 * changes, so that pressing one releases the others.
 */
#include "ui/controls/FlatBoutonImage.h"

#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <typeinfo>

#include "ui/controls/TexteDessin.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/ChargementGraphiques.h"

namespace kc::ui {

TGestionGraphic::~TGestionGraphic() = default;

void TGestionGraphic::EcrireTexte(TGraphic& AGraphicEtat, const TFont& AFont, const TRect& ARect,
                                  const std::string& ATexte) {
  if (AGraphicEtat.Empty()) return;
  TCanvas canevas(AGraphicEtat.Image());
  canevas.Font = AFont;
  TNvEcrireTexte::AfficherChaineDansCanvas(canevas, ARect, DT_CENTER | DT_VCENTER, ATexte);
}

std::unique_ptr<TGraphic> TGestionBitmap::Instancier() { return std::make_unique<TBitmap>(); }

// The state picture gets its final size here, because the copy below reads the cell's size from it
// and ignores the one it is given.
std::unique_ptr<TGraphic> TGestionBitmap::InstancierGraphicEtat(int AWidth, int AHeight, bool ATransparent,
                                                               TColor ATransparentColor) {
  auto bitmap = std::make_unique<TBitmap>(AWidth, AHeight);
  if (ATransparent) {
    bitmap->Transparent = true;
    bitmap->TransparentColor = ATransparentColor;
  }
  return bitmap;
}

void TGestionBitmap::CopierGraphicEtatDepuisGraphicComplet(TGraphic& AGraphicEtat, const TGraphic& AGraphicComplet,
                                                           int, int, int AIndexImage) {
  const int largeur = AGraphicEtat.Width();
  const int hauteur = AGraphicEtat.Height();
  if (largeur < 1 || hauteur < 1) return;
  // Source copy: the cell's pixels as they are, what lies beyond the strip
  // black.
  QImage cellule = AGraphicComplet.Image().copy(AIndexImage * largeur, 0, largeur, hauteur);
  QPainter peintre(&AGraphicEtat.Image());
  peintre.setCompositionMode(QPainter::CompositionMode_Source);
  peintre.drawImage(0, 0, cellule.convertToFormat(AGraphicEtat.Image().format()));
}

std::unique_ptr<TGraphic> TGestionPngImage::Instancier() { return std::make_unique<TNvPngImage>(); }

// Left empty on purpose: the copy replaces the whole image, size included.
std::unique_ptr<TGraphic> TGestionPngImage::InstancierGraphicEtat(int, int, bool, TColor) {
  return std::make_unique<TNvPngImage>();
}

void TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(TGraphic& AGraphicEtat, const TGraphic& AGraphicComplet,
                                                             int AWidth, int AHeight, int AIndexImage) {
  if (AWidth < 1 || AHeight < 1) return;
  // Colour and alpha of every pixel of the cell (a strip without alpha gives
  // opaque pixels).
  AGraphicEtat.Image() = AGraphicComplet.Image()
                             .copy(AIndexImage * AWidth, 0, AWidth, AHeight)
                             .convertToFormat(QImage::Format_ARGB32);
}

TNvFlatBoutonImage::TNvFlatBoutonImage(QWidget* parent) : QWidget(parent) { resize(20, 20); }

TNvFlatBoutonImage::~TNvFlatBoutonImage() = default;

// The graphic is copied, so the caller keeps its own; null removes the image but leaves the
// button's size alone.
void TNvFlatBoutonImage::SetImage(const TGraphic* AGraphic) {
  if (AGraphic == nullptr) {
    FGraphic.reset();
    FGraphicEtat.reset();
    update();
    return;
  }
  std::unique_ptr<TGestionGraphic> gestion;
  if (dynamic_cast<const TNvPngImage*>(AGraphic) != nullptr)
    gestion = std::make_unique<TGestionPngImage>();
  else
    gestion = std::make_unique<TGestionBitmap>();
  if (FGestion) {
    const TGestionGraphic& ancienne = *FGestion;
    const TGestionGraphic& nouvelle = *gestion;
    // A kept picture of the other class could not stand for the new one, so it is dropped and
    // created again by the new handler.
    if (typeid(ancienne) != typeid(nouvelle)) FGraphic.reset();
  }
  FGestion = std::move(gestion);
  if (!FGraphic) FGraphic = FGestion->Instancier();
  FGraphic->Assign(*AGraphic);
  // Needs the new picture in place, as the number of cells is read from it: a 120 x 20 strip gives
  // a 20 x 20 button, and so does a 20 x 20 square.
  resize(std::max(1, FGraphic->Width() / NombreCellules()), FGraphic->Height());
  FGraphicEtat.reset();
  Rafraichir();
}

void TNvFlatBoutonImage::ChargerImageRessource(const std::string& ANom) {
  const std::unique_ptr<TGraphic> image = ChargerGraphic(ClassePngImage, ANom);
  SetImage(image.get());
}

void TNvFlatBoutonImage::ChargerBitmapRessource(const std::string& ANom) {
  const std::unique_ptr<TGraphic> image = ChargerGraphic(ClasseBitmap, ANom);
  SetImage(image.get());
}

// Puts the button back to its cell's size. The class being unchanged, SetImage does not free the
// picture it is reading from.
void TNvFlatBoutonImage::ReappliquerImage() { SetImage(FGraphic.get()); }

int TNvFlatBoutonImage::NombreCellules() const {
  if (!FGraphic) return 0;
  return FGraphic->Width() == FGraphic->Height() ? 1 : 6;
}

// Cells: 0 normal, 1 disabled, 2 pressed, 3 down, 4 hot, 5 down and hot. The order of the tests
// matters: disabled hides everything else, and down wins over pressed.
int TNvFlatBoutonImage::IndexImage() const {
  if (!isEnabled()) return 1;
  if (FDown) return FHot ? 5 : 3;
  if (FPressed) return 2;
  return FHot ? 4 : 0;
}

// Only a grouped button can be put down; without a group, either value raises it. Raising does not
// notify the group, and is accepted even when FAllowAllUp is false.
void TNvFlatBoutonImage::SetDown(bool Value) {
  if (FGroupIndex != 0 && Value) {
    if (FDown) return;
    FDown = true;
    Rafraichir();
    NotifierGroupe();
  } else if (FDown) {
    FDown = false;
    Rafraichir();
  }
}

void TNvFlatBoutonImage::SetAllowAllUp(bool valeur) {
  if (valeur == FAllowAllUp) return;
  FAllowAllUp = valeur;
  NotifierGroupe();
}

void TNvFlatBoutonImage::SetTransparentColor(TColor valeur) {
  FTransparentColor = valeur;
  // Transparency is given to the state picture at its creation, so it is dropped and the next
  // paint builds it again.
  FGraphicEtat.reset();
  update();
}

void TNvFlatBoutonImage::SetTransparent(bool valeur) {
  if (valeur == FTransparent) return;
  FTransparent = valeur;
  FGraphicEtat.reset();
  update();
}

void TNvFlatBoutonImage::SetCaption(const std::string& valeur) {
  if (valeur == FCaption) return;
  FCaption = valeur;
  Rafraichir();
}

// In a group, an up button goes down, and a down one comes up only with FAllowAllUp. OnClick comes
// last because its handler may destroy the button: nothing here may touch it afterwards.
void TNvFlatBoutonImage::Click() {
  if (FGroupIndex == 0)
    FDown = false;
  else if (!FDown)
    FDown = true;
  else if (FAllowAllUp)
    FDown = false;
  Rafraichir();
  NotifierGroupe();
  if (OnClick) OnClick(this);
}

void TNvFlatBoutonImage::ConstruireEtat() {
  if (!FGraphic) return;
  const int cellule = NombreCellules() == 1 ? 0 : IndexImage();
  if (!FGraphicEtat) FGraphicEtat = FGestion->InstancierGraphicEtat(width(), height(), FTransparent, FTransparentColor);
  // The cell is copied anew each time, which wipes the previous caption before the next is
  // written.
  FGestion->CopierGraphicEtatDepuisGraphicComplet(*FGraphicEtat, *FGraphic, width(), height(), cellule);
  if (!FCaption.empty()) FGestion->EcrireTexte(*FGraphicEtat, FFont, Rect(0, 0, width(), height()), FCaption);
}

void TNvFlatBoutonImage::Rafraichir() {
  if (!FGraphic) return;
  ConstruireEtat();
  update();
}

void TNvFlatBoutonImage::NotifierGroupe() {
  if (FGroupIndex == 0 || parent() == nullptr) return;
  // Only direct children of the same parent are reached, so a group cannot span two containers.
  for (QObject* enfant : parent()->children())
    if (auto* bouton = dynamic_cast<TNvFlatBoutonImage*>(enfant)) bouton->BoutonDuGroupePresse(FGroupIndex, *this);
}

void TNvFlatBoutonImage::BoutonDuGroupePresse(int groupe, const TNvFlatBoutonImage& emetteur) {
  if (groupe != FGroupIndex || &emetteur == this) return;
  // Lowers the flag directly instead of notifying in turn, so the round stops here.
  if (emetteur.FDown && FDown) {
    FDown = false;
    Rafraichir();
  }
  FAllowAllUp = emetteur.FAllowAllUp;
}

void TNvFlatBoutonImage::paintEvent(QPaintEvent*) {
  if (!FGraphicEtat) ConstruireEtat();
  if (!FGraphicEtat || width() <= 0 || height() <= 0) return;
  // The buffer has the screen's physical pixels but is drawn in logical ones: at ratio 2, a 20 x
  // 20 button uses a 40 x 40 image.
  const qreal ratio = devicePixelRatioF();
  QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    TCanvas canvas(image);
    canvas.Draw(0, 0, *FGraphicEtat);
  }
  QPainter ecran(this);
  ecran.drawImage(0, 0, image);
}

void TNvFlatBoutonImage::enterEvent(QEnterEvent*) {
  // Kept apart from FHot, which a press clears while the mouse is still over the button; enter and
  // leave events thus fire once per visit.
  if (FSourisDessus) return;
  FSourisDessus = true;
  FHot = true;
  Rafraichir();
  if (OnMouseEnter) OnMouseEnter(this);
}

void TNvFlatBoutonImage::leaveEvent(QEvent*) {
  if (!FSourisDessus) return;
  FSourisDessus = false;
  FHot = false;
  Rafraichir();
  if (OnMouseLeave) OnMouseLeave(this);
}

void TNvFlatBoutonImage::mousePressEvent(QMouseEvent* evenement) {
  // The press is the button's: its parent never sees it.
  evenement->accept();
  if (evenement->button() != Qt::LeftButton || !isEnabled()) return;
  FClicEnCours = true;
  // A button already down keeps its picture, but the click is armed above, so the release can
  // still raise it.
  if (FDown) return;
  FPressed = true;
  FHot = false;
  Rafraichir();
  FMouseDown = true;
}

void TNvFlatBoutonImage::mouseReleaseEvent(QMouseEvent* evenement) {
  evenement->accept();
  if (evenement->button() != Qt::LeftButton) return;
  if (FClicEnCours) {
    FClicEnCours = false;
    // The click's handler may destroy the button (a window's close button).
    const QPointer<TNvFlatBoutonImage> garde(this);
    // Releasing outside the button cancels the click; the pressed look is removed below in both
    // cases.
    if (rect().contains(evenement->position().toPoint())) Click();
    if (garde.isNull()) return;
  }
  if (FMouseDown) {
    FMouseDown = false;
    FPressed = false;
    Rafraichir();
  }
}

void TNvFlatBoutonImage::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  // IndexImage depends on isEnabled, so the cell has to be chosen again.
  if (evenement->type() == QEvent::EnabledChange) Rafraichir();
}

}  // namespace kc::ui
