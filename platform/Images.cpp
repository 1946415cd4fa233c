#include "platform/Images.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

// (jpeglib.h needs the size types declared first.)
#include <jpeglib.h>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gif_lib.h>
#include <png.h>

namespace kc::platform {

namespace {

bool TailleAdmise(uint64_t largeur, uint64_t hauteur) {
  return largeur > 0 && hauteur > 0 && largeur * hauteur <= kPixelsMax;
}

void Dimensionner(TImageRGB& image, int32_t largeur, int32_t hauteur, uint8_t fond) {
  image.Largeur = largeur;
  image.Hauteur = hauteur;
  image.Pixels.assign(static_cast<size_t>(largeur) * static_cast<size_t>(hauteur) * 3, fond);
}

// --- libjpeg: its error exit jumps back instead of ending the program.

struct TErreurJPEG {
  jpeg_error_mgr Gestionnaire;
  std::jmp_buf Retour;
};

[[noreturn]] void SortieErreurJPEG(j_common_ptr info) {
  auto* e = reinterpret_cast<TErreurJPEG*>(info->err);
  std::longjmp(e->Retour, 1);
}

void MessageJPEG(j_common_ptr) {}

// Pixels there are, as many as the size says, within the cap.
bool PixelsEncodables(const TImageRGB& image) {
  return image.Largeur > 0 && image.Hauteur > 0 &&
         TailleAdmise(static_cast<uint64_t>(image.Largeur), static_cast<uint64_t>(image.Hauteur)) &&
         image.Pixels.size() == static_cast<size_t>(image.Largeur) * static_cast<size_t>(image.Hauteur) * 3;
}

}  // namespace

bool DecoderJPEG(const uint8_t* octets, size_t taille, TImageRGB& image) {
  if (!octets || taille == 0) return false;
  jpeg_decompress_struct info;
  TErreurJPEG erreur;
  info.err = jpeg_std_error(&erreur.Gestionnaire);
  erreur.Gestionnaire.error_exit = SortieErreurJPEG;
  erreur.Gestionnaire.output_message = MessageJPEG;
  // Everything the jump may leave behind lives on the heap, set before the
  // jump point.
  const auto resultatPossede = std::make_unique<TImageRGB>();
  TImageRGB& resultat = *resultatPossede;
  if (setjmp(erreur.Retour)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, octets, static_cast<unsigned long>(taille));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !TailleAdmise(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  Dimensionner(resultat, static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height), 0);
  const size_t ligne = static_cast<size_t>(info.output_width) * 3;
  while (info.output_scanline < info.output_height) {
    JSAMPROW rangee = resultat.Pixels.data() + ligne * info.output_scanline;
    jpeg_read_scanlines(&info, &rangee, 1);
  }
  // A picture cut short is completed by the library with a warning: it counts
  // as no picture.
  const bool tronquee = erreur.Gestionnaire.num_warnings != 0;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (tronquee) return false;
  image = std::move(resultat);
  return true;
}

bool EncoderJPEG(const TImageRGB& image, int32_t qualite, std::vector<uint8_t>& jpeg) {
  if (!PixelsEncodables(image)) return false;
  jpeg_compress_struct info;
  TErreurJPEG erreur;
  info.err = jpeg_std_error(&erreur.Gestionnaire);
  erreur.Gestionnaire.error_exit = SortieErreurJPEG;
  erreur.Gestionnaire.output_message = MessageJPEG;
  struct TSortie {
    unsigned char* Octets = nullptr;
    unsigned long Taille = 0;
    ~TSortie() { std::free(Octets); }
  };
  // Set before the jump point, on the heap.
  const auto sortie = std::make_unique<TSortie>();
  if (setjmp(erreur.Retour)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &sortie->Octets, &sortie->Taille);
  info.image_width = static_cast<JDIMENSION>(image.Largeur);
  info.image_height = static_cast<JDIMENSION>(image.Hauteur);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, std::clamp(qualite, 1, 100), TRUE);
  jpeg_start_compress(&info, TRUE);
  const size_t ligne = static_cast<size_t>(image.Largeur) * 3;
  while (info.next_scanline < info.image_height) {
    auto* rangee = const_cast<JSAMPROW>(image.Pixels.data() + ligne * info.next_scanline);
    jpeg_write_scanlines(&info, &rangee, 1);
  }
  jpeg_finish_compress(&info);
  jpeg.assign(sortie->Octets, sortie->Octets + sortie->Taille);
  jpeg_destroy_compress(&info);
  return true;
}

// --- PNG: the simplified reading, composed over white.

bool DecoderPNG(const uint8_t* octets, size_t taille, TImageRGB& image) {
  if (!octets || taille == 0) return false;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, octets, taille)) return false;
  if (!TailleAdmise(png.width, png.height)) {
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  TImageRGB resultat;
  Dimensionner(resultat, static_cast<int32_t>(png.width), static_cast<int32_t>(png.height), 0xFF);
  png_color blanc{0xFF, 0xFF, 0xFF};
  if (!png_image_finish_read(&png, &blanc, resultat.Pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  // Warnings (a damaged stream the library recovered from) count as failure.
  const bool avertie = (png.warning_or_error & PNG_IMAGE_ERROR) != 0;
  png_image_free(&png);
  if (avertie) return false;
  image = std::move(resultat);
  return true;
}

// --- GIF: the first frame on a white canvas of the screen's size.

namespace {

struct TLectureMemoire {
  const uint8_t* Octets;
  size_t Taille;
  size_t Position = 0;
};

int LireGIF(GifFileType* gif, GifByteType* tampon, int n) {
  auto* l = static_cast<TLectureMemoire*>(gif->UserData);
  const size_t k = std::min(static_cast<size_t>(std::max(n, 0)), l->Taille - l->Position);
  std::memcpy(tampon, l->Octets + l->Position, k);
  l->Position += k;
  return static_cast<int>(k);
}

struct TFermerGIF {
  void operator()(GifFileType* gif) const {
    int e = 0;
    DGifCloseFile(gif, &e);
  }
};

}  // namespace

bool DecoderGIF(const uint8_t* octets, size_t taille, TImageRGB& image) {
  if (!octets || taille == 0) return false;
  TLectureMemoire lecture{octets, taille};
  int erreur = 0;
  std::unique_ptr<GifFileType, TFermerGIF> gif(DGifOpen(&lecture, LireGIF, &erreur));
  if (!gif || !TailleAdmise(static_cast<uint64_t>(std::max(gif->SWidth, 0)), static_cast<uint64_t>(std::max(gif->SHeight, 0))))
    return false;
  int transparente = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType genre;
    if (DGifGetRecordType(gif.get(), &genre) == GIF_ERROR) return false;
    if (genre == TERMINATE_RECORD_TYPE) return false;  // no frame
    if (genre == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* extension = nullptr;
      if (DGifGetExtension(gif.get(), &code, &extension) == GIF_ERROR) return false;
      if (code == GRAPHICS_EXT_FUNC_CODE && extension && extension[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(extension[0], extension + 1, &gcb) == GIF_OK) transparente = gcb.TransparentColor;
      }
      while (extension)
        if (DGifGetExtensionNext(gif.get(), &extension) == GIF_ERROR) return false;
      continue;
    }
    if (genre != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return false;
    const GifImageDesc& d = gif->Image;
    if (!TailleAdmise(static_cast<uint64_t>(std::max(d.Width, 0)), static_cast<uint64_t>(std::max(d.Height, 0))))
      return false;
    const ColorMapObject* palette = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!palette) return false;
    TImageRGB resultat;
    Dimensionner(resultat, gif->SWidth, gif->SHeight, 0xFF);
    std::vector<GifPixelType> ligne(static_cast<size_t>(d.Width));
    auto poser = [&](int y) {
      const int yy = d.Top + y;
      if (yy < 0 || yy >= gif->SHeight) return;
      for (int x = 0; x < d.Width; ++x) {
        const int xx = d.Left + x;
        const int indice = ligne[static_cast<size_t>(x)];
        if (xx < 0 || xx >= gif->SWidth || indice == transparente || indice >= palette->ColorCount) continue;
        uint8_t* p = resultat.Pixels.data() + (static_cast<size_t>(yy) * static_cast<size_t>(gif->SWidth) + static_cast<size_t>(xx)) * 3;
        p[0] = palette->Colors[indice].Red;
        p[1] = palette->Colors[indice].Green;
        p[2] = palette->Colors[indice].Blue;
      }
    };
    if (d.Interlace) {
      static constexpr int kDebut[] = {0, 4, 2, 1}, kPas[] = {8, 8, 4, 2};
      for (int passe = 0; passe < 4; ++passe)
        for (int y = kDebut[passe]; y < d.Height; y += kPas[passe]) {
          if (DGifGetLine(gif.get(), ligne.data(), d.Width) == GIF_ERROR) return false;
          poser(y);
        }
    } else {
      for (int y = 0; y < d.Height; ++y) {
        if (DGifGetLine(gif.get(), ligne.data(), d.Width) == GIF_ERROR) return false;
        poser(y);
      }
    }
    image = std::move(resultat);
    return true;
  }
}

// --- BMP: gdk-pixbuf's loader, told the type.

namespace {

struct TSuiviBMP {
  bool TropGrande = false;
  int32_t Hauteur = 0;
  std::vector<uint8_t> Rangees;  // 1 for each row an update covered
};

void TaillePreparee(GdkPixbufLoader* chargeur, gint largeur, gint hauteur, gpointer donnees) {
  auto* suivi = static_cast<TSuiviBMP*>(donnees);
  if (!TailleAdmise(static_cast<uint64_t>(std::max(largeur, 0)), static_cast<uint64_t>(std::max(hauteur, 0)))) {
    // A size of 0 makes the loader stop before it allocates the pixels.
    suivi->TropGrande = true;
    gdk_pixbuf_loader_set_size(chargeur, 0, 0);
    return;
  }
  suivi->Hauteur = hauteur;
  suivi->Rangees.assign(static_cast<size_t>(hauteur), 0);
}

void ZoneMiseAJour(GdkPixbufLoader*, gint, gint y, gint, gint h, gpointer donnees) {
  auto* suivi = static_cast<TSuiviBMP*>(donnees);
  for (gint r = std::max(y, 0); r < y + h && r < suivi->Hauteur; ++r) suivi->Rangees[static_cast<size_t>(r)] = 1;
}

}  // namespace

namespace {

uint32_t Lu32(const uint8_t* o) { return uint32_t{o[0]} | uint32_t{o[1]} << 8 | uint32_t{o[2]} << 16 | uint32_t{o[3]} << 24; }
uint16_t Lu16(const uint8_t* o) { return static_cast<uint16_t>(o[0] | o[1] << 8); }

// The loader sizes its buffers from the headers before it sees a pixel (the
// offset of the pixels, the palette, the picture's size): headers that no
// picture of these bytes could have are refused before it runs.
bool EntetesBMPAdmises(const uint8_t* o, size_t taille) {
  if (taille < 26 || o[0] != 'B' || o[1] != 'M') return false;
  const uint32_t debutPixels = Lu32(o + 10), tailleEntete = Lu32(o + 14);
  if (debutPixels > taille || tailleEntete > taille - 14) return false;
  int64_t largeur = 0, hauteur = 0;
  // A bitmap has exactly one plane: any other count is a damaged header.
  if (tailleEntete == 12) {
    largeur = Lu16(o + 18);
    hauteur = Lu16(o + 20);
    if (Lu16(o + 22) != 1) return false;
  } else if (tailleEntete >= 40) {
    if (Lu16(o + 26) != 1) return false;
    largeur = static_cast<int32_t>(Lu32(o + 18));
    hauteur = static_cast<int32_t>(Lu32(o + 22));
    const uint32_t couleurs = Lu32(o + 46);
    if (couleurs > taille / 3) return false;
  } else {
    return false;
  }
  return TailleAdmise(static_cast<uint64_t>(largeur < 0 ? -largeur : largeur),
                      static_cast<uint64_t>(hauteur < 0 ? -hauteur : hauteur));
}

}  // namespace

bool DecoderBMP(const uint8_t* octets, size_t taille, TImageRGB& image) {
  if (!octets || !EntetesBMPAdmises(octets, taille)) return false;
  GError* erreur = nullptr;
  GdkPixbufLoader* chargeur = gdk_pixbuf_loader_new_with_type("bmp", &erreur);
  if (!chargeur) {
    g_clear_error(&erreur);
    return false;
  }
  TSuiviBMP suivi;
  g_signal_connect(chargeur, "size-prepared", G_CALLBACK(TaillePreparee), &suivi);
  g_signal_connect(chargeur, "area-updated", G_CALLBACK(ZoneMiseAJour), &suivi);
  bool ok = gdk_pixbuf_loader_write(chargeur, octets, taille, &erreur) != FALSE;
  g_clear_error(&erreur);
  ok = gdk_pixbuf_loader_close(chargeur, &erreur) != FALSE && ok;
  g_clear_error(&erreur);
  GdkPixbuf* pixbuf = ok && !suivi.TropGrande ? gdk_pixbuf_loader_get_pixbuf(chargeur) : nullptr;
  bool resultatOk = false;
  if (pixbuf && gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB &&
      gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 && gdk_pixbuf_get_height(pixbuf) == suivi.Hauteur) {
    bool complete = true;
    for (uint8_t r : suivi.Rangees) complete = complete && r;
    const int largeur = gdk_pixbuf_get_width(pixbuf), hauteur = gdk_pixbuf_get_height(pixbuf);
    const int canaux = gdk_pixbuf_get_n_channels(pixbuf), pas = gdk_pixbuf_get_rowstride(pixbuf);
    if (complete && canaux >= 3 && TailleAdmise(static_cast<uint64_t>(largeur), static_cast<uint64_t>(hauteur))) {
      const guchar* source = gdk_pixbuf_read_pixels(pixbuf);
      TImageRGB resultat;
      Dimensionner(resultat, largeur, hauteur, 0);
      for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x) {
          const guchar* s = source + static_cast<size_t>(y) * static_cast<size_t>(pas) + static_cast<size_t>(x) * static_cast<size_t>(canaux);
          uint8_t* p = resultat.Pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(largeur) + static_cast<size_t>(x)) * 3;
          p[0] = s[0];
          p[1] = s[1];
          p[2] = s[2];
        }
      image = std::move(resultat);
      resultatOk = true;
    }
  }
  g_object_unref(chargeur);
  return resultatOk;
}

// --- encoders of the read photos

bool EncoderPNG(const TImageRGB& image, std::vector<uint8_t>& sortie) {
  sortie.clear();
  if (!PixelsEncodables(image)) return false;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.Largeur);
  png.height = static_cast<png_uint_32>(image.Hauteur);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t taille = 0;
  // Asked once for the size, then written.
  if (!png_image_write_to_memory(&png, nullptr, &taille, 0, image.Pixels.data(), 0, nullptr) || taille == 0) {
    png_image_free(&png);
    return false;
  }
  sortie.resize(taille);
  const bool ecrite = png_image_write_to_memory(&png, sortie.data(), &taille, 0, image.Pixels.data(), 0, nullptr);
  png_image_free(&png);
  if (!ecrite) {
    sortie.clear();
    return false;
  }
  sortie.resize(taille);
  return true;
}

namespace {

int EcrireGIF(GifFileType* gif, const GifByteType* octets, int n) {
  static_cast<std::vector<uint8_t>*>(gif->UserData)->insert(
      static_cast<std::vector<uint8_t>*>(gif->UserData)->end(), octets, octets + n);
  return n;
}

}  // namespace

bool EncoderGIF(const TImageRGB& image, std::vector<uint8_t>& sortie) {
  sortie.clear();
  if (!PixelsEncodables(image)) return false;
  const size_t n = static_cast<size_t>(image.Largeur) * static_cast<size_t>(image.Hauteur);
  std::vector<GifByteType> rouge(n), vert(n), bleu(n), indices(n);
  for (size_t i = 0; i < n; ++i) {
    rouge[i] = image.Pixels[3 * i];
    vert[i] = image.Pixels[3 * i + 1];
    bleu[i] = image.Pixels[3 * i + 2];
  }
  GifColorType couleurs[256] = {};
  int nombreCouleurs = 256;
  if (GifQuantizeBuffer(static_cast<unsigned>(image.Largeur), static_cast<unsigned>(image.Hauteur), &nombreCouleurs,
                        rouge.data(), vert.data(), bleu.data(), indices.data(), couleurs) != GIF_OK)
    return false;
  ColorMapObject* palette = GifMakeMapObject(256, couleurs);
  if (!palette) return false;
  int erreur = 0;
  GifFileType* gif = EGifOpen(&sortie, EcrireGIF, &erreur);
  bool ok = gif != nullptr;
  if (ok) {
    EGifSetGifVersion(gif, true);
    ok = EGifPutScreenDesc(gif, image.Largeur, image.Hauteur, 8, 0, palette) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, image.Largeur, image.Hauteur, false, nullptr) == GIF_OK;
    for (int32_t y = 0; ok && y < image.Hauteur; ++y)
      ok = EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Largeur),
                       image.Largeur) == GIF_OK;
    if (EGifCloseFile(gif, &erreur) != GIF_OK) ok = false;
  }
  GifFreeMapObject(palette);
  if (!ok) sortie.clear();
  return ok;
}

namespace {

void Ecrire16(std::vector<uint8_t>& o, size_t position, uint16_t v) {
  o[position] = static_cast<uint8_t>(v);
  o[position + 1] = static_cast<uint8_t>(v >> 8);
}
void Ecrire32(std::vector<uint8_t>& o, size_t position, uint32_t v) {
  for (int i = 0; i < 4; ++i) o[position + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool EncoderBMP(const TImageRGB& image, std::vector<uint8_t>& sortie) {
  sortie.clear();
  if (!PixelsEncodables(image)) return false;
  const size_t largeur = static_cast<size_t>(image.Largeur), hauteur = static_cast<size_t>(image.Hauteur);
  const size_t ligne = (largeur * 3 + 3) & ~size_t{3};  // rows padded to 4 bytes
  const size_t entetes = 14 + 40;
  const uint64_t total = entetes + uint64_t{ligne} * hauteur;
  if (total > 0xFFFFFFFFu) return false;
  sortie.assign(static_cast<size_t>(total), 0);
  sortie[0] = 'B';
  sortie[1] = 'M';
  Ecrire32(sortie, 2, static_cast<uint32_t>(total));
  Ecrire32(sortie, 10, static_cast<uint32_t>(entetes));
  Ecrire32(sortie, 14, 40);
  Ecrire32(sortie, 18, static_cast<uint32_t>(largeur));
  Ecrire32(sortie, 22, static_cast<uint32_t>(hauteur));  // positive: rows from the bottom
  Ecrire16(sortie, 26, 1);
  Ecrire16(sortie, 28, 24);
  Ecrire32(sortie, 34, static_cast<uint32_t>(ligne * hauteur));
  Ecrire32(sortie, 38, 2835);  // 72 dpi
  Ecrire32(sortie, 42, 2835);
  for (size_t y = 0; y < hauteur; ++y) {
    const uint8_t* source = image.Pixels.data() + (hauteur - 1 - y) * largeur * 3;
    uint8_t* destination = sortie.data() + entetes + y * ligne;
    for (size_t x = 0; x < largeur; ++x) {
      destination[3 * x] = source[3 * x + 2];  // BGR
      destination[3 * x + 1] = source[3 * x + 1];
      destination[3 * x + 2] = source[3 * x];
    }
  }
  return true;
}

}  // namespace kc::platform
