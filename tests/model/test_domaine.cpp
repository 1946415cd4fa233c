/*
 * Tests the week set TypeDomaine, stored as one bit per week in a 64-bit value, and the calendar
 * functions that turn weeks into dates and text. Weeks 1 to 52 are the meaningful ones, but bits
 * outside them can be stored. Much of the file pins down which operations mask those extra bits
 * and which work on the raw value, so comparisons on FValeur and comparisons with == are not
 * interchangeable here. The date tests pass the first day of week 1 explicitly, and results are
 * counted from it.
 */
#include "model/Domaine.h"

#include <gtest/gtest.h>

#include "core/InitialisationCore.h"
#include "core/stream/BinaryFormatter.h"
#include "model/InitialisationModel.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_domaine {

using namespace kc;

namespace {

// Takes single weeks, not a first and a last one. Weeks are added one by one because
// AjouterSemaine keeps bits such as 0 and 53, which the tests need to have in the value.
TypeDomaine Semaines(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int w : semaines) d.AjouterSemaine(w);
  return d;
}

// Reads the whole stream from its start and moves its position, so a caller must set the position
// back before reading again.
std::vector<uint8_t> Octets(TMemoryStream& flux) {
  std::vector<uint8_t> o(static_cast<size_t>(flux.GetSize()));
  flux.SetPosition(0);
  flux.Read(o.data(), static_cast<int32_t>(o.size()));
  return o;
}

}  // namespace

TEST(Domaine, StoredBitsSurviveStorageButNotOperators) {
  TypeDomaine d = Semaines({0, 2, 3, 4, 7, 52, 53});
  TypeDomaine sans = Semaines({2, 3, 4, 7, 52});
  EXPECT_EQ(d.ToString(), "[2..4,7,52]");
  EXPECT_EQ(d.NombreSemaines(), 5);
  // Weeks 0 and 53 are left out of the runs, and 53 doesn't lengthen the run of week 52.
  TDomaineDynArray runs = d.EnIntervalles();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].ToString(), "[2..4]");
  EXPECT_EQ(runs[1].ToString(), "[7]");
  EXPECT_EQ(runs[2].ToString(), "[52]");
  // Equality masks both sides, so the sets are equal although their raw values differ by bits 0
  // and 53.
  EXPECT_TRUE(d == sans);
  EXPECT_NE(d.FValeur, sans.FValeur);
  // The stored form keeps bits 0 and 53.
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f{Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux)};
    TMethodesDomaine_::Serialiser(d, f.get());
  }
  // The bytes go lowest first. 0x9D is bits 0, 2, 3, 4 and 7; 0x30 in the seventh byte, which
  // starts at bit 48, is bits 52 and 53.
  EXPECT_EQ(Octets(flux), (std::vector<uint8_t>{0x9D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x00}));
  flux.SetPosition(0);
  TPossede<TBinaryFormatter> f{Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux)};
  EXPECT_EQ(TMethodesDomaine_::Deserialiser(f.get()).FValeur, d.FValeur);
  // Through the field traits too (8 raw bytes).
  flux.SetPosition(0);
  TypeDomaine lu;
  SerialiserDomaine(1, lu, *f);
  EXPECT_EQ(lu.FValeur, d.FValeur);
}

TEST(Domaine, TextOfTheMaskedValue) {
  struct Cas {
    std::initializer_list<int> semaines;
    const char* texte;
  } cas[] = {
      {{}, "[]"},
      {{1, 2, 3, 5}, "[1..3,5]"},
      {{4, 5}, "[4..5]"},
      {{52}, "[52]"},
      {{52, 53}, "[52]"},  // the stored bit 53 used to swallow the last run
      {{51, 52, 53, 54}, "[51..52]"},
      {{0}, "[]"},
  };
  for (const auto& c : cas) EXPECT_EQ(Semaines(c.semaines).ToString(), c.texte);
  TypeDomaine tout;
  tout.AjouterIntervalle(1, 52);
  EXPECT_EQ(tout.ToString(), "[1..52]");
}

TEST(Domaine, OperatorsMaskSingleWeekOperationsDoNot) {
  // Each operand carries one bit outside 1 to 52, and none of the three results may keep it.
  TypeDomaine a = Semaines({1, 2, 53}), b = Semaines({2, 3, 0});
  EXPECT_EQ((a + b).FValeur, Semaines({1, 2, 3}).FValeur);
  EXPECT_EQ((a - b).FValeur, Semaines({1}).FValeur);
  EXPECT_EQ((a * b).FValeur, Semaines({2}).FValeur);
  // EstVide looks at the raw value, so a lone bit 0 or 53 makes the set non-empty, while == with
  // the empty set still holds because it masks.
  EXPECT_FALSE(Semaines({53}).EstVide());
  EXPECT_FALSE(Semaines({0}).EstVide());
  EXPECT_TRUE(Semaines({0}) == DomaineVide);
  EXPECT_TRUE(Semaines({55}).Contient(55));
  // Bit 55 is the last one accepted. Adding week 56 does nothing, and the value stays 0.
  EXPECT_FALSE(Semaines({56}).Contient(56));
  EXPECT_EQ(Semaines({56}).FValeur, 0u);
  TypeDomaine c = Semaines({5});
  // An interval whose end comes before its start adds nothing.
  c.AjouterIntervalle(10, 5);
  EXPECT_EQ(c.FValeur, Semaines({5}).FValeur);
  c.AjouterIntervalle(50, 60);
  EXPECT_EQ(c.ToString(), "[5,50..52]");
  EXPECT_EQ(c.PremiereSemaine(), 5);
  EXPECT_EQ(c.DerniereSemaine(), 52);
  EXPECT_EQ(c.SemaineDeRang(1), 5);
  // Ranks start at 1. The set holds 5, 50, 51 and 52, so rank 4 is 52 and rank 5, past the end,
  // gives 0.
  EXPECT_EQ(c.SemaineDeRang(4), 52);
  EXPECT_EQ(c.SemaineDeRang(5), 0);
  EXPECT_EQ(Semaines({54}).SemaineDeRang(1), 54);  // the scan reaches bit 55
  EXPECT_EQ(DomaineVide.PremiereSemaine(), 0);
  EXPECT_TRUE(Semaines({1, 2}).EstDisjoint(Semaines({3, 53})));
  int debut, fin;
  bool seul;
  // Gives the first run through the output arguments; seul tells whether it is the only one. For
  // 3, 4, 9 the run stops at 4 and week 9 makes seul false.
  Semaines({3, 4, 5}).PremierIntervalle(debut, fin, seul);
  EXPECT_EQ(debut, 3);
  EXPECT_EQ(fin, 5);
  EXPECT_TRUE(seul);
  Semaines({3, 4, 9}).PremierIntervalle(debut, fin, seul);
  EXPECT_EQ(fin, 4);
  EXPECT_FALSE(seul);
  EXPECT_TRUE(DomaineVide.EnIntervalles().empty());
}

TEST(Domaine, ComparisonsAndValueMethods) {
  EXPECT_EQ(ComparerDomaines(Semaines({1, 53}), Semaines({1})), 0);
  // The order is that of the masked number, not of the week count: bit 52 outweighs bits 1 to 3
  // together.
  EXPECT_EQ(ComparerDomaines(Semaines({52}), Semaines({1, 2, 3})), 1);
  // The last argument gives the direction: 1 is ascending and 0 reverses the result.
  EXPECT_EQ(TMethodesDomaine_::Comparer(Semaines({1}), Semaines({2}), 1), -1);
  EXPECT_EQ(TMethodesDomaine_::Comparer(Semaines({1}), Semaines({2}), 0), 1);
  // Raw values: the eighth byte makes a value negative.
  EXPECT_EQ(TMethodesDomaine_::Comparer(TypeDomaine(0x8000000000000000ull), Semaines({1}), 1), -1);
  EXPECT_EQ(Semaines({1, 2}).FValeur, 6u);
  EXPECT_TRUE(TMethodesDomaine_::EstValeurNulle(Semaines({53})));
  InitialiserUnitesCore();
  InitialiserUnitesModel();
  // The type is looked up by name after both initialisations, and must be the very object that
  // DeclarerMetaInfo returns, not an equal copy.
  Intf<IMetaInfo> m = TSingletonMetaInfo::GetMetaInfoParNom("TypeDomaine");
  ASSERT_TRUE(m);
  EXPECT_EQ(m.get(), TMethodesDomaine_::DeclarerMetaInfo().get());
}

TEST(Domaine, MonthsFirstWeeksThresholdAndDates) {
  TDateTime premier = EncodeDate(2025, 9, 1);
  // Week 1 in September (rank 1), week 18 in December (rank 4), week 19 in
  // January next year (rank 5).
  EXPECT_EQ(Semaines({1, 18, 19}).MoisCouverts(premier), (1u << 1) | (1u << 4) | (1u << 5));
  EXPECT_EQ(TMethodesDomaine::PremieresSemaines(Semaines({2, 5, 9, 11}), 2).FValeur, Semaines({2, 5}).FValeur);
  // Asking for more weeks than the set holds gives the whole set.
  EXPECT_EQ(TMethodesDomaine::PremieresSemaines(Semaines({2}), 5).FValeur, Semaines({2}).FValeur);
  std::vector<int32_t> valeurs(52, 0);
  valeurs[2] = 5;   // week 3
  valeurs[3] = 10;  // week 4, outside the domain
  // The list is indexed by week minus one. Week 3 has 5, above the threshold 4; week 1 has 0; week
  // 4 has 10 but isn't in the set given.
  EXPECT_EQ(TMethodesIntegerParSemaine::DomaineDepassantSeuil(valeurs, 4, Semaines({1, 3})).FValeur, Semaines({3}).FValeur);
  TDateTime d10 = EncodeDate(2025, 11, 10), d20 = EncodeDate(2025, 9, 20);
  TypeDomaine a = TMethodesDomaine::CreerDepuisDates(d10, d20, premier);
  // 20 September is 19 days after the first day, in week 19 / 7 + 1 = 3; 10 November is 70 days
  // after, in week 11. The dates may come in either order, but one before the first day gives an
  // empty set.
  EXPECT_EQ(a.ToString(), "[3..11]");
  EXPECT_EQ(TMethodesDomaine::CreerDepuisDates(d20, d10, premier).FValeur, a.FValeur);
  EXPECT_TRUE(TMethodesDomaine::CreerDepuisDates(EncodeDate(2025, 8, 1), d10, premier).EstVide());
  // The text names the first and last weeks and hides the gaps. With true the calendar number is
  // used: week 3 starts on 15 September 2025, in ISO week 38.
  EXPECT_EQ(TMethodesDomaine::ToStrSemaineDomaine(Semaines({3, 5, 7}), false, premier), "semaine 3 - 7");
  EXPECT_EQ(TMethodesDomaine::ToStrSemaineDomaine(Semaines({3}), true, premier), "semaine 38");
}

TEST(Domaine, DateRangeTexts) {
  TDateTime premier = EncodeDate(2025, 9, 1);
  // These bounds are wide enough to leave the table's dates uncut; the last check narrows them to
  // show the cut.
  TDateTime max = EncodeDate(2100, 1, 1), min;
  struct Cas {
    TypeDomaine d;
    int jourDebut, jourFin;
    const char* format;
    const char* texte;
  } cas[] = {
      {Semaines({2, 3}), 0, 4, "duau dd mmmm yyyy", "du 08 au 19 septembre 2025"},
      {Semaines({2, 12}), 0, 4, "duau dd mmmm yyyy", "du 08 septembre au 21 novembre 2025"},
      {Semaines({2, 20}), 0, 4, "duau dd mmmm yyyy", "du 08 septembre 2025 au 16 janvier 2026"},
      {Semaines({2}), 1, 1, "duau dd mmmm yyyy", "le 09 septembre 2025"},
      {Semaines({2, 3}), 0, 4, "entrele dd mm yyyy", "entre le 08/09/2025 et le 19/09/2025"},
      {Semaines({2, 3}), 0, 4, "tiret dd mmmm", "08 septembre - 19 septembre"},
      {Semaines({2, 20}), 0, 4, "au dd mm fyy", "08/09/25 au 16/01/26"},
      {DomaineVide, 0, 4, "duau dd mmmm yyyy", "?"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TMethodesDomaine::ToStrDomaineEnDates(c.d, c.jourDebut, c.format, c.jourFin, max, min, premier), c.texte)
        << c.format;
  // Bounded by the dates given.
  EXPECT_EQ(TMethodesDomaine::ToStrDomaineEnDates(Semaines({2, 3}), 0, "duau dd mmmm yyyy", 4, EncodeDate(2025, 9, 12),
                                                  EncodeDate(2025, 9, 10), premier),
            "du 10 au 12 septembre 2025");
}

TEST(Calendrier, IsoWeeksOfEveryWeekAcrossTheNewYear) {
  struct Cas {
    TDateTime premier;
    // The two years differ at the turn: week 18 starts on 29 December 2025, already ISO week 1,
    // but on 31 December 2020, in ISO week 53.
    std::vector<int> attendu;  // date.isocalendar() of each week's first day
  } cas[] = {
      {EncodeDate(2025, 9, 1), {36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 1,
                                2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35}},
      {EncodeDate(2020, 9, 3), {36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53,
                                1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34}},
  };
  for (const auto& c : cas)
    for (int w = 1; w <= 52; ++w) {
      EXPECT_EQ(TMethodesCalendrier::NumeroSemaineEnChaine(w, true, c.premier), std::to_string(c.attendu[w - 1])) << w;
      // With false the number is the week's own rank, whatever the first day.
      EXPECT_EQ(TMethodesCalendrier::NumeroSemaineEnChaine(w, false, c.premier), std::to_string(w));
    }
}

TEST(Calendrier, WeeksDaysAndNearestMonday) {
  TDateTime premier = EncodeDate(2025, 9, 3);  // a Wednesday
  int s, j;
  // The day before the first one is day 6 of week 0: the division rounds down, so -1 day is one
  // week back plus 6 days. In the same way 14 days before gives week -1.
  TMethodesCalendrier::DateEnSemaineEtJour(EncodeDate(2025, 9, 2), premier, s, j);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(j, 6);
  // 17 September is 14 days after the first day, hence week 3, day 0. The 0.75 of a day must not
  // move it.
  TMethodesCalendrier::DateEnSemaineEtJour(TDateTime(EncodeDate(2025, 9, 17).Valeur() + 0.75), premier, s, j);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(j, 0);
  EXPECT_EQ(TMethodesCalendrier::NumeroSemaine(EncodeDate(2025, 8, 20), premier), -1);
  // Thursday 4 September 2025: 3 days earlier; Friday: 3 days later; with a time part.
  EXPECT_EQ(TMethodesCalendrier::LundiLePlusProche(TDateTime(EncodeDate(2025, 9, 4).Valeur() + 0.5)), EncodeDate(2025, 9, 1));
  EXPECT_EQ(TMethodesCalendrier::LundiLePlusProche(EncodeDate(2025, 9, 5)), EncodeDate(2025, 9, 8));
  EXPECT_EQ(TMethodesCalendrier::LundiLePlusProche(EncodeDate(2025, 9, 8)), EncodeDate(2025, 9, 8));
  // Day names are numbered from 1 for Sunday, unlike the days counted from 0 given by
  // DateEnSemaineEtJour.
  EXPECT_EQ(TMethodesCalendrier::NomJourToStr(1, true), "dimanche");
  EXPECT_EQ(TMethodesCalendrier::NomJourToStr(2, true), "lundi");
  EXPECT_EQ(TMethodesCalendrier::NomJourToStr(7, true), "samedi");
}

}  // namespace essai_model_domaine
