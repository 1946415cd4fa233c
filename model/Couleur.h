#pragma once
// Colours as the records store them: red, green and blue bytes (red lowest),
// or a system colour, whose high byte is 0xFF and low byte the system index.

#include <cstdint>

namespace kc {

using TColor = int32_t;
// The system colour of button faces.
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);

}  // namespace kc
