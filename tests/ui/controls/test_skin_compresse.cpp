// The skin asset: the embedded "SKIN_COMMUN" holds the pictures of
// resources/skin/ in the byte order of their names; what is written reads
// back; a truncated, oversized, wrong-version or wrong-count asset, and every
// count or length beyond its bytes or its cap, is refused with an error
// naming the asset; a skin keeps its pictures when an asset fails.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "platform/Zlib.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/SkinCompresse.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_skin_compresse {

using namespace kc;
using namespace kc::ui;

// Appends v low byte first, whatever the machine's own order: 3 gives 03 00 00 00. The picture
// count, the PNG lengths, the version and the stream's byte count all go through here.
void Ecrire32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Same order on two bytes, for the name lengths: 256 gives 00 01.
void Ecrire16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

// A real PNG of that size (solid olive).
std::string Png(int largeur, int hauteur) {
  QImage image(largeur, hauteur, QImage::Format_RGB32);
  image.fill(QColor(0x89, 0x8C, 0x1C));
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  // A failed save stops the test here, instead of letting an empty string pass for a picture.
  if (!image.save(&tampon, "PNG")) throw Exception("PNG could not be written");
  // The length is passed because a PNG holds zero bytes, at which a plain C string would end.
  return std::string(octets.constData(), size_t(octets.size()));
}

// A PNG header claiming that size, with no picture after it.
std::string EntetePng(uint32_t largeur, uint32_t hauteur) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  // The explicit 4 is needed: the literal starts with a zero byte and would otherwise give an
  // empty string. 0x0D is the 13 bytes of IHDR data: width, height and five more.
  s += std::string("\0\0\0\x0D", 4) + "IHDR";
  // PNG numbers go high byte first, the reverse of Ecrire32: 2049 gives 00 00 08 01.
  for (const uint32_t v : {largeur, hauteur})
    for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  // Five bytes end the IHDR data (8 bits per channel, true colour, three zeros); the last four
  // stand where the chunk's CRC goes and are left at zero.
  return s + std::string("\x08\x02\0\0\0\0\0\0\0", 9);
}

// The inflated layout of these pictures.
std::string Donnees(const std::vector<std::pair<std::string, std::string>>& images) {
  // The picture count, then for each picture its name length on 16 bits, the name, the PNG length
  // on 32 bits and the PNG. With one picture called "Image", the name starts at byte 6 and the PNG
  // length at byte 11. No width or height is stored.
  std::string s;
  Ecrire32(s, static_cast<uint32_t>(images.size()));
  for (const auto& [nom, png] : images) {
    Ecrire16(s, static_cast<uint16_t>(nom.size()));
    s += nom;
    Ecrire32(s, static_cast<uint32_t>(png.size()));
    s += png;
  }
  return s;
}

std::string Zlib(const std::string& donnees) {
  const std::vector<uint8_t> z =
      platform::CompresserZlib(reinterpret_cast<const uint8_t*>(donnees.data()), donnees.size());
  return std::string(reinterpret_cast<const char*>(z.data()), z.size());
}

// The wrapper around a stream: version, byte count (the stream's own unless given).
std::string Enveloppe(const std::string& flux, uint32_t version = 3, int64_t compte = -1) {
  std::string s;
  Ecrire32(s, version);
  // A negative compte asks for the real size; it is 64 bits wide so that each 32-bit count can
  // still be given, right or wrong.
  Ecrire32(s, compte < 0 ? static_cast<uint32_t>(flux.size()) : static_cast<uint32_t>(compte));
  return s + flux;
}

TEST(SkinCompresse, TheEmbeddedAssetHoldsTheSkinPicturesInNameOrder) {
  const Intf<IGestionSkin> g = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  const std::unique_ptr<TNvbsSkinData> skin = g->ChargerSkinCommun();
  // Byte order puts capitals before small letters, so "ci_Coin" comes last and not after "Bouton".
  const std::vector<std::string> attendus = {"BarreDefilement", "Bordure", "Bouton",  "Fond",
                                              "Glissiere",       "Jauge",   "MaskBouton", "Panneau", "ci_Coin"};
  EXPECT_EQ(skin->NomsImages(), attendus);
  ASSERT_EQ(skin->ListeImages().size(), attendus.size());
  // Index 3 is "Fond" in the list above, which ties the order of the pictures to that of the
  // names.
  EXPECT_EQ(skin->ListeImages()[3]->Width(), 32);
  EXPECT_EQ(skin->ListeImages()[3]->Height(), 32);
  EXPECT_FALSE(skin->EnableSkinEffects);
  EXPECT_TRUE(skin->SkinJeuxCouleurs().EstVide());
}

TEST(SkinCompresse, WhatIsWrittenReadsBack) {
  // The two sizes differ in both directions, so a width and height swapped on reading would show.
  // The accented name has more bytes than letters, which a length counted in letters would cut.
  std::vector<TImageSkinCompresse> images = {{"Un", Png(3, 2), 3, 2}, {"Deux é", Png(1, 7), 1, 7}};
  const std::vector<TImageSkinCompresse> lues = LireSkinCompresse(EcrireSkinCompresse(images), "ESSAI");
  ASSERT_EQ(lues.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lues[i].Nom, images[i].Nom);
    EXPECT_EQ(lues[i].Png, images[i].Png);
    EXPECT_EQ(lues[i].Largeur, images[i].Largeur);
    EXPECT_EQ(lues[i].Hauteur, images[i].Hauteur);
  }
  // No picture at all is a valid asset, not an error.
  EXPECT_TRUE(LireSkinCompresse(EcrireSkinCompresse({}), "ESSAI").empty());
}

TEST(SkinCompresse, BadAssetsAreRefusedNamingTheAsset) {
  const std::string png = Png(2, 2);
  const std::string bon = Donnees({{"Image", png}});
  std::string tropDImages;
  // The count alone must be enough to refuse: the zero bytes that follow it in the table hold no
  // picture.
  Ecrire32(tropDImages, NombreMaxImagesSkin + 1);
  std::string compteFaux;
  Ecrire32(compteFaux, 3);  // three announced, one there
  // Skips the first four bytes, the true count of 1, so that the announced 3 takes their place.
  compteFaux += bon.substr(4);
  // Each case spoils one layer and leaves the ones outside it sound, so that the check meant is
  // the one reached. The cut stream, for instance, is wrapped with its own shortened size and
  // passes the byte count. In "data cut in a name", 8 bytes leave the count, the name length and
  // "Im" of "Image". For the pixel cap, 2049 x 2049 makes 4,198,401 pixels, against the 4,194,304
  // of 2048 x 2048 read at the end of the test.
  struct TCas {
    const char* Cas;
    std::string Octets;
    const char* Raison;  // a piece of the message
  } cas[] = {
      {"empty", "", "tronquées"},
      {"wrapper cut", Enveloppe(Zlib(bon)).substr(0, 6), "tronquées"},
      {"version 2", Enveloppe(Zlib(bon), 2), "version 2 au lieu de 3"},
      {"version 4", Enveloppe(Zlib(bon), 4), "version 4 au lieu de 3"},
      {"count past the bytes", Enveloppe(Zlib(bon), 3, Zlib(bon).size() + 1), "annoncés"},
      {"count short of the bytes", Enveloppe(Zlib(bon), 3, Zlib(bon).size() - 1), "annoncés"},
      {"stream cut", Enveloppe(Zlib(bon).substr(0, Zlib(bon).size() - 6)), "flux compressé incorrect"},
      {"not a stream", Enveloppe("pas du zlib"), "flux compressé incorrect"},
      {"inflates past the cap", Enveloppe(Zlib(std::string(TailleMaxSkinDecompresse + 1, '\0'))), "limite"},
      {"picture count past the cap", Enveloppe(Zlib(tropDImages + std::string(16, '\0'))), "4097 images annoncées"},
      {"picture count past the bytes", Enveloppe(Zlib(compteFaux)), "tronquées"},
      {"data cut in a name", Enveloppe(Zlib(bon.substr(0, 8))), "tronquées"},
      {"PNG length past the bytes", Enveloppe(Zlib(bon.substr(0, bon.size() - 1))), "tronquées"},
      {"empty name", Enveloppe(Zlib(Donnees({{"", png}}))), "nom d'image"},
      {"name of 256 bytes", Enveloppe(Zlib(Donnees({{std::string(256, 'n'), png}}))), "nom d'image"},
      {"not a PNG", Enveloppe(Zlib(Donnees({{"Image", std::string(40, 'x')}}))), "image \"Image\""},
      {"PNG past the pixel cap", Enveloppe(Zlib(Donnees({{"Grande", EntetePng(2049, 2049)}}))), "image \"Grande\""},
      {"PNG of no width", Enveloppe(Zlib(Donnees({{"Vide", EntetePng(0, 5)}}))), "image \"Vide\""},
      {"bytes after the last picture", Enveloppe(Zlib(bon + "xyz")), "3 octets après"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Cas);
    try {
      LireSkinCompresse(c.Octets, "SKIN_COMMUN");
      // Not fatal: the remaining cases still run. An exception other than EReadError is not caught
      // below and fails the test.
      ADD_FAILURE() << "read without error";
    } catch (const EReadError& e) {
      const std::string message = e.what();
      // The quotes are part of what is searched, so the name must appear quoted in the message.
      EXPECT_NE(message.find("\"SKIN_COMMUN\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.Raison), std::string::npos) << message;
    }
  }
  // At the caps: read.
  EXPECT_EQ(LireSkinCompresse(Enveloppe(Zlib(Donnees({{std::string(255, 'n'), png}}))), "X")[0].Nom.size(), 255u);
  // No pixel data follows this header, so reading takes the width from the header without decoding
  // the picture.
  EXPECT_EQ(LireSkinCompresse(Enveloppe(Zlib(Donnees({{"Juste", EntetePng(2048, 2048)}}))), "X")[0].Largeur, 2048u);
}

TEST(SkinCompresse, ASkinKeepsItsPicturesWhenAnAssetFails) {
  TNvbsSkinData skin;
  skin.ChargerSkinCompresse(EcrireSkinCompresse({{"Avant", Png(4, 4), 4, 4}}), "ESSAI");
  ASSERT_EQ(skin.NomsImages(), std::vector<std::string>{"Avant"});
  // A sound header over no picture; a picture whose compressed pixels are
  // damaged.
  std::string abimee = Png(4, 4);
  // Byte 41 comes after the signature (8), the whole IHDR chunk (25) and the length and type of
  // the next chunk (8); the last 12 bytes are the closing IEND chunk. The header therefore still
  // announces 4 x 4 and the failure comes later, at decoding.
  for (size_t i = 41; i + 12 < abimee.size(); ++i) abimee[i] = static_cast<char>(abimee[i] ^ 0x5A);
  for (const std::string& png : {EntetePng(4, 4), abimee}) {
    // The sound picture comes first, so the failure happens once one picture could already have
    // been taken. The old list must survive whole, without "Bonne" added.
    const std::string asset = EcrireSkinCompresse({{"Bonne", Png(2, 2), 2, 2}, {"Mauvaise", png, 4, 4}});
    EXPECT_THROW(skin.ChargerSkinCompresse(asset, "ESSAI"), EReadError);
    EXPECT_EQ(skin.NomsImages(), std::vector<std::string>{"Avant"});
    ASSERT_EQ(skin.ListeImages().size(), 1u);
    // "Bonne" is 2 wide, so a width of 4 tells the old picture from it.
    EXPECT_EQ(skin.ListeImages()[0]->Width(), 4);
  }
}

}  // namespace essai_ui_controls_skin_compresse
