/*
 * Builds each picture in memory and returns its bytes. BMP lays out headers, palette and rows by
 * hand, while PNGTransparent and GIF hand their pixels to libpng and giflib. Couleur decides the
 * colour of a column for the BMPs; the other two split the width at the same place, largeur / 2.
 */
#pragma once
// Pictures made for the tests, the fuzz targets and the benchmark: BMPs of
// every depth (core, info and V5 headers, RLE), a PNG with transparency and
// a GIF, all of one pattern: the left half red, the right half blue (the
// transparent parts: the right half).

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <gif_lib.h>
#include <png.h>

namespace essai_images {

struct TRGB {
  uint8_t R, G, B;
};
inline constexpr TRGB kRouge{220, 20, 20}, kBleu{20, 20, 220}, kBlanc{255, 255, 255};

// With an odd width the extra column is blue: a width of 5 gives 2 red and 3 blue.
inline TRGB Couleur(int x, int largeur) { return x < largeur / 2 ? kRouge : kBleu; }

// Appends values as they lie in memory, so the little-endian fields of a BMP come out right on a
// little-endian host.
struct TEcrivain {
  std::vector<uint8_t> V;
  template <class T>
  void N(T v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    V.insert(V.end(), p, p + sizeof(T));
  }
};

enum class TypeEnteteBMP { Core, Info, V5 };

// A BMP of that depth (1, 4, 8: palette red, blue; 16: 5-5-5; 24; 32, with
// bit fields in a V5 header); `rle` for an 8-bit RLE one.
inline std::vector<uint8_t> BMP(int largeur, int hauteur, int bits, TypeEnteteBMP entete = TypeEnteteBMP::Info,
                                bool rle = false) {
  const bool palette = bits <= 8;
  const int couleurs = palette ? 2 : 0;
  const uint32_t tailleEntete = entete == TypeEnteteBMP::Core ? 12 : entete == TypeEnteteBMP::Info ? 40 : 124;
  // A palette entry takes 3 bytes after a core header and 4 after the others.
  const uint32_t taillePalette = couleurs * (entete == TypeEnteteBMP::Core ? 3 : 4);
  std::vector<uint8_t> pixels;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 words, so 16 bytes.
  const size_t pas = ((static_cast<size_t>(largeur) * bits + 31) / 32) * 4;
  // The red component is enough to tell the two colours apart.
  auto indice = [&](int x) { return Couleur(x, largeur).R == kRouge.R ? 0 : 1; };
  for (int y = hauteur - 1; y >= 0; --y) {  // bottom-up
    if (rle) {
      // Two runs a row, then end of line.
      pixels.push_back(static_cast<uint8_t>(largeur / 2));
      pixels.push_back(0);
      pixels.push_back(static_cast<uint8_t>(largeur - largeur / 2));
      pixels.push_back(1);
      pixels.push_back(0);
      pixels.push_back(0);
      continue;
    }
    std::vector<uint8_t> ligne(pas, 0);
    for (int x = 0; x < largeur; ++x) {
      const TRGB c = Couleur(x, largeur);
      switch (bits) {
        case 1:
          // The leftmost pixel is the highest bit: x = 3 sets 0x80 >> 3 = 0x10.
          if (indice(x)) ligne[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
          break;
        case 4:
          // The even column takes the high half of the byte.
          ligne[static_cast<size_t>(x / 2)] |= static_cast<uint8_t>(indice(x) << (x % 2 ? 0 : 4));
          break;
        case 8:
          ligne[static_cast<size_t>(x)] = static_cast<uint8_t>(indice(x));
          break;
        case 16: {
          // Each component keeps its top 5 bits: for red, 220 >> 3 = 27 and 20 >> 3 = 2, which
          // gives 0x6C42.
          const uint16_t v = static_cast<uint16_t>((c.R >> 3) << 10 | (c.G >> 3) << 5 | (c.B >> 3));
          std::memcpy(&ligne[static_cast<size_t>(x) * 2], &v, 2);
          break;
        }
        case 24:
          ligne[static_cast<size_t>(x) * 3] = c.B;
          ligne[static_cast<size_t>(x) * 3 + 1] = c.G;
          ligne[static_cast<size_t>(x) * 3 + 2] = c.R;
          break;
        case 32: {
          // Red, green and blue sit where the masks of the V5 header below place them; the top
          // byte stays zero.
          const uint32_t v = uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | c.B;
          std::memcpy(&ligne[static_cast<size_t>(x) * 4], &v, 4);
          break;
        }
        default:
          throw std::invalid_argument("depth");
      }
    }
    pixels.insert(pixels.end(), ligne.begin(), ligne.end());
  }
  if (rle) {
    pixels.push_back(0);
    pixels.push_back(1);  // end of bitmap
  }
  TEcrivain o;
  // The pixels were built first because the header needs their size. They start after the 14-byte
  // file header, the info header and the palette: 14 + 40 + 8 = 62 for an 8-bit picture.
  const uint32_t debutPixels = 14 + tailleEntete + taillePalette;
  o.V = {'B', 'M'};
  o.N<uint32_t>(debutPixels + static_cast<uint32_t>(pixels.size()));
  o.N<uint32_t>(0);
  o.N<uint32_t>(debutPixels);
  o.N<uint32_t>(tailleEntete);
  if (entete == TypeEnteteBMP::Core) {
    o.N<uint16_t>(static_cast<uint16_t>(largeur));
    o.N<uint16_t>(static_cast<uint16_t>(hauteur));
    o.N<uint16_t>(1);
    o.N<uint16_t>(static_cast<uint16_t>(bits));
  } else {
    o.N<int32_t>(largeur);
    // A positive height means that the bottom row comes first, as the loop above wrote them.
    o.N<int32_t>(hauteur);
    o.N<uint16_t>(1);
    o.N<uint16_t>(static_cast<uint16_t>(bits));
    const bool champs = entete == TypeEnteteBMP::V5 && bits == 32;
    // Compression: 1 is 8-bit run-length, 3 is bit fields, 0 is none.
    o.N<uint32_t>(rle ? 1 : champs ? 3 : 0);
    o.N<uint32_t>(static_cast<uint32_t>(pixels.size()));
    o.N<int32_t>(2835);
    o.N<int32_t>(2835);
    o.N<uint32_t>(static_cast<uint32_t>(couleurs));
    o.N<uint32_t>(0);
    if (entete == TypeEnteteBMP::V5) {
      o.N<uint32_t>(champs ? 0x00FF0000 : 0);
      o.N<uint32_t>(champs ? 0x0000FF00 : 0);
      o.N<uint32_t>(champs ? 0x000000FF : 0);
      o.N<uint32_t>(0);           // alpha mask
      o.N<uint32_t>(0x73524742);  // sRGB
      // 16 words of 4 bytes bring the header from 60 to the 124 bytes announced in its size field.
      for (int i = 0; i < 12 + 4; ++i) o.N<uint32_t>(0);  // endpoints, gamma, intent, profile
    }
  }
  // The order must match indice: red is entry 0 and blue is entry 1.
  for (const TRGB& c : {kRouge, kBleu}) {
    if (!palette) break;
    o.V.push_back(c.B);
    o.V.push_back(c.G);
    o.V.push_back(c.R);
    if (entete != TypeEnteteBMP::Core) o.V.push_back(0);
  }
  o.V.insert(o.V.end(), pixels.begin(), pixels.end());
  return o.V;
}

// A PNG with alpha: the left half opaque red, the right half transparent.
inline std::vector<uint8_t> PNGTransparent(int largeur, int hauteur) {
  std::vector<uint8_t> rgba(static_cast<size_t>(largeur) * static_cast<size_t>(hauteur) * 4);
  for (int y = 0; y < hauteur; ++y)
    for (int x = 0; x < largeur; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(largeur) + static_cast<size_t>(x)) * 4];
      const bool gauche = x < largeur / 2;
      p[0] = gauche ? kRouge.R : 0;
      p[1] = gauche ? kRouge.G : 0;
      p[2] = gauche ? kRouge.B : 0;
      p[3] = gauche ? 255 : 0;
    }
  png_image image;
  // libpng's simplified interface needs the structure cleared and its version set before use.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(largeur);
  image.height = static_cast<png_uint_32>(hauteur);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t taille = 0;
  // With no buffer, the call only puts the size needed in taille; the second call does the
  // writing. A row stride of 0 means rows without gaps.
  if (!png_image_write_to_memory(&image, nullptr, &taille, 0, rgba.data(), 0, nullptr))
    throw std::runtime_error("png size");
  std::vector<uint8_t> sortie(taille);
  if (!png_image_write_to_memory(&image, sortie.data(), &taille, 0, rgba.data(), 0, nullptr))
    throw std::runtime_error("png");
  // The second call sets taille to the number of bytes written, so the vector is cut to that.
  sortie.resize(taille);
  return sortie;
}

// A GIF: palette red, blue, green (index 2 transparent); the left half red,
// the right half transparent except its last column, blue.
inline std::vector<uint8_t> GIF(int largeur, int hauteur) {
  std::vector<uint8_t> sortie;
  auto ecrire = [](GifFileType* g, const GifByteType* o, int n) {
    // giflib passes back the pointer given to EGifOpen. The callback must return the number of
    // bytes it took, as a different count is a write error.
    auto* s = static_cast<std::vector<uint8_t>*>(g->UserData);
    s->insert(s->end(), o, o + n);
    return n;
  };
  int erreur = 0;
  GifFileType* g = EGifOpen(&sortie, ecrire, &erreur);
  if (!g) throw std::runtime_error("gif");
  // giflib wants a power of two as the colour count, so a fourth entry fills up the three that are
  // used.
  GifColorType couleurs[4] = {{kRouge.R, kRouge.G, kRouge.B}, {kBleu.R, kBleu.G, kBleu.B}, {0, 255, 0}, {0, 0, 0}};
  ColorMapObject* palette = GifMakeMapObject(4, couleurs);
  // Has to come before the screen descriptor, which writes the version into the file; the
  // transparency block belongs to GIF89a.
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, largeur, hauteur, 2, 0, palette);
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = 2;
  gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
  GifByteType extension[4];
  const size_t n = EGifGCBToExtension(&gcb, extension);
  // The block applies to the image that follows, so it goes before the image descriptor.
  EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), extension);
  EGifPutImageDesc(g, 0, 0, largeur, hauteur, false, nullptr);
  std::vector<GifPixelType> ligne(static_cast<size_t>(largeur));
  // A width of 4 gives the indexes 0, 0, 2, 1 in each row.
  for (int y = 0; y < hauteur; ++y) {
    for (int x = 0; x < largeur; ++x)
      ligne[static_cast<size_t>(x)] = static_cast<GifPixelType>(x < largeur / 2 ? 0 : x == largeur - 1 ? 1 : 2);
    EGifPutLine(g, ligne.data(), largeur);
  }
  // Closing writes the end of the file into sortie and frees g, so it must come before the return.
  EGifCloseFile(g, &erreur);
  // The screen descriptor took a copy of the palette, so this one is still ours to free.
  GifFreeMapObject(palette);
  return sortie;
}

}  // namespace essai_images
