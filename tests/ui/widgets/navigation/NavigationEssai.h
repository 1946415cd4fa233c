#pragma once
// What the navigation tests share: a work groups' collection that notes the
// activations it is asked about and refuses the identifiers it is told to.

#include <algorithm>
#include <string>
#include <vector>

#include "ui/widgets/navigation/NiveauxAffichage.h"

namespace essai_ui_widgets_navigation_commun {

class TGroupesEssai : public kc::ui::TGroupesDeTravail {
 public:
  std::vector<std::string> Demandes;  // the identifiers asked about, in order
  std::vector<std::string> Refus;     // the identifiers refused
  void DemanderActivation(kc::ui::TObjetAffichage* Sender, bool, bool& AAccepte) override {
    Demandes.push_back(Sender->ID());
    AAccepte = std::find(Refus.begin(), Refus.end(), Sender->ID()) == Refus.end();
  }
};

}  // namespace essai_ui_widgets_navigation_commun
