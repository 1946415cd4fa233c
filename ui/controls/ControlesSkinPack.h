#pragma once
// The controls of the skin's own kinds drawn from their skin element
// (skin/ElementsSkin.h): the scroll bar (TNvbsSkinScrollBar, a QScrollBar),
// the gauge (TNvbsSkinGauge, a QProgressBar), the panels (TNvbsSkinPanel and
// TNvbsSkinPanelEdit, QFrames) and the slider (TNvbsSkinSlider, a QSlider).
// Each is skinnable through its companion (NvSkinInformations), keeps its
// skin data itself (IControleSkinPack), reads its element when the skin
// data comes, and is drawn by the platform's style while its skin has no
// such element. Its picture is drawn off screen and copied in one operation;
// layout and hit testing stay the platform's.

#include <QFrame>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>

#include <memory>

#include <optional>
#include <string>

#include "ui/controls/Evenements.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"
#include "ui/controls/skin/ElementsSkin.h"

namespace kc::ui {

// The skin data and element of a control of the skin's own kinds.
class TElementControle {
 public:
  TNvbsSkinData* SkinData() const { return FSkinData; }
  const std::string& NomElement() const { return FNomElement; }
  // The element read when the skin data came; null when the skin has none
  // (or no skin data is set), or when its picture is missing.
  const TElementSkin* Element() const;
  // The element's picture in the skin data (recoloured with it).
  const TBitmap* Image() const;

 protected:
  explicit TElementControle(std::string nomElement) : FNomElement(std::move(nomElement)) {}
  // Stores the skin data and reads its element again; a null one forgets it.
  void Charger(TNvbsSkinData* skinData);
  void SetNomElement(std::string nom);

 private:
  TNvbsSkinData* FSkinData = nullptr;
  std::string FNomElement;
  std::optional<TElementSkin> FElement;
};

class TNvbsSkinScrollBar : public QScrollBar,
                           public TAvecSkinnablePack,
                           public IControleSkinPack,
                           public TElementControle {
 public:
  explicit TNvbsSkinScrollBar(QWidget* parent = nullptr);
  TNvbsSkinScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
  ~TNvbsSkinScrollBar() override;

  TNvbsSkinData* GetSkinDataPack() override { return SkinData(); }
  // Stores the skin data and reads the element: its disabled body rectangles
  // (the normal ones where it has none) and its eight end margins.
  void SetSkinDataPack(TNvbsSkinData* ASkinData) override;
  // The element's name ("scrollbar" by default); read again at once.
  void SetSkinDataName(std::string nom);

  // What was copied from the element, by orientation (horizontal first).
  const TRect& RectDesactive(Qt::Orientation orientation) const;
  const TMargesEtirement& Marges(Qt::Orientation orientation) const;

 protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  void LireElement();
  // The skinned picture; false when the platform's style must draw the bar.
  bool DessinerSkin(QPainter& peintre) const;

  TRect FRectDesactive[2];
  TMargesEtirement FMarges[2];
  // The part under the left button while it is held (a QStyle::SubControl).
  int FPartiePressee = 0;
};

// The gauge: its element's body, and its progress part over the done
// fraction, recoloured: the gauge keeps a private copy of the skin's
// picture, whose dominant progress colour it replaces by NvCouleur (the
// skin's own picture never changes). 17 pixels high at creation; no text
// unless asked (setTextVisible).
class TNvbsSkinGauge : public QProgressBar,
                       public TAvecSkinnablePack,
                       public IControleSkinPack,
                       public TElementControle {
 public:
  static constexpr TColor CouleurInitiale = 0x33FF33;  // RGB 51, 255, 51

  explicit TNvbsSkinGauge(QWidget* parent = nullptr);
  ~TNvbsSkinGauge() override;

  TNvbsSkinData* GetSkinDataPack() override { return SkinData(); }
  // A new skin data: its element read, its picture copied, the progress
  // part's dominant colour measured and, when NvCouleur differs, replaced by
  // it in the copy. Null forgets the element (the copy is kept).
  void SetSkinDataPack(TNvbsSkinData* ASkinData) override;

  TColor NvCouleur() const { return FNvCouleur; }
  // A new colour recolours the copy from the current one, then is stored.
  void SetNvCouleur(TColor couleur);
  // The dominant colour of the skin's progress part (CouleurInitiale until
  // measured) and the gauge's copy of the picture (null until a skin comes).
  TColor CouleurDominante() const { return FCouleurDominante; }
  const TBitmap* ImagePrivee() const { return FImagePrivee.get(); }

 protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  TColor FNvCouleur = CouleurInitiale;
  TColor FCouleurDominante = CouleurInitiale;
  std::unique_ptr<TBitmap> FImagePrivee;
};

// The rectangle in which an in-place editor is placed over a control.
class IControleFacadeEdition {
 public:
  virtual TRect RectangleZone(int AZone) = 0;

 protected:
  virtual ~IControleFacadeEdition() = default;
};

// The panel: its element's body stretched under its children, a caption
// centred in its font; 17 pixels high at creation; OnClick on a left click.
class TNvbsSkinPanel : public QFrame, public TAvecSkinnablePack, public IControleSkinPack, public TElementControle {
 public:
  explicit TNvbsSkinPanel(QWidget* parent = nullptr);
  ~TNvbsSkinPanel() override;

  TNvbsSkinData* GetSkinDataPack() override { return SkinData(); }
  void SetSkinDataPack(TNvbsSkinData* ASkinData) override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& texte);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& police);

  TNotifyEvent OnClick;

 protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  std::string FCaption;
  TFont FFont;
};

// The panel that looks like an edit: bold Arial 8 black; its edit zone is
// the client rectangle less 2 pixels left and right, 1 at the top and the
// bottom, whatever zone is asked.
class TNvbsSkinPanelEdit : public TNvbsSkinPanel, public IControleFacadeEdition {
 public:
  explicit TNvbsSkinPanelEdit(QWidget* parent = nullptr);
  TRect RectangleZone(int AZone) override;
};

// The slider: its element's track and handle (normal and pressed) over the
// skin's CouleurLight; 17 pixels high at creation.
class TNvbsSkinSlider : public QSlider, public TAvecSkinnablePack, public IControleSkinPack, public TElementControle {
 public:
  explicit TNvbsSkinSlider(QWidget* parent = nullptr);
  ~TNvbsSkinSlider() override;

  TNvbsSkinData* GetSkinDataPack() override { return SkinData(); }
  void SetSkinDataPack(TNvbsSkinData* ASkinData) override;
  // The skinned background: the skin's CouleurLight once it has come.
  TColor CouleurFond() const { return FCouleurFond; }

 protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void InitialiserSkinData(TNvbsSkinData* ASkinData);
  TColor FCouleurFond = clWhite;
};

}  // namespace kc::ui
