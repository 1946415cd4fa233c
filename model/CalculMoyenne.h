#pragma once
// The average query: over one working table of marks, the average (with
// coefficients, scales, rescaling to the base scale, optional marks that
// count only when they raise it, bonus marks of which only the points above
// half their scale count, marks that count only above half their scale,
// factors for the coefficients of the best and of the worst mark, and a
// rounding mode), the median, the highest and the lowest mark.

#include <cstdint>
#include <string>

#include <boost/describe/enum.hpp>

#include "model/ArithmetiqueNotes.h"
#include "model/BaseXi.h"

namespace kc {

class TParametresNotation;

enum class TypeArrondi : uint8_t {
  PasDArrondi,
  DemiPointSuperieur,
  PointSuperieur,
  DixiemePointSuperieur,
  DemiPointLePlusProche,
  PointLePlusProche,
  DixiemePointLePlusProche,
};
BOOST_DESCRIBE_ENUM(TypeArrondi, PasDArrondi, DemiPointSuperieur, PointSuperieur, DixiemePointSuperieur,
                    DemiPointLePlusProche, PointLePlusProche, DixiemePointLePlusProche)
// One of the seven modes (a remote call may carry any byte).
constexpr bool EstArrondiValide(TypeArrondi arrondi) {
  return static_cast<uint32_t>(arrondi) <= static_cast<uint32_t>(TypeArrondi::DixiemePointLePlusProche);
}

// The label of a rounding mode, read with its top bit cleared; libelle is
// left unchanged for a value above 6.
void LibelleArrondi(uint8_t valeur, std::string& libelle);

// The whole computation; the base scale B (GetBareme) is left to the
// descendants. The operations that read a table without changing it take it
// by reference; those that need one of their own build it.
class TRequetesCPCalculMoyenne : public TRequetesXi {
 public:
  using TRequetesXi::TRequetesXi;

  // The base scale as a fixed-point word (20 is 0x1400).
  virtual uint16_t GetBareme() = 0;

  // The exact half of B.
  uint16_t DemiBareme();
  // Half of a scale: DemiBareme for B, else DiviserNote(bareme, 2).
  uint16_t SeuilBonus(uint16_t bareme);
  // Appends one entry and keeps the counters; the capacity grows by 5.
  // Raises ERangeError, the table unchanged, for a numeric mark whose sign
  // bit is set and when the table already holds 65535 entries.
  void AjouterNote(uint16_t note, uint16_t coefficient, bool facultatifNote, bool facultatifBonus,
                   bool siSuperieureA10, uint16_t bareme, bool ramenerSur20, TypeTableauDeNotes& tableau);
  // The average on the base scale, or a code.
  uint16_t Moyenne(const TypeTableauDeNotes& tableau, bool ponderee, uint16_t coefMeilleureNote,
                   uint16_t coefMoinsBonneNote, TypeArrondi arrondi);
  // The median mark, or NoteIndefinie without ordinary marks.
  uint16_t Mediane(const TypeTableauDeNotes& tableau);
  // The highest and the lowest mark as entered, or PasEncoreNote without
  // numeric marks.
  uint16_t NoteMax(const TypeTableauDeNotes& tableau);
  uint16_t NoteMin(const TypeTableauDeNotes& tableau);
  // Rounds a mark in place (never a code) and, with plafonner, caps it at B.
  void Arrondir(uint16_t& note, TypeArrondi arrondi, bool plafonner);
  // Numerator of the average, and its denominator when scales differ.
  uint32_t SommeDesNotes(const TypeTableauDeNotes& tableau, bool ponderee);
  uint32_t SommeDesBaremes(const TypeTableauDeNotes& tableau, bool ponderee);
  // Appends the chosen entries of source to dest (all of them with tous).
  void SelectionnerNotes(const TypeTableauDeNotes& source, TypeTableauDeNotes& dest, bool tous, bool ordinaires,
                         bool facultatives, bool bonusAuDessusDuSeuil, bool filtreSuperieuresA10);
  // Sorts the entries in ascending order (by ratio to the scale when some
  // scale differs from B); every attribute moves with its entry.
  void TrierNotes(TypeTableauDeNotes& tableau);

 private:
  // The operations with B read once by their caller.
  static uint16_t DemiBareme(uint16_t b);
  static uint16_t SeuilBonus(uint16_t bareme, uint16_t b);
  static void AjouterNote(uint16_t note, uint16_t coefficient, bool facultatifNote, bool facultatifBonus,
                          bool siSuperieureA10, uint16_t bareme, bool ramenerSur20, TypeTableauDeNotes& tableau,
                          uint16_t b);
  static void AjouterEntree(const TypeTableauDeNotes& source, int32_t i, TypeTableauDeNotes& dest, uint16_t b);
  static void SelectionnerNotes(const TypeTableauDeNotes& source, TypeTableauDeNotes& dest, bool tous,
                                bool ordinaires, bool facultatives, bool bonusAuDessusDuSeuil,
                                bool filtreSuperieuresA10, uint16_t b);
  static uint32_t SommeDesNotes(const TypeTableauDeNotes& tableau, bool ponderee, uint16_t b);
  static uint32_t SommeDesBaremes(const TypeTableauDeNotes& tableau, bool ponderee, uint16_t b);
  static void Arrondir(uint16_t& note, TypeArrondi arrondi, bool plafonner, uint16_t b);
  // The weighted average of a working table, in the scaled mode or not.
  static uint16_t MoyennePonderee(const TypeTableauDeNotes& w, bool modeBaremes, uint16_t b);
  // The mark of entry i is above half its scale (DemiBareme in the plain mode).
  static bool AuDessusDeLaMoitie(const TypeTableauDeNotes& t, int32_t i, bool modeBaremes, uint16_t b);
};

// B from the base's marking parameters: GetBaremeNotation shifted left by 8
// bits, on 16 bits.
class TRequetesCalculMoyenne : public TRequetesCPCalculMoyenne {
 public:
  explicit TRequetesCalculMoyenne(TParametresNotation* notation) : FNotation(notation) {}
  uint16_t GetBareme() override;
  // The base's default scale in 16-bit form (the scale of new assignments):
  // the parameters' whole number of points times 256.
  uint16_t BaremeParDefaut() { return GetBareme(); }

  TParametresNotation* FNotation;  // not owned
};

}  // namespace kc
