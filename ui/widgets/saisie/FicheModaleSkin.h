#pragma once
// TFicheModaleSkin: a skinned rounded form run modally. ShowModal shows it
// application-modal until it closes (a button's modal result, Escape, the
// title's close button) and answers the modal result (0 when closed
// without one).

#include "ui/controls/FormArrondie.h"

namespace kc::ui {

class TFicheModaleSkin : public TNvSkinFormArrondie {
 public:
  explicit TFicheModaleSkin(QWidget* parent = nullptr);
  ~TFicheModaleSkin() override;

  int ShowModal();

 protected:
  bool event(QEvent* evenement) override;
};

}  // namespace kc::ui
