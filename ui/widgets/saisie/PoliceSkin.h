#pragma once
// A control's font with the name, size, colour and style of a skin's font.

#include "ui/controls/Canevas.h"

namespace kc::ui {

inline TFont PoliceDepuisSkin(const TFont& police, const TFont& skin) {
  TFont resultat = police;
  resultat.Name = skin.Name;
  resultat.Size = skin.Size;
  resultat.Color = skin.Color;
  resultat.Style = skin.Style;
  return resultat;
}

}  // namespace kc::ui
