#pragma once
// The texts of the cells and of the column titles of the lists, written on a
// canvas with a transparent background (the canvas's background mode is the
// same afterwards).

#include <cstdint>
#include <string>

#include "ui/controls/Canevas.h"

namespace kc::ui {

// Fills the rectangle with the brush, then writes the title centred with word
// breaks in it; the title's room is narrowed to the text (measured at the
// rectangle's width) keeping 2 pixels of air on each side, 1 more when active.
// An inactive title is engraved: a copy one pixel lower right in the 3D
// highlight colour, then the text in place in the 3D shadow colour. The
// font's colour is the same afterwards.
void DessinerTitreCentre(TCanvas& canevas, const TRect& rect, const std::string& texte, bool actif);
// Fills the rectangle with the brush, then EcrireTexteMarges.
void DessinerTexteCellule(TCanvas& canevas, const TRect& rect, int marge, uint32_t format, const std::string& texte,
                          int margeHaut = 0);
// EcrireTexteTransparent in the rectangle narrowed by marge on the left and
// right and by margeHaut at the top.
void EcrireTexteMarges(TCanvas& canevas, const TRect& rect, int marge, uint32_t format, const std::string& texte,
                       int margeHaut = 0);
// The text with the flags, on one line unless DT_WORDBREAK, an "&" shown as
// such. Centred text too wide for the rectangle (width + 1 < text width + 4)
// gets the rectangle narrowed by 3 on each side and starts at its left,
// unless it breaks words (it stays centred then).
void EcrireTexteTransparent(TCanvas& canevas, const TRect& rect, const std::string& texte, uint32_t format);

}  // namespace kc::ui
