#pragma once
// Marks as fixed-point values. A mark is a 16-bit word: bit 15 the sign, bits
// 8 to 14 the integer part, bits 0 to 7 the hundredths (0 to 99), so 12.50 is
// 0x0C32 and 20.00 is 0x1400; the words 0xFFF9 to 0xFFFF are codes, not
// numbers. Coefficients and scales use the same layout without sign; sums and
// products are computed on 32 bits (integer part in bits 8 to 31) and wrap as
// unsigned numbers do. Everything here is pure computation on values.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kc {

// --- the seven codes
inline constexpr uint16_t NoteIndefinie = 0xFFFF;  // no value
inline constexpr uint16_t PasEncoreNote = 0xFFFE;  // no mark yet; a division by zero
inline constexpr uint16_t Absent = 0xFFFD;
inline constexpr uint16_t Dispense = 0xFFFC;
inline constexpr uint16_t NonNote = 0xFFFB;
inline constexpr uint16_t Inapte = 0xFFFA;
inline constexpr uint16_t NonRendu = 0xFFF9;

// --- marks
// False exactly for the seven codes.
constexpr bool EstNoteNumerique(uint16_t note) { return note < NonRendu; }
// entier * 256 + centiemes, kept on 16 bits.
constexpr uint16_t ComposerNote(uint32_t entier, uint32_t centiemes) {
  return static_cast<uint16_t>(entier * 256u + centiemes);
}
// Bits 8 to 15 and bits 0 to 7.
void DecomposerNote(uint16_t note, uint16_t& entier, uint16_t& centiemes);
constexpr uint16_t MarquerNoteNegative(uint16_t note) { return static_cast<uint16_t>(note | 0x8000u); }
constexpr uint16_t ValeurAbsolueNote(uint16_t note) { return static_cast<uint16_t>(note & 0x7FFFu); }
// 0 for a code, -1 when the sign bit is set, +1 otherwise.
constexpr int8_t SigneNote(uint16_t note) { return !EstNoteNumerique(note) ? 0 : ((note & 0x8000u) ? -1 : 1); }
// (valeur and 0xFFFF) shr 8, and valeur and 0xFF.
constexpr uint16_t PartieEntiereNote(uint32_t valeur) { return static_cast<uint16_t>((valeur & 0xFFFFu) >> 8); }
constexpr uint16_t CentiemesNote(uint32_t valeur) { return static_cast<uint16_t>(valeur & 0xFFu); }
// What a remote call may write: a mark is a code or has hundredths 0 to 99;
// a coefficient has hundredths 0 to 99; a threshold is a numeric mark or
// "not yet marked" (the other codes are no threshold).
constexpr bool EstNoteValide(uint16_t note) { return !EstNoteNumerique(note) || CentiemesNote(note) <= 99; }
constexpr bool EstCoefficientValide(uint16_t coefficient) { return CentiemesNote(coefficient) <= 99; }
constexpr bool EstNoteOuPasEncoreNote(uint16_t note) { return EstNoteNumerique(note) || note == PasEncoreNote; }
// Sum of two 16-bit values by the carry rule, on 32 bits.
uint32_t AdditionnerNotes(uint16_t a, uint16_t b);
// The signed value of a mark; 0.0 for a code.
double NoteEnReel(uint16_t note);
// A real as a mark: integer part and hundredths of |reel| (the hundredths
// truncated after adding 0.01, which absorbs the representation error, and
// carried into the integer part when they reach 100), bit 15 set for a
// negative real. Raises ERangeError for a real that is not finite or whose
// integer part exceeds 127.
uint16_t ReelEnNote(double reel);
// The same without sign: raises ERangeError for a negative real and for an
// integer part above 255.
uint16_t ReelEnNoteSansSigne(double reel);

// --- fixed-point values (32 bits)
constexpr uint32_t ComposerDecimal(uint32_t entier, uint32_t centiemes) { return entier * 256u + centiemes; }
constexpr uint32_t PartieEntiereDecimal(uint32_t a) { return a >> 8; }
constexpr uint32_t CentiemesDecimal(uint32_t a) { return a & 0xFFu; }
// Carry rule: the hundredths are added and, from 100 on, carry one unit.
uint32_t AdditionnerDecimaux(uint32_t a, uint32_t b);
// |a - b|.
uint32_t EcartDecimaux(uint32_t a, uint32_t b);
// a * b truncated to hundredths.
uint32_t MultiplierDecimaux(uint32_t a, uint16_t b);
// ReelEnDecimal(DecimalEnReel(a) * DecimalEnReel(b)).
uint32_t MultiplierDecimauxParReels(uint16_t a, uint16_t b);
// a divided by a whole number: the integer part is divided and its remainder
// carried into the hundredths, which are rounded to nearest, halves up (a
// hundredths result of 100 or more carries into the integer part).
// diviseur 1 gives a unchanged, diviseur 0 gives PasEncoreNote.
uint32_t DiviserNote(uint32_t a, uint16_t diviseur);
// a / b rounded to the nearest hundredth, halves up; PasEncoreNote for b = 0.
uint32_t DiviserDecimaux(uint32_t a, uint32_t b);
// Only the low 16 bits are read.
double DecimalEnReel(uint32_t a);
// Like ReelEnNoteSansSigne with an integer part of 24 bits: raises
// ERangeError for a real that is not finite, negative, or whose integer part
// exceeds 16,777,215.
uint32_t ReelEnDecimal(double reel);

// --- rounding rules, in place on a mark. The value is computed on the real
// form of the mark and written back without range check (a value that
// reaches 128 runs into the sign bit).
void ArrondirDemiPointSuperieur(uint16_t& note);
void ArrondirPointSuperieur(uint16_t& note);
void ArrondirDixiemePointSuperieur(uint16_t& note);
void ArrondirDemiPointLePlusProche(uint16_t& note);
void ArrondirPointLePlusProche(uint16_t& note);
void ArrondirDixiemePointLePlusProche(uint16_t& note);

// The working table on which one average, median, maximum or minimum is
// computed: seven parallel arrays of NombreMaxNotes elements, of which
// entries 1 to NombreTotalNotes are held. A value: copying copies the
// entries. Entries are added by TRequetesCPCalculMoyenne::AjouterNote, which
// keeps the counters.
struct TypeTableauDeNotes {
  std::vector<uint16_t> FTableNotes;
  std::vector<uint16_t> FTableCoefficients;
  std::vector<uint16_t> FTableBaremes;
  std::vector<bool> FTableFacultatifsBonus;  // only the points above half the scale count
  std::vector<bool> FTableFacultatifsNotes;  // counts only when it raises the average
  std::vector<bool> FTableSiSuperieuresA10;  // counts only above half its scale
  std::vector<bool> FTableRamenerSur20;      // brought to the base scale first
  uint16_t NombreMaxNotes = 0;
  uint16_t NombreNotes = 0;  // numeric entries neither bonus nor optional
  uint16_t NombreNotesFacultativesBonus = 0;
  uint16_t NombreNotesFacultativesNotes = 0;
  uint16_t NombreNotesSurBaremeAutreQue20 = 0;  // codes included
  uint16_t NombreTotalNotes = 0;

  // Capacity 0 and every counter 0.
  void ViderTables();
  // Resizes every array, keeping the entries that fit. ERangeError outside
  // 0 to 65535.
  void SetNombreMaxNotes(int32_t nombre);
  // No array (capacity 0).
  bool EstVide() const { return FTableNotes.empty(); }
  void Assign(const TypeTableauDeNotes& source);

  // Entries 1 to NombreMaxNotes; ERangeError outside.
  uint16_t Notes(int32_t i) const { return FTableNotes[Place(i)]; }
  uint16_t Coefficients(int32_t i) const { return FTableCoefficients[Place(i)]; }
  uint16_t Baremes(int32_t i) const { return FTableBaremes[Place(i)]; }
  bool FacultatifsBonus(int32_t i) const { return FTableFacultatifsBonus[Place(i)]; }
  bool FacultatifsNotes(int32_t i) const { return FTableFacultatifsNotes[Place(i)]; }
  bool SiSuperieuresA10(int32_t i) const { return FTableSiSuperieuresA10[Place(i)]; }
  bool RamenerSur20(int32_t i) const { return FTableRamenerSur20[Place(i)]; }
  void SetNotes(int32_t i, uint16_t v) { FTableNotes[Place(i)] = v; }
  void SetCoefficients(int32_t i, uint16_t v) { FTableCoefficients[Place(i)] = v; }
  void SetBaremes(int32_t i, uint16_t v) { FTableBaremes[Place(i)] = v; }
  void SetFacultatifsBonus(int32_t i, bool v) { FTableFacultatifsBonus[Place(i)] = v; }
  void SetFacultatifsNotes(int32_t i, bool v) { FTableFacultatifsNotes[Place(i)] = v; }
  void SetSiSuperieuresA10(int32_t i, bool v) { FTableSiSuperieuresA10[Place(i)] = v; }
  void SetRamenerSur20(int32_t i, bool v) { FTableRamenerSur20[Place(i)] = v; }

  // A bonus entry beside ordinary or optional marks: only its points above
  // half its scale count.
  bool EstBonusAjoute(int32_t i) const {
    return FacultatifsBonus(i) && (NombreNotes > 0 || NombreNotesFacultativesNotes > 0);
  }
  // Sum (carry rule) of the coefficients of the numeric entries that are not
  // EstBonusAjoute.
  uint32_t SommeDesCoefficients() const;
  // Entry of the best and of the worst numeric mark (by ratio to the scale
  // when some scale differs from the base scale), among equals the first with
  // the greatest coefficient; -1 when none.
  int32_t IndiceMeilleureNote() const;
  int32_t IndiceMoinsBonneNote() const;
  // Multiplies the coefficients of the best and of the worst mark (0x0100
  // leaves one unchanged); nothing without ordinary marks.
  void AppliquerCoefficientsExtremes(uint16_t coefMeilleure, uint16_t coefMoinsBonne);

 private:
  // The array index of entry i. The arrays hold NombreMaxNotes elements
  // unless a caller shortened them by hand: both bounds are checked.
  size_t Place(int32_t i) const {
    const auto p = static_cast<size_t>(i) - 1;
    if (i < 1 || i > NombreMaxNotes || p >= FTableNotes.size()) [[unlikely]]
      IndiceHorsLimites(i);
    return p;
  }
  [[noreturn]] void IndiceHorsLimites(int32_t i) const;
};

// Releases the arrays, zeroes the record and gives it room for 5 entries.
void InitialiserTableauDeNotes(TypeTableauDeNotes& t);
// Empties dest, then copies source into it.
void CopierTableauDeNotes(const TypeTableauDeNotes& source, TypeTableauDeNotes& dest);

}  // namespace kc
