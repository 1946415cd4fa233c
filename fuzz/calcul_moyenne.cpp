// Working tables of marks built from arbitrary bytes: the base scale, three
// reals for the conversions, the factors of the extremes, then entries of
// seven bytes (mark, coefficient, scale, flags). Every average, the median,
// the extremes, the sort and the selections run on them; none may fail, a
// weighted average is a code or at most the base scale, and a sort keeps the
// entries it was given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/Exception.h"
#include "fuzz/LecteurOctets.h"
#include "model/CalculMoyenne.h"

namespace {

using namespace kc;

using fuzz::TLecteur;

class TRequetes : public TRequetesCPCalculMoyenne {
 public:
  explicit TRequetes(uint16_t bareme) : FBareme(bareme) {}
  uint16_t GetBareme() override { return FBareme; }
  uint16_t FBareme;
};

void Convertir(double x) {
  try {
    (void)ReelEnNote(x);
  } catch (const ERangeError&) {
  }
  try {
    (void)ReelEnNoteSansSigne(x);
  } catch (const ERangeError&) {
  }
  try {
    (void)ReelEnDecimal(x);
  } catch (const ERangeError&) {
  }
}

std::vector<uint16_t> NotesTriees(const TypeTableauDeNotes& t) {
  std::vector<uint16_t> v(t.FTableNotes.begin(), t.FTableNotes.begin() + t.NombreTotalNotes);
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLecteur l{data, size};
  TRequetes q(l.Lire<uint16_t>());
  for (int k = 0; k < 3; ++k) Convertir(l.Lire<double>());
  const uint16_t coefMeilleure = l.Lire<uint16_t>(), coefMoinsBonne = l.Lire<uint16_t>();

  TypeTableauDeNotes t;
  InitialiserTableauDeNotes(t);
  while (l.reste >= 7) {
    const uint16_t note = l.Lire<uint16_t>(), coef = l.Lire<uint16_t>(), bareme = l.Lire<uint16_t>();
    const uint8_t d = l.Lire<uint8_t>();
    try {
      q.AjouterNote(note, coef, d & 1, d & 2, d & 4, bareme, d & 8, t);
    } catch (const ERangeError&) {
      // A negative mark is refused and leaves the table as it was.
      if (!EstNoteNumerique(note) || (note & 0x8000) == 0) std::abort();
    }
  }

  for (int a = 0; a <= 7; ++a) {
    const auto arrondi = static_cast<TypeArrondi>(a);
    const uint16_t r = q.Moyenne(t, true, coefMeilleure, coefMoinsBonne, arrondi);
    if (r < 0xFFE1 && r > q.GetBareme()) std::abort();
    (void)q.Moyenne(t, false, coefMeilleure, coefMoinsBonne, arrondi);
    (void)q.Moyenne(t, true, 0x0100, 0x0100, arrondi);
  }
  (void)q.Mediane(t);
  (void)q.NoteMax(t);
  (void)q.NoteMin(t);
  (void)t.IndiceMeilleureNote();
  (void)t.IndiceMoinsBonneNote();

  TypeTableauDeNotes tri = t;
  q.TrierNotes(tri);
  if (tri.NombreTotalNotes != t.NombreTotalNotes || NotesTriees(tri) != NotesTriees(t)) std::abort();

  for (int f = 0; f < 32; ++f) {
    TypeTableauDeNotes choisies;
    q.SelectionnerNotes(t, choisies, f & 1, f & 2, f & 4, f & 8, f & 16);
    if (choisies.NombreTotalNotes > t.NombreTotalNotes) std::abort();
  }
  return 0;
}
