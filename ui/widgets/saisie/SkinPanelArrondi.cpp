/*
 * Colours an outlined panel from its skin: the constructor registers InitialiserSkinData as the
 * skin callback, and event shows each event to the skin information before the panel handles it.
 */
#include "ui/widgets/saisie/SkinPanelArrondi.h"

#include <QEvent>

#include "ui/controls/CouleurActive.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

TNvSkinPanelArrondi::TNvSkinPanelArrondi(QWidget* parent) : TNvCustomPanelArrondi(parent), TAvecSkinnable(this) {
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvSkinPanelArrondi::InitialiserSkinData));
}

TNvSkinPanelArrondi::~TNvSkinPanelArrondi() = default;

void TNvSkinPanelArrondi::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  const TJeuxCouleurs& jeu = ASkinData->SkinJeuxCouleurs();
  SetColor(jeu.CouleurLight);
  TNvCouleurActive* bordure = Arrondi().GetCouleurBordure();
  // Both states take the same colour, so the outline looks the same active or inactive.
  bordure->SetCouleurActive(jeu.CouleurFoncee);
  bordure->SetCouleurInactive(jeu.CouleurFoncee);
  update();
}

bool TNvSkinPanelArrondi::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return TNvCustomPanelArrondi::event(evenement);
}

}  // namespace kc::ui
