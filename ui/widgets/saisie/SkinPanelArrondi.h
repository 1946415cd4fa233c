#pragma once
// TNvSkinPanelArrondi: the outlined panel (PanelArrondi.h) coloured by its
// skin: the background takes CouleurLight of the skin's colour set, the
// outline (active and inactive) CouleurFoncee. Without a skinned ancestor it
// keeps the outlined panel's own colours.

#include "ui/controls/PanelArrondi.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

namespace kc::ui {

class TNvSkinPanelArrondi : public TNvCustomPanelArrondi, public TAvecSkinnable {
 public:
  explicit TNvSkinPanelArrondi(QWidget* parent = nullptr);
  ~TNvSkinPanelArrondi() override;

 protected:
  virtual void InitialiserSkinData(TNvbsSkinData* ASkinData);
  bool event(QEvent* evenement) override;
};

}  // namespace kc::ui
