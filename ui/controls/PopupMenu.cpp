/*
 * Draws popup menus and their sub-menus through one proxy style that reads its colours, sizes and
 * fonts from the owning TNvPopupMenu. Just before Qt measures or draws an item, initStyleOption
 * announces the item to the style, which uses it in sizeFromContents and drawControl. Sub-menus
 * receive the same style as their actions are added or changed. Popup applies the style and
 * background, runs the menu until it closes, then reports the closing; the skinned menu first
 * takes its colours from the skin found at its control.
 */
#include "ui/controls/PopupMenu.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include <array>

#include "core/base/UtilitairesCouleur.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/MenuUtilitaires.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace popup_menu {

constexpr TColor CouleurInactive = 0x808080;

// What the style needs to know of an item beyond Qt's option.
struct TInfosElement {
  const QAction* Action = nullptr;
  // Hidden items count too. Position 0 is the one that matters to the style: that item is 4 pixels
  // taller. -1 means the menu or the item is unknown.
  int Position = -1;  // among all the menu's items
  bool DernierVisible = false;
  bool Titre = false;
};

TInfosElement InfosElement(const QMenu* menu, const QAction* action) {
  TInfosElement infos;
  infos.Action = action;
  if (menu != nullptr && action != nullptr) infos.Position = int(menu->actions().indexOf(const_cast<QAction*>(action)));
  infos.DernierVisible = TMenuUtilitaires::IsLastMenuVisible(menu, action);
  infos.Titre = TMenuUtilitaires::EstTitre(action);
  return infos;
}

// The caption and the shortcut of an option's text ("caption\tshortcut").
QString Legende(const QString& texte) {
  const qsizetype tab = texte.indexOf(u'\t');
  return tab < 0 ? texte : texte.left(tab);
}

// "Open\tCtrl+O" has its tab at 4, so the text from 5 on, "Ctrl+O", is returned. Without a tab the
// result is empty and no shortcut is drawn.
QString Raccourci(const QString& texte) {
  const qsizetype tab = texte.indexOf(u'\t');
  return tab < 0 ? QString() : texte.mid(tab + 1);
}

// The picture drawn greyed, for a disabled item: its shape in 128, 128, 128.
QImage Grisee(const QImage& image) {
  // This format keeps colour and alpha apart, so 128 can be written at any alpha; in a
  // premultiplied format a colour above its alpha would be invalid.
  QImage grise = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grise.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(grise.scanLine(y));
    for (int x = 0; x < grise.width(); ++x) ligne[x] = qRgba(128, 128, 128, qAlpha(ligne[x]));
  }
  return grise;
}

}  // namespace popup_menu

using popup_menu::TInfosElement;

// Measures and draws the items of a TNvPopupMenu and of its sub-menus, with
// that menu's properties. The menus have no frame nor margin: the items fill
// them.
class TStyleMenuNv : public QProxyStyle {
 public:
  // Keeps just the reference, because the menu creates its style while still under construction.
  // The menu owns the style and so outlives it.
  explicit TStyleMenuNv(TNvPopupMenu& menu) : FMenu(menu) {}

  // The menu tells which item the option about to be measured or drawn is.
  void Annoncer(const QStyleOption* option, const QWidget* menu, const TInfosElement& infos) const {
    // Replaces the previous announcement: one item is remembered at a time, whichever menu it
    // belongs to.
    FAnnonce = {option, menu, infos};
  }

  int pixelMetric(PixelMetric metrique, const QStyleOption* option, const QWidget* widget) const override {
    switch (metrique) {
      case PM_MenuPanelWidth:
      case PM_MenuHMargin:
      case PM_MenuVMargin:
        return 0;
      default:
        return QProxyStyle::pixelMetric(metrique, option, widget);
    }
  }

  int styleHint(StyleHint indication, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* retour) const override {
    // Separators that carry a text are then handled by Qt as plain separators.
    if (indication == SH_Menu_SupportsSections) return 0;
    return QProxyStyle::styleHint(indication, option, widget, retour);
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& taille,
                         const QWidget* widget) const override {
    const auto* element = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || element == nullptr) return QProxyStyle::sizeFromContents(type, option, taille, widget);
    const TInfosElement infos = Infos(*element, widget, false);
    const bool separateur = element->menuItemType == QStyleOptionMenuItem::Separator;
    int hauteur = separateur ? FMenu.SeparatorHeight() : FMenu.MenuItemHeight();
    // Room for the strip left free above the first item; DessinerElement moves its top down by the
    // same 4 pixels, so the two values must change together.
    if (infos.Position == 0) hauteur += 4;
    // The shortcut's width is added by the menu to every item.
    const QFontMetrics metriques(widget != nullptr ? widget->font() : FMenu.font());
    // A separator without text is measured as a dash, so it still has a width.
    const QString legende = separateur && element->text.isEmpty() ? QStringLiteral("-") : popup_menu::Legende(element->text);
    return {metriques.horizontalAdvance(legende) + FMenu.BarWidth() + FMenu.SupplementLargeur(), hauteur};
  }

  void drawPrimitive(PrimitiveElement primitive, const QStyleOption* option, QPainter* peintre,
                     const QWidget* widget) const override {
    switch (primitive) {
      case PE_PanelMenu:
        peintre->fillRect(option->rect, option->palette.color(QPalette::Window));
        return;
      case PE_FrameMenu:
        return;
      default:
        QProxyStyle::drawPrimitive(primitive, option, peintre, widget);
    }
  }

  void drawControl(ControlElement controle, const QStyleOption* option, QPainter* peintre,
                   const QWidget* widget) const override {
    const auto* element = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Tested before the item checks, as this area belongs to no item and needs none of the item's
    // details.
    if (controle == CE_MenuEmptyArea) {
      peintre->fillRect(option->rect, option->palette.color(QPalette::Window));
      return;
    }
    // An empty rectangle would give a null image that cannot be painted on, so it is left to the
    // base style.
    if (controle != CE_MenuItem || element == nullptr || element->rect.isEmpty()) {
      QProxyStyle::drawControl(controle, option, peintre, widget);
      return;
    }
    const TInfosElement infos = Infos(*element, widget, true);
    const bool selectionne = (element->state & State_Selected) != 0;
    // The last visible item paints below its rectangle too.
    const int enPlus = infos.DernierVisible && !selectionne ? 7 : 0;
    // The image starts uninitialised and has no transparency, so DessinerElement has to cover all
    // of it with the background before anything else.
    QImage image(element->rect.width(), element->rect.height() + enPlus, QImage::Format_RGB32);
    {
      TCanvas canevas(image);
      // The drop-down's height is what lets a vertical gradient run on from one item to the next;
      // without a widget the image's own height stands in.
      DessinerElement(canevas, *element, infos, widget != nullptr ? widget->height() : image.height());
    }
    peintre->drawImage(element->rect.topLeft(), image);
  }

 private:
  // Option and Menu serve for comparison by address and are not dereferenced; the option may be
  // gone by the time another one is compared.
  struct TAnnonce {
    const QStyleOption* Option = nullptr;
    const QWidget* Menu = nullptr;
    TInfosElement Infos;
  };

  // The announced item when the option is the one announced; otherwise the
  // item found by its place (a drawn option: its rectangle is the item's) or
  // by its text (a measured one: its rectangle is the menu's).
  TInfosElement Infos(const QStyleOptionMenuItem& option, const QWidget* widget, bool dessin) const {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    // The address alone is not enough, since the announced action may have left the menu or been
    // destroyed. The list is searched by pointer, so a destroyed action is not touched.
    if (FAnnonce.Option == &option && FAnnonce.Menu == widget && menu != nullptr &&
        menu->actions().contains(const_cast<QAction*>(FAnnonce.Infos.Action)))
      return FAnnonce.Infos;
    if (menu == nullptr) return {};
    if (dessin)
      if (const QAction* action = menu->actionAt(option.rect.center())) return popup_menu::InfosElement(menu, action);
    const bool separateur = option.menuItemType == QStyleOptionMenuItem::Separator;
    // The first visible match is taken: separators are matched by kind alone and items by caption
    // without the shortcut, so duplicates resolve to the first of them.
    for (const QAction* action : menu->actions())
      if (action->isVisible() && action->isSeparator() == separateur &&
          (separateur || popup_menu::Legende(action->text()) == popup_menu::Legende(option.text)))
        return popup_menu::InfosElement(menu, action);
    // Nothing matched: the item is drawn from Qt's option alone, as neither first, last nor title,
    // and the callbacks that need an action are skipped.
    return {};
  }

  // AHauteurFenetre: the height of the drop-down the item is in.
  void DessinerElement(TCanvas& canevas, const QStyleOptionMenuItem& option, const TInfosElement& infos,
                       int AHauteurFenetre) const {
    const TNvPopupMenu& m = FMenu;
    // Mirrored only when both the menu's layout and the default locale run right to left; one of
    // them alone keeps the left-to-right drawing.
    const bool gaucheADroite =
        !(m.layoutDirection() == Qt::RightToLeft && QLocale().textDirection() == Qt::RightToLeft);
    const bool selectionne = (option.state & State_Selected) != 0;
    const bool actif = (option.state & State_Enabled) != 0;
    const bool separateur = option.menuItemType == QStyleOptionMenuItem::Separator;
    const QAction* action = infos.Action;
    const int largeur = option.rect.width();
    // The image's full height, including the 7 extra rows of a last item, whereas r below stops at
    // the item's own height.
    const TRect total{0, 0, largeur, canevas.Peintre()->device()->height()};
    TRect r{0, 0, largeur, option.rect.height()};

    // The picture and the gutter's width.
    QImage image;
    if (!option.icon.isNull()) {
      // An icon may list no size, as a scalable one does; 16 x 16 is then requested.
      const QList<QSize> tailles = option.icon.availableSizes();
      const QSize taille = tailles.isEmpty() ? QSize(16, 16) : tailles.first();
      image = option.icon.pixmap(taille, actif ? QIcon::Normal : QIcon::Disabled).toImage();
    }
    // The gutter widens for a picture: with a bar of 10 and a picture 16 wide, it is max(10, 18) =
    // 18, and the text moves along with it.
    const int gouttiere = std::max(m.BarWidth(), image.isNull() ? 0 : image.width() + 2);

    // The background: the gradient (or the colour) everywhere, then the gutter.
    const auto fond = [&](const TRect& zone) {
      // A vertical gradient is laid out for the whole drop-down and clipped by the image. An item
      // at 44 in a drop-down of 200 uses a rectangle from -44 to 156, so its rows show their own
      // slice. The other gradient is laid on the zone itself and starts anew for each item.
      if (m.GetDegrade() && m.DegradeVertical()) {
        // The drop-down's gradient, its top at the item's -top.
        const std::array<TColor, 2> couleurs{m.GetColor(), m.EndGradientColor()};
        const int haut = option.rect.top();
        TNvDessinerObjet::DrawGradient(canevas, TRect{zone.Left, -haut, zone.Right, AHauteurFenetre - haut}, 1,
                                       couleurs, false);
      } else if (m.GetDegrade()) {
        const std::array<TColor, 2> couleurs{m.GetColor(), m.EndGradientColor()};
        TNvDessinerObjet::DrawGradient(canevas, zone, 1, couleurs, true);
      } else {
        TMenuUtilitaires::Menu_DrawBackGround(canevas, zone, m.GetColor());
      }
    };
    fond(total);
    // Keeps the first item's 4 extra pixels as bare background: with a height of 26, the gutter,
    // selection and text occupy 4 to 26.
    if (infos.Position == 0) r.Top += 4;
    // Runs down to the image's bottom rather than the item's, so the gutter continues through the
    // extra rows of the last item.
    const TRect zoneGouttiere = gaucheADroite ? TRect{r.Left, r.Top, r.Left + gouttiere, total.Bottom}
                                              : TRect{r.Right - gouttiere, r.Top, r.Right, total.Bottom};

    // Leaves before the text, so a separator shows its gutter and line whatever caption it has.
    if (separateur) {
      TMenuUtilitaires::Menu_DrawBackGround(canevas, zoneGouttiere, m.GetBarColor());
      TMenuUtilitaires::Menu_DrawLineItem(canevas, r, gaucheADroite, m.BarWidth(), m.GetSeparatorColor());
      return;
    }
    const bool titre = infos.Titre;
    // Titles and disabled items are not highlighted under the mouse; they keep the plain gutter. A
    // highlight spans the full width and takes the gutter's place.
    if (selectionne && actif && !titre) {
      TMenuUtilitaires::Menu_DrawBackGround(canevas, r, m.GetSelectedColor());
      TMenuUtilitaires::Menu_DrawBorder(canevas, r, m.GetSelectedBorderColor());
    } else {
      TMenuUtilitaires::Menu_DrawBackGround(canevas, zoneGouttiere, m.GetBarColor());
    }

    // The text, its font and its colour.
    QObject* emetteur = const_cast<QAction*>(action);
    // The callback replaces the caption alone; the shortcut is still read from the option's text
    // further down.
    QString texte = m.OnCustomText && action != nullptr ? QString::fromStdString(m.OnCustomText(emetteur))
                                                         : popup_menu::Legende(option.text);
    QFont police;
    TColor couleur;
    if (titre) {
      // The text is drawn with mnemonics shown, so a remaining "&" would underline a letter:
      // "&Tools" becomes "Tools".
      texte.remove(u'&');
      police = VersQFont(m.FontMenuTitre());
      couleur = m.FontMenuTitre().Color;
    } else {
      // The black given here has no effect, as a QFont carries no colour; the pen set below
      // decides it.
      police = m.UseSystemFont() ? TMenuUtilitaires::Menu_GetSystemFont()
                                 : VersQFont(TFont{m.FontName(), m.FontSize(), clBlack, 0});
      // Order of precedence: disabled grey, then the selected colour, then the callback's colour,
      // then FontColor. The callback is therefore not asked for a selected or disabled item.
      if (!actif)
        couleur = popup_menu::CouleurInactive;
      else if (selectionne)
        couleur = m.SelectedFontColor();
      else if (m.OnCustomFontColorNonSelected && action != nullptr)
        couleur = m.OnCustomFontColorNonSelected(emetteur);
      else
        couleur = m.FontColor();
      // Unlike the colour callback, this one is asked in the selected and disabled states too. It
      // can add styles but not remove them, and while it is set the default item is bold only if
      // the callback says so.
      if (m.OnCustomStyleColorNonSelected && action != nullptr) {
        const TFontStyles style = m.OnCustomStyleColorNonSelected(emetteur);
        if ((style & fsBold) != 0) police.setBold(true);
        if ((style & fsItalic) != 0) police.setItalic(true);
        if ((style & fsUnderline) != 0) police.setUnderline(true);
        if ((style & fsStrikeOut) != 0) police.setStrikeOut(true);
      } else if (option.menuItemType == QStyleOptionMenuItem::DefaultItem) {
        police.setBold(true);
      }
    }
    QPainter& peintre = *canevas.Peintre();
    peintre.save();
    peintre.setFont(police);
    peintre.setPen(VersQColor(couleur));
    // A QRect built from two points includes both, while TRect excludes its right and bottom,
    // hence the -1: a right edge of 200 gives 199 as last column. With a gutter of 18 from 0,
    // left-to-right text starts at 22.
    const QRect zoneTexte = gaucheADroite ? QRect(QPoint(r.Left + gouttiere + 4, r.Top), QPoint(r.Right - 1, r.Bottom - 1))
                                          : QRect(QPoint(r.Left, r.Top + 4), QPoint(r.Right - gouttiere - 1, r.Bottom - 1));
    const int alignement = titre ? Qt::AlignHCenter : gaucheADroite ? Qt::AlignLeft : Qt::AlignRight;
    peintre.drawText(zoneTexte, alignement | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, texte);
    const QString raccourci = popup_menu::Raccourci(option.text);
    if (!raccourci.isEmpty()) {
      const int largeurRaccourci = peintre.fontMetrics().horizontalAdvance(raccourci);
      // In an item 200 wide, a shortcut of 40 starts at 144 and ends at 184. The 16 pixels kept
      // free hold the sub-menu's arrow, which lies between 190 and 194.
      const int x = gaucheADroite ? r.Right - largeurRaccourci - 16 : r.Left + 16;
      peintre.drawText(QRect(x, zoneTexte.top(), largeurRaccourci, zoneTexte.height()),
                       (gaucheADroite ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::TextSingleLine,
                       raccourci);
    }
    // A sub-menu's arrow at the far end.
    if (option.menuItemType == QStyleOptionMenuItem::SubMenu) {
      // For an item from 0 to 22 the tip is at height 11 and the base runs from 7 to 15. The arrow
      // takes the text's colour, so it follows the selected and disabled states.
      const int milieu = (r.Top + r.Bottom) / 2;
      const int pointe = gaucheADroite ? r.Right - 6 : r.Left + 6;
      const int base = gaucheADroite ? pointe - 4 : pointe + 4;
      const std::array<TPoint, 3> fleche{TPoint{base, milieu - 4}, TPoint{pointe, milieu}, TPoint{base, milieu + 4}};
      canevas.Pen = TPen{couleur, TPenStyle::psSolid, 1};
      canevas.Brush = TBrush{couleur, TBrushStyle::bsSolid};
      canevas.Polygon(fleche.data(), int(fleche.size()));
    }
    peintre.restore();

    // The check mark, or the checked picture's box, then the picture.
    const int x = gaucheADroite ? r.Left + 4 : r.Right - 20;
    if (option.checkType != QStyleOptionMenuItem::NotCheckable && option.checked) {
      if (!image.isNull()) {
        // With x at 4 the frame spans 2 to 21 and its filling 3 to 20, which surrounds a 16 pixel
        // picture. The filling must come before the picture, or it would cover it.
        TMenuUtilitaires::Menu_DrawBorder(canevas, Rect(x - 2, r.Top + 1, x + 17, r.Top + 20), clBlack);
        TMenuUtilitaires::Menu_DrawBackGround(canevas, Rect(x - 1, r.Top + 2, x + 16, r.Top + 19), m.CheckedColor());
      } else {
        // The check mark stands in the picture's place, so it is drawn only for an item without
        // one.
        const QImage& coche = TNvPopupMenu::ImageCoche();
        peintre.drawImage(QPoint(x, r.Top + 3), actif ? coche : popup_menu::Grisee(coche));
      }
    }
    if (!image.isNull()) peintre.drawImage(QPoint(x, r.Top + 3), image);
  }

  TNvPopupMenu& FMenu;
  mutable TAnnonce FAnnonce;
};

namespace popup_menu {

// What TNvPopupMenu and TNvSousMenu tell the style of an item.
void AnnoncerElement(const QMenu& menu, QStyleOptionMenuItem* option, const QAction* action) {
  // The menu may carry another style, for instance a sub-menu not yet attached to a TNvPopupMenu;
  // nothing is announced then.
  if (const auto* style = dynamic_cast<const TStyleMenuNv*>(menu.style()))
    style->Annoncer(option, &menu, InfosElement(&menu, action));
}

}  // namespace popup_menu

TNvPopupMenu::TNvPopupMenu(QWidget* AOwner)
    : QMenu(AOwner), FStyle(std::make_unique<TStyleMenuNv>(*this)), FBarColor(clBtnFace) {
  setFont(TMenuUtilitaires::Menu_GetSystemFont());
  TMenuUtilitaires::Menu_SetItemEvent(this, FStyle.get());
  TMenuUtilitaires::Menu_SetBackground(this, CouleurFond());
  // aboutToShow is emitted before the menu appears, so the actions are brought up to date in time
  // for what is shown.
  connect(this, &QMenu::aboutToShow, this, [this] { InitiateActions(this); });
}

// The sub-menus still showing the style fall back to the application's (a
// widget's style is a guarded pointer).
TNvPopupMenu::~TNvPopupMenu() = default;

void TNvPopupMenu::Redessiner() {
  // A hidden menu needs nothing: the style reads the properties from the menu at its next
  // painting.
  if (isVisible()) update();
}

void TNvPopupMenu::SetMenuItemHeight(int valeur) {
  FMenuItemHeight = valeur;
  Redessiner();
}

void TNvPopupMenu::SetSeparatorHeight(int valeur) {
  FSeparatorHeight = valeur;
  Redessiner();
}

void TNvPopupMenu::SetBarWidth(int valeur) {
  FBarWidth = valeur;
  Redessiner();
}

void TNvPopupMenu::SetSupplementLargeur(int valeur) {
  FSupplementLargeur = valeur;
  Redessiner();
}

void TNvPopupMenu::SetDegradeVertical(bool valeur) {
  FDegradeVertical = valeur;
  Redessiner();
}

void TNvPopupMenu::SetEndGradientColor(TColor valeur) {
  FEndGradientColor = valeur;
  Redessiner();
}

void TNvPopupMenu::SetCheckedColor(TColor valeur) {
  FCheckedColor = valeur;
  Redessiner();
}

void TNvPopupMenu::SetSelectedFontColor(TColor valeur) {
  FSelectedFontColor = valeur;
  Redessiner();
}

void TNvPopupMenu::SetFontColor(TColor valeur) {
  FFontColor = valeur;
  Redessiner();
}

void TNvPopupMenu::SetFontName(const std::string& valeur) {
  FFontName = valeur;
  Redessiner();
}

void TNvPopupMenu::SetFontSize(int valeur) {
  FFontSize = valeur;
  Redessiner();
}

void TNvPopupMenu::SetUseSystemFont(bool valeur) {
  FUseSystemFont = valeur;
  Redessiner();
}

void TNvPopupMenu::SetMenuAnimation(TMenuAnimation valeur) {
  // Values other than maNone are ignored and leave the field as it was.
  if (valeur == maNone) FMenuAnimation = valeur;
}

void TNvPopupMenu::SetFontMenuTitre(const TFont& valeur) {
  FFontMenuTitre = valeur;
  Redessiner();
}

void TNvPopupMenu::SetDegrade(bool valeur) {
  FDegrade = valeur;
  Redessiner();
}

void TNvPopupMenu::SetColor(TColor valeur) {
  FColor = valeur;
  Redessiner();
}

void TNvPopupMenu::SetBarColor(TColor valeur) {
  FBarColor = valeur;
  Redessiner();
}

void TNvPopupMenu::SetSelectedColor(TColor valeur) {
  FSelectedColor = valeur;
  Redessiner();
}

void TNvPopupMenu::SetSelectedBorderColor(TColor valeur) {
  FSelectedBorderColor = valeur;
  Redessiner();
}

void TNvPopupMenu::SetSeparatorColor(TColor valeur) {
  FSeparatorColor = valeur;
  Redessiner();
}

// With a gradient this is the second of the two colours passed to DrawGradient, otherwise the flat
// background colour.
TColor TNvPopupMenu::CouleurFond() const { return FDegrade ? FEndGradientColor : FColor; }

void TNvPopupMenu::Loaded() { TMenuUtilitaires::Menu_SetItemEvent(this, FStyle.get()); }

void TNvPopupMenu::Popup(int X, int Y) {
  // Comes first so that a handler can still change items and colours; the style and the background
  // applied just after take those changes in.
  OnInitBeforePopup(this);
  Loaded();
  TMenuUtilitaires::Menu_SetBackground(this, CouleurFond());
  const bool fondu = QApplication::isEffectEnabled(Qt::UI_FadeMenu);
  // Both effects are read before either is changed, so that TRetablir puts back the state found on
  // entry.
  const bool anime = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
  if (fondu) QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
  // Restores the fade effect (turning it on turns the animation on: put
  // back as it was) and leaves the popup state, however the run ends.
  struct TRetablir {
    TNvPopupMenu& Menu;
    bool Fondu;
    bool Anime;
    ~TRetablir() {
      Menu.FEnPopup = false;
      if (Fondu) {
        QApplication::setEffectEnabled(Qt::UI_FadeMenu, true);
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, Anime);
      }
    }
  };
  {
    // Created before FEnPopup is set, so the flag is cleared even if the run throws. The block
    // ends before OnPopupClosed, whose handler thus finds the effects restored and the popup state
    // over.
    TRetablir retablir{*this, fondu, anime};
    FEnPopup = true;
    ExecuterPopup(QPoint(X, Y));
  }
  OnPopupClosed(this);
}

// exec returns once the menu has closed, which is what lets Popup clean up and report the closing
// right after it.
void TNvPopupMenu::ExecuterPopup(const QPoint& point) { exec(point); }

void TNvPopupMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenu::initStyleOption(option, action);
  popup_menu::AnnoncerElement(*this, option, action);
}

void TNvPopupMenu::actionEvent(QActionEvent* evenement) {
  QMenu::actionEvent(evenement);
  // A change counts as well as an addition, because an action can be given its sub-menu after it
  // has been added to the menu.
  if (evenement->type() == QEvent::ActionAdded || evenement->type() == QEvent::ActionChanged) {
    if (QMenu* sousMenu = evenement->action()->menu()) {
      TMenuUtilitaires::Menu_SetItemEvent(sousMenu, FStyle.get());
      if (FEnPopup) TMenuUtilitaires::Menu_SetBackground(sousMenu, CouleurFond());
    }
  }
  // Applied on any action event, removals included, so a menu altered while it is open keeps its
  // background colour.
  if (FEnPopup) TMenuUtilitaires::Menu_SetBackground(this, CouleurFond());
}

const QImage& TNvPopupMenu::ImageCoche() {
  // Built at the first call and shared by all menus afterwards.
  static const QImage coche = [] {
    QImage image(QStringLiteral(":/png/CocheMenu"));
    // A missing resource loads as an empty image, so the size test catches it as well as a picture
    // of another size.
    if (image.size() == QSize(13, 13)) return image.convertToFormat(QImage::Format_ARGB32);
    // Without the picture, a disc in its place.
    QImage disque(13, 13, QImage::Format_ARGB32);
    disque.fill(Qt::transparent);
    QPainter peintre(&disque);
    peintre.setPen(Qt::black);
    peintre.setBrush(Qt::black);
    // A disc of 9 from 2 to 11, leaving 2 pixels free on each side of the 13.
    peintre.drawEllipse(QRect(2, 2, 9, 9));
    return disque;
  }();
  return coche;
}

void TNvSkinPopupMenu::Popup(int X, int Y) {
  // The component the menu was opened for has priority over the parent, so the skin sought is the
  // one in force where the menu appears.
  QWidget* controle = PopupComponent ? PopupComponent.data() : parentWidget();
  Loaded();
  TNvbsSkinData* skinData = nullptr;
  // Without a control or a skin the menu keeps the colours it has. The skin's are set before the
  // base Popup, which computes the background from them, and before OnInitBeforePopup, whose
  // handler can still replace them.
  if (controle != nullptr && TOutilSkinnable::ChercherSkinData(controle, skinData) && skinData != nullptr)
    AppliquerCouleursSkin(*skinData);
  TNvPopupMenu::Popup(X, Y);
}

void TNvSkinPopupMenu::AppliquerCouleursSkin(const TNvbsSkinData& ASkinData) {
  const TJeuxCouleurs& jeu = ASkinData.SkinJeuxCouleurs();
  if (GetDegrade()) {
    // Whole-number components from the conversion, moved by fractions.
    double teinte = 0;
    double saturation = 0;
    double luminance = 0;
    TUtilitairesCouleur::RGBtoHSL(jeu.CouleurLight, teinte, saturation, luminance);
    // Computed before the variables are reused for the second colour. A saturation of 40 and a
    // luminance of 90 would go to 39.7 and 89.93; the end colour is moved by the same amounts the
    // other way.
    const TColor claire = TUtilitairesCouleur::HSLtoRGB(teinte, saturation - 0.3, luminance - 0.07);
    SetColor(claire);
    SetBarColor(claire);
    TUtilitairesCouleur::RGBtoHSL(jeu.CouleurMoyen1, teinte, saturation, luminance);
    SetEndGradientColor(TUtilitairesCouleur::HSLtoRGB(teinte, saturation + 0.3, luminance + 0.07));
  } else {
    SetColor(jeu.CouleurClaire);
    SetBarColor(jeu.CouleurClaire);
  }
  // Set again at each skinned Popup, so a width chosen earlier is lost; an item with a wider
  // picture still enlarges its own gutter.
  SetBarWidth(10);
  SetSelectedColor(jeu.CouleurFoncee);
  SetSelectedBorderColor(jeu.CouleurMoyen1);
  SetSeparatorColor(jeu.CouleurFoncee);
}

TNvSousMenu::TNvSousMenu(const QString& titre, QWidget* parent) : QMenu(titre, parent) {
  // A sub-menu opens by itself, without passing through Popup, so it updates its own actions when
  // shown.
  connect(this, &QMenu::aboutToShow, this, [this] { InitiateActions(this); });
}

void TNvSousMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenu::initStyleOption(option, action);
  // The sub-menu passes itself, not the main menu, so positions and the last visible item are
  // worked out among its own items.
  popup_menu::AnnoncerElement(*this, option, action);
}

}  // namespace kc::ui
