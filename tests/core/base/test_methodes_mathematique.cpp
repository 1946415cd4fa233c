/*
 * Tests the numeric helpers against fixed results, and CRC-32 against zlib as well. The cases sit
 * mostly at the edges: saturation, halves when rounding, loss on narrowing, the wrap of the 32-bit
 * tick counter, quotients beyond 32 bits. The wait test also runs the shared main loop, whose
 * queue it fills first.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "core/base/MethodesMathematique.h"
#include "platform/BouclePrincipale.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_base_methodes_mathematique {

using kc::TMethodesMathematique;
using M = TMethodesMathematique;

TEST(MethodesMathematique, Crc16Arc) {
  EXPECT_EQ(M::Crc16("123456789", 9), 0xBB3D);
  EXPECT_EQ(M::Crc16("", 0), 0);
}

TEST(MethodesMathematique, Crc32StartsAtZeroWithoutFinalInversion) {
  EXPECT_EQ(M::Crc32("123456789", 9), 0x2DFD2D88u);
  EXPECT_EQ(M::Crc32("", 0), 0u);
  EXPECT_EQ(M::Crc32(std::string_view("123456789")), 0xC58B273Au);  // UTF-16 LE bytes
  std::mt19937 rng(7);
  for (int essai = 0; essai < 50; ++essai) {
    std::vector<uint8_t> buf(rng() % 3000);
    for (auto& b : buf) b = static_cast<uint8_t>(rng());
    // zlib inverts the register on entry and on exit: starting from 0xFFFFFFFF gives a register of
    // zero, and the last XOR undoes the closing inversion.
    uLong z = crc32(0xFFFFFFFFu, buf.data(), static_cast<uInt>(buf.size())) ^ 0xFFFFFFFFu;
    EXPECT_EQ(M::Crc32(buf.data(), buf.size()), static_cast<uint32_t>(z));
  }
}

TEST(MethodesMathematique, SaturatingIncrement) {
  struct Cas {
    int32_t r, i, attendu;
    bool reponse;
  };
  // The limits are sticky: 3 plus -MaxInt stays at -MaxInt instead of ending three above it, and
  // MaxInt minus 5 stays at MaxInt. The answer is true in the rows that end at the low limit, not
  // for every negative result: 10 - 20 answers false.
  const Cas cas[] = {
      {2147483000, 1000, M::MaxInt, false}, {-2147483000, -1000, -2147483646, true},
      {M::MaxInt, -5, M::MaxInt, false},    {-M::MaxInt, 5, -M::MaxInt, true},
      {3, M::MaxInt, M::MaxInt, false},     {3, -M::MaxInt, -M::MaxInt, true},
      {-3, 5, 2, false},                    {10, -20, -10, false},
  };
  for (const auto& c : cas) {
    int32_t r = c.r;
    EXPECT_EQ(M::IncrementerSansDebordement(r, c.i), c.reponse) << c.r << " + " << c.i;
    EXPECT_EQ(r, c.attendu) << c.r << " + " << c.i;
  }
}

TEST(MethodesMathematique, Rounding) {
  EXPECT_EQ(M::ReelEnEntier(kc::ArrondiParDefaut, -2.5L), -3);
  EXPECT_EQ(M::ReelEnEntier(kc::ArrondiAuPlusProche, -2.5L), -2);
  EXPECT_EQ(M::ReelEnEntier(kc::ArrondiParExces, -2.5L), -2);
  // Mode 7 sends halves to the even neighbour: 2.5 to 2, but 3.5 to 4.
  EXPECT_EQ(M::ReelEnEntier(7, 2.5L), 2);
  EXPECT_EQ(M::ReelEnEntier(7, 3.5L), 4);
  EXPECT_EQ(M::PartieEntiere(1e12L), M::MaxInt);
  EXPECT_EQ(M::PartieEntiere(-1e12L), -M::MaxInt);
}

TEST(MethodesMathematique, NarrowingRaisesOnLoss) {
  EXPECT_EQ(M::ReelEnSimple(0.5L), 0.5f);
  // This 0.1 is already a double, so nothing is lost; 0.1L below has more digits than a float can
  // hold.
  EXPECT_EQ(M::ReelEnDouble(0.1), 0.1);
  EXPECT_THROW(M::ReelEnSimple(0.1L), kc::EInexactResult);
  EXPECT_THROW(M::ReelEnSimple(1e300L), kc::EOverflow);
  EXPECT_THROW(M::ReelEnDouble(1e-4000L), kc::EUnderflow);
}

TEST(MethodesMathematique, DelayAcrossTheTickWrap) {
  // A delay of 0 never runs out: 123 - 999999 wraps to a huge elapsed time, yet the answer is
  // true.
  EXPECT_TRUE(M::DelaiNonEcoule(123, 999999, 0));
  EXPECT_TRUE(M::DelaiNonEcoule(50, 0xFFFFFFF0u, 100));   // 66 ms elapsed
  EXPECT_FALSE(M::DelaiNonEcoule(200, 0xFFFFFFF0u, 100));  // 216 ms elapsed
}

TEST(MethodesMathematique, WaitHandlesMessagesUntilTheDelay) {
  auto& boucle = kc::platform::TBouclePrincipale::Instance();
  int traites = 0;
  boucle.Poster([&] { ++traites; });
  boucle.Poster([&] { ++traites; });
  const uint32_t debut = M::NombreTicks();
  M::AttendreEnTraitantMessages(50);
  EXPECT_EQ(traites, 2);
  // The unsigned difference stays right even if the counter wraps during the wait.
  EXPECT_GE(M::NombreTicks() - debut, 50u);
}

TEST(MethodesMathematique, MulDiv) {
  // -1 is the error value, for a zero divisor or a quotient beyond 32 bits, but also a genuine
  // quotient, as for -0.5 rounded away from zero. A caller cannot tell the two apart from the
  // result.
  const struct {
    int32_t a, b, c, r;
  } cas[] = {
      {120, 1, 4, 30},
      {90, 3, 2, 135},
      {5, 1, 2, 3},     // 2.5: half away from zero
      {-5, 1, 2, -3},   // -2.5
      {5, -1, 2, -3},
      {5, 1, -2, -3},
      {-5, -1, 2, 3},
      {7, 1, 3, 2},     // 2.33
      {8, 1, 3, 3},     // 2.67
      {-8, 1, 3, -3},
      {1, 1, 3, 0},
      {-1, 1, 3, 0},
      {10, 10, 0, -1},  // divisor 0
      {0, 0, 0, -1},
      {0, 5, 7, 0},
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},  // 64-bit product
      {INT32_MAX, 2, 2, INT32_MAX},
      {INT32_MAX, 2, 1, -1},                          // beyond 32 bits
      {INT32_MIN, 1, 1, INT32_MIN},
      {INT32_MIN, -1, 1, -1},                         // 2^31
      {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {INT32_MIN, INT32_MIN, -1, -1},                 // -2^62
      {INT32_MAX, 1, INT32_MIN, -1},                  // -0.99999...
      {1 << 30, 1, INT32_MIN, -1},                    // -0.5
      {(1 << 30) - 1, 1, INT32_MIN, 0},               // -0.49999...
      {INT32_MIN, 1, INT32_MIN, 1},
      {3, 1, INT32_MAX, 0},
  };
  for (const auto& c : cas) EXPECT_EQ(kc::MulDiv(c.a, c.b, c.c), c.r) << c.a << " " << c.b << " " << c.c;
}

}  // namespace essai_core_base_methodes_mathematique
