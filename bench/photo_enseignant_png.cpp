// A teacher's photo read as PNG: the stored JPEG (245 x 315, the fitted size)
// decoded and encoded again as PNG by PhotoDansLeFormat, the work of
// PhotoEnseignant in fpPng once the stored bytes are read; beside
// libjpeg-turbo decoding the same JPEG and libpng writing it row by row.
// Both PNGs are decoded back: same size and same pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

// (jpeglib.h needs the size types declared first.)
#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include "bench/AncreJPEG.h"
#include "bench/Ratios.h"
#include "platform/Images.h"
#include "webservice/ConversionsSvcW.h"

namespace {
namespace banc_photo_enseignant_png {

using namespace kc;

constexpr int kLargeur = 245, kHauteur = 315;

const std::vector<uint8_t>& Photo() {
  static const std::vector<uint8_t> jpeg = bench::PhotoJPEGDeBanc(kLargeur, kHauteur);
  return jpeg;
}

// What a PNG holds: its size and a hash of its pixels.
std::tuple<int, int, uint64_t> Contenu(const std::vector<uint8_t>& png) {
  platform::TImageRGB image;
  if (!platform::DecoderPNG(png.data(), png.size(), image)) return {0, 0, 0};
  uint64_t h = 1469598103934665603ull;
  for (uint8_t o : image.Pixels) h = (h ^ o) * 1099511628211ull;
  return {image.Largeur, image.Hauteur, h};
}

void BM_PhotoEnseignantPng_Nous(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = Photo();
  std::vector<uint8_t> png;
  for (auto _ : state) {
    png = PhotoDansLeFormat(jpeg, TKcSvcWFormatPhoto::fpPng);
    benchmark::DoNotOptimize(png.data());
  }
  bench::VerifierResultat(state, "png", Contenu(png));
}
BENCHMARK(BM_PhotoEnseignantPng_Nous)->Unit(benchmark::kMicrosecond);

void EcrirePng(png_structp png, png_bytep octets, png_size_t n) {
  auto* sortie = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  sortie->insert(sortie->end(), octets, octets + n);
}
void ViderPng(png_structp) {}

void BM_PhotoEnseignantPng_Ancre(benchmark::State& state) {
  const std::vector<uint8_t>& photo = Photo();
  std::vector<uint8_t> pixels(size_t(kLargeur) * kHauteur * 3);
  std::vector<uint8_t> png;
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
    png.clear();
    png_structp ecriture = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(ecriture);
    png_set_write_fn(ecriture, &png, EcrirePng, ViderPng);
    png_set_IHDR(ecriture, info, kLargeur, kHauteur, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(ecriture, info);
    for (int y = 0; y < kHauteur; ++y) png_write_row(ecriture, pixels.data() + size_t(y) * kLargeur * 3);
    png_write_end(ecriture, info);
    png_destroy_write_struct(&ecriture, &info);
    benchmark::DoNotOptimize(png.data());
  }
  bench::VerifierResultat(state, "png", Contenu(png));
}
BENCHMARK(BM_PhotoEnseignantPng_Ancre)->Unit(benchmark::kMicrosecond);

}  // namespace banc_photo_enseignant_png
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_PhotoEnseignantPng_Nous", "BM_PhotoEnseignantPng_Ancre"}})
