#pragma once
// The drawing surface of the controls: TCanvas, a pen, a brush, a font and a
// background mode over a QPainter, with the drawing calls the controls use.
// The calls are virtual so that a recording canvas can take a painter's
// place (the grid list's text export). Coordinates are whole device pixels;
// a rectangle excludes its right and bottom edges. Colours are TColor values
// (system colours through ColorToRGB's fixed table).

#include <cstdint>
#include <memory>
#include <string>

#include "model/Couleur.h"

class QPainter;
class QPaintDevice;
class QImage;

namespace kc::ui {

class TGraphic;

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const TSize&) const = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Vide() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const TRect&) const = default;
};

inline TRect Rect(int gauche, int haut, int droite, int bas) { return {gauche, haut, droite, bas}; }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clFuchsia = 0xFF00FF;  // magenta, the pictures' transparent colour

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;  // a set of TFontStyle bits

// A font as the controls give it: face name, size in points (at the
// foundation's 96 logical DPI), colour, style.
struct TFont {
  std::string Name = "Arial";
  int Size = 8;
  TColor Color = clBlack;
  TFontStyles Style = 0;
  bool operator==(const TFont&) const = default;
};

enum class TBrushStyle : uint8_t { bsSolid, bsClear };
enum class TPenStyle : uint8_t { psSolid, psDash, psDot, psClear };
// The background mode of texts: transparent draws only the glyphs, opaque
// fills the text's rectangle with the brush colour first.
enum class TModeFond : uint8_t { Transparent, Opaque };

struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = TPenStyle::psSolid;
  int Width = 1;
  bool operator==(const TPen&) const = default;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
  bool operator==(const TBrush&) const = default;
};

class TCanvas {
 public:
  // Draws with an active painter (a paint event's); the painter stays the caller's.
  explicit TCanvas(QPainter& peintre);
  // Opens a painter of its own on the device (an image, a widget) and ends it when destroyed.
  explicit TCanvas(QPaintDevice& support);
  virtual ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  TFont Font;
  TModeFond ModeFond = TModeFond::Opaque;

  // The rectangle in the brush (nothing with a clear brush); no outline.
  virtual void FillRect(const TRect& rect);
  // Outlined with the pen, filled with the brush; (x1, y1) to (x2, y2) excluded.
  virtual void Rectangle(int x1, int y1, int x2, int y2);
  virtual void Ellipse(int x1, int y1, int x2, int y2);
  virtual void Polygon(const TPoint* points, int nombre);
  virtual void MoveTo(int x, int y);
  // A line from the pen position to (x, y), that last pixel excluded.
  virtual void LineTo(int x, int y);
  virtual void SetPixel(int x, int y, TColor couleur);
  // The pixel's colour when the canvas draws on an image; -1 otherwise.
  virtual TColor GetPixel(int x, int y) const;
  // The text with its top-left corner at (x, y), on one line.
  virtual void TextOut(int x, int y, const std::string& texte);
  // The text in the rectangle with the class library's text flags
  // (TexteDessin.h); with DT_CALCRECT the rectangle is adjusted and nothing is
  // drawn. Returns the text's height.
  virtual int DrawText(TRect& rect, const std::string& texte, uint32_t drapeaux);
  // The text clipped to the rectangle, its top-left corner at (x, y).
  virtual void TextRect(const TRect& rect, int x, int y, const std::string& texte);
  // The picture at its size, its top-left corner at (x, y).
  virtual void Draw(int x, int y, const TGraphic& image);
  // The picture stretched into the rectangle.
  virtual void StretchDraw(const TRect& rect, const TGraphic& image);

  TSize TextExtent(const std::string& texte) const;
  int TextWidth(const std::string& texte) const;
  int TextHeight(const std::string& texte) const;

  // The drawing state (origin, clipping) saved and restored, as a stack.
  void Sauver();
  void Restaurer();
  // Moves the origin by (dx, dy) and clips to the rectangle (in the new origin).
  void Decaler(int dx, int dy);
  void Decouper(const TRect& rect);

  // The painter the calls go to (null for a recording canvas).
  QPainter* Peintre() const { return FPeintre; }

 protected:
  // A canvas with no painter, for a canvas that records calls.
  TCanvas();
  // The painter set to draw with the pen, the brush or the font.
  void AppliquerCrayon() const;
  void AppliquerPinceau() const;
  void AppliquerPolice() const;

 private:
  QPainter* FPeintre = nullptr;
  std::unique_ptr<QPainter> FPeintrePropre;
  QImage* FImage = nullptr;  // the device when it is an image (GetPixel)
  TPoint FPosition;
};

}  // namespace kc::ui
