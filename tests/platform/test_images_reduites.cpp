// Pictures reduced while they are read: each reduced pixel is the mean of its
// block of the picture as the whole decoding reads it, for every decoder that
// reduces; a photo over the budget is reduced (or, a bitmap, refused with the
// limit named) and one within it decoded whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Images.h"
#include "tests/commun/PngEssai.h"

using namespace kc::platform;

namespace essai_platform_images_reduites {

// A picture with smooth slopes and a sharp edge, so that the blocks' means differ.
void Motif(uint32_t x, uint32_t y, uint8_t* p) {
  p[0] = uint8_t(x * 5);
  p[1] = uint8_t(y * 3 + x);
  p[2] = x > y ? 230 : 20;
  p[3] = 255;
}

// Slopes alone: a JPEG of it has no edge for the scaled transform to round off.
void Lisse(uint32_t x, uint32_t y, uint8_t* p) {
  p[0] = uint8_t(40 + x * 4);
  p[1] = uint8_t(30 + y * 6);
  p[2] = uint8_t(200 - x * 2 - y * 2);
  p[3] = 255;
}

TImageRGB ImageMotif(int32_t largeur, int32_t hauteur, void (*motif)(uint32_t, uint32_t, uint8_t*) = Motif) {
  TImageRGB image;
  image.Largeur = largeur;
  image.Hauteur = hauteur;
  image.Pixels.resize(size_t(largeur) * size_t(hauteur) * 3);
  for (int32_t y = 0; y < hauteur; ++y)
    for (int32_t x = 0; x < largeur; ++x) {
      uint8_t p[4];
      motif(uint32_t(x), uint32_t(y), p);
      std::copy_n(p, 3, image.Pixels.data() + (size_t(y) * size_t(largeur) + size_t(x)) * 3);
    }
  return image;
}

// The means of the blocks of `facteur` x `facteur` pixels of a picture
// decoded whole, rounded to the nearest.
TImageRGB MoyennesAttendues(const TImageRGB& entiere, uint32_t facteur) {
  TImageRGB r;
  r.Largeur = int32_t((uint32_t(entiere.Largeur) + facteur - 1) / facteur);
  r.Hauteur = int32_t((uint32_t(entiere.Hauteur) + facteur - 1) / facteur);
  r.Pixels.resize(size_t(r.Largeur) * size_t(r.Hauteur) * 3);
  for (int32_t by = 0; by < r.Hauteur; ++by)
    for (int32_t bx = 0; bx < r.Largeur; ++bx) {
      uint32_t sommes[3] = {0, 0, 0}, n = 0;
      for (int32_t y = by * int32_t(facteur); y < std::min(entiere.Hauteur, (by + 1) * int32_t(facteur)); ++y)
        for (int32_t x = bx * int32_t(facteur); x < std::min(entiere.Largeur, (bx + 1) * int32_t(facteur)); ++x, ++n)
          for (int c = 0; c < 3; ++c) sommes[c] += entiere.Pixels[(size_t(y) * size_t(entiere.Largeur) + size_t(x)) * 3 + size_t(c)];
      for (int c = 0; c < 3; ++c)
        r.Pixels[(size_t(by) * size_t(r.Largeur) + size_t(bx)) * 3 + size_t(c)] = uint8_t((sommes[c] + n / 2) / n);
    }
  return r;
}

std::vector<uint8_t> Octets(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Reduced, each format gives the means of the blocks of what its whole
// decoding reads (the blocks of the last column and row cut short), within
// `ecart`: none where the same pixels are read, a few units where libjpeg
// scales in its transform or where partly transparent pixels are composed
// (libpng's simplified reading composes through tables of its own).
TEST(ImagesReduites, EachPixelIsTheMeanOfItsBlock) {
  constexpr int32_t kLargeur = 37, kHauteur = 23;  // no multiple of any factor below
  const TImageRGB motif = ImageMotif(kLargeur, kHauteur);
  std::vector<uint8_t> gif, jpeg;
  ASSERT_TRUE(EncoderGIF(motif, gif));
  ASSERT_TRUE(EncoderJPEG(ImageMotif(kLargeur, kHauteur, Lisse), 95, jpeg));
  // Alpha falling across, from opaque to transparent.
  const auto transparent = [](uint32_t x, uint32_t y, uint8_t* p) {
    Motif(x, y, p);
    p[3] = uint8_t(255 - x * 7);
  };
  struct {
    const char* nom;
    TFormatImage format;
    std::vector<uint8_t> octets;
    uint32_t facteur;
    int ecart;
  } cas[] = {
      {"PNG", TFormatImage::Png, Octets(kc::essai::PngEssai(kLargeur, kHauteur, Motif)), 3, 0},
      {"PNG by 1", TFormatImage::Png, Octets(kc::essai::PngEssai(kLargeur, kHauteur, Motif)), 1, 0},
      {"interlaced PNG", TFormatImage::Png, Octets(kc::essai::PngEssai(kLargeur, kHauteur, Motif, true)), 4, 0},
      {"interlaced PNG by 16", TFormatImage::Png, Octets(kc::essai::PngEssai(kLargeur, kHauteur, Motif, true)), 16, 0},
      {"PNG with alpha", TFormatImage::Png, Octets(kc::essai::PngEssai(kLargeur, kHauteur, transparent, false, true)), 2,
       3},
      {"GIF", TFormatImage::Gif, gif, 5, 0},
      {"JPEG by 3 (no scaling)", TFormatImage::Jpeg, jpeg, 3, 0},
      {"JPEG by 2 (scaled)", TFormatImage::Jpeg, jpeg, 2, 4},
      {"JPEG by 8 (scaled)", TFormatImage::Jpeg, jpeg, 8, 4},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TImageRGB entiere, reduite;
    ASSERT_TRUE(DecoderReduit(c.format, c.octets.data(), c.octets.size(), 1, entiere));
    ASSERT_EQ(entiere.Largeur, kLargeur);
    ASSERT_TRUE(DecoderReduit(c.format, c.octets.data(), c.octets.size(), c.facteur, reduite));
    const TImageRGB attendue = MoyennesAttendues(entiere, c.facteur);
    ASSERT_EQ(reduite.Largeur, attendue.Largeur);
    ASSERT_EQ(reduite.Hauteur, attendue.Hauteur);
    ASSERT_EQ(reduite.Pixels.size(), attendue.Pixels.size());
    int ecarts = 0;
    for (size_t i = 0; i < attendue.Pixels.size() && ecarts < 5; ++i)
      if (std::abs(int(reduite.Pixels[i]) - int(attendue.Pixels[i])) > c.ecart) {
        ++ecarts;
        ADD_FAILURE() << "byte " << i << ": " << int(reduite.Pixels[i]) << " instead of " << int(attendue.Pixels[i]);
      }
  }
}

// A GIF frame smaller than its screen: the screen around it is white in the
// means too.
TEST(ImagesReduites, WhatAGifFrameLeavesUncoveredCountsAsWhite) {
  // Screen 4 x 2, one frame of 2 x 2 black pixels at its left.
  const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2, 0, 0x80, 0, 0,
                                    0, 0, 0, 0xFF, 0xFF, 0xFF,  // palette: black, white
                                    ',', 0, 0, 0, 0, 2, 0, 2, 0, 0,
                                    // LZW of minimum code size 2 in 3-bit codes: a clear
                                    // code before each of the four zeros, then the end.
                                    2, 4, 0x04, 0x41, 0x10, 0x05, 0, ';'};
  TImageRGB entiere, reduite;
  ASSERT_TRUE(DecoderGIF(gif.data(), gif.size(), entiere));
  ASSERT_EQ(entiere.Largeur, 4);
  ASSERT_EQ(entiere.Pixels, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255,  //
                                                  0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255}));
  ASSERT_TRUE(DecoderReduit(TFormatImage::Gif, gif.data(), gif.size(), 2, reduite));
  EXPECT_EQ(reduite.Largeur, 2);
  EXPECT_EQ(reduite.Hauteur, 1);
  EXPECT_EQ(reduite.Pixels, (std::vector<uint8_t>{0, 0, 0, 255, 255, 255}));
}

TEST(ImagesReduites, TheFactorIsTheSmallestWithinTheBudget) {
  struct {
    uint64_t largeur, hauteur, pixelsMax;
    uint32_t facteur;
  } cas[] = {
      {1000, 1000, 1'000'000, 1}, {1001, 1000, 1'000'000, 2},   {6000, 6000, 1'000'000, 6},
      {2100, 2000, 1'000'000, 3}, {40'000'000, 1, 1'000'000, 40}, {1, 1, 1, 1},
      {7, 5, 1, 7},
  };
  for (const auto& c : cas)
    EXPECT_EQ(FacteurReduction(c.largeur, c.hauteur, c.pixelsMax), c.facteur) << c.largeur << " x " << c.hauteur;
}

std::string Modifie(std::string octets, size_t position, const std::string& par) {
  return octets.replace(position, par.size(), par);
}

// A photo within the budget is decoded whole; above it, a JPEG, PNG (plain or
// interlaced) or GIF is reduced while it is read by the smallest factor that
// leaves at most kPixelsPhotoReduite pixels, and gives the right colour; a
// bitmap above it, or any picture over kPixelsMax, is refused naming its size
// and the limit, before a pixel is decoded.
TEST(ImagesReduites, APhotoIsDecodedWithinTheBudget) {
  // One colour: every mean is that colour.
  // Multiples of 8, which the GIF encoder's palette keeps.
  const uint8_t r = 32, v = 120, b = 200;
  const auto uni = [&](int32_t largeur, int32_t hauteur) {
    TImageRGB image;
    image.Largeur = largeur;
    image.Hauteur = hauteur;
    image.Pixels.resize(size_t(largeur) * size_t(hauteur) * 3);
    for (size_t i = 0; i < image.Pixels.size(); i += 3) {
      image.Pixels[i] = r;
      image.Pixels[i + 1] = v;
      image.Pixels[i + 2] = b;
    }
    return image;
  };
  std::vector<uint8_t> gif, jpeg, bmp, petit;
  ASSERT_TRUE(EncoderGIF(uni(2100, 2000), gif));
  ASSERT_TRUE(EncoderJPEG(uni(2100, 2000), 90, jpeg));
  ASSERT_TRUE(EncoderBMP(uni(2, 2), bmp));
  ASSERT_TRUE(EncoderPNG(ImageMotif(50, 40), petit));
  const std::string png = kc::essai::PngUni(6000, 6000, r, v, b);
  const std::string entrelace = kc::essai::PngUni(2100, 2000, r, v, b, true);
  const std::string bmpGrand = Modifie(std::string(bmp.begin(), bmp.end()), 18, std::string("\x34\x08\0\0\xD0\x07\0\0", 8));
  const std::string pngTropGrand = Modifie(png, 16, std::string("\0\0\x1F\x40\0\0\x17\x70", 8));  // 8000 x 6000
  struct {
    const char* nom;
    TFormatImage format;
    std::string octets;
    uint32_t largeur, hauteur;
    int32_t largeurLue, hauteurLue;  // 0: refused
    std::string refus;
    int ecart;
  } cas[] = {
      {"one-colour PNG of 6000 x 6000", TFormatImage::Png, png, 6000, 6000, 1000, 1000, "", 0},
      {"interlaced PNG of 2100 x 2000", TFormatImage::Png, entrelace, 2100, 2000, 700,
       667, "", 0},
      {"GIF of 2100 x 2000", TFormatImage::Gif, std::string(gif.begin(), gif.end()), 2100, 2000, 700, 667, "", 0},
      {"JPEG of 2100 x 2000", TFormatImage::Jpeg, std::string(jpeg.begin(), jpeg.end()), 2100, 2000, 700, 667, "", 3},
      {"PNG within the budget", TFormatImage::Png, std::string(petit.begin(), petit.end()), 50, 40, 50, 40, "", -1},
      {"BMP of 2100 x 2000", TFormatImage::Bitmap, bmpGrand, 0, 0, 0, 0,
       "Photo trop grande : 2100 x 2000 pixels, au-delà de la limite de 4000000 pixels.", 0},
      {"PNG of 8000 x 6000", TFormatImage::Png, pngTropGrand, 0, 0, 0, 0,
       "Photo trop grande : 8000 x 6000 pixels, au-delà de la limite de 40000000 pixels.", 0},
      {"interlaced PNG cut short", TFormatImage::Png, entrelace.substr(0, entrelace.size() / 2), 0, 0, 0, 0,
       "Image illisible ou de format inattendu", 0},
  };
  // The small PNG as the whole decoding reads it.
  TImageRGB petitEntier;
  ASSERT_TRUE(DecoderPNG(petit.data(), petit.size(), petitEntier));
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    if (!c.refus.empty()) {
      try {
        DecoderPhoto(c.format, c.octets);
        ADD_FAILURE() << "decoded";
      } catch (const EImageInvalide& e) {
        EXPECT_EQ(std::string(e.what()), c.refus);
      }
      continue;
    }
    const TPhotoDecodee photo = DecoderPhoto(c.format, c.octets);
    EXPECT_EQ(photo.Largeur, c.largeur);
    EXPECT_EQ(photo.Hauteur, c.hauteur);
    ASSERT_EQ(photo.Pixels.Largeur, c.largeurLue);
    ASSERT_EQ(photo.Pixels.Hauteur, c.hauteurLue);
    ASSERT_EQ(photo.Pixels.Pixels.size(), size_t(c.largeurLue) * size_t(c.hauteurLue) * 3);
    EXPECT_EQ(photo.Reduite(), c.largeurLue != int32_t(c.largeur));
    if (c.ecart < 0) {
      EXPECT_EQ(photo.Pixels.Pixels, petitEntier.Pixels);
      continue;
    }
    int ecarts = 0;
    for (size_t i = 0; i < photo.Pixels.Pixels.size() && ecarts < 5; i += 3) {
      const uint8_t* p = &photo.Pixels.Pixels[i];
      if (std::abs(p[0] - r) > c.ecart || std::abs(p[1] - v) > c.ecart || std::abs(p[2] - b) > c.ecart) {
        ++ecarts;
        ADD_FAILURE() << "pixel " << i / 3 << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
      }
    }
  }
}

}  // namespace essai_platform_images_reduites
