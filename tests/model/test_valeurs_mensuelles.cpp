/*
 * Checks a table of thirteen monthly values, indexed from 1, that is filled from a set of weeks,
 * the Monday of week 1 and the day of the course. Each week adds its value to the month in which
 * that day falls, and sums and additions are limited by a filter with one bit per month.
 */
#include "model/ValeursMensuelles.h"

#include <gtest/gtest.h>

#include "core/base/Exception.h"

namespace essai_valeurs_mensuelles {

using namespace kc;

namespace {

TypeDomaine Semaines(int debut, int fin) {
  TypeDomaine d;
  for (int s = debut; s <= fin; ++s) d.AjouterSemaine(s);
  return d;
}

// Month m is bit m, so bit 0 stays unused: Mois({2, 13}) gives 0x2004.
constexpr TypeDomaineMensuel Mois(std::initializer_list<int> mois) {
  TypeDomaineMensuel d = 0;
  for (int m : mois) d = static_cast<TypeDomaineMensuel>(d | (1u << m));
  return d;
}

}  // namespace

TEST(ValeursMensuelles, WholeYearFilterIsMonthsOneToThirteen) {
  EXPECT_EQ(cDomaineMensuelComplet, Mois({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  TFixedArrayOfValeurMensuelle t;
  for (int m = 1; m <= 13; ++m) EXPECT_EQ(t.GetValeurMensuelle(m), 0);
  EXPECT_THROW(t.GetValeurMensuelle(0), ERangeError);
  EXPECT_THROW(t.SetValeurMensuelle(14, 1), ERangeError);
}

TEST(ValeursMensuelles, WeeksFallInTheMonthOfTheirDay) {
  // Monday 1 September: a Wednesday course is on 3 September in week 1,
  // 1 October in week 5.
  const TDateTime lundi = EncodeDate(2025, 9, 1);
  struct Cas {
    int semaine;
    int jourKC;
    int mois;
  };
  // Day 1 is Monday. Week 5 starts on 29 September, so its Monday counts in month 1 and its
  // Wednesday in month 2. Week 18's Wednesday is 31 December, month 4, and week 19's is 7 January,
  // month 5.
  const Cas cas[] = {
      {1, 3, 1}, {4, 3, 1}, {5, 3, 2}, {5, 1, 1}, {18, 3, 4}, {19, 3, 5}, {52, 3, 12}, {52, 7, 12},
  };
  for (const Cas& c : cas) {
    TFixedArrayOfValeurMensuelleKC t;
    t.RemplirKC(90, Semaines(c.semaine, c.semaine), false, c.jourKC, lundi);
    for (int m = 1; m <= 13; ++m)
      EXPECT_EQ(t.GetValeurMensuelle(m), m == c.mois ? 90 : 0) << "semaine " << c.semaine << " mois " << m;
  }
}

TEST(ValeursMensuelles, FiftyTwoWeeksReachMonthThirteen) {
  // Week 1 starts Monday 29 September: week 52 ends in September again.
  TFixedArrayOfValeurMensuelle t;
  // Day 0 is the Monday here, whereas RemplirKC counts from 1. September comes round again a year
  // later, and those weeks must go to month 13, not back to month 1.
  t.Remplir(1, Semaines(1, 55), 0, EncodeDate(2025, 9, 29));
  EXPECT_EQ(t.GetValeurMensuelle(1), 1);   // 29 September
  EXPECT_EQ(t.GetValeurMensuelle(13), 3);  // 7, 14 and 21 September 2026
  // Weeks 53 to 55 are not counted.
  EXPECT_EQ(t.Cumuler(cDomaineMensuelComplet), 52);
}

TEST(ValeursMensuelles, CumulOverTheWholeYearIsWeeksTimesValue) {
  // The sets hold 52, 7, 13 and 0 weeks, so the sums are 3900, 525, 975 and 0.
  const TypeDomaine domaines[] = {Semaines(1, 52), Semaines(3, 9), Semaines(40, 52), TypeDomaine{}};
  for (TypeDomaine d : domaines) {
    TFixedArrayOfValeurMensuelleKC t;
    t.RemplirKC(75, d, false, 5, EncodeDate(2025, 9, 1));
    EXPECT_EQ(t.Cumuler(cDomaineMensuelComplet), 75 * d.NombreSemaines());
  }
}

TEST(ValeursMensuelles, UnplacedCourseLeavesZeros) {
  TFixedArrayOfValeurMensuelleKC t;
  // A value set beforehand shows that filling clears the table even when the course is unplaced.
  t.SetValeurMensuelle(3, 12);
  t.RemplirKC(60, Semaines(1, 52), true, 2, EncodeDate(2025, 9, 1));
  EXPECT_EQ(t, TFixedArrayOfValeurMensuelle{});
}

TEST(ValeursMensuelles, AddAndCumulFollowTheFilter) {
  TFixedArrayOfValeurMensuelle a, b;
  for (int m = 1; m <= 13; ++m) {
    // Distinct scales show what was added: month 2 becomes 2 + 200 = 202, while month 3, outside
    // the filter, stays 3.
    a.SetValeurMensuelle(m, m);
    b.SetValeurMensuelle(m, 100 * m);
  }
  TFixedArrayOfValeurMensuelle avant;
  avant.Copier(a);
  a.Ajouter(b, 0);
  EXPECT_EQ(a, avant);
  EXPECT_EQ(a.Cumuler(0), 0);
  a.Ajouter(b, Mois({2, 13}));
  EXPECT_EQ(a.GetValeurMensuelle(2), 202);
  EXPECT_EQ(a.GetValeurMensuelle(13), 1313);
  EXPECT_EQ(a.GetValeurMensuelle(3), 3);
  EXPECT_EQ(a.Cumuler(Mois({1, 2})), 203);
  // Bit 0 and bits above 13 are no month.
  EXPECT_EQ(a.Cumuler(static_cast<TypeDomaineMensuel>(Mois({1}) | 1u | 0xC000u)), 1);
  a.Vider();
  EXPECT_EQ(a.Cumuler(cDomaineMensuelComplet), 0);
}

}  // namespace essai_valeurs_mensuelles
