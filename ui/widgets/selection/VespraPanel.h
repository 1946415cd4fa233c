#pragma once
// TVespraPanel: a plain panel with its own colours for the light and shadow
// sides of its inner and outer bevels, a colour used while disabled, and
// events around each resize. Painting: outer bevel, a frame of BorderWidth in
// Color, inner bevel, fill (Color, or DisabledColor while disabled unless it
// is clNone), then the caption on one text line centred vertically.

#include <QWidget>

#include <string>

#include "core/base/PointeurMethode.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/BoitesSkin.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/DessinCanevas.h"

namespace kc::ui {

// No colour: a DisabledColor of clNone keeps Color while disabled.
inline constexpr TColor clNoneVespra = 0x1FFFFFFF;
// The system 3D highlight (button highlight).
inline constexpr TColor clBtnHighlight = static_cast<TColor>(0xFF000014);

class TVespraCustomPanel : public QWidget {
 public:
  explicit TVespraCustomPanel(QWidget* parent = nullptr);
  ~TVespraCustomPanel() override;

  TColor BevelInnerLightColor = clBtnHighlight;
  TColor BevelOuterLightColor = clBtnHighlight;
  TColor BevelInnerShadowColor = clBtnShadow;
  TColor BevelOuterShadowColor = clBtnShadow;
  TColor DisabledColor = clBtnFace;
  bool Locked = false;
  // Doubles every "&" of the caption when painting.
  bool DoublerEsperluettes = false;
  TPointeurMethode<void(QObject* Sender)> OnPreResize;
  TPointeurMethode<void(QObject* Sender)> OnPostResize;

  TBevelCut BevelInner() const { return FBevelInner; }
  TBevelCut BevelOuter() const { return FBevelOuter; }
  int BevelWidth() const { return FBevelWidth; }
  int BorderWidth() const { return FBorderWidth; }
  void SetBevelInner(TBevelCut b);
  void SetBevelOuter(TBevelCut b);
  void SetBevelWidth(int w);
  void SetBorderWidth(int w);
  // The inset of the children: border width plus bevel width per bevel present.
  int Retrait() const;

  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& c);
  // taLeftJustify, taRightJustify or taCenter (the default).
  int Alignment() const { return FAlignment; }
  void SetAlignment(int a);
  TFont Font;

  // What a paint draws, into an image of the panel's size.
  QImage Dessiner() const;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  void Realigner();
  TBevelCut FBevelInner = TBevelCut::bvNone;
  TBevelCut FBevelOuter = TBevelCut::bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TColor FColor = clBtnFace;
  std::string FCaption;
  int FAlignment = taCenter;
};

class TVespraPanel : public TVespraCustomPanel {
 public:
  using TVespraCustomPanel::TVespraCustomPanel;
};

}  // namespace kc::ui
