#pragma once
// Colours between the planning's values and the toolkit's: a TColor holds
// red in its low byte (0x00BBGGRR), or a system colour, resolved through the
// fixed table of ColorToRGB, so that the controls draw the same whatever the
// desktop.

#include "model/Couleur.h"

class QColor;

namespace kc::ui {

// The opaque colour of the value (a system colour by its default).
QColor VersQColor(TColor couleur);
// The value of the colour's red, green and blue (its alpha dropped).
TColor VersTColor(const QColor& couleur);

}  // namespace kc::ui
