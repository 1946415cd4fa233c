#pragma once
// Colours as the planning stores them: a 32-bit value holding red, green and
// blue bytes (0x00BBGGRR), or a system colour (high byte 0xFF, low byte the
// index of the system colour). There is no desktop here: system colours
// resolve through a fixed table of the standard defaults of the original
// platform.

#include <cstdint>
#include <string>

namespace kc {

using TColor = int32_t;
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
inline constexpr TColor clGris = 0x808080;  // default colour of new resources, subjects and periods

// The red-green-blue value of a colour: itself when not negative, else the
// default of the system colour of its low byte (0 for an unknown one).
TColor ColorToRGB(TColor couleur);

// The HTML text of a colour: "#" and RRGGBB in upper-case hexadecimal. A
// system colour gives the light grey "#F0F0F0" (what a page shows behind
// the windows whatever the desktop's colours).
std::string CouleurVersHtml(TColor couleur);

}  // namespace kc
