#include "model/ArithmetiqueNotes.h"

#include <cmath>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Conversions.h"
#include "core/text/Format.h"

// Compiled with -ffp-contract=off (model/CMakeLists.txt): each product and
// sum of reals is rounded on its own, as the conversions' constants assume.

namespace kc {

namespace {

// Integer part and hundredths of a finite real, 0 <= x < 2^31: the
// hundredths are truncated after adding 0.01, and 100 hundredths (a real
// just below a whole number, 12.9999) carry into the integer part.
void Decomposer(double x, int64_t& entier, int64_t& centiemes) {
  entier = static_cast<int64_t>(x);
  centiemes = static_cast<int64_t>((x - static_cast<double>(entier)) * 100 + 0.01);
  if (centiemes >= 100) {
    entier += 1;
    centiemes -= 100;
  }
}

// The checked conversion: a finite real, signed or not, whose integer part
// is at most maxEntier. Answers the integer part * 256 + hundredths.
uint32_t ConvertirReel(double reel, bool signe, int64_t maxEntier) {
  if (!std::isfinite(reel)) throw ERangeError(rs::ArithmetiqueNotes_RS_ReelNonFini());
  if (!signe && reel < 0)
    throw ERangeError(Format(rs::ArithmetiqueNotes_RS_ReelNegatif(), {FloatToStr(reel)}));
  const double x = std::fabs(reel);
  int64_t entier = 0, centiemes = 0;
  if (x < static_cast<double>(maxEntier + 1)) Decomposer(x, entier, centiemes);
  if (!(x < static_cast<double>(maxEntier + 1)) || entier > maxEntier)
    throw ERangeError(Format(rs::ArithmetiqueNotes_RS_ReelHorsLimites(), {FloatToStr(reel), maxEntier}));
  return static_cast<uint32_t>(entier * 256 + centiemes);
}

// The write-back of the rounding rules: the mark of a real computed from a
// mark (|x| below 131), composed without range check on 16 bits.
uint16_t ReelEnNoteSansControle(double reel) {
  int64_t entier = 0, centiemes = 0;
  Decomposer(std::fabs(reel), entier, centiemes);
  uint16_t note = static_cast<uint16_t>(static_cast<uint64_t>(entier * 256 + centiemes));
  return reel < 0 ? MarquerNoteNegative(note) : note;
}

// Toward zero, on 64-bit integers.
int64_t Trunc(double x) { return static_cast<int64_t>(x); }
// To nearest, exact halves to the even neighbour, whatever the rounding
// mode of the floating-point environment (floor and the difference are exact).
int64_t Round(double x) {
  const double f = std::floor(x);
  const double d = x - f;
  int64_t r = static_cast<int64_t>(f);
  if (d > 0.5 || (d == 0.5 && (r & 1) != 0)) ++r;
  return r;
}

// q units and h hundredths, h >= 100 carrying into the units; on 32 bits.
uint32_t Composer(uint32_t q, uint32_t h) {
  q += h / 100;
  h %= 100;
  return (q << 8) + h;
}

}  // namespace

// --- marks

void DecomposerNote(uint16_t note, uint16_t& entier, uint16_t& centiemes) {
  entier = static_cast<uint16_t>(note >> 8);
  centiemes = static_cast<uint16_t>(note & 0xFF);
}

uint32_t AdditionnerNotes(uint16_t a, uint16_t b) { return AdditionnerDecimaux(a, b); }

double NoteEnReel(uint16_t note) {
  const int8_t signe = SigneNote(note);
  if (signe == 0) return 0.0;
  const uint16_t v = ValeurAbsolueNote(note);
  return signe * (static_cast<double>(v >> 8) + static_cast<double>(v & 0xFF) / 100);
}

uint16_t ReelEnNote(double reel) {
  const uint16_t note = static_cast<uint16_t>(ConvertirReel(reel, true, 127));
  return reel < 0 ? MarquerNoteNegative(note) : note;
}

uint16_t ReelEnNoteSansSigne(double reel) { return static_cast<uint16_t>(ConvertirReel(reel, false, 255)); }

// --- fixed-point values

uint32_t AdditionnerDecimaux(uint32_t a, uint32_t b) {
  uint32_t h = (a & 0xFF) + (b & 0xFF);
  if (h >= 100) h += 156;
  return h + (a & ~0xFFu) + (b & ~0xFFu);
}

uint32_t EcartDecimaux(uint32_t a, uint32_t b) {
  if (a < b) std::swap(a, b);
  // The low bytes are cleared before the subtraction, so that the borrow is
  // taken once, below.
  uint32_t ecart = (a & ~0xFFu) - (b & ~0xFFu);
  uint32_t ha = a & 0xFF;
  const uint32_t hb = b & 0xFF;
  if (hb > ha) {
    ha += 100;
    ecart -= 0x100;
  }
  return ecart + ha - hb;
}

uint32_t MultiplierDecimaux(uint32_t a, uint16_t b) {
  const uint32_t ai = a >> 8, ah = a & 0xFF, bi = b >> 8u, bh = b & 0xFFu;
  const uint32_t centiemes = ai * bi * 100 + ah * bi + ai * bh + ah * bh / 100;
  return ((centiemes / 100) << 8) + centiemes % 100;
}

uint32_t MultiplierDecimauxParReels(uint16_t a, uint16_t b) {
  // At most 257.55 squared: always within the 24 bits of ReelEnDecimal.
  return ReelEnDecimal(DecimalEnReel(a) * DecimalEnReel(b));
}

uint32_t DiviserNote(uint32_t a, uint16_t diviseur) {
  if (diviseur == 0) return PasEncoreNote;
  if (diviseur == 1) return a;
  const uint32_t entier = a >> 8;
  // r < diviseur <= 65535: the sum stays far below 2^32.
  const uint32_t r = entier % diviseur;
  return Composer(entier / diviseur, ((a & 0xFF) + r * 100 + diviseur / 2) / diviseur);
}

uint32_t DiviserDecimaux(uint32_t a, uint32_t b) {
  if (b == 0) return PasEncoreNote;
  const uint32_t na = (a >> 8) * 100 + (a & 0xFF);
  const uint32_t nb = (b >> 8) * 100 + (b & 0xFF);
  // nb is never 0 for b != 0 (b >> 8 < 2^24, so * 100 stays below 2^32).
  const uint32_t h = ((na % nb) * 100 + nb / 2) / nb;  // the product wraps for nb above 2^32 / 100
  return Composer(na / nb, h);
}

double DecimalEnReel(uint32_t a) {
  return static_cast<double>((a & 0xFFFF) >> 8) + static_cast<double>(a & 0xFF) / 100;
}

uint32_t ReelEnDecimal(double reel) { return ConvertirReel(reel, false, 0xFFFFFF); }

// --- rounding rules

void ArrondirDixiemePointSuperieur(uint16_t& note) {
  const double x = NoteEnReel(note);
  note = ReelEnNoteSansControle(static_cast<double>(Trunc(x * 100 + 9.9) / 10) / 10);
}

void ArrondirDemiPointSuperieur(uint16_t& note) {
  const double x = NoteEnReel(note);
  note = ReelEnNoteSansControle(static_cast<double>(Trunc(x * 100 + 49.9) / 50) / 2);
}

void ArrondirPointSuperieur(uint16_t& note) {
  const double x = NoteEnReel(note);
  note = ReelEnNoteSansControle(static_cast<double>(Trunc(x * 100 + 99.9) / 100));
}

void ArrondirDemiPointLePlusProche(uint16_t& note) {
  const double x = NoteEnReel(note);
  note = ReelEnNoteSansControle(static_cast<double>(Round(x * 2 + 0.0001)) / 2);
}

void ArrondirPointLePlusProche(uint16_t& note) {
  const double x = NoteEnReel(note);
  note = ReelEnNoteSansControle(static_cast<double>(Round(x + 0.0001)));
}

void ArrondirDixiemePointLePlusProche(uint16_t& note) {
  const double x = NoteEnReel(note);
  note = ReelEnNoteSansControle(static_cast<double>(Round(x * 10 + 0.0001)) / 10);
}

// --- the working table

void InitialiserTableauDeNotes(TypeTableauDeNotes& t) {
  t = TypeTableauDeNotes{};
  t.SetNombreMaxNotes(5);
}

void CopierTableauDeNotes(const TypeTableauDeNotes& source, TypeTableauDeNotes& dest) {
  dest = TypeTableauDeNotes{};
  dest.Assign(source);
}

void TypeTableauDeNotes::ViderTables() {
  SetNombreMaxNotes(0);
  NombreNotes = 0;
  NombreNotesFacultativesBonus = 0;
  NombreNotesFacultativesNotes = 0;
  NombreNotesSurBaremeAutreQue20 = 0;
  NombreTotalNotes = 0;
}

void TypeTableauDeNotes::SetNombreMaxNotes(int32_t nombre) {
  if (nombre < 0 || nombre > 0xFFFF)
    throw ERangeError(Format(rs::ArithmetiqueNotes_RS_CapaciteHorsLimites(), {nombre}));
  const auto n = static_cast<size_t>(nombre);
  NombreMaxNotes = static_cast<uint16_t>(nombre);
  FTableNotes.resize(n);
  FTableCoefficients.resize(n);
  FTableBaremes.resize(n);
  FTableFacultatifsBonus.resize(n);
  FTableFacultatifsNotes.resize(n);
  FTableSiSuperieuresA10.resize(n);
  FTableRamenerSur20.resize(n);
  if (n == 0) {
    // The arrays are released, as the capacity 0 of an emptied table says.
    FTableNotes.shrink_to_fit();
    FTableCoefficients.shrink_to_fit();
    FTableBaremes.shrink_to_fit();
    FTableFacultatifsBonus.shrink_to_fit();
    FTableFacultatifsNotes.shrink_to_fit();
    FTableSiSuperieuresA10.shrink_to_fit();
    FTableRamenerSur20.shrink_to_fit();
  }
}

void TypeTableauDeNotes::Assign(const TypeTableauDeNotes& source) {
  if (this != &source) *this = source;
}

void TypeTableauDeNotes::IndiceHorsLimites(int32_t i) const {
  throw ERangeError(Format(rs::ArithmetiqueNotes_RS_IndiceHorsLimites(), {i, static_cast<int32_t>(NombreMaxNotes)}));
}

uint32_t TypeTableauDeNotes::SommeDesCoefficients() const {
  uint32_t somme = 0;
  for (int32_t i = 1; i <= NombreTotalNotes; ++i)
    if (EstNoteNumerique(Notes(i)) && !EstBonusAjoute(i)) somme = AdditionnerDecimaux(somme, Coefficients(i));
  return somme;
}

namespace {

// The value by which the extremes are chosen: the ratio to the scale on 16
// bits when some scale differs from the base scale, else the raw mark.
uint16_t ValeurExtreme(const TypeTableauDeNotes& t, int32_t i) {
  if (t.NombreNotesSurBaremeAutreQue20 > 0)
    return static_cast<uint16_t>(DiviserDecimaux(t.Notes(i), t.Baremes(i)));
  return t.Notes(i);
}

int32_t IndiceExtreme(const TypeTableauDeNotes& t, bool meilleure) {
  uint16_t valeur = meilleure ? 0 : 0xFFFF;
  uint16_t coefficient = 0;
  int32_t resultat = -1;
  for (int32_t i = 1; i <= t.NombreTotalNotes; ++i) {
    if (!EstNoteNumerique(t.Notes(i)) || t.EstBonusAjoute(i)) continue;
    const uint16_t v = ValeurExtreme(t, i);
    const bool depasse = meilleure ? v > valeur : v < valeur;
    if (depasse || (v == valeur && t.Coefficients(i) > coefficient)) {
      valeur = v;
      coefficient = t.Coefficients(i);
      resultat = i;
    }
  }
  return resultat;
}

}  // namespace

int32_t TypeTableauDeNotes::IndiceMeilleureNote() const { return IndiceExtreme(*this, true); }
int32_t TypeTableauDeNotes::IndiceMoinsBonneNote() const { return IndiceExtreme(*this, false); }

void TypeTableauDeNotes::AppliquerCoefficientsExtremes(uint16_t coefMeilleure, uint16_t coefMoinsBonne) {
  if (NombreNotes == 0) return;
  // The product is stored on 16 bits, as the coefficients are.
  if (coefMeilleure != 0x0100) {
    const int32_t i = IndiceMeilleureNote();
    if (i != -1) SetCoefficients(i, static_cast<uint16_t>(MultiplierDecimauxParReels(Coefficients(i), coefMeilleure)));
  }
  if (coefMoinsBonne != 0x0100) {
    const int32_t i = IndiceMoinsBonneNote();
    if (i != -1) SetCoefficients(i, static_cast<uint16_t>(MultiplierDecimauxParReels(Coefficients(i), coefMoinsBonne)));
  }
}

}  // namespace kc
