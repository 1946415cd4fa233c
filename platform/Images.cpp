/*
 * Turns PNG, GIF, BMP and JPEG bytes into 8-bit RGB pixels, whole or shrunk by a whole factor, and
 * encodes RGB pixels back into these formats. A caller reads the size with LireTailleImage, gets a
 * factor from FacteurReduction and passes it to DecoderReduit, which picks the decoder. Reduced
 * decoding adds rows or single pixels to block sums, so the full-size RGB picture is not kept. The
 * decoders compare the announced size with the pixel cap before decoding pixels, and replace the
 * caller's image only on success. libjpeg and the row-by-row PNG reading report errors by longjmp,
 * which dictates where their buffers live.
 */
#include "platform/Images.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// The product cannot overflow 64 bits, because the callers pass sizes read from fields of at most
// 32 bits. A side of 0 is refused too.
bool TailleAdmise(uint64_t largeur, uint64_t hauteur) {
  return largeur > 0 && hauteur > 0 && largeur * hauteur <= kPixelsMax;
}

// Fills the pixels with one byte value, so 0xFF gives a white canvas. Rows follow each other
// without padding: pixel (x, y) starts at byte (y * largeur + x) * 3. Callers check the size
// against the cap first.
void Dimensionner(TImageRGB& image, int32_t largeur, int32_t hauteur, uint8_t fond) {
  image.Largeur = largeur;
  image.Hauteur = hauteur;
  image.Pixels.assign(static_cast<size_t>(largeur) * static_cast<size_t>(hauteur) * 3, fond);
}

// An sRGB component of `alpha` over white, composed in linear light as
// libpng's simplified reading does.
uint8_t SurBlanc(uint8_t valeur, uint8_t alpha) {
  if (alpha == 255) return valeur;
  if (alpha == 0) return 255;
  // Maps each sRGB value to linear light. It is built at the first translucent component and
  // shared by the later calls, which leaves one power to compute per component.
  static const std::array<double, 256> kLineaire = [] {
    std::array<double, 256> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      const double v = double(i) / 255.0;
      t[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  // Mixes with white (1.0 in linear light), then converts back to sRGB. Black at alpha 128 gives l
  // = 0.498 and v = 0.734, so 187, where mixing the sRGB values directly would give 127.
  const double a = alpha / 255.0, l = kLineaire[valeur] * a + (1.0 - a);
  const double v = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// The means of the blocks of `facteur` x `facteur` pixels of a picture of
// largeur x hauteur, fed by pixels or rows in any order; a pixel never fed
// counts as white. With factors up to 4096 a block's sums hold in 32 bits.
class TMoyennesBlocs {
 public:
  // The block counts round up, so the last column or row of blocks may be partial: 10 columns with
  // a factor of 4 make 3 blocks, the last one 2 columns wide.
  TMoyennesBlocs(uint32_t largeur, uint32_t hauteur, uint32_t facteur)
      : FLargeur(largeur), FHauteur(hauteur), FFacteur(facteur), FColonnes((largeur + facteur - 1) / facteur),
        FLignes((hauteur + facteur - 1) / facteur), FSommes(size_t(FColonnes) * FLignes) {}
  // For pixels that come one by one, as from a GIF whose transparent ones are left out; a position
  // outside the picture is ignored.
  void Ajouter(uint32_t x, uint32_t y, uint8_t r, uint8_t v, uint8_t b) {
    if (x >= FLargeur || y >= FHauteur) return;
    TSomme& s = FSommes[size_t(y / FFacteur) * FColonnes + x / FFacteur];
    s.R += r;
    s.V += v;
    s.B += b;
    ++s.N;
  }
  // `n` pixels of row y from column x0, one every `pas` columns, `canaux`
  // bytes each (RGB, or RGBA composed over white), without a division each.
  void AjouterRangee(uint32_t y, uint32_t x0, uint32_t pas, const uint8_t* pixels, uint32_t n, uint32_t canaux) {
    if (y >= FHauteur || x0 >= FLargeur) return;
    // Cuts the row at the picture's right edge: with 10 columns, x0 = 4 and pas = 8, at most (10 -
    // 4 + 7) / 8 = 1 pixel is taken, the one of column 4.
    n = std::min(n, (FLargeur - x0 + pas - 1) / pas);
    TSomme* s = &FSommes[size_t(y / FFacteur) * FColonnes + x0 / FFacteur];
    // dansBloc is the position of the current pixel inside its block and s the block's sums; the
    // two advance together.
    uint32_t dansBloc = x0 % FFacteur;
    for (uint32_t i = 0; i < n; ++i) {
      // Moves before each pixel but the first, so neither pointer goes past the last pixel used.
      // With a factor of 3 and a step of 4, columns 0, 4, 8, 12 have dansBloc 0, 1, 2, 0 and fall
      // in blocks 0, 1, 2, 4: the last step crosses two block edges, hence a loop and not a single
      // test.
      if (i > 0) {
        pixels += canaux;
        for (dansBloc += pas; dansBloc >= FFacteur; dansBloc -= FFacteur) ++s;
      }
      if (canaux == 4 && pixels[3] != 255) {
        s->R += SurBlanc(pixels[0], pixels[3]);
        s->V += SurBlanc(pixels[1], pixels[3]);
        s->B += SurBlanc(pixels[2], pixels[3]);
      } else {
        s->R += pixels[0];
        s->V += pixels[1];
        s->B += pixels[2];
      }
      ++s->N;
    }
  }
  void Rendre(TImageRGB& image) const {
    TImageRGB resultat;
    Dimensionner(resultat, static_cast<int32_t>(FColonnes), static_cast<int32_t>(FLignes), 0xFF);
    for (uint32_t by = 0; by < FLignes; ++by)
      for (uint32_t bx = 0; bx < FColonnes; ++bx) {
        const TSomme& s = FSommes[size_t(by) * FColonnes + bx];
        // The pixels the block really covers, fewer than facteur x facteur at the right and bottom
        // edges. It is at least 1, so the division below never meets a zero.
        const uint32_t plein = std::min(FFacteur, FLargeur - bx * FFacteur) * std::min(FFacteur, FHauteur - by * FFacteur);
        // Pixels of the block that were never fed are added as white, which gives a transparent
        // GIF pixel the same background as in the whole decoding.
        const uint32_t blancs = plein > s.N ? plein - s.N : 0, total = s.N + blancs;
        uint8_t* p = resultat.Pixels.data() + (size_t(by) * FColonnes + bx) * 3;
        const uint32_t sommes[3] = {s.R, s.V, s.B};
        // Adding half the divisor rounds to the nearest. A block of 4 pixels with three black ones
        // and one never fed gives (0 + 255 + 2) / 4 = 64.
        for (int c = 0; c < 3; ++c)
          p[c] = static_cast<uint8_t>((uint64_t{sommes[c]} + uint64_t{255} * blancs + total / 2) / total);
      }
    image = std::move(resultat);
  }

 private:
  // A block of 4096 x 4096 has 16,777,216 pixels, and 255 times that is 4,278,190,080, just below
  // the 32-bit maximum of 4,294,967,295. DecoderReduit refuses larger factors, and a change of its
  // limit must be checked against these fields.
  struct TSomme {
    uint32_t R = 0, V = 0, B = 0, N = 0;
  };
  uint32_t FLargeur, FHauteur, FFacteur, FColonnes, FLignes;
  std::vector<TSomme> FSommes;
};

// --- libjpeg: its error exit jumps back instead of ending the program.

struct TErreurJPEG {
  // Must stay the first member: the library only knows a pointer to it, which SortieErreurJPEG
  // casts back to the whole structure.
  jpeg_error_mgr Gestionnaire;
  std::jmp_buf Retour;
};

// libjpeg requires that error_exit does not return. The jump goes back to the setjmp of the
// running call and skips the destructors of the frames in between, so code called after that
// setjmp must not own anything in its locals when the library may fail.
[[noreturn]] void SortieErreurJPEG(j_common_ptr info) {
  auto* e = reinterpret_cast<TErreurJPEG*>(info->err);
  std::longjmp(e->Retour, 1);
}

// Replaces the library's printing to the standard error stream. Warnings are still counted in
// num_warnings, which the decoders read.
void MessageJPEG(j_common_ptr) {}

// Pixels there are, as many as the size says, within the cap.
bool PixelsEncodables(const TImageRGB& image) {
  // The signs are tested first, since a negative side would turn into a huge number in the casts
  // that follow. The exact byte count lets the encoders index rows without further checks.
  return image.Largeur > 0 && image.Hauteur > 0 &&
         TailleAdmise(static_cast<uint64_t>(image.Largeur), static_cast<uint64_t>(image.Hauteur)) &&
         image.Pixels.size() == static_cast<size_t>(image.Largeur) * static_cast<size_t>(image.Hauteur) * 3;
}

// Reads the header and hands the decompressor to `lire`, which answers
// whether it read the picture; a jump of the library's errors ends in false.
template <class Lire>
bool AvecEnteteJPEG(const uint8_t* octets, size_t taille, Lire lire) {
  if (!octets || taille == 0) return false;
  jpeg_decompress_struct info;
  TErreurJPEG erreur;
  info.err = jpeg_std_error(&erreur.Gestionnaire);
  erreur.Gestionnaire.error_exit = SortieErreurJPEG;
  erreur.Gestionnaire.output_message = MessageJPEG;
  // setjmp answers 0 when it is set and 1 when SortieErreurJPEG jumps here, from any library call
  // below, including those made inside lire. The decompressor is then destroyed on this path as on
  // the normal one.
  if (setjmp(erreur.Retour)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  // The library reads the bytes in place, so they must stay valid until the decompressor is
  // destroyed.
  jpeg_mem_src(&info, octets, static_cast<unsigned long>(taille));
  // lire runs only after a complete header, with the size known and the output settings still open
  // to change.
  const bool lue = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && lire(info, erreur.Gestionnaire);
  jpeg_destroy_decompress(&info);
  return lue;
}

}  // namespace

bool DecoderJPEG(const uint8_t* octets, size_t taille, TImageRGB& image) {
  // Everything the jump may leave behind lives on the heap, set before the
  // jump point.
  const auto resultat = std::make_unique<TImageRGB>();
  const bool lue = AvecEnteteJPEG(octets, taille, [&](jpeg_decompress_struct& info, jpeg_error_mgr& gestionnaire) {
    // Tested on the header's size, before the decompression starts and before the pixels are
    // allocated.
    if (!TailleAdmise(info.image_width, info.image_height)) return false;
    // Grey and YCbCr pictures are converted by the library. One it cannot convert to RGB, such as
    // CMYK, raises its error and so ends in false.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) return false;
    Dimensionner(*resultat, static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height), 0);
    const size_t ligne = static_cast<size_t>(info.output_width) * 3;
    // jpeg_read_scanlines advances output_scanline, which gives both the end of the loop and the
    // place of the next row in the pixels.
    while (info.output_scanline < info.output_height) {
      JSAMPROW rangee = resultat->Pixels.data() + ligne * info.output_scanline;
      jpeg_read_scanlines(&info, &rangee, 1);
    }
    // A picture cut short is completed by the library with a warning: it
    // counts as no picture.
    const bool tronquee = gestionnaire.num_warnings != 0;
    jpeg_finish_decompress(&info);
    return !tronquee;
  });
  if (!lue) return false;
  // Reached only after a complete decoding, so a failure leaves the caller's image as it was.
  image = std::move(*resultat);
  return true;
}

namespace {

// Everything the reduced decoding keeps lives on the heap, set before the
// jump point, so that a jump leaves nothing behind.
struct TEtatReduction {
  // One row, reused for each row of the picture. With the block sums it is all that the reduced
  // decoders keep of the pixels themselves.
  std::vector<uint8_t> Ligne;
  std::unique_ptr<TMoyennesBlocs> Moyennes;
};

bool DecoderJPEGReduit(const uint8_t* octets, size_t taille, uint32_t facteur, TImageRGB& image) {
  const auto etat = std::make_unique<TEtatReduction>();
  return AvecEnteteJPEG(octets, taille, [&](jpeg_decompress_struct& info, jpeg_error_mgr& gestionnaire) {
    if (!TailleAdmise(info.image_width, info.image_height)) return false;
    // The library's scaling (1/2, 1/4, 1/8) takes what it can of the factor.
    unsigned denominateur = 8;
    while (denominateur > 1 && facteur % denominateur != 0) denominateur /= 2;
    // The denominator is the largest of 8, 4, 2 and 1 that divides the factor; the block means do
    // the rest. A factor of 12 is split into 4 by the library and 3 by the means, 6 into 2 and 3,
    // and 5 into 1 and 5. These settings must come before jpeg_start_decompress.
    info.scale_num = 1;
    info.scale_denom = denominateur;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) return false;
    // Rounding up twice gives the same size as rounding up once by the whole factor: for 4001
    // columns and a factor of 12, the library gives 1001 columns and the means 334, which is also
    // 4001 / 12 rounded up.
    etat->Moyennes = std::make_unique<TMoyennesBlocs>(info.output_width, info.output_height, facteur / denominateur);
    etat->Ligne.resize(size_t{info.output_width} * 3);
    while (info.output_scanline < info.output_height) {
      // Noted before the read, which moves output_scanline on to the next row.
      const uint32_t y = info.output_scanline;
      JSAMPROW rangee = etat->Ligne.data();
      jpeg_read_scanlines(&info, &rangee, 1);
      etat->Moyennes->AjouterRangee(y, 0, 1, etat->Ligne.data(), info.output_width, 3);
    }
    // A picture cut short is completed by the library with a warning.
    if (gestionnaire.num_warnings != 0) return false;
    jpeg_finish_decompress(&info);
    // The only write to image, after the last library call that decodes, so a jump or a refusal
    // leaves it untouched.
    etat->Moyennes->Rendre(image);
    return true;
  });
}

}  // namespace

bool EncoderJPEG(const TImageRGB& image, int32_t qualite, std::vector<uint8_t>& jpeg) {
  // Guarantees that the row pointers computed below stay inside image.Pixels.
  if (!PixelsEncodables(image)) return false;
  jpeg_compress_struct info;
  TErreurJPEG erreur;
  info.err = jpeg_std_error(&erreur.Gestionnaire);
  erreur.Gestionnaire.error_exit = SortieErreurJPEG;
  erreur.Gestionnaire.output_message = MessageJPEG;
  struct TSortie {
    unsigned char* Octets = nullptr;
    unsigned long Taille = 0;
    // jpeg_mem_dest allocates the output with malloc and leaves it to the caller, hence free and
    // not delete.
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
  // A quality outside the range is brought to its nearest end: 0 becomes 1 and 150 becomes 100.
  // TRUE keeps the quantization tables within baseline JPEG. The defaults must be set first, as
  // they would replace these tables.
  jpeg_set_quality(&info, std::clamp(qualite, 1, 100), TRUE);
  jpeg_start_compress(&info, TRUE);
  const size_t ligne = static_cast<size_t>(image.Largeur) * 3;
  while (info.next_scanline < info.image_height) {
    // The library's row type is not const, but the compressor only reads the rows.
    auto* rangee = const_cast<JSAMPROW>(image.Pixels.data() + ligne * info.next_scanline);
    jpeg_write_scanlines(&info, &rangee, 1);
  }
  jpeg_finish_compress(&info);
  // Copied only after jpeg_finish_compress, which flushes the last bytes and sets the final
  // address and size. On failure jpeg keeps its former content, unlike the output of the other
  // encoders, which is emptied.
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
  // Asking for RGB without alpha makes the library convert palettes, grey and 16-bit samples
  // itself, and compose transparency over the colour given to the final read.
  png.format = PNG_FORMAT_RGB;
  TImageRGB resultat;
  Dimensionner(resultat, static_cast<int32_t>(png.width), static_cast<int32_t>(png.height), 0xFF);
  // The background for the transparent pixels. The row stride of 0 passed below means rows without
  // gaps, which is the layout Dimensionner makes.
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

namespace {

// libpng's reading by rows, from memory, its errors jumping back.
struct TSourcePNG {
  const uint8_t* Octets;
  size_t Taille;
  size_t Position = 0;
};

void LireSourcePNG(png_structp png, png_bytep destination, size_t n) {
  auto* source = static_cast<TSourcePNG*>(png_get_io_ptr(png));
  // Position never exceeds Taille, so the subtraction cannot wrap, whereas Position + n might.
  // png_error does not return: it ends in the jump of ErreurPNG, so the copy runs only when all n
  // bytes are there.
  if (n > source->Taille - source->Position) png_error(png, "end of the bytes");
  std::memcpy(destination, source->Octets + source->Position, n);
  source->Position += n;
}

// libpng requires that its error handler does not return; the jump lands at the setjmp of
// DecoderPNGReduit.
[[noreturn]] void ErreurPNG(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void AvertissementPNG(png_structp, png_const_charp) {}

struct TLecteurPNG {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  TSourcePNG Source;
  TEtatReduction Reduction;
  explicit TLecteurPNG(TSourcePNG source) : Source(source) {}
  // Releases what was created so far: a null Png makes the call do nothing, and Info is passed
  // only once it exists.
  ~TLecteurPNG() { png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr); }
};

// Row by row (an interlaced picture pass by pass, each pixel to its place),
// every pixel made 8-bit RGB over white, into the block means.
bool DecoderPNGReduit(const uint8_t* octets, size_t taille, uint32_t facteur, TImageRGB& image) {
  // The length is tested first because the signature check reads 8 bytes.
  if (!octets || taille < 8 || png_sig_cmp(octets, 0, 8) != 0) return false;
  const auto lecteur = std::make_unique<TLecteurPNG>(TSourcePNG{octets, taille});
  lecteur->Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErreurPNG, AvertissementPNG);
  if (!lecteur->Png) return false;
  lecteur->Info = png_create_info_struct(lecteur->Png);
  if (!lecteur->Info) return false;
  png_structp png = lecteur->Png;
  png_infop info = lecteur->Info;
  // The reader was made before this point and belongs to this frame, so a jump here returns
  // normally and its destructor frees libpng's structures, the row and the sums.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &lecteur->Source, LireSourcePNG);
  png_read_info(png, info);
  const uint32_t largeur = png_get_image_width(png, info), hauteur = png_get_image_height(png, info);
  if (!TailleAdmise(largeur, hauteur)) return false;
  const bool entrelacee = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
  // Together these bring the picture to 8-bit samples in 3 or 4 channels: palettes and low-depth
  // grey are expanded, a transparent colour becomes an alpha channel, 16-bit samples are scaled to
  // 8, and grey is repeated in three components. The channel count and row size are read after
  // png_read_update_info, since they describe the transformed rows.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  const uint32_t canaux = png_get_channels(png, info);
  if (png_get_bit_depth(png, info) != 8 || (canaux != 3 && canaux != 4)) return false;
  TEtatReduction& etat = lecteur->Reduction;
  // Sized for a full row, which also holds the shorter rows of the interlace passes.
  etat.Ligne.resize(png_get_rowbytes(png, info));
  etat.Moyennes = std::make_unique<TMoyennesBlocs>(largeur, hauteur, facteur);
  // Without libpng's interlace handling, each pass comes as a picture of its own.
  for (int passe = 0; passe < (entrelacee ? 7 : 1); ++passe) {
    // A pass holds only some columns and rows of the picture. Passes are numbered from 0: pass 3
    // has the columns 2, 6, 10 and so on, of every fourth row.
    const uint32_t colonnes = entrelacee ? PNG_PASS_COLS(largeur, passe) : largeur;
    const uint32_t lignes = entrelacee ? PNG_PASS_ROWS(hauteur, passe) : hauteur;
    // A narrow or low picture has no pixels in some passes: with 4 columns or fewer, pass 1, which
    // starts at column 4, is empty. libpng skips such a pass, so reading rows for it would take
    // those of the next one.
    if (colonnes == 0 || lignes == 0) continue;
    for (uint32_t i = 0; i < lignes; ++i) {
      png_read_row(png, etat.Ligne.data(), nullptr);
      // From the row's rank in its pass to its place in the picture: in pass 3, row 3 is row 12 of
      // the picture, and its pixels go to columns 2, 6, 10, with x0 = 2 and pas = 4.
      const uint32_t y = entrelacee ? PNG_ROW_FROM_PASS_ROW(i, passe) : i;
      const uint32_t x0 = entrelacee ? PNG_PASS_START_COL(passe) : 0;
      const uint32_t pas = entrelacee ? 1u << PNG_PASS_COL_SHIFT(passe) : 1;
      etat.Moyennes->AjouterRangee(y, x0, pas, etat.Ligne.data(), colonnes, canaux);
    }
  }
  etat.Moyennes->Rendre(image);
  return true;
}

}  // namespace

// --- GIF: the first frame on a white canvas of the screen's size.

namespace {

struct TLectureMemoire {
  const uint8_t* Octets;
  size_t Taille;
  size_t Position = 0;
};

int LireGIF(GifFileType* gif, GifByteType* tampon, int n) {
  auto* l = static_cast<TLectureMemoire*>(gif->UserData);
  // Near the end of the bytes it gives what is left, and giflib takes the short count as a read
  // error.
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

namespace {

// The first frame: `debut(largeur, hauteur)` once its screen and frame are
// found within the cap, then `poser(x, y, r, v, b)` for each pixel it sets on
// the screen (transparent ones left out). False on any error.
template <class Debut, class Poser>
bool LirePremiereImageGIF(const uint8_t* octets, size_t taille, Debut debut, Poser poser) {
  if (!octets || taille == 0) return false;
  TLectureMemoire lecture{octets, taille};
  int erreur = 0;
  std::unique_ptr<GifFileType, TFermerGIF> gif(DGifOpen(&lecture, LireGIF, &erreur));
  if (!gif || !TailleAdmise(static_cast<uint64_t>(std::max(gif->SWidth, 0)), static_cast<uint64_t>(std::max(gif->SHeight, 0))))
    return false;
  // Matches no colour index, so without a graphics control extension no pixel is transparent.
  int transparente = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType genre;
    if (DGifGetRecordType(gif.get(), &genre) == GIF_ERROR) return false;
    if (genre == TERMINATE_RECORD_TYPE) return false;  // no frame
    if (genre == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* extension = nullptr;
      if (DGifGetExtension(gif.get(), &code, &extension) == GIF_ERROR) return false;
      // The first byte of the block is its length and the data follows. The last such extension
      // before the frame decides the transparent index.
      if (code == GRAPHICS_EXT_FUNC_CODE && extension && extension[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(extension[0], extension + 1, &gcb) == GIF_OK) transparente = gcb.TransparentColor;
      }
      // The remaining sub-blocks must be read up to the end mark, where extension becomes null;
      // otherwise the next record would be looked for in the middle of this one.
      while (extension)
        if (DGifGetExtensionNext(gif.get(), &extension) == GIF_ERROR) return false;
      continue;
    }
    if (genre != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return false;
    const GifImageDesc& d = gif->Image;
    // The frame has its own size, independent of the screen's, and the row buffer is allocated
    // from it.
    if (!TailleAdmise(static_cast<uint64_t>(std::max(d.Width, 0)), static_cast<uint64_t>(std::max(d.Height, 0))))
      return false;
    // The frame's own palette goes before the one shared by the file.
    const ColorMapObject* palette = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!palette) return false;
    // Called before the rows are read, so an error further on comes after some pixels were set.
    // The callers therefore draw into a buffer of their own and drop it when the answer is false.
    debut(gif->SWidth, gif->SHeight);
    std::vector<GifPixelType> ligne(static_cast<size_t>(d.Width));
    // Places one decoded row on the screen. The frame may stick out of the screen on any side, and
    // an index may lie past the end of the palette; such pixels are skipped and keep the
    // background.
    auto poserLigne = [&](int y) {
      const int yy = d.Top + y;
      if (yy < 0 || yy >= gif->SHeight) return;
      for (int x = 0; x < d.Width; ++x) {
        const int xx = d.Left + x;
        const int indice = ligne[static_cast<size_t>(x)];
        if (xx < 0 || xx >= gif->SWidth || indice == transparente || indice >= palette->ColorCount) continue;
        const GifColorType& c = palette->Colors[indice];
        poser(static_cast<uint32_t>(xx), static_cast<uint32_t>(yy), c.Red, c.Green, c.Blue);
      }
    };
    if (d.Interlace) {
      // Rows of an interlaced frame come in four passes. With a height of 10 they arrive as 0, 8,
      // then 4, then 2, 6, then 1, 3, 5, 7, 9.
      static constexpr int kDebut[] = {0, 4, 2, 1}, kPas[] = {8, 8, 4, 2};
      for (int passe = 0; passe < 4; ++passe)
        for (int y = kDebut[passe]; y < d.Height; y += kPas[passe]) {
          if (DGifGetLine(gif.get(), ligne.data(), d.Width) == GIF_ERROR) return false;
          poserLigne(y);
        }
    } else {
      for (int y = 0; y < d.Height; ++y) {
        if (DGifGetLine(gif.get(), ligne.data(), d.Width) == GIF_ERROR) return false;
        poserLigne(y);
      }
    }
    return true;
  }
}

bool DecoderGIFReduit(const uint8_t* octets, size_t taille, uint32_t facteur, TImageRGB& image) {
  std::unique_ptr<TMoyennesBlocs> moyennes;
  // A true answer implies that the first callback ran, so moyennes is not null when it is
  // rendered. The same holds in the second callback, which runs only after the first.
  const bool lue = LirePremiereImageGIF(
      octets, taille,
      [&](int largeur, int hauteur) {
        moyennes = std::make_unique<TMoyennesBlocs>(static_cast<uint32_t>(largeur), static_cast<uint32_t>(hauteur), facteur);
      },
      [&](uint32_t x, uint32_t y, uint8_t r, uint8_t v, uint8_t b) { moyennes->Ajouter(x, y, r, v, b); });
  if (!lue) return false;
  moyennes->Rendre(image);
  return true;
}

}  // namespace

bool DecoderGIF(const uint8_t* octets, size_t taille, TImageRGB& image) {
  TImageRGB resultat;
  // The canvas starts white, so the pixels that the frame leaves out, being transparent or outside
  // it, stay white.
  const bool lue = LirePremiereImageGIF(
      octets, taille, [&](int largeur, int hauteur) { Dimensionner(resultat, largeur, hauteur, 0xFF); },
      [&](uint32_t x, uint32_t y, uint8_t r, uint8_t v, uint8_t b) {
        uint8_t* p = resultat.Pixels.data() + (size_t{y} * static_cast<size_t>(resultat.Largeur) + x) * 3;
        p[0] = r;
        p[1] = v;
        p[2] = b;
      });
  if (!lue) return false;
  image = std::move(resultat);
  return true;
}

// --- BMP: gdk-pixbuf's loader, told the type.

namespace {

// Shared with the two signal handlers during one decoding; it must outlive the loader's write and
// close, which call them.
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
  // Set only for an accepted size. Until then Hauteur is 0, so ZoneMiseAJour marks no row.
  suivi->Hauteur = hauteur;
  suivi->Rangees.assign(static_cast<size_t>(hauteur), 0);
}

void ZoneMiseAJour(GdkPixbufLoader*, gint, gint y, gint, gint h, gpointer donnees) {
  auto* suivi = static_cast<TSuiviBMP*>(donnees);
  // The zone is cut to the picture's rows before indexing, whatever the signal announces.
  for (gint r = std::max(y, 0); r < y + h && r < suivi->Hauteur; ++r) suivi->Rangees[static_cast<size_t>(r)] = 1;
}

}  // namespace

namespace {

uint32_t Lu32(const uint8_t* o) { return uint32_t{o[0]} | uint32_t{o[1]} << 8 | uint32_t{o[2]} << 16 | uint32_t{o[3]} << 24; }
uint16_t Lu16(const uint8_t* o) { return static_cast<uint16_t>(o[0] | o[1] << 8); }

// The loader sizes its buffers from the headers before it sees a pixel (the
// offset of the pixels, the palette, the picture's size): headers that no
// picture of these bytes could have are refused before it runs. The size is
// given whatever it is.
bool EntetesBMP(const uint8_t* o, size_t taille, uint64_t& largeurLue, uint64_t& hauteurLue) {
  // 26 bytes are the file header of 14 and the smallest picture header of 12, enough for the reads
  // of the first branch below.
  if (!o || taille < 26 || o[0] != 'B' || o[1] != 'M') return false;
  const uint32_t debutPixels = Lu32(o + 10), tailleEntete = Lu32(o + 14);
  // The length is at least 26 here, so taille - 14 cannot wrap. For a header of 40 bytes or more
  // this test also proves that 54 bytes are there, past the last field read in that branch.
  if (debutPixels > taille || tailleEntete > taille - 14) return false;
  int64_t largeur = 0, hauteur = 0;
  // A bitmap has exactly one plane: any other count is a damaged header.
  if (tailleEntete == 12) {
    largeur = Lu16(o + 18);
    hauteur = Lu16(o + 20);
    if (Lu16(o + 22) != 1) return false;
  } else if (tailleEntete >= 40) {
    if (Lu16(o + 26) != 1) return false;
    // Signed in this header: a negative height means rows stored from the top.
    largeur = static_cast<int32_t>(Lu32(o + 18));
    hauteur = static_cast<int32_t>(Lu32(o + 22));
    const uint32_t couleurs = Lu32(o + 46);
    // A palette entry takes at least 3 bytes, so more colours than a third of the length cannot
    // fit. Dividing the length avoids a product that could overflow.
    if (couleurs > taille / 3) return false;
  } else {
    return false;
  }
  // Negated in 64 bits, where even the smallest 32-bit value, -2,147,483,648, has an opposite.
  largeurLue = static_cast<uint64_t>(largeur < 0 ? -largeur : largeur);
  hauteurLue = static_cast<uint64_t>(hauteur < 0 ? -hauteur : hauteur);
  return true;
}

bool EntetesBMPAdmises(const uint8_t* o, size_t taille) {
  uint64_t largeur = 0, hauteur = 0;
  return EntetesBMP(o, taille, largeur, hauteur) && TailleAdmise(largeur, hauteur);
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
  // The loader has to be closed even after a failed write, so the call stands before && ok.
  // Closing also ends the input, which is when a picture cut short can be reported.
  ok = gdk_pixbuf_loader_close(chargeur, &erreur) != FALSE && ok;
  g_clear_error(&erreur);
  // Belongs to the loader, so the pixels are copied before the loader is released and the pixbuf
  // itself is not unreferenced.
  GdkPixbuf* pixbuf = ok && !suivi.TropGrande ? gdk_pixbuf_loader_get_pixbuf(chargeur) : nullptr;
  bool resultatOk = false;
  if (pixbuf && gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB &&
      gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 && gdk_pixbuf_get_height(pixbuf) == suivi.Hauteur) {
    // A row that no update covered was never decoded. One such row is enough to refuse the
    // picture, so that undecoded rows do not pass for content.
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
          // Rows may be padded, so the distance between them is the rowstride and not width times
          // channels. With 4 channels the fourth byte is skipped.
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

// --- sizes and reduced decoding

bool LireTailleImage(TFormatImage format, const uint8_t* octets, size_t taille, uint32_t& largeur, uint32_t& hauteur) {
  // The size is the one the header announces, unchecked against the cap and possibly 0; the caller
  // decides. On false both stay at 0.
  largeur = hauteur = 0;
  if (!octets) return false;
  const auto gros32 = [](const uint8_t* o) {
    return uint32_t{o[0]} << 24 | uint32_t{o[1]} << 16 | uint32_t{o[2]} << 8 | o[3];
  };
  switch (format) {
    case TFormatImage::Png:
      // The signature, then the IHDR chunk first.
      if (taille < 24 || png_sig_cmp(octets, 0, 8) != 0 || std::memcmp(octets + 12, "IHDR", 4) != 0) return false;
      // Big-endian, after 8 bytes of signature, 4 of chunk length and 4 of chunk type, which is
      // why 24 bytes are needed.
      largeur = gros32(octets + 16);
      hauteur = gros32(octets + 20);
      return true;
    case TFormatImage::Gif:
      // giflib reads the "GIF" stamp alone, whatever version follows.
      if (taille < 10 || std::memcmp(octets, "GIF", 3) != 0) return false;
      // The size of the screen, little-endian, and not that of the first frame: it is the canvas
      // both GIF decoders use.
      largeur = Lu16(octets + 6);
      hauteur = Lu16(octets + 8);
      return true;
    case TFormatImage::Bitmap: {
      uint64_t l = 0, h = 0;
      if (!EntetesBMP(octets, taille, l, h)) return false;
      // Each side is at most 2,147,483,648, so nothing is lost in 32 bits.
      largeur = static_cast<uint32_t>(l);
      hauteur = static_cast<uint32_t>(h);
      return true;
    }
    case TFormatImage::Jpeg:
      return AvecEnteteJPEG(octets, taille, [&](jpeg_decompress_struct& info, jpeg_error_mgr&) {
        largeur = info.image_width;
        hauteur = info.image_height;
        return true;
      });
  }
  return false;
}

uint32_t FacteurReduction(uint64_t largeur, uint64_t hauteur, uint64_t pixelsMax) {
  // The pixel count after a reduction by f, each side rounded up as TMoyennesBlocs does.
  const auto pixels = [&](uint64_t f) { return ((largeur + f - 1) / f) * ((hauteur + f - 1) / f); };
  if (largeur == 0 || hauteur == 0 || pixels(1) <= std::max<uint64_t>(pixelsMax, 1)) return 1;
  // The count only falls as the factor grows, down to 1 pixel at the longer side.
  uint64_t trop = 1, assez = std::max(largeur, hauteur);
  // A search by halves: trop always leaves too many pixels, and assez few enough as soon as
  // pixelsMax is at least 1. For 4000 x 3000 and a limit of 1,000,000 it ends with trop = 3 (1334
  // x 1000) and assez = 4 (1000 x 750), and answers 4. With a limit of 0 it answers the longer
  // side.
  while (trop + 1 < assez) {
    const uint64_t milieu = trop + (assez - trop) / 2;
    (pixels(milieu) <= pixelsMax ? assez : trop) = milieu;
  }
  return static_cast<uint32_t>(std::min<uint64_t>(assez, UINT32_MAX));
}

bool DecoderReduit(TFormatImage format, const uint8_t* octets, size_t taille, uint32_t facteur, TImageRGB& image) {
  // A factor of 0 would divide by zero in the block means, and one above 4096 could overflow their
  // 32-bit sums.
  if (facteur == 0 || facteur > 4096) return false;
  switch (format) {
    case TFormatImage::Png: return facteur == 1 ? DecoderPNG(octets, taille, image) : DecoderPNGReduit(octets, taille, facteur, image);
    case TFormatImage::Gif: return facteur == 1 ? DecoderGIF(octets, taille, image) : DecoderGIFReduit(octets, taille, facteur, image);
    case TFormatImage::Jpeg:
      return facteur == 1 ? DecoderJPEG(octets, taille, image) : DecoderJPEGReduit(octets, taille, facteur, image);
    // The loader gives a bitmap whole and not row by row, so any other factor than 1 answers
    // false.
    case TFormatImage::Bitmap: return facteur == 1 && DecoderBMP(octets, taille, image);
  }
  return false;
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
  // The second call takes the buffer's size in taille and replaces it by the number of bytes
  // written, to which the vector is cut at the end.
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
  // Appends to the vector given to EGifOpen. giflib compares the answer with n and takes another
  // count as a write error.
  static_cast<std::vector<uint8_t>*>(gif->UserData)->insert(
      static_cast<std::vector<uint8_t>*>(gif->UserData)->end(), octets, octets + n);
  return n;
}

}  // namespace

bool EncoderGIF(const TImageRGB& image, std::vector<uint8_t>& sortie) {
  sortie.clear();
  if (!PixelsEncodables(image)) return false;
  const size_t n = static_cast<size_t>(image.Largeur) * static_cast<size_t>(image.Hauteur);
  // GifQuantizeBuffer wants the three components in separate planes, and answers one palette index
  // per pixel.
  std::vector<GifByteType> rouge(n), vert(n), bleu(n), indices(n);
  for (size_t i = 0; i < n; ++i) {
    rouge[i] = image.Pixels[3 * i];
    vert[i] = image.Pixels[3 * i + 1];
    bleu[i] = image.Pixels[3 * i + 2];
  }
  GifColorType couleurs[256] = {};
  // The most colours wanted; the call replaces it by the number found. The palette still gets 256
  // entries, the unused ones black, because giflib accepts only powers of two.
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
    // The palette goes into the screen descriptor, for the whole file, so the frame is given none
    // of its own.
    ok = EGifPutScreenDesc(gif, image.Largeur, image.Hauteur, 8, 0, palette) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, image.Largeur, image.Hauteur, false, nullptr) == GIF_OK;
    for (int32_t y = 0; ok && y < image.Hauteur; ++y)
      ok = EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Largeur),
                       image.Largeur) == GIF_OK;
    // Closing writes the end mark and frees gif, so it runs after a failed row too, and its own
    // failure counts. sortie must not be emptied before it, since it still receives bytes.
    if (EGifCloseFile(gif, &erreur) != GIF_OK) ok = false;
  }
  // giflib keeps its own copy of the palette, so this one is freed here whether the encoding
  // succeeded or not.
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
  // Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) o[position + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool EncoderBMP(const TImageRGB& image, std::vector<uint8_t>& sortie) {
  sortie.clear();
  if (!PixelsEncodables(image)) return false;
  const size_t largeur = static_cast<size_t>(image.Largeur), hauteur = static_cast<size_t>(image.Hauteur);
  // A width of 5 gives 15 bytes, rounded up to (15 + 3) & ~3 = 16, so one byte of padding.
  const size_t ligne = (largeur * 3 + 3) & ~size_t{3};  // rows padded to 4 bytes
  const size_t entetes = 14 + 40;
  const uint64_t total = entetes + uint64_t{ligne} * hauteur;
  // The file's size is stored in a 32-bit field.
  if (total > 0xFFFFFFFFu) return false;
  // The zeros also serve as the row padding and as the header fields not written below, among them
  // the compression, where 0 means none.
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
    // The last row of the picture is written first: with 3 rows, y = 0 takes row 2 and y = 2 takes
    // row 0.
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
