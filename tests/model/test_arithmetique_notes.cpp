/*
 * Tests fixed-point arithmetic on school marks and the working table used to compute averages. A
 * mark is a 16-bit word with the integer part in the high byte and the hundredths in the low byte;
 * its top bit is the sign, and the values from 0xFFF9 up are codes rather than numbers. Decimals
 * use the same layout on 32 bits. The first tests check chosen edge cases and then replay a file
 * of reference vectors. The later ones fill tables through AjouterNote and check counters,
 * capacity, copies and the search for the best and worst entry.
 */
#include "model/ArithmetiqueNotes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "core/base/Exception.h"
#include "model/CalculMoyenne.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_arithmetique_notes {

using namespace kc;

namespace {

// Shortens the tables below. The two parts are stored side by side in bytes, not as a total of
// hundredths: 12.50 is 0x0C and 0x32, that is 0x0C32.
constexpr uint16_t N(uint32_t entier, uint32_t centiemes) { return ComposerNote(entier, centiemes); }

TEST(ArithmetiqueNotes, Codes) {
  // Goes through all 65536 words, so the border between numbers and codes is checked exactly:
  // 0xFFF8 is the last number. The counter is 32 bits wide because a 16-bit one would wrap to 0
  // and the loop would not end.
  for (uint32_t n = 0; n <= 0xFFFF; ++n) EXPECT_EQ(EstNoteNumerique(static_cast<uint16_t>(n)), n < 0xFFF9) << n;
  EXPECT_TRUE(EstNoteNumerique(0xFFF8));
  // Codes read as 0.0, just like a real mark of 0. The sign tells them apart: 0 for a code, 1 for
  // the mark 0. Code that sums marks must therefore test for codes first.
  for (uint16_t code : {NoteIndefinie, PasEncoreNote, Absent, Dispense, NonNote, Inapte, NonRendu}) {
    EXPECT_EQ(NoteEnReel(code), 0.0);
    EXPECT_EQ(SigneNote(code), 0);
  }
  EXPECT_EQ(SigneNote(0x8C32), -1);
  EXPECT_EQ(SigneNote(0x0C32), 1);
  EXPECT_EQ(SigneNote(0), 1);
}

TEST(ArithmetiqueNotes, ComposerEtDecomposer) {
  EXPECT_EQ(N(12, 50), 0x0C32);
  EXPECT_EQ(N(20, 0), 0x1400);
  // 256 needs a ninth bit in the integer part, which the 16-bit form drops, leaving 0.01. The
  // decimal form has 24 bits for that part and keeps it.
  EXPECT_EQ(ComposerNote(256, 1), 0x0001);  // kept on 16 bits
  EXPECT_EQ(ComposerDecimal(256, 1), 0x10001u);
  uint16_t e = 0, c = 0;
  // The sign bit stays in the integer part: 0x8C is 12 with the top bit set, so it reads as 140. A
  // caller that may hold a negative mark needs ValeurAbsolueNote first.
  DecomposerNote(0x8C32, e, c);
  EXPECT_EQ(e, 0x8C);
  EXPECT_EQ(c, 50);
  EXPECT_EQ(MarquerNoteNegative(0x0C32), 0x8C32);
  EXPECT_EQ(ValeurAbsolueNote(0x8C32), 0x0C32);
  // On a 32-bit value the note version takes bits 8 to 15 only, while the decimal version takes
  // everything above the low byte. Swapping them loses the high part of any decimal from 256.00
  // up.
  EXPECT_EQ(PartieEntiereNote(0x12345678u), 0x56);
  EXPECT_EQ(CentiemesNote(0x12345678u), 0x78);
  EXPECT_EQ(PartieEntiereDecimal(0x12345678u), 0x123456u);
  EXPECT_EQ(CentiemesDecimal(0x12345678u), 0x78u);
}

TEST(ArithmetiqueNotes, CasLimites) {
  // Sums and differences work on the two parts and carry at 100, not at 256. In 12.60 + 7.50 the
  // hundredths give 110, so 10 stays and 1 moves up: 20.10, or 0x140A. In 13.10 - 12.90 one unit
  // is borrowed: 110 - 90 is 20. EcartDecimaux gives the distance, so the order of its operands
  // does not matter.
  const struct {
    const char* nom;
    // Quotients round to the nearest hundredth, halves upward, and may carry: 1.99 / 2 is 0.995,
    // hence 1.00. A low byte over 99 is still counted as hundredths: 0x0AFF is 1000 + 255 = 1255,
    // half of which rounds to 628, or 6.28. Dividing by zero gives the code PasEncoreNote instead
    // of raising. DiviserNote divides by a plain whole number, DiviserDecimaux by another decimal.
    uint32_t obtenu, attendu;
  } cas[] = {
      {"12.60 + 7.50", AdditionnerNotes(N(12, 60), N(7, 50)), 0x140A},
      {"0.99 + 0.01", AdditionnerDecimaux(N(0, 99), N(0, 1)), 0x0100},
      {"the carry wraps", AdditionnerDecimaux(0xFFFFFF63u, 0x01), 0x00000000},
      {"|10.25 - 12.50|", EcartDecimaux(N(10, 25), N(12, 50)), N(2, 25)},
      {"|12.50 - 10.25|", EcartDecimaux(N(12, 50), N(10, 25)), N(2, 25)},
      // The borrow is taken once: 13.10 - 12.90.
      {"|13.10 - 12.90|", EcartDecimaux(N(13, 10), N(12, 90)), N(0, 20)},
      {"|5.00 - 5.00|", EcartDecimaux(N(5, 0), N(5, 0)), 0},
      {"12.50 * 1.50", MultiplierDecimaux(N(12, 50), N(1, 50)), N(18, 75)},
      {"0.99 * 0.99", MultiplierDecimaux(N(0, 99), N(0, 99)), N(0, 98)},
      {"x * 0", MultiplierDecimaux(N(17, 33), 0), 0},
      {"12.50 * 1.50 by reals", MultiplierDecimauxParReels(N(12, 50), N(1, 50)), N(18, 75)},
      {"15.00 / 0", DiviserNote(N(15, 0), 0), PasEncoreNote},
      {"15.00 / 1", DiviserNote(N(15, 0), 1), N(15, 0)},
      {"25.00 / 2", DiviserNote(N(25, 0), 2), N(12, 50)},
      {"1.99 / 2", DiviserNote(N(1, 99), 2), 0x0100},
      {"10.00 / 3", DiviserNote(N(10, 0), 3), N(3, 33)},
      {"20.00 / 3", DiviserNote(N(20, 0), 3), N(6, 67)},
      {"low byte 255 / 2", DiviserNote(0x0AFF, 2), 0x061C},
      {"widest integer part / 2", DiviserNote(0xFFFFFF63u, 2), 0x80000000u},
      {"15.00 / 20.00", DiviserDecimaux(N(15, 0), N(20, 0)), N(0, 75)},
      {"2.00 / 3.00", DiviserDecimaux(N(2, 0), N(3, 0)), N(0, 67)},
      {"x / 0", DiviserDecimaux(N(2, 0), 0), PasEncoreNote},
      {"0.995 rounds up and carries", DiviserDecimaux(N(1, 99), N(2, 0)), 0x0100},
      {"0 / x", DiviserDecimaux(0, N(3, 0)), 0},
  };
  for (const auto& c : cas) EXPECT_EQ(c.obtenu, c.attendu) << c.nom;
}

TEST(ArithmetiqueNotes, ConversionsDeReels) {
  EXPECT_EQ(NoteEnReel(0x8C32), -12.5);
  EXPECT_EQ(NoteEnReel(0x0C1E), 12.3);
  EXPECT_EQ(ReelEnNote(-12.5), 0x8C32);
  EXPECT_EQ(ReelEnNote(12.3), 0x0C1E);
  // In binary floating point 0.29 * 100 falls just under 29, so plain truncation would give 0.28.
  // The conversion has to round.
  EXPECT_EQ(ReelEnNote(0.29), N(0, 29));
  EXPECT_EQ(DecimalEnReel(0x12340C32u), 12.5);  // only the low 16 bits
  EXPECT_EQ(ReelEnDecimal(1000.25), ComposerDecimal(1000, 25));
  // Every mark comes back from its real.
  for (uint32_t n = 0; n < 0x8000; ++n) {
    // A low byte above 99 is no composed mark and would come back in another form. Skipping it
    // also keeps the negative values below the codes, as the highest one tried is 0xFF63.
    if ((n & 0xFF) > 99) continue;
    EXPECT_EQ(ReelEnNote(NoteEnReel(static_cast<uint16_t>(n))), n);
    // Minus zero is left out because it does not come back: a real of 0.0 or -0.0 converts to
    // 0x0000, not to 0x8000.
    if (n != 0) {
      EXPECT_EQ(ReelEnNote(NoteEnReel(static_cast<uint16_t>(n | 0x8000))), n | 0x8000);
    }
  }
  // A real just below a whole number carries into the integer part.
  EXPECT_EQ(ReelEnNote(12.9999), N(13, 0));
  EXPECT_EQ(ReelEnNoteSansSigne(0.99995), N(1, 0));
}

TEST(ArithmetiqueNotes, BornesDesConversions) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* nom;
    // The conversion is held as a function and called inside the assertion. If the table held its
    // result, a refused value would throw while the table was being built and end the test.
    std::function<uint32_t()> conversion;
    bool refusee;
    // The limits follow from the bits of the integer part: 7 for a signed mark (127.99 is 0x7F63),
    // 8 for an unsigned one (255.99 is 0xFF63), 24 for a decimal. The limit must hold after
    // rounding too: 127.99995 is under 128 but carries to it and is refused. This field is not
    // read when refusee is set.
    uint32_t attendu;
  } cas[] = {
      {"mark 127.99", [] { return ReelEnNote(127.99); }, false, 0x7F63},
      {"mark -127.99", [] { return ReelEnNote(-127.99); }, false, 0xFF63},
      {"mark 128", [] { return ReelEnNote(128.0); }, true, 0},
      {"mark -128", [] { return ReelEnNote(-128.0); }, true, 0},
      {"mark 127.99995 carries to 128", [] { return ReelEnNote(127.99995); }, true, 0},
      {"mark NaN", [&] { return ReelEnNote(nan); }, true, 0},
      {"mark +inf", [&] { return ReelEnNote(inf); }, true, 0},
      {"mark -inf", [&] { return ReelEnNote(-inf); }, true, 0},
      {"mark 1e300", [] { return ReelEnNote(1e300); }, true, 0},
      {"unsigned 255.99", [] { return ReelEnNoteSansSigne(255.99); }, false, 0xFF63},
      {"unsigned 256", [] { return ReelEnNoteSansSigne(256.0); }, true, 0},
      {"unsigned 0", [] { return ReelEnNoteSansSigne(0.0); }, false, 0},
      {"unsigned -0.01", [] { return ReelEnNoteSansSigne(-0.01); }, true, 0},
      {"unsigned NaN", [&] { return ReelEnNoteSansSigne(nan); }, true, 0},
      {"decimal 16777215.99", [] { return ReelEnDecimal(16777215.99); }, false, 0xFFFFFF63u},
      {"decimal 16777216", [] { return ReelEnDecimal(16777216.0); }, true, 0},
      {"decimal -1", [] { return ReelEnDecimal(-1.0); }, true, 0},
      {"decimal inf", [&] { return ReelEnDecimal(inf); }, true, 0},
  };
  for (const auto& c : cas) {
    if (c.refusee) {
      EXPECT_THROW(c.conversion(), ERangeError) << c.nom;
    } else {
      EXPECT_EQ(c.conversion(), c.attendu) << c.nom;
    }
  }
  // A negative real too small to show keeps its sign bit.
  EXPECT_EQ(ReelEnNote(-0.001), 0x8000);
  // A real of -0.0 gets no sign bit, while -0.001 above gets one although its digits also show as
  // 0.00.
  EXPECT_EQ(ReelEnNote(-0.0), 0x0000);
}

TEST(ArithmetiqueNotes, ReglesDArrondi) {
  using TRegle = void (*)(uint16_t&);
  const struct {
    const char* nom;
    TRegle regle;
    // Up means toward greater values, so a negative mark shrinks in size: 0x8C1E is -12.30 and
    // becomes 0x8C14, -12.20. At the top of the range 127.50 becomes 128.00, whose bits 0x8000
    // read as a negative zero.
    uint16_t note, attendu;
  } cas[] = {
      {"12.31 tenth up", ArrondirDixiemePointSuperieur, N(12, 31), N(12, 40)},
      {"12.31 half up", ArrondirDemiPointSuperieur, N(12, 31), N(12, 50)},
      {"12.31 point up", ArrondirPointSuperieur, N(12, 31), N(13, 0)},
      {"12.31 nearest half", ArrondirDemiPointLePlusProche, N(12, 31), N(12, 50)},
      {"12.31 nearest point", ArrondirPointLePlusProche, N(12, 31), N(12, 0)},
      {"12.31 nearest tenth", ArrondirDixiemePointLePlusProche, N(12, 31), N(12, 30)},
      {"12.30 stays under tenth up", ArrondirDixiemePointSuperieur, N(12, 30), N(12, 30)},
      {"12.25 half point: halves go up", ArrondirDemiPointLePlusProche, N(12, 25), N(12, 50)},
      {"12.50 nearest point: halves go up", ArrondirPointLePlusProche, N(12, 50), N(13, 0)},
      {"13.50 nearest point", ArrondirPointLePlusProche, N(13, 50), N(14, 0)},
      {"12.75 nearest half", ArrondirDemiPointLePlusProche, N(12, 75), N(13, 0)},
      {"-12.30 tenth up goes toward zero", ArrondirDixiemePointSuperieur, 0x8C1E, 0x8C14},
      // Trunc(-1231 + 99.9) div 100: the rule moves a negative mark past the next point.
      {"-12.31 point up", ArrondirPointSuperieur, MarquerNoteNegative(N(12, 31)), MarquerNoteNegative(N(11, 0))},
      {"127.50 point up runs into the sign bit", ArrondirPointSuperieur, N(127, 50), 0x8000},
      {"a code is read as 0", ArrondirPointSuperieur, PasEncoreNote, 0},
  };
  for (const auto& c : cas) {
    // The rule writes into its argument, so it works on a copy and leaves the constant table as it
    // is.
    uint16_t n = c.note;
    c.regle(n);
    EXPECT_EQ(n, c.attendu) << c.nom;
  }
  // 12.00 already lies on a step of each rule and must stay as it is. An "up" rule that added a
  // full step before cutting would move it.
  for (TRegle regle : {ArrondirDemiPointSuperieur, ArrondirPointSuperieur, ArrondirDixiemePointSuperieur,
                       ArrondirDemiPointLePlusProche, ArrondirPointLePlusProche, ArrondirDixiemePointLePlusProche}) {
    uint16_t n = N(12, 0);
    regle(n);
    EXPECT_EQ(n, N(12, 0));
  }
}

// --- the vectors of the reference (tests/model/python/reference_notes.py)

uint32_t Hex(const std::string& s) { return static_cast<uint32_t>(std::stoul(s, nullptr, 16)); }
// Reals are stored in the vectors as the 64 bits of the double, in hexadecimal. Decimal text could
// round on the way and shift a case that sits on a rounding border.
double Reel(const std::string& s) { return std::bit_cast<double>(static_cast<uint64_t>(std::stoull(s, nullptr, 16))); }
// Comparing bits is stricter than comparing doubles: 0.0 and -0.0 are equal as reals but differ
// here, and no tolerance can hide a last-digit error.
uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }

// Each line of the file is an operation name followed by its operands and the expected result. The
// name picks the function in one of three maps, grouped by signature, or one of the two
// conversions to reals handled apart. A mismatch reports the file, the line number and its text,
// and the loop goes on.
TEST(ArithmetiqueNotes, VecteursDeReference) {
  const std::string chemin = std::string(KC_TEST_DATA_DIR) + "/notes/arithmetique.txt";
  std::ifstream f(chemin);
  // Stops the test when the file cannot be opened. Going on would read no line and report only
  // that the operations are missing.
  ASSERT_TRUE(f) << chemin;
  using TBinaire = std::function<uint32_t(uint32_t, uint32_t)>;
  using TRegle = void (*)(uint16_t&);
  // The lambdas cut operands to 16 bits where the function takes a mark or a 16-bit factor;
  // functions that take two full decimals are stored directly.
  const std::map<std::string, TBinaire> binaires = {
      {"AdditionnerNotes", [](uint32_t a, uint32_t b) { return AdditionnerNotes(uint16_t(a), uint16_t(b)); }},
      {"AdditionnerDecimaux", AdditionnerDecimaux},
      {"EcartDecimaux", EcartDecimaux},
      {"MultiplierDecimaux", [](uint32_t a, uint32_t b) { return MultiplierDecimaux(a, uint16_t(b)); }},
      {"MultiplierDecimauxParReels",
       [](uint32_t a, uint32_t b) { return MultiplierDecimauxParReels(uint16_t(a), uint16_t(b)); }},
      {"DiviserNote", [](uint32_t a, uint32_t b) { return DiviserNote(a, uint16_t(b)); }},
      {"DiviserDecimaux", DiviserDecimaux},
  };
  const std::map<std::string, TRegle> regles = {
      {"ArrondirDemiPointSuperieur", ArrondirDemiPointSuperieur},
      {"ArrondirPointSuperieur", ArrondirPointSuperieur},
      {"ArrondirDixiemePointSuperieur", ArrondirDixiemePointSuperieur},
      {"ArrondirDemiPointLePlusProche", ArrondirDemiPointLePlusProche},
      {"ArrondirPointLePlusProche", ArrondirPointLePlusProche},
      {"ArrondirDixiemePointLePlusProche", ArrondirDixiemePointLePlusProche},
  };
  const std::map<std::string, std::function<uint32_t(double)>> conversions = {
      {"ReelEnNote", ReelEnNote}, {"ReelEnNoteSansSigne", ReelEnNoteSansSigne}, {"ReelEnDecimal", ReelEnDecimal}};
  std::map<std::string, int> vus;
  std::string ligne;
  int numero = 0;
  while (std::getline(f, ligne)) {
    ++numero;
    std::istringstream in(ligne);
    // Declared inside the loop so they start empty on each line. With two words after the name, r
    // stays empty; declared outside, it would still hold the result of an earlier line.
    std::string op, a, b, r;
    in >> op >> a >> b;
    in >> r;  // empty for the one-argument operations
    ++vus[op];
    const std::string ou = chemin + ":" + std::to_string(numero) + ": " + ligne;
    if (auto it = binaires.find(op); it != binaires.end()) {
      EXPECT_EQ(it->second(Hex(a), Hex(b)), Hex(r)) << ou;
    } else if (auto it = regles.find(op); it != regles.end()) {
      // For a rule, the first word is the mark before rounding and the second the mark after it.
      uint16_t n = static_cast<uint16_t>(Hex(a));
      it->second(n);
      EXPECT_EQ(n, Hex(b)) << ou;
    } else if (auto it = conversions.find(op); it != conversions.end()) {
      // The word ERR in place of a result marks a real that the conversion must refuse with
      // ERangeError.
      if (b == "ERR") {
        EXPECT_THROW(it->second(Reel(a)), ERangeError) << ou;
      } else {
        EXPECT_EQ(it->second(Reel(a)), Hex(b)) << ou;
      }
    } else if (op == "NoteEnReel") {
      EXPECT_EQ(Bits(NoteEnReel(static_cast<uint16_t>(Hex(a)))), std::stoull(b, nullptr, 16)) << ou;
    } else if (op == "DecimalEnReel") {
      EXPECT_EQ(Bits(DecimalEnReel(Hex(a))), std::stoull(b, nullptr, 16)) << ou;
    } else {
      ADD_FAILURE() << "unknown operation: " << ou;
    }
  }
  // Every operation was met.
  EXPECT_EQ(vus.size(), binaires.size() + regles.size() + conversions.size() + 2);
  // At least 100 vectors per operation, so a file cut short does not pass merely because each name
  // appears once.
  for (const auto& [op, n] : vus) EXPECT_GE(n, 100) << op;
}

// --- the working table

class TRequetesEssai : public TRequetesCPCalculMoyenne {
 public:
  // Gives a scale of 20.00, as 0x14 is 20. The tests pass each entry's own scale to AjouterNote.
  uint16_t GetBareme() override { return 0x1400; }
};

TEST(TableauDeNotes, InitialiserEtVider) {
  TypeTableauDeNotes t;
  EXPECT_TRUE(t.EstVide());
  InitialiserTableauDeNotes(t);
  EXPECT_EQ(t.NombreMaxNotes, 5);
  // EstVide speaks of the storage, not of the entries: a table just initialised holds no mark yet
  // is not empty, because its five slots are allocated.
  EXPECT_FALSE(t.EstVide());
  EXPECT_EQ(t.FTableNotes.size(), 5u);
  EXPECT_EQ(t.FTableRamenerSur20.size(), 5u);
  EXPECT_EQ(t.NombreNotes + t.NombreNotesFacultativesBonus + t.NombreNotesFacultativesNotes +
                t.NombreNotesSurBaremeAutreQue20 + t.NombreTotalNotes,
            0);
  TRequetesEssai q;
  q.AjouterNote(N(12, 0), 0x0100, false, false, false, 0x1400, false, t);
  t.ViderTables();
  EXPECT_TRUE(t.EstVide());
  EXPECT_EQ(t.NombreMaxNotes, 0);
  EXPECT_EQ(t.NombreTotalNotes, 0);
  EXPECT_EQ(t.NombreNotes, 0);
  // An emptied table takes entries again.
  q.AjouterNote(N(12, 0), 0x0100, false, false, false, 0x1400, false, t);
  EXPECT_EQ(t.NombreMaxNotes, 5);
  EXPECT_EQ(t.NombreTotalNotes, 1);
}

// Seven entries, each a different mix of flags, show which counters one call to AjouterNote moves.
// An entry may count in several: the fourth is both optional and bonus, and the sixth, a code,
// counts only in the total and among the other scales.
TEST(TableauDeNotes, CompteursDeAjouterNote) {
  TRequetesEssai q;
  TypeTableauDeNotes t;
  InitialiserTableauDeNotes(t);
  // note, coefficient, optional, bonus, scale
  const struct {
    uint16_t note, coef;
    bool facultative, bonus;
    uint16_t bareme;
  } entrees[] = {
      {N(12, 0), 0x0100, false, false, 0x1400},  // ordinary
      {N(8, 0), 0x0200, true, false, 0x1400},    // optional
      {N(14, 0), 0x0100, false, true, 0x1400},   // bonus
      {N(16, 0), 0x0100, true, true, 0x1400},    // both: counted in both
      {Absent, 0x0300, false, false, 0x1400},    // a code: coefficient 0, in no numeric counter
      {PasEncoreNote, 0x0100, true, true, 0x0A00},  // a code on another scale
      {N(7, 0), 0x0100, false, false, 0x0A00},   // another scale
  };
  for (const auto& e : entrees) q.AjouterNote(e.note, e.coef, e.facultative, e.bonus, true, e.bareme, true, t);
  EXPECT_EQ(t.NombreTotalNotes, 7);
  // Entries 1 and 7, the numeric marks that are neither optional nor bonus. The scale plays no
  // part in this counter.
  EXPECT_EQ(t.NombreNotes, 2);
  EXPECT_EQ(t.NombreNotesFacultativesNotes, 2);
  EXPECT_EQ(t.NombreNotesFacultativesBonus, 2);
  EXPECT_EQ(t.NombreNotesSurBaremeAutreQue20, 2);
  EXPECT_EQ(t.NombreMaxNotes, 10);  // grown by 5 at the sixth entry
  // The code was added with a coefficient of 3.00, but AjouterNote stores 0, so it cannot weigh in
  // a sum of coefficients.
  EXPECT_EQ(t.Coefficients(5), 0);
  EXPECT_EQ(t.Coefficients(6), 0);
  EXPECT_EQ(t.Coefficients(2), 0x0200);
  EXPECT_TRUE(t.FacultatifsBonus(4));
  EXPECT_TRUE(t.FacultatifsNotes(4));
  EXPECT_TRUE(t.SiSuperieuresA10(7));
  EXPECT_TRUE(t.RamenerSur20(7));
  EXPECT_EQ(t.Baremes(7), 0x0A00);
  // A bonus entry is added beside ordinary marks.
  EXPECT_TRUE(t.EstBonusAjoute(3));
  EXPECT_FALSE(t.EstBonusAjoute(1));
  // 1 + 2 + 1 (the two bonus entries are left out, the codes are not numeric).
  EXPECT_EQ(t.SommeDesCoefficients(), 0x0400u);
  // Capacity: 5, 10, 15 ...
  for (int k = 0; k < 4; ++k) q.AjouterNote(N(10, 0), 0x0100, false, false, false, 0x1400, false, t);
  EXPECT_EQ(t.NombreTotalNotes, 11);
  EXPECT_EQ(t.NombreMaxNotes, 15);
  // Entries are numbered from 1 within the capacity.
  EXPECT_THROW(t.Notes(0), ERangeError);
  EXPECT_THROW(t.Notes(16), ERangeError);
  // Slot 15 is within the capacity but has not been filled, so it reads 0 without an error. Loops
  // over entries must stop at NombreTotalNotes, not at NombreMaxNotes.
  EXPECT_EQ(t.Notes(15), 0);
  EXPECT_THROW(t.SetNombreMaxNotes(-1), ERangeError);
  EXPECT_THROW(t.SetNombreMaxNotes(65536), ERangeError);
}

TEST(TableauDeNotes, NoteNegativeEtTableauPleinRefuses) {
  TRequetesEssai q;
  TypeTableauDeNotes t;
  InitialiserTableauDeNotes(t);
  q.AjouterNote(N(12, 0), 0x0100, false, false, false, 0x1400, false, t);
  // Tries both ends of the negative range: 0x8000 is the first word with the sign bit and 0xFFF8
  // the last one before the codes. The counters checked after it show that a refused mark leaves
  // no trace.
  for (uint16_t negative : {uint16_t(0x8000), uint16_t(0x8C32), uint16_t(0xFFF8)})
    EXPECT_THROW(q.AjouterNote(negative, 0x0100, false, false, false, 0x1400, false, t), ERangeError);
  EXPECT_EQ(t.NombreTotalNotes, 1);
  EXPECT_EQ(t.NombreNotes, 1);
  // The codes, whose sign bit is set too, are taken.
  q.AjouterNote(NonRendu, 0x0100, false, false, false, 0x1400, false, t);
  EXPECT_EQ(t.NombreTotalNotes, 2);

  // The Word counters never wrap: the 65536th entry is refused.
  TypeTableauDeNotes plein;
  InitialiserTableauDeNotes(plein);
  // Fills the table to the largest count a 16-bit word can hold. Growth by fives lands on it
  // exactly, since 65535 is 5 times 13107. The scale of 10.00 takes the counter of other scales to
  // its limit as well.
  for (int k = 0; k < 0xFFFF; ++k) q.AjouterNote(N(10, 0), 0x0100, false, false, false, 0x0A00, false, plein);
  EXPECT_EQ(plein.NombreTotalNotes, 0xFFFF);
  EXPECT_EQ(plein.NombreMaxNotes, 0xFFFF);
  EXPECT_EQ(plein.NombreNotesSurBaremeAutreQue20, 0xFFFF);
  EXPECT_THROW(q.AjouterNote(N(10, 0), 0x0100, false, false, false, 0x1400, false, plein), ERangeError);
  EXPECT_EQ(plein.NombreTotalNotes, 0xFFFF);
  EXPECT_EQ(plein.NombreNotes, 0xFFFF);
}

TEST(TableauDeNotes, CopieIndependante) {
  TRequetesEssai q;
  TypeTableauDeNotes a;
  InitialiserTableauDeNotes(a);
  // Marks 10.00 to 16.00, the third optional and the fourth a bonus. Seven entries take the table
  // past its first five slots, so the copy has to carry the larger capacity too.
  for (int k = 0; k < 7; ++k) q.AjouterNote(N(10 + k, 0), 0x0100, k == 2, k == 3, false, 0x1400, false, a);
  TypeTableauDeNotes b;
  InitialiserTableauDeNotes(b);
  // The target already holds an entry, so the copy must replace its content and counters rather
  // than add to them.
  q.AjouterNote(N(1, 0), 0x0100, false, false, false, 0x1400, false, b);
  CopierTableauDeNotes(a, b);
  EXPECT_EQ(b.NombreTotalNotes, 7);
  EXPECT_EQ(b.NombreMaxNotes, a.NombreMaxNotes);
  EXPECT_EQ(b.NombreNotesFacultativesNotes, 1);
  EXPECT_EQ(b.NombreNotesFacultativesBonus, 1);
  EXPECT_EQ(b.Notes(7), N(16, 0));
  // From here only b changes, by direct writes and by an added entry. The checks on a would fail
  // if the two tables shared their storage.
  b.SetNotes(1, N(2, 0));
  b.SetFacultatifsBonus(1, true);
  q.AjouterNote(N(3, 0), 0x0100, false, false, false, 0x1400, false, b);
  EXPECT_EQ(a.Notes(1), N(10, 0));
  EXPECT_FALSE(a.FacultatifsBonus(1));
  EXPECT_EQ(a.NombreTotalNotes, 7);
  // Assign of an emptied table gives an emptied table.
  TypeTableauDeNotes vide;
  b.Assign(vide);
  EXPECT_TRUE(b.EstVide());
  EXPECT_EQ(b.NombreTotalNotes, 0);
}

TEST(TableauDeNotes, MeilleureEtMoinsBonneNote) {
  TRequetesEssai q;
  // Builds a table from tuples of mark, coefficient, scale and bonus flag. Positions in the
  // results count from 1 in the order of the list, and -1 means no candidate.
  auto table = [&](std::initializer_list<std::tuple<uint16_t, uint16_t, uint16_t, bool>> entrees) {
    TypeTableauDeNotes t;
    InitialiserTableauDeNotes(t);
    for (auto [note, coef, bareme, bonus] : entrees) q.AjouterNote(note, coef, false, bonus, false, bareme, false, t);
    return t;
  };
  // Only codes: none.
  auto codes = table({{Absent, 0x0100, 0x1400, false}, {Dispense, 0x0100, 0x1400, false}});
  EXPECT_EQ(codes.IndiceMeilleureNote(), -1);
  EXPECT_EQ(codes.IndiceMoinsBonneNote(), -1);
  // Among equals the first with the greatest coefficient.
  auto egales = table({{N(12, 0), 0x0100, 0x1400, false}, {N(12, 0), 0x0200, 0x1400, false},
                       {N(12, 0), 0x0200, 0x1400, false}});
  EXPECT_EQ(egales.IndiceMeilleureNote(), 2);
  EXPECT_EQ(egales.IndiceMoinsBonneNote(), 2);
  // A mark 0 is taken only with a coefficient above 0.
  auto zero = table({{0, 0, 0x1400, false}, {N(3, 0), 0x0100, 0x1400, false}});
  EXPECT_EQ(zero.IndiceMeilleureNote(), 2);
  // The search for the worst does take the first entry, with its mark of 0 and coefficient of 0,
  // since 0.00 is below 3.00.
  EXPECT_EQ(zero.IndiceMoinsBonneNote(), 1);
  // By ratio to the scale when a scale differs: 8/10 beats 15/20.
  auto ratios = table({{N(15, 0), 0x0100, 0x1400, false}, {N(8, 0), 0x0100, 0x0A00, false}});
  EXPECT_EQ(ratios.IndiceMeilleureNote(), 2);
  EXPECT_EQ(ratios.IndiceMoinsBonneNote(), 1);
  // A bonus beside ordinary marks is no candidate.
  auto bonus = table({{N(5, 0), 0x0100, 0x1400, false}, {N(19, 0), 0x0100, 0x1400, true}});
  EXPECT_EQ(bonus.IndiceMeilleureNote(), 1);
}

TEST(TableauDeNotes, CoefficientsExtremes) {
  TRequetesEssai q;
  TypeTableauDeNotes t;
  InitialiserTableauDeNotes(t);
  q.AjouterNote(N(9, 0), 0x0100, false, false, false, 0x1400, false, t);
  // 0x0132 is 1.50: coefficients use the same layout as marks, with 0x32 for 50 hundredths.
  q.AjouterNote(N(15, 0), 0x0132, false, false, false, 0x1400, false, t);
  q.AjouterNote(N(12, 0), 0x0100, false, false, false, 0x1400, false, t);
  t.AppliquerCoefficientsExtremes(0x0200, 0x0032);  // best x2, worst x0.50
  EXPECT_EQ(t.Coefficients(2), 0x0300);             // 1.50 * 2
  EXPECT_EQ(t.Coefficients(1), 0x0032);             // 1 * 0.50
  EXPECT_EQ(t.Coefficients(3), 0x0100);
  // A single candidate takes both factors.
  TypeTableauDeNotes seul;
  InitialiserTableauDeNotes(seul);
  q.AjouterNote(N(9, 0), 0x0100, false, false, false, 0x1400, false, seul);
  q.AjouterNote(Absent, 0x0100, false, false, false, 0x1400, false, seul);
  // The only numeric mark is both best and worst, so the factors combine: 1.00 * 2.00 * 3.00 gives
  // 6.00, or 0x0600. The code beside it is no candidate and keeps the 0 it was stored with.
  seul.AppliquerCoefficientsExtremes(0x0200, 0x0300);
  EXPECT_EQ(seul.Coefficients(1), 0x0600);
  EXPECT_EQ(seul.Coefficients(2), 0);
  // 1.00 leaves a coefficient alone; no ordinary mark, nothing happens.
  TypeTableauDeNotes facultatives;
  InitialiserTableauDeNotes(facultatives);
  q.AjouterNote(N(9, 0), 0x0100, true, false, false, 0x1400, false, facultatives);
  facultatives.AppliquerCoefficientsExtremes(0x0200, 0x0300);
  EXPECT_EQ(facultatives.Coefficients(1), 0x0100);
  // Factors change the stored coefficients in place, so a second call works on the 6.00 left by
  // the first. Calling twice with factors other than 1.00 would apply them twice.
  seul.AppliquerCoefficientsExtremes(0x0100, 0x0100);
  EXPECT_EQ(seul.Coefficients(1), 0x0600);
}

}  // namespace

}  // namespace essai_model_arithmetique_notes
