#pragma once
// The skinned page control: a tab widget with a two-pixel outline and tabs
// drawn in the colours of its skin's colour set.
//  - TNvbsSkinPageControl: a QTabWidget whose tab bar (TNvbsSkinTabBar)
//    paints the strip and the tabs (NvMode; off, the toolkit's style draws
//    them). Tab layout, hit testing and the hot tab (the tab under the
//    pointer) are the tab bar's. The control paints its background and its
//    outline (radius 2, every corner but the top left, border 2); the strip
//    covers the control's side where the tabs are, in the background
//    colour, each tab a rectangle NvRayonCourbure shorter than its place
//    (left and right tabs drawn turned), and the selected tab is drawn last,
//    2 pixels longer at each end, over its neighbours. When not every tab fits, the tab bar's two scroll buttons
//    show at the right end of the row, in the background colour.
//  - Colours before any skin: background the button face, selected tab
//    RGB 8592B5 when focused (a dotted focus rectangle inside) and B6BDD2
//    otherwise, hot tab B6BDD2, other tabs the button face; texts black,
//    disabled texts grey. With a skin (CouleurLight background, selected tab
//    CouleurFoncee, others CouleurMoyen1): selected texts white, others
//    black; a disabled tab's text CouleurMoyen1 on a selected tab,
//    CouleurFoncee on another. The text is bold on a selected or hot tab,
//    never on a disabled one (the control or its sheet disabled).
//  - The tab font: Arial 9 (12 pixels) while UseSkinFont, else Font; tabs
//    are 18 pixels high (6 plus the font's height).
//  - TNvbsSkinTabSheet: a page; its BorderWidth (the page's contents
//    margins, 5 by default) is at least the page control's outline border
//    plus 30 % of its radius; it paints the page control's background
//    colour, and disabling it repaints its tab.
// Main thread only.

#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <string>
#include <vector>

#include "ui/controls/Actions.h"
#include "ui/controls/Arrondi.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

class QToolButton;

namespace kc::ui {

class TNvbsSkinPageControl;

// The tab bar of the page control: paints the strip and the tabs.
class TNvbsSkinTabBar : public QTabBar {
 public:
  explicit TNvbsSkinTabBar(TNvbsSkinPageControl* controle);

  // The tab under the pointer; -1 when none.
  int IndexChaud() const { return FIndexChaud; }
  void SetIndexChaud(int index);
  // The place a tab is drawn in: the selected one 2 pixels longer at each
  // end.
  QRect RectDessin(int index) const;
  // Tabs at the left or the right.
  bool Vertical() const;
  // Lays the tabs out again (a tab's size changed).
  void Reagencer();
  // The picture a tab shows before its caption (its sheet's `ImageIndex` in
  // the control's `Images`); null when none.
  const QImage* ImageOnglet(int index) const;
  // A tab's size: its caption measured bold with room on each side, and its
  // picture with 4 pixels after it; 18 high.
  QSize tabSizeHint(int index) const override;

 protected:
  QSize minimumTabSizeHint(int index) const override;
  void paintEvent(QPaintEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;

 private:
  // One tab into the canvas, in its rectangle.
  void DessinerOnglet(TCanvas& canvas, int index, const QRect& rect, bool chaud, bool selectionne);

  TNvbsSkinPageControl* FControle;
  int FIndexChaud = -1;
};

class TNvbsSkinTabSheet;

class TNvbsSkinPageControl : public QTabWidget,
                             public TAvecSkinnablePack,
                             public IControleSkinPack,
                             public TAvecArrondi {
 public:
  explicit TNvbsSkinPageControl(QWidget* parent = nullptr);
  ~TNvbsSkinPageControl() override;

  // A new page at the end, with that caption.
  TNvbsSkinTabSheet* AjouterPage(const std::string& ACaption);
  TNvbsSkinTabBar* BarreOnglets() const { return FBarre; }
  // The tab bar's two scroll buttons.
  std::vector<QToolButton*> BoutonsDefilement() const;

  // The tabs' pictures (not owned); null when none.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* AImages);

  bool NvMode() const { return FNvMode; }
  void SetNvMode(bool mode);
  int NvRayonCourbure() const { return FNvRayonCourbure; }
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& police);
  // The tabs' font (see above).
  TFont PoliceOnglets() const;

  TColor CouleurFond() const { return FCouleurFond; }
  TColor CouleurOnglet() const { return FCouleurOnglet; }
  TColor CouleurOngletSelectionne() const { return FCouleurOngletSelectionne; }
  TColor CouleurTexteDesactive() const { return FCouleurTexteDesactive; }
  TColor CouleurTexteDesactiveSelectionne() const { return FCouleurTexteDesactiveSelectionne; }
  // Whether a skin gives the colours (else the fixed ones).
  bool AvecSkin() const { return FSkinData != nullptr; }
  // The strip: the control's whole side where the tabs are, as deep as the
  // tab bar and 2 more.
  QRect RectBandeOnglets() const;

  TNvbsSkinData* GetSkinDataPack() override { return FSkinData; }
  void SetSkinDataPack(TNvbsSkinData* ASkinData) override;

 protected:
  // The colours from the skin's colour set (each time a skin comes).
  virtual void InitialiserSkinData(TNvbsSkinData* ASkinData);

  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void ColorerBoutonsDefilement();
  void IndexChange(int index);

  TNvbsSkinTabBar* FBarre;
  QPointer<TCustomImageList> FImages;
  TNvbsSkinData* FSkinData = nullptr;
  TRegionArrondi FRegion;
  bool FNvMode = true;
  int FNvRayonCourbure = 2;
  TFont FFont;
  TColor FCouleurFond = clBtnFace;
  TColor FCouleurOnglet = clBtnFace;
  TColor FCouleurOngletSelectionne = 0xD2BDB6;
  TColor FCouleurTexteDesactive = 0x808080;
  TColor FCouleurTexteDesactiveSelectionne = 0x808080;
};

class TNvbsSkinTabSheet : public QWidget {
 public:
  explicit TNvbsSkinTabSheet(QWidget* parent = nullptr);

  int BorderWidth() const { return FBorderWidth; }
  // At least the page control's outline border plus 30 % of its radius
  // (rounded half to even), once in a page control.
  void SetBorderWidth(int largeur);
  // The page control the sheet is a page of; null when none.
  TNvbsSkinPageControl* PageControl() const;
  // The position of its tab's picture in the page control's `Images`; none
  // when -1 (the default) or beyond the list.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AIndex);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  int FBorderWidth = 0;
  int FImageIndex = -1;
};

}  // namespace kc::ui
