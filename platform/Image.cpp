#include "platform/Image.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace kc::platform {

void VerifierTailleImage(uint64_t largeur, uint64_t hauteur) {
  if (largeur == 0 || hauteur == 0) throw EImageInvalide("Image vide");
  if (largeur > kCoteImageMax || hauteur > kCoteImageMax || largeur * hauteur > kPixelsImageMax)
    throw EImageInvalide("Image trop grande : " + std::to_string(largeur) + " x " + std::to_string(hauteur));
}

void TImage::ChargerDepuisOctets(std::string_view octets) {
  FLargeur = FHauteur = 0;
  FPixels.clear();
  uint32_t largeur = 0, hauteur = 0;
  std::vector<uint32_t> pixels;
  Decoder(octets, largeur, hauteur, pixels);
  FLargeur = largeur;
  FHauteur = hauteur;
  FPixels = std::move(pixels);
}

namespace {

// ---------------------------------------------------------------------------
// PNG, through libpng's simplified interface (no callbacks, no longjmp here).

class TImagePng : public TImage {
 public:
  TFormatImage Format() const override { return TFormatImage::Png; }

 protected:
  void Decoder(std::string_view octets, uint32_t& largeur, uint32_t& hauteur, std::vector<uint32_t>& pixels) override {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, octets.data(), octets.size()))
      throw EImageInvalide(std::string("Image PNG illisible : ") + image.message);
    try {
      VerifierTailleImage(image.width, image.height);
    } catch (...) {
      png_image_free(&image);
      throw;
    }
    image.format = PNG_FORMAT_BGRA;  // in memory, little-endian 0xAARRGGBB
    pixels.assign(size_t{image.width} * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
      const std::string message = image.message;
      png_image_free(&image);
      throw EImageInvalide("Image PNG illisible : " + message);
    }
    largeur = image.width;
    hauteur = image.height;
  }
};

// ---------------------------------------------------------------------------
// GIF, through giflib reading from memory; the first frame over the logical
// screen's background (transparent where it is not drawn).

struct TLectureMemoire {
  std::string_view Octets;
  size_t Position = 0;
};

int LireGif(GifFileType* gif, GifByteType* destination, int n) {
  auto* l = static_cast<TLectureMemoire*>(gif->UserData);
  if (n <= 0) return 0;
  const size_t reste = l->Octets.size() - l->Position;
  const size_t pris = std::min(reste, static_cast<size_t>(n));
  std::memcpy(destination, l->Octets.data() + l->Position, pris);
  l->Position += pris;
  return static_cast<int>(pris);
}

class TImageGif : public TImage {
 public:
  TFormatImage Format() const override { return TFormatImage::Gif; }

 protected:
  void Decoder(std::string_view octets, uint32_t& largeur, uint32_t& hauteur, std::vector<uint32_t>& pixels) override {
    TLectureMemoire lecture{octets};
    int erreur = 0;
    GifFileType* gif = DGifOpen(&lecture, LireGif, &erreur);
    if (!gif) throw EImageInvalide(std::string("Image GIF illisible : ") + GifErrorString(erreur));
    struct TFermeture {
      GifFileType* G;
      ~TFermeture() {
        int e = 0;
        DGifCloseFile(G, &e);
      }
    } fermeture{gif};
    VerifierTailleImage(gif->SWidth, gif->SHeight);
    // The first image and the graphics control block before it.
    int transparent = -1;
    bool lue = false;
    while (!lue) {
      GifRecordType type;
      if (DGifGetRecordType(gif, &type) == GIF_ERROR) throw EImageInvalide("Image GIF illisible : enregistrement");
      if (type == TERMINATE_RECORD_TYPE) break;
      if (type == EXTENSION_RECORD_TYPE) {
        int code = 0;
        GifByteType* bloc = nullptr;
        if (DGifGetExtension(gif, &code, &bloc) == GIF_ERROR) throw EImageInvalide("Image GIF illisible : extension");
        while (bloc) {
          if (code == GRAPHICS_EXT_FUNC_CODE && bloc[0] >= 4 && (bloc[1] & 1)) transparent = bloc[4];
          if (DGifGetExtensionNext(gif, &bloc) == GIF_ERROR) throw EImageInvalide("Image GIF illisible : extension");
        }
        continue;
      }
      if (type != IMAGE_DESC_RECORD_TYPE) continue;
      if (DGifGetImageDesc(gif) == GIF_ERROR) throw EImageInvalide("Image GIF illisible : description");
      const GifImageDesc& d = gif->Image;
      if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0 || d.Left + d.Width > gif->SWidth ||
          d.Top + d.Height > gif->SHeight)
        throw EImageInvalide("Image GIF illisible : cadre hors de l'écran");
      const ColorMapObject* palette = d.ColorMap ? d.ColorMap : gif->SColorMap;
      if (!palette) throw EImageInvalide("Image GIF illisible : pas de palette");
      std::vector<GifByteType> indices(size_t(d.Width) * size_t(d.Height));
      if (d.Interlace) {
        static constexpr int kDebut[] = {0, 4, 2, 1}, kPas[] = {8, 8, 4, 2};
        for (int passe = 0; passe < 4; ++passe)
          for (int y = kDebut[passe]; y < d.Height; y += kPas[passe])
            if (DGifGetLine(gif, indices.data() + size_t(y) * d.Width, d.Width) == GIF_ERROR)
              throw EImageInvalide("Image GIF illisible : pixels");
      } else {
        for (int y = 0; y < d.Height; ++y)
          if (DGifGetLine(gif, indices.data() + size_t(y) * d.Width, d.Width) == GIF_ERROR)
            throw EImageInvalide("Image GIF illisible : pixels");
      }
      pixels.assign(size_t(gif->SWidth) * size_t(gif->SHeight), 0);
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
          const int i = indices[size_t(y) * d.Width + x];
          if (i == transparent || i >= palette->ColorCount) continue;
          const GifColorType& c = palette->Colors[i];
          pixels[size_t(d.Top + y) * gif->SWidth + size_t(d.Left + x)] =
              0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
        }
      lue = true;
    }
    if (!lue) throw EImageInvalide("Image GIF illisible : aucune image");
    largeur = static_cast<uint32_t>(gif->SWidth);
    hauteur = static_cast<uint32_t>(gif->SHeight);
  }
};

// ---------------------------------------------------------------------------
// BMP: the file header, an information header of 40 bytes or more, and
// uncompressed rows (bottom-up, or top-down for a negative height) of 1, 4 or
// 8 bits through the palette, 24 bits, or 16 and 32 bits through the masks
// of their channels (BI_BITFIELDS, else 5-5-5 and 8-8-8).

uint32_t Lu32(std::string_view o, size_t p) {
  return uint32_t(uint8_t(o[p])) | uint32_t(uint8_t(o[p + 1])) << 8 | uint32_t(uint8_t(o[p + 2])) << 16 |
         uint32_t(uint8_t(o[p + 3])) << 24;
}
uint16_t Lu16(std::string_view o, size_t p) { return uint16_t(uint8_t(o[p]) | uint8_t(o[p + 1]) << 8); }

// One channel of a masked pixel, brought to 8 bits.
struct TCanal {
  uint32_t Masque = 0;
  int Decalage = 0;
  int Bits = 0;
  explicit TCanal(uint32_t masque) : Masque(masque) {
    if (!masque) return;
    while (!((masque >> Decalage) & 1)) ++Decalage;
    while (Decalage + Bits < 32 && ((masque >> (Decalage + Bits)) & 1)) ++Bits;
  }
  uint32_t Valeur(uint32_t pixel) const {
    if (!Masque) return 0;
    const uint32_t v = (pixel & Masque) >> Decalage;
    const uint32_t max = Bits >= 32 ? 0xFFFFFFFFu : (1u << Bits) - 1;
    return static_cast<uint32_t>((uint64_t(v) * 255 + max / 2) / max);
  }
};

constexpr uint32_t kBiRgb = 0, kBiBitfields = 3;

class TImageBitmap : public TImage {
 public:
  TFormatImage Format() const override { return TFormatImage::Bitmap; }

 protected:
  void Decoder(std::string_view o, uint32_t& largeur, uint32_t& hauteur, std::vector<uint32_t>& pixels) override {
    if (o.size() < 54 || o[0] != 'B' || o[1] != 'M') throw EImageInvalide("Image BMP illisible : en-tête");
    const uint32_t debutPixels = Lu32(o, 10);
    const uint32_t tailleEntete = Lu32(o, 14);
    if (tailleEntete < 40 || tailleEntete > o.size() - 14) throw EImageInvalide("Image BMP illisible : en-tête");
    const int32_t l = static_cast<int32_t>(Lu32(o, 18));
    const int32_t h = static_cast<int32_t>(Lu32(o, 22));
    const uint16_t bits = Lu16(o, 28);
    const uint32_t compression = Lu32(o, 30);
    uint32_t couleurs = Lu32(o, 46);
    if (Lu16(o, 26) != 1) throw EImageInvalide("Image BMP illisible : plans");
    const bool masques = compression == kBiBitfields && (bits == 16 || bits == 32);
    if (compression != kBiRgb && !masques)
      throw EImageInvalide("Image BMP non supportée : compression " + std::to_string(compression));
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
      throw EImageInvalide("Image BMP non supportée : " + std::to_string(bits) + " bits");
    if (l <= 0 || h == 0 || h == INT32_MIN) throw EImageInvalide("Image BMP illisible : dimensions");
    const bool descendante = h < 0;
    const uint32_t W = static_cast<uint32_t>(l), H = static_cast<uint32_t>(descendante ? -h : h);
    VerifierTailleImage(W, H);

    // The channel masks follow a 40-byte header, or are part of a longer one.
    uint32_t mr = bits == 16 ? 0x7C00u : 0xFF0000u, mv = bits == 16 ? 0x3E0u : 0xFF00u, mb = bits == 16 ? 0x1Fu : 0xFFu,
             ma = 0;
    size_t finEntetes = 14 + size_t(tailleEntete);
    if (masques) {
      if (o.size() < 66) throw EImageInvalide("Image BMP illisible : masques");
      mr = Lu32(o, 54);
      mv = Lu32(o, 58);
      mb = Lu32(o, 62);
      if (tailleEntete >= 56) ma = Lu32(o, 66);
      if (tailleEntete == 40) finEntetes += 12;
    }
    const TCanal rouge(mr), vert(mv), bleu(mb), alpha(ma);

    std::vector<uint32_t> palette;
    if (bits <= 8) {
      const uint32_t maximum = 1u << bits;
      if (couleurs == 0 || couleurs > maximum) couleurs = maximum;
      if (finEntetes + size_t(couleurs) * 4 > o.size()) throw EImageInvalide("Image BMP illisible : palette");
      for (uint32_t i = 0; i < couleurs; ++i) palette.push_back(0xFF000000u | (Lu32(o, finEntetes + 4 * i) & 0xFFFFFFu));
    }
    const uint64_t ligne = (uint64_t(W) * bits + 31) / 32 * 4;
    if (debutPixels > o.size() || ligne * H > o.size() - debutPixels)
      throw EImageInvalide("Image BMP illisible : pixels tronqués");
    pixels.assign(size_t(W) * H, 0);
    for (uint32_t y = 0; y < H; ++y) {
      const size_t p = debutPixels + size_t(ligne) * (descendante ? y : H - 1 - y);
      uint32_t* sortie = pixels.data() + size_t(y) * W;
      for (uint32_t x = 0; x < W; ++x) {
        if (bits == 24) {
          const size_t q = p + 3 * size_t(x);
          sortie[x] = 0xFF000000u | uint32_t(uint8_t(o[q + 2])) << 16 | uint32_t(uint8_t(o[q + 1])) << 8 | uint8_t(o[q]);
        } else if (bits >= 16) {
          const uint32_t v = bits == 32 ? Lu32(o, p + 4 * size_t(x)) : Lu16(o, p + 2 * size_t(x));
          const uint32_t a = ma ? alpha.Valeur(v) : 0xFF;
          sortie[x] = a << 24 | rouge.Valeur(v) << 16 | vert.Valeur(v) << 8 | bleu.Valeur(v);
        } else {
          const uint32_t parOctet = 8 / bits;
          const uint8_t octet = uint8_t(o[p + x / parOctet]);
          const uint32_t decalage = (parOctet - 1 - x % parOctet) * bits;
          const uint32_t i = (octet >> decalage) & ((1u << bits) - 1);
          if (i >= palette.size()) throw EImageInvalide("Image BMP illisible : couleur hors de la palette");
          sortie[x] = palette[i];
        }
      }
    }
    largeur = W;
    hauteur = H;
  }
};

}  // namespace

std::unique_ptr<TImage> CreerImage(TFormatImage format) {
  switch (format) {
    case TFormatImage::Png: return std::make_unique<TImagePng>();
    case TFormatImage::Gif: return std::make_unique<TImageGif>();
    case TFormatImage::Bitmap: return std::make_unique<TImageBitmap>();
    case TFormatImage::Jpeg: break;
  }
  return nullptr;
}

}  // namespace kc::platform
