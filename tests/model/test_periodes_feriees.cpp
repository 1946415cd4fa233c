/*
 * Checks the calculations that merge, cut and clip holiday periods, and those that find or count
 * holidays in given weeks. The first three return proposals in their output arguments, namely the
 * numbers merged or to be deleted and the changes to make; the tests compare these and do not
 * apply them. Their loops empty the holiday table and refill it, so that each case starts from
 * known periods. Cuts and clips are compared as one short text of September days.
 */
#include "model/PeriodesFeriees.h"

#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

namespace essai_periodes_feriees {

using namespace kc;

namespace {

// Days of September 2025 (Monday 1 is the first day of week 1).
TDateTime Sept(int jour) { return EncodeDate(2025, 9, jour); }

struct PeriodesFeriees : ::testing::Test, essai::TBaseEssai {
  uint32_t Ferie(int debut, int fin) {
    TypeJourFerie f{0, Sept(debut), Sept(fin)};
    return feries->Creer(f);
  }
  // A period as "debut-fin" in days of September.
  static std::string Jours(TDateTime debut, TDateTime fin) {
    return std::to_string(DecodeDateTime(debut).Jour) + "-" + std::to_string(DecodeDateTime(fin).Jour);
  }
  // Writes deletions first, then changes, each in the order received, so an expected text also
  // fixes the order. Stored periods are called h1, h2 and so on by their place in noms. Number 0
  // is a period to create, and an unknown number gives "?", which no expected text contains.
  static std::string Texte(const TypeListeModifsJours& modifs, const std::vector<uint32_t>& numeros,
                           const std::vector<uint32_t>& noms) {
    auto nom = [&](uint32_t n) -> std::string {
      for (size_t i = 0; i < noms.size(); ++i)
        if (noms[i] == n) return "h" + std::to_string(i + 1);
      return n == 0 ? "new" : "?";
    };
    std::string s;
    for (uint32_t n : numeros) s += "del " + nom(n) + ";";
    for (const TypeModifJours& m : modifs) s += nom(m.Numero) + "=" + Jours(m.Contenu.DateDebut, m.Contenu.DateFin) + ";";
    return s;
  }
};

TypeDomaine Semaines(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int s : semaines) d.AjouterSemaine(s);
  return d;
}

}  // namespace

TEST_F(PeriodesFeriees, MergeListsTouchingAndOverlappingPeriodsInDateOrder) {
  struct Cas {
    const char* nom;
    std::vector<std::pair<int, int>> existants;
    int debut, fin;
    std::vector<int> fusionnes;  // indexes of the periods merged
    const char* periode;
  };
  const Cas cas[] = {
      {"touche apres", {{13, 15}}, 10, 12, {0}, "10-15"},
      {"un jour libre entre", {{13, 15}}, 10, 11, {}, "10-11"},
      {"touche avant", {{5, 9}}, 10, 12, {0}, "5-12"},
      {"chevauche et couvre", {{20, 22}, {3, 4}, {8, 11}, {13, 14}}, 10, 12, {2, 3}, "8-14"},
      {"contient", {{1, 30}}, 10, 12, {0}, "1-30"},
      {"deux cotes", {{14, 16}, {2, 9}}, 10, 13, {1, 0}, "2-16"},
  };
  for (const Cas& c : cas) {
    feries->Vider();
    std::vector<uint32_t> noms;
    for (auto [d, f] : c.existants) noms.push_back(Ferie(d, f));
    // The 99 shows that the function clears the list: it would remain if results were only
    // appended.
    std::vector<uint32_t> numeros{99};
    TypeJourFerie periode;
    // Periods merge when no free day separates them: 10-12 and 13-15 give 10-15, while 10-11
    // leaves the 12th free and stays alone. With 14-16 stored before 2-9, adding 10-13 lists the
    // second, then the first, and gives 2-16.
    FusionnerJoursFeries(racine.get(), numeros, periode, Sept(c.debut), Sept(c.fin));
    std::vector<uint32_t> attendus;
    for (int i : c.fusionnes) attendus.push_back(noms[static_cast<size_t>(i)]);
    EXPECT_EQ(numeros, attendus) << c.nom;
    EXPECT_EQ(Jours(periode.DateDebut, periode.DateFin), c.periode) << c.nom;
  }
}

TEST_F(PeriodesFeriees, RemovalOfAPeriodCutsEachHolidayByItsCase) {
  struct Cas {
    const char* nom;
    int debut, fin;
    const char* attendu;
  };
  // h1 = 1-10, h2 = 12-14, h3 = 20-25
  const Cas cas[] = {
      {"au milieu", 5, 6, "h1=1-4;new=7-10;"},
      {"dedans", 11, 15, "del h2;"},
      {"exactement", 12, 14, "del h2;"},
      {"debut avant, fin dedans", 13, 22, "h2=12-12;h3=23-25;"},
      {"fin apres", 8, 12, "h1=1-7;h2=13-14;"},
      {"rien", 16, 18, ""},
      {"tout", 1, 30, "del h1;del h2;del h3;"},
  };
  for (const Cas& c : cas) {
    feries->Vider();
    const std::vector<uint32_t> noms{Ferie(1, 10), Ferie(12, 14), Ferie(20, 25)};
    // Both outputs start with false content, a wrong number here and two blank changes below,
    // which would show in the text if kept.
    std::vector<uint32_t> numeros{99};
    TypeListeModifsJours modifs(2);
    // Both bounds of the range are removed days. Taking 5-6 out of 1-10 leaves two pieces: h1
    // keeps its number for 1-4, and 7-10 becomes a new period. Taking out 13-22 leaves h2 its 12th
    // only and makes h3 begin on the 23rd.
    ModifsSuppressionPeriode(racine.get(), numeros, modifs, Sept(c.debut), Sept(c.fin));
    EXPECT_EQ(Texte(modifs, numeros, noms), c.attendu) << c.nom;
  }
}

TEST_F(PeriodesFeriees, KeepingOnlyTheDaysOfARangeClipsToIt) {
  struct Cas {
    const char* nom;
    int debut, fin;
    const char* attendu;
  };
  // h1 = 1-10, h2 = 12-14, h3 = 20-25
  const Cas cas[] = {
      // A holiday past the end keeps the end day; one across the range keeps both ends of it.
      {"coupe a la fin", 1, 22, "h3=20-22;"},
      {"coupe des deux cotes", 5, 8, "del h2;del h3;h1=5-8;"},
      {"coupe au debut", 9, 30, "h1=9-10;"},
      {"deja dedans", 1, 25, ""},
      {"tout dehors", 15, 19, "del h1;del h2;del h3;"},
      {"une seule journee", 13, 13, "del h1;del h3;h2=13-13;"},
  };
  for (const Cas& c : cas) {
    feries->Vider();
    const std::vector<uint32_t> noms{Ferie(1, 10), Ferie(12, 14), Ferie(20, 25)};
    std::vector<uint32_t> numeros;
    TypeListeModifsJours modifs;
    // Only holidays that change are listed: with 9-30, h1 is clipped to 9-10 while h2 and h3,
    // wholly inside, do not appear.
    ModifsSuppressionHorsDates(racine.get(), numeros, modifs, Sept(c.debut), Sept(c.fin));
    EXPECT_EQ(Texte(modifs, numeros, noms), c.attendu) << c.nom;
  }
}

TEST_F(PeriodesFeriees, WeeksInWhichADayIsAHoliday) {
  const TDateTime rentree = Sept(1);
  // Wednesday of week 3 is 17 September; the holiday 16-18 covers it only.
  EXPECT_EQ(DomaineJoursFeries(racine.get(), KC_Mercredi, Semaines({1, 2, 3, 4}), rentree), TypeDomaine{});
  Ferie(16, 18);
  EXPECT_EQ(DomaineJoursFeries(racine.get(), KC_Mercredi, Semaines({1, 2, 3, 4}), rentree), Semaines({3}));
  // The Monday of week 3 is the 15th, the day before this holiday begins. In the next check week 3
  // is not asked for, so its holiday must not be reported.
  EXPECT_EQ(DomaineJoursFeries(racine.get(), KC_Lundi, Semaines({1, 2, 3, 4}), rentree), TypeDomaine{});
  EXPECT_EQ(DomaineJoursFeries(racine.get(), KC_Mercredi, Semaines({1, 2, 4}), rentree), TypeDomaine{});
  EXPECT_EQ(DomaineJoursFeries(racine.get(), KC_Mercredi, TypeDomaine{}, rentree), TypeDomaine{});
  // The first and last day of a holiday count; holidays are walked in step with the weeks.
  Ferie(1, 1);
  Ferie(22, 29);
  // The Mondays are the 1st, 8th, 15th, 22nd and 29th: the one-day holiday gives week 1, and 22-29
  // gives weeks 4 and 5 by its two end days.
  EXPECT_EQ(DomaineJoursFeries(racine.get(), KC_Lundi, Semaines({1, 2, 3, 4, 5}), rentree), Semaines({1, 4, 5}));
}

TEST_F(PeriodesFeriees, WorkingDaysThatAreHolidays) {
  const TDateTime rentree = Sept(1);
  const TDateTime fin = EncodeDate(2026, 8, 31);
  EXPECT_EQ(NombreJoursFeriesOuvres(racine.get(), Semaines({1, 2}), fin, rentree), 0);
  // Saturday 13 and Sunday 14 are not worked (Monday to Friday).
  Ferie(11, 16);
  struct Cas {
    TypeDomaine semaines;
    TDateTime dateFin;
    int attendu;
  };
  const Cas cas[] = {
      {Semaines({2, 3}), fin, 4},      // 11, 12, 15, 16
      {Semaines({2}), fin, 2},         // 11, 12
      {Semaines({3}), fin, 2},         // 15, 16
      {Semaines({1}), fin, 0},
      {TypeDomaine{}, fin, 0},
      {Semaines({2, 3}), Sept(10), 0},  // starts after the end date
  };
  for (const Cas& c : cas)
    EXPECT_EQ(NombreJoursFeriesOuvres(racine.get(), c.semaines, c.dateFin, rentree), c.attendu)
        << c.semaines.NombreSemaines();
  // Overlapping stored periods count a day twice, but never beyond 5 days a week.
  Ferie(8, 12);
  // In week 2, 8-12 gives 5 days and 11-16 gives 2 more (11 and 12): 7, brought down to 5.
  EXPECT_EQ(NombreJoursFeriesOuvres(racine.get(), Semaines({2}), fin, rentree), 5);
}

}  // namespace essai_periodes_feriees
