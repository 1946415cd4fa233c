/*
 * Pushes a control's own enabled state down its tree of child widgets. SetEnabledPropre sets one
 * child; a child that implements ITransmetteurActivable is then left to look after its own branch,
 * while another is walked recursively. TSuiviActivation remembers the last state seen and starts
 * the push, through MAJActivationDesDescandants, when that state has really changed.
 */
#include "ui/controls/TransmetteurActivation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace kc::ui {

ITransmetteurActivable* TransmetteurActivable(QWidget* controle) {
  return dynamic_cast<ITransmetteurActivable*>(controle);
}

bool EnabledPropre(const QWidget* controle) { return !controle->testAttribute(Qt::WA_ForceDisabled); }

void SetEnabledPropre(QWidget* controle, bool actif) {
  const bool avant = controle->isEnabled();
  controle->setEnabled(actif);
  // Qt sends EnabledChange only when the shown state changes: a transmitting
  // control inside a disabled parent would not hear that its own changed.
  if (controle->isEnabled() == avant && TransmetteurActivable(controle)) {
    // This also goes out when the value set was already in place; a control watched by
    // TSuiviActivation ignores the repeat, as its own state still equals FActif.
    QEvent changement(QEvent::EnabledChange);
    QCoreApplication::sendEvent(controle, &changement);
  }
}

TNvTransmetteurActivation::TNvTransmetteurActivation(QWidget* parent) : FParent(parent) {}

void TNvTransmetteurActivation::MAJActivationDesDescandants(bool activation) {
  TransmettreActivation(FParent, activation);
  if (activation) FSurActivation(FParent);
  if (FParent) FParent->update();
}

void TNvTransmetteurActivation::TransmettreActivation(QWidget* controle, bool activation) {
  TransmettreActivation(controle, activation, {});
}

void TNvTransmetteurActivation::TransmettreActivation(QWidget* controle, bool activation,
                                                      const std::vector<QWidget*>& aIgnorer) {
  if (!controle) return;
  const QObjectList enfants = controle->children();
  for (QObject* objet : enfants) {
    auto* enfant = qobject_cast<QWidget*>(objet);
    if (!enfant || enfant->isWindow()) continue;
    const bool ignore = std::find(aIgnorer.begin(), aIgnorer.end(), enfant) != aIgnorer.end();
    if (ignore) continue;
    SetEnabledPropre(enfant, activation);
    if (!TransmetteurActivable(enfant)) TransmettreActivation(enfant, activation);
  }
}

TSuiviActivation::TSuiviActivation(QWidget* controle) : FControle(controle), FActif(EnabledPropre(controle)) {}

void TSuiviActivation::Verifier(TNvTransmetteurActivation* transmetteur, bool transmettre) {
  const bool actif = EnabledPropre(FControle);
  if (actif == FActif) return;
  // Recorded before transmitting, and even when transmettre is false: a change seen while
  // transmission is off is not passed on later, and a nested call for the same change returns at
  // once.
  FActif = actif;
  if (transmettre && transmetteur) transmetteur->MAJActivationDesDescandants(actif);
}

}  // namespace kc::ui
