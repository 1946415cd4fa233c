#pragma once
// TNvCouleurActive: a colour in two states, one for an enabled control and
// one for a disabled one (an outline's border). Every change repaints the
// control given, when there is one.

#include "model/Couleur.h"

class QWidget;

namespace kc::ui {

// The CouleurMoyen1 of the colour set "Souris": the default border colour.
inline constexpr TColor kCouleurBordureDefaut = 0xB3B3B3;

class TNvCouleurActive {
 public:
  // Active black, inactive B3B3B3. parent (may be null) is repainted on change.
  explicit TNvCouleurActive(QWidget* parent);

  TColor CouleurActive() const { return FCouleurActive; }
  TColor CouleurInactive() const { return FCouleurInactive; }
  void SetCouleurActive(TColor couleur);
  void SetCouleurInactive(TColor couleur);

  // The active colour when actif, the inactive one otherwise.
  TColor GetCouleur(bool actif) const { return actif ? FCouleurActive : FCouleurInactive; }
  void SetCouleur(bool actif, TColor couleur);

 private:
  void Repeindre() const;

  QWidget* FParent;
  TColor FCouleurActive;
  TColor FCouleurInactive;
};

}  // namespace kc::ui
