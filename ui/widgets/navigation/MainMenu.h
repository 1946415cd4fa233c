#pragma once
// TNvMainMenu: the menu bar of the main windows, drawn by the program. The
// bar's items are painted by a style of its own (Color, the selected item in
// SelectedColor framed in SelectedBorderColor, FontColor and
// SelectedFontColor); its drop-downs are TNvPopupMenu, measured and painted
// by the popup menus' style with the bar's measures and colours (items
// MenuItemHeight high, the first 4 more, separators SeparatorHeight, title
// items centred in FontMenuTitre, the gutter BarWidth, gradient or flat).
// Every change of a property is given to every drop-down at once.
//  - Images: the picture list of the items; none (null) means the internal
//    list holding the 16 x 16 check mark.
//  - AnimationMenus(true) switches the menus' animation effect off while the
//    menus are open, (false) switches it back on when it was on; the bar
//    calls NotifyEnterLoop (AnimationMenus when none is set) when its first
//    drop-down opens and when the last one closes.

#include <QMenuBar>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "core/base/PointeurMethode.h"
#include "ui/controls/Canevas.h"

namespace kc::ui {

class TCustomImageList;
class TNvPopupMenu;
class TStyleBarreMenu;

using TNotifyLoopEvent = TPointeurMethode<void(bool AEnterLoop)>;

class TNvMainMenu : public QMenuBar {
 public:
  explicit TNvMainMenu(QWidget* AOwner = nullptr);
  ~TNvMainMenu() override;

  // A new drop-down at the end of the bar, drawn as the bar says.
  TNvPopupMenu* AjouterMenu(const std::string& ACaption);
  // The bar's drop-downs, in order.
  std::vector<TNvPopupMenu*> Menus() const;
  // Gives every drop-down (and its sub-menus) the drawing and the properties.
  void Loaded();

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* AImages);
  // The list in effect: Images, else the internal check-mark list.
  TCustomImageList* ListeImages() const;

  int MenuItemHeight = 21;
  int SeparatorHeight = 10;
  int BarWidth = 26;
  TColor BarColor = clBtnFace;
  TColor Color = clWhite;
  TColor EndGradientColor = clBlack;
  TColor SeparatorColor = 0x808080;
  TColor SelectedBorderColor;
  TColor SelectedColor;
  TColor SelectedFontColor = clWhite;
  TColor FontColor = clWhite;
  TColor BorderColor = clBlack;
  TColor CheckedColor = clBlack;
  bool FlatMenu() const { return FFlatMenu; }
  // Drops the drop-downs' frame; RayonCourbure becomes 0.
  void SetFlatMenu(bool AValeur);
  std::string FontName = "Arial";
  int FontSize = 9;
  int FontCharset = 1;
  int RayonCourbure = 8;
  bool Degrade = true;
  bool UseSystemFont = true;
  TFont FontMenuTitre{"Arial", 8, clBlack, fsBold};
  TNotifyLoopEvent NotifyEnterLoop;

  // After properties were changed directly: every drop-down and the bar again.
  void Appliquer();
  // The menus' animation switched off on entering (when it was on), back on
  // on leaving.
  void AnimationMenus(bool AEnterLoop);

 private:
  void AppliquerA(TNvPopupMenu& AMenu);
  void MenuOuvert();
  void MenuFerme();

  std::unique_ptr<TStyleBarreMenu> FStyle;
  std::unique_ptr<TCustomImageList> FImagesInternes;
  QPointer<TCustomImageList> FImages;
  bool FFlatMenu = false;
  bool FAnimationActive = false;
  bool FDansBoucle = false;
};

}  // namespace kc::ui
