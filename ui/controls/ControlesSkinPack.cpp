#include "ui/controls/ControlesSkinPack.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

const TElementSkin* TElementControle::Element() const {
  if (!FElement || FSkinData == nullptr || FSkinData->ImageElement(*FElement) == nullptr) return nullptr;
  return &*FElement;
}

const TBitmap* TElementControle::Image() const {
  return FElement && FSkinData != nullptr ? FSkinData->ImageElement(*FElement) : nullptr;
}

void TElementControle::Charger(TNvbsSkinData* skinData) {
  FSkinData = skinData;
  FElement.reset();
  if (skinData != nullptr)
    if (const TElementSkin* element = skinData->Element(FNomElement)) FElement = *element;
}

void TElementControle::SetNomElement(std::string nom) {
  FNomElement = std::move(nom);
  Charger(FSkinData);
}

namespace controles_skin_pack {

int IndiceOrientation(Qt::Orientation orientation) { return orientation == Qt::Horizontal ? 0 : 1; }

// The state of a sub-control: pressed while the left button holds it, hot
// under the mouse.
TEtatPartie EtatSousControle(int presse, int survole, QStyle::SubControl sousControle) {
  const int partie = static_cast<int>(sousControle);
  if (presse == partie) return TEtatPartie::Enfonce;
  if (presse == QStyle::SC_None && survole == partie) return TEtatPartie::Survol;
  return TEtatPartie::Normal;
}

QImage ImageDessin(const TBitmap& image) { return image.PourDessin(); }

}  // namespace controles_skin_pack

TNvbsSkinScrollBar::TNvbsSkinScrollBar(QWidget* parent) : TNvbsSkinScrollBar(Qt::Vertical, parent) {}

TNvbsSkinScrollBar::TNvbsSkinScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), TAvecSkinnablePack(this), TElementControle(NomElementScrollBar) {
  setAttribute(Qt::WA_Hover);
}

TNvbsSkinScrollBar::~TNvbsSkinScrollBar() = default;

void TNvbsSkinScrollBar::SetSkinDataPack(TNvbsSkinData* ASkinData) {
  Charger(ASkinData);
  LireElement();
  update();
}

void TNvbsSkinScrollBar::SetSkinDataName(std::string nom) {
  SetNomElement(std::move(nom));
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
  int survole = QStyle::SC_None;
  if (underMouse())
    survole = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, mapFromGlobal(QCursor::pos()), this);
  DessinerEtire(peintre, image, corps->Normal, rect(), mode, FMarges[i]);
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
  if (evenement->button() == Qt::LeftButton) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    FPartiePressee = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, evenement->position().toPoint(), this);
  }
  QScrollBar::mousePressEvent(evenement);
}

void TNvbsSkinScrollBar::mouseReleaseEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton) FPartiePressee = QStyle::SC_None;
  QScrollBar::mouseReleaseEvent(evenement);
  update();
}

void TNvbsSkinScrollBar::paintEvent(QPaintEvent* evenement) {
  if (Element() == nullptr) {
    QScrollBar::paintEvent(evenement);
    return;
  }
  QImage tampon(size(), QImage::Format_ARGB32_Premultiplied);
  tampon.fill(palette().color(QPalette::Window));
  {
    QPainter peintre(&tampon);
    if (!DessinerSkin(peintre)) {
      peintre.end();
      QScrollBar::paintEvent(evenement);
      return;
    }
  }
  QPainter(this).drawImage(0, 0, tampon);
}

}  // namespace kc::ui
