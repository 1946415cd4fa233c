/*
 * Checks the hexadecimal conversions, the MD5 and SHA-256 digests and the messages of system
 * errors. Digests are compared with known values and with what md5sum and sha256sum print for the
 * same temporary file. Hashing a stream must cover it from its start wherever it stands, then put
 * its position back, even when it fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <random>

#include "core/stream/Empreintes.h"
#include "core/text/Hexa.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_stream_empreintes {

using namespace kc;

namespace {

// Keeps the output up to the first space, which is the digest in a line such as "digest  file". If
// the command cannot be started the result is empty, and the comparison fails.
std::string Commande(const std::string& cmd) {
  std::string r;
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return r;
  char buf[256];
  while (fgets(buf, sizeof buf, f)) r += buf;
  pclose(f);
  return r.substr(0, r.find(' '));
}

// Works on copies, as the tools print lower-case digits and OctetsEnHexa upper-case ones.
bool EgauxSansCasse(std::string a, std::string b) {
  for (auto* s : {&a, &b})
    for (char& c : *s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return a == b;
}

}  // namespace

TEST(Hexa, Conversions) {
  uint8_t o[2] = {0xAB, 0x05};
  EXPECT_EQ(OctetsEnHexa(o, 2), "AB05");
  uint8_t b[2] = {0, 0};
  EXPECT_FALSE(HexaEnOctets("0a", b, 1));  // lower case is refused
  EXPECT_TRUE(HexaEnOctets("0A", b, 1));
  EXPECT_EQ(b[0], 10);
  // The text must have exactly two digits per octet asked for: three digits for one octet are
  // refused, and none for zero octets is accepted.
  EXPECT_FALSE(HexaEnOctets("0A0", b, 1));
  EXPECT_TRUE(HexaEnOctets("", b, 0));
  b[0] = b[1] = 0;
  EXPECT_FALSE(HexaEnOctets("7FxZ", b, 2));
  EXPECT_EQ(b[0], 0x7F);  // converted so far
  try {
    HexaEnOctetsOuErreur("G0", b, 1);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Valeur héxadécimale incorrecte");
  }
}

TEST(Empreintes, KnownDigests) {
  EXPECT_EQ(EmpreinteMD5EnHexa(EmpreinteMD5(std::string_view(""))), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(EmpreinteMD5EnHexa(EmpreinteMD5(std::string_view("é"))),
            EmpreinteMD5EnHexa(EmpreinteMD5(std::vector<uint8_t>{0xC3, 0xA9})));
  auto s = EmpreinteSHA256("abc", 3);
  EXPECT_EQ(OctetsEnHexa(s.data(), s.size()), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
  // A SHA-256 digest takes 32 bytes; the 16 announced here must raise.
  uint8_t court[16];
  EXPECT_THROW(CalculerEmpreinte(CALG_SHA_256, "abc", 3, 16, court), Exception);
}

TEST(Empreintes, FileBytesMatchTheSystemTools) {
  // The process number keeps test runs going on at the same time from sharing the file.
  std::string chemin = testing::TempDir() + "empreinte_" + std::to_string(getpid()) + ".bin";
  std::vector<uint8_t> donnees(100000);
  // A fixed seed gives the same bytes on each run.
  std::mt19937 g(7);
  for (auto& o : donnees) o = static_cast<uint8_t>(g());
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the tools read it.
  std::ofstream(chemin, std::ios::binary).write(reinterpret_cast<const char*>(donnees.data()), donnees.size());
  auto sha = EmpreinteSHA256(donnees.data(), donnees.size());
  EXPECT_TRUE(EgauxSansCasse(OctetsEnHexa(sha.data(), sha.size()), Commande("sha256sum " + chemin)));
  const std::string md5sum = Commande("md5sum " + chemin);
  EXPECT_TRUE(EgauxSansCasse(EmpreinteMD5EnHexa(EmpreinteMD5(donnees)), md5sum));
  {
    // A file stream positioned in the middle: the whole file is hashed and
    // the position is left where it was.
    TFileStream flux(chemin, TFileStream::fmOpenRead);
    flux.SetPosition(41234);
    EXPECT_TRUE(EgauxSansCasse(EmpreinteMD5EnHexa(EmpreinteMD5Flux(flux)), md5sum));
    EXPECT_EQ(flux.GetPosition(), 41234);
    TMemoryStream memoire(donnees.data(), donnees.size());
    memoire.SetPosition(7);
    EXPECT_TRUE(EgauxSansCasse(EmpreinteMD5EnHexa(EmpreinteMD5Flux(memoire)), md5sum));
    EXPECT_EQ(memoire.GetPosition(), 7);
  }
  std::remove(chemin.c_str());
}

TEST(Empreintes, SystemErrorMessages) {
  EXPECT_EQ(CreerExceptionSysteme("Ouverture impossible (0x%0:.8x) : %1:s", ENOENT).Message(),
            "Ouverture impossible (0x00000002) : No such file or directory");
  EXPECT_EQ(CreerExceptionSysteme("Erreur [0x%0:.8x] : %1:s", EACCES).Message(),
            "Erreur [0x0000000D] : Permission denied");
  EXPECT_EQ(CreerExceptionHachage(5, "x").Message(), "Échec de l'opération de hachage (0x00000005) : x");
}

namespace {
// A stream that claims more bytes than it gives.
class TFluxCourt : public TStream {
 public:
  int64_t Read(void* buffer, int64_t count) override {
    int64_t n = std::min<int64_t>(count, 10 - FPosition);
    if (n <= 0) return 0;
    std::memset(buffer, 'x', static_cast<size_t>(n));
    FPosition += n;
    return n;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    if (origin == TSeekOrigin::soBeginning) FPosition = offset;
    if (origin == TSeekOrigin::soCurrent) FPosition += offset;
    return FPosition;
  }
  int64_t GetSize() override { return 50000; }
  void SetSize(int64_t) override {}

 private:
  int64_t FPosition = 0;
};
}  // namespace

// A digest of the ten bytes alone would look valid, so the shortfall must raise. The position
// returns to 3 all the same.
TEST(Empreintes, ShortStreamRaisesAndKeepsItsPosition) {
  TFluxCourt flux;
  flux.SetPosition(3);
  EXPECT_THROW(EmpreinteMD5Flux(flux), Exception);
  EXPECT_EQ(flux.GetPosition(), 3);
}

}  // namespace essai_core_stream_empreintes
