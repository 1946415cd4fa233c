#include <gtest/gtest.h>

#include <cstring>

#include "core/base/HachageJenkins.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_base_hachage_jenkins {

using namespace kc;

TEST(BobJenkinsHash, PublishedVectors) {
  // The vectors printed by lookup3.c's own driver.
  const char* phrase = "Four score and seven years ago";
  EXPECT_EQ(BobJenkinsHash("", 0, 0), 0xDEADBEEFu);
  EXPECT_EQ(BobJenkinsHash("", 0, 0xDEADBEEFu), 0xBD5B7DDEu);
  EXPECT_EQ(BobJenkinsHash(phrase, 30, 0), 0x17770551u);
  EXPECT_EQ(BobJenkinsHash(phrase, 30, 1), 0xCD628161u);
}

TEST(BobJenkinsHash, EveryTailLengthCounts) {
  // Lengths 1 to 25 cover every tail of the last block: each byte changes the hash.
  uint8_t octets[25] = {};
  for (size_t n = 1; n <= sizeof octets; ++n) {
    uint32_t avant = BobJenkinsHash(octets, n, 0);
    octets[n - 1] ^= 0x80;
    EXPECT_NE(BobJenkinsHash(octets, n, 0), avant) << n;
    octets[n - 1] ^= 0x80;
  }
}

}  // namespace essai_core_base_hachage_jenkins
