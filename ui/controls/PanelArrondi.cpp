/*
 * Draws the outline over the finished panel picture: ApresPaint hands the canvas, the client
 * rectangle and the stored region to the outline object, and a resize marks that region before the
 * base class handles the event.
 */
#include "ui/controls/PanelArrondi.h"

#include <QResizeEvent>

namespace kc::ui {

TNvCustomPanelArrondi::TNvCustomPanelArrondi(QWidget* parent) : TPanneauBase(parent), TAvecArrondi(this) {
  TNvCustomArrondi& arrondi = Arrondi();
  arrondi.SetLargeurBordure(1);
  arrondi.SetMAJRegion(true);
}

TNvCustomPanelArrondi::~TNvCustomPanelArrondi() = default;

void TNvCustomPanelArrondi::ApresPaint(TCanvas& canvas) {
  Arrondi().AppliquerArrondis(true, canvas, FRegion, ClientRect(), true);
}

void TNvCustomPanelArrondi::resizeEvent(QResizeEvent* evenement) {
  Arrondi().SetMAJRegion(true);
  TPanneauBase::resizeEvent(evenement);
}

}  // namespace kc::ui
