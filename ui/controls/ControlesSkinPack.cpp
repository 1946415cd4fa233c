/*
 * Paints scroll bars, gauges, panels and sliders from the pictures of a skin instead of Qt's
 * style. SetSkinDataPack hands a control its skin, and TElementControle looks up and copies the
 * element of the control's name. At paint time the parts of that element are cut from the skin's
 * picture and stretched into an off-screen image, which is then copied to the widget. When the
 * skin, its picture or a required part is absent, the drawing function answers false and the Qt
 * base class paints the control.
 */
#include "ui/controls/ControlesSkinPack.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

#include "core/base/UtilitairesCouleur.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/skin/BitmapChangeColor.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

// Answers null as soon as the element's picture is missing, so callers that have tested Element()
// may dereference Image(). The pointer is to the control's own copy and holds until the next
// Charger.
const TElementSkin* TElementControle::Element() const {
  if (!FElement || FSkinData == nullptr || FSkinData->ImageElement(*FElement) == nullptr) return nullptr;
  return &*FElement;
}

const TBitmap* TElementControle::Image() const {
  return FElement && FSkinData != nullptr ? FSkinData->ImageElement(*FElement) : nullptr;
}

// Keeps the skin's address without owning it, and copies the element. The reset comes first so
// that a name unknown to the new skin does not leave the old skin's element in place.
void TElementControle::Charger(TNvbsSkinData* skinData) {
  FSkinData = skinData;
  FElement.reset();
  if (skinData != nullptr)
    if (const TElementSkin* element = skinData->Element(FNomElement)) FElement = *element;
}

// Looks the new name up in the current skin; without a skin the name is just remembered for the
// next Charger.
void TElementControle::SetNomElement(std::string nom) {
  FNomElement = std::move(nom);
  Charger(FSkinData);
}

namespace controles_skin_pack {

// Gives the index into FRectDesactive and FMarges; LireElement fills them in this same order,
// horizontal first.
int IndiceOrientation(Qt::Orientation orientation) { return orientation == Qt::Horizontal ? 0 : 1; }

// The state of a sub-control: pressed while the left button holds it, hot
// under the mouse.
TEtatPartie EtatSousControle(int presse, int survole, QStyle::SubControl sousControle) {
  // While one part is held, no other part turns hot: with a button pressed and the mouse over the
  // slider, the slider stays normal.
  const int partie = static_cast<int>(sousControle);
  if (presse == partie) return TEtatPartie::Enfonce;
  if (presse == QStyle::SC_None && survole == partie) return TEtatPartie::Survol;
  return TEtatPartie::Normal;
}

QImage ImageDessin(const TBitmap& image) { return image.PourDessin(); }

// Draws the control off screen (on its palette's window colour) and copies
// the picture in one operation; false, nothing drawn, when `dessin` answers
// false (the platform's style then draws the control).
template <class F>
bool PeindreHorsEcran(QWidget& controle, QColor fond, F&& dessin) {
  QImage tampon(controle.size(), QImage::Format_ARGB32_Premultiplied);
  tampon.fill(fond);
  {
    // This painter must be finished before the image is copied, hence the inner block. `dessin`
    // may end it earlier in order to write text through a TCanvas, as an image takes one active
    // painter at a time.
    QPainter peintre(&tampon);
    if (!dessin(peintre, tampon)) return false;
  }
  // The widget is first touched here, so after a false answer the base class's paintEvent starts
  // from an untouched widget.
  QPainter(&controle).drawImage(0, 0, tampon);
  return true;
}

// A TColor holds red in its low byte and blue in its third: 0xFF8000 gives red 0, green 128, blue
// 255.
QColor CouleurQt(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Replaces one colour of the picture by another, grey levels included (the
// progress part of a skin painted in a grey set is grey).
void RemplacerCouleur(TBitmap& image, TColor source, TColor destination) {
  TBitmapChangeColor changeur;
  changeur.FIgnoreGris = false;
  changeur.FChangeSeulementCouleursDuJeuDeCouleur = true;
  changeur.AjouterCouleursEnCorrespondance(source, destination);
  changeur.ChangeImage(image);
}

}  // namespace controles_skin_pack

TNvbsSkinScrollBar::TNvbsSkinScrollBar(QWidget* parent) : TNvbsSkinScrollBar(Qt::Vertical, parent) {}

TNvbsSkinScrollBar::TNvbsSkinScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), TAvecSkinnablePack(this), TElementControle(NomElementScrollBar) {
  // Makes Qt repaint the bar when the mouse enters or leaves, which the hot look depends on.
  setAttribute(Qt::WA_Hover);
}

TNvbsSkinScrollBar::~TNvbsSkinScrollBar() = default;

void TNvbsSkinScrollBar::SetSkinDataPack(TNvbsSkinData* ASkinData) {
  Charger(ASkinData);
  // Must follow Charger, since it reads the element that Charger has just stored.
  LireElement();
  update();
}

void TNvbsSkinScrollBar::SetSkinDataName(std::string nom) {
  SetNomElement(std::move(nom));
  // The new name may designate an element with other margins and rectangles, so the cached ones
  // are read again.
  LireElement();
  update();
}

const TRect& TNvbsSkinScrollBar::RectDesactive(Qt::Orientation orientation) const {
  return FRectDesactive[controles_skin_pack::IndiceOrientation(orientation)];
}

const TMargesEtirement& TNvbsSkinScrollBar::Marges(Qt::Orientation orientation) const {
  return FMarges[controles_skin_pack::IndiceOrientation(orientation)];
}

void TNvbsSkinScrollBar::LireElement() {
  // Cleared first, so that a skin without this element, or without one of the bodies, leaves no
  // values from the previous one. Both orientations are read, so a bar that changes orientation
  // needs no reload.
  FRectDesactive[0] = FRectDesactive[1] = {};
  FMarges[0] = FMarges[1] = {};
  const TElementSkin* element = Element();
  if (element == nullptr) return;
  const char* corps[2] = {PartieCorps, PartieCorpsV};
  for (int i = 0; i < 2; ++i)
    if (const TEtatsPartie* partie = element->Partie(corps[i])) FRectDesactive[i] = partie->Pour(TEtatPartie::Desactive);
  FMarges[0] = element->Marges;
  FMarges[1] = element->MargesVerticales;
}

bool TNvbsSkinScrollBar::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return QScrollBar::event(evenement);
}

bool TNvbsSkinScrollBar::DessinerSkin(QPainter& peintre) const {
  using namespace controles_skin_pack;
  const TElementSkin* element = Element();
  const bool horizontal = orientation() == Qt::Horizontal;
  const TEtatsPartie* corps = element ? element->Partie(horizontal ? PartieCorps : PartieCorpsV) : nullptr;
  // The body is the one part a bar cannot do without; a missing button or slider is skipped
  // further down and the body shows in its place.
  if (corps == nullptr) return false;
  const QImage image = ImageDessin(*Image());
  const int i = IndiceOrientation(orientation());
  const TModeEtirement mode = horizontal ? element->Mode : element->ModeVertical;
  if (!isEnabled() && (mode == TModeEtirement::Horizontal || mode == TModeEtirement::Vertical)) {
    // Disabled: the body's disabled picture over the whole bar.
    DessinerEtire(peintre, image, FRectDesactive[i], rect(), mode, FMarges[i]);
    return true;
  }
  QStyleOptionSlider option;
  initStyleOption(&option);
  // Stays at none unless the mouse is over the bar, so the cursor's position is not tested for a
  // bar it has left.
  int survole = QStyle::SC_None;
  if (underMouse())
    survole = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, mapFromGlobal(QCursor::pos()), this);
  // The body covers the whole bar and the buttons and slider are painted over it, so it has to
  // come first.
  DessinerEtire(peintre, image, corps->Normal, rect(), mode, FMarges[i]);
  // The parts to draw over the body, each with the Qt sub-control that gives its place. The last
  // field tells whether the part stretches in the body's mode, as the slider does, or in mode
  // Entier, as the buttons do.
  const struct {
    const char* partie;
    QStyle::SubControl sousControle;
    bool marges;
  } morceaux[] = {
      {horizontal ? PartieBouton1 : PartieBouton1V, QStyle::SC_ScrollBarSubLine, false},
      {horizontal ? PartieBouton2 : PartieBouton2V, QStyle::SC_ScrollBarAddLine, false},
      {horizontal ? PartieCurseur : PartieCurseurV, QStyle::SC_ScrollBarSlider, true},
  };
  for (const auto& morceau : morceaux) {
    const TEtatsPartie* partie = element->Partie(morceau.partie);
    if (partie == nullptr) continue;
    // The places come from Qt's style, so the pictures lie where the base class's own hit tests
    // expect the buttons and the slider.
    const QRect zone = style()->subControlRect(QStyle::CC_ScrollBar, &option, morceau.sousControle, this);
    // A disabled bar whose body does not stretch keeps its normal look.
    const TEtatPartie etat =
        isEnabled() ? EtatSousControle(FPartiePressee, survole, morceau.sousControle) : TEtatPartie::Normal;
    DessinerEtire(peintre, image, partie->Pour(etat), zone, morceau.marges ? mode : TModeEtirement::Entier,
                  FMarges[i]);
  }
  return true;
}

void TNvbsSkinScrollBar::mousePressEvent(QMouseEvent* evenement) {
  // Noted before the base handler runs, so that a repaint it causes already shows the part as
  // pressed. The other mouse buttons leave FPartiePressee as it is.
  if (evenement->button() == Qt::LeftButton) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    FPartiePressee = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, evenement->position().toPoint(), this);
  }
  QScrollBar::mousePressEvent(evenement);
}

void TNvbsSkinScrollBar::mouseReleaseEvent(QMouseEvent* evenement) {
  // Cleared before the base handler for the same reason; the final update removes the pressed look
  // even if the value did not change.
  if (evenement->button() == Qt::LeftButton) FPartiePressee = QStyle::SC_None;
  QScrollBar::mouseReleaseEvent(evenement);
  update();
}

void TNvbsSkinScrollBar::paintEvent(QPaintEvent* evenement) {
  if (!controles_skin_pack::PeindreHorsEcran(*this, palette().color(QPalette::Window),
                                             [this](QPainter& peintre, QImage&) { return DessinerSkin(peintre); }))
    QScrollBar::paintEvent(evenement);
}

// ---- Gauge

TNvbsSkinGauge::TNvbsSkinGauge(QWidget* parent)
    : QProgressBar(parent), TAvecSkinnablePack(this), TElementControle(NomElementGauge) {
  // Text is off by default; once turned on, it is written over the skin's picture by paintEvent.
  setTextVisible(false);
  resize(width(), 17);
}

TNvbsSkinGauge::~TNvbsSkinGauge() = default;

void TNvbsSkinGauge::SetSkinDataPack(TNvbsSkinData* ASkinData) {
  Charger(ASkinData);
  const TElementSkin* element = Element();
  const TEtatsPartie* progression = element ? element->Partie(PartieProgression) : nullptr;
  if (progression != nullptr) {
    // The gauge's own copy: the skin's picture is shared by every control.
    FImagePrivee = std::make_unique<TBitmap>();
    FImagePrivee->Assign(*Image());
    const TRect& r = progression->Normal;
    // In a 32-bit format QImage rows have no padding, so the pixels can be read as one run of
    // width times height values. Just the progress part is copied, so the body's colours have no
    // say in the dominant one.
    const QImage zone = FImagePrivee->Image()
                            .copy(r.Left, r.Top, r.Width(), r.Height())
                            .convertToFormat(QImage::Format_RGB32);
    FCouleurDominante = static_cast<TColor>(TUtilitairesCouleur::CouleurDominante(
        reinterpret_cast<const uint32_t*>(zone.constBits()), static_cast<size_t>(zone.width()) * zone.height()));
    // The gauge keeps its chosen colour across skins: whatever the new skin's dominant colour is,
    // it is replaced by FNvCouleur in the private copy.
    if (FNvCouleur != FCouleurDominante) controles_skin_pack::RemplacerCouleur(*FImagePrivee, FCouleurDominante, FNvCouleur);
  }
  update();
}

void TNvbsSkinGauge::SetNvCouleur(TColor couleur) {
  if (couleur == FNvCouleur) return;
  // The private copy already carries FNvCouleur in place of the skin's colour, so that is the
  // colour to search for, and the field must not change before this call. Without a skin the
  // colour is just stored, and SetSkinDataPack applies it later.
  if (SkinData() != nullptr && FImagePrivee) controles_skin_pack::RemplacerCouleur(*FImagePrivee, FNvCouleur, couleur);
  FNvCouleur = couleur;
  update();
}

bool TNvbsSkinGauge::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return QProgressBar::event(evenement);
}

void TNvbsSkinGauge::paintEvent(QPaintEvent* evenement) {
  auto dessin = [this](QPainter& peintre, QImage& tampon) {
    const TElementSkin* element = Element();
    const TEtatsPartie* corps = element ? element->Partie(PartieCorps) : nullptr;
    const TEtatsPartie* progression = element ? element->Partie(PartieProgression) : nullptr;
    // All three are needed: the two parts for their rectangles and the private copy for its
    // recoloured pixels.
    if (corps == nullptr || progression == nullptr || !FImagePrivee) return false;
    const QImage image = controles_skin_pack::ImageDessin(*FImagePrivee);
    DessinerEtire(peintre, image, corps->Normal, rect(), element->Mode, element->Marges);
    const TMargesEtirement& m = element->Marges;
    // The progress is drawn inside the body's margins, so the border of the body stays visible.
    const QRect interieur = rect().adjusted(m.Gauche, m.Haut, -m.Droite, -m.Bas);
    // Computed in double because the distance between two int limits may not fit in an int. An
    // empty range gives 0, and the clamp covers a value below the minimum, which QProgressBar has
    // after a reset.
    const double etendue = double(maximum()) - minimum();
    const double fraction = etendue > 0 ? std::clamp((double(value()) - minimum()) / etendue, 0.0, 1.0) : 0.0;
    QRect fait = interieur;
    // Adding 0.5 rounds to the nearest pixel: a range of 0 to 200 at 50 gives 0.25, and 25 pixels
    // out of 101. A vertical gauge fills from the bottom: QRect::bottom() is the last row inside,
    // hence the + 1, and moving the top leaves the bottom where it is.
    if (orientation() == Qt::Horizontal)
      fait.setWidth(static_cast<int>(interieur.width() * fraction + 0.5));
    else
      fait.setTop(interieur.bottom() + 1 - static_cast<int>(interieur.height() * fraction + 0.5));
    DessinerEtire(peintre, image, progression->Normal, fait, TModeEtirement::Entier, {});
    if (isTextVisible()) {
      // The painter lets go of the image before a TCanvas opens on it.
      peintre.end();
      TCanvas canvas(tampon);
      canvas.Brush.Style = TBrushStyle::bsClear;
      TRect zone = Rect(0, 0, width(), height());
      canvas.DrawText(zone, text().toStdString(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    return true;
  };
  if (!controles_skin_pack::PeindreHorsEcran(*this, palette().color(QPalette::Window), dessin))
    QProgressBar::paintEvent(evenement);
}

// ---- Panels

TNvbsSkinPanel::TNvbsSkinPanel(QWidget* parent)
    : QFrame(parent), TAvecSkinnablePack(this), TElementControle(NomElementPanel) {
  resize(width(), 17);
}

TNvbsSkinPanel::~TNvbsSkinPanel() = default;

void TNvbsSkinPanel::SetSkinDataPack(TNvbsSkinData* ASkinData) {
  Charger(ASkinData);
  update();
}

void TNvbsSkinPanel::SetCaption(const std::string& texte) {
  FCaption = texte;
  update();
}

void TNvbsSkinPanel::SetFont(const TFont& police) {
  FFont = police;
  update();
}

bool TNvbsSkinPanel::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return QFrame::event(evenement);
}

void TNvbsSkinPanel::paintEvent(QPaintEvent* evenement) {
  auto dessin = [this](QPainter& peintre, QImage& tampon) {
    const TElementSkin* element = Element();
    const TEtatsPartie* corps = element ? element->Partie(PartieCorps) : nullptr;
    // A panel needs nothing but the body; without it QFrame paints, and the caption is not drawn.
    if (corps == nullptr) return false;
    DessinerEtire(peintre, controles_skin_pack::ImageDessin(*Image()), corps->Normal, rect(), element->Mode,
                  element->Marges);
    // Ended before a TCanvas writes the caption on the same image; nothing below uses this painter
    // again.
    peintre.end();
    if (!FCaption.empty()) {
      TCanvas canvas(tampon);
      canvas.Font = FFont;
      canvas.Brush.Style = TBrushStyle::bsClear;
      TRect zone = Rect(0, 0, width(), height());
      canvas.DrawText(zone, FCaption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    return true;
  };
  if (!controles_skin_pack::PeindreHorsEcran(*this, palette().color(QPalette::Window), dessin))
    QFrame::paintEvent(evenement);
}

void TNvbsSkinPanel::mouseReleaseEvent(QMouseEvent* evenement) {
  QFrame::mouseReleaseEvent(evenement);
  // Qt sends the release to the widget that took the press, even when the mouse has since left it;
  // the rectangle test drops those releases.
  if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint())) OnClick(this);
}

TNvbsSkinPanelEdit::TNvbsSkinPanelEdit(QWidget* parent) : TNvbsSkinPanel(parent) {
  TFont police;
  police.Name = "Arial";
  police.Size = 8;
  police.Style = fsBold;
  police.Color = clBlack;
  SetFont(police);
}

// The argument has no effect. The zone leaves 2 pixels at the left and right and 1 above and
// below: a panel of 100 by 17 gives (2, 1, 98, 16).
TRect TNvbsSkinPanelEdit::RectangleZone(int) { return Rect(2, 1, width() - 2, height() - 1); }

// ---- Slider

TNvbsSkinSlider::TNvbsSkinSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent), TAvecSkinnablePack(this), TElementControle(NomElementSlider) {
  // The slider takes its skin by two ways: SetSkinDataPack for the pictures and this callback for
  // the background colour.
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvbsSkinSlider::InitialiserSkinData));
  resize(width(), 17);
}

TNvbsSkinSlider::~TNvbsSkinSlider() = default;

void TNvbsSkinSlider::SetSkinDataPack(TNvbsSkinData* ASkinData) {
  Charger(ASkinData);
  update();
}

void TNvbsSkinSlider::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  // This colour, and not the palette's window colour, fills the off-screen image behind the track.
  FCouleurFond = ASkinData->SkinJeuxCouleurs().CouleurLight;
  update();
}

bool TNvbsSkinSlider::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return QSlider::event(evenement);
}

void TNvbsSkinSlider::paintEvent(QPaintEvent* evenement) {
  auto dessin = [this](QPainter& peintre, QImage&) {
    const TElementSkin* element = Element();
    const TEtatsPartie* corps = element ? element->Partie(PartieCorps) : nullptr;
    const TEtatsPartie* curseur = element ? element->Partie(PartieCurseur) : nullptr;
    // A vertical slider is left to Qt even with a skin, as the drawing below assumes a horizontal
    // track.
    if (corps == nullptr || curseur == nullptr || orientation() != Qt::Horizontal) return false;
    const QImage image = controles_skin_pack::ImageDessin(*Image());
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Only the horizontal centre of Qt's handle is used; the skin's handle is placed around it.
    const QRect poignee = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The track across the slider at the height of its picture, centred.
    const int hauteurPiste = corps->Normal.Height();
    // A track picture 5 high in a slider 17 high starts at y = 6.
    const QRect piste(0, (height() - hauteurPiste) / 2, width(), hauteurPiste);
    DessinerEtire(peintre, image, corps->Normal, piste, element->Mode, element->Marges);
    const TRect& source = curseur->Pour(isSliderDown() ? TEtatPartie::Enfonce : TEtatPartie::Normal);
    // The target has the size of the source, so the handle is not scaled. With the centre at 50
    // and a picture 11 wide it starts at 45.
    const QRect cible(poignee.center().x() - source.Width() / 2, (height() - source.Height()) / 2, source.Width(),
                      source.Height());
    DessinerEtire(peintre, image, source, cible, TModeEtirement::Entier, {});
    return true;
  };
  if (!controles_skin_pack::PeindreHorsEcran(*this, controles_skin_pack::CouleurQt(FCouleurFond), dessin))
    QSlider::paintEvent(evenement);
}

}  // namespace kc::ui
