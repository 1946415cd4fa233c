#pragma once
// The popup menus the program draws itself: TNvPopupMenu, a QMenu whose
// items are measured and painted by a style of ours (flat colours or a
// two-colour gradient, a gutter for images and check marks, centred title
// items, per-item colour, style and text callbacks), and TNvSkinPopupMenu,
// which takes its colours from the skin of the control it pops up on.
//  - Items are the menu's QActions; a sub-menu is an item holding a QMenu
//    (TNvSousMenu for the ones we build), a separator an item whose caption is
//    "-" (TNvMenuItem) or a Qt separator.
//  - A title item is an item with no click handler (nothing connected to its
//    triggered signal and no OnClick), no sub-menu and a caption other than
//    "-": drawn centred in FontMenuTitre without its ampersands, never with
//    the selection look.
//  - The menu's style (one per menu, shared by its sub-menus) measures and
//    paints every item; each menu tells it which item comes next
//    (initStyleOption). Loaded, each popup, and any item added later give the
//    sub-menus the style and the menu's background (TMenuUtilitaires).
//  - Popup(X, Y) runs the menu modally there (exec); the system's menu fade
//    effect is off meanwhile and comes back afterwards, even on an error.
//    The menu's frame is none, whatever FlatMenu says.
// Main thread only.

#include <QMenu>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

#include "core/base/PointeurMethode.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Evenements.h"
#include "ui/controls/skin/CouleursMenu.h"

class QStyleOptionMenuItem;

namespace kc::ui {

class TStyleMenuNv;
class TNvbsSkinData;

// The menu animations of the class library; only maNone is ever kept.
enum TMenuAnimationElement : uint8_t {
  maLeftToRight = 1,
  maRightToLeft = 2,
  maTopToBottom = 4,
  maBottomToTop = 8,
  maNone = 16
};
using TMenuAnimation = uint8_t;  // a set of TMenuAnimationElement bits

// The item's text colour, extra font style, or text, asked of the owner; the
// sender is the item (its QAction).
using TypeFunctionQueryColor = TPointeurMethode<TColor(QObject* ASender)>;
using TypeFunctionQueryFontStyle = TPointeurMethode<TFontStyles(QObject* ASender)>;
using TypeFunctionQueryText = TPointeurMethode<std::string(QObject* ASender)>;

class TNvPopupMenu : public QMenu, public ICouleursMenu {
 public:
  // AOwner: the menu's Qt parent, the control it belongs to (may be null).
  explicit TNvPopupMenu(QWidget* AOwner = nullptr);
  ~TNvPopupMenu() override;

  // Always true; setting it changes nothing.
  bool OwnerDraw() const { return true; }
  void SetOwnerDraw(bool) {}
  int MenuItemHeight() const { return FMenuItemHeight; }
  void SetMenuItemHeight(int valeur);
  int SeparatorHeight() const { return FSeparatorHeight; }
  void SetSeparatorHeight(int valeur);
  // The width of the gutter for images and check marks.
  int BarWidth() const { return FBarWidth; }
  void SetBarWidth(int valeur);
  // What an item's width adds to its caption and the gutter: 20 for a popup
  // menu, 40 for a drop-down of the menu bar.
  int SupplementLargeur() const { return FSupplementLargeur; }
  void SetSupplementLargeur(int valeur);
  // With `Degrade`: false, each item's own gradient from left to right (a
  // popup menu); true, one gradient from top to bottom over the whole
  // drop-down, of which each item shows its slice (a drop-down of the bar).
  bool DegradeVertical() const { return FDegradeVertical; }
  void SetDegradeVertical(bool valeur);
  TColor EndGradientColor() const { return FEndGradientColor; }
  void SetEndGradientColor(TColor valeur);
  TColor CheckedColor() const { return FCheckedColor; }
  void SetCheckedColor(TColor valeur);
  TColor SelectedFontColor() const { return FSelectedFontColor; }
  void SetSelectedFontColor(TColor valeur);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor valeur);
  // Kept, drawn nowhere.
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor valeur) { FBorderColor = valeur; }
  int RayonCourbure() const { return FRayonCourbure; }
  void SetRayonCourbure(int valeur) { FRayonCourbure = valeur; }
  // The menu's window has no frame of its own whatever the value.
  bool FlatMenu() const { return FFlatMenu; }
  void SetFlatMenu(bool valeur) { FFlatMenu = valeur; }
  // The items' font when UseSystemFont is off (FontCharset is kept only).
  const std::string& FontName() const { return FFontName; }
  void SetFontName(const std::string& valeur);
  int FontSize() const { return FFontSize; }
  void SetFontSize(int valeur);
  int FontCharset() const { return FFontCharset; }
  void SetFontCharset(int valeur) { FFontCharset = valeur; }
  // The system menu font (QApplication::font("QMenu")) for the items.
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool valeur);
  // Kept: Qt's own placement already moves a menu that would go past its
  // screen's edge back against it, at the same height.
  bool PositionnementLikeBarMenu() const { return FPositionnementLikeBarMenu; }
  void SetPositionnementLikeBarMenu(bool valeur) { FPositionnementLikeBarMenu = valeur; }
  // Only [maNone] is accepted; any other value is ignored.
  TMenuAnimation MenuAnimation() const { return FMenuAnimation; }
  void SetMenuAnimation(TMenuAnimation valeur);
  // The title items' font (Arial 8 bold at creation).
  const TFont& FontMenuTitre() const { return FFontMenuTitre; }
  void SetFontMenuTitre(const TFont& valeur);

  // ICouleursMenu: the gradient switch and the colours the skins set.
  bool GetDegrade() const override { return FDegrade; }
  void SetDegrade(bool valeur) override;
  TColor GetColor() const override { return FColor; }
  void SetColor(TColor valeur) override;
  TColor GetBarColor() const override { return FBarColor; }
  void SetBarColor(TColor valeur) override;
  TColor GetSelectedColor() const override { return FSelectedColor; }
  void SetSelectedColor(TColor valeur) override;
  TColor GetSelectedBorderColor() const override { return FSelectedBorderColor; }
  void SetSelectedBorderColor(TColor valeur) override;
  TColor GetSeparatorColor() const override { return FSeparatorColor; }
  void SetSeparatorColor(TColor valeur) override;

  // The control the menu pops up on (null: the owner stands for it).
  QPointer<QWidget> PopupComponent;
  // Whether the control owning it as its popup opens it on a context
  // request by itself.
  bool AutoPopup = true;

  TNotifyEvent OnPopupClosed;
  TNotifyEvent OnInitBeforePopup;
  TypeFunctionQueryColor OnCustomFontColorNonSelected;
  TypeFunctionQueryFontStyle OnCustomStyleColorNonSelected;
  TypeFunctionQueryText OnCustomText;

  // Gives every sub-menu, at any depth, the menu's style and background.
  void Loaded();
  // OnInitBeforePopup, the background (EndGradientColor with Degrade, else
  // Color) on the menu and its sub-menus, the fade effect off, the menu run
  // modally at (X, Y) (ExecuterPopup), then OnPopupClosed. The fade effect
  // and the in-popup state are restored even when the run raises.
  virtual void Popup(int X, int Y);
  // While the menu runs in Popup.
  bool EnPopup() const { return FEnPopup; }
  // The background brush's colour.
  TColor CouleurFond() const;
  // The check mark of checked items without an image: 13 x 13, shared.
  static const QImage& ImageCoche();

 protected:
  // The platform's popup: exec at that point.
  virtual void ExecuterPopup(const QPoint& point);
  // Tells the style which item comes next.
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
  // An item added gets the handlers at once; while in popup a change of the
  // items applies the background again.
  void actionEvent(QActionEvent* evenement) override;

 private:
  void Redessiner();

  std::unique_ptr<TStyleMenuNv> FStyle;
  int FMenuItemHeight = 21;
  int FSeparatorHeight = 21;
  int FBarWidth = 20;
  int FSupplementLargeur = 20;
  bool FDegradeVertical = false;
  TColor FBarColor;
  TColor FColor = 0x008000;
  TColor FEndGradientColor = clBlack;
  TColor FSeparatorColor = 0xFF0000;
  TColor FCheckedColor = clBlack;
  TColor FSelectedBorderColor = 0xFF00FF;
  TColor FSelectedColor = 0x0000FF;
  TColor FSelectedFontColor = clWhite;
  TColor FFontColor = clBlack;
  TColor FBorderColor = 0x00FFFF;
  bool FFlatMenu = true;
  std::string FFontName = "Arial";
  int FFontSize = 9;
  int FFontCharset = 1;  // DEFAULT_CHARSET
  bool FUseSystemFont = true;
  int FRayonCourbure = 8;
  bool FDegrade = false;
  bool FPositionnementLikeBarMenu = false;
  TMenuAnimation FMenuAnimation = maNone;
  TFont FFontMenuTitre{"Arial", 8, clBlack, fsBold};
  bool FEnPopup = false;
};

// The skinned popup menu: at each popup, the colours of the skin of the
// control it pops up on (PopupComponent, else its owner), found up that
// control's parents; without a skin there, the colours stay as they are.
class TNvSkinPopupMenu : public TNvPopupMenu {
 public:
  using TNvPopupMenu::TNvPopupMenu;

  void Popup(int X, int Y) override;
  // The colours of that skin data's set: with Degrade, Color and BarColor
  // CouleurLight made a little less saturated and darker, EndGradientColor
  // CouleurMoyen1 a little more saturated and lighter (0.3 and 0.07 on the 0
  // to 100 scale); without, CouleurClaire; always BarWidth 10, SelectedColor
  // and SeparatorColor CouleurFoncee, SelectedBorderColor CouleurMoyen1.
  void AppliquerCouleursSkin(const TNvbsSkinData& ASkinData);
};

// A sub-menu built by the program: it tells the menu's style which item comes
// next, as TNvPopupMenu does (any other QMenu is drawn too, its items found
// by their place). Both update their items' actions as they are about to
// show (InitiateActions, MenuItem.h).
class TNvSousMenu : public QMenu {
 public:
  explicit TNvSousMenu(const QString& titre = {}, QWidget* parent = nullptr);

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

}  // namespace kc::ui
