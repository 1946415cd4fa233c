#pragma once
// TNvCustomPanelArrondi / TNvPanelArrondi: the basic outlined panel, on which
// title bands, lists and many frames are built. A plain panel (no bevel, its
// own "Arial" 8 font, its parent's colour) with an outline (Arrondi.h):
// radius 8, every corner but the top left, following the parent's radius and
// corners, no border, border width 1, border colour B3B3B3 in both states.
// The outline is painted over the panel's picture; a resize marks its region.

#include "ui/controls/Arrondi.h"
#include "ui/controls/PanneauBase.h"

namespace kc::ui {

class TNvCustomPanelArrondi : public TPanneauBase, public TAvecArrondi {
 public:
  explicit TNvCustomPanelArrondi(QWidget* parent = nullptr);
  ~TNvCustomPanelArrondi() override;

  // The region the outline last computed.
  const TRegionArrondi& Region() const { return FRegion; }

 protected:
  void ApresPaint(TCanvas& canvas) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  TRegionArrondi FRegion;
};

// The panel as windows place it.
class TNvPanelArrondi : public TNvCustomPanelArrondi {
 public:
  using TNvCustomPanelArrondi::TNvCustomPanelArrondi;
};

}  // namespace kc::ui
