/*
 * Decodes a JPEG held in memory by writing it to a temporary file, running the djpeg command on it
 * and parsing the PPM it produces. Failures are reported through EXPECT, so Djpeg still returns,
 * possibly with an empty picture.
 */
#pragma once
// What djpeg, the reference decoder, makes of a JPEG: its size and pixels.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/Commande.h"
#include "tests/core/stream/ImagesEssai.h"

namespace essai_images {

// What djpeg makes of the JPEG: its size and pixels (P6).
struct TDecodageDjpeg {
  int Largeur = 0, Hauteur = 0;
  std::string Pixels;
  TRGB Pixel(int x, int y) const {
    // Rows follow one another without padding, three bytes a pixel; x and y must lie inside the
    // picture.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(Largeur) + static_cast<size_t>(x)) * 3;
    return {static_cast<uint8_t>(Pixels[i]), static_cast<uint8_t>(Pixels[i + 1]), static_cast<uint8_t>(Pixels[i + 2])};
  }
};

inline TDecodageDjpeg Djpeg(const std::vector<uint8_t>& jpeg) {
  const auto dossier = std::filesystem::temp_directory_path();
  const auto entree = dossier / ("kc-images-" + std::to_string(::getpid()) + ".jpg");
  const auto sortie = dossier / ("kc-images-" + std::to_string(::getpid()) + ".ppm");
  // The unnamed stream closes at the end of this statement, so the file is complete before djpeg
  // opens it.
  std::ofstream(entree, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                static_cast<std::streamsize>(jpeg.size()));
  int code = -1;
  const std::string messages =
      kc::essais::ExecuterCommande("djpeg -pnm -outfile " + sortie.string() + " " + entree.string(), code);
  TDecodageDjpeg d;
  EXPECT_EQ(code, 0) << "djpeg: " << messages;
  std::ifstream ppm(sortie, std::ios::binary);
  std::string magie;
  int max = 0;
  ppm >> magie >> d.Largeur >> d.Hauteur >> max;
  // Exactly one byte separates the header from the pixels; skipping more white space could swallow
  // pixel values.
  ppm.get();
  EXPECT_EQ(magie, "P6");
  d.Pixels.assign(std::istreambuf_iterator<char>(ppm), {});
  EXPECT_EQ(d.Pixels.size(), static_cast<size_t>(d.Largeur) * static_cast<size_t>(d.Hauteur) * 3);
  std::filesystem::remove(entree);
  std::filesystem::remove(sortie);
  return d;
}

}  // namespace essai_images
