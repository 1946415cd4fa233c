/*
 * Checks that pictures of several formats become readable JPEGs of the same dimensions, that a
 * JPEG given as input keeps its bytes, and that unusable input gives no image. The pictures are
 * generated in memory, loaded according to their extension, and the result is decoded again by
 * Djpeg, so that the pixels are checked and not just the announced size. The failure cases are
 * made by cutting sound pictures short, by overwriting header fields, or by pairing sound bytes
 * with the wrong extension.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/stream/ImagesJPEG.h"
#include "core/stream/Stream.h"
#include "platform/Images.h"
#include "tests/core/stream/DjpegEssai.h"
#include "tests/core/stream/ImagesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_stream_images_jpeg {

using namespace kc;
using namespace essai_images;

namespace {

// JPEG is lossy, so each channel may be off by 40. The colours compared have to be further apart
// than that in some channel for the check to tell them apart.
void ExpectProche(TRGB lu, TRGB attendu) {
  EXPECT_NEAR(lu.R, attendu.R, 40);
  EXPECT_NEAR(lu.G, attendu.G, 40);
  EXPECT_NEAR(lu.B, attendu.B, 40);
}

constexpr int kLargeur = 48, kHauteur = 24;

struct CasImage {
  const char* Nom;
  std::vector<uint8_t> Octets;
  const char* Extension;
  TRGB Droite;  // the colour of the right half once decoded
};

// Droite is white for the transparent pictures because JPEG has no transparency and a background
// has to take its place. The entry with ".BMP" checks that the case of the extension does not
// matter.
std::vector<CasImage> Images() {
  return {
      {"BMP 1 bit", BMP(kLargeur, kHauteur, 1), ".bmp", kBleu},
      {"BMP 4 bits", BMP(kLargeur, kHauteur, 4), ".bmp", kBleu},
      {"BMP 8 bits", BMP(kLargeur, kHauteur, 8), ".bmp", kBleu},
      {"BMP 8 bits RLE", BMP(kLargeur, kHauteur, 8, TypeEnteteBMP::Info, true), ".bmp", kBleu},
      {"BMP 16 bits", BMP(kLargeur, kHauteur, 16), ".bmp", kBleu},
      {"BMP 24 bits", BMP(kLargeur, kHauteur, 24), ".BMP", kBleu},
      {"BMP 24 bits en-tête court", BMP(kLargeur, kHauteur, 24, TypeEnteteBMP::Core), ".bmp", kBleu},
      {"BMP 32 bits", BMP(kLargeur, kHauteur, 32), ".bmp", kBleu},
      {"BMP 32 bits V5 à champs", BMP(kLargeur, kHauteur, 32, TypeEnteteBMP::V5), ".bmp", kBleu},
      {"PNG transparent", PNGTransparent(kLargeur, kHauteur), ".png", kBlanc},
      {"GIF transparent", GIF(kLargeur, kHauteur), ".gif", kBlanc},
  };
}

TEST(ImagesJPEG, ChaqueGenreDevientUnJPEGLisibleASaTaille) {
  for (const CasImage& c : Images()) {
    SCOPED_TRACE(c.Nom);
    TMemoryStream flux(c.Octets.data(), c.Octets.size());
    // Starts at -1 so that a size left unset would show.
    int64_t taille = -1;
    std::unique_ptr<TJPEGImage> image = ChargerImageSelonExtension(flux, c.Extension, taille, 90);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Largeur(), kLargeur);
    EXPECT_EQ(image->Hauteur(), kHauteur);
    EXPECT_EQ(image->Qualite(), 90);
    EXPECT_EQ(taille, static_cast<int64_t>(image->Octets().size()));
    const TDecodageDjpeg d = Djpeg(image->Octets());
    EXPECT_EQ(d.Largeur, kLargeur);
    EXPECT_EQ(d.Hauteur, kHauteur);
    // The samples below need a full buffer, 48 * 24 * 3 = 3456 bytes, and the EXPECT checks above
    // do not stop the loop when the dimensions are wrong.
    if (d.Pixels.size() != static_cast<size_t>(kLargeur * kHauteur * 3)) continue;
    // JPEG may share colour over blocks 16 pixels wide, and the one from 16 to 31 straddles the
    // middle at 24. Columns 6 and 36 lie outside it.
    ExpectProche(d.Pixel(6, kHauteur / 2), kRouge);
    ExpectProche(d.Pixel(kLargeur - 12, kHauteur / 2), c.Droite);
  }
}

TEST(ImagesJPEG, UnJPEGGardeSesOctets) {
  const std::vector<uint8_t> bmp = BMP(kLargeur, kHauteur, 24);
  platform::TImageRGB rgb;
  ASSERT_TRUE(platform::DecoderBMP(bmp.data(), bmp.size(), rgb));
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(platform::EncoderJPEG(rgb, 75, jpeg));
  for (const char* ext : {".jpg", ".JPG", ".jpeg", ".Jpeg"}) {
    SCOPED_TRACE(ext);
    std::unique_ptr<TJPEGImage> image = ChargerImageJPEGDepuisOctets(jpeg, ext);
    ASSERT_TRUE(image);
    // The bytes themselves are compared: decoding and encoding again would give a picture of the
    // same size but lose quality.
    EXPECT_EQ(image->Octets(), jpeg);
    EXPECT_EQ(image->Largeur(), kLargeur);
    EXPECT_EQ(TailleJPEG(*image), static_cast<int64_t>(jpeg.size()));
  }
}

TEST(ImagesJPEG, ExtensionInconnueOuImageIlisibleNeDonnentRien) {
  const std::vector<uint8_t> bmp = BMP(kLargeur, kHauteur, 24);
  platform::TImageRGB rgb;
  ASSERT_TRUE(platform::DecoderBMP(bmp.data(), bmp.size(), rgb));
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(platform::EncoderJPEG(rgb, 90, jpeg));
  // Takes its bytes by value, so the original stays whole for the other cases. The length kept
  // must not exceed the size, or resize would append zeros.
  auto tronquer = [](std::vector<uint8_t> o, size_t garde) {
    o.resize(garde);
    return o;
  };
  std::vector<uint8_t> bmpGeant = bmp;
  // Offsets 18 and 22 hold the width and height of a BMP. At three bytes a pixel this picture
  // would need 30 billion bytes.
  const int32_t geant = 100000;
  std::memcpy(&bmpGeant[18], &geant, 4);
  std::memcpy(&bmpGeant[22], &geant, 4);
  // Headers no picture of these bytes could have: the pixels start past the
  // end, a palette larger than the file.
  std::vector<uint8_t> bmpDecale = bmp;
  // Offset 10 holds the start of the pixels. The value is above 2^31, so it would also turn
  // negative in a signed 32-bit variable.
  const uint32_t loin = 0xACACACACu;
  std::memcpy(&bmpDecale[10], &loin, 4);
  std::vector<uint8_t> bmpPalette = BMP(kLargeur, kHauteur, 8);
  // Offset 46 holds the number of palette colours. At four bytes each, 0x40000000 colours take
  // exactly 2^32 bytes, which wraps to 0 in 32-bit arithmetic and would then look harmless.
  const uint32_t couleurs = 0x40000000u;
  std::memcpy(&bmpPalette[46], &couleurs, 4);
  struct Cas {
    const char* Nom;
    std::vector<uint8_t> Octets;
    const char* Extension;
  };
  // In the cut 24-bit BMP a row takes 48 * 3 = 144 bytes, so dropping 200 removes one row and part
  // of another while the header stays intact.
  const std::vector<Cas> cas = {
      {"BMP aux pixels hors du fichier", bmpDecale, ".bmp"},
      {"BMP à la palette démesurée", bmpPalette, ".bmp"},
      {"extension .tif", bmp, ".tif"},
      {"sans extension", bmp, ""},
      {"BMP lu comme JPEG", bmp, ".jpg"},
      {"JPEG lu comme BMP", jpeg, ".bmp"},
      {"BMP tronqué", tronquer(bmp, bmp.size() - 200), ".bmp"},
      {"BMP RLE tronqué", tronquer(BMP(kLargeur, kHauteur, 8, TypeEnteteBMP::Info, true), 200), ".bmp"},
      {"BMP trop grand", bmpGeant, ".bmp"},
      {"JPEG tronqué", tronquer(jpeg, jpeg.size() / 2), ".jpg"},
      {"PNG tronqué", tronquer(PNGTransparent(kLargeur, kHauteur), 60), ".png"},
      {"GIF tronqué", tronquer(GIF(kLargeur, kHauteur), 30), ".gif"},
      {"vide", {}, ".png"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TMemoryStream flux(c.Octets.data(), c.Octets.size());
    int64_t taille = -1;
    EXPECT_FALSE(ChargerImageSelonExtension(flux, c.Extension, taille, 90));
    // A failure sets the size to 0; it does not leave the caller's earlier value.
    EXPECT_EQ(taille, 0);
    EXPECT_FALSE(ChargerImageJPEGDepuisOctets(c.Octets, c.Extension));
  }
}

}  // namespace

}  // namespace essai_core_stream_images_jpeg
