// The apprenticeship-centre checks of one teacher, computed from their
// inputs alone: quotas brought up to date, weekly realised T2, overtime,
// the cyclic and weekly T1 checks, annual and monthly additional hours.
#include "webservice/ResultatControleCFA.h"

#include <gtest/gtest.h>

#include "core/xi/Xi.h"

namespace essai_controle_cfa {

using namespace kc;

TypeFixedArrayOfValeurHebdomadaire Chaque(int32_t valeur, int de = 1, int a = 52) {
  TypeFixedArrayOfValeurHebdomadaire t;
  for (int w = de; w <= a; ++w) t.SetValeur(w, valeur);
  return t;
}

std::vector<int> Semaines(const TypeDomaine& d) {
  std::vector<int> r;
  for (int w = 1; w <= 52; ++w)
    if (d.Contient(w)) r.push_back(w);
  return r;
}

std::vector<int> DeA(int de, int a) {
  std::vector<int> r;
  for (int w = de; w <= a; ++w) r.push_back(w);
  return r;
}

// A teacher of 1000 minutes of service, quotas T1 600, T2 300, T3 100, a
// weekly quota of 40 minutes, thresholds large enough to stay out of the way.
TypeEntreesControleCFA Entrees() {
  TypeEntreesControleCFA e;
  e.Professeur.Genre = TypeGenreRessource::Professeur;
  e.Professeur.QuotiteService = 1000;
  e.Professeur.QuotiteT1 = 600;
  e.Professeur.QuotiteT2 = 300;
  e.Professeur.QuotiteT3 = 100;
  e.SeuilHSS = 1000;
  e.MaxHSS = 180;
  e.SeuilHSA = 100000;
  e.CycleT1 = 3;
  e.QuotitesHebdomadaires = Chaque(40);
  e.T2DepuisT1 = [](int32_t t1) { return t1 / 2; };
  return e;
}

TEST(ControleCFA, QuotasKeptWithoutA1NorA2AndBroughtUpToDateOtherwise) {
  struct Cas {
    int32_t a1Semaine1, a2Semaine1;
    int32_t t1, t2, t3;
  };
  const Cas cas[] = {
      {0, 0, 600, 300, 100},
      // 1000 of service, 100 of A1: MulDiv(600, 900, 1000) = 540, T2 from the status.
      {100, 0, 540, 270, 90},
      {60, 40, 540, 270, 90},
      // More A1 than the service: the quotas of T1 and T3 stop at 0.
      {1500, 0, 0, -150, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.a1Semaine1);
    TypeEntreesControleCFA e = Entrees();
    e.A1.SetValeur(1, c.a1Semaine1);
    e.A2.SetValeur(1, c.a2Semaine1);
    TResultatControleCFA r;
    r.Calculer(e);
    EXPECT_EQ(r.QuotiteT1Actualisee, c.t1);
    EXPECT_EQ(r.QuotiteT2Actualisee, c.t2);
    EXPECT_EQ(r.QuotiteT3Actualisee, c.t3);
    EXPECT_EQ(r.QuotiteAjustee, 1000 - c.a1Semaine1 + c.a2Semaine1);
  }
}

TEST(ControleCFA, CycleChecksWholeWindowsOnly) {
  TypeEntreesControleCFA e = Entrees();
  e.CycleT1 = 4;
  e.Professeur.QuotiteT1MaxCycle = 100;
  e.T1 = Chaque(30);
  TResultatControleCFA r;
  r.Calculer(e);
  // 4 x 30 = 120 > 100 from weeks 1 to 49; windows from 50 are cut by week 52.
  EXPECT_EQ(Semaines(r.FDomaineDepassementT1Cycle), DeA(1, 49));
  EXPECT_EQ(r.ValT1Hebdomadaires(DomainePlein), 52 * 30);

  // At the maximum exactly: nothing.
  e.Professeur.QuotiteT1MaxCycle = 120;
  r.Calculer(e);
  EXPECT_TRUE(r.FDomaineDepassementT1Cycle.EstVide());
}

TEST(ControleCFA, WeeklyCheckOnWeightedT1) {
  TypeEntreesControleCFA e = Entrees();
  e.Professeur.QuotiteT1MaxHebdo = 50;
  e.T1 = Chaque(60);  // unweighted: not looked at
  e.T1P.SetValeur(3, 51);
  e.T1P.SetValeur(4, 50);
  e.T1P.SetValeur(9, 90);
  TResultatControleCFA r;
  r.Calculer(e);
  EXPECT_EQ(Semaines(r.FDomaineDepassementT1Hebdo), (std::vector<int>{3, 9}));
}

// Week by week: realised T2, gap, totals and overtime.
TEST(ControleCFA, WeeksTable) {
  struct Cas {
    const char* nom;
    int32_t t1, t2, t3, a1, a2, quota, theorique, seuil, max;
    int32_t realise, ecart, total1, total2, hss;
  };
  const Cas cas[] = {
      // Under the threshold: the quota less S and A2.
      {"sous le seuil", 10, 5, 3, 2, 4, 40, 6, 1000, 180, 40 - 15 - 4, 21 - 6, 21 + 15, 21 + 15 + 4, 0},
      // The quota does not cover S: realised 0, never negative.
      {"quota dépassé", 30, 0, 10, 5, 0, 40, 0, 1000, 180, 0, 0, 45, 45, 0},
      // Over the threshold: realised 0, overtime of the excess.
      {"heures sup", 50, 10, 0, 0, 7, 40, 5, 40, 180, 0, -5, 50, 57, 10},
      // Overtime capped by MaxHSS.
      {"plafond", 300, 0, 0, 0, 0, 40, 0, 100, 60, 0, 0, 300, 300, 60},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeEntreesControleCFA e = Entrees();
    e.T1.SetValeur(7, c.t1);
    e.T2.SetValeur(7, c.t2);
    e.T3.SetValeur(7, c.t3);
    e.A1.SetValeur(7, c.a1);
    e.A2.SetValeur(7, c.a2);
    e.QuotitesHebdomadaires = Chaque(c.quota);
    e.T2Theorique.SetValeur(7, c.theorique);
    e.SeuilHSS = c.seuil;
    e.MaxHSS = c.max;
    TResultatControleCFA r;
    r.Calculer(e);
    EXPECT_EQ(r.T2RealiseHebdomadaires.GetValeur(7), c.realise);
    EXPECT_EQ(r.EcartT2Hebdomadaires.GetValeur(7), c.ecart);
    EXPECT_EQ(r.TempDispoHebdomadaires.GetValeur(7), c.ecart);
    EXPECT_EQ(r.Total1Hebdomadaires.GetValeur(7), c.total1);
    EXPECT_EQ(r.Total2Hebdomadaires.GetValeur(7), c.total2);
    EXPECT_EQ(r.HSSHebdomadaires.GetValeur(7), c.hss);
    EXPECT_EQ(r.ValT2TheoriqueHebdomadaires(DomainePlein), c.theorique);
  }
}

TEST(ControleCFA, AnnualOvertimeAndAdditionalHoursWithoutMonthlyQuota) {
  TypeEntreesControleCFA e = Entrees();
  e.QuotitesHebdomadaires = Chaque(0);
  e.SeuilHSS = 100;
  e.MaxHSS = 30;
  e.SeuilHSA = 500;
  e.T1 = Chaque(120, 1, 10);     // 1200, overtime 20 in each of weeks 1..10
  e.T2Theorique = Chaque(10, 1, 10);  // 100
  e.T3.SetValeur(20, 50);
  TResultatControleCFA r;
  r.Calculer(e);
  EXPECT_EQ(r.HSSHebdomadaires.Cumuler(DomainePlein), 200);
  // X = 1200 + 100 + 50 + 0 = 1350; HSA = 1350 - 200 - 500 = 650;
  // HCA = 1350 - 200 - 650 - (1000 - 0) < 0: 0.
  EXPECT_EQ(r.HSAAnnuel, 650);
  EXPECT_EQ(r.HCAAnnuel, 0);
  EXPECT_EQ(r.T1DisponibleAnnuel, 600 - 1200);
  EXPECT_EQ(r.T3DisponibleAnnuel, 100 - 50);
  EXPECT_EQ(r.T2AnnuelTheorique, 100);
  EXPECT_EQ(r.T3AnnuelPourHS, 50);

  e.SeuilHSA = 0;
  r.Calculer(e);
  EXPECT_EQ(r.HSAAnnuel, 1150);
  e.SeuilHSA = 1150;
  r.Calculer(e);
  // HSA 0, HCA = 1350 - 200 - 0 - 1000 = 150.
  EXPECT_EQ(r.HSAAnnuel, 0);
  EXPECT_EQ(r.HCAAnnuel, 150);
}

TEST(ControleCFA, MonthlyQuotaLeavesWeeklyOvertimeEmpty) {
  TypeEntreesControleCFA e = Entrees();
  e.Professeur.QuotiteMensuelle = 100;
  e.SeuilHSS = 10;
  e.T1 = Chaque(500);
  e.MensuelT1.SetValeurMensuelle(1, 80);
  e.MensuelT2Theorique.SetValeurMensuelle(1, 30);
  e.MensuelT3.SetValeurMensuelle(1, -50);  // counted as 0
  e.MensuelA1.SetValeurMensuelle(2, 40);
  e.MensuelA2.SetValeurMensuelle(13, 150);
  TResultatControleCFA r;
  r.Calculer(e);
  EXPECT_EQ(r.HSSHebdomadaires.Cumuler(DomainePlein), 0);
  EXPECT_EQ(r.HSAAnnuel, 0);
  EXPECT_EQ(r.HCAMensuels->GetValeurMensuelle(1), 10);
  EXPECT_EQ(r.HCAMensuels->GetValeurMensuelle(2), 0);
  EXPECT_EQ(r.HCAMensuels->GetValeurMensuelle(13), 50);
  EXPECT_EQ(r.HCAAnnuel, 60);
}

TEST(ControleCFA, MissingWeeklyQuotaRaisesOnlyWhenAWeekNeedsIt) {
  TypeEntreesControleCFA e = Entrees();
  e.QuotitesHebdomadaires.reset();
  TResultatControleCFA r;
  EXPECT_THROW(r.Calculer(e), EExceptionArticleInexistant);
  // Every week over the threshold: no quota needed.
  e.SeuilHSS = 10;
  e.T1 = Chaque(20);
  EXPECT_NO_THROW(r.Calculer(e));
}

TEST(ControleCFA, EachComputationStartsFromZero) {
  TypeEntreesControleCFA e = Entrees();
  e.Professeur.QuotiteT1MaxHebdo = 5;
  e.T1 = Chaque(30);
  e.T1P = Chaque(30);
  TResultatControleCFA r;
  r.Calculer(e);
  ASSERT_FALSE(r.FDomaineDepassementT1Hebdo.EstVide());
  r.Reinitialiser();
  EXPECT_TRUE(r.FDomaineDepassementT1Hebdo.EstVide());
  EXPECT_EQ(r.ValT1Hebdomadaires(DomainePlein), 0);
  EXPECT_EQ(r.ValT2RealiseHebdomadaires(DomainePlein), 0);
  EXPECT_EQ(r.QuotiteT1Actualisee, 0);
}

}  // namespace essai_controle_cfa
