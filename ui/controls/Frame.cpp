/*
 * Gives panels their background colour and ties the skinnable kind to its skin companion. A skin
 * arrives through the handler hooked in the constructor, which sets the colour and passes the skin
 * on; Qt's show and hide events and the destruction are turned into the frame's own events.
 */
#include "ui/controls/Frame.h"

#include <QEvent>
#include <QPalette>

#include "ui/base/CouleursQt.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

TNvCustomFrame::TNvCustomFrame(QWidget* parent) : QWidget(parent) {
  // A virtual call from here reaches this class's answer only: a subclass
  // with content of its own sizes itself in its constructor.
  if (!TNvCustomFrame::ChargerDepuisRessource()) resize(320, 240);
}

TNvCustomFrame::~TNvCustomFrame() = default;

bool TNvCustomFrame::ChargerDepuisRessource() { return false; }

TColor TNvCustomFrame::Color() const { return VersTColor(palette().color(QPalette::Window)); }

void TNvCustomFrame::SetColor(TColor couleur) {
  // Starts from an empty palette, so the window colour alone is fixed here and the other roles go
  // on being inherited from the parent.
  QPalette propre;
  propre.setColor(QPalette::Window, VersQColor(couleur));
  setPalette(propre);
  setAutoFillBackground(true);
}

TNvSkinFrame::TNvSkinFrame(QWidget* parent, TNvbsSkinData* ASkinData) : TNvFrame(parent), TAvecSkinnable(this) {
  // Hooked before the skin data is set below, so that the handler is already there for the first
  // skin.
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvSkinFrame::InitialiserSkinData));
  if (ASkinData) NvSkinInformations().SetNvSkinData(ASkinData);
}

TNvSkinFrame::~TNvSkinFrame() { OnDestroy(); }

void TNvSkinFrame::AcheverCreation() {
  InitialiserApresCreation();
  OnCreate();
}

void TNvSkinFrame::Loaded() { OnLoaded(); }

void TNvSkinFrame::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  SetColor(ASkinData->SkinJeuxCouleurs().CouleurLight);
  OnPostInitSkinData(ASkinData);
}

bool TNvSkinFrame::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return TNvFrame::event(evenement);
}

void TNvSkinFrame::showEvent(QShowEvent* evenement) {
  TNvFrame::showEvent(evenement);
  OnShowingChanged();
}

void TNvSkinFrame::hideEvent(QHideEvent* evenement) {
  TNvFrame::hideEvent(evenement);
  OnShowingChanged();
}

}  // namespace kc::ui
