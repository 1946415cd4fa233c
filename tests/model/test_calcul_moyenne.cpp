/*
 * Checks averages, medians, extremes, sorting, selection, sums and rounding of marks held as
 * 16-bit fixed point: whole points in the high byte, hundredths in the low byte, so 0x1400 is
 * 20.00. Most tests fill a table entry by entry through AjouterNote, hand it to a request object
 * whose scale is a plain field, and compare the raw 16-bit result. Codes such as Absent travel in
 * the same type as marks, so many cases mix the two. The last test replays a text file in which a
 * T line rebuilds one shared table and the following lines query it, so the order of its lines
 * matters.
 */
#include "model/CalculMoyenne.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/base/Exception.h"
#include "core/object/ObjetInterfacable.h"
#include "model/ParametresNotation.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_calcul_moyenne {

using namespace kc;

namespace {

constexpr uint16_t N(uint32_t entier, uint32_t centiemes) { return ComposerNote(entier, centiemes); }

// Supplies the scale from a field instead of notation parameters. FBareme is public so that the
// vector test can change the scale between tables while keeping one object.
class TRequetesEssai : public TRequetesCPCalculMoyenne {
 public:
  explicit TRequetesEssai(uint16_t bareme = 0x1400) : FBareme(bareme) {}
  uint16_t GetBareme() override { return FBareme; }
  uint16_t FBareme;
};

// One entry of a table in the tests.
struct E {
  // The order of the members matters: the tests fill note, coef and bareme by position, and
  // designated initializers must follow the declaration order. The defaults describe an ordinary
  // mark out of 20 with coefficient 1.00.
  uint16_t note;
  uint16_t coef = 0x0100;
  uint16_t bareme = 0x1400;
  bool facultative = false, bonus = false, siSuperieure = false, ramener = false;
};

// Entries keep the order of the list and are numbered from 1, which is what the index checks on
// Notes(i) and Coefficients(i) rely on.
TypeTableauDeNotes Table(TRequetesCPCalculMoyenne& q, std::initializer_list<E> entrees) {
  TypeTableauDeNotes t;
  InitialiserTableauDeNotes(t);
  for (const E& e : entrees)
    q.AjouterNote(e.note, e.coef, e.facultative, e.bonus, e.siSuperieure, e.bareme, e.ramener, t);
  return t;
}

// Both extreme coefficients are 1.00, so the best and the worst mark keep their own weight and
// only the table's coefficients count.
uint16_t MoyennePonderee(TRequetesCPCalculMoyenne& q, const TypeTableauDeNotes& t,
                         TypeArrondi arrondi = TypeArrondi::PasDArrondi) {
  return q.Moyenne(t, true, 0x0100, 0x0100, arrondi);
}

TEST(CalculMoyenne, TableVide) {
  TRequetesEssai q;
  TypeTableauDeNotes t;
  InitialiserTableauDeNotes(t);
  // An empty table has no single "nothing" value: averages and extremes answer PasEncoreNote, the
  // median NoteIndefinie. The rounding rule must not turn the code into a mark.
  EXPECT_EQ(MoyennePonderee(q, t), PasEncoreNote);
  EXPECT_EQ(q.Moyenne(t, false, 0x0100, 0x0100, TypeArrondi::PointSuperieur), PasEncoreNote);
  EXPECT_EQ(q.Mediane(t), NoteIndefinie);
  EXPECT_EQ(q.NoteMax(t), PasEncoreNote);
  EXPECT_EQ(q.NoteMin(t), PasEncoreNote);
}

// When no numeric mark is present the result is a code: the most frequent one wins, a tie between
// Absent and Dispense gives PasEncoreNote, and NoteIndefinie carries no vote against Dispense.
TEST(CalculMoyenne, CasDesMoyennes) {
  TRequetesEssai q;
  // Optional marks are compared with the average of the ordinary ones: 10 and 12 give 11, so 14
  // enters, (10 + 12 + 14) / 3 = 12, while 9 is dropped. With 11.50 and 14 both kept, 47.50 / 4 =
  // 11.875 is rounded to 11.88. A bonus adds only what exceeds half its scale: 14 - 10 = 4 points
  // on top of 10, and 18 + 10 is cut to 20.
  const struct {
    const char* nom;
    TypeTableauDeNotes t;
    // The expected value is on the request's scale of 20, even when the marks were given out of
    // 10. Without rescaling, a mark out of 10 weighs half as much as one out of 20, hence 15.33
    // against 15.50 for the same two marks.
    uint16_t attendu;
  } cas[] = {
      {"12 (coef 1) and 15 (coef 2)", Table(q, {{N(12, 0)}, {N(15, 0), 0x0200}}), N(14, 0)},
      {"8/10 and 15/20, scaled mode: 23 * 20 / 30",
       Table(q, {{N(8, 0), 0x0100, 0x0A00}, {N(15, 0)}}), N(15, 33)},
      {"the same, the first rescaled: (16 + 15) * 20 / 40",
       Table(q, {{.note = N(8, 0), .bareme = 0x0A00, .ramener = true}, {N(15, 0)}}), N(15, 50)},
      {"a single 8/10 is brought to 20", Table(q, {{N(8, 0), 0x0100, 0x0A00}}), N(16, 0)},
      {"Absent, Absent, PasEncoreNote", Table(q, {{Absent}, {Absent}, {PasEncoreNote}}), Absent},
      {"Absent, Dispense", Table(q, {{Absent}, {Dispense}}), PasEncoreNote},
      {"NoteIndefinie, Dispense", Table(q, {{NoteIndefinie}, {Dispense}}), Dispense},
      {"Dispense, NoteIndefinie, Dispense", Table(q, {{Dispense}, {NoteIndefinie}, {Dispense}}), Dispense},
      {"a single code", Table(q, {{NonRendu}}), NonRendu},
      {"10, 12 and an optional 14 above the first average",
       Table(q, {{N(10, 0)}, {N(12, 0)}, {.note = N(14, 0), .facultative = true}}), N(12, 0)},
      {"10, 12 and an optional 9, dropped", Table(q, {{N(10, 0)}, {N(12, 0)}, {.note = N(9, 0), .facultative = true}}),
       N(11, 0)},
      {"optional marks are not recomputed between them: 10, 12, optional 11.50 and 14",
       Table(q, {{N(10, 0)}, {N(12, 0)}, {.note = N(11, 50), .facultative = true}, {.note = N(14, 0), .facultative = true}}),
       N(11, 88)},
      {"a bonus 14 beside 10 adds its 4 points", Table(q, {{N(10, 0)}, {.note = N(14, 0), .bonus = true}}), N(14, 0)},
      {"a bonus 8 adds nothing", Table(q, {{N(10, 0)}, {.note = N(8, 0), .bonus = true}}), N(10, 0)},
      {"only bonus marks count as ordinary", Table(q, {{.note = N(12, 0), .bonus = true}, {.note = N(16, 0), .bonus = true}}),
       N(14, 0)},
      {"bonus points capped at the scale", Table(q, {{N(18, 0)}, {.note = N(20, 0), .bonus = true}}), 0x1400},
      {"only optional marks", Table(q, {{.note = N(8, 0), .facultative = true}, {.note = N(12, 0), .facultative = true}}),
       N(10, 0)},
      {"an above-half mark below half is left out",
       Table(q, {{N(14, 0)}, {.note = N(6, 0), .siSuperieure = true}}), N(14, 0)},
      {"a single above-half mark below half", Table(q, {{.note = N(6, 0), .siSuperieure = true}}), PasEncoreNote},
      {"coefficients summing to 0", Table(q, {{N(12, 0), 0}, {N(15, 0), 0}}), PasEncoreNote},
      {"a coefficient below 1 with the rescaling",
       Table(q, {{.note = N(5, 0), .coef = 0x0032, .bareme = 0x0A00, .ramener = true}, {N(10, 0)}}), N(10, 0)},
  };
  for (const auto& c : cas) EXPECT_EQ(MoyennePonderee(q, c.t), c.attendu) << c.nom;
}

TEST(CalculMoyenne, NonPondereeEtExtremes) {
  TRequetesEssai q;
  // Absent takes no part in the sums below: (9 + 12 + 15) / 3 = 12 divides by three, not four.
  auto t = Table(q, {{N(9, 0)}, {N(12, 0), 0x0300}, {N(15, 0)}, {Absent}});
  // Not weighted: the plain mean of the numeric marks.
  EXPECT_EQ(q.Moyenne(t, false, 0x0100, 0x0100, TypeArrondi::PointSuperieur), N(12, 0));
  // The best mark counts twice, the worst not at all: (12 * 3 + 15 * 2) / 5.
  EXPECT_EQ(q.Moyenne(t, true, 0x0200, 0, TypeArrondi::PasDArrondi), N(13, 20));
  // The table given is not changed.
  EXPECT_EQ(t.Coefficients(3), 0x0100);
  EXPECT_EQ(t.Coefficients(1), 0x0100);
}

TEST(CalculMoyenne, Arrondir) {
  TRequetesEssai q;
  // The mean is (12.00 + 12.62) / 2 = 12.31, a value that separates the rules: the upper half
  // point and the nearest one both give 12.50, but the upper point gives 13 and the nearest 12.
  // The value 7 names no rule and leaves the mark as it is.
  auto t = Table(q, {{N(12, 0)}, {N(12, 62)}});  // 12.31
  const struct {
    TypeArrondi arrondi;
    uint16_t attendu;
  } cas[] = {
      {TypeArrondi::PasDArrondi, N(12, 31)},
      {TypeArrondi::DemiPointSuperieur, N(12, 50)},
      {TypeArrondi::PointSuperieur, N(13, 0)},
      {TypeArrondi::DixiemePointSuperieur, N(12, 40)},
      {TypeArrondi::DemiPointLePlusProche, N(12, 50)},
      {TypeArrondi::PointLePlusProche, N(12, 0)},
      {TypeArrondi::DixiemePointLePlusProche, N(12, 30)},
      {static_cast<TypeArrondi>(7), N(12, 31)},
  };
  for (const auto& c : cas) EXPECT_EQ(MoyennePonderee(q, t, c.arrondi), c.attendu) << int(c.arrondi);
  // Never a code, whatever the rule; a value above B is capped when asked.
  for (uint16_t code : {NonRendu, Absent, PasEncoreNote, NoteIndefinie, uint16_t(0xFFE1)}) {
    uint16_t n = code;
    q.Arrondir(n, TypeArrondi::PointSuperieur, true);
    EXPECT_EQ(n, code);
  }
  // Capping belongs to the last argument, not to the rounding rule: 21.00 passes through with
  // false and becomes 20.00 with true.
  uint16_t n = N(19, 50);
  q.Arrondir(n, TypeArrondi::PointSuperieur, false);
  EXPECT_EQ(n, N(20, 0));
  n = N(21, 0);
  q.Arrondir(n, TypeArrondi::PasDArrondi, false);
  EXPECT_EQ(n, N(21, 0));
  q.Arrondir(n, TypeArrondi::PasDArrondi, true);
  EXPECT_EQ(n, 0x1400);
}

TEST(CalculMoyenne, MedianeEtExtremes) {
  TRequetesEssai q;
  // With an even count the two middle marks are averaged: 9, 12, 15, 18 gives (12 + 15) / 2 =
  // 13.50. Codes are left out of the count.
  EXPECT_EQ(q.Mediane(Table(q, {{N(15, 0)}, {N(9, 0)}, {N(18, 0)}, {N(12, 0)}})), N(13, 50));
  EXPECT_EQ(q.Mediane(Table(q, {{N(15, 0)}, {N(9, 0)}, {N(12, 0)}})), N(12, 0));
  EXPECT_EQ(q.Mediane(Table(q, {{N(15, 0)}, {Absent}})), N(15, 0));
  // Optional and bonus marks count in the median once there is an ordinary one.
  EXPECT_EQ(q.Mediane(Table(q, {{N(10, 0)}, {.note = N(2, 0), .facultative = true}, {.note = N(4, 0), .bonus = true}})),
            N(4, 0));
  EXPECT_EQ(q.Mediane(Table(q, {{.note = N(10, 0), .facultative = true}})), NoteIndefinie);

  auto t = Table(q, {{N(8, 0), 0x0100, 0x0A00}, {N(15, 0)}});
  // Extremes are ranked by mark over scale but returned as entered, so the maximum here is the
  // smaller number.
  EXPECT_EQ(q.NoteMax(t), N(8, 0));  // 0.80 against 0.75
  EXPECT_EQ(q.NoteMin(t), N(15, 0));
  EXPECT_EQ(q.NoteMin(Table(q, {{N(10, 0), 0x0100, 0x0A00}})), N(10, 0));
  EXPECT_EQ(q.NoteMax(Table(q, {{N(11, 0)}, {N(17, 0)}, {Absent}})), N(17, 0));
  EXPECT_EQ(q.NoteMin(Table(q, {{N(11, 0)}, {N(17, 0)}, {Absent}})), N(11, 0));
  EXPECT_EQ(q.NoteMax(Table(q, {{Absent}, {Dispense}})), PasEncoreNote);
  // The first of equal ratios stays: 10/20 before 5/10.
  auto egales = Table(q, {{N(10, 0)}, {N(5, 0), 0x0100, 0x0A00}});
  EXPECT_EQ(q.NoteMax(egales), N(10, 0));
  EXPECT_EQ(q.NoteMin(egales), N(10, 0));
}

TEST(CalculMoyenne, TrierEtSelectionner) {
  TRequetesEssai q;
  auto t = Table(q, {{.note = N(15, 0), .coef = 0x0200, .facultative = true},
                     {N(9, 0)},
                     {.note = N(18, 0), .bonus = true, .ramener = true},
                     {N(12, 0)}});
  q.TrierNotes(t);
  // The sorted order is 9, 12, 15, 18, so the optional mark of coefficient 2 moves from place 1 to
  // 3 and the bonus from 3 to 4.
  EXPECT_EQ(t.Notes(1), N(9, 0));
  EXPECT_EQ(t.Notes(4), N(18, 0));
  // Every attribute moves with its entry.
  EXPECT_EQ(t.Coefficients(3), 0x0200);
  EXPECT_TRUE(t.FacultatifsNotes(3));
  EXPECT_TRUE(t.FacultatifsBonus(4));
  EXPECT_TRUE(t.RamenerSur20(4));
  EXPECT_EQ(t.NombreNotesFacultativesNotes, 1);

  // Ordinary marks and the bonus marks above half their scale, filtered.
  auto s = Table(q, {{N(12, 0)},
                     {.note = N(8, 0), .siSuperieure = true},
                     {.note = N(9, 0), .facultative = true},
                     {.note = N(14, 0), .bonus = true},
                     {.note = N(6, 0), .bonus = true},
                     {Absent}});
  TypeTableauDeNotes d;
  // The flags after the two tables are: everything, ordinary, optional, bonus, and the threshold
  // filter. Here 9 is out as optional, while 8 and the bonus 6 fail against half of 20.
  q.SelectionnerNotes(s, d, false, true, false, true, true);
  ASSERT_EQ(d.NombreTotalNotes, 3);
  EXPECT_EQ(d.Notes(1), N(12, 0));
  EXPECT_EQ(d.Notes(2), N(14, 0));
  EXPECT_EQ(d.Notes(3), Absent);  // a code passes the threshold tests
  // With everything on an empty table: a copy.
  TypeTableauDeNotes tout;
  q.SelectionnerNotes(s, tout, true, false, false, false, false);
  EXPECT_EQ(tout.NombreTotalNotes, 6);
  EXPECT_EQ(tout.NombreMaxNotes, s.NombreMaxNotes);
  // Appended to a table that holds entries.
  q.SelectionnerNotes(s, tout, false, false, true, false, false);
  EXPECT_EQ(tout.NombreTotalNotes, 7);
  EXPECT_EQ(tout.Notes(7), N(9, 0));
}

TEST(CalculMoyenne, SommesEtSeuils) {
  TRequetesEssai q;
  EXPECT_EQ(q.DemiBareme(), N(10, 0));
  EXPECT_EQ(TRequetesEssai(0x1500).DemiBareme(), N(10, 50));
  EXPECT_EQ(q.SeuilBonus(0x1400), N(10, 0));
  EXPECT_EQ(q.SeuilBonus(0x0F00), N(7, 50));
  EXPECT_EQ(q.SeuilBonus(0), 0);
  // Weighted sums multiply by the coefficient: 8 * 2 + 15 = 31 for the marks and 10 * 2 + 20 = 40
  // for the scales. The scale of 100 beside Absent enters neither sum of scales.
  auto t = Table(q, {{N(8, 0), 0x0200, 0x0A00}, {N(15, 0)}, {Absent, 0x0100, 0x6400}});
  EXPECT_EQ(q.SommeDesNotes(t, false), N(23, 0));
  EXPECT_EQ(q.SommeDesNotes(t, true), N(31, 0));
  EXPECT_EQ(q.SommeDesBaremes(t, false), N(30, 0));
  EXPECT_EQ(q.SommeDesBaremes(t, true), N(40, 0));
}

TEST(CalculMoyenne, LibelleArrondi) {
  // The bit 0x80 does not alter the choice, since 0x85 gives the text of 5. A value without a text
  // must leave the caller's string untouched, hence the sentinel set before each call.
  const struct {
    uint8_t valeur;
    const char* attendu;
  } cas[] = {
      {0, "Pas d'arrondi"},
      {1, "Demi point supérieur"},
      {2, "Point supérieur"},
      {3, "Dixième de point supérieur"},
      {4, "Demi point le plus proche"},
      {5, "Point le plus proche"},
      {6, "Dixième de point le plus proche"},
      {0x85, "Point le plus proche"},
      {7, "inchangé"},
      {0xFF, "inchangé"},
  };
  for (const auto& c : cas) {
    std::string l = "inchangé";
    LibelleArrondi(c.valeur, l);
    EXPECT_EQ(l, c.attendu) << int(c.valeur);
  }
}

TEST(CalculMoyenne, BaremeDesParametresDeNotation) {
  TParametresNotation notation;
  // The request reads the parameters at each call, as the later changes to notation must show
  // through; notation therefore has to outlive q.
  TRequetesCalculMoyenne q(&notation);
  notation.SetBaremeNotation(20);
  EXPECT_EQ(q.GetBareme(), 0x1400);
  EXPECT_EQ(q.DemiBareme(), N(10, 0));
  notation.SetBaremeNotation(15);
  EXPECT_EQ(q.DemiBareme(), N(7, 50));
  // 300 * 256 is 0x12C00, of which the low 16 bits are 0x2C00.
  notation.SetBaremeNotation(300);  // kept on 16 bits
  EXPECT_EQ(q.GetBareme(), 0x2C00);
}

TEST(CalculMoyenne, BaremeParDefautEnFormeSeizeBits) {
  TParametresNotation notation;
  TRequetesCalculMoyenne q(&notation);
  // Whole points go to the high byte: 20 * 256 = 0x1400.
  for (const auto& [points, attendu] : {std::pair{20, 0x1400}, std::pair{10, 0x0A00}, std::pair{100, 0x6400}}) {
    notation.SetBaremeNotation(points);
    EXPECT_EQ(q.BaremeParDefaut(), attendu) << points;
  }
}

// --- the vectors of the reference (tests/model/python/reference_notes.py)

uint32_t Hex(const std::string& s) { return static_cast<uint32_t>(std::stoul(s, nullptr, 16)); }

std::vector<std::string> Mots(const std::string& ligne) {
  std::istringstream in(ligne);
  std::vector<std::string> mots;
  for (std::string m; in >> m;) mots.push_back(m);
  return mots;
}

// Writes lowercase hexadecimal without padding and a space before each value. The overload below
// joins the file's words the same way without parsing them, so the file must use that exact
// spelling; an empty table and an empty list both give an empty string.
std::string Liste(const TypeTableauDeNotes& t, bool coefficients = false) {
  std::ostringstream out;
  out << std::hex;
  for (int32_t i = 1; i <= t.NombreTotalNotes; ++i) out << ' ' << (coefficients ? t.Coefficients(i) : t.Notes(i));
  return out.str();
}

std::string Liste(const std::vector<std::string>& mots, size_t depuis) {
  std::string r;
  for (size_t k = depuis; k < mots.size(); ++k) r += " " + mots[k];
  return r;
}

TEST(CalculMoyenne, VecteursDeReference) {
  const std::string chemin = std::string(KC_TEST_DATA_DIR) + "/notes/moyennes.txt";
  std::ifstream f(chemin);
  ASSERT_TRUE(f) << chemin;
  TRequetesEssai q;
  TypeTableauDeNotes t;
  // Remembers that the last T line was refused, so that the lines after it can be judged against
  // it.
  bool refusee = false;
  int tables = 0, plusGrande = 0, verifications = 0;
  std::string ligne;
  int numero = 0;
  while (std::getline(f, ligne)) {
    ++numero;
    const auto m = Mots(ligne);
    // A blank line stops the test, as m[0] is read just below.
    ASSERT_FALSE(m.empty()) << numero;
    const std::string ou = chemin + ":" + std::to_string(numero) + ": " + ligne.substr(0, 120);
    const std::string& op = m[0];
    if (op == "T") {
      ++tables;
      // A T line holds the scale, then entries of the form note:coefficient:flags:scale, all in
      // hexadecimal. The flag bits are 1 optional, 2 bonus, 4 counted only above half, 8 rescaled.
      q.FBareme = static_cast<uint16_t>(Hex(m[1]));
      // The same table serves all T lines, so the entries of the previous one have to be cleared
      // first.
      InitialiserTableauDeNotes(t);
      refusee = false;
      try {
        for (size_t k = 2; k < m.size(); ++k) {
          uint32_t note, coef, drapeaux, bareme;
          ASSERT_EQ(std::sscanf(m[k].c_str(), "%x:%x:%x:%x", &note, &coef, &drapeaux, &bareme), 4) << ou;
          q.AjouterNote(uint16_t(note), uint16_t(coef), drapeaux & 1, drapeaux & 2, drapeaux & 4, uint16_t(bareme),
                        drapeaux & 8, t);
        }
      } catch (const ERangeError&) {
        // The exception ends the loop at the refused entry, and the words after it are not added.
        refusee = true;
      }
      plusGrande = std::max<int>(plusGrande, t.NombreTotalNotes);
      continue;
    }
    ++verifications;
    if (op == "REFUS") {
      EXPECT_TRUE(refusee) << ou;
      continue;
    }
    // After a refusal only REFUS lines are accepted; a query on the partly filled table would
    // compare meaningless values.
    ASSERT_FALSE(refusee) << ou;
    if (op == "M") {
      EXPECT_EQ(q.Moyenne(t, m[1] == "1", uint16_t(Hex(m[2])), uint16_t(Hex(m[3])), static_cast<TypeArrondi>(Hex(m[4]))),
                Hex(m[5]))
          << ou;
    } else if (op == "MED") {
      EXPECT_EQ(q.Mediane(t), Hex(m[1])) << ou;
    } else if (op == "MAX") {
      EXPECT_EQ(q.NoteMax(t), Hex(m[1])) << ou;
    } else if (op == "MIN") {
      EXPECT_EQ(q.NoteMin(t), Hex(m[1])) << ou;
    } else if (op == "SN") {
      EXPECT_EQ(q.SommeDesNotes(t, m[1] == "1"), Hex(m[2])) << ou;
    } else if (op == "SB") {
      EXPECT_EQ(q.SommeDesBaremes(t, m[1] == "1"), Hex(m[2])) << ou;
    } else if (op == "TRI") {
      // Sorting and the extreme coefficients work on a copy, since later lines still query the
      // table in its original order and weights.
      TypeTableauDeNotes tri = t;
      q.TrierNotes(tri);
      EXPECT_EQ(Liste(tri), Liste(m, 1)) << ou;
    } else if (op == "IMAX") {
      // Indices are written in decimal, unlike the marks and coefficients.
      EXPECT_EQ(t.IndiceMeilleureNote(), std::stoi(m[1])) << ou;
    } else if (op == "IMIN") {
      EXPECT_EQ(t.IndiceMoinsBonneNote(), std::stoi(m[1])) << ou;
    } else if (op == "EXT") {
      TypeTableauDeNotes ext = t;
      ext.AppliquerCoefficientsExtremes(uint16_t(Hex(m[1])), uint16_t(Hex(m[2])));
      EXPECT_EQ(Liste(ext, true), Liste(m, 3)) << ou;
    } else if (op == "SEL") {
      // Bits 1, 2, 4, 8 and 16 map in order to the five selection flags.
      const uint32_t d = Hex(m[1]);
      TypeTableauDeNotes choisies;
      q.SelectionnerNotes(t, choisies, d & 1, d & 2, d & 4, d & 8, d & 16);
      EXPECT_EQ(Liste(choisies), Liste(m, 2)) << ou;
    } else {
      ADD_FAILURE() << "unknown line: " << ou;
    }
  }
  // These totals catch a truncated or emptied vector file, which would otherwise pass without
  // checking anything. The largest table must reach exactly 300 entries.
  EXPECT_GE(tables, 100);
  EXPECT_EQ(plusGrande, 300);
  EXPECT_GT(verifications, 2000);
}

}  // namespace

}  // namespace essai_model_calcul_moyenne
