/*
 * Measures and draws text, simple symbols, fitted pictures and a dotted focus frame on a canvas,
 * reporting through a reference the rectangle used by all but the frame. Text is measured first,
 * then its rectangle is capped and placed before drawing. Symbols save the pen and brush, draw
 * through the shape helper or as a polygon, then restore them; the text functions leave the font
 * style they set.
 */
#include "ui/controls/DessinCanevas.h"

#include <cmath>
#include <iterator>

#include "ui/controls/Graphique.h"
#include "ui/controls/TexteDessin.h"

namespace kc::ui {

namespace dessin_canevas {

// The horizontal flag of each alignment; the text ending at x is aligned
// right in its rectangle. An index beyond the table is left-aligned.
constexpr uint32_t DrapeauxAlignement[] = {DT_LEFT, DT_RIGHT, DT_CENTER, DT_RIGHT};

// Nearest integer, halves to even (the default rounding mode).
int Arrondi(double x) { return static_cast<int>(std::nearbyint(x)); }

// The start of a length within the room: 0 at the start, 1 at the end, 2
// centred (the margin halved towards zero); any other value at the start.
int Placer(int debut, int place, int longueur, int placement) {
  // With a start of 10, a room of 101 and a length of 50, centring gives 10 + 51 / 2 = 35, and the
  // end gives 61.
  switch (placement) {
    case 1:
      return debut + place - longueur;
    case 2:
      return debut + (place - longueur) / 2;
    default:
      return debut;
  }
}

}  // namespace dessin_canevas

uint32_t FormatTexteAligne(int alignement, bool uneLigne) {
  // Only the low seven bits count, and the result is never negative: -1 becomes 127, beyond the
  // table and so left-aligned, while 130 becomes 2, centred.
  const unsigned indice = static_cast<unsigned>(alignement) & 0x7Fu;
  uint32_t drapeaux = indice < std::size(dessin_canevas::DrapeauxAlignement)
                          ? dessin_canevas::DrapeauxAlignement[indice]
                          : DT_LEFT;
  drapeaux |= uneLigne ? DT_SINGLELINE : (DT_WORDBREAK | DT_EXPANDTABS);
  return drapeaux | DT_WORD_ELLIPSIS;
}

void SauverCrayonPinceau(const TCanvas& canevas, TEtatCrayonPinceau& etat) {
  etat.CouleurCrayon = canevas.Pen.Color;
  etat.CouleurPinceau = canevas.Brush.Color;
  etat.StylePinceau = canevas.Brush.Style;
  etat.StyleCrayon = canevas.Pen.Style;
}

void RestaurerCrayonPinceau(TCanvas& canevas, const TEtatCrayonPinceau& etat) {
  canevas.Pen.Color = etat.CouleurCrayon;
  canevas.Brush.Color = etat.CouleurPinceau;
  canevas.Brush.Style = etat.StylePinceau;
  canevas.Pen.Style = etat.StyleCrayon;
}

// A fixed letter makes the height depend on the font alone, even for an empty text.
TSize HauteurLigneTexte(const TCanvas& canevas) { return canevas.TextExtent("M"); }

void MesurerTexte(TCanvas& canevas, int x, int y, TRect& rect, bool uneLigne, TFontStyles style, int alignement,
                  const std::string& texte, int largeur) {
  // Set before any measure, since the style changes the widths; it stays on the canvas, and
  // DessinerTexte relies on that when it draws.
  canevas.Font.Style = style;
  // Measured with no width, an italic text takes one space more on the
  // right, where its slant leans out of the upright extent.
  const std::string mesure = largeur == 0 && (style & fsItalic) ? texte + " " : texte;
  if (largeur == 0) largeur = canevas.TextWidth(mesure);
  rect = Rect(x, y, x + largeur, y + HauteurLigneTexte(canevas).cy);
  // DT_CALCRECT asks for the measure alone, with the same flags as the later drawing so that both
  // lay the text out alike.
  canevas.DrawText(rect, mesure, FormatTexteAligne(alignement, uneLigne) | DT_CALCRECT);
}

void DessinerTexte(TCanvas& canevas, int x, int y, TRect& rect, bool uneLigne, TFontStyles style, int alignement,
                   const std::string& texte, int hauteurMax, int largeurMax) {
  MesurerTexte(canevas, x, y, rect, uneLigne, style, alignement, texte, largeurMax);
  int hauteur = rect.Height();
  // Zero means no limit, and a limit only shrinks: a measured height of 45 with a limit of 30
  // gives 30, with a limit of 60 it stays 45.
  if (hauteurMax != 0 && hauteurMax < hauteur) hauteur = hauteurMax;
  int largeur = rect.Width();
  if (largeurMax != 0 && largeurMax < largeur) largeur = largeurMax;
  // For this alignment x is the right edge: x = 100 and a width of 40 give a rectangle from 60 to
  // 100.
  rect = alignement == AlignementFinEnX ? Rect(x - largeur, y, x, y + hauteur) : Rect(x, y, x + largeur, y + hauteur);
  std::string dessine = texte;
  if (uneLigne) {
    const size_t fin = texte.find("\r\n");
    if (fin != std::string::npos) dessine.resize(fin + 1);
  }
  canevas.DrawText(rect, dessine, FormatTexteAligne(alignement, uneLigne));
}

void DessinerTexteSansHauteur(TCanvas& canevas, int x, int y, TRect& rect, bool uneLigne, TFontStyles style,
                              int alignement, const std::string& texte, int largeurMax) {
  DessinerTexte(canevas, x, y, rect, uneLigne, style, alignement, texte, 0, largeurMax);
}

void DessinerForme(TCanvas& canevas, int x, int y, TRect& rect, TColor remplissage, TColor trait,
                   TFormeCanevas forme, int hauteur, int largeur) {
  // These four settings stay on the canvas afterwards; a caller that needs its own back must save
  // them, as DessinerSymbole does.
  canevas.Pen.Color = trait;
  canevas.Brush.Color = remplissage;
  canevas.Brush.Style = TBrushStyle::bsSolid;
  canevas.Pen.Style = TPenStyle::psSolid;
  rect = Rect(x, y, x + largeur, y + hauteur);
  (canevas.*forme)(rect.Left, rect.Top, rect.Right, rect.Bottom);
}

void DessinerSymbole(TCanvas& canevas, int x, int y, TRect& rect, TColor remplissage, TColor trait, int genre,
                     int taille) {
  // Restored at the single exit below, so a case must leave by break, not by return.
  TEtatCrayonPinceau etat;
  SauverCrayonPinceau(canevas, etat);
  switch (genre) {
    case SymboleCarre:
      DessinerForme(canevas, x, y, rect, remplissage, trait, &TCanvas::Rectangle, taille, taille);
      break;
    case SymboleRond:
      DessinerForme(canevas, x, y, rect, remplissage, trait, &TCanvas::Ellipse, taille, taille);
      break;
    case SymboleBarre:
      DessinerForme(canevas, x, y, rect, remplissage, trait, &TCanvas::Rectangle, 2, taille);
      break;
    case SymboleTrait:
      // The line colour also serves as the fill, so the one-pixel strip shows no other colour.
      DessinerForme(canevas, x, y, rect, trait, trait, &TCanvas::Rectangle, 1, taille);
      break;
    case SymboleFleche: {
      // An odd side, so that the point sits on the middle row. The outline
      // passes through its corners, so the last row and column of the square
      // are side - 1 from its corner: the arrow stays inside the square.
      const int e = taille % 2 == 0 ? taille + 1 : taille;
      const int d = e - 1;
      const int f = e / 2;
      const int g = e / 3;
      // For a size of 12 at the origin, e = 13, d = 12, f = 6 and g = 4: the points are (0,4),
      // (6,4), (6,0), (12,6), (6,12), (6,8), (0,8), symmetrical about row 6. The rectangle
      // reported is then 13 wide, one more than asked.
      const TPoint points[] = {{x, y + g},     {x + f, y + g},     {x + f, y},    {x + d, y + f},
                               {x + f, y + d}, {x + f, y + d - g}, {x, y + d - g}};
      canevas.Pen.Color = trait;
      canevas.Brush.Color = remplissage;
      canevas.Brush.Style = TBrushStyle::bsSolid;
      canevas.Pen.Style = TPenStyle::psSolid;
      canevas.Polygon(points, static_cast<int>(std::size(points)));
      rect = Rect(x, y, x + e, y + e);
      break;
    }
    default:
      rect = TRect{};
      break;
  }
  RestaurerCrayonPinceau(canevas, etat);
}

void DessinerImageAjustee(TCanvas& canevas, const TRect& rect, const TGraphic* image, TRect& rectUtilise,
                          int placementVertical, int placementHorizontal) {
  // Cleared before rect is read, so the two must be different variables; an early return leaves it
  // empty.
  rectUtilise = TRect{};
  if (image == nullptr || image->Empty() || rect.Width() < 1 || rect.Height() < 1) return;
  int largeur = image->Width();
  int hauteur = image->Height();
  // The width is fitted first, then the height already reduced: 200 by 100 in a room of 50 by 20
  // becomes 50 by 25, then 40 by 20. A picture smaller than the room is never enlarged.
  if (largeur > rect.Width()) {
    hauteur = dessin_canevas::Arrondi(double(hauteur) * rect.Width() / largeur);
    largeur = rect.Width();
  }
  if (hauteur > rect.Height()) {
    largeur = dessin_canevas::Arrondi(double(largeur) * rect.Height() / hauteur);
    hauteur = rect.Height();
  }
  const int gauche = dessin_canevas::Placer(rect.Left, rect.Width(), largeur, placementHorizontal);
  const int haut = dessin_canevas::Placer(rect.Top, rect.Height(), hauteur, placementVertical);
  rectUtilise = Rect(gauche, haut, gauche + largeur, haut + hauteur);
  // The sizes can only have shrunk, so this holds when neither changed, and the picture is then
  // drawn without scaling.
  if (largeur >= image->Width() && hauteur >= image->Height())
    canevas.Draw(gauche, haut, *image);
  else
    canevas.StretchDraw(rectUtilise, *image);
}

void DessinerRectangleFocus(TCanvas& canevas, const TRect& rect, TColor couleur) {
  if (rect.Vide()) return;
  auto point = [&](int x, int y) {
    // The parity comes from canvas coordinates, not from the corner, so the dots alternate without
    // a break around the corners. From (0,0) to (4,3), the top row gets x = 0 and 2, and the right
    // side gets (3,1).
    if ((x + y) % 2 == 0) canevas.SetPixel(x, y, couleur);
  };
  for (int x = rect.Left; x < rect.Right; ++x) {
    point(x, rect.Top);
    point(x, rect.Bottom - 1);
  }
  // The first and last rows are already done with their corners, so a rectangle one or two rows
  // high has no side left to draw.
  for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
    point(rect.Left, y);
    point(rect.Right - 1, y);
  }
}

}  // namespace kc::ui
