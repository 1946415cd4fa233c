#include "model/ArithmetiqueNotes.h"

#include <gtest/gtest.h>

using namespace kc;

namespace {

TEST(ArithmetiqueNotes, DiviserNote) {
  const struct {
    uint32_t note;
    uint16_t diviseur;
    uint32_t attendu;
  } cas[] = {
      {0x0F00, 0, PasEncoreNote},  // 15.00 / 0
      {0x0F00, 1, 0x0F00},
      {0x1932, 1, 0x1932},         // unchanged, even 25.50
      {0x1900, 2, 0x0C32},         // 25.00 / 2 = 12.50
      {0x0163, 2, 0x0100},         // 1.99 / 2 = 0.995: 100 hundredths carry
      {0x1400, 2, 0x0A00},         // 20.00 / 2
      {0x0F00, 2, 0x0732},         // 15.00 / 2 = 7.50
      {0x0A00, 3, 0x0321},         // 10.00 / 3 = 3.33
      {0x1400, 3, 0x0643},         // 20.00 / 3 = 6.67 (6.666 half up)
      {0x0001, 2, 0x0001},         // 0.01 / 2 = 0.005, half up
      {0x0000, 7, 0x0000},
      {0x0AFF, 2, 0x061C},         // low byte 255 (not a mark): (10 + 2.55) / 2 = 6.28, carried
      {0xFFFFFF63u, 2, 0x80000000u},  // the widest integer part, 0.995 carried
  };
  for (const auto& c : cas) EXPECT_EQ(DiviserNote(c.note, c.diviseur), c.attendu) << std::hex << c.note;
}

}  // namespace
