#pragma once
// Pictures: decoding JPEG (libjpeg-turbo), PNG (libpng), GIF (giflib, first
// frame) and BMP (gdk-pixbuf's loader) into 24-bit RGB pixels, and encoding
// those pixels as JPEG at a given quality, or as PNG, GIF or BMP. The decoder is the caller's
// choice (by the file's extension), never guessed from the bytes.
//
// Every decoder refuses a picture of more than kPixelsMax pixels before its
// pixels are allocated, and answers false, never raises, on any error of its
// library (a truncated or corrupt picture included). PNG and GIF
// transparency goes over white; a BMP's alpha is ignored.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kc::platform {

inline constexpr uint64_t kPixelsMax = 40'000'000;

struct TImageRGB {
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  std::vector<uint8_t> Pixels;  // rows top to bottom, 3 bytes a pixel (R, G, B)
};

bool DecoderJPEG(const uint8_t* octets, size_t taille, TImageRGB& image);
bool DecoderPNG(const uint8_t* octets, size_t taille, TImageRGB& image);
bool DecoderGIF(const uint8_t* octets, size_t taille, TImageRGB& image);
bool DecoderBMP(const uint8_t* octets, size_t taille, TImageRGB& image);
// Baseline JPEG of the pixels; `qualite` from 1 to 100 (clamped).
bool EncoderJPEG(const TImageRGB& image, int32_t qualite, std::vector<uint8_t>& jpeg);
// The pixels as an 8-bit RGB PNG, as a GIF of one frame with a palette of at
// most 256 colours (median cut), and as a 24-bit uncompressed BMP (rows from
// the bottom). False, `sortie` empty, for an image without pixels, beyond
// the pixel cap or whose library fails.
bool EncoderPNG(const TImageRGB& image, std::vector<uint8_t>& sortie);
bool EncoderGIF(const TImageRGB& image, std::vector<uint8_t>& sortie);
bool EncoderBMP(const TImageRGB& image, std::vector<uint8_t>& sortie);

}  // namespace kc::platform
