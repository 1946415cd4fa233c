/*
 * Turns Qt events on the panel into owner callbacks and activation tracking, with the skin
 * companion seeing each event before the base class does. The constructor registers the handler
 * through which skin data comes in. Showing, hiding and painting are reported once the base class
 * has done its part, while a resize is reported on both sides of it.
 */
#include "ui/controls/SkinPanel.h"

#include <QEvent>

#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

TNvCustomSkinPanel::TNvCustomSkinPanel(QWidget* parent)
    : TPanneauBase(parent), TAvecSkinnable(this), FTransmetteur(this), FSuiviActivation(this) {
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvCustomSkinPanel::InitialiserSkinData));
}

TNvCustomSkinPanel::~TNvCustomSkinPanel() = default;

void TNvCustomSkinPanel::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  // Set before the event fires, so a handler can still replace the colour.
  SetColor(ASkinData->SkinJeuxCouleurs().CouleurLight);
  OnPostInitSkinData(ASkinData);
}

void TNvCustomSkinPanel::DoPreResize() { OnPreResize(this); }

void TNvCustomSkinPanel::DoPostResize() { OnPostResize(this); }

bool TNvCustomSkinPanel::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return TPanneauBase::event(evenement);
}

void TNvCustomSkinPanel::changeEvent(QEvent* evenement) {
  TPanneauBase::changeEvent(evenement);
  // Other changes, such as a new font, never reach the tracker.
  if (evenement->type() == QEvent::EnabledChange) FSuiviActivation.Verifier(&FTransmetteur, FGestionActivation);
}

void TNvCustomSkinPanel::resizeEvent(QResizeEvent* evenement) {
  DoPreResize();
  TPanneauBase::resizeEvent(evenement);
  DoPostResize();
}

void TNvCustomSkinPanel::showEvent(QShowEvent* evenement) {
  TPanneauBase::showEvent(evenement);
  OnChangementAffichage(this);
}

void TNvCustomSkinPanel::hideEvent(QHideEvent* evenement) {
  TPanneauBase::hideEvent(evenement);
  OnChangementAffichage(this);
}

void TNvCustomSkinPanel::Paint(TCanvas& canvas) {
  TPanneauBase::Paint(canvas);
  OnPaint(this);
}

}  // namespace kc::ui
