// The encoders of photos read in PNG, GIF and BMP: each output decodes again
// at the same size; PNG and BMP give back the very pixels, GIF at most 256
// colours; a picture without pixels is refused.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/Images.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_encodeurs_images {

using namespace kc::platform;

namespace {

TImageRGB Motif(int32_t largeur, int32_t hauteur) {
  TImageRGB image;
  image.Largeur = largeur;
  image.Hauteur = hauteur;
  image.Pixels.resize(size_t(largeur) * size_t(hauteur) * 3);
  for (size_t i = 0; i < image.Pixels.size(); ++i) image.Pixels[i] = uint8_t(i * 7 % 251);
  return image;
}

}  // namespace

TEST(EncodeursImages, EachFormatDecodesBackAtTheSameSize) {
  struct {
    const char* nom;
    bool (*encoder)(const TImageRGB&, std::vector<uint8_t>&);
    bool (*decoder)(const uint8_t*, size_t, TImageRGB&);
    bool exact;
  } cas[] = {{"PNG", EncoderPNG, DecoderPNG, true}, {"GIF", EncoderGIF, DecoderGIF, false},
             {"BMP", EncoderBMP, DecoderBMP, true}};
  // An odd width: BMP rows are padded to 4 bytes.
  const TImageRGB image = Motif(245, 315);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<uint8_t> octets;
    ASSERT_TRUE(c.encoder(image, octets));
    TImageRGB lue;
    ASSERT_TRUE(c.decoder(octets.data(), octets.size(), lue));
    EXPECT_EQ(lue.Largeur, 245);
    EXPECT_EQ(lue.Hauteur, 315);
    if (c.exact) {
      EXPECT_EQ(lue.Pixels, image.Pixels);
    } else {
      std::set<uint32_t> couleurs;
      for (size_t i = 0; i + 2 < lue.Pixels.size(); i += 3)
        couleurs.insert(uint32_t{lue.Pixels[i]} << 16 | uint32_t{lue.Pixels[i + 1]} << 8 | lue.Pixels[i + 2]);
      EXPECT_LE(couleurs.size(), 256u);
    }
    std::vector<uint8_t> sortie{1, 2, 3};
    EXPECT_FALSE(c.encoder(TImageRGB{}, sortie));
    EXPECT_TRUE(sortie.empty());
  }
}

}  // namespace essai_platform_encodeurs_images
