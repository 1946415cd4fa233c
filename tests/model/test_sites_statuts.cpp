/*
 * Exercises the tables of sites and of teacher statuses: the tests create rows through the table,
 * then read back defaults, permissions and figures derived from the stored columns. A row is
 * prepared by InitialiserArticle, adjusted in its fields and passed to Creer, which returns the
 * number used in later calls, 0 meaning none. The status tests share a fixture whose table is
 * built afresh for each test and released in TearDown, so rows and protections do not carry over.
 */
#include "model/SitesStatuts.h"

#include <gtest/gtest.h>

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_sites_statuts {

using namespace kc;

namespace {

TEST(Sites, DefautEtSiteParDefaut) {
  auto* t = new TXiSite();
  TypeSite s;
  // Set before the call, so the check below shows that InitialiserArticle overwrites fields that
  // were already filled.
  s.EstParDefaut = true;
  t->InitialiserArticle(s);
  EXPECT_EQ(static_cast<uint32_t>(s.Couleur), 0xFF00000Fu);
  EXPECT_FALSE(s.EstParDefaut);
  s.Nom = "Campus nord";
  uint32_t nord = t->Creer(s);
  EXPECT_EQ(t->GetSiteParDefaut(TypeGenreRessource::Salle), 0u);
  s.Nom = "Campus sud";
  s.EstParDefaut = true;
  uint32_t sud = t->Creer(s);
  // Rooms and teachers get the default site, while a group gets 0 even though a default exists.
  EXPECT_EQ(t->GetSiteParDefaut(TypeGenreRessource::Salle), sud);
  EXPECT_EQ(t->GetSiteParDefaut(TypeGenreRessource::Professeur), sud);
  EXPECT_EQ(t->GetSiteParDefaut(TypeGenreRessource::Groupe), 0u);
  EXPECT_FALSE(t->PeutSupprimerArticle(sud));
  EXPECT_TRUE(t->PeutSupprimerArticle(nord));
  EXPECT_TRUE(t->PeutModifierArticle(sud));
  EXPECT_FALSE(t->EstSiteParDefaut(99));
  EXPECT_EQ(t->GetNom(nord), "Campus nord");
  EXPECT_EQ(t->GetNom(99), "");
  t->Free();
}

struct Statuts : ::testing::Test {
  TXiStatutProfesseur* t = new TXiStatutProfesseur();
  void TearDown() override { t->Free(); }
  uint32_t Creer(const std::string& nom, int32_t quotite, int32_t t1, int32_t t3, int32_t forfait) {
    TypeStatutProfesseur s;
    t->InitialiserArticle(s);
    s.Nom = nom;
    s.Quotite = quotite;
    s.T1 = t1;
    s.T3 = t3;
    s.T2Forfait = forfait;
    return t->Creer(s);
  }
};

TEST_F(Statuts, DefautsEtProtection) {
  TypeStatutProfesseur s;
  t->InitialiserArticle(s);
  EXPECT_EQ(s.QuotiteHebdomadaire, 2100);
  TypeDomaine semaines;
  semaines.AjouterIntervalle(1, 41);
  EXPECT_EQ(s.DomaineApplication, semaines);
  EXPECT_EQ(s.DomaineApplication.NombreSemaines(), 41);
  uint32_t a = Creer("Certifié", 1000, 400, 100, 0);
  uint32_t b = Creer("Agrégé", 800, 400, 0, 0);
  t->ProtegerStatut(a);
  EXPECT_FALSE(t->PeutModifierArticle(a));
  EXPECT_FALSE(t->PeutSupprimerArticle(a));
  EXPECT_TRUE(t->PeutSupprimerArticle(b));
  // Emptying the table must drop the protection too, otherwise a recreated row could inherit it
  // through a reused number.
  t->Vider();
  a = Creer("Certifié", 1000, 400, 100, 0);
  EXPECT_TRUE(t->PeutModifierArticle(a));
  EXPECT_TRUE(t->PeutSupprimerArticle(a));
  EXPECT_EQ(t->GetStatutParDefaut(), 0u);
  TypeStatutProfesseur d = *t->Donnees(a);
  d.Defaut = true;
  t->Modifier(a, d);
  EXPECT_EQ(t->GetStatutParDefaut(), a);
}

TEST_F(Statuts, RatiosEtArrondis) {
  uint32_t s = Creer("Certifié", 1000, 400, 100, 0);
  uint32_t sansT1 = Creer("Vacataire", 500, 0, 0, 0);
  // The ratio is (Quotite - T1 - T3) / T1, here (1000 - 400 - 100) / 400 = 1.25; a T1 of 0 gives 0
  // instead of a division.
  EXPECT_DOUBLE_EQ(t->GetRatioT2T1(s), 1.25);
  EXPECT_EQ(t->GetT2(s), 500);
  EXPECT_EQ(t->GetRatioT2T1(sansT1), 0.0);
  EXPECT_EQ(t->GetRatioT2T1(0), 0.0);
  EXPECT_THROW(t->GetRatioT2T1(99), EExceptionArticleInexistant);
  EXPECT_THROW(t->GetT2(99), EExceptionArticleInexistant);
  // 1.25 × t1: halves go to the even neighbour.
  const struct {
    int32_t t1, t2;
  } cas[] = {{2, 2}, {6, 8}, {4, 5}, {1, 1}, {3, 4}, {-2, -2}};
  // With the ratio 1.25, 2 gives 2.5 and so 2, 6 gives 7.5 and so 8, and -2 gives -2.5 and so -2.
  for (const auto& c : cas) EXPECT_EQ(t->GetT2DepuisT1(s, c.t1), c.t2) << c.t1;

  // Extreme values from a peer: 32-bit arithmetic that wraps, no overflow
  // trap (UBSan).
  uint32_t extreme = Creer("Extrême", INT32_MAX, 1, -10, 0);
  EXPECT_EQ(t->GetT2(extreme), INT32_MIN + 8);  // INT32_MAX - 1 + 10 wraps
  EXPECT_DOUBLE_EQ(t->GetRatioT2T1(extreme), INT32_MIN + 8.0);
  // Ratio 2^30 times 2^31 - 1: 2^61 - 2^30, whose low 32 bits are -2^30.
  uint32_t grand = Creer("Grand", (1 << 30) + 1, 1, 0, 0);
  EXPECT_EQ(t->GetT2DepuisT1(grand, INT32_MAX), -(1 << 30));
}

TEST_F(Statuts, StatutLePlusProche) {
  uint32_t zero = Creer("Zéro", 400, 400, 0, 0);    // ratio 0
  uint32_t a = Creer("A", 1000, 400, 100, 0);       // 1.25 -> 12500
  uint32_t b = Creer("B", 1300, 400, 0, 0);         // 2.25 -> 22500
  uint32_t c = Creer("C", 1300, 400, 0, 0 + 0);     // 22500 as well, higher number
  (void)c;
  EXPECT_NE(zero, 0u);
  EXPECT_EQ(t->GetStatutLePlusProche(12500), a);
  // Distances are taken on the ratio times 10000: 13000 is 500 from A and 9500 from B.
  EXPECT_EQ(t->GetStatutLePlusProche(13000), a);
  EXPECT_EQ(t->GetStatutLePlusProche(17500), a);  // a tie keeps the lower number
  EXPECT_EQ(t->GetStatutLePlusProche(22500), b);
  EXPECT_EQ(t->GetStatutLePlusProche(0), 0u);     // even with a ratio of 0
  EXPECT_EQ(t->GetStatutLePlusProche(-5), 0u);
}

}  // namespace

}  // namespace essai_model_sites_statuts
