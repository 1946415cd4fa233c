// A zlib stream inflated piece by piece as it arrives: the bytes are those
// of the whole-buffer inflation however the stream is cut, and the limit,
// a damaged or unfinished stream raise as they do there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Zlib.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_decompresseur_zlib {

using namespace kc::platform;

namespace {

std::vector<uint8_t> Motif(size_t n) {
  std::vector<uint8_t> v(n);
  uint32_t x = 777;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    // Runs of repeated bytes compress well, noise does not: both kinds.
    v[i] = (i / 512) % 2 ? static_cast<uint8_t>(i / 4096) : static_cast<uint8_t>(x >> 16);
  }
  return v;
}

// Collects what is inflated, offering rooms of a fixed size.
class TSortieEssai : public ISortieZlib {
 public:
  explicit TSortieEssai(size_t place) : FPlace(place) {}
  uint8_t* Place(size_t& taille) override {
    FTampon.resize(FPlace);
    taille = FPlace;
    return FTampon.data();
  }
  void Ecrits(size_t n) override {
    EXPECT_LE(n, FPlace);
    Octets.insert(Octets.end(), FTampon.begin(), FTampon.begin() + static_cast<std::ptrdiff_t>(n));
  }
  std::vector<uint8_t> Octets;

 private:
  size_t FPlace;
  std::vector<uint8_t> FTampon;
};

void Donner(TDecompresseurZlib& d, const std::vector<uint8_t>& z, size_t morceau) {
  for (size_t p = 0; p < z.size(); p += morceau) d.Alimenter(z.data() + p, std::min(morceau, z.size() - p));
}

TEST(DecompresseurZlib, MemesOctetsQuelQueSoitLeDecoupage) {
  const std::vector<uint8_t> source = Motif(300000);
  const std::vector<uint8_t> z = CompresserZlib(source.data(), source.size());
  struct TCas {
    size_t Morceau;  // pieces of input
    size_t Place;    // rooms of output
  };
  for (const TCas& c : std::vector<TCas>{{1, 1}, {7, 3}, {65536, 65536}, {65536, 1}, {z.size(), 100000}}) {
    TSortieEssai sortie(c.Place);
    TDecompresseurZlib d(sortie, source.size());
    Donner(d, z, c.Morceau);
    EXPECT_TRUE(d.Fini()) << c.Morceau << "/" << c.Place;
    EXPECT_NO_THROW(d.Terminer());
    EXPECT_EQ(d.Produits(), source.size());
    EXPECT_EQ(sortie.Octets, source) << c.Morceau << "/" << c.Place;
  }
}

TEST(DecompresseurZlib, OctetsApresLaFinIgnores) {
  const std::vector<uint8_t> source = Motif(1000);
  std::vector<uint8_t> z = CompresserZlib(source.data(), source.size());
  z.insert(z.end(), {1, 2, 3, 4, 5});
  TSortieEssai sortie(64);
  TDecompresseurZlib d(sortie, 1000);
  Donner(d, z, 3);
  EXPECT_NO_THROW(d.Terminer());
  EXPECT_EQ(sortie.Octets, source);
}

TEST(DecompresseurZlib, LimiteDamageEtTroncature) {
  const std::vector<uint8_t> source = Motif(20000);
  const std::vector<uint8_t> z = CompresserZlib(source.data(), source.size());
  {
    // Exactly the limit passes; one byte more does not, and the sink is
    // never given a byte past it.
    TSortieEssai juste(100);
    TDecompresseurZlib d(juste, source.size());
    Donner(d, z, 11);
    EXPECT_NO_THROW(d.Terminer());
    TSortieEssai court(100);
    TDecompresseurZlib e(court, source.size() - 1);
    try {
      Donner(e, z, 11);
      ADD_FAILURE() << "limite franchie sans erreur";
    } catch (const EErreurZlib& x) {
      EXPECT_NE(std::string(x.what()).find("plus grand que la limite"), std::string::npos) << x.what();
    }
    EXPECT_EQ(court.Octets.size(), source.size() - 1);
  }
  {
    TSortieEssai sortie(100);
    TDecompresseurZlib d(sortie, source.size());
    Donner(d, std::vector<uint8_t>(z.begin(), z.end() - 10), 13);
    EXPECT_FALSE(d.Fini());
    try {
      d.Terminer();
      ADD_FAILURE() << "flux tronqué accepté";
    } catch (const EErreurZlib& x) {
      EXPECT_NE(std::string(x.what()).find("tronqué"), std::string::npos) << x.what();
    }
  }
  {
    std::vector<uint8_t> abime = z;
    for (size_t i = 10; i < 40; ++i) abime[i] ^= 0x5A;
    TSortieEssai sortie(100);
    TDecompresseurZlib d(sortie, source.size());
    EXPECT_THROW(Donner(d, abime, 16), EErreurZlib);
  }
}

}  // namespace

}  // namespace essai_platform_decompresseur_zlib
