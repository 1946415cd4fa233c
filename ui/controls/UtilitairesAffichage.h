#pragma once
// Small drawing services of the controls: a text measured in a font without a
// control, the parent's background painted under a transparent control, a
// gradient through several colours, hatches on a bitmap, and a string written
// in a rectangle that falls back to the left when it is too wide to centre.

#include <cstdint>
#include <span>
#include <string>

#include "ui/controls/Canevas.h"

class QWidget;

namespace kc::ui {

class TBitmap;

class TNvRetaillageObjet {
 public:
  TNvRetaillageObjet() = delete;
  // The width (height) of the text on one line in the font, at the
  // foundation's 96 logical DPI; an empty text is 0 wide.
  static int LargeurTexteSelonPolice(const TFont& police, const std::string& texte);
  static int HauteurTexteSelonPolice(const TFont& police, const std::string& texte);
};

class TNvDessinerObjet {
 public:
  TNvDessinerObjet() = delete;
  // Draws on the canvas, whose origin is the control's top-left corner, what
  // the control's parent shows under it: the parent's background, and with
  // peindre its own painting too; never the parent's children (the control
  // among them). Nothing without a control or a parent. The canvas's origin
  // and clipping are the same afterwards.
  static void DoTrans(TCanvas& canevas, QWidget* controle, bool peindre);
  // A gradient through nombre + 1 colours in nombre equal segments, left to
  // right when horizontal, else top to bottom, across the whole rectangle.
  // Vertex i lies at round(i × extent / nombre) from the rectangle's own
  // corner. Each segment interpolates every channel linearly on 16 bits (the
  // byte shifted left by 8) from its first vertex, at its first pixel, towards
  // the next; a pixel takes the high byte. Nothing when nombre < 1 or fewer
  // than nombre + 1 colours are given.
  static void DrawGradient(TCanvas& canevas, const TRect& rect, int nombre, std::span<const TColor> couleurs,
                           bool horizontal);
  // Hatches the rectangle on the bitmap in the colour: row r (0 at the top)
  // starts with (r + 1) mod (espacement + 1) painted pixels, then alternates
  // epaisseur unpainted and espacement painted pixels up to the rectangle's
  // right edge. The gaps form diagonals, one pixel further right each row.
  static void DessinerHachures(TBitmap& bitmap, const TRect& rect, TColor couleur, int epaisseur, int espacement);
};

class TNvEcrireTexte {
 public:
  TNvEcrireTexte() = delete;
  // Writes the text transparently with the text flags; centred text too wide
  // for the rectangle (width + 1 < text width + 4) starts 3 pixels in from
  // the left instead. Always without prefix; on one line unless DT_WORDBREAK.
  static void AfficherChaineDansCanvas(TCanvas& canevas, const TRect& rect, uint32_t format, const std::string& texte);
};

// What AfficherChaineDansCanvas and the cell routines share: the text written
// transparently (the background mode restored), single-line unless
// DT_WORDBREAK, without prefix. Centred text too wide for the rectangle gets
// the rectangle narrowed by 3 on each side and, unless centrageGardeSiCoupure
// and DT_WORDBREAK are both there, loses its centring.
void EcrireChaineTransparente(TCanvas& canevas, TRect rect, const std::string& texte, uint32_t format,
                              bool centrageGardeSiCoupure);

}  // namespace kc::ui
