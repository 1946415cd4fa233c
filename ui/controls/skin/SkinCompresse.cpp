/*
 * Decodes and encodes the packed pictures of a skin. Reading goes through two cursors: one over
 * the wrapper, which yields the version and the compressed size, then one over the inflated bytes,
 * which yields the pictures in turn. Limits are tested before the memory they govern is reserved,
 * and a fault leaves by exception, so a caller gets the complete list or nothing. Writing builds
 * the inner layout first, compresses it, then puts the wrapper in front.
 */
#include "ui/controls/skin/SkinCompresse.h"

#include <cstring>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "platform/Zlib.h"

namespace kc::ui {

namespace skin_compresse {

constexpr unsigned char kSignaturePng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Wraps the reason in the general message with the asset's name. Being noreturn, it lets callers
// go on after a failed test without a return of their own.
[[noreturn]] void Echec(const std::string& nomAsset, const std::string& raison) {
  throw EReadError(Format(rs::SkinCompresse_RS_SkinIncorrect(), {nomAsset, raison}));
}

// Reads the inflated data front to back; every read is checked against the
// bytes left.
struct TCurseur {
  // p and reste move together, so p + reste stays the end of the data.
  const uint8_t* p;
  size_t reste;
  // Held by reference: the name must outlive the cursor.
  const std::string& nomAsset;

  void Exiger(size_t n) const {
    // Compares lengths instead of computing p + n, which could pass the end of the buffer for a
    // huge n.
    if (n > reste) Echec(nomAsset, rs::SkinCompresse_RS_Tronque());
  }
  uint32_t Lire32() {
    Exiger(4);
    // Assembled byte by byte, so neither alignment nor the host's byte order matters: 03 00 00 00
    // gives 3. The casts come before the shifts, since a byte of 0x80 or more shifted by 24 would
    // overflow a signed int.
    const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    p += 4;
    reste -= 4;
    return v;
  }
  uint16_t Lire16() {
    Exiger(2);
    const uint16_t v = static_cast<uint16_t>(p[0] | p[1] << 8);
    p += 2;
    reste -= 2;
    return v;
  }
  std::string Octets(size_t n) {
    // Checked before the string is built, so a false length of several gigabytes raises instead of
    // allocating.
    Exiger(n);
    std::string r(reinterpret_cast<const char*>(p), n);
    p += n;
    reste -= n;
    return r;
  }
};

// PNG stores its integers high byte first, unlike the asset around it: 00 00 00 0D gives 13.
uint32_t LireGrandBoutiste32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The picture's size from its PNG header (signature, then the IHDR chunk
// first); false when the bytes do not start so or a side is 0.
bool TaillePng(const std::string& png, uint32_t& largeur, uint32_t& hauteur) {
  // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then 4 each for width and height.
  if (png.size() < 24) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(png.data());
  if (std::memcmp(p, kSignaturePng, 8) != 0 || LireGrandBoutiste32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0)
    return false;
  largeur = LireGrandBoutiste32(p + 16);
  hauteur = LireGrandBoutiste32(p + 20);
  return largeur != 0 && hauteur != 0;
}

void Ecrire32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace skin_compresse

using namespace skin_compresse;

std::vector<TImageSkinCompresse> LireSkinCompresse(std::string_view octets, const std::string& nomAsset) {
  TCurseur enveloppe{reinterpret_cast<const uint8_t*>(octets.data()), octets.size(), nomAsset};
  const uint32_t version = enveloppe.Lire32();
  if (version != VersionSkinCompresse)
    Echec(nomAsset, Format(rs::SkinCompresse_RS_VersionIncorrecte(), {version, VersionSkinCompresse}));
  const uint32_t compte = enveloppe.Lire32();
  // The size must match exactly: missing bytes and bytes after the stream are both refused.
  if (compte != enveloppe.reste)
    Echec(nomAsset, Format(rs::SkinCompresse_RS_TailleIncorrecte(), {compte, enveloppe.reste}));

  std::vector<uint8_t> donnees;
  try {
    donnees = platform::DecompresserZlib(enveloppe.p, enveloppe.reste, TailleMaxSkinDecompresse);
  } catch (const platform::EErreurZlib& e) {
    // Damaged, truncated, or past the cap: zlib's reason says which.
    Echec(nomAsset, rs::SkinCompresse_RS_DecompressionImpossible() + " : " + e.what());
  }

  TCurseur c{donnees.data(), donnees.size(), nomAsset};
  const uint32_t nombre = c.Lire32();
  if (nombre > NombreMaxImagesSkin)
    Echec(nomAsset, Format(rs::SkinCompresse_RS_TropDImages(), {nombre, NombreMaxImagesSkin}));
  // Each picture takes 6 bytes at least besides its name and its PNG.
  c.Exiger(size_t(nombre) * 6);
  std::vector<TImageSkinCompresse> images;
  // The count has passed its cap and is backed by at least 6 bytes per picture, so this
  // reservation is bounded.
  images.reserve(nombre);
  for (uint32_t i = 0; i < nombre; ++i) {
    TImageSkinCompresse image;
    const uint16_t longueurNom = c.Lire16();
    if (longueurNom == 0 || longueurNom > LongueurMaxNomImageSkin)
      Echec(nomAsset, Format(rs::SkinCompresse_RS_NomIncorrect(), {LongueurMaxNomImageSkin}));
    image.Nom = c.Octets(longueurNom);
    const uint32_t longueurPng = c.Lire32();
    image.Png = c.Octets(longueurPng);
    // Widened to 64 bits before multiplying: 65536 x 65536 would give 0 in 32 bits and pass. The
    // cap equals 2048 x 2048 pixels.
    if (!TaillePng(image.Png, image.Largeur, image.Hauteur) ||
        uint64_t(image.Largeur) * image.Hauteur > PixelsMaxImageSkin)
      Echec(nomAsset, Format(rs::SkinCompresse_RS_ImageIncorrecte(), {image.Nom, PixelsMaxImageSkin}));
    images.push_back(std::move(image));
  }
  if (c.reste != 0) Echec(nomAsset, Format(rs::SkinCompresse_RS_OctetsEnTrop(), {c.reste}));
  return images;
}

// Applies none of the reader's limits: the caller must supply names of 1 to 255 bytes and valid
// PNG data for the result to be readable again.
std::string EcrireSkinCompresse(const std::vector<TImageSkinCompresse>& images) {
  std::string donnees;
  Ecrire32(donnees, static_cast<uint32_t>(images.size()));
  for (const TImageSkinCompresse& image : images) {
    // Low byte first, as Lire16 expects: a length of 200 is written C8 00.
    donnees.push_back(static_cast<char>(image.Nom.size() & 0xFF));
    donnees.push_back(static_cast<char>((image.Nom.size() >> 8) & 0xFF));
    donnees += image.Nom;
    Ecrire32(donnees, static_cast<uint32_t>(image.Png.size()));
    donnees += image.Png;
  }
  // Compressed before the wrapper is written, because the wrapper states the compressed size ahead
  // of the stream.
  const std::vector<uint8_t> zlib =
      platform::CompresserZlib(reinterpret_cast<const uint8_t*>(donnees.data()), donnees.size());
  std::string r;
  Ecrire32(r, VersionSkinCompresse);
  Ecrire32(r, static_cast<uint32_t>(zlib.size()));
  r.append(reinterpret_cast<const char*>(zlib.data()), zlib.size());
  return r;
}

}  // namespace kc::ui
