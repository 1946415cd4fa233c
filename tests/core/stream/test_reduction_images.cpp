/*
 * Checks how a JPEG is shrunk to fit a box and a byte limit, how a bitmap is resampled, and how an
 * image is opened from a stream by its contents. Photo generates a grainy picture, PNGDe encodes
 * it without loss, and PhotoJPEG turns it into the JPEG that ReduireImageJPEG then changes in
 * place. The grain comes from a fixed seed, so each run works on the same pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/ImagesJPEG.h"
#include "core/stream/Stream.h"
#include "platform/Image.h"
#include "platform/Images.h"
#include "tests/core/stream/DjpegEssai.h"
#include "tests/core/stream/ImagesEssai.h"

namespace essai_reduction_images {

using namespace kc;
using namespace essai_images;

// A photo-like picture: smooth gradients with grain, which JPEG cannot
// squeeze much.
platform::TImageRGB Photo(int largeur, int hauteur) {
  platform::TImageRGB rgb;
  rgb.Largeur = largeur;
  rgb.Hauteur = hauteur;
  rgb.Pixels.resize(size_t(largeur) * size_t(hauteur) * 3);
  uint32_t alea = 12345;
  for (size_t i = 0; i < rgb.Pixels.size(); ++i) {
    // A linear congruential generator; unsigned arithmetic makes its wrap modulo 2^32 well
    // defined. Bits 16 and up are used below because the low bits of such a generator repeat
    // quickly.
    alea = alea * 1103515245u + 12345u;
    const size_t pixel = i / 3;
    const int x = int(pixel % size_t(largeur)), y = int(pixel / size_t(largeur));
    // The grain runs from -16 to 47 and differs from channel to channel. At the centre of a 400 by
    // 300 picture the gradient is (127 + 127) / 2 = 127, so values lie between 111 and 174. Near
    // the dark and bright ends the conversion to uint8_t wraps, for example -6 to 250.
    rgb.Pixels[i] = uint8_t((x * 255 / largeur + y * 255 / hauteur) / 2 + int((alea >> 16) % 64) - 32 + 16);
  }
  return rgb;
}

std::vector<uint8_t> PNGDe(const platform::TImageRGB& rgb) {
  png_image image;
  // libpng expects the structure zeroed, its opaque pointer included, before the version and
  // dimensions are filled in.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(rgb.Largeur);
  image.height = png_uint_32(rgb.Hauteur);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t taille = 0;
  // Without a buffer the call only puts the size needed into taille; the second call writes. A row
  // stride of 0 means rows packed without padding, which is how Pixels holds them.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &taille, 0, rgb.Pixels.data(), 0, nullptr));
  std::vector<uint8_t> sortie(taille);
  EXPECT_TRUE(png_image_write_to_memory(&image, sortie.data(), &taille, 0, rgb.Pixels.data(), 0, nullptr));
  // The second call has set taille to the bytes really written.
  sortie.resize(taille);
  return sortie;
}

std::unique_ptr<TJPEGImage> PhotoJPEG(int largeur, int hauteur) {
  const std::vector<uint8_t> png = PNGDe(Photo(largeur, hauteur));
  TMemoryStream flux(png.data(), png.size());
  int64_t taille = 0;
  return ChargerImageSelonExtension(flux, ".png", taille, 90);
}

TEST(ReductionImages, UnePhotoPNGEntreDansLaBoiteEtSousLaLimite) {
  std::unique_ptr<TJPEGImage> image = PhotoJPEG(400, 300);
  ASSERT_TRUE(image);
  // The picture has to start well above the limit of 4000, or there would be nothing to reduce.
  ASSERT_GT(TailleJPEG(*image), 20000);
  int64_t taille = -1;
  // The height of the box comes before its width. Scaling 400 by 300 to a height of 60 gives 80 by
  // 60, and the byte limit may bring it down further.
  ReduireImageJPEG(*image, 60, 100, taille, 4000);
  EXPECT_LE(image->Largeur(), 100);
  EXPECT_LE(image->Hauteur(), 60);
  EXPECT_LE(taille, 4000);
  EXPECT_EQ(taille, TailleJPEG(*image));
  // Bytes are saved by reducing the dimensions, with the quality left as it was.
  EXPECT_EQ(image->Qualite(), 90);
  // The proportions stay (4 / 3, within a pixel).
  EXPECT_NEAR(image->Largeur() * 3.0 / 4.0, image->Hauteur(), 1.0);
  const TDecodageDjpeg d = Djpeg(image->Octets());
  EXPECT_EQ(d.Largeur, image->Largeur());
  EXPECT_EQ(d.Hauteur, image->Hauteur());
}

TEST(ReductionImages, UneImageSousLaLimiteResteTelleQuelle) {
  struct Cas {
    const char* Nom;
    int32_t HauteurMax, LargeurMax;
    int64_t Limite;
  };
  // Being outside the box is no reason to shrink while the bytes are under the limit: 120 by 90
  // stays as it is for a box of 40 by 30. An empty or negative box turns the reduction off even
  // though the limits of 0 and 10 are exceeded.
  const Cas cas[] = {
      {"dans la boite et sous la limite", 300, 400, 1'000'000},
      {"hors de la boite mais sous la limite", 30, 40, 1'000'000},
      {"boite vide, limite nulle", 0, 0, 0},
      {"boite negative", -5, 40, 10},
  };
  for (const Cas& k : cas) {
    std::unique_ptr<TJPEGImage> image = PhotoJPEG(120, 90);
    ASSERT_TRUE(image) << k.Nom;
    // A copy, because the call works on the picture in place.
    const std::vector<uint8_t> avant = image->Octets();
    int64_t taille = -1;
    ReduireImageJPEG(*image, k.HauteurMax, k.LargeurMax, taille, k.Limite);
    EXPECT_EQ(image->Octets(), avant) << k.Nom;
    EXPECT_EQ(image->Largeur(), 120) << k.Nom;
    EXPECT_EQ(taille, int64_t(avant.size())) << k.Nom;
  }
}

TEST(ReductionImages, UneLimiteInatteignableFinitSurLaPlusPetiteImage) {
  struct Cas {
    int32_t Boite;
    int64_t Limite;
  };
  // The largest box narrows a tenth at a time down to the picture first.
  const Cas cas[] = {{300, 0}, {300, 1}, {300, 100}, {2'000'000'000, 1}};
  // A JPEG's headers alone exceed these limits, so the reduction has to end by itself. Going down
  // from 2,000,000,000 to 300 by tenths takes about 150 steps, and a box that close to the int32_t
  // maximum leaves little room for arithmetic on it.
  for (const auto& [boite, limite] : cas) {
    std::unique_ptr<TJPEGImage> image = PhotoJPEG(300, 200);
    ASSERT_TRUE(image);
    const int64_t initiale = TailleJPEG(*image);
    int64_t taille = -1;
    ReduireImageJPEG(*image, boite, boite, taille, limite);
    EXPECT_EQ(taille, TailleJPEG(*image)) << limite;
    // The limit is missed, yet the small picture is kept and the first one is not restored.
    EXPECT_LT(taille, initiale) << limite;
    EXPECT_GE(image->Largeur(), 1);
    EXPECT_GE(image->Hauteur(), 1);
    // The box narrowed as far as it goes: a few pixels across.
    EXPECT_LE(image->Largeur(), 8) << limite;
    const TDecodageDjpeg d = Djpeg(image->Octets());
    EXPECT_EQ(d.Largeur, image->Largeur());
  }
}

// The pixels are given row by row, and their number is not compared with the dimensions. Octets
// relies on that: it passes 0 by 0 just to flatten colours into bytes.
platform::TImageRGB Image(int largeur, int hauteur, const std::vector<TRGB>& pixels) {
  platform::TImageRGB rgb;
  rgb.Largeur = largeur;
  rgb.Hauteur = hauteur;
  for (const TRGB& p : pixels) rgb.Pixels.insert(rgb.Pixels.end(), {p.R, p.G, p.B});
  return rgb;
}

std::vector<uint8_t> Octets(const std::vector<TRGB>& pixels) { return Image(0, 0, pixels).Pixels; }

TEST(ReductionImages, RedimensionnerBitmapMoyenneParPoidsOuEtire) {
  constexpr TRGB A{200, 40, 0}, B{0, 120, 240};
  // The top-left quarter A, the rest B.
  const platform::TImageRGB source = Image(4, 4, {A, A, B, B, A, A, B, B, B, B, B, B, B, B, B, B});
  platform::TImageRGB reduite;
  // Only the dimensions are set: they decide the scale, and the call fills Pixels.
  reduite.Largeur = reduite.Hauteur = 2;
  // For destination (1, 0), A has weights 0.5 and 0.293 and B has 1, 0.5, 0.5 and 0.293. A's share
  // is 0.793 / 3.086 = 0.257, which gives a red of 200 * 0.257 = 51.
  RedimensionnerBitmap(source, reduite);
  // Each destination pixel: the source pixels whose half-scaled position
  // lies within 1 of it, weighted by 1 - distance, the sums kept in single
  // precision (for (1, 1): weights 1, 0.5, 0.5, 0.293 of B around it and
  // 0.293 of A at (0.5, 0.5), and so on), rounded half to even.
  EXPECT_EQ(reduite.Pixels, Octets({{200, 40, 0}, {51, 99, 178}, {51, 99, 178}, {14, 114, 223}}));

  // Stretching copies the nearest pixel.
  const platform::TImageRGB petite = Image(2, 1, {A, B});
  platform::TImageRGB etiree;
  etiree.Largeur = 4;
  etiree.Hauteur = 2;
  RedimensionnerBitmap(petite, etiree);
  // Columns 0 and 1 take A, 2 and 3 take B, and the single source row serves twice.
  EXPECT_EQ(etiree.Pixels, Octets({A, A, B, B, A, A, B, B}));

  // A destination of no size draws nothing.
  platform::TImageRGB vide;
  vide.Largeur = 0;
  // One dimension at zero is enough for nothing to be drawn.
  vide.Hauteur = 3;
  RedimensionnerBitmap(source, vide);
  EXPECT_TRUE(vide.Pixels.empty());
}

TEST(ReductionImages, ImageDepuisUnFlux) {
  EXPECT_FALSE(CreerWICImageDepuisFlux(nullptr));
  TMemoryStream vide;
  EXPECT_FALSE(CreerWICImageDepuisFlux(&vide));

  struct Cas {
    const char* Nom;
    std::vector<uint8_t> Octets;
    bool Lue;
    platform::TFormatImage Format;
  };
  platform::TImageRGB rgb = Photo(20, 10);
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(platform::EncoderJPEG(rgb, 80, jpeg));
  std::vector<uint8_t> pngTronque = PNGDe(rgb);
  // The PNG signature and header chunk end at byte 33, so these 40 bytes still announce a PNG but
  // lack its pixels. Recognising the format must not be enough.
  pngTronque.resize(40);
  const Cas cas[] = {
      {"PNG", PNGDe(rgb), true, platform::TFormatImage::Png},
      {"GIF", GIF(20, 10), true, platform::TFormatImage::Gif},
      {"BMP", BMP(20, 10, 24), true, platform::TFormatImage::Bitmap},
      {"JPEG", jpeg, true, platform::TFormatImage::Jpeg},
      {"PNG tronque", pngTronque, false, platform::TFormatImage::Png},
      {"texte", {'b', 'o', 'n', 'j', 'o', 'u', 'r'}, false, platform::TFormatImage::Png},
  };
  for (const Cas& k : cas) {
    TMemoryStream flux(k.Octets.data(), k.Octets.size());
    flux.Seek(0, TSeekOrigin::soEnd);  // read from its start whatever its position
    std::unique_ptr<platform::TImage> image = CreerWICImageDepuisFlux(&flux);
    ASSERT_EQ(bool(image), k.Lue) << k.Nom;
    // For the refused cases Format is only a filler, since this line leaves before it is compared.
    if (!image) continue;
    EXPECT_EQ(image->Format(), k.Format) << k.Nom;
    EXPECT_EQ(image->Largeur(), 20u) << k.Nom;
    EXPECT_EQ(image->Hauteur(), 10u) << k.Nom;
    ModifierFormatWICImage(image.get(), platform::TFormatImage::Jpeg);
    EXPECT_EQ(image->Format(), platform::TFormatImage::Jpeg);
  }
  // A null image is accepted and nothing happens.
  ModifierFormatWICImage(nullptr, platform::TFormatImage::Png);
}

}  // namespace essai_reduction_images
