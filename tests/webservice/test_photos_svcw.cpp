// The pictures of photos: each format decoded against what an independent
// imaging library (Python's PIL) reads from the same bytes, the formats the
// operations accept, and the pictures refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "EssaisHttp.h"
#include "platform/Image.h"
#include "platform/Images.h"
#include "tests/commun/Enfant.h"
#include "tests/commun/Essais.h"
#include "tests/commun/PngEssai.h"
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

namespace essai_webservice_photos_svcw {

// A value of /proc/self/status in kB ("VmRSS:", "VmHWM:"); -1 when absent.
long EtatMemoire(const std::string& cle) {
  std::ifstream etat("/proc/self/status");
  for (std::string ligne; std::getline(etat, ligne);)
    if (ligne.rfind(cle, 0) == 0) return std::stol(ligne.substr(cle.size()));
  return -1;
}

platform::TImageRGB Bruit(int32_t largeur, int32_t hauteur) {
  platform::TImageRGB image;
  image.Largeur = largeur;
  image.Hauteur = hauteur;
  image.Pixels.resize(size_t(largeur) * size_t(hauteur) * 3);
  uint32_t graine = 11;
  for (uint8_t& p : image.Pixels) {
    graine = graine * 1103515245u + 12345u;
    p = uint8_t(graine >> 16);
  }
  return image;
}

// A one-colour PNG of 6000 x 6000 (about 105 KB) is stored as the fitted
// photo its whole picture gives (245 x 245, that colour, within the byte
// limit), while the process's resident memory grows by a few megabytes, not
// by the hundreds its pixels would take decoded whole. Measured in a child,
// whose peak is reset first.
TEST(PhotosSvcW, ALargeOneColourPngIsStoredWithinAFewMegabytes) {
  const uint8_t r = 30, v = 120, b = 200;
  const std::string png = PngUni(6000, 6000, r, v, b);
  ASSERT_LT(png.size(), 200000u);
  const std::vector<uint8_t> octets(png.begin(), png.end());
  const TRapportEnfant enfant = DansUnEnfant([&]() -> std::string {
    {
      // "5" resets the peak of the resident set to the present.
      std::ofstream remise("/proc/self/clear_refs");
      remise << "5";
      remise.flush();
      if (!remise) return "!cannot reset the peak through /proc/self/clear_refs";
    }
    const long avant = EtatMemoire("VmRSS:");
    if (avant < 0) return "!no VmRSS in /proc/self/status";
    try {
      const std::vector<uint8_t> jpeg = PhotoAStocker(TKcSvcWFormatPhoto::fpPng, octets);
      return std::to_string(EtatMemoire("VmHWM:") - avant) + "\n" + std::string(jpeg.begin(), jpeg.end());
    } catch (const std::exception& e) {
      return std::string("!") + e.what();
    }
  });
  ASSERT_TRUE(enfant.Fini()) << enfant.Statut << " " << enfant.Texte;
  const std::string& rapport = enfant.Texte;
  ASSERT_FALSE(rapport.empty());
  ASSERT_NE(rapport[0], '!') << rapport;
  const size_t fin = rapport.find('\n');
  ASSERT_NE(fin, std::string::npos);
  const long croissance = std::stol(rapport.substr(0, fin));
  const std::string jpeg = rapport.substr(fin + 1);
  EXPECT_LT(croissance, 64 * 1024) << "kB";
  EXPECT_LE(jpeg.size(), size_t(kOctetsMaxPhoto));
  platform::TImageRGB stockee;
  ASSERT_TRUE(platform::DecoderJPEG(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), stockee));
  EXPECT_EQ(stockee.Largeur, 245);
  EXPECT_EQ(stockee.Hauteur, 245);
  int ecarts = 0;
  for (size_t i = 0; i < stockee.Pixels.size() && ecarts < 5; i += 3) {
    const uint8_t* p = &stockee.Pixels[i];
    if (std::abs(p[0] - r) > 3 || std::abs(p[1] - v) > 3 || std::abs(p[2] - b) > 3) {
      ++ecarts;
      ADD_FAILURE() << "pixel " << i / 3 << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    }
  }
}

// Reducing a photo over the budget while it is read stores what its whole
// picture would: even one colour, the most compressible, gives at that size
// a JPEG over the byte limit, so that the whole picture too would be fitted.
TEST(PhotosSvcW, APictureOverTheBudgetCannotBeStoredWhole) {
  platform::TImageRGB image;
  image.Largeur = 2000;
  image.Hauteur = int32_t(platform::kPixelsPhotoPleins / 2000);
  image.Pixels.assign(size_t(image.Largeur) * size_t(image.Hauteur) * 3, 0x80);
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(platform::EncoderJPEG(image, 90, jpeg));
  EXPECT_GT(jpeg.size(), size_t(kOctetsMaxPhoto));
}

// A photo within the budget is stored as it always was: its picture decoded
// whole and encoded at quality 90, a JPEG within the byte limit as it came.
TEST(PhotosSvcW, APhotoWithinTheBudgetIsStoredAsBefore) {
  const platform::TImageRGB image = Bruit(60, 40);
  std::vector<uint8_t> png, gif, bmp, jpeg;
  ASSERT_TRUE(platform::EncoderPNG(image, png));
  ASSERT_TRUE(platform::EncoderGIF(image, gif));
  ASSERT_TRUE(platform::EncoderBMP(image, bmp));
  ASSERT_TRUE(platform::EncoderJPEG(image, 80, jpeg));
  struct {
    TKcSvcWFormatPhoto format;
    const std::vector<uint8_t>& octets;
    bool (*decoder)(const uint8_t*, size_t, platform::TImageRGB&);
  } cas[] = {{TKcSvcWFormatPhoto::fpPng, png, platform::DecoderPNG},
             {TKcSvcWFormatPhoto::fpGif, gif, platform::DecoderGIF},
             {TKcSvcWFormatPhoto::fpBitmap, bmp, platform::DecoderBMP},
             {TKcSvcWFormatPhoto::fpJpeg, jpeg, nullptr}};
  for (const auto& c : cas) {
    SCOPED_TRACE(int(c.format));
    std::vector<uint8_t> attendu = c.octets;
    if (c.decoder) {
      platform::TImageRGB lue;
      ASSERT_TRUE(c.decoder(c.octets.data(), c.octets.size(), lue));
      ASSERT_TRUE(platform::EncoderJPEG(lue, 90, attendu));
    }
    ASSERT_LE(attendu.size(), size_t(kOctetsMaxPhoto));
    EXPECT_EQ(PhotoAStocker(c.format, c.octets), attendu);
  }
}

}  // namespace essai_webservice_photos_svcw
