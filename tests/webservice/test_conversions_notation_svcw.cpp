// Marks, coefficients and scales between the base's 16-bit words and the
// doubles of the marking interface.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "webservice/operations/ConversionsNotationSvcW.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_conversions_notation_svcw {

using namespace kc;

namespace {

struct TCasSortie {
  uint16_t Note;
  double Attendu;
};

struct TCasEntree {
  double Recu;
  bool Accepte;
  uint16_t Note;  // when accepted
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfini = std::numeric_limits<double>::infinity();

}  // namespace

TEST(ConversionsNotationSvcW, MarksSentAsTheirValueAndCodesAsTheirUnsignedWord) {
  const TCasSortie cas[] = {
      {0xFFFE, 65534}, {0xFFFD, 65533}, {0xFFFC, 65532}, {0xFFFB, 65531}, {0xFFFA, 65530},
      {0xFFF9, 65529}, {0xFFFF, 65535}, {0x0C32, 12.5},  {0x8032, -0.5},  {0x7F63, 127.99},
      {0x0000, 0},     {0x1400, 20},
  };
  for (const auto& c : cas) EXPECT_DOUBLE_EQ(NoteSvcWDeNote(c.Note), c.Attendu) << std::hex << c.Note;
}

TEST(ConversionsNotationSvcW, MarksReceived) {
  const TCasEntree cas[] = {
      // codes, signed or unsigned; the integer part decides (-2.5 is "no mark yet")
      {65533, true, 0xFFFD},
      {-3, true, 0xFFFD},
      {-2.5, true, 0xFFFE},
      {65534, true, 0xFFFE},
      {65529, true, 0xFFF9},
      {65535, true, 0xFFFF},
      {65535.5, true, 0xFFFF},
      {-7, true, 0xFFF9},
      {-1, true, 0xFFFF},
      // numbers: hundredths truncated after adding 0.01, sign bit for a negative value
      {12.345, true, 12 * 256 + 34},
      {-0.5, true, 0x8032},
      {12.999, true, 12 * 256 + 99},
      {127.99, true, 0x7F63},
      {0, true, 0},
      {-8, true, 0x8800},
      // an integer part above 127 would run into the sign bit; no finite value: refused
      {130, false, 0},
      {128, false, 0},
      {-130, false, 0},
      {65528, false, 0},
      {65536, false, 0},
      {kNaN, false, 0},
      {kInfini, false, 0},
      {-kInfini, false, 0},
  };
  for (const auto& c : cas) {
    uint16_t note = 0x4242;
    EXPECT_EQ(NoteDeNoteSvcW(c.Recu, note), c.Accepte) << c.Recu;
    EXPECT_EQ(note, c.Accepte ? c.Note : 0x4242) << c.Recu;
  }
}

TEST(ConversionsNotationSvcW, CoefficientsAndScales) {
  EXPECT_DOUBLE_EQ(CoefficientSvcWDeDecimal(2 * 256 + 50), 2.5);
  EXPECT_DOUBLE_EQ(CoefficientSvcWDeDecimal(20 * 256), 20);
  EXPECT_DOUBLE_EQ(CoefficientSvcWDeDecimal(0xFF63), 255.99);
  const TCasEntree cas[] = {
      {2.5, true, 2 * 256 + 50},
      {1, true, 256},
      {0, true, 0},
      {20, true, 20 * 256},
      {255.99, true, 0xFF63},
      {0.333, true, 33},
      // kept modulo 256 before: 256 gave 0, 300 gave 44
      {256, false, 0},
      {300, false, 0},
      {255.999, true, 0xFF63},
      {-1, false, 0},
      {-0.01, false, 0},
      {kNaN, false, 0},
      {kInfini, false, 0},
  };
  for (const auto& c : cas) {
    uint16_t decimal = 0x4242;
    EXPECT_EQ(DecimalDeCoefficientSvcW(c.Recu, decimal), c.Accepte) << c.Recu;
    EXPECT_EQ(decimal, c.Accepte ? c.Note : 0x4242) << c.Recu;
  }
}

}  // namespace essai_webservice_conversions_notation_svcw
