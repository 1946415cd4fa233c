#pragma once
// The plain anchor of the picture benchmarks: libjpeg-turbo alone encoding
// 24-bit RGB pixels already in memory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// (jpeglib.h needs the size types declared first.)
#include <jpeglib.h>

#include "platform/Images.h"

namespace kc::bench {

inline std::vector<uint8_t> EncoderJPEGLibjpeg(const std::vector<uint8_t>& pixels, int largeur, int hauteur,
                                               int qualite) {
  jpeg_compress_struct info;
  jpeg_error_mgr erreurs;
  info.err = jpeg_std_error(&erreurs);
  jpeg_create_compress(&info);
  unsigned char* sortie = nullptr;
  unsigned long taille = 0;
  jpeg_mem_dest(&info, &sortie, &taille);
  info.image_width = static_cast<JDIMENSION>(largeur);
  info.image_height = static_cast<JDIMENSION>(hauteur);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, qualite, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rangee = const_cast<uint8_t*>(pixels.data()) + static_cast<size_t>(info.next_scanline) * largeur * 3;
    jpeg_write_scanlines(&info, &rangee, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> jpeg(sortie, sortie + taille);
  std::free(sortie);
  return jpeg;
}

// A photo-like picture (gradients and grain) of the size, as a JPEG of
// quality 90 made by the picture layer.
inline std::vector<uint8_t> PhotoJPEGDeBanc(int largeur, int hauteur) {
  platform::TImageRGB rgb;
  rgb.Largeur = largeur;
  rgb.Hauteur = hauteur;
  rgb.Pixels.resize(size_t(largeur) * size_t(hauteur) * 3);
  uint32_t alea = 7;
  for (size_t i = 0; i < rgb.Pixels.size(); ++i) {
    alea = alea * 1103515245u + 12345u;
    const size_t p = i / 3;
    const int x = int(p % size_t(largeur)), y = int(p / size_t(largeur));
    rgb.Pixels[i] = uint8_t(((x * 255 / largeur) * int(i % 3 + 1) + y * 255 / hauteur) / 3 + int((alea >> 16) % 24));
  }
  std::vector<uint8_t> octets;
  if (!platform::EncoderJPEG(rgb, 90, octets)) std::abort();
  return octets;
}

}  // namespace kc::bench
