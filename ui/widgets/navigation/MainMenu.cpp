/*
 * Paints the menu bar through a proxy style and hands the bar's measures and colours on to its
 * drop-downs. The style keeps a reference to the bar and reads its fields at each paint, whereas a
 * drop-down gets them only when AppliquerA runs, so a direct change of a field must be followed by
 * Appliquer. The drop-downs' show and hide signals drive FDansBoucle, which turns a walk along the
 * bar into one NotifyEnterLoop(true) and one NotifyEnterLoop(false).
 */
#include "ui/widgets/navigation/MainMenu.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>

#include "ui/base/CouleursQt.h"
#include "ui/controls/Actions.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/MenuUtilitaires.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/TexteDessin.h"

namespace kc::ui {

// The bar's items: the caption on the bar's colour, the selected one framed.
class TStyleBarreMenu : public QProxyStyle {
 public:
  explicit TStyleBarreMenu(const TNvMainMenu& barre) : FBarre(barre) {}

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& taille,
                         const QWidget* widget) const override {
    const auto* element = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuBarItem || element == nullptr)
      return QProxyStyle::sizeFromContents(type, option, taille, widget);
    const QFontMetrics metriques(element->font);
    // The mnemonic marks are taken out before measuring. A caption 40 pixels wide gives an item of
    // 52, which leaves 6 on each side as drawControl centres the text.
    const QString texte = QString(element->text).remove(QLatin1Char('&'));
    return {metriques.horizontalAdvance(texte) + 12, std::max(taille.height(), FBarre.MenuItemHeight)};
  }

  void drawControl(ControlElement controle, const QStyleOption* option, QPainter* peintre,
                   const QWidget* widget) const override {
    if (controle == CE_MenuBarEmptyArea) {
      peintre->fillRect(option->rect, VersQColor(FBarre.Color));
      return;
    }
    const auto* element = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (controle != CE_MenuBarItem || element == nullptr) {
      QProxyStyle::drawControl(controle, option, peintre, widget);
      return;
    }
    const bool actif = (element->state & State_Enabled) != 0;
    const bool selectionne = actif && (element->state & (State_Selected | State_Sunken)) != 0;
    const QRect r = element->rect;
    peintre->fillRect(r, VersQColor(selectionne ? FBarre.SelectedColor : FBarre.Color));
    if (selectionne) {
      peintre->setPen(VersQColor(FBarre.SelectedBorderColor));
      // A one-pixel outline reaches one pixel past the right and bottom of its rectangle: for an
      // item of 50 x 21, drawing 49 x 20 keeps the frame inside the item.
      peintre->drawRect(r.adjusted(0, 0, -1, -1));
    }
    const TColor couleur = !actif ? 0x808080 : selectionne ? FBarre.SelectedFontColor : FBarre.FontColor;
    peintre->setPen(VersQColor(couleur));
    peintre->setFont(element->font);
    peintre->drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, element->text);
  }

  int pixelMetric(PixelMetric metrique, const QStyleOption* option, const QWidget* widget) const override {
    switch (metrique) {
      case PM_MenuBarPanelWidth:
      case PM_MenuBarVMargin:
      case PM_MenuBarHMargin:
      case PM_MenuBarItemSpacing:
        return 0;
      default:
        return QProxyStyle::pixelMetric(metrique, option, widget);
    }
  }

  void drawPrimitive(PrimitiveElement primitive, const QStyleOption* option, QPainter* peintre,
                     const QWidget* widget) const override {
    if (primitive == PE_PanelMenuBar) {
      peintre->fillRect(option->rect, VersQColor(FBarre.Color));
      return;
    }
    QProxyStyle::drawPrimitive(primitive, option, peintre, widget);
  }

 private:
  const TNvMainMenu& FBarre;
};

namespace {
// The check mark of the internal list: the menus' check mark centred on 16 x 16.
QImage CocheSeize() {
  QImage image(16, 16, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, hence the fill first; a mark of 10 x 8 would then land at
  // (3, 4).
  image.fill(Qt::transparent);
  const QImage& coche = TNvPopupMenu::ImageCoche();
  QPainter p(&image);
  p.drawImage((16 - coche.width()) / 2, (16 - coche.height()) / 2, coche);
  return image;
}
}  // namespace

TNvMainMenu::TNvMainMenu(QWidget* AOwner)
    : QMenuBar(AOwner),
      SelectedBorderColor(clHighlight),
      SelectedColor(clHighlight),
      FStyle(std::make_unique<TStyleBarreMenu>(*this)),
      FImagesInternes(std::make_unique<TCustomImageList>(16, 16)) {
  FImagesInternes->Add(CocheSeize());
  setStyle(FStyle.get());
  setNativeMenuBar(false);
  Appliquer();
}

TNvMainMenu::~TNvMainMenu() {
  // The drop-downs go first: they refer to the internal list.
  for (TNvPopupMenu* menu : Menus()) SetSubMenuImages(menu, nullptr);
  // setStyle took no ownership: FStyle is destroyed before the QMenuBar base, which would
  // otherwise keep a pointer to a dead style.
  setStyle(nullptr);
}

TNvPopupMenu* TNvMainMenu::AjouterMenu(const std::string& ACaption) {
  auto* menu = new TNvPopupMenu(this);
  menu->setTitle(QString::fromStdString(ACaption));
  addMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, &TNvMainMenu::MenuOuvert);
  connect(menu, &QMenu::aboutToHide, this, &TNvMainMenu::MenuFerme);
  // Runs before the caller has added any item; Loaded is there to repeat it once the menu is
  // filled.
  AppliquerA(*menu);
  return menu;
}

std::vector<TNvPopupMenu*> TNvMainMenu::Menus() const {
  std::vector<TNvPopupMenu*> menus;
  for (QAction* action : actions())
    if (auto* menu = dynamic_cast<TNvPopupMenu*>(action->menu())) menus.push_back(menu);
  return menus;
}

void TNvMainMenu::Loaded() {
  for (TNvPopupMenu* menu : Menus()) AppliquerA(*menu);
}

void TNvMainMenu::SetImages(TCustomImageList* AImages) {
  // Stored first, since ListeImages reads it in the loop. As a QPointer it turns null when the
  // list given is destroyed, and ListeImages then falls back to the internal one.
  FImages = AImages;
  for (TNvPopupMenu* menu : Menus()) SetSubMenuImages(menu, ListeImages());
}

TCustomImageList* TNvMainMenu::ListeImages() const { return FImages ? FImages.data() : FImagesInternes.get(); }

void TNvMainMenu::SetFlatMenu(bool AValeur) {
  FFlatMenu = AValeur;
  // Has to come before Appliquer, which passes the radius on. Going back to false does not restore
  // it: a radius of 8 stays 0 until set again.
  if (AValeur) RayonCourbure = 0;
  Appliquer();
}

void TNvMainMenu::AppliquerA(TNvPopupMenu& AMenu) {
  AMenu.SetMenuItemHeight(MenuItemHeight);
  AMenu.SetSeparatorHeight(SeparatorHeight);
  AMenu.SetBarWidth(BarWidth);
  AMenu.SetSupplementLargeur(40);
  AMenu.SetDegradeVertical(true);
  AMenu.SetBarColor(BarColor);
  AMenu.SetColor(Color);
  AMenu.SetEndGradientColor(EndGradientColor);
  AMenu.SetSeparatorColor(SeparatorColor);
  AMenu.SetSelectedBorderColor(SelectedBorderColor);
  AMenu.SetSelectedColor(SelectedColor);
  AMenu.SetSelectedFontColor(SelectedFontColor);
  AMenu.SetFontColor(FontColor);
  AMenu.SetBorderColor(BorderColor);
  AMenu.SetCheckedColor(CheckedColor);
  AMenu.SetFlatMenu(FFlatMenu);
  AMenu.SetFontName(FontName);
  AMenu.SetFontSize(FontSize);
  AMenu.SetFontCharset(FontCharset);
  AMenu.SetRayonCourbure(RayonCourbure);
  AMenu.SetDegrade(Degrade);
  AMenu.SetUseSystemFont(UseSystemFont);
  AMenu.SetFontMenuTitre(FontMenuTitre);
  SetSubMenuImages(&AMenu, ListeImages());
  AMenu.Loaded();
  // Comes last, because CouleurFond is asked of the menu once its colours are in place.
  TMenuUtilitaires::Menu_SetBackground(&AMenu, AMenu.CouleurFond());
}

void TNvMainMenu::Appliquer() {
  for (TNvPopupMenu* menu : Menus()) AppliquerA(*menu);
  setFont(UseSystemFont ? QApplication::font("QMenu") : VersQFont(TFont{FontName, FontSize, FontColor, 0}));
  // Needed after a change of colour alone, when setFont gets the same font and has nothing to
  // repaint.
  update();
}

void TNvMainMenu::AnimationMenus(bool AEnterLoop) {
  if (AEnterLoop) {
    // The effect belongs to the whole application, so its state is kept for the way out: if it was
    // already off, leaving changes nothing. Calls must alternate, as a second true in a row would
    // read the effect as off and lose the need to restore it.
    FAnimationActive = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
    if (FAnimationActive) QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
  } else if (FAnimationActive) {
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, true);
    FAnimationActive = false;
  }
}

void TNvMainMenu::MenuOuvert() {
  if (FDansBoucle) return;
  FDansBoucle = true;
  if (!NotifyEnterLoop) NotifyEnterLoop = TNotifyLoopEvent(this, &TNvMainMenu::AnimationMenus);
  NotifyEnterLoop(true);
}

void TNvMainMenu::MenuFerme() {
  // Moving from one drop-down to the next closes one and opens the other:
  // the loop ends only when no drop-down is open once the events are handled.
  QTimer::singleShot(0, this, [this] {
    // Several closings queue several calls: the first that finds no menu visible ends the loop,
    // the others stop here. When B opens as A closes, B is visible and the loop simply goes on.
    if (!FDansBoucle) return;
    for (TNvPopupMenu* menu : Menus())
      if (menu->isVisible()) return;
    FDansBoucle = false;
    NotifyEnterLoop(false);
  });
}

}  // namespace kc::ui
