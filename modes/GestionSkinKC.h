#pragma once
// The product's skin manager: three skins (0, 1 and 2) made of the common
// skin asset and the product's named pictures (list buttons, cumulation
// marks, course displays...), each loaded from the bitmap resource of its
// name and transparent on magenta; the marked ones are recoloured when added
// (a skin without a set keeps them as drawn, in the base set). Only the
// modes that show windows register it (fonts need the application object),
// with the sets 0 and 4 "Caramel", 1 "Souris".
// Main thread only.

#include <vector>

#include "ui/controls/skin/GestionSkin.h"

namespace kc {

// A named picture of a product skin: its name, and whether it is recoloured
// from the base set when added.
struct TImageSkinKC {
  const char* Nom;
  bool Coloree;
};

// The named pictures of skin 0, 1 or 2, in the order they are added (empty
// for another number).
const std::vector<TImageSkinKC>& ImagesSkinKC(int indexSkin);

class TGestionSkinKC : public ui::TGestionSkin {
 public:
  using ui::TGestionSkin::TGestionSkin;

 protected:
  // Skins 0, 1 then 2: the asset, the named pictures in order, then the
  // skin installed under its number (title-band images, the base set).
  void InitialiserSkins() override;
};

// The manager the modes register: the product's skins, the sets 0 and 4
// "Caramel" and 1 "Souris" assigned (key 4 is only stored: no skin bears it).
Intf<ui::IGestionSkin> CreerGestionSkinKC(TGestionnaireInvocateursMultiples* multiples);

}  // namespace kc
