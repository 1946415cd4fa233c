/*
 * Paints a tab control, its tab bar and its sheets in the colours of a skin. TNvbsSkinPageControl
 * puts a TNvbsSkinTabBar in place of Qt's bar, and the bar asks it for colours, font and pictures
 * whenever it measures or paints. A skin arrives through InitialiserSkinData, which copies its
 * colours and repaints. The control paints background and border, the bar lays the tabs over them,
 * and each sheet fills itself with the same background. A sheet finds its control by climbing its
 * parents, so it has none until it is added.
 */
#include "ui/controls/PageControl.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolButton>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "ui/base/CouleursQt.h"
#include "ui/controls/CouleurActive.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace page_control {

// The tabs' colours before any skin (RGB 85 92 B5 and B6 BD D2).
constexpr TColor OngletSelectionneFocus = 0xB59285;
// The low byte of a TColor is red, so 0xD2BDB6 reads as red B6, green BD, blue D2.
constexpr TColor OngletSelectionne = 0xD2BDB6;
constexpr TColor OngletChaud = 0xD2BDB6;
constexpr TColor TexteOngletSelectionneSkin = clWhite;
// 6 plus the font's 12 pixels.
constexpr int HauteurOnglet = 18;
// Room on each side of a tab's caption.
constexpr int MargeTexte = 8;
// Between a tab's picture and its caption.
constexpr int EcartImage = 4;
// How far the selected tab spreads over its neighbours.
constexpr int DebordSelection = 2;

// The size is in logical pixels: 100 by 18 at a ratio of 1.5 allocates 150 by 27, and drawing goes
// on in 100 by 18. The fill is needed because a new QImage holds undefined pixels.
QImage NouvelleImage(QSize taille, qreal ratio) {
  QImage image(taille * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  return image;
}

// QRect::right() is the last pixel inside, while a TRect ends one past it: a width of 10 from 0
// gives right 9, hence Right 10.
TRect VersTRect(const QRect& r) { return Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }

}  // namespace page_control

// ---------------------------------------------------------------- tab bar

TNvbsSkinTabBar::TNvbsSkinTabBar(TNvbsSkinPageControl* controle) : QTabBar(controle), FControle(controle) {
  // Qt then sends mouse moves with no button pressed, which the hot tab depends on.
  setMouseTracking(true);
  setUsesScrollButtons(true);
  setElideMode(Qt::ElideNone);
  setExpanding(false);
  setDrawBase(false);
}

// To be called when something tabSizeHint measures has changed, such as a tab's picture; a mere
// repaint would keep the old widths.
void TNvbsSkinTabBar::Reagencer() {
  // Setting the icon size marks the tabs' layout out of date.
  setIconSize(iconSize());
}

void TNvbsSkinTabBar::SetIndexChaud(int index) {
  // Mouse moves within one tab stop here and cost no repaint.
  if (index == FIndexChaud) return;
  FIndexChaud = index;
  update();
}

bool TNvbsSkinTabBar::Vertical() const {
  return shape() == QTabBar::RoundedWest || shape() == QTabBar::RoundedEast || shape() == QTabBar::TriangularWest ||
         shape() == QTabBar::TriangularEast;
}

QRect TNvbsSkinTabBar::RectDessin(int index) const {
  QRect rect = tabRect(index);
  if (index != currentIndex()) return rect;
  constexpr int d = page_control::DebordSelection;
  // The spread follows the bar's direction: a selected tab at x 40, 60 wide, is drawn from 38 over
  // 64 pixels.
  return Vertical() ? rect.adjusted(0, -d, 0, d) : rect.adjusted(-d, 0, d, 0);
}

const QImage* TNvbsSkinTabBar::ImageOnglet(int index) const {
  const TCustomImageList* images = FControle->Images();
  const auto* page = dynamic_cast<const TNvbsSkinTabSheet*>(FControle->widget(index));
  // Tabs whose page is a plain QWidget, or whose index is outside the list, show a caption only.
  if (images == nullptr || page == nullptr || !images->IndiceValide(page->ImageIndex())) return nullptr;
  return &images->Image(page->ImageIndex());
}

QSize TNvbsSkinTabBar::tabSizeHint(int index) const {
  // Measured bold, as a selected tab shows it.
  TFont police = FControle->PoliceOnglets();
  // The hot tab turns bold too, so tabs keep their size as the mouse passes over them.
  police.Style |= fsBold;
  const int texte = QFontMetrics(VersQFont(police)).horizontalAdvance(tabText(index));
  const QImage* image = ImageOnglet(index);
  // A 50-pixel caption with a 16-pixel picture and a radius of 2 gives 50 + 16 + 4 + 16 + 2 = 88,
  // and 68 without the picture. The radius pays for the gap that DessinerOnglet leaves at the
  // tab's end.
  const int longueur = texte + (image != nullptr ? image->width() + page_control::EcartImage : 0) +
                       2 * page_control::MargeTexte + FControle->NvRayonCourbure();
  return Vertical() ? QSize(page_control::HauteurOnglet, longueur) : QSize(longueur, page_control::HauteurOnglet);
}

// The minimum equals the normal size, so a narrow bar scrolls its tabs and does not squeeze them.
QSize TNvbsSkinTabBar::minimumTabSizeHint(int index) const { return tabSizeHint(index); }

void TNvbsSkinTabBar::mouseMoveEvent(QMouseEvent* evenement) {
  // tabAt answers -1 between or beyond the tabs, which also means no hot tab.
  SetIndexChaud(tabAt(evenement->position().toPoint()));
  QTabBar::mouseMoveEvent(evenement);
}

void TNvbsSkinTabBar::leaveEvent(QEvent* evenement) {
  SetIndexChaud(-1);
  QTabBar::leaveEvent(evenement);
}

void TNvbsSkinTabBar::paintEvent(QPaintEvent* evenement) {
  // Without NvMode Qt paints the tabs, but still at the sizes tabSizeHint gives.
  if (!FControle->NvMode()) return QTabBar::paintEvent(evenement);
  if (count() == 0 || width() <= 0 || height() <= 0) return;
  QImage image = page_control::NouvelleImage(size(), devicePixelRatioF());
  {
    // The block ends the canvas before its image is drawn on the screen.
    TCanvas canvas(image);
    canvas.Brush.Color = FControle->CouleurFond();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(Rect(0, 0, width(), height()));
    for (int i = 0; i < count(); ++i) DessinerOnglet(canvas, i, RectDessin(i), i == FIndexChaud, i == currentIndex());
    // The selected tab once more, over its neighbours.
    const int courant = currentIndex();
    if (courant >= 0 && courant < count())
      DessinerOnglet(canvas, courant, RectDessin(courant), courant == FIndexChaud, true);
  }
  QPainter ecran(this);
  ecran.drawImage(0, 0, image);
}

void TNvbsSkinTabBar::DessinerOnglet(TCanvas& canvas, int index, const QRect& rect, bool chaud, bool selectionne) {
  if (index >= count()) return;
  // Left and right tabs are drawn as top ones, then turned.
  const bool vertical = Vertical();
  // Length and thickness swap for a side tab: one 18 wide and 70 high is drawn 70 by 18, and the
  // turn at the end restores the shape.
  const int largeur = vertical ? rect.height() : rect.width();
  const int hauteur = vertical ? rect.width() : rect.height();
  if (largeur <= 0 || hauteur <= 0) return;
  const bool skin = FControle->AvecSkin();
  const bool focus = FControle->hasFocus() || hasFocus();
  QWidget* page = FControle->widget(index);
  const bool pageActive = FControle->isEnabled() && (page == nullptr || page->isEnabled());
  const int rayon = FControle->NvRayonCourbure();

  QImage image = page_control::NouvelleImage(QSize(largeur, hauteur), 1);
  {
    TCanvas onglet(image);
    onglet.Brush.Style = TBrushStyle::bsSolid;
    onglet.Brush.Color = FControle->CouleurFond();
    onglet.FillRect(Rect(0, 0, largeur, hauteur));
    // Selected wins over hot. With a skin a hot tab keeps the colour of a resting one, so only its
    // bold caption marks it; focus changes the fill only without a skin.
    TColor fond;
    if (selectionne)
      fond = skin ? FControle->CouleurOngletSelectionne()
                  : (focus ? page_control::OngletSelectionneFocus : page_control::OngletSelectionne);
    else if (chaud)
      fond = skin ? FControle->CouleurOnglet() : page_control::OngletChaud;
    else
      fond = FControle->CouleurOnglet();
    onglet.Brush.Color = fond;
    // The last pixels, as many as the radius, stay in the background colour and part the tab from
    // the next. After the turn this gap is at the top of a left tab and at the bottom of a right
    // one.
    onglet.FillRect(Rect(0, 0, largeur - rayon, hauteur));
    if (selectionne && focus) {
      onglet.Brush.Style = TBrushStyle::bsClear;
      onglet.Pen = TPen{clBlack, TPenStyle::psDot, 1};
      onglet.Rectangle(2, 2, largeur - rayon, hauteur - 2);
    }

    TFont police = FControle->PoliceOnglets();
    const bool gras = !FControle->GetUseSkinFont();
    // The whole style is replaced, so an italic set through SetFont does not show on the tabs.
    // With the control's own font every caption is bold; with the skin's, only an enabled tab that
    // is selected or hot.
    police.Style = gras ? fsBold : 0;
    if (!pageActive) {
      police.Color = selectionne ? FControle->CouleurTexteDesactiveSelectionne() : FControle->CouleurTexteDesactive();
    } else if (selectionne) {
      police.Color = skin ? page_control::TexteOngletSelectionneSkin : clBlack;
      police.Style = fsBold;
    } else {
      police.Color = clBlack;
      if (chaud) police.Style = fsBold;
    }
    onglet.Font = police;
    onglet.ModeFond = TModeFond::Transparent;
    TRect zone = Rect(0, 0, largeur - rayon, hauteur);
    const QImage* imageOnglet = ImageOnglet(index);
    if (imageOnglet == nullptr) {
      onglet.DrawText(zone, tabText(index).toStdString(), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    } else {
      // Picture and caption centred together; the picture grey on a disabled
      // sheet.
      const std::string texte = tabText(index).toStdString();
      const int largeurTexte = QFontMetrics(VersQFont(police)).horizontalAdvance(tabText(index));
      const int ensemble = imageOnglet->width() + page_control::EcartImage + largeurTexte;
      // For a tab 88 wide and a radius of 2, the zone is 86; picture, gap and caption take 16 + 4
      // + 50 = 70, so the picture starts at 8 and the caption at 28. When they do not fit, the
      // picture starts at 0 and the caption loses its end.
      const int x = std::max(0, (zone.Right - ensemble) / 2);
      const QImage dessin =
          pageActive ? *imageOnglet : imageOnglet->convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_ARGB32);
      onglet.Peintre()->drawImage(x, (hauteur - dessin.height()) / 2, dessin);
      TRect zoneTexte = Rect(x + dessin.width() + page_control::EcartImage, 0, zone.Right, hauteur);
      onglet.DrawText(zoneTexte, texte, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  if (vertical) {
    const bool gauche = shape() == QTabBar::RoundedWest || shape() == QTabBar::TriangularWest;
    // Positive angles turn clockwise in Qt: captions read upwards on the left and downwards on the
    // right.
    image = image.transformed(QTransform().rotate(gauche ? -90 : 90));
  }
  canvas.Peintre()->drawImage(rect.topLeft(), image);
}

// ---------------------------------------------------------------- page control

TNvbsSkinPageControl::TNvbsSkinPageControl(QWidget* parent)
    : QTabWidget(parent), TAvecSkinnablePack(this), TAvecArrondi(this), FBarre(new TNvbsSkinTabBar(this)) {
  // Qt requires the bar to be replaced before any tab is added.
  setTabBar(FBarre);
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvbsSkinPageControl::InitialiserSkinData));
  TNvCustomArrondi& arrondi = Arrondi();
  arrondi.SetRayonCourbure(2);
  arrondi.SetCoinsArrondis(Coins({akBasGauche, akHautDroit, akBasDroit}));
  arrondi.SetParentRayonCourbure(false);
  arrondi.SetParentCoinsArrondis(false);
  arrondi.SetBordure(true);
  arrondi.SetLargeurBordure(2);
  arrondi.SetMAJRegion(true);
  connect(this, &QTabWidget::currentChanged, this, [this](int index) { IndexChange(index); });
  ColorerBoutonsDefilement();
}

TNvbsSkinPageControl::~TNvbsSkinPageControl() = default;

TNvbsSkinTabSheet* TNvbsSkinPageControl::AjouterPage(const std::string& ACaption) {
  // Made without a parent, the sheet is adopted by addTab: the control frees it, not the caller.
  auto* page = new TNvbsSkinTabSheet();
  addTab(page, QString::fromStdString(ACaption));
  return page;
}

std::vector<QToolButton*> TNvbsSkinPageControl::BoutonsDefilement() const {
  std::vector<QToolButton*> boutons;
  // Qt's scroll arrows are direct QToolButton children of the bar. Any other QToolButton placed
  // directly in the bar would be taken for one.
  for (QToolButton* bouton : FBarre->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) boutons.push_back(bouton);
  return boutons;
}

void TNvbsSkinPageControl::SetImages(TCustomImageList* AImages) {
  FImages = AImages;
  FBarre->Reagencer();
}

void TNvbsSkinPageControl::SetNvMode(bool mode) {
  FNvMode = mode;
  FBarre->update();
}

void TNvbsSkinPageControl::SetFont(const TFont& police) {
  FFont = police;
  FBarre->updateGeometry();
  FBarre->update();
}

TFont TNvbsSkinPageControl::PoliceOnglets() const {
  // Both measuring and painting take the font from here, so that captions fit their tabs. The cast
  // is there because GetUseSkinFont is not const.
  if (!const_cast<TNvbsSkinPageControl*>(this)->GetUseSkinFont()) return FFont;
  TFont police;
  police.Name = "Arial";
  police.Size = 9;
  return police;
}

QRect TNvbsSkinPageControl::RectBandeOnglets() const {
  // The band runs from the control's edge to 2 pixels past the bar. A bar 18 high gives 20: at the
  // top, bottom 17 + 1 + 2; at the bottom of a control 200 high, with the bar at 182, 200 - 182 +
  // 2.
  const QRect barre = FBarre->geometry();
  constexpr int marge = 2;
  switch (tabPosition()) {
    case QTabWidget::South:
      return QRect(0, barre.top() - marge, width(), height() - barre.top() + marge);
    case QTabWidget::West:
      return QRect(0, 0, barre.right() + 1 + marge, height());
    case QTabWidget::East:
      return QRect(barre.left() - marge, 0, width() - barre.left() + marge, height());
    default:
      return QRect(0, 0, width(), barre.bottom() + 1 + marge);
  }
}

void TNvbsSkinPageControl::SetSkinDataPack(TNvbsSkinData* ASkinData) {
  // Only stores the skin and repaints; the colours change in InitialiserSkinData.
  FSkinData = ASkinData;
  update();
  FBarre->update();
}

void TNvbsSkinPageControl::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  // The skin data is read without a test and must not be null.
  const TJeuxCouleurs& jeu = ASkinData->SkinJeuxCouleurs();
  FCouleurFond = jeu.CouleurLight;
  FCouleurOngletSelectionne = jeu.CouleurFoncee;
  FCouleurOnglet = jeu.CouleurMoyen1;
  // The two colours trade places: a disabled caption takes the fill of the other kind of tab, so
  // it stays readable on its own.
  FCouleurTexteDesactiveSelectionne = jeu.CouleurMoyen1;
  FCouleurTexteDesactive = jeu.CouleurFoncee;
  // Comes after FCouleurFond is set, since the buttons are coloured from it.
  ColorerBoutonsDefilement();
  Arrondi().GetCouleurBordure()->SetCouleurActive(jeu.CouleurFoncee);
  Arrondi().GetCouleurBordure()->SetCouleurInactive(jeu.CouleurFoncee);
  update();
  FBarre->update();
}

void TNvbsSkinPageControl::ColorerBoutonsDefilement() {
  for (QToolButton* bouton : BoutonsDefilement()) {
    QPalette palette = bouton->palette();
    palette.setColor(QPalette::Window, VersQColor(FCouleurFond));
    palette.setColor(QPalette::Button, VersQColor(FCouleurFond));
    bouton->setPalette(palette);
    // Without this Qt would not paint the Window colour behind the button.
    bouton->setAutoFillBackground(true);
  }
}

void TNvbsSkinPageControl::IndexChange(int) {
  // The hot mark is dropped until the mouse next moves over the bar.
  FBarre->SetIndexChaud(-1);
  update();
}

bool TNvbsSkinPageControl::event(QEvent* evenement) {
  // The skin part sees each event first. Its answer is not used, so QTabWidget still handles the
  // event.
  NvSkinInformations().TraiterEvenement(*evenement);
  return QTabWidget::event(evenement);
}

void TNvbsSkinPageControl::resizeEvent(QResizeEvent* evenement) {
  QTabWidget::resizeEvent(evenement);
  // The rounded region depends on the size, so it is marked for renewal at the next painting.
  Arrondi().SetMAJRegion(true);
}

// QTabWidget's own painting is not called, so Qt draws no frame of its own. The border comes
// before the strip, which covers it where the tabs lie; with no tabs the border is left whole.
void TNvbsSkinPageControl::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  QImage image = page_control::NouvelleImage(size(), devicePixelRatioF());
  {
    TCanvas canvas(image);
    canvas.Brush.Color = FCouleurFond;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    const TRect client = Rect(0, 0, width(), height());
    canvas.FillRect(client);
    Arrondi().AppliquerArrondis(false, canvas, FRegion, client, false);
    // The strip: the control's width above the pages, in the background
    // colour (the tab bar draws the tabs over it).
    if (count() > 0) {
      canvas.Brush.Color = FCouleurFond;
      canvas.FillRect(page_control::VersTRect(RectBandeOnglets()));
    }
  }
  QPainter ecran(this);
  ecran.drawImage(0, 0, image);
}

// ---------------------------------------------------------------- sheet

TNvbsSkinTabSheet::TNvbsSkinTabSheet(QWidget* parent) : QWidget(parent) { SetBorderWidth(5); }

TNvbsSkinPageControl* TNvbsSkinTabSheet::PageControl() const {
  // Qt keeps the sheets in an inner stacked widget, so the direct parent is not the control. With
  // nested controls the nearest one is found.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
    if (auto* controle = dynamic_cast<TNvbsSkinPageControl*>(w)) return controle;
  return nullptr;
}

void TNvbsSkinTabSheet::SetImageIndex(int AIndex) {
  FImageIndex = AIndex;
  // A picture changes the tab's width, hence a new layout. Before the sheet is added the index is
  // just kept.
  if (TNvbsSkinPageControl* controle = PageControl()) controle->BarreOnglets()->Reagencer();
}

void TNvbsSkinTabSheet::SetBorderWidth(int largeur) {
  // Inside a control the margin must clear the border and part of the rounding: with a border of 2
  // and a radius of 2, 0.3 * 2 rounds to 1 and the least is 3. A sheet not yet added takes the
  // width as given, as the constructor's 5 does.
  if (TNvbsSkinPageControl* controle = PageControl()) {
    const TNvCustomArrondi& arrondi = controle->Arrondi();
    // Half to even, the default rounding mode.
    const int minimum = static_cast<int>(arrondi.GetLargeurBordure()) +
                        static_cast<int>(std::nearbyint(0.3 * arrondi.GetRayonCourbure()));
    largeur = std::max(largeur, minimum);
  }
  FBorderWidth = largeur;
  setContentsMargins(largeur, largeur, largeur, largeur);
}

void TNvbsSkinTabSheet::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  const TNvbsSkinPageControl* controle = PageControl();
  if (!controle) return;
  QPainter ecran(this);
  ecran.fillRect(rect(), VersQColor(controle->CouleurFond()));
}

void TNvbsSkinTabSheet::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  if (evenement->type() == QEvent::EnabledChange)
    if (TNvbsSkinPageControl* controle = PageControl()) controle->BarreOnglets()->update();
}

}  // namespace kc::ui
