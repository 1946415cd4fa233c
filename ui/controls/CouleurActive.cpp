/*
 * Stores a colour per state and asks the parent widget to repaint after each change, even when the
 * value is the same.
 */
#include "ui/controls/CouleurActive.h"

#include <QWidget>

#include "ui/controls/Canevas.h"

namespace kc::ui {

TNvCouleurActive::TNvCouleurActive(QWidget* parent)
    : FParent(parent), FCouleurActive(clBlack), FCouleurInactive(kCouleurBordureDefaut) {}

void TNvCouleurActive::SetCouleurActive(TColor couleur) {
  FCouleurActive = couleur;
  Repeindre();
}

void TNvCouleurActive::SetCouleurInactive(TColor couleur) {
  FCouleurInactive = couleur;
  Repeindre();
}

void TNvCouleurActive::SetCouleur(bool actif, TColor couleur) {
  if (actif)
    SetCouleurActive(couleur);
  else
    SetCouleurInactive(couleur);
}

void TNvCouleurActive::Repeindre() const {
  // update() only queues a repaint; the parent is not owned and must outlive this object.
  if (FParent) FParent->update();
}

}  // namespace kc::ui
