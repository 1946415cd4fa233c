#pragma once
// Pictures: decoding JPEG (libjpeg-turbo), PNG (libpng), GIF (giflib, first
// frame) and BMP (gdk-pixbuf's loader) into 24-bit RGB pixels, and encoding
// those pixels as JPEG at a given quality, or as PNG, GIF or BMP. The decoder is the caller's
// choice (by the file's extension), never guessed from the bytes.
//
// Every decoder refuses a picture of more than kPixelsMax pixels before its
// pixels are allocated, and answers false, never raises, on any error of its
// library (a truncated or corrupt picture included). PNG and GIF
// transparency goes over white; a BMP's alpha is ignored. The reduced
// decoding bounds the pixels it holds instead (a photo's budget).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kc::platform {

inline constexpr uint64_t kPixelsMax = 40'000'000;

// The formats of the imaging component.
enum class TFormatImage : uint8_t { Png, Gif, Bitmap, Jpeg };

struct TImageRGB {
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  std::vector<uint8_t> Pixels;  // rows top to bottom, 3 bytes a pixel (R, G, B)
};

bool DecoderJPEG(const uint8_t* octets, size_t taille, TImageRGB& image);
bool DecoderPNG(const uint8_t* octets, size_t taille, TImageRGB& image);
bool DecoderGIF(const uint8_t* octets, size_t taille, TImageRGB& image);
bool DecoderBMP(const uint8_t* octets, size_t taille, TImageRGB& image);

// The size a picture's header announces (a GIF: its screen), read without
// decoding a pixel; false when the bytes begin with no header of the format.
bool LireTailleImage(TFormatImage format, const uint8_t* octets, size_t taille, uint32_t& largeur, uint32_t& hauteur);
// The smallest whole factor f by which a picture of largeur x hauteur pixels
// holds at most `pixelsMax` pixels once reduced: ceil(largeur / f) x
// ceil(hauteur / f) <= pixelsMax (1 when it already does).
uint32_t FacteurReduction(uint64_t largeur, uint64_t hauteur, uint64_t pixelsMax);
// The picture reduced while it is read, without ever holding it whole: each
// pixel of `image` is the mean of a block of `facteur` x `facteur` pixels
// (the blocks of the last column and row may be narrower), pixels the
// picture leaves transparent or uncovered counting as white. Only the
// reduced pixels and a row at a time are held. JPEG goes through the
// library's scaled decoding first (by 1/2, 1/4 or 1/8 where the factor
// allows). A BMP only with factor 1 (the decoder above); every error, the
// pixel cap included, as above. Factors from 1 to 4096.
bool DecoderReduit(TFormatImage format, const uint8_t* octets, size_t taille, uint32_t facteur, TImageRGB& image);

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
