#pragma once
// The library's group boxes: a caption band at the top and a one-pixel
// outline around the content, painted by the box; the children live in the
// client area below the band (the widget's contents margins: the border
// width on every side, and the top moved down by the height of "W" in the
// box's font, so that a layout keeps them there).
//  - TNvCustomGroupBox: the outline (Arrondi.h) starts at mid-height of the
//    caption (H / 2 + 3 pixels from the top); the caption is drawn at the top
//    left (the top right, in a right-to-left box) over the box's colour, in
//    black when the box is enabled, in the disabled caption colour (B3B3B3)
//    otherwise. Disabling the box sets its descendants' own states
//    (GestionActivation, true by default); enabling it again fires
//    SurActivation with the box.
//  - TNvSkinGroupBox: skinnable; takes its outline's active colour
//    (CouleurMoyen1 of the skin's set) and, with UseSkinFont, its font (the
//    skin's font 4) from its skin.

#include <cstdint>

#include "ui/controls/Arrondi.h"
#include "ui/controls/Evenements.h"
#include "ui/controls/PanneauBase.h"
#include "ui/controls/TransmetteurActivation.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

namespace kc::ui {

class TNvCustomGroupBox : public TPanneauBase, public TAvecArrondi, public ITransmetteurActivable {
 public:
  explicit TNvCustomGroupBox(QWidget* parent = nullptr);
  ~TNvCustomGroupBox() override;

  bool GestionActivation() const { return FGestionActivation; }
  void SetGestionActivation(bool gerer) { FGestionActivation = gerer; }
  TColor CouleurLegendeInactive() const { return FCouleurLegendeInactive; }
  void SetCouleurLegendeInactive(TColor couleur);

  // The space between the frame and the client area (10 by default). A value
  // given is raised to at least the outline's border width plus 0.3 times
  // its radius rounded half to even (3 with the defaults).
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int largeur);

  // The caption band's height: the height of "W" in the box's font.
  virtual int HauteurBandeau() const;
  const TRegionArrondi& Region() const { return FRegion; }

  // The activation event of the transmitter (ITransmetteurActivable).
  TNotifyEvent SurActivation() const { return GetSurActivation(); }
  TNotifyEvent GetSurActivation() const override { return FTransmetteur.GetSurActivationB(); }
  void SetSurActivation(TNotifyEvent evenement) override { FTransmetteur.SetSurActivationB(evenement); }
  void MAJActivationDesDescandants(bool activation) override { FTransmetteur.MAJActivationDesDescandants(activation); }

 protected:
  void changeEvent(QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void Paint(TCanvas& canvas) override;
  void FontChanged() override;
  // The contents margins for the border width and the band's height.
  void AjusterMarges();

 private:

  TRegionArrondi FRegion;
  TNvTransmetteurActivation FTransmetteur;
  TSuiviActivation FSuiviActivation;
  bool FGestionActivation = true;
  TColor FCouleurLegendeInactive;
  int FBorderWidth = 10;
};

class TNvSkinGroupBox : public TNvCustomGroupBox, public TAvecSkinnable {
 public:
  explicit TNvSkinGroupBox(QWidget* parent = nullptr);
  ~TNvSkinGroupBox() override;

 protected:
  // The outline's active colour becomes the skin's CouleurMoyen1 (the
  // inactive one is left); with UseSkinFont the box's font takes the name,
  // size, colour and style of the skin's font 4.
  virtual void InitialiserSkinData(TNvbsSkinData* ASkinData);
  bool event(QEvent* evenement) override;
};

}  // namespace kc::ui
