/*
 * Stores the custom colours of a colour choice and a skin pointer that empties itself when the
 * skin data is released.
 */
#include "ui/widgets/saisie/ColorDialogSkin.h"

#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

TNvbsSkinColorDialog::TNvbsSkinColorDialog() {
  // Stops one short of the array's end, so the thirteenth entry keeps the zero that ends the list.
  for (int i = 0; i < NombreCouleursPerso; ++i) FCouleursPerso[static_cast<size_t>(i)] = 0xFFFFFF;
}

TNvbsSkinColorDialog::~TNvbsSkinColorDialog() { SetSkinData(nullptr); }

void TNvbsSkinColorDialog::SetSkinData(TNvbsSkinData* skin) {
  if (skin == FSkinData) return;
  // The callback registered below captures this object, so it must be withdrawn before the skin
  // changes or the object goes; the destructor does so by setting nullptr.
  if (FSkinData != nullptr) FSkinData->RetirerSuiviLiberation(this);
  FSkinData = skin;
  if (FSkinData != nullptr) FSkinData->AjouterSuiviLiberation(this, [this] { FSkinData = nullptr; });
}

void TNvbsSkinColorDialog::SetCouleurPerso(int indice, TColor couleur) {
  if (indice >= 0 && indice < NombreCouleursPerso) FCouleursPerso[static_cast<size_t>(indice)] = couleur;
}

}  // namespace kc::ui
