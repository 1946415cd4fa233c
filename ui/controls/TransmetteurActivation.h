#pragma once
// Passing a control's enabled state down to its descendants.
//  - A control's own enabled state is the one set on it (QWidget::setEnabled),
//    whatever its parents': Qt's WA_ForceDisabled reversed. Qt already keeps
//    the children of a disabled widget from input; the transmitter sets their
//    own states, so that they show disabled and stay so until enabled again.
//  - ITransmetteurActivable marks a control that passes the change on to its
//    own descendants when its own state changes (found with dynamic_cast);
//    the transmitter sets its state and leaves its descendants to it.
// Main thread only.

#include <initializer_list>
#include <vector>

#include "core/base/Guid.h"
#include "ui/controls/Evenements.h"

class QWidget;

namespace kc::ui {

struct ITransmetteurActivable {
  static constexpr TGUID IID = TGUID::Parse("{FA3FC292-502A-49F1-B424-7FA518C6347D}");

  virtual TNotifyEvent GetSurActivation() const = 0;
  virtual void SetSurActivation(TNotifyEvent evenement) = 0;
  virtual void MAJActivationDesDescandants(bool activation) = 0;

 protected:
  ~ITransmetteurActivable() = default;
};

ITransmetteurActivable* TransmetteurActivable(QWidget* controle);

// The state set on the control itself (true unless setEnabled(false) was
// called on it last).
bool EnabledPropre(const QWidget* controle);
// Sets the control's own state; a control that passes changes on hears of it
// even when Qt shows no change (its parent disabled already).
void SetEnabledPropre(QWidget* controle, bool actif);

class TNvTransmetteurActivation {
 public:
  // parent: the control served (not owned).
  explicit TNvTransmetteurActivation(QWidget* parent);

  TNotifyEvent GetSurActivationB() const { return FSurActivation; }
  void SetSurActivationB(TNotifyEvent evenement) { FSurActivation = std::move(evenement); }

  // Transmits to the served control's children; when activation, fires
  // SurActivation with the served control as sender; repaints it.
  void MAJActivationDesDescandants(bool activation);

  // For each direct child widget of the control, in order (a separate
  // window parented to it is not a child here): unless ignored, its own
  // state set; then, unless it passes changes on itself or is ignored, the
  // same for its children (with no control ignored).
  static void TransmettreActivation(QWidget* controle, bool activation);
  static void TransmettreActivation(QWidget* controle, bool activation, const std::vector<QWidget*>& aIgnorer);

 private:
  QWidget* FParent;
  TNotifyEvent FSurActivation;
};

// The enabled-state watch of a control that owns a transmitter: call Verifier
// from its changeEvent on QEvent::EnabledChange; when the control's own state
// has changed since last seen and transmission is asked, the descendants
// follow (MAJActivationDesDescandants).
class TSuiviActivation {
 public:
  explicit TSuiviActivation(QWidget* controle);
  void Verifier(TNvTransmetteurActivation* transmetteur, bool transmettre);

 private:
  QWidget* FControle;
  bool FActif;
};

}  // namespace kc::ui
