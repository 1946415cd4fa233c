#pragma once
// The displays of the administration main window: TNvAffichage never owns
// its picture (the tab that made it keeps it, by name), asks its work groups'
// collection whether it may be activated, and passes notifications on to a
// target; TAffichageKC also knows how to build the frame it shows.

#include <array>
#include <cstdint>
#include <functional>

#include "ui/widgets/navigation/NiveauxAffichage.h"

class QWidget;

namespace kc::ui {

// What a display notifies (its second operation).
struct INotifiableAffichage {
  virtual ~INotifiableAffichage() = default;
  virtual int32_t Notification(bool ADepuisAffichage, int32_t AValeur) = 0;
};

class TAffichageCommun : public TAffichage {
  KC_CLASSE(TAffichageCommun, TAffichage)

 public:
  using TAffichage::TAffichage;
};

class TNvAffichage : public TAffichageCommun {
  KC_CLASSE(TNvAffichage, TAffichageCommun)

 public:
  // The activation check comes from the work group at the top: its
  // collection's DemanderActivation, else the group's own handler.
  TNvAffichage(TAffichages* AAffichages, const std::string& AID);

  virtual bool Particulier() const { return false; }
  // The target's notification with (true, AValeur); 0 without a target.
  virtual int32_t Notifier(int32_t AValeur, INotifiableAffichage* ACible);

  // Kept with their first values; nothing reads them.
  int32_t Reserve = 0;
  std::array<uint8_t, 17> Bloc{};
  uint8_t Ensemble = 0;
  std::array<bool, 4> Drapeaux{true, true, false, false};

 protected:
  // Never owns its picture.
  void InitialiserImage() override { FPossedeImage = false; }
};

// Builds the frame a display shows, under the given parent.
using TFabriqueFrame = std::function<QWidget*(QWidget* AParent)>;

class TAffichageKC : public TNvAffichage {
  KC_CLASSE(TAffichageKC, TNvAffichage)

 public:
  using TNvAffichage::TNvAffichage;
  void SetClasseFrame(TFabriqueFrame AFabrique) { FFabrique = std::move(AFabrique); }
  const TFabriqueFrame& ClasseFrame() const { return FFabrique; }
  // The frame built under AParent; null without a factory.
  QWidget* CreerFrame(QWidget* AParent) const { return FFabrique ? FFabrique(AParent) : nullptr; }

 private:
  TFabriqueFrame FFabrique;
};

}  // namespace kc::ui
