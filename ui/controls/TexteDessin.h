#pragma once
// Texts drawn in a rectangle with the class library's text flags, mapped to
// Qt's alignment and text flags and measured with QFontMetrics at the
// foundation's 96 logical DPI. An "&" is always drawn as such (no mnemonic
// prefix is ever interpreted). Vertical centring and bottom alignment apply
// to single-line texts only, as the flags define them.

#include <cstdint>
#include <string>

#include "ui/controls/Canevas.h"

class QFont;

namespace kc::ui {

inline constexpr uint32_t DT_TOP = 0x0;
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_EXPANDTABS = 0x40;
inline constexpr uint32_t DT_NOCLIP = 0x100;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
inline constexpr uint32_t DT_WORD_ELLIPSIS = 0x40000;

// The Qt font of a font (family, point size, bold, italic, underline, strike-out).
QFont VersQFont(const TFont& police);

// Draws (or, with DT_CALCRECT, measures) the text in the rectangle with the
// painter's font and pen, which the caller has set. Measuring: a single line
// sets the rectangle's right and bottom to its extent; with DT_WORDBREAK the
// text wraps at the rectangle's width, the bottom takes the lines' height and
// the right the widest line. Returns the text's height (from the rectangle's
// top to the text's bottom when vertically centred or bottom-aligned).
int DessinerTexteDrapeaux(QPainter& peintre, TRect& rect, const std::string& texte, uint32_t drapeaux);

// The extent of the text on one line in the font, without a control.
TSize EtendueTexte(const TFont& police, const std::string& texte);

}  // namespace kc::ui
