/*
 * Checks the byte layout of a message, the refusal of malformed ones and the ciphering of the
 * payload. Ciphering and framing are separate steps: a sender ciphers first, then EcrireMessage
 * puts the header in front; a reader checks the header with LireEnteteMessage and finds the
 * payload at kTailleEnteteMessage. The flags choose between the fixed key and the session key, so
 * both ends must use the same flags for a payload.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/base/Exception.h"
#include "tests/commun/Essais.h"
#include "tools/MessagesCanalLocal.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_tools_messages_canal_local {

using namespace kc;

TEST(MessagesCanalLocal, HeaderRoundTripAndLayout) {
  TEnteteMessage e;
  e.Drapeaux = kDrapeauCleFixe | kDrapeauDernierMessage;
  e.NumeroAppel = 0x01020304;
  e.EstReponse = 1;
  std::string m = EcrireMessage(e, "charge");
  ASSERT_EQ(m.size(), kTailleEnteteMessage + 6);
  // The explicit length keeps the zero bytes, at which a plain literal would stop.
  EXPECT_EQ(m.substr(0, 4), std::string("\x03\0\0\0", 4));
  EXPECT_EQ(m.substr(4, 4), std::string("\x00\x01\x00\x80", 4));
  // Integers are written low byte first: 0x01020304 becomes 04 03 02 01.
  EXPECT_EQ(m.substr(8, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(m.substr(12, 4), std::string("\x06\0\0\0", 4));
  EXPECT_EQ(m[16], 1);
  auto id = kIdentifiantInterlocuteurLocal.ToBytes();
  EXPECT_EQ(m.substr(17, 16), std::string(id.begin(), id.end()));
  // Three zero bytes fill the header from offset 33 up to its 36 bytes.
  EXPECT_EQ(m.substr(33, 3), std::string(3, '\0'));
  TEnteteMessage lu;
  ASSERT_TRUE(LireEnteteMessage(m, lu));
  EXPECT_EQ(lu.Drapeaux, e.Drapeaux);
  EXPECT_EQ(lu.NumeroAppel, e.NumeroAppel);
  EXPECT_EQ(lu.Longueur, 6u);
  EXPECT_EQ(lu.EstReponse, 1);
  EXPECT_EQ(lu.IdentifiantEmetteur, kIdentifiantInterlocuteurLocal);
}

TEST(MessagesCanalLocal, MalformedMessagesAreRefused) {
  const std::string bon = EcrireMessage(TEnteteMessage{}, "abcd");
  // Changes one byte of a message known to be accepted, so a refusal can only come from that byte.
  auto avec = [&](size_t pos, char octet) {
    std::string m = bon;
    m[pos] = octet;
    return m;
  };
  // The payload has 4 bytes, so announcing 5 or 3 is refused alike. Setting byte 15, the high byte
  // of the length, to 0x7f announces 0x7F000004 bytes.
  struct Cas {
    const char* Nom;
    std::string Message;
  } cas[] = {
      {"35 octets", std::string(35, '\0')},
      {"GenreMessage 2", avec(0, 2)},
      {"EstReponse 2", avec(16, 2)},
      {"longueur annoncée plus grande", avec(12, 5)},
      {"longueur annoncée plus petite", avec(12, 3)},
      {"longueur annoncée énorme", avec(15, '\x7f')},
  };
  TEnteteMessage e;
  ASSERT_TRUE(LireEnteteMessage(bon, e));
  for (auto& c : cas) EXPECT_FALSE(LireEnteteMessage(c.Message, e)) << c.Nom;
}

TEST(MessagesCanalLocal, SessionKeyIsNeededWithoutTheFixedKeyFlag) {
  TChiffrementCanalLocal a, b;
  try {
    a.Chiffrer("x", 0);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Clé de chiffrement non définie.");
  }
  EXPECT_FALSE(a.CleDefinie());
  // The first GetCle creates the session key and later calls return the same one; the other end
  // receives it through SetCle.
  TypeCleCanal cle = a.GetCle();
  EXPECT_EQ(a.GetCle(), cle);
  b.SetCle(cle);
  std::string chiffre = a.Chiffrer("secret", 0);
  EXPECT_NE(chiffre.find("secret"), 0u);
  EXPECT_EQ(b.Dechiffrer(chiffre, 0), "secret");
  // The fixed key serves both ends whatever their session keys.
  TChiffrementCanalLocal c;
  EXPECT_EQ(c.Dechiffrer(a.Chiffrer("public", kDrapeauCleFixe), kDrapeauCleFixe), "public");
  a.OublierCle();
  EXPECT_THROW(a.Chiffrer("x", 0), Exception);
}

TEST(MessagesCanalLocal, FixedKeyPayloadDecipheresWithOpenssl) {
  TChiffrementCanalLocal c;
  // These 52 bytes fill three AES blocks and part of a fourth, so chaining and padding both count.
  const std::string clair = "RecupererProxies: une charge de plus de seize octets";
  // The length is given as 0 because EcrireMessage writes the real one; otherwise the header would
  // be refused below.
  std::string m = EcrireMessage(TEnteteMessage{kGenreMessageAppel, kDrapeauCleFixe, 1, 0, 0, kIdentifiantInterlocuteurLocal},
                                c.Chiffrer(clair, kDrapeauCleFixe));
  TEnteteMessage e;
  ASSERT_TRUE(LireEnteteMessage(m, e));
  const std::string fichier = kc::essai::DossierEssais() + "charge.bin";
  // The temporary stream closes at the end of the statement, so the file is complete before
  // openssl opens it.
  std::ofstream(fichier, std::ios::binary) << m.substr(kTailleEnteteMessage);
  const std::string commande = "openssl enc -d -aes-128-cbc -K e05a3c91b7f24d68a13e9c57f0b2d846 "
                               "-iv 00000000000000000000000000000000 -in '" + fichier + "'";
  FILE* p = ::popen(commande.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string sortie;
  char b[256];
  size_t n;
  while ((n = std::fread(b, 1, sizeof b, p)) > 0) sortie.append(b, n);
  ASSERT_EQ(::pclose(p), 0) << "openssl failed";
  EXPECT_EQ(sortie, clair);
}

}  // namespace essai_tools_messages_canal_local
