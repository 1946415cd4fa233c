/*
 * Turns picture bytes into JPEGs, shrinks a JPEG until it fits a byte limit, and resamples raw RGB
 * pixels on the way. Loading decodes by extension and keeps JPEG bytes together with the decoded
 * width and height. Both reductions share ToursReduction: ReduireImageJPEG feeds it pixels decoded
 * from the JPEG's own bytes, AjusterImageReduite pixels its caller already has. A round resamples
 * with RedimensionnerBitmap, encodes, and records the smallest result in a TPlusPetite, from which
 * the caller fills the picture's bytes and size. CreerWICImageDepuisFlux stands apart: it tells
 * the format by the leading bytes and builds a platform image, with no JPEG encoding.
 */
#include "core/stream/ImagesJPEG.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/stream/Stream.h"
#include "platform/Casse.h"
#include "platform/Image.h"
#include "platform/Images.h"

namespace kc {

int64_t TailleJPEG(const TJPEGImage& image) { return static_cast<int64_t>(image.Octets().size()); }

std::unique_ptr<TJPEGImage> ChargerImageSelonExtension(TStream& flux, const std::string& extension,
                                                       int64_t& taille, int32_t qualite) {
  taille = 0;
  try {
    const std::string ext = platform::MinusculesAscii(extension);
    const int64_t reste = flux.Restant();
    if (reste <= 0) return nullptr;
    std::vector<uint8_t> octets(static_cast<size_t>(reste));
    if (flux.Read(octets.data(), reste) != reste) return nullptr;
    auto image = std::make_unique<TJPEGImage>();
    // Kept even for a source that is already a JPEG, whose bytes were not made at this quality:
    // ReduireImageJPEG encodes with it later.
    image->FQualite = qualite;
    platform::TImageRGB rgb;
    if (ext == ".jpeg" || ext == ".jpg") {
      // The decoding serves to reject bad bytes and to learn the width and height; the original
      // bytes are then moved in unchanged, so a JPEG loses nothing by being loaded.
      if (!platform::DecoderJPEG(octets.data(), octets.size(), rgb)) return nullptr;
      image->FOctets = std::move(octets);
    } else {
      bool decodee = false;
      if (ext == ".bmp")
        decodee = platform::DecoderBMP(octets.data(), octets.size(), rgb);
      else if (ext == ".gif")
        decodee = platform::DecoderGIF(octets.data(), octets.size(), rgb);
      else if (ext == ".png")
        decodee = platform::DecoderPNG(octets.data(), octets.size(), rgb);
      if (!decodee || !platform::EncoderJPEG(rgb, qualite, image->FOctets)) return nullptr;
    }
    image->FLargeur = rgb.Largeur;
    image->FHauteur = rgb.Hauteur;
    taille = TailleJPEG(*image);
    return image;
  } catch (...) {
    taille = 0;
    return nullptr;
  }
}

std::unique_ptr<TJPEGImage> ChargerImageJPEGDepuisOctets(const std::vector<uint8_t>& octets,
                                                         const std::string& extension) {
  // The stream is built outside the reach of the other function's handler, so this one is needed
  // for an allocation failure here to give null too.
  try {
    TMemoryStream flux(octets.data(), octets.size());
    int64_t taille = 0;
    return ChargerImageSelonExtension(flux, extension, taille, 90);
  } catch (...) {
    return nullptr;
  }
}

namespace {

// Rounding half to even (the default rounding mode).
int32_t Arrondi(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

// The rounds of ReduireImageJPEG: a box narrowed by a tenth each round goes
// from any 32-bit size to its floor well within this.
constexpr int kToursReductionMax = 256;

}  // namespace

void RedimensionnerBitmap(const platform::TImageRGB& source, platform::TImageRGB& destination) {
  const int32_t dl = destination.Largeur, dh = destination.Hauteur;
  if (dl <= 0 || dh <= 0) return;
  const size_t nd = size_t(dl) * size_t(dh);
  // A buffer of the wrong size is replaced by black pixels, which is what the caller gets if the
  // source is then refused; a buffer of the right size keeps its content in that case.
  if (destination.Pixels.size() != 3 * nd) destination.Pixels.assign(3 * nd, 0);
  const int32_t sl = source.Largeur, sh = source.Hauteur;
  if (sl <= 0 || sh <= 0 || source.Pixels.size() != 3 * size_t(sl) * size_t(sh)) return;
  const double sx = double(dl) / sl, sy = double(dh) / sh;
  const uint8_t* src = source.Pixels.data();
  uint8_t* dst = destination.Pixels.data();
  if (sx >= 1 || sy >= 1) {
    for (int32_t y = 0; y < dh; ++y) {
      // Rounds down, so the last row stays inside the source: stretching 2 rows to 5 takes source
      // rows 0, 0, 0, 1, 1. The 64-bit product keeps large sizes from overflowing.
      const size_t ys = size_t(int64_t(y) * sh / dh);
      for (int32_t x = 0; x < dl; ++x) {
        const size_t xs = size_t(int64_t(x) * sl / dl);
        std::copy_n(src + 3 * (ys * size_t(sl) + xs), 3, dst + 3 * (size_t(y) * size_t(dl) + size_t(x)));
      }
    }
  }
  // With one direction stretched and the other shrunk, the copy above must come first: the
  // averaging below overwrites the pixels it reaches and leaves the copy in the others. Widening 2
  // columns to 6 puts the source columns at 0 and 3, so columns 1, 2, 4 and 5 keep their copied
  // values.
  if (sx >= 1 && sy >= 1) return;
  // Red, green, blue sums and the weight sum of each destination pixel.
  std::vector<std::array<float, 4>> sommes(nd, std::array<float, 4>{0, 0, 0, 0});
  // For each source column (row): those of its three neighbouring
  // destination columns (rows) inside the destination and nearer than 1 to
  // its scaled position, with the squared distance to each.
  struct TVoisins {
    int32_t Nombre = 0;
    std::array<int32_t, 3> Position{};
    std::array<float, 3> Carre{};
  };
  // Shrinking 5 columns to 2 gives a scale of 0.4. Column 1 lands at 0.4 and keeps positions 0 and
  // 1, with squares 0.16 and 0.36; column 4 lands at 1.6 and keeps position 1 alone, since 2 is
  // past the edge.
  const auto voisins = [](int32_t n, double echelle, int32_t limite) {
    std::vector<TVoisins> v(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
      const double t = k * echelle;
      const int32_t r = Arrondi(t);
      TVoisins& o = v[size_t(k)];
      for (int32_t p = r - 1; p <= r + 1; ++p) {
        const double carre = (t - p) * (t - p);
        if (p < 0 || p >= limite || carre >= 1) continue;
        o.Position[size_t(o.Nombre)] = p;
        o.Carre[size_t(o.Nombre)] = static_cast<float>(carre);
        ++o.Nombre;
      }
    }
    return v;
  };
  const std::vector<TVoisins> colonnes = voisins(sl, sx, dl), lignes = voisins(sh, sy, dh);
  for (int32_t y = 0; y < sh; ++y) {
    const TVoisins& ligne = lignes[size_t(y)];
    for (int32_t x = 0; x < sl; ++x) {
      const TVoisins& colonne = colonnes[size_t(x)];
      const uint8_t* p = src + 3 * (size_t(y) * size_t(sl) + size_t(x));
      const float r = p[0], g = p[1], b = p[2];
      for (int32_t j = 0; j < ligne.Nombre; ++j) {
        std::array<float, 4>* rangee = &sommes[size_t(ligne.Position[size_t(j)]) * size_t(dl)];
        for (int32_t i = 0; i < colonne.Nombre; ++i) {
          const float d2 = colonne.Carre[size_t(i)] + ligne.Carre[size_t(j)];
          // Near enough in each direction can still be too far diagonally: 0.64 + 0.49 = 1.13 is
          // dropped, as its weight would be negative. 0.16 + 0.36 = 0.52 gives a weight of about
          // 0.28.
          if (d2 >= 1) continue;
          const float w = 1 - std::sqrt(d2);
          std::array<float, 4>& s = rangee[colonne.Position[size_t(i)]];
          s[0] += w * r;
          s[1] += w * g;
          s[2] += w * b;
          s[3] += w;
        }
      }
    }
  }
  for (size_t k = 0; k < nd; ++k) {
    const std::array<float, 4>& s = sommes[k];
    // No source pixel reached this one: skipping it avoids a division by zero and keeps what the
    // destination already held.
    if (s[3] == 0) continue;
    for (int c = 0; c < 3; ++c) dst[3 * k + size_t(c)] = static_cast<uint8_t>(std::clamp(Arrondi(s[c] / s[3]), 0, 255));
  }
}

namespace {

// The smallest picture the rounds made, with its size; none yet when empty.
struct TPlusPetite {
  std::vector<uint8_t> Octets;
  int32_t Largeur = 0, Hauteur = 0;
};

// The rounds of the reduction from decoded pixels. The first round fits a
// picture of largeur0 x hauteur0 into the box (the source's own size, or the
// size of the picture the source was reduced from), the next ones the
// previous round's picture; `plusPetite` keeps the smallest picture made.
void ToursReduction(platform::TImageRGB source, int32_t largeur0, int32_t hauteur0, int32_t AHauteurMax,
                    int32_t ALargeurMax, int64_t ATailleMax, int32_t qualite, TPlusPetite& plusPetite) {
  // An empty plusPetite forces a first round whatever the limit; a filled one lets the rounds run
  // only while its bytes exceed ATailleMax.
  for (int tour = 0; tour < kToursReductionMax && (plusPetite.Octets.empty() || int64_t(plusPetite.Octets.size()) > ATailleMax);
       ++tour) {
    int32_t largeur = tour == 0 ? largeur0 : source.Largeur, hauteur = tour == 0 ? hauteur0 : source.Hauteur;
    // The height test works on the result of the width test, so both limits hold. A 4000 x 3000
    // picture in a box 800 wide and 500 high becomes 800 x 600, then 667 x 500.
    if (largeur > ALargeurMax) {
      hauteur = Arrondi(hauteur / (double(largeur) / ALargeurMax));
      largeur = ALargeurMax;
    }
    if (hauteur > AHauteurMax) {
      largeur = Arrondi(largeur / (double(hauteur) / AHauteurMax));
      hauteur = AHauteurMax;
    }
    // A very long picture keeps at least one pixel across.
    platform::TImageRGB destination;
    destination.Largeur = std::max(largeur, 1);
    destination.Hauteur = std::max(hauteur, 1);
    // Must be computed before destination is moved into source. The first round encodes even at an
    // equal size, because encoding at the requested quality may be enough to meet the limit.
    const bool memeTaille = destination.Largeur == source.Largeur && destination.Hauteur == source.Hauteur;
    // Pixels already encoded at this size would give the same bytes again:
    // only the box narrows.
    if (!memeTaille || tour == 0) {
      RedimensionnerBitmap(source, destination);
      std::vector<uint8_t> octets;
      // A failed encoding ends the rounds but keeps the smallest picture already recorded, if
      // there is one.
      if (!platform::EncoderJPEG(destination, qualite, octets)) break;
      if (plusPetite.Octets.empty() || octets.size() < plusPetite.Octets.size()) {
        plusPetite.Octets = std::move(octets);
        plusPetite.Largeur = destination.Largeur;
        plusPetite.Hauteur = destination.Hauteur;
      }
      // The next round draws from this reduced picture, not from the first pixels, even when its
      // JPEG was not the smallest.
      source = std::move(destination);
    }
    // Rounding half to even stops the narrowing before 1: a side of 5 gives 4.5, hence 4, and 4
    // gives 3.6, hence 4 again. A side that starts below 4 does not change at all.
    const int32_t hauteurMax = Arrondi(AHauteurMax * 9.0 / 10.0), largeurMax = Arrondi(ALargeurMax * 9.0 / 10.0);
    // A box that no longer narrows around a picture already inside it
    // makes the same picture again.
    if (memeTaille && hauteurMax == AHauteurMax && largeurMax == ALargeurMax) break;
    AHauteurMax = hauteurMax;
    ALargeurMax = largeurMax;
  }
}

}  // namespace

void ReduireImageJPEG(TJPEGImage& image, int32_t AHauteurMax, int32_t ALargeurMax, int64_t& ATaille,
                      int64_t ATailleMax) {
  ATaille = TailleJPEG(image);
  if (image.Hauteur() <= AHauteurMax && image.Largeur() <= ALargeurMax && ATaille <= ATailleMax) return;
  if (ATaille <= ATailleMax || AHauteurMax < 1 || ALargeurMax < 1) return;
  platform::TImageRGB source;
  if (!platform::DecoderJPEG(image.FOctets.data(), image.FOctets.size(), source)) return;
  // The picture as it is counts among those made.
  TPlusPetite plusPetite{image.FOctets, image.FLargeur, image.FHauteur};
  // Read before the call, since the pixels are moved into it.
  const int32_t largeur = source.Largeur, hauteur = source.Hauteur;
  ToursReduction(std::move(source), largeur, hauteur, AHauteurMax, ALargeurMax, ATailleMax, image.FQualite, plusPetite);
  image.FOctets = std::move(plusPetite.Octets);
  image.FLargeur = plusPetite.Largeur;
  image.FHauteur = plusPetite.Hauteur;
  ATaille = TailleJPEG(image);
}

std::unique_ptr<TJPEGImage> AjusterImageReduite(const platform::TImageRGB& pixels, int32_t ALargeur, int32_t AHauteur,
                                                int32_t AHauteurMax, int32_t ALargeurMax, int64_t ATailleMax,
                                                int32_t qualite) {
  if (AHauteurMax < 1 || ALargeurMax < 1 || ALargeur < 1 || AHauteur < 1 || pixels.Largeur < 1 || pixels.Hauteur < 1)
    return nullptr;
  TPlusPetite plusPetite;
  // The first round may stretch the pixels: a 4000 x 3000 picture known by 1000 x 750 pixels, in a
  // box of 2000 x 2000, is drawn at 2000 x 1500. If the rounds end without meeting ATailleMax, the
  // smallest picture made is still returned, so a caller for whom the limit is strict must compare
  // TailleJPEG with it.
  ToursReduction(pixels, ALargeur, AHauteur, AHauteurMax, ALargeurMax, ATailleMax, qualite, plusPetite);
  if (plusPetite.Octets.empty()) return nullptr;
  auto image = std::make_unique<TJPEGImage>();
  image->FQualite = qualite;
  image->FOctets = std::move(plusPetite.Octets);
  image->FLargeur = plusPetite.Largeur;
  image->FHauteur = plusPetite.Hauteur;
  return image;
}

std::unique_ptr<platform::TImage> CreerWICImageDepuisFlux(TStream* flux) {
  if (!flux || flux->GetSize() == 0) return nullptr;
  try {
    // The size test does not depend on the position, but the read does: the stream may arrive
    // already partly read. After a full read it is left at its end.
    flux->SetPosition(0);
    const int64_t taille = flux->GetSize();
    std::string octets(static_cast<size_t>(taille), '\0');
    if (flux->Read(octets.data(), taille) != taille) return nullptr;
    const std::string_view v(octets);
    platform::TFormatImage format;
    if (v.starts_with("\x89PNG"))
      format = platform::TFormatImage::Png;
    else if (v.starts_with("GIF8"))
      format = platform::TFormatImage::Gif;
    else if (v.starts_with("BM"))
      format = platform::TFormatImage::Bitmap;
    else if (v.starts_with("\xFF\xD8"))
      format = platform::TFormatImage::Jpeg;
    else
      return nullptr;
    auto image = std::make_unique<platform::TImage>(format);
    image->ChargerDepuisOctets(v);
    return image;
  } catch (...) {
    return nullptr;
  }
}

void ModifierFormatWICImage(platform::TImage* image, platform::TFormatImage format) {
  if (image) image->SetFormat(format);
}

}  // namespace kc
