#pragma once
// Colours between the planning's values and the toolkit's: a TColor holds
// red in its low byte (0x00BBGGRR), or a system colour, resolved through the
// fixed table of ColorToRGB, so that the controls draw the same whatever the
// desktop.

#include "model/Couleur.h"

class QColor;

namespace kc::ui {

// The system colours the palette is made of (model/Couleur.h has the button face).
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF00000D);
inline constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000E);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0xFF000010);

// The opaque colour of the value (a system colour by its default).
QColor VersQColor(TColor couleur);
// The value of the colour's red, green and blue (its alpha dropped).
TColor VersTColor(const QColor& couleur);

}  // namespace kc::ui
