// The pictures of photos: each format decoded against what an independent
// imaging library (Python's PIL) reads from the same bytes, the formats the
// operations accept, and the pictures refused.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "EssaisHttp.h"
#include "platform/Image.h"
#include "tests/commun/Essais.h"
#include "webservice/ConversionsSvcW.h"
#include "tests/commun/CheminsEssai.h"

using namespace kc;
using namespace kc::essai;

namespace {

// Writes the pictures once per process; fails the test when it cannot.
const std::string& DossierImages() {
  static const std::string dossier = [] {
    const std::string d = DossierEssais() + "images/";
    int code = 0;
    Executer({"mkdir", "-p", d}, code, false);
    const std::string sortie = Executer(
        {"/usr/bin/python3", std::string(KC_DOSSIER_ESSAIS_WEBSERVICE) + "/python/images_essai.py", d}, code, false);
    if (code != 0) ADD_FAILURE() << "images_essai.py: " << sortie;
    return d;
  }();
  return dossier;
}

std::string DecrireEcart(uint32_t obtenu, const uint8_t* attendu) {
  std::ostringstream s;
  s << std::hex << "obtenu 0x" << obtenu << ", attendu RGBA " << int(attendu[0]) << " " << int(attendu[1]) << " "
    << int(attendu[2]) << " " << int(attendu[3]);
  return s.str();
}

}  // namespace

TEST(PhotosSvcW, EachFormatDecodesAsAnotherLibraryReadsIt) {
  struct {
    const char* fichier;
    TKcSvcWFormatPhoto format;
  } cas[] = {
      {"rgba.png", TKcSvcWFormatPhoto::fpPng},         {"rgb.png", TKcSvcWFormatPhoto::fpPng},
      {"palette.png", TKcSvcWFormatPhoto::fpPng},      {"gris.png", TKcSvcWFormatPhoto::fpPng},
      {"entrelace.gif", TKcSvcWFormatPhoto::fpGif},    {"petit.gif", TKcSvcWFormatPhoto::fpGif},
      {"rgb24.bmp", TKcSvcWFormatPhoto::fpBitmap},     {"palette8.bmp", TKcSvcWFormatPhoto::fpBitmap},
      {"noir_blanc.bmp", TKcSvcWFormatPhoto::fpBitmap}, {"gris.bmp", TKcSvcWFormatPhoto::fpBitmap},
      {"rgba32.bmp", TKcSvcWFormatPhoto::fpBitmap},    {"descendante.bmp", TKcSvcWFormatPhoto::fpBitmap},
      {"masques565.bmp", TKcSvcWFormatPhoto::fpBitmap},
  };
  const std::string& dossier = DossierImages();
  for (const auto& c : cas) {
    const std::string octets = LireTout(dossier + c.fichier);
    const std::string attendu = LireTout(dossier + c.fichier + ".rgba");
    ASSERT_FALSE(octets.empty()) << c.fichier;
    ASSERT_GE(attendu.size(), 8u) << c.fichier;
    uint32_t l = 0, h = 0;
    std::memcpy(&l, attendu.data(), 4);
    std::memcpy(&h, attendu.data() + 4, 4);
    ASSERT_EQ(attendu.size(), 8 + size_t(l) * h * 4) << c.fichier;

    std::unique_ptr<platform::TImage> image = ImagePourFormatPhoto(c.format);
    ASSERT_NE(image, nullptr) << c.fichier;
    EXPECT_EQ(image->Format(), FormatImageDeFormatPhoto(c.format)) << c.fichier;
    image->ChargerDepuisOctets(octets);
    ASSERT_EQ(image->Largeur(), l) << c.fichier;
    ASSERT_EQ(image->Hauteur(), h) << c.fichier;
    int ecarts = 0;
    for (size_t i = 0; i < size_t(l) * h && ecarts < 3; ++i) {
      const auto* a = reinterpret_cast<const uint8_t*>(attendu.data() + 8 + 4 * i);
      const uint32_t p = image->Pixels()[i];
      // Within one unit: libraries round the widening of 5, 6 or 16 bits
      // differently; within three where a partly transparent pixel was
      // composed over white (the PNG reader composes in linear light through
      // tables of its own).
      const int ecart = a[3] == 0 || a[3] == 255 ? 1 : 3;
      const int canaux[3][2] = {{int(p >> 16 & 0xFF), a[0]}, {int(p >> 8 & 0xFF), a[1]}, {int(p & 0xFF), a[2]}};
      bool proche = (p >> 24) == 0xFF;
      for (const auto& k : canaux) proche &= std::abs(k[0] - k[1]) <= ecart;
      if (!proche) {
        ++ecarts;
        ADD_FAILURE() << c.fichier << " pixel " << i << ": " << DecrireEcart(p, a);
      }
    }
  }
}

TEST(PhotosSvcW, FormatsOfTheOperations) {
  struct {
    TKcSvcWFormatPhoto format;
    platform::TFormatImage image;
    bool decode;
  } cas[] = {
      {TKcSvcWFormatPhoto::fpPng, platform::TFormatImage::Png, true},
      {TKcSvcWFormatPhoto::fpGif, platform::TFormatImage::Gif, true},
      {TKcSvcWFormatPhoto::fpBitmap, platform::TFormatImage::Bitmap, true},
      {TKcSvcWFormatPhoto::fpJpeg, platform::TFormatImage::Jpeg, false},
      {static_cast<TKcSvcWFormatPhoto>(9), platform::TFormatImage::Jpeg, false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(FormatImageDeFormatPhoto(c.format), c.image) << int(c.format);
    if (c.decode) {
      EXPECT_EQ(ImagePourFormatPhoto(c.format)->Format(), c.image) << int(c.format);
    } else {
      EXPECT_EQ(MessageLeve([&] { ImagePourFormatPhoto(c.format); }),
                "Ce format de photo n'est pas supporté.\r\nOpération rejetée par le serveur.")
          << int(c.format);
    }
  }
}

TEST(PhotosSvcW, DamagedPicturesAreRefused) {
  const std::string& dossier = DossierImages();
  const std::string png = LireTout(dossier + "rgba.png");
  const std::string gif = LireTout(dossier + "entrelace.gif");
  const std::string bmp = LireTout(dossier + "rgb24.bmp");
  ASSERT_FALSE(png.empty() || gif.empty() || bmp.empty());
  auto modifie = [](std::string o, size_t p, std::string_view octets) { return o.replace(p, octets.size(), octets); };
  struct {
    const char* nom;
    platform::TFormatImage format;
    std::string octets;
  } cas[] = {
      {"empty PNG", platform::TFormatImage::Png, ""},
      {"PNG cut short", platform::TFormatImage::Png, png.substr(0, png.size() / 2)},
      {"GIF as PNG", platform::TFormatImage::Png, gif},
      {"GIF cut in its pixels", platform::TFormatImage::Gif, gif.substr(0, gif.size() - 40)},
      {"GIF header alone", platform::TFormatImage::Gif, gif.substr(0, 13)},
      {"GIF screen of 0 pixels", platform::TFormatImage::Gif, modifie(gif, 6, std::string(4, '\0'))},
      {"BMP cut in its rows", platform::TFormatImage::Bitmap, bmp.substr(0, bmp.size() - 1)},
      {"BMP run-length coded", platform::TFormatImage::Bitmap, modifie(bmp, 30, std::string("\1\0\0\0", 4))},
      {"BMP 100000 x 100000", platform::TFormatImage::Bitmap,
       modifie(bmp, 18, std::string("\xA0\x86\x01\x00\xA0\x86\x01\x00", 8))},
      {"BMP header past its end", platform::TFormatImage::Bitmap, modifie(bmp, 14, std::string("\xFF\xFF\0\0", 4))},
      {"BMP pixels past its end", platform::TFormatImage::Bitmap, modifie(bmp, 10, std::string("\xFF\xFF\xFF\xFF", 4))},
      {"BMP of 0 planes", platform::TFormatImage::Bitmap, modifie(bmp, 26, std::string("\0\0", 2))},
  };
  for (const auto& c : cas) {
    std::unique_ptr<platform::TImage> image = platform::CreerImage(c.format);
    // A good picture first: a failure leaves none.
    image->ChargerDepuisOctets(c.format == platform::TFormatImage::Png   ? png
                               : c.format == platform::TFormatImage::Gif ? gif
                                                                         : bmp);
    ASSERT_FALSE(image->EstVide()) << c.nom;
    EXPECT_THROW(image->ChargerDepuisOctets(c.octets), platform::EImageInvalide) << c.nom;
    EXPECT_TRUE(image->EstVide()) << c.nom;
    EXPECT_EQ(image->Largeur(), 0u) << c.nom;
  }
  EXPECT_EQ(platform::CreerImage(platform::TFormatImage::Jpeg), nullptr);
}
