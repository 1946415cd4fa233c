// The canvas drawing helpers, checked on the pixels of images: the text flags
// of each alignment, the symbols and their boxes, the italic measure, the
// single-line text cut at its first CR LF and its maximum height and width,
// the text ending at x, and pictures fitted and placed in a rectangle.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/DessinCanevas.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/TexteDessin.h"

namespace essai_ui_controls_dessin_canevas {

using namespace kc;
using namespace kc::ui;

constexpr TColor Rouge = 0x0000FF;
constexpr TColor Vert = 0x00FF00;
constexpr TColor Bleu = 0xFF0000;
constexpr TColor Jaune = 0x00FFFF;

QRgb Rgb(TColor couleur) { return VersQColor(couleur).rgb(); }

QImage Fond(int largeur, int hauteur) {
  QImage image(largeur, hauteur, QImage::Format_RGB32);
  image.fill(Rgb(clWhite));
  return image;
}

// The smallest rectangle holding every pixel that is not white (empty when none).
TRect Encre(const QImage& image) {
  TRect r{image.width(), image.height(), 0, 0};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != Rgb(clWhite)) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r.Vide() ? TRect{} : r;
}

std::string Texte(const TRect& r) {
  return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " + std::to_string(r.Right) + ", " +
         std::to_string(r.Bottom) + ")";
}

TEST(FormatTexteAligne, FlagsOfEachAlignmentAndLineMode) {
  const uint32_t uneLigne = DT_SINGLELINE | DT_WORD_ELLIPSIS;
  const uint32_t lignes = DT_WORDBREAK | DT_EXPANDTABS | DT_WORD_ELLIPSIS;
  struct TCas {
    int Alignement;
    bool UneLigne;
    uint32_t Attendu;
  };
  const TCas cas[] = {
      {taLeftJustify, true, DT_LEFT | uneLigne},
      {taRightJustify, true, DT_RIGHT | uneLigne},
      {taCenter, true, DT_CENTER | uneLigne},
      {taLeftJustify, false, DT_LEFT | lignes},
      {taRightJustify, false, DT_RIGHT | lignes},
      {taCenter, false, DT_CENTER | lignes},
      // The text ending at x: aligned right in its rectangle.
      {AlignementFinEnX, true, DT_RIGHT | uneLigne},
      {AlignementFinEnX, false, DT_RIGHT | lignes},
      // Masked to 7 bits: 0x81 is the right alignment, 0x80 the left.
      {0x81, true, DT_RIGHT | uneLigne},
      {0x80, false, DT_LEFT | lignes},
      // Beyond the alignments: left, never a read past the table.
      {4, true, DT_LEFT | uneLigne},
      {0x7F, false, DT_LEFT | lignes},
      {-1, true, DT_LEFT | uneLigne},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(::testing::Message() << "alignment " << c.Alignement << (c.UneLigne ? ", one line" : ", lines"));
    EXPECT_EQ(FormatTexteAligne(c.Alignement, c.UneLigne), c.Attendu);
  }
}

TEST(DessinerSymbole, SquareOfSizeEightIsOutlinedAndFilled) {
  QImage image = Fond(20, 20);
  TRect rect;
  {
    TCanvas canevas(image);
    DessinerSymbole(canevas, 5, 4, rect, Vert, Rouge, SymboleCarre, 8);
  }
  EXPECT_EQ(rect, Rect(5, 4, 13, 12));
  EXPECT_EQ(Encre(image), rect) << Texte(Encre(image));
  for (int y = 4; y < 12; ++y)
    for (int x = 5; x < 13; ++x) {
      const bool bord = x == 5 || x == 12 || y == 4 || y == 11;
      ASSERT_EQ(image.pixel(x, y), Rgb(bord ? Rouge : Vert)) << "(" << x << ", " << y << ")";
    }
}

// Each kind's box, and that the drawing fills it exactly.
TEST(DessinerSymbole, EachKindDrawsInItsBox) {
  struct TCas {
    const char* Nom;
    int Genre;
    int Taille;
    TRect Attendu;
  };
  const TCas cas[] = {
      {"square", SymboleCarre, 8, Rect(3, 2, 11, 10)},    {"circle", SymboleRond, 9, Rect(3, 2, 12, 11)},
      {"bar", SymboleBarre, 8, Rect(3, 2, 11, 4)},        {"line", SymboleTrait, 8, Rect(3, 2, 11, 3)},
      {"arrow of 8", SymboleFleche, 8, Rect(3, 2, 12, 11)}, {"arrow of 9", SymboleFleche, 9, Rect(3, 2, 12, 11)},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QImage image = Fond(20, 20);
    TRect rect;
    {
      TCanvas canevas(image);
      DessinerSymbole(canevas, 3, 2, rect, Vert, Rouge, c.Genre, c.Taille);
    }
    EXPECT_EQ(rect, c.Attendu) << Texte(rect);
    EXPECT_EQ(Encre(image), c.Attendu) << Texte(Encre(image));
  }
}

TEST(DessinerSymbole, BarAndLineTakeTheLineColour) {
  QImage image = Fond(20, 20);
  TRect barre;
  TRect trait;
  {
    TCanvas canevas(image);
    DessinerSymbole(canevas, 2, 2, barre, Vert, Rouge, SymboleBarre, 6);
    DessinerSymbole(canevas, 2, 10, trait, Vert, Bleu, SymboleTrait, 6);
  }
  for (int x = 2; x < 8; ++x) {
    EXPECT_EQ(image.pixel(x, 2), Rgb(Rouge)) << x;
    EXPECT_EQ(image.pixel(x, 3), Rgb(Rouge)) << x;
    EXPECT_EQ(image.pixel(x, 10), Rgb(Bleu)) << x;
  }
  EXPECT_EQ(image.pixel(2, 4), Rgb(clWhite));
  EXPECT_EQ(image.pixel(2, 11), Rgb(clWhite));
}

TEST(DessinerSymbole, CircleIsFilledInsideAndLeavesTheCorners) {
  QImage image = Fond(20, 20);
  TRect rect;
  {
    TCanvas canevas(image);
    DessinerSymbole(canevas, 4, 4, rect, Vert, Rouge, SymboleRond, 11);
  }
  EXPECT_EQ(image.pixel(9, 9), Rgb(Vert));
  for (const auto& [x, y] : {std::pair{4, 4}, {14, 4}, {4, 14}, {14, 14}})
    EXPECT_EQ(image.pixel(x, y), Rgb(clWhite)) << "(" << x << ", " << y << ")";
  EXPECT_EQ(image.pixel(9, 4), Rgb(Rouge));
  EXPECT_EQ(image.pixel(4, 9), Rgb(Rouge));
}

// The arrow of an even size is that of the next odd size: its point on the
// middle row, the shape symmetric about it, the shaft narrower than the head.
TEST(DessinerSymbole, ArrowPointsRightFromTheMiddleRow) {
  for (int taille : {8, 9}) {
    SCOPED_TRACE(taille);
    QImage image = Fond(20, 20);
    TRect rect;
    {
      TCanvas canevas(image);
      DessinerSymbole(canevas, 2, 3, rect, Vert, Rouge, SymboleFleche, taille);
    }
    const int x = 2;
    const int y = 3;
    EXPECT_EQ(image.pixel(x + 8, y + 4), Rgb(Rouge)) << "the point";
    EXPECT_EQ(image.pixel(x + 8, y + 3), Rgb(clWhite));
    EXPECT_EQ(image.pixel(x + 4, y), Rgb(Rouge)) << "the head's top";
    EXPECT_EQ(image.pixel(x + 4, y + 8), Rgb(Rouge)) << "the head's bottom";
    EXPECT_EQ(image.pixel(x + 5, y + 4), Rgb(Vert)) << "inside the head";
    EXPECT_EQ(image.pixel(x + 2, y + 4), Rgb(Vert)) << "inside the shaft";
    EXPECT_EQ(image.pixel(x, y + 4), Rgb(Rouge)) << "the shaft's end";
    EXPECT_EQ(image.pixel(x + 1, y + 1), Rgb(clWhite)) << "above the shaft";
    EXPECT_EQ(image.pixel(x + 1, y + 7), Rgb(clWhite)) << "below the shaft";
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 9; ++c)
        ASSERT_EQ(image.pixel(x + c, y + r), image.pixel(x + c, y + 8 - r)) << "rows " << r << " and " << 8 - r;
  }
}

TEST(DessinerSymbole, UnknownKindDrawsNothing) {
  for (int genre : {5, -1, 100}) {
    SCOPED_TRACE(genre);
    QImage image = Fond(20, 20);
    TRect rect = Rect(1, 2, 3, 4);
    {
      TCanvas canevas(image);
      DessinerSymbole(canevas, 3, 3, rect, Vert, Rouge, genre, 8);
    }
    EXPECT_TRUE(rect.Vide()) << Texte(rect);
    EXPECT_TRUE(Encre(image).Vide()) << Texte(Encre(image));
  }
}

TEST(DessinerSymbole, PenAndBrushAreKept) {
  for (int genre : {SymboleCarre, SymboleRond, SymboleBarre, SymboleTrait, SymboleFleche, 7}) {
    SCOPED_TRACE(genre);
    QImage image = Fond(20, 20);
    TCanvas canevas(image);
    canevas.Pen.Color = Jaune;
    canevas.Pen.Style = TPenStyle::psDash;
    canevas.Brush.Color = Bleu;
    canevas.Brush.Style = TBrushStyle::bsClear;
    const TPen crayon = canevas.Pen;
    const TBrush pinceau = canevas.Brush;
    TRect rect;
    DessinerSymbole(canevas, 3, 3, rect, Vert, Rouge, genre, 8);
    EXPECT_EQ(canevas.Pen, crayon);
    EXPECT_EQ(canevas.Brush, pinceau);
  }
}

// DessinerForme leaves its solid pen and brush: the caller's outline and fill.
TEST(DessinerForme, DrawsTheCanvasShapeInItsBox) {
  QImage image = Fond(20, 20);
  TRect rect;
  TPen crayon;
  TBrush pinceau;
  {
    TCanvas canevas(image);
    canevas.Pen.Style = TPenStyle::psClear;
    canevas.Brush.Style = TBrushStyle::bsClear;
    DessinerForme(canevas, 2, 3, rect, Vert, Rouge, &TCanvas::Rectangle, 5, 10);
    crayon = canevas.Pen;
    pinceau = canevas.Brush;
  }
  EXPECT_EQ(rect, Rect(2, 3, 12, 8));
  EXPECT_EQ(Encre(image), rect);
  EXPECT_EQ(image.pixel(2, 3), Rgb(Rouge));
  EXPECT_EQ(image.pixel(5, 5), Rgb(Vert));
  EXPECT_EQ(crayon, (TPen{Rouge, TPenStyle::psSolid, 1}));
  EXPECT_EQ(pinceau, (TBrush{Vert, TBrushStyle::bsSolid}));
}

// Upright and italic advances are the same in this font: the italic
// rectangle is wider by the space alone.
TEST(MesurerTexte, ItalicWithNoWidthIsOneSpaceWider) {
  for (bool uneLigne : {true, false}) {
    SCOPED_TRACE(uneLigne ? "one line" : "lines");
    QImage image = Fond(300, 60);
    TCanvas canevas(image);
    TRect droit;
    TRect penche;
    MesurerTexte(canevas, 10, 5, droit, uneLigne, 0, taLeftJustify, "Texte penché", 0);
    const int espace = canevas.TextWidth(" ");
    ASSERT_GT(espace, 0);
    EXPECT_EQ(droit.Left, 10);
    EXPECT_EQ(droit.Top, 5);
    EXPECT_EQ(droit.Width(), canevas.TextWidth("Texte penché"));
    EXPECT_GE(droit.Height(), HauteurLigneTexte(canevas).cy);
    MesurerTexte(canevas, 10, 5, penche, uneLigne, fsItalic, taLeftJustify, "Texte penché", 0);
    EXPECT_EQ(canevas.Font.Style, fsItalic);
    ASSERT_EQ(canevas.TextWidth("Texte penché"), droit.Width()) << "italic advances differ from upright ones";
    EXPECT_EQ(penche, Rect(10, 5, droit.Right + espace, droit.Bottom)) << Texte(penche) << " upright " << Texte(droit);
    // A width given: no space added.
    MesurerTexte(canevas, 10, 5, penche, uneLigne, fsItalic, taLeftJustify, "Texte penché", droit.Width());
    EXPECT_EQ(penche, droit) << Texte(penche);
  }
}

TEST(MesurerTexte, GivenWidthWrapsTheLines) {
  QImage image = Fond(300, 100);
  TCanvas canevas(image);
  const int ligne = HauteurLigneTexte(canevas).cy;
  TRect rect;
  MesurerTexte(canevas, 4, 6, rect, false, 0, taLeftJustify, "un deux trois quatre cinq six", 50);
  EXPECT_EQ(rect.Left, 4);
  EXPECT_EQ(rect.Top, 6);
  EXPECT_LE(rect.Width(), 50);
  EXPECT_GE(rect.Height(), 3 * ligne) << Texte(rect);
  // On one line the width given does not wrap: the rectangle takes the text's.
  MesurerTexte(canevas, 4, 6, rect, true, 0, taLeftJustify, "un deux trois quatre cinq six", 50);
  EXPECT_EQ(rect.Width(), canevas.TextWidth("un deux trois quatre cinq six"));
  EXPECT_GE(rect.Height(), ligne);
  EXPECT_LT(rect.Height(), 2 * ligne);
}

// The rectangle of a text drawn with maxima: each side is the measured one
// unless a maximum (not 0) is smaller; the ink stays inside it.
TEST(DessinerTexte, MaximumHeightAndWidth) {
  const std::string texte = "Bonjour";
  TRect mesure;
  {
    QImage image = Fond(10, 10);
    TCanvas canevas(image);
    MesurerTexte(canevas, 0, 0, mesure, true, 0, taLeftJustify, texte, 0);
    ASSERT_EQ(mesure.Width(), canevas.TextWidth(texte));
    ASSERT_GE(mesure.Height(), HauteurLigneTexte(canevas).cy);
  }
  const int l = mesure.Width();
  const int h = mesure.Height();
  ASSERT_GT(l, 20);
  struct TCas {
    const char* Nom;
    int HauteurMax;
    int LargeurMax;
    TSize Attendu;
  };
  const TCas cas[] = {
      {"no maxima", 0, 0, {l, h}},
      {"lower height", h - 4, 0, {l, h - 4}},
      {"higher height", h + 20, 0, {l, h}},
      {"narrower", 0, l - 10, {l - 10, h}},
      {"wider", 0, l + 30, {l, h}},
      {"both lower", h - 2, l - 5, {l - 5, h - 2}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QImage image = Fond(200, 40);
    TRect rect;
    {
      TCanvas canevas(image);
      DessinerTexte(canevas, 20, 8, rect, true, 0, taLeftJustify, texte, c.HauteurMax, c.LargeurMax);
    }
    EXPECT_EQ(rect, Rect(20, 8, 20 + c.Attendu.cx, 8 + c.Attendu.cy)) << Texte(rect);
    const TRect encre = Encre(image);
    ASSERT_FALSE(encre.Vide());
    EXPECT_GE(encre.Left, rect.Left) << Texte(encre);
    EXPECT_LE(encre.Right, rect.Right) << Texte(encre);
    EXPECT_GE(encre.Top, rect.Top) << Texte(encre);
    EXPECT_LE(encre.Bottom, rect.Bottom) << Texte(encre);
  }
}

TEST(DessinerTexte, FourthAlignmentEndsAtX) {
  for (bool uneLigne : {true, false}) {
    SCOPED_TRACE(uneLigne ? "one line" : "lines");
    QImage image = Fond(200, 40);
    TRect rect;
    int largeur = 0;
    {
      TCanvas canevas(image);
      largeur = canevas.TextWidth("Fin en x");
      DessinerTexteSansHauteur(canevas, 150, 10, rect, uneLigne, 0, AlignementFinEnX, "Fin en x", 0);
    }
    EXPECT_EQ(rect.Right, 150);
    EXPECT_EQ(rect.Left, 150 - largeur);
    const TRect encre = Encre(image);
    ASSERT_FALSE(encre.Vide());
    EXPECT_LE(encre.Right, 150) << Texte(encre);
    EXPECT_GT(encre.Right, 150 - 4) << Texte(encre);
    EXPECT_GE(encre.Left, 150 - largeur) << Texte(encre);
  }
}

// Two lines of different widths: the short one shows the alignment within
// the rectangle measured on the long one.
TEST(DessinerTexte, AlignmentOfTheLinesInTheRectangle) {
  struct TCas {
    const char* Nom;
    int Alignement;
  };
  const TCas cas[] = {{"left", taLeftJustify}, {"right", taRightJustify}, {"centred", taCenter}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QImage image = Fond(200, 60);
    TRect rect;
    int ligne = 0;
    {
      TCanvas canevas(image);
      ligne = HauteurLigneTexte(canevas).cy;
      DessinerTexteSansHauteur(canevas, 20, 4, rect, false, 0, c.Alignement, "Une longue ligne\r\nfin", 0);
    }
    ASSERT_GE(rect.Height(), 2 * ligne) << Texte(rect);
    const TRect fin = Encre(image.copy(0, 4 + ligne, image.width(), image.height() - 4 - ligne));
    ASSERT_FALSE(fin.Vide());
    const int avant = fin.Left - rect.Left;
    const int apres = rect.Right - fin.Right;
    switch (c.Alignement) {
      case taLeftJustify:
        EXPECT_LE(avant, 2) << Texte(fin);
        break;
      case taRightJustify:
        EXPECT_LE(apres, 2) << Texte(fin);
        break;
      default:
        EXPECT_LE(std::abs(avant - apres), 3) << Texte(fin);
        break;
    }
    EXPECT_GT(avant + apres, 20) << Texte(fin);
  }
}

// On one line the text stops at its first CR LF; a CR or an LF alone does
// not cut it, nor does a CR LF when line breaks are allowed.
TEST(DessinerTexte, OneLineStopsAtTheFirstCrLf) {
  const auto dessiner = [](const std::string& texte, bool uneLigne) {
    QImage image = Fond(200, 60);
    {
      TCanvas canevas(image);
      TRect rect;
      DessinerTexte(canevas, 5, 5, rect, uneLigne, 0, taLeftJustify, texte, 0, 0);
    }
    return image;
  };
  struct TCas {
    const char* Texte;
    const char* CommeTexte;  // the same pixels as this text drawn on one line
  };
  const TCas coupes[] = {
      {"AB\r\nCD", "AB"},
      {"AB\r\nCD\r\nEF", "AB"},
      {"\r\nCD", ""},
  };
  for (const TCas& c : coupes) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.Texte)));
    const QImage attendue = dessiner(c.CommeTexte, true);
    const QImage obtenue = dessiner(c.Texte, true);
    EXPECT_TRUE(obtenue == attendue) << Texte(Encre(obtenue)) << " expected " << Texte(Encre(attendue));
  }
  // Not cut: ink beyond "AB"'s.
  const int finAB = Encre(dessiner("AB", true)).Right;
  for (const char* texte : {"AB\rCD", "AB\nCD", "AB\n\rCD"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(texte)));
    EXPECT_GT(Encre(dessiner(texte, true)).Right, finAB + 4);
  }
  // With line breaks allowed both lines are drawn: ink on a second line.
  QImage deux = dessiner("AB\r\nCD", false);
  int ligne = 0;
  {
    QImage image = Fond(10, 10);
    TCanvas canevas(image);
    ligne = HauteurLigneTexte(canevas).cy;
  }
  EXPECT_GT(Encre(deux).Bottom, 5 + ligne) << Texte(Encre(deux));
}

struct TPlacement {
  const char* Nom;
  int LargeurImage;
  int HauteurImage;
  TRect Rect;
  int Vertical;
  int Horizontal;
  TRect Attendu;
};

// The picture filled with one colour, a marker in its top-left pixel.
std::unique_ptr<TBitmap> Image(int largeur, int hauteur) {
  auto image = std::make_unique<TBitmap>(largeur, hauteur);
  image->Image().fill(Rgb(Bleu));
  image->Image().setPixel(0, 0, Rgb(Rouge));
  return image;
}

// The case's picture fitted into an 80 x 80 white image: the used rectangle
// is the expected one and the picture covers it exactly.
QImage Ajuster(const TPlacement& c) {
  const auto image = Image(c.LargeurImage, c.HauteurImage);
  QImage ecran = Fond(80, 80);
  TRect utilise;
  {
    TCanvas canevas(ecran);
    DessinerImageAjustee(canevas, c.Rect, image.get(), utilise, c.Vertical, c.Horizontal);
  }
  EXPECT_EQ(utilise, c.Attendu) << Texte(utilise);
  EXPECT_EQ(Encre(ecran), c.Attendu) << Texte(Encre(ecran));
  return ecran;
}

TEST(DessinerImageAjustee, ScaledDownKeepingProportionsAndPlaced) {
  const TPlacement cas[] = {
      // 200 x 100 into 50 x 50 centred both ways: 50 x 25, 12 below the top.
      {"example", 200, 100, Rect(10, 20, 60, 70), 2, 2, Rect(10, 32, 60, 57)},
      // Wide picture: 100 x 40 gives 50 x 20; vertical placements.
      {"top", 100, 40, Rect(0, 0, 50, 50), 0, 2, Rect(0, 0, 50, 20)},
      {"bottom", 100, 40, Rect(0, 0, 50, 50), 1, 2, Rect(0, 30, 50, 50)},
      {"middle", 100, 40, Rect(0, 0, 50, 50), 2, 0, Rect(0, 15, 50, 35)},
      // Tall picture: 40 x 100 gives 20 x 50; horizontal placements.
      {"left", 40, 100, Rect(5, 0, 55, 50), 2, 0, Rect(5, 0, 25, 50)},
      {"right", 40, 100, Rect(5, 0, 55, 50), 2, 1, Rect(35, 0, 55, 50)},
      {"centre", 40, 100, Rect(5, 0, 55, 50), 0, 2, Rect(20, 0, 40, 50)},
      // An odd margin is halved towards zero.
      {"odd margin", 40, 100, Rect(0, 0, 51, 50), 0, 2, Rect(15, 0, 35, 50)},
      // Rounded to the nearest: 75 * 50 / 200 = 18.75; halves to even: 50 * 25 / 100 = 12.5.
      {"rounded", 200, 75, Rect(0, 0, 50, 50), 0, 0, Rect(0, 0, 50, 19)},
      {"half", 100, 50, Rect(0, 0, 25, 50), 0, 0, Rect(0, 0, 25, 12)},
      // Fitted to the width, then to the height: 120 x 100 gives 60 x 50, then 36 x 30.
      {"both", 120, 100, Rect(0, 0, 60, 30), 0, 0, Rect(0, 0, 36, 30)},
  };
  for (const TPlacement& c : cas) {
    SCOPED_TRACE(c.Nom);
    const QImage ecran = Ajuster(c);
    // Stretched into the used rectangle: the picture's blue, its marker shrunk away.
    EXPECT_EQ(ecran.pixel(c.Attendu.Right - 1, c.Attendu.Bottom - 1), Rgb(Bleu));
  }
}

TEST(DessinerImageAjustee, SmallerPictureDrawnUnscaledAtTheUsedCorner) {
  const TPlacement cas[] = {
      {"top left", 10, 6, Rect(20, 10, 70, 60), 0, 0, Rect(20, 10, 30, 16)},
      {"bottom right", 10, 6, Rect(20, 10, 70, 60), 1, 1, Rect(60, 54, 70, 60)},
      {"centred", 10, 6, Rect(20, 10, 70, 60), 2, 2, Rect(40, 32, 50, 38)},
      {"bottom left", 10, 6, Rect(20, 10, 70, 60), 1, 0, Rect(20, 54, 30, 60)},
      {"top right", 10, 6, Rect(20, 10, 70, 60), 0, 1, Rect(60, 10, 70, 16)},
      {"exact room", 10, 6, Rect(3, 4, 13, 10), 2, 2, Rect(3, 4, 13, 10)},
  };
  for (const TPlacement& c : cas) {
    SCOPED_TRACE(c.Nom);
    const QImage ecran = Ajuster(c);
    // At its size: the marker in the corner's single pixel, blue next to it.
    EXPECT_EQ(ecran.pixel(c.Attendu.Left, c.Attendu.Top), Rgb(Rouge));
    EXPECT_EQ(ecran.pixel(c.Attendu.Left + 1, c.Attendu.Top), Rgb(Bleu));
    EXPECT_EQ(ecran.pixel(c.Attendu.Left, c.Attendu.Top + 1), Rgb(Bleu));
  }
}

TEST(DessinerImageAjustee, NothingToDrawGivesAnEmptyRectangle) {
  const auto image = Image(10, 6);
  const TBitmap vide;
  struct TCas {
    const char* Nom;
    const TGraphic* Image;
    TRect Rect;
  };
  const TCas cas[] = {
      {"no picture", nullptr, Rect(0, 0, 50, 50)},
      {"empty picture", &vide, Rect(0, 0, 50, 50)},
      {"no width", image.get(), Rect(10, 0, 10, 50)},
      {"no height", image.get(), Rect(0, 10, 50, 10)},
      {"reversed", image.get(), Rect(30, 30, 10, 10)},
  };
  ASSERT_TRUE(vide.Empty());
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QImage ecran = Fond(60, 60);
    TRect utilise = Rect(1, 1, 5, 5);
    {
      TCanvas canevas(ecran);
      DessinerImageAjustee(canevas, c.Rect, c.Image, utilise, 2, 2);
    }
    EXPECT_TRUE(utilise.Vide()) << Texte(utilise);
    EXPECT_TRUE(Encre(ecran).Vide()) << Texte(Encre(ecran));
  }
}

// Every symbol at a few sizes, as a picture to look at.
TEST(DessinerSymbole, PictureOfTheSymbols) {
  QImage image = Fond(96, 64);
  {
    TCanvas canevas(image);
    int y = 2;
    for (int taille : {5, 8, 9, 12, 15}) {
      int x = 2;
      for (int genre = SymboleCarre; genre <= SymboleFleche; ++genre) {
        TRect rect;
        DessinerSymbole(canevas, x, y, rect, Jaune, Bleu, genre, taille);
        x += 19;
      }
      y += taille + 2;
    }
  }
  EXPECT_TRUE(kc::essai::ui::ResembleReference(image, "dessin_canevas_symboles"));
}

TEST(DessinerRectangleFocus, EveryOtherPixelOfTheOutlineOnly) {
  // Even and odd corners and sizes, a one-pixel-high rectangle.
  for (const TRect& r : {Rect(2, 2, 12, 8), Rect(3, 2, 10, 9), Rect(1, 4, 15, 5), Rect(0, 0, 16, 12)}) {
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      TCanvas canevas(image);
      DessinerRectangleFocus(canevas, r, 0x0000FF);
    }
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool bord = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom &&
                          (x == r.Left || x == r.Right - 1 || y == r.Top || y == r.Bottom - 1);
        const QRgb attendu = bord && (x + y) % 2 == 0 ? qRgb(255, 0, 0) : qRgb(255, 255, 255);
        ASSERT_EQ(image.pixel(x, y), attendu) << x << "," << y << " in " << r.Left << "," << r.Top;
      }
  }
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TCanvas canevas(image);
    DessinerRectangleFocus(canevas, Rect(2, 2, 2, 4));
  }
  EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
}

}  // namespace essai_ui_controls_dessin_canevas
