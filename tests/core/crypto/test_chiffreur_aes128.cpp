/*
 * Compares AES-128 in CBC mode with the openssl command and with a NIST vector. A cipher made from
 * a text takes the text's MD5 as key, one made from a GUID takes its 16 bytes, and one made from
 * the mode alone draws a random key. The vector stays with the object between calls, so two
 * ciphers need the same key and the same vector to read each other's data. A failed decryption
 * gives false or an exception, depending on the method called.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/crypto/ChiffreurAES128.h"
#include "core/stream/Empreintes.h"
#include "core/text/Hexa.h"
#include "tests/Commande.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_crypto_chiffreur_aes128 {

using namespace kc;
namespace fs = std::filesystem;

namespace {

// Two digits make one byte, so the text must have an even length: 32 digits give a 16-byte key.
std::vector<uint8_t> Octets(std::string_view hexa) {
  std::vector<uint8_t> r(hexa.size() / 2);
  HexaEnOctetsOuErreur(hexa, r.data(), r.size());
  return r;
}


}  // namespace

TEST(ChiffreurAES128, PaddedSize) {
  // Padding is added even to a text that fills its blocks: 15 bytes take one more and make 16,
  // while 16 take a whole extra block and make 32. The last byte can then always be read as
  // padding.
  const std::pair<int64_t, int64_t> cas[] = {{0, 16}, {15, 16}, {16, 32}, {17, 32}, {31, 32}, {32, 48}};
  for (auto [taille, attendue] : cas) EXPECT_EQ(TChiffreurAES128::TailleAvecPadding(taille), attendue) << taille;
}

TEST(ChiffreurAES128, SameBytesAsOpensslWithTheMd5OfTheText) {
  const std::string texte = "Clé de session";
  TChiffreurAES128 c(texte, TChiffreurAES128::kModeCBC);
  auto md5 = EmpreinteMD5(texte).Octets();
  std::string cle = OctetsEnHexa(md5.data(), md5.size());
  EXPECT_EQ(c.Cle(), EmpreinteMD5(texte).Valeur);
  fs::path entree = fs::temp_directory_path() / ("kc_aes_" + std::to_string(::getpid()));
  // No text, a partial block, one full block, and several blocks with a partial one: 100 bytes
  // become 112.
  for (size_t taille : {0u, 7u, 16u, 100u}) {
    std::string clair;
    for (size_t i = 0; i < taille; ++i) clair += static_cast<char>('A' + i % 26);
    std::ofstream(entree, std::ios::binary) << clair;
    int code = 0;
    // openssl enc pads by default in the same way, so the lengths can be compared as well as the
    // bytes.
    std::string attendu = essais::ExecuterCommande("openssl enc -aes-128-cbc -K " + cle +
                                       " -iv 00000000000000000000000000000000 -in '" + entree.string() + "'",
                                   code, false);
    ASSERT_EQ(code, 0) << "openssl enc n'a pas pu être lancé";
    std::vector<uint8_t> chiffre = c.Chiffrer(clair.data(), static_cast<int64_t>(clair.size()));
    EXPECT_EQ(std::string(chiffre.begin(), chiffre.end()), attendu) << taille;
    EXPECT_EQ(static_cast<int64_t>(chiffre.size()), TChiffreurAES128::TailleAvecPadding(static_cast<int64_t>(taille)));
    std::vector<uint8_t> retour = c.Dechiffrer(chiffre);
    EXPECT_EQ(std::string(retour.begin(), retour.end()), clair);
  }
  fs::remove(entree);
}

TEST(ChiffreurAES128, Sp800_38aCbcVector) {
  // NIST SP 800-38A, F.2.1 CBC-AES128.Encrypt.
  auto cle = Octets("2B7E151628AED2A6ABF7158809CF4F3C");
  auto vecteur = Octets("000102030405060708090A0B0C0D0E0F");
  auto clair = Octets(
      "6BC1BEE22E409F96E93D7E117393172AAE2D8A571E03AC9C9EB76FAC45AF8E51"
      "30C81C46A35CE411E5FBC1191A0A52EFF69F2445DF4F9B17AD2B417BE66C3710");
  auto attendu = Octets(
      "7649ABAC8119B246CEE98E9B12E9197D5086CB9B507219EE95DB113A917678B2"
      "73BED6B8E3C1743B7116E69E222295163FF1CAA1681FAC09120ECA307586E1A7");
  TChiffreurAES128 c(TGUID::FromBytes(cle.data()), TChiffreurAES128::kModeCBC);
  EXPECT_EQ(c.VecteurInitialisation(), TGUID{});  // zeros until set
  c.SetVecteurInitialisation(TGUID::FromBytes(vecteur.data()));
  auto chiffre = c.Chiffrer(clair);
  ASSERT_EQ(chiffre.size(), 80u);  // the four blocks, then a block of padding
  // The published vector has no padding, so only its 64 bytes are compared; the fifth block holds
  // nothing but padding.
  EXPECT_EQ(std::vector<uint8_t>(chiffre.begin(), chiffre.begin() + 64), attendu);
  // The vector is the key's: a second call starts from it again.
  EXPECT_EQ(c.Chiffrer(clair), chiffre);
  EXPECT_EQ(c.Dechiffrer(chiffre), clair);
}

TEST(ChiffreurAES128, Errors) {
  TChiffreurAES128 c("k", TChiffreurAES128::kModeCBC);
  uint8_t clair[16] = {1, 2, 3};
  uint8_t sortie[48];
  try {
    // 16 bytes need 32 once padded, so a stated capacity of 31 is one short, although the array
    // itself is larger.
    c.Chiffrer(clair, 16, sortie, 31);
    ADD_FAILURE();
  } catch (const EExceptionChiffrement& e) {
    EXPECT_EQ(e.Message(), "Échec de l'opération de chiffrement");
  }
  // kModeCBC is 1. Modes 2 and 0 are refused as soon as the object is built.
  EXPECT_THROW(TChiffreurAES128("k", 2), EExceptionChiffrement);
  EXPECT_THROW(TChiffreurAES128(0u), EExceptionChiffrement);
  auto chiffre = c.Chiffrer(clair, 16);
  // Altered last block, truncated data, wrong key: Try answers false, the other raises.
  std::vector<std::vector<uint8_t>> mauvais = {chiffre, std::vector<uint8_t>(chiffre.begin(), chiffre.end() - 1),
                                               std::vector<uint8_t>(chiffre.begin(), chiffre.begin() + 16), {}};
  // The altered byte scrambles its whole block on decryption. In the one-block case, the last byte
  // decrypted is the clear text's own 0, which is no valid padding length.
  mauvais[0].back() ^= 0x55;
  for (const auto& m : mauvais) {
    // The extra byte keeps the buffer from being empty for the input of size zero.
    std::vector<uint8_t> dechiffre(m.size() + 1);
    // Starting from -1 shows that a failure really writes 0 into the length.
    int64_t n = -1;
    EXPECT_FALSE(c.TryDechiffrer(m.data(), dechiffre.data(), static_cast<int64_t>(m.size()), n));
    EXPECT_EQ(n, 0);
    try {
      c.Dechiffrer(m);
      ADD_FAILURE();
    } catch (const EExceptionChiffrement& e) {
      EXPECT_EQ(e.Message(), "Échec de l'opération de chiffrement");
      // Each bad input gives the same message and code, so the caller does not learn which check
      // failed.
      EXPECT_EQ(e.Code(), 0u);
    }
  }
  TChiffreurAES128 autre("autre", TChiffreurAES128::kModeCBC);
  std::vector<uint8_t> d(chiffre.size());
  int64_t n = 0;
  // A wrong key gives a valid padding by chance 1 time in about 256: then the bytes differ.
  if (autre.TryDechiffrer(chiffre.data(), d.data(), static_cast<int64_t>(chiffre.size()), n)) {
    EXPECT_NE(std::vector<uint8_t>(d.begin(), d.begin() + n), std::vector<uint8_t>(clair, clair + 16));
  }
}

TEST(ChiffreurAES128, TwoCiphersOfOneTextAndARandomKey) {
  TChiffreurAES128 a("Dupont:secret", TChiffreurAES128::kModeCBC);
  TChiffreurAES128 b("Dupont:secret", TChiffreurAES128::kModeCBC);
  TGUID vecteur = TChiffreurAES128::GenererVecteurInitialisation();
  EXPECT_NE(vecteur, TChiffreurAES128::GenererVecteurInitialisation());
  // The same text gives both the same key, but b also needs a's vector: with another one, the
  // first block would decrypt wrongly.
  a.SetVecteurInitialisation(vecteur);
  b.SetVecteurInitialisation(vecteur);
  const std::string s = "bloc d'ordres réseau";
  auto x = a.Chiffrer(s.data(), static_cast<int64_t>(s.size()));
  auto y = b.Dechiffrer(x);
  EXPECT_EQ(std::string(y.begin(), y.end()), s);
  // In place, as the block readers do.
  int64_t n = 0;
  // This overwrites x, so y had to be decrypted first. The 32 bytes shrink to the 21 of the text,
  // and only the first n of them count.
  ASSERT_TRUE(b.TryDechiffrer(x.data(), x.data(), static_cast<int64_t>(x.size()), n));
  EXPECT_EQ(std::string(x.begin(), x.begin() + n), s);
  TChiffreurAES128 r1(TChiffreurAES128::kModeCBC), r2(TChiffreurAES128::kModeCBC);
  EXPECT_NE(r1.Cle(), r2.Cle());
  EXPECT_EQ(r1.Mode(), 1u);
}

}  // namespace essai_core_crypto_chiffreur_aes128
