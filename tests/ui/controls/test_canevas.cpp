// The canvas and the pictures under the controls: exact pixels of filled and
// outlined shapes and of lines, the state stack, the text flags' measures
// (single line, word breaks, vertical centring of single lines only, "&"
// drawn as such, ellipsis), the picture kinds' pixel formats, resizing,
// transparency when drawn and a missing resource.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <string>

#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/TexteDessin.h"

namespace essai_ui_controls_canevas {

using namespace kc;
using namespace kc::ui;

using essai_ui_controls_pixels::ImageBlanche;
constexpr auto Pixel = essai_ui_controls_pixels::CouleurPixel;

// The first column holding a pixel that is not white; -1 when there is none.
int PremiereColonneEncree(const QImage& image) {
  // Columns are the outer loop, so the first hit is the leftmost ink whatever its row. The mask
  // drops the alpha byte, which would otherwise make an opaque white differ from 0xFFFFFF.
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return x;
  return -1;
}

int DerniereLigneEncree(const QImage& image) {
  // Rows are taken from the bottom up, so the first hit is the lowest ink; -1 means a blank image,
  // which callers must rule out before comparing positions.
  for (int y = image.height() - 1; y >= 0; --y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return y;
  return -1;
}

TEST(Canevas, FillRectCoversItsPixelsOnlyAndAClearBrushNothing) {
  QImage image = ImageBlanche(6, 6);
  {
    // The inner block destroys the canvas before the pixels are read, so the painting on the image
    // is over by then. The other tests that read an image directly follow the same pattern.
    TCanvas canevas(image);
    canevas.Brush.Color = 0x0000FF;  // red
    // The right and bottom edges are excluded: columns 1 to 3 and rows 2 to 4 are filled, nine
    // pixels in all.
    canevas.FillRect(Rect(1, 2, 4, 5));
    // The style is set before the colour on purpose: giving a clear brush a new colour must not
    // make it solid again, or the second fill would cover the whole image.
    canevas.Brush.Style = TBrushStyle::bsClear;
    canevas.Brush.Color = 0xFF0000;
    canevas.FillRect(Rect(0, 0, 6, 6));
  }
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool dedans = x >= 1 && x < 4 && y >= 2 && y < 5;
      EXPECT_EQ(Pixel(image, x, y), dedans ? 0x0000FF : 0xFFFFFF) << x << "," << y;
    }
}

TEST(Canevas, RectangleOutlinesItsEdgePixelsAndFillsInside) {
  QImage image = ImageBlanche(7, 7);
  {
    TCanvas canevas(image);
    canevas.Pen.Color = clBlack;
    canevas.Brush.Color = 0x00FF00;
    canevas.Rectangle(1, 1, 6, 5);  // pixels 1..5 across, 1..4 down
  }
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const bool dedans = x >= 1 && x <= 5 && y >= 1 && y <= 4;
      // The outline lies inside the rectangle, on its own outer pixels. As the right and bottom
      // bounds are excluded, the last column is 5 and the last row 4.
      const bool bord = dedans && (x == 1 || x == 5 || y == 1 || y == 4);
      const TColor attendu = !dedans ? 0xFFFFFF : bord ? 0x000000 : 0x00FF00;
      EXPECT_EQ(Pixel(image, x, y), attendu) << x << "," << y;
    }
}

TEST(Canevas, LineToExcludesItsLastPixelAndMovesThePen) {
  struct Cas {
    TPoint De, A;
  };
  // A line to the right, one down, a diagonal and one to the left. The last is there because an
  // end pixel left out by always trimming the right side would pass the first three.
  const Cas cas[] = {{{0, 2}, {5, 2}}, {{2, 0}, {2, 5}}, {{0, 0}, {4, 4}}, {{5, 3}, {1, 3}}};
  for (const auto& c : cas) {
    QImage image = ImageBlanche(7, 7);
    {
      TCanvas canevas(image);
      canevas.MoveTo(c.De.X, c.De.Y);
      canevas.LineTo(c.A.X, c.A.Y);
    }
    // No pen is set here, so this also relies on a new canvas drawing in black.
    EXPECT_EQ(Pixel(image, c.De.X, c.De.Y), clBlack) << c.De.X << "," << c.De.Y;
    EXPECT_EQ(Pixel(image, c.A.X, c.A.Y), clWhite) << "end pixel drawn: " << c.A.X << "," << c.A.Y;
    // The pixel before the end is drawn.
    const int px = c.A.X - (c.A.X > c.De.X) + (c.A.X < c.De.X);
    // Steps back one pixel from the end towards the start, on each axis that moves. From (5, 3) to
    // (1, 3) this gives (2, 3); from (0, 0) to (4, 4) it gives (3, 3).
    const int py = c.A.Y - (c.A.Y > c.De.Y) + (c.A.Y < c.De.Y);
    EXPECT_EQ(Pixel(image, px, py), clBlack) << px << "," << py;
  }
}

TEST(Canevas, PixelsThroughTheOriginAndTheClipOfTheSavedState) {
  QImage image = ImageBlanche(10, 10);
  {
    TCanvas canevas(image);
    canevas.SetPixel(0, 0, 0x123456);
    EXPECT_EQ(canevas.GetPixel(0, 0), 0x123456);
    // Saves the origin and the clip together. Both are changed below, and the pixel set after
    // Restaurer shows that both come back.
    canevas.Sauver();
    canevas.Decaler(3, 4);
    // With the origin moved by (3, 4), this writes the image's pixel (3, 4), so the pixel already
    // set at the image's own (0, 0) keeps its colour.
    canevas.SetPixel(0, 0, 0x0000FF);
    EXPECT_EQ(canevas.GetPixel(0, 0), 0x0000FF);  // read through the same origin
    // The clip is given in the moved coordinates, so it covers columns 3 and 4 and rows 4 and 5 of
    // the image.
    canevas.Decouper(Rect(0, 0, 2, 2));
    canevas.Brush.Color = 0x00FF00;
    canevas.FillRect(Rect(-3, -4, 7, 6));  // the whole image, clipped to 2 x 2 at (3, 4)
    canevas.Restaurer();
    // Had the origin stayed moved, this would land at (12, 13), outside the image; had the clip
    // stayed, nothing would be drawn at (9, 9).
    canevas.SetPixel(9, 9, 0xFF0000);
    // A read outside the image gives -1, which no RGB colour can equal.
    EXPECT_EQ(canevas.GetPixel(20, 20), -1);
  }
  EXPECT_EQ(Pixel(image, 0, 0), 0x123456);
  EXPECT_EQ(Pixel(image, 3, 4), 0x00FF00);
  EXPECT_EQ(Pixel(image, 4, 5), 0x00FF00);
  EXPECT_EQ(Pixel(image, 5, 4), 0xFFFFFF);
  EXPECT_EQ(Pixel(image, 2, 4), 0xFFFFFF);
  EXPECT_EQ(Pixel(image, 9, 9), 0xFF0000);
}

TEST(Canevas, FontSizeInPointsIsWholePixelsAt96Dpi) {
  struct Cas {
    int Taille, Pixels;
  };
  // A positive size is in points, turned into pixels by 96/72 and rounded: 8 gives 10.67, hence
  // 11, and 10 gives 13.33, hence 13. A negative size is already a height in pixels, so -20 gives
  // 20.
  for (const auto& c : {Cas{8, 11}, Cas{9, 12}, Cas{10, 13}, Cas{12, 16}, Cas{-20, 20}}) {
    TFont police;
    police.Size = c.Taille;
    EXPECT_EQ(VersQFont(police).pixelSize(), c.Pixels) << c.Taille;
  }
  TFont grasse;
  grasse.Style = fsBold | fsItalic;
  EXPECT_TRUE(VersQFont(grasse).bold());
  EXPECT_TRUE(VersQFont(grasse).italic());
}

TEST(Canevas, CalcRectMeasuresOneLineOrWrapsAtTheWidth) {
  QImage image = ImageBlanche(300, 200);
  TCanvas canevas(image);
  const std::string texte = "un deux trois quatre cinq six";
  const TSize etendue = canevas.TextExtent(texte);
  // The column further down is 60 wide; a text that fitted in it would not wrap, and the checks on
  // several lines would prove nothing.
  ASSERT_GT(etendue.cx, 60);
  // The rectangle starts one pixel wide and high, so the result must come from the text and not
  // from the size passed in. Only the top left corner, (10, 5), is kept.
  TRect ligne = Rect(10, 5, 11, 6);
  const int hauteur = canevas.DrawText(ligne, texte, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(ligne, Rect(10, 5, 10 + etendue.cx, 5 + etendue.cy));
  EXPECT_EQ(hauteur, etendue.cy);

  // Here the width does count, as the place to wrap, while the height starts at zero and is filled
  // in by the measure.
  TRect colonne = Rect(0, 0, 60, 0);
  const int hauteurColonne = canevas.DrawText(colonne, texte, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GE(hauteurColonne, 3 * etendue.cy);
  EXPECT_EQ(colonne.Height(), hauteurColonne);
  // The right edge may shrink to the widest line but must not go past the width given; the check
  // that follows rules out a collapsed column.
  EXPECT_LE(colonne.Right, 60);
  EXPECT_GT(colonne.Right, 20);

  // An empty text has no height and brings the width of 46 given here down to zero, rather than
  // leaving the rectangle untouched.
  TRect vide = Rect(4, 4, 50, 50);
  EXPECT_EQ(canevas.DrawText(vide, "", DT_CALCRECT), 0);
  EXPECT_EQ(vide.Width(), 0);
}

// A single line shows its line breaks as blanks: measured as drawn.
TEST(Canevas, ASingleLineMeasuresItsBreaksAsItDrawsThem) {
  for (const std::string texte : {"AB\rCD", "AB\nCD", "AB\r\nCD"}) {
    QImage image = ImageBlanche(120, 20);
    QImage attendue = ImageBlanche(120, 20);
    TRect mesure = Rect(0, 0, 1, 1);
    {
      TCanvas canevas(image);
      canevas.ModeFond = TModeFond::Transparent;
      // Measured on the same canvas as the drawing that follows; with DT_CALCRECT nothing is
      // painted, so the image holds the one drawing to compare.
      canevas.DrawText(mesure, texte, DT_CALCRECT | DT_SINGLELINE);
      TRect r = Rect(0, 0, 120, 20);
      canevas.DrawText(r, texte, DT_SINGLELINE);
    }
    std::string blancs = texte;
    // Each character is replaced on its own, so "\r\n" becomes two blanks and not one.
    for (char& c : blancs)
      if (c == '\r' || c == '\n') c = ' ';
    {
      TCanvas canevas(attendue);
      canevas.ModeFond = TModeFond::Transparent;
      EXPECT_EQ(mesure.Width(), canevas.TextWidth(blancs));
      TRect r = Rect(0, 0, 120, 20);
      canevas.DrawText(r, blancs, DT_SINGLELINE);
    }
    EXPECT_EQ(image, attendue);
  }
}

TEST(Canevas, AnAmpersandIsDrawnAsSuch) {
  QImage image = ImageBlanche(10, 10);
  TCanvas canevas(image);
  EXPECT_GT(canevas.TextWidth("&Fichier"), canevas.TextWidth("Fichier"));
  TRect avec = Rect(0, 0, 1, 1);
  TRect sans = Rect(0, 0, 1, 1);
  // Both calls must measure the ampersand: DT_NOPREFIX changes nothing here, since no prefix is
  // interpreted even without the flag.
  canevas.DrawText(avec, "&Fichier", DT_CALCRECT | DT_SINGLELINE);
  canevas.DrawText(sans, "&Fichier", DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(avec, sans);
}

// Vertical centring moves a single line only; a text of several lines stays
// at the top, as the flags define it.
TEST(Canevas, VerticalCentringAppliesToSingleLines) {
  struct Cas {
    uint32_t Drapeaux;
    bool Centre;
  };
  // The field Centre really means "moved down": it is also true for DT_BOTTOM. DT_VCENTER with
  // DT_WORDBREAK is the case to watch, where the flag is given and has no effect even though "Mot"
  // takes a single line.
  for (const auto& c : {Cas{DT_SINGLELINE, false}, Cas{DT_SINGLELINE | DT_VCENTER, true},
                        Cas{DT_VCENTER | DT_WORDBREAK, false}, Cas{DT_SINGLELINE | DT_BOTTOM, true}}) {
    QImage image = ImageBlanche(100, 60);
    {
      TCanvas canevas(image);
      canevas.ModeFond = TModeFond::Transparent;
      TRect r = Rect(0, 0, 100, 60);
      canevas.DrawText(r, "Mot", c.Drapeaux);
    }
    const int bas = DerniereLigneEncree(image);
    // Without ink the row would be -1, and the checks for a text at the top, below 20, would pass
    // on a blank image.
    ASSERT_GE(bas, 0);
    if (c.Centre)
      EXPECT_GT(bas, 25) << c.Drapeaux;
    else
      EXPECT_LT(bas, 20) << c.Drapeaux;
  }
}

TEST(Canevas, HorizontalAlignmentAndEllipsisOfASingleLine) {
  struct Cas {
    uint32_t Drapeaux;
    int MinimumX, MaximumX;
  };
  // The bounds are for the first column with ink in a width of 200, loose enough for fonts to
  // differ. A word 20 pixels wide would start at 90 when centred and at 180 when set to the right.
  for (const auto& c : {Cas{DT_SINGLELINE, 0, 2}, Cas{DT_SINGLELINE | DT_CENTER, 80, 95}, Cas{DT_SINGLELINE | DT_RIGHT, 160, 199}}) {
    QImage image = ImageBlanche(200, 20);
    {
      TCanvas canevas(image);
      canevas.ModeFond = TModeFond::Transparent;
      TRect r = Rect(0, 0, 200, 20);
      canevas.DrawText(r, "Mot", c.Drapeaux);
    }
    const int x = PremiereColonneEncree(image);
    EXPECT_GE(x, c.MinimumX) << c.Drapeaux;
    EXPECT_LE(x, c.MaximumX) << c.Drapeaux;
  }
  // Cut with an ellipsis, the text stays inside its rectangle; without, it is clipped there.
  QImage coupe = ImageBlanche(200, 20);
  {
    TCanvas canevas(coupe);
    canevas.ModeFond = TModeFond::Transparent;
    TRect r = Rect(0, 0, 40, 20);
    // The rectangle is 40 pixels wide on an image of 200, so anything drawn past its right edge
    // would show in the loop below.
    canevas.DrawText(r, "une phrase bien trop longue", DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  for (int x = 40; x < 200; ++x)
    for (int y = 0; y < 20; ++y) ASSERT_EQ(Pixel(coupe, x, y), 0xFFFFFF) << x << "," << y;
}

TEST(Canevas, OpaqueTextFillsItsExtentWithTheBrush) {
  QImage image = ImageBlanche(100, 20);
  {
    TCanvas canevas(image);
    canevas.Brush.Color = 0x00FFFF;
    canevas.Font.Color = clBlack;
    // The background mode is left at its default, which paints the extent of the text with the
    // brush before the letters. The other tests switch to Transparent so that just the letters
    // leave ink.
    canevas.TextOut(2, 2, "Mot");
  }
  // This point lies just inside the corner of the extent, which begins at (2, 2). The next two
  // checks, to the left of it and past the end of the word, show that the fill stops with the
  // text.
  EXPECT_EQ(Pixel(image, 3, 3), 0x00FFFF);
  EXPECT_EQ(Pixel(image, 1, 3), 0xFFFFFF);
  EXPECT_EQ(Pixel(image, 90, 3), 0xFFFFFF);
}

TEST(Graphique, KindsHaveTheirNamesAndPixelFormats) {
  struct Cas {
    const TClasseGraphique* Classe;
    const char* Nom;
    QImage::Format Format;
  };
  const Cas cas[] = {{&ClasseBitmap, "TBitmap", QImage::Format_RGB32},
                     {&ClassePngImage, "TNvPngImage", QImage::Format_ARGB32},
                     {&ClasseIcon, "TIcon", QImage::Format_ARGB32},
                     {&ClasseJPEGImage, "TJPEGImage", QImage::Format_RGB32}};
  for (const auto& c : cas) {
    auto graphique = c.Classe->Creer();
    // A kind is one shared object, recognised by its address, so the picture has to refer back to
    // the very object that made it.
    EXPECT_EQ(&graphique->Classe(), c.Classe);
    EXPECT_STREQ(graphique->Classe().Nom, c.Nom);
    EXPECT_TRUE(graphique->Empty());
    graphique->SetSize(3, 2);
    EXPECT_EQ(graphique->Width(), 3);
    EXPECT_EQ(graphique->Height(), 2);
    // The two kinds with an alpha channel use ARGB32, the other two RGB32, where the fourth byte
    // carries no transparency.
    EXPECT_EQ(graphique->Image().format(), c.Format) << c.Nom;
    // A resource of no such name leaves the picture as it was.
    EXPECT_FALSE(graphique->ChargerRessource("PasDeTelleImage"));
    EXPECT_FALSE(graphique->ChargerRessource(""));
    EXPECT_EQ(graphique->Width(), 3);
  }
}

TEST(Graphique, ScanLineReadsBlueFirstAndResizeKeepsTheTopLeft) {
  TBitmap bitmap(2, 2);
  EXPECT_EQ(bitmap.ScanLine(1)[1], (TypeCouleurRGB{0, 0, 0, 0xFF}));  // black, opaque
  // Writes through the pointer into the picture itself; the two checks below read it back through
  // QImage to prove the order of the bytes, blue first and red third.
  bitmap.ScanLine(0)[1] = TypeCouleurRGB{0x10, 0x20, 0x30, 0};
  EXPECT_EQ(qBlue(bitmap.Image().pixel(1, 0)), 0x10);
  EXPECT_EQ(qRed(bitmap.Image().pixel(1, 0)), 0x30);
  // Grows one way and shrinks the other. The pixel at (1, 0) survives, the new third column is
  // black, and the second row is dropped, so asking for row 1 then gives a null pointer.
  bitmap.SetSize(3, 1);
  EXPECT_EQ(bitmap.ScanLine(0)[1].Bleu, 0x10);
  EXPECT_EQ(bitmap.ScanLine(0)[2].Bleu, 0);
  EXPECT_EQ(bitmap.ScanLine(1), nullptr);  // beyond the last row
}

TEST(Graphique, ATransparentBitmapDrawsNothingOfItsTransparentColour) {
  TBitmap bitmap(2, 1);
  bitmap.ScanLine(0)[0] = TypeCouleurRGB{0xFF, 0x00, 0xFF, 0};  // magenta
  bitmap.ScanLine(0)[1] = TypeCouleurRGB{0x00, 0x00, 0xFF, 0};  // red
  QImage fond = ImageBlanche(2, 1);
  {
    TCanvas canevas(fond);
    canevas.Draw(0, 0, bitmap);
  }
  EXPECT_EQ(Pixel(fond, 0, 0), 0xFF00FF);  // not transparent yet
  // Turns the transparency on without naming a colour: the one left out is magenta, the colour of
  // the left pixel. The same bitmap drawn before this line was fully opaque.
  bitmap.Transparent = true;
  fond = ImageBlanche(2, 1);
  {
    TCanvas canevas(fond);
    canevas.Draw(0, 0, bitmap);
  }
  EXPECT_EQ(Pixel(fond, 0, 0), 0xFFFFFF);
  EXPECT_EQ(Pixel(fond, 1, 0), 0x0000FF);

  // A PNG takes the picture as drawn; a bitmap, the pixels and the transparency.
  TNvPngImage png;
  // The PNG receives the result of the transparency as alpha: 0 for the magenta pixel and 255 for
  // the red one.
  png.Assign(bitmap);
  EXPECT_EQ(qAlpha(png.Image().pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(png.Image().pixel(1, 0)), 255);
  TBitmap copie;
  copie.Assign(bitmap);
  EXPECT_TRUE(copie.Transparent);
  // The copy between bitmaps keeps the magenta itself and the flag. The pixel is rebuilt with a
  // fourth byte of 0 before comparing, because that byte is not part of the colour.
  const TypeCouleurRGB pixel = copie.ScanLine(0)[0];
  EXPECT_EQ((TypeCouleurRGB{pixel.Bleu, pixel.Vert, pixel.Rouge, 0}), (TypeCouleurRGB{0xFF, 0x00, 0xFF, 0}));
}

TEST(Graphique, StretchDrawFillsTheRectangle) {
  TBitmap bitmap(1, 1);
  bitmap.ScanLine(0)[0] = TypeCouleurRGB{0xFF, 0, 0, 0};  // blue
  QImage fond = ImageBlanche(6, 6);
  {
    TCanvas canevas(fond);
    // One pixel is spread over columns 1 to 4 and rows 1 to 3. Each of the 12 must have the exact
    // colour and the border stay white, so no smoothing at the edges is allowed.
    canevas.StretchDraw(Rect(1, 1, 5, 4), bitmap);
  }
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool dedans = x >= 1 && x < 5 && y >= 1 && y < 4;
      EXPECT_EQ(Pixel(fond, x, y), dedans ? 0xFF0000 : 0xFFFFFF) << x << "," << y;
    }
}

}  // namespace essai_ui_controls_canevas
