#pragma once
// TNvCustomSkinPanel / TNvSkinPanel: the plain skinned container. A panel
// that takes its background from its skin data (CouleurLight of the skin's
// colour set), can pass its enabled state down to its descendants, and tells
// its owner around resizing, after painting and after the skin has come.
//  - Skinnable through its companion (NvSkinInformations): the skin comes
//    from a window above, or is looked up among the ancestors at the first
//    paint and when the panel changes parent.
//  - GestionActivation (false by default): a change of the panel's own
//    enabled state sets its descendants' (TransmetteurActivation.h).
//  - Events: OnPreResize and OnPostResize around the panel's handling of a
//    new size (Qt has already placed the children of a layout by then);
//    OnPaint after the panel's picture is drawn (Canvas() is its canvas);
//    OnPostInitSkinData after the skin has been applied, with the skin data;
//    OnChangementAffichage after the panel is shown or hidden.

#include "ui/controls/Evenements.h"
#include "ui/controls/PanneauBase.h"
#include "ui/controls/TransmetteurActivation.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

namespace kc::ui {

class TNvCustomSkinPanel : public TPanneauBase, public TAvecSkinnable {
 public:
  explicit TNvCustomSkinPanel(QWidget* parent = nullptr);
  ~TNvCustomSkinPanel() override;

  bool GestionActivation() const { return FGestionActivation; }
  void SetGestionActivation(bool gerer) { FGestionActivation = gerer; }
  // The activation event of the transmitter: fired, with the panel, when
  // the panel's own state becomes enabled and its descendants follow.
  TNotifyEvent SurActivation() const { return FTransmetteur.GetSurActivationB(); }
  void SetSurActivation(TNotifyEvent evenement) { FTransmetteur.SetSurActivationB(evenement); }

  TNotifyEvent OnPreResize;
  TNotifyEvent OnPostResize;
  TEventInitSkinData OnPostInitSkinData;
  TNotifyEvent OnPaint;
  TNotifyEvent OnChangementAffichage;

 protected:
  // The panel's colour becomes the skin's CouleurLight; then OnPostInitSkinData.
  virtual void InitialiserSkinData(TNvbsSkinData* ASkinData);
  virtual void DoPreResize();
  virtual void DoPostResize();

  bool event(QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void Paint(TCanvas& canvas) override;

 private:
  TNvTransmetteurActivation FTransmetteur;
  TSuiviActivation FSuiviActivation;
  bool FGestionActivation = false;
};

class TNvSkinPanel : public TNvCustomSkinPanel {
 public:
  using TNvCustomSkinPanel::TNvCustomSkinPanel;
};

}  // namespace kc::ui
