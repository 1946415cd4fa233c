// The bridges between the planning's pictures and colours and Qt's: a
// picture decoded by the picture layer and by Qt gives the same pixels, a
// picture's pixels are shared without a copy, a 32-bit scan line reads blue
// first, magenta becomes transparent; colour values and system colours
// (the application palette among them) map to Qt's colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPalette>

#include <string>
#include <string_view>
#include <vector>

#include "core/base/UtilitairesCouleur.h"
#include "model/Couleur.h"
#include "platform/Image.h"
#include "platform/Images.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/base/CouleursQt.h"
#include "ui/base/ImagesQt.h"

namespace essai_ui_ponts {

using namespace kc;
using namespace kc::ui;
using platform::TFormatImage;
using platform::TImageRGB;

// 7 x 5 pixels of distinct colours, magenta in a corner: a width whose rows
// are not a multiple of 4 bytes in 24 bits.
TImageRGB Echantillon() {
  // Red-like steps of 36 and 60 stay within a byte (6 * 36 = 216, 4 * 60 = 240), so the first two
  // bytes alone tell any two pixels apart. The 35 colours also fit a GIF palette of 256, which
  // keeps that format lossless here.
  TImageRGB image;
  image.Largeur = 7;
  image.Hauteur = 5;
  for (int y = 0; y < image.Hauteur; ++y)
    for (int x = 0; x < image.Largeur; ++x) {
      // Only the top left pixel is magenta; the transparency test relies on no other pixel having
      // that colour.
      const bool magenta = x == 0 && y == 0;
      image.Pixels.push_back(magenta ? 0xFF : uint8_t(x * 36));
      image.Pixels.push_back(magenta ? 0x00 : uint8_t(y * 60));
      image.Pixels.push_back(magenta ? 0xFF : uint8_t(255 - x * 20 - y * 10));
    }
  return image;
}

// Brings any stored format, a GIF's indexed one included, to one 0xRRGGBB value per pixel, row by
// row from the top. The mask drops the alpha byte, so pictures that differ only in alpha compare
// equal.
std::vector<uint32_t> PixelsRgb(const QImage& image) {
  std::vector<uint32_t> pixels;
  const QImage i = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < i.height(); ++y)
    for (int x = 0; x < i.width(); ++x) pixels.push_back(i.pixel(x, y) & 0xFFFFFFu);
  return pixels;
}

TEST(PontImages, PictureDecodedHereAndByQtGivesTheSamePixels) {
  const TImageRGB source = Echantillon();
  // Each case pairs an encoder with the decoder of the same format; Nom serves both as the trace
  // label and as the format name given to Qt's reader.
  struct TCas {
    const char* Nom;
    TFormatImage Format;
    bool (*Encoder)(const TImageRGB&, std::vector<uint8_t>&);
    bool (*Decoder)(const uint8_t*, size_t, TImageRGB&);
  };
  const TCas cas[] = {
      {"PNG", TFormatImage::Png, platform::EncoderPNG, platform::DecoderPNG},
      {"BMP", TFormatImage::Bitmap, platform::EncoderBMP, platform::DecoderBMP},
      {"GIF", TFormatImage::Gif, platform::EncoderGIF, platform::DecoderGIF},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<uint8_t> octets;
    ASSERT_TRUE(c.Encoder(source, octets));
    TImageRGB decodee;
    ASSERT_TRUE(c.Decoder(octets.data(), octets.size(), decodee));
    // Naming the format makes Qt read the bytes as that format rather than guess it from their
    // content.
    const QImage parQt = QImage::fromData(octets.data(), int(octets.size()), c.Nom);
    ASSERT_FALSE(parQt.isNull()) << "Qt cannot read " << c.Nom;
    const QImage ici = VersQImage(decodee);
    ASSERT_EQ(ici.format(), QImage::Format_RGB32);
    ASSERT_EQ(ici.size(), parQt.size());
    EXPECT_EQ(PixelsRgb(ici), PixelsRgb(parQt));
    // The photo object of the same bytes: its pixels shared, not copied.
    platform::TImage photo(c.Format);
    photo.ChargerDepuisOctets(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
    // The photo is declared before this picture and so outlives it, which matters while both use
    // the same pixel memory. constBits is read below because bits() may detach the QImage into a
    // copy of its own, with another address.
    const QImage partagee = VersQImage(photo);
    EXPECT_EQ(static_cast<const void*>(partagee.constBits()), static_cast<const void*>(photo.Pixels().data()));
    EXPECT_EQ(PixelsRgb(partagee), PixelsRgb(parQt));
    // And back.
    const TImageRGB retour = VersImageRGB(parQt);
    EXPECT_EQ(retour.Largeur, decodee.Largeur);
    EXPECT_EQ(retour.Hauteur, decodee.Hauteur);
    EXPECT_EQ(retour.Pixels, decodee.Pixels);
  }
}

TEST(PontImages, QImageSetsAPhotosPixels) {
  QImage image(3, 2, QImage::Format_ARGB32);
  // The fill has alpha 0 on purpose: the photo is expected to hold 0xFF102030, the same colour
  // made opaque, and not 0x00102030.
  image.fill(qRgba(0x10, 0x20, 0x30, 0x00));
  image.setPixel(2, 1, qRgba(0xAA, 0xBB, 0xCC, 0xFF));
  platform::TImage photo(TFormatImage::Png);
  VersImage(image, photo);
  ASSERT_EQ(photo.Largeur(), 3u);
  ASSERT_EQ(photo.Hauteur(), 2u);
  EXPECT_EQ(photo.Pixels()[0], 0xFF102030u);
  // Pixels lie row by row without gaps, so (2, 1) in a picture 3 wide is index 1 * 3 + 2 = 5, the
  // last of the six.
  EXPECT_EQ(photo.Pixels()[5], 0xFFAABBCCu);
  // A count of pixels that is not the size leaves the photo as it was.
  EXPECT_THROW(photo.DefinirPixels(2, 2, std::vector<uint32_t>(3)), platform::EImageInvalide);
  EXPECT_EQ(photo.Largeur(), 3u);
}

TEST(PontImages, A32BitScanLineReadsBlueFirstAndIsWrittenInPlace) {
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
    // The tests on one row of equal pixels show the channel order; the write to a single pixel
    // further down shows that an element of the line spans exactly one 32-bit pixel.
    QImage image(4, 2, format);
    image.fill(qRgb(0x11, 0x22, 0x33));
    TypeCouleurRGB* ligne = LignePixels(image, 1);
    ASSERT_NE(ligne, nullptr);
    EXPECT_EQ(ligne[3].Bleu, 0x33);
    EXPECT_EQ(ligne[3].Vert, 0x22);
    EXPECT_EQ(ligne[3].Rouge, 0x11);
    EXPECT_EQ(static_cast<const void*>(ligne), static_cast<const void*>(image.constScanLine(1)));
    // Recolouring on the line is what Qt draws.
    ligne[2] = TUtilitairesCouleur::GetRGB(0x00C0FFEE);
    // A colour value keeps red in its low byte, so 0x00C0FFEE is red EE, green FF, blue C0; Qt
    // keeps red in the high byte and reads the same pixel as 0xEEFFC0.
    EXPECT_EQ(image.pixel(2, 1) & 0xFFFFFFu, 0xEEFFC0u);
  }
  // This format has three bytes per pixel, which a four-byte element cannot walk. The answer is
  // then a null pointer, so callers must test it before indexing.
  QImage autre(4, 2, QImage::Format_RGB888);
  EXPECT_EQ(LignePixels(autre, 0), nullptr);
}

TEST(PontImages, MagentaBecomesTransparentWhenDrawn) {
  // VersQImage gives an RGB32 picture, which has no usable alpha; the format check below shows
  // that the result has moved to ARGB32, without which no pixel could be transparent.
  const QImage image = AvecTransparence(VersQImage(Echantillon()));
  ASSERT_EQ(image.format(), QImage::Format_ARGB32);
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (x || y) EXPECT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
}

TEST(PontCouleurs, ColourValuesAndSystemColours) {
  struct TCas {
    TColor Couleur;
    int Rouge, Vert, Bleu;
  };
  // Plain values read as 0x00BBGGRR: 0x00123456 is blue 12, green 34, red 56. The system colours
  // must resolve to the fixed values listed, whatever the desktop's theme.
  const TCas cas[] = {
      {0x00123456, 0x56, 0x34, 0x12},
      {0x000000FF, 0xFF, 0, 0},
      {0x00FF0000, 0, 0, 0xFF},
      {clBtnFace, 240, 240, 240},
      {clBtnShadow, 160, 160, 160},
      {clHighlight, 0, 120, 215},
      {clWindow, 255, 255, 255},
  };
  for (const TCas& c : cas) {
    const QColor q = VersQColor(c.Couleur);
    EXPECT_EQ(q.red(), c.Rouge) << std::hex << c.Couleur;
    EXPECT_EQ(q.green(), c.Vert) << std::hex << c.Couleur;
    EXPECT_EQ(q.blue(), c.Bleu) << std::hex << c.Couleur;
    EXPECT_EQ(q.alpha(), 255);
    // The way back yields a plain colour value, never the system colour's own constant, hence the
    // comparison with ColorToRGB.
    EXPECT_EQ(VersTColor(q), ColorToRGB(c.Couleur));
  }
  // Alpha has no place in a colour value: the half-transparent 0x80 is dropped, not blended into
  // the channels.
  EXPECT_EQ(VersTColor(QColor(0x56, 0x34, 0x12, 0x80)), 0x00123456);
}

TEST(ApplicationGraphique, PaletteComesFromTheFixedSystemColours) {
  // Reads the palette of the application object that the test program's main creates before it
  // runs the tests.
  const QPalette palette = QApplication::palette();
  const struct {
    QPalette::ColorRole Role;
    TColor Couleur;
  } roles[] = {
      {QPalette::Button, clBtnFace},          {QPalette::Dark, clBtnShadow},
      {QPalette::Highlight, clHighlight},     {QPalette::HighlightedText, clHighlightText},
      {QPalette::Base, clWindow},
  };
  // The three groups must agree, so a disabled widget gets the same colours for these roles as an
  // active one.
  for (const auto& r : roles)
    for (QPalette::ColorGroup groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      EXPECT_EQ(palette.color(groupe, r.Role), VersQColor(r.Couleur)) << int(r.Role) << " " << int(groupe);
}

TEST(ApplicationGraphique, OneObjectOnlyAndFontsAt96Dpi) {
  ASSERT_TRUE(ApplicationGraphiqueCreee());
  // The name is a writable array and the list ends with a null pointer, as for a real main; the
  // call must throw because the application object already exists.
  int argc = 1;
  char nom[] = "essai";
  char* argv[] = {nom, nullptr};
  EXPECT_THROW(CreerApplicationGraphique(argc, argv), std::logic_error);
  // 8 points * 96 / 72 = 10.67 pixels, rounded to 11. QFontInfo describes the font actually
  // matched, which need not be Arial itself.
  QFont arial(QStringLiteral("Arial"), 8);
  EXPECT_EQ(QFontInfo(arial).pixelSize(), 11);  // 8 points at 96 DPI
}

}  // namespace essai_ui_ponts
