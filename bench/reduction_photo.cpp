// Shrinking a photo for the web: a 2,000 x 1,500 JPEG of quality 90 made to
// fit 400 x 300 pixels and 60 KB by ReduireImageJPEG, beside libjpeg-turbo
// decoding the same JPEG, a box filter taking its pixels to 400 x 300 once,
// and libjpeg-turbo encoding them at quality 90. Both check the size they
// reached and that it is within the byte limit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

// (jpeglib.h needs the size types declared first.)
#include <jpeglib.h>

#include "bench/AncreJPEG.h"
#include "bench/Ratios.h"
#include "core/stream/ImagesJPEG.h"
#include "platform/Images.h"

namespace {
namespace banc_reduction_photo {

using namespace kc;

constexpr int kLargeur = 2000, kHauteur = 1500;
constexpr int kLargeurMax = 400, kHauteurMax = 300;
constexpr int64_t kOctetsMax = 60 * 1024;

const std::vector<uint8_t>& Photo() {
  static const std::vector<uint8_t> jpeg = bench::PhotoJPEGDeBanc(kLargeur, kHauteur);
  return jpeg;
}

void BM_ReductionPhoto_Nous(benchmark::State& state) {
  const std::unique_ptr<TJPEGImage> source = ChargerImageJPEGDepuisOctets(Photo(), ".jpg");
  if (!source) {
    state.SkipWithError("no picture");
    return;
  }
  TJPEGImage image;
  int64_t taille = 0;
  for (auto _ : state) {
    image = *source;
    ReduireImageJPEG(image, kHauteurMax, kLargeurMax, taille, kOctetsMax);
    benchmark::DoNotOptimize(image.Octets().data());
  }
  bench::VerifierResultat(state, "taille", std::tuple(image.Largeur(), image.Hauteur(), taille <= kOctetsMax));
}
BENCHMARK(BM_ReductionPhoto_Nous)->Unit(benchmark::kMillisecond);

void BM_ReductionPhoto_Ancre(benchmark::State& state) {
  const std::vector<uint8_t>& photo = Photo();
  std::vector<uint8_t> pixels(size_t(kLargeur) * kHauteur * 3), reduits(size_t(kLargeurMax) * kHauteurMax * 3);
  std::vector<uint8_t> jpeg;
  for (auto _ : state) {
    jpeg_decompress_struct lecture;
    jpeg_error_mgr erreursLecture;
    lecture.err = jpeg_std_error(&erreursLecture);
    jpeg_create_decompress(&lecture);
    jpeg_mem_src(&lecture, photo.data(), photo.size());
    jpeg_read_header(&lecture, TRUE);
    lecture.out_color_space = JCS_RGB;
    jpeg_start_decompress(&lecture);
    while (lecture.output_scanline < lecture.output_height) {
      JSAMPROW rangee = pixels.data() + size_t(lecture.output_scanline) * kLargeur * 3;
      jpeg_read_scanlines(&lecture, &rangee, 1);
    }
    jpeg_finish_decompress(&lecture);
    jpeg_destroy_decompress(&lecture);
    // A box filter: each pixel the mean of its 5 x 5 source block.
    constexpr int kPas = kLargeur / kLargeurMax;
    for (int y = 0; y < kHauteurMax; ++y)
      for (int x = 0; x < kLargeurMax; ++x)
        for (int c = 0; c < 3; ++c) {
          int somme = 0;
          for (int j = 0; j < kPas; ++j)
            for (int i = 0; i < kPas; ++i)
              somme += pixels[(size_t(y * kPas + j) * kLargeur + size_t(x * kPas + i)) * 3 + size_t(c)];
          reduits[(size_t(y) * kLargeurMax + size_t(x)) * 3 + size_t(c)] = uint8_t(somme / (kPas * kPas));
        }
    jpeg = bench::EncoderJPEGLibjpeg(reduits, kLargeurMax, kHauteurMax, 90);
    benchmark::DoNotOptimize(jpeg.data());
  }
  bench::VerifierResultat(state, "taille",
                          std::tuple(kLargeurMax, kHauteurMax, int64_t(jpeg.size()) <= kOctetsMax));
}
BENCHMARK(BM_ReductionPhoto_Ancre)->Unit(benchmark::kMillisecond);

}  // namespace banc_reduction_photo
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_ReductionPhoto_Nous", "BM_ReductionPhoto_Ancre"}})
