#pragma once
// Small stateless drawing routines over a canvas: a text measured and written
// at a point with a style and an alignment, small symbols used as bullets or
// markers, a picture fitted into a rectangle. Each takes the canvas first and
// gives back the rectangle it used.

#include <cstdint>
#include <string>

#include "model/Couleur.h"
#include "ui/controls/Canevas.h"

namespace kc::ui {

class TGraphic;

// The alignments of the text routines: the class library's three (the text
// starts at x, its rectangle aligned left, right or centred) and a fourth,
// the text ending at x (its rectangle to the left of x, aligned right).
inline constexpr int taLeftJustify = 0;
inline constexpr int taRightJustify = 1;
inline constexpr int taCenter = 2;
inline constexpr int AlignementFinEnX = 3;

// The symbols of DessinerSymbole.
inline constexpr int SymboleCarre = 0;
inline constexpr int SymboleRond = 1;
inline constexpr int SymboleBarre = 2;
inline constexpr int SymboleTrait = 3;
inline constexpr int SymboleFleche = 4;

// The text flags of an alignment: left, right or centred (the alignment
// masked to 7 bits; the text ending at x is right-aligned in its rectangle,
// any other value left); one line, or word breaking with tabs expanded; word
// ellipsis always.
uint32_t FormatTexteAligne(int alignement, bool uneLigne);

// The pen's and the brush's colours and styles.
struct TEtatCrayonPinceau {
  TColor CouleurCrayon = clBlack;
  TColor CouleurPinceau = clWhite;
  TBrushStyle StylePinceau = TBrushStyle::bsSolid;
  TPenStyle StyleCrayon = TPenStyle::psSolid;
};

void SauverCrayonPinceau(const TCanvas& canevas, TEtatCrayonPinceau& etat);
void RestaurerCrayonPinceau(TCanvas& canevas, const TEtatCrayonPinceau& etat);

// The extent of "M" in the canvas's font: its height is the line height.
TSize HauteurLigneTexte(const TCanvas& canevas);

// Sets the font's style and gives the text's rectangle from (x, y): as wide
// as largeur, or, when largeur is 0, as the text (one space more in italic,
// for the slant); one line high, then adjusted by measuring the text with
// the alignment's flags.
void MesurerTexte(TCanvas& canevas, int x, int y, TRect& rect, bool uneLigne, TFontStyles style, int alignement,
                  const std::string& texte, int largeur);

// Measures the text with the maximum width as its width, keeps the measured
// height and width unless a maximum (not 0) is smaller, and draws the text
// in the rectangle from (x, y) (ending at x for AlignementFinEnX), which
// rect receives. On one line the text stops at its first CR LF (the CR kept).
void DessinerTexte(TCanvas& canevas, int x, int y, TRect& rect, bool uneLigne, TFontStyles style, int alignement,
                   const std::string& texte, int hauteurMax, int largeurMax);
// The same with no maximum height.
void DessinerTexteSansHauteur(TCanvas& canevas, int x, int y, TRect& rect, bool uneLigne, TFontStyles style,
                              int alignement, const std::string& texte, int largeurMax);

// A drawing call of the canvas taking two corners (&TCanvas::Rectangle, &TCanvas::Ellipse).
using TFormeCanevas = void (TCanvas::*)(int x1, int y1, int x2, int y2);

// The shape from (x, y) to (x + largeur, y + hauteur), outlined in the line
// colour and filled in the fill colour (solid pen and brush, left so); rect
// receives that box.
void DessinerForme(TCanvas& canevas, int x, int y, TRect& rect, TColor remplissage, TColor trait,
                   TFormeCanevas forme, int hauteur, int largeur);

// A symbol at (x, y), the pen and brush kept: a square or a circle of
// taille × taille, a bar taille × 2, a line taille × 1 in the line colour, or
// an arrow pointing right in a square of taille made odd (an even size takes
// one pixel more). An unknown kind draws nothing; rect is then empty.
void DessinerSymbole(TCanvas& canevas, int x, int y, TRect& rect, TColor remplissage, TColor trait, int genre,
                     int taille);

// The picture fitted into the rectangle: scaled down, keeping its
// proportions, to the width and then to the height; placed left, right or
// centred (0, 1, 2) and top, bottom or centred (0, 1, 2). Drawn at its size
// when it was not scaled, else stretched into the used rectangle, which
// rectUtilise receives. Nothing is drawn, and rectUtilise is empty, with no
// picture, an empty one, or a rectangle less than one pixel wide or high.
void DessinerImageAjustee(TCanvas& canevas, const TRect& rect, const TGraphic* image, TRect& rectUtilise,
                          int placementVertical, int placementHorizontal);

// The controls' focus rectangle: a one-pixel dotted outline of the
// rectangle (right and bottom edges excluded), every other pixel in the
// colour, the dots on the pixels whose x + y is even so that the pattern of
// neighbouring edges meets. Nothing for an empty rectangle.
void DessinerRectangleFocus(TCanvas& canevas, const TRect& rect, TColor couleur = clBlack);

}  // namespace kc::ui
