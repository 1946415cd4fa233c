#pragma once
// TNvFlatBoutonImage: a small button drawn entirely from one picture, a strip
// of six equal cells side by side, one per state:
//   0 normal, 1 disabled, 2 pressed (left button held, not down), 3 down,
//   4 hot (mouse over, not down), 5 down and hot.
// Disabled shows 1 whatever the other flags; otherwise down shows 5 when hot,
// else 3; otherwise pressed shows 2, else hot 4, else 0.
//  - A plain QWidget without a native window of its own, transparent where
//    its picture is: a bitmap strip's transparent colour (magenta by default,
//    while Transparent) and a PNG strip's alpha, per pixel and per cell.
//  - The strip is a copy of the picture given (SetImage): the caller keeps
//    and frees its own at once if it likes. Width = strip width div 6 (at
//    least 1), height = strip height. A square picture is a single cell,
//    shown in every state, and the button takes its size (the title bands'
//    18 x 18 pictures). SetImage(nullptr) leaves a button that paints
//    nothing.
//  - What depends on the picture's kind is done by a TGestionGraphic
//    (TGestionPngImage for a TNvPngImage, TGestionBitmap for the rest).
//  - Like a speed button it can belong to a group (GroupIndex not 0): among
//    the flat image buttons that are direct children of its parent with the
//    same GroupIndex one at most stays down; a click on a down button raises
//    it only with AllowAllUp, and AllowAllUp is shared by the group.
//    Without a group a button never stays down.
//  - The caption is written centred over the cell shown, in Font.
//  - Events: OnClick (after the group's handling), OnMouseEnter and
//    OnMouseLeave (after the picture is updated), each given the button.

#include <QWidget>

#include <memory>
#include <string>

#include "model/Couleur.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Evenements.h"
#include "ui/controls/Graphique.h"

namespace kc::ui {

// The operations on a picture that depend on its kind.
class TGestionGraphic {
 public:
  virtual ~TGestionGraphic();
  // A new empty picture of the manager's kind (the copy of the strip).
  virtual std::unique_ptr<TGraphic> Instancier() = 0;
  // A new picture for one state cell.
  virtual std::unique_ptr<TGraphic> InstancierGraphicEtat(int AWidth, int AHeight, bool ATransparent,
                                                          TColor ATransparentColor) = 0;
  // Copies cell AIndexImage of the strip (cells AWidth wide, AHeight high)
  // into the state picture.
  virtual void CopierGraphicEtatDepuisGraphicComplet(TGraphic& AGraphicEtat, const TGraphic& AGraphicComplet,
                                                     int AWidth, int AHeight, int AIndexImage) = 0;
  // Writes the text centred (both ways) in the rectangle of the state
  // picture, transparently, in a copy of the font (AfficherChaineDansCanvas).
  virtual void EcrireTexte(TGraphic& AGraphicEtat, const TFont& AFont, const TRect& ARect,
                           const std::string& ATexte);
};

// Bitmaps: the state cell is a bitmap of the cell's size, transparent in the
// button's colour while the button is transparent.
class TGestionBitmap : public TGestionGraphic {
 public:
  std::unique_ptr<TGraphic> Instancier() override;
  std::unique_ptr<TGraphic> InstancierGraphicEtat(int AWidth, int AHeight, bool ATransparent,
                                                  TColor ATransparentColor) override;
  // The strip's rectangle (AIndexImage x W, 0, (AIndexImage + 1) x W, H),
  // W x H the state bitmap's size, copied as it is over the whole state
  // bitmap.
  void CopierGraphicEtatDepuisGraphicComplet(TGraphic& AGraphicEtat, const TGraphic& AGraphicComplet, int AWidth,
                                             int AHeight, int AIndexImage) override;
};

// PNG images: the state cell takes the strip's pixels with their alpha;
// size and transparency given to InstancierGraphicEtat are not used.
class TGestionPngImage : public TGestionGraphic {
 public:
  std::unique_ptr<TGraphic> Instancier() override;
  std::unique_ptr<TGraphic> InstancierGraphicEtat(int AWidth, int AHeight, bool ATransparent,
                                                  TColor ATransparentColor) override;
  // Nothing when AWidth or AHeight is below 1.
  void CopierGraphicEtatDepuisGraphicComplet(TGraphic& AGraphicEtat, const TGraphic& AGraphicComplet, int AWidth,
                                             int AHeight, int AIndexImage) override;
};

class TNvFlatBoutonImage : public QWidget {
 public:
  explicit TNvFlatBoutonImage(QWidget* parent = nullptr);
  ~TNvFlatBoutonImage() override;

  // Copies the picture as the strip and sizes the button; nullptr removes the
  // strip and the state picture.
  void SetImage(const TGraphic* AGraphic);
  // A PNG (TNvPngImage) or a bitmap loaded from the program's resources by
  // name (ChargerGraphic: a 2 x 2 picture when missing), then SetImage.
  void ChargerImageRessource(const std::string& ANom);
  void ChargerBitmapRessource(const std::string& ANom);
  // SetImage with the current strip again (size and state picture rebuilt).
  void ReappliquerImage();

  bool GetDown() const { return FDown; }
  // In a group, true puts the button down and raises the group's others;
  // false (or without a group) raises it, whatever AllowAllUp.
  void SetDown(bool Value);

  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int valeur) { FGroupIndex = valeur; }
  bool AllowAllUp() const { return FAllowAllUp; }
  // A new value is given to the group too.
  void SetAllowAllUp(bool valeur);
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor valeur);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool valeur);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& valeur);
  const TFont& Font() const { return FFont; }
  // Copies the font; the picture is not rebuilt until the next change.
  void SetFont(const TFont& valeur) { FFont = valeur; }

  // The cell that the state flags choose (see above).
  int IndexImage() const;
  // The strip's cells: 1 for a square picture, else 6 (0 without a strip).
  int NombreCellules() const;
  // The strip and the state picture (the cell shown, caption written), or
  // nullptr.
  const TGraphic* Graphic() const { return FGraphic.get(); }
  const TGraphic* GraphicEtat() const { return FGraphicEtat.get(); }

  // The click: the group's handling, the picture, the group told, then
  // OnClick. A release of the left button over the button after a press on
  // it clicks.
  virtual void Click();

  TNotifyEvent OnClick;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  // Rebuilds the state picture: the cell chosen, the caption written over
  // it (nothing without a strip).
  void ConstruireEtat();
  // ConstruireEtat, then a repaint.
  void Rafraichir();
  // Tells the flat image buttons of the parent with the same group.
  void NotifierGroupe();
  void BoutonDuGroupePresse(int groupe, const TNvFlatBoutonImage& emetteur);

  std::unique_ptr<TGestionGraphic> FGestion;
  std::unique_ptr<TGraphic> FGraphic;
  std::unique_ptr<TGraphic> FGraphicEtat;
  bool FDown = false;
  bool FPressed = false;
  bool FHot = false;
  int FGroupIndex = 0;
  bool FAllowAllUp = false;
  TColor FTransparentColor = clFuchsia;
  std::string FCaption;
  TFont FFont;
  bool FTransparent = true;
  bool FMouseDown = false;
  // The mouse over the button: an enter or a leave told twice (by the
  // toolkit and by an owner tracking the mouse) acts once.
  bool FSourisDessus = false;
  // A left press on the enabled button, waiting for its release to click.
  bool FClicEnCours = false;
};

}  // namespace kc::ui
