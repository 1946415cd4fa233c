// The unit converter: its table at 600 dots per inch, its rounding (ties to
// even, held to the range of int), the resolutions it reads from devices,
// the screen and the printer, and the process's current converter.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinterInfo>

#include <cmath>
#include <limits>
#include <memory>

#include "output/impression/ConvertisseurUnitesImp.h"

namespace essai_output_impression_convertisseur_unites {

using namespace kc;

// The constructor takes the printer's resolution first, then the screen's.
constexpr TypeResolutionImp k600{600, 600};
constexpr TypeResolutionImp k96{96, 96};

TEST(ConvertisseurUnitesImp, TableA600PointsParPouce) {
  const TConvertisseurUnitesImp c(k600, k96);
  struct Cas {
    // Two constructors because the conversions return either int32_t pixels or long double
    // lengths. In the braces of the table, turning an int32_t variable into a long double would be
    // a narrowing conversion, which does not compile.
    Cas(const char* n, long double o, long double a) : nom(n), obtenu(o), attendu(a) {}
    Cas(const char* n, int32_t o, long double a) : nom(n), obtenu(o), attendu(a) {}
    const char* nom;
    long double obtenu;
    long double attendu;
  };
  // One inch is 2.54 cm or 72 points: 1 cm is 600 ÷ 2.54 = 236.22, so 236 pixels, and 8 points are
  // 8 × 600 ÷ 72 = 66.67, so 67. Pixels become tenths of a millimetre (600 give 254), but screen
  // pixels become whole millimetres (96 give 25.4). In the last two rows, 15.625 × 96 ÷ 600 is
  // exactly 2.5 and 21.875 × 96 ÷ 600 exactly 3.5, the ties to be sent to the even side.
  const Cas cas[] = {
      {"1 cm en X", c.CentimetresEnPixelsX(1), 236},          // 236.22
      {"2.54 cm en Y", c.CentimetresEnPixelsY(2.54L), 600},
      {"0.5 cm en X", c.CentimetresEnPixelsX(0.5L), 118},     // 118.11
      {"21 cm en Y", c.CentimetresEnPixelsY(21), 4961},       // 4960.63
      {"1 pouce en X", c.InchesEnPixelsX(1), 600},
      {"0.25 pouce en Y", c.InchesEnPixelsY(0.25L), 150},
      {"72 points", c.PicasEnPixelsY(72), 600},
      {"8 points", c.PicasEnPixelsY(8), 67},                  // 66.67
      {"5 points", c.PicasEnPixelsY(5), 42},                  // 41.67
      {"12 points", c.PicasEnPixelsY(12), 100},
      {"600 pixels en dixièmes de mm X", c.PixelsEnMillimetresX(600), 254},
      {"300 pixels en dixièmes de mm Y", c.PixelsEnMillimetresY(300), 127},
      {"1 pixel en dixièmes de mm, non arrondi", c.PixelsEnMillimetresX(1), 254.0L / 600},
      {"210 mm en pixels écran X", c.MillimetresEnPixelsEcranX(210), 794},   // 793.70
      {"297 mm en pixels écran Y", c.MillimetresEnPixelsEcranY(297), 1123},  // 1122.52
      {"96 pixels écran en mm", c.PixelsEcranXEnMillimetres(96), 25.4L},
      {"600 pixels en pixels écran", c.PixelsEnPixelsEcranX(600), 96},
      {"2.5 pixels écran : pair en dessous", c.PixelsEnPixelsEcranX(15.625L), 2},
      {"3.5 pixels écran : pair au-dessus", c.PixelsEnPixelsEcranY(21.875L), 4},
  };
  // The tolerance serves the unrounded lengths, such as 254 ÷ 600; a pixel count that is off by
  // one still fails.
  for (const auto& k : cas) EXPECT_NEAR(static_cast<double>(k.obtenu), static_cast<double>(k.attendu), 1e-9) << k.nom;
}

TEST(ConvertisseurUnitesImp, ArrondiAuPairEtBornes) {
  struct Cas {
    long double valeur;
    int32_t attendu;
  };
  // Ties go to the even neighbour on both sides of zero: 1.5 and 2.5 both give 2. Values out of
  // range, infinity included, stop at the bounds of int32_t, and NaN gives 0.
  const Cas cas[] = {
      {0.5L, 0},  {1.5L, 2},   {2.5L, 2},     {3.49L, 3}, {-0.5L, 0},
      {-1.5L, -2}, {-2.5L, -2}, {-2.51L, -3}, {1e30L, std::numeric_limits<int32_t>::max()},
      {-1e30L, std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<long double>::infinity(), std::numeric_limits<int32_t>::max()},
      {std::nanl(""), 0},
  };
  for (const auto& k : cas) EXPECT_EQ(TConvertisseurUnitesImp::Arrondir(k.valeur), k.attendu) << static_cast<double>(k.valeur);
  // A length far beyond any page gives the bound, not an undefined value.
  const TConvertisseurUnitesImp c(k600, k96);
  // 1e12 cm would be about 2.4e14 pixels, far above the largest int32_t.
  EXPECT_EQ(c.CentimetresEnPixelsX(1e12L), std::numeric_limits<int32_t>::max());
}

TEST(ConvertisseurUnitesImp, ImprimanteAbsenteDonne600) {
  // The machine of the tests must have no printer for this case to mean
  // anything.
  ASSERT_TRUE(QPrinterInfo::availablePrinters().isEmpty())
      << "this machine lists a printer: the case of a machine without one cannot be set up";
  EXPECT_EQ(TConvertisseurUnitesImp::GetPrinterHandle(), nullptr);
  // The printer kind is asked for without a device, so with no printer found the resolution falls
  // back to 600.
  const TConvertisseurUnitesImp c(ghcImprimante);
  EXPECT_EQ(c.PixelsPerInchPrinter(), k600);
  EXPECT_EQ(c.PixelsPerInchScreen(), k96);
}

TEST(ConvertisseurUnitesImp, ResolutionsLuesDesPeripheriques) {
  // The tests' screen is pinned at 96 logical dots per inch.
  ASSERT_EQ(TConvertisseurUnitesImp::PixelsPerInchScreenSysteme(), k96);
  QImage image(10, 10, QImage::Format_RGB32);
  // Qt stores dots per metre as whole numbers: 11811 × 0.0254 = 299.9994 and 5906 × 0.0254 =
  // 150.01, so the converter has to round to find 300 and 150 again.
  image.setDotsPerMeterX(11811);  // 300 dpi
  image.setDotsPerMeterY(5906);   // 150 dpi
  const TypeResolutionImp r300x150{300, 150};
  EXPECT_EQ(TConvertisseurUnitesImp::GetResolution(image), r300x150);
  EXPECT_EQ(TConvertisseurUnitesImp(ghcSpecifique, &image).PixelsPerInchPrinter(), r300x150);
  // A device that is given counts before the system's printer, even for the printer kind.
  EXPECT_EQ(TConvertisseurUnitesImp(ghcImprimante, &image).PixelsPerInchPrinter(), r300x150);
  // For the screen kind, the screen's resolution also serves as the printer's.
  EXPECT_EQ(TConvertisseurUnitesImp(ghcEcran).PixelsPerInchPrinter(), k96);
  // A resolution that cannot be used takes the default of its kind.
  const TConvertisseurUnitesImp nul({0, -3}, {0, 0});
  // Zero and negative values are both refused, for the printer and for the screen.
  EXPECT_EQ(nul.PixelsPerInchPrinter(), k600);
  EXPECT_EQ(nul.PixelsPerInchScreen(), k96);
}

TEST(ConvertisseurUnitesImp, ConvertisseurCourant) {
  // The current converter belongs to the whole process; one left behind by an earlier test would
  // falsify everything below.
  ASSERT_FALSE(ConvertisseurCourantDefini());
  // With none defined, a converter is still returned, at the screen's resolution.
  EXPECT_EQ(ConvertisseurCourant().PixelsPerInchPrinter(), k96);
  {
    TConvertisseurCourantTemporaire temporaire(std::make_unique<TConvertisseurUnitesImp>(k600, k96));
    EXPECT_TRUE(ConvertisseurCourantDefini());
    EXPECT_EQ(ConvertisseurCourant().CentimetresEnPixelsX(1), 236);
    {
      // Temporary converters nest: this one hides the outer one until its block ends, then the 600
      // dpi converter is current again.
      TConvertisseurCourantTemporaire autre(std::make_unique<TConvertisseurUnitesImp>(TypeResolutionImp{300, 300}, k96));
      EXPECT_EQ(ConvertisseurCourant().InchesEnPixelsX(1), 300);
    }
    EXPECT_EQ(ConvertisseurCourant().InchesEnPixelsX(1), 600);
    // Ownership passes to the caller and nothing is current any more, even though temporaire is
    // still alive. Putting the converter back restores the earlier state before temporaire ends.
    auto retire = RetirerConvertisseurCourant();
    ASSERT_NE(retire, nullptr);
    EXPECT_FALSE(ConvertisseurCourantDefini());
    DefinirConvertisseurCourant(std::move(retire));
    EXPECT_EQ(ConvertisseurCourant().InchesEnPixelsX(1), 600);
  }
  EXPECT_FALSE(ConvertisseurCourantDefini());
}

}  // namespace essai_output_impression_convertisseur_unites
