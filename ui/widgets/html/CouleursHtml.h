#pragma once
// The colours of the HTML engine: TColor values (0x00BBGGRR, system colours
// 0xFF0000xx), the unset colour, and the reading of colour values.

#include <string_view>

#include "model/Couleur.h"

namespace kc::ui {

inline constexpr TColor clNone = 0x1FFFFFFF;  // a colour that is not set
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clYellow = 0x0000FFFF;
inline constexpr TColor clGrayText = static_cast<TColor>(0xFF000011);
inline constexpr TColor cl3DLight = static_cast<TColor>(0xFF000016);

// Reads "#RRGGBB" or "xRRGGBB", a CSS colour name (ASCII case ignored) or a
// decimal 0xAARRGGBB value into a TColor (alpha dropped); false when the text
// is none of these.
bool LireCouleurHtml(std::string_view texte, TColor& couleur);

}  // namespace kc::ui
