#pragma once
// Drawing routines of the reports on a QPainter (printer, picture or screen):
// text fitted or cut to a rectangle, two texts on one line, frames, turned
// fonts, images. Rectangles are read with their right and bottom edges
// exclusive: right = x() + width(), bottom = y() + height(). Texts are
// UTF-8. Font sizes in pixels are those of the painter's device; the
// routines that turn points into pixels use the current unit converter
// (ConvertisseurUnitesImp.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/Couleur.h"

class QFont;
class QImage;
class QPainter;
class QRect;

namespace kc {

// Sides of a frame, combined as a set of bits.
enum TypeTraitCellule : uint8_t {
  impTraitHaut = 1,
  impTraitBas = 2,
  impTraitGauche = 4,
  impTraitDroite = 8,
  impTraitCadre = 16,
};
using TypeTraitsCellule = uint8_t;

// Placement of a text in its rectangle.
enum TypeAlignVerticalImp : uint8_t { impVHaut = 0, impVBas = 1, impVCentre = 2 };
enum TypeAlignHorizontalImp : uint8_t { impHGauche = 0, impHDroite = 1, impHCentre = 2 };

// The colour value that stands for the painter's brush colour.
inline constexpr TColor kCouleurBrosseCanevas = 0x1FFFFFFF;

// A font turned by an angle in tenths of a degree (900: reading upwards).
// The painter draws the text rotated; the font itself is the model's.
struct TPoliceInclinee {
  std::unique_ptr<QFont> Police;
  int32_t Angle = 0;
};

// Copies a font on creation and puts the copy back into it on destruction.
class TFontSauvegarde {
 public:
  explicit TFontSauvegarde(QFont& reference);
  ~TFontSauvegarde();
  TFontSauvegarde(const TFontSauvegarde&) = delete;
  TFontSauvegarde& operator=(const TFontSauvegarde&) = delete;

 private:
  std::unique_ptr<QFont> FFontSauvegarde;
  QFont& FFontReference;
};

class TDessinImp {
 public:
  // A font sized in pixels for a device of pixelsParPouceFont dots per inch
  // keeps its size in points on a device of pixelsParPouce: its pixel size
  // is scaled. True when it changed (a font sized in points never does).
  static bool AdapterResolutionFont(int32_t pixelsParPouceFont, int32_t pixelsParPouce, QFont& police);
  // Name, and pixel size = hauteur points in vertical pixels of the current
  // converter.
  static void FixerPolice(QFont& police, std::string_view nomPolice, int32_t hauteur);

  // Writes the text in the rectangle with a clear brush (the brush style is
  // put back). couper: while wider than the rectangle and not empty, the
  // text loses its last character and is measured with the suffix appended.
  // orientation: the angle of a turned font (tenths of a degree): at 900 the
  // text reads upwards, vertical centring uses (top + bottom + width) / 2 and
  // horizontal centring keeps the left edge at a vertical position of
  // (top + bottom + height) / 2.
  static void EcrireTexte(QPainter& canevas, const QRect& rect, std::string_view suffixe, bool couper,
                          uint8_t vertical, uint8_t horizontal, std::string_view texte, int32_t orientation = 0);
  // The pixel height at which the text fits the rectangle (0 for an empty
  // rectangle); the painter's font is left as it was.
  static int32_t CalculerTaillePolice(QPainter& canevas, const QRect& rect, std::string_view texte);
  // hauteurMin > 0: the font's pixel height becomes the larger of hauteurMin
  // and CalculerTaillePolice for the writing; then EcrireTexte; the font is
  // put back.
  static void EcrireTexteAjuste(QPainter& canevas, const QRect& rect, std::string_view suffixe, bool couper,
                                uint8_t vertical, uint8_t horizontal, int32_t hauteurMin, std::string_view texte);
  // The left text left-aligned, the right text right-aligned on one line;
  // when both with a blank between do not fit, the font shrinks (not below
  // |hauteurMin|) and the left text is cut (suffix ".") to the room the
  // right one leaves.
  static void EcrireTextesDroiteEtGaucheAjustes(QPainter& canevas, const QRect& rect, uint8_t vertical,
                                                int32_t hauteurMin, std::string_view texteGauche,
                                                std::string_view texteDroite);
  // impTraitCadre: the closed outline; otherwise the chosen sides, in the
  // order top, right, bottom, left. The corners are the rectangle's
  // exclusive edges (x + width, y + height).
  static void EncadrerRect(QPainter& canevas, const QRect& rect, TypeTraitsCellule traits);
  static void TracerTrait(QPainter& canevas, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // A copy of the model turned by angle (tenths of a degree).
  static TPoliceInclinee CreerPoliceInclinee(const QFont& modele, int32_t angle);
  // Nothing without an image. The image is composed over the transparent
  // colour (kCouleurBrosseCanevas: the painter's brush colour), made grey
  // (round(0.3 R + 0.59 G + 0.11 B)) when enGris, then stretched into the
  // rectangle without smoothing.
  static void DessinerImageSurCanvas(QPainter& canevas, const QRect& rect, TColor couleurTransparente, bool enGris,
                                     const QImage* image);
};

// Outlines of the zones of a report, drawn when its DebugTrace option is set.
class TTraceDebug {
 public:
  // The rectangle outlined with a dash-dot pen of the colour; the text, when
  // given, written by TraceTexte.
  static void TraceZone(QPainter& canevas, const QRect& rect, std::string_view texte, TColor couleur);
  // The text centred in the colour, at 60 pixels shrunk to fit down to 5, cut
  // with "."; the font is put back.
  static void TraceTexte(QPainter& canevas, const QRect& rect, std::string_view texte, TColor couleur);
  // A rectangle given by its corners, outlined with a dash-dot pen.
  static void TraceCoins(QPainter& canevas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor couleur);
};

}  // namespace kc
