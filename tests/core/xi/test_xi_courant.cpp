/*
 * Exercises the record cursor of a TXi table: its window (a copy of the current record), its
 * current number and the status left in StatutXiCourant. The Curseur fixture builds a table of
 * three records, and the tests move the cursor by key, rank or number, then change the table
 * underneath it. Status 1 is seen on an exact key, 2 on a record whose key differs from the one
 * sought, and 0 when no record is current.
 */
#include "core/xi/XiClientServeur.h"

#include <gtest/gtest.h>

#include <thread>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_xi_courant {

using namespace kc;

namespace tcour {

struct TLigne {
  uint32_t Code = 0;
  std::string Libelle;
  bool Visible = false;
};
// Boost.Describe sees just the fields listed here, so a field added to the struct must be added to
// this list too.
BOOST_DESCRIBE_STRUCT(TLigne, (), (Code, Libelle, Visible))

struct Curseur : ::testing::Test {
  // Member initialisers run in declaration order: t must stay ahead of idx and c, which are
  // obtained from it.
  TXi<TLigne>* t = new TXi<TLigne>();
  TIndexComparaison<TLigne>* idx = t->DeclarerIndex(true, {"Code"});
  TGestionCourant<TLigne>* c = t->Courant();
  void SetUp() override {
    // Codes 10, 20 and 30 become articles 1, 2 and 3, with labels "l10", "l20" and "l30"; the
    // tests rely on these numbers.
    for (uint32_t code : {10u, 20u, 30u}) t->Creer(TLigne{code, "l" + std::to_string(code)});
  }
  void TearDown() override { t->Free(); }
};

TEST_F(Curseur, ChercherCleAbsente) {
  // 15 lies between 10 and 20, so the search settles on the next key up: rank 2, article 2.
  c->Fenetre().Code = 15;
  EXPECT_EQ(c->Chercher(idx), 2);
  EXPECT_EQ(c->NumeroCourant(), 2u);
  EXPECT_EQ(StatutXiCourant, 2);
  EXPECT_EQ(c->Fenetre().Code, 20u);
  c->Fenetre().Code = 30;
  c->Chercher(idx);
  EXPECT_EQ(StatutXiCourant, 1);
  // 99 is beyond the last key: the result is 4, one past the three ranks, and the window is
  // emptied.
  c->Fenetre().Code = 99;
  EXPECT_EQ(c->Chercher(idx), 4);
  EXPECT_EQ(c->NumeroCourant(), 0u);
  EXPECT_EQ(StatutXiCourant, 0);
  EXPECT_EQ(c->Fenetre().Code, 0u);
}

TEST_F(Curseur, AvancerEtReculer) {
  EXPECT_TRUE(c->AccederAuDernier(idx));
  EXPECT_EQ(c->NumeroCourant(), 3u);
  EXPECT_FALSE(c->Avancer(idx));
  EXPECT_EQ(c->NumeroCourant(), 0u);
  EXPECT_EQ(c->Fenetre().Libelle, "");
  EXPECT_EQ(StatutXiCourant, 0);
  // Running off the end left no current record, so the cursor is placed again by number before
  // going back.
  EXPECT_TRUE(c->Acceder(2));
  EXPECT_TRUE(c->Reculer(idx));
  EXPECT_EQ(c->NumeroCourant(), 1u);
  EXPECT_FALSE(c->Reculer(idx));
  EXPECT_EQ(c->NumeroCourant(), 0u);
}

TEST_F(Curseur, ReculerDepuisUnArticleHorsIndex) {
  // The filtered index holds articles 1 and 4; from article 2 (not in it)
  // Reculer goes to its last rank.
  TLigne l{1, "x", true};
  // This record becomes article 4; article 1 then keeps its Code 10 but turns visible, which gives
  // the filtered index two entries.
  t->Creer(l);
  l = TLigne{10, "l10", true};
  t->Remplacer(1, &l);
  auto* visibles = t->DeclarerIndex(false, {"Code"}, "Visible");
  ASSERT_EQ(visibles->NbArticles(), 2);
  ASSERT_TRUE(c->Acceder(2));
  EXPECT_TRUE(c->Reculer(visibles));
  EXPECT_EQ(c->NumeroCourant(), 1u);  // Code 10 sorts after Code 1
  EXPECT_EQ(StatutXiCourant, 2);      // its key differs from the window's
}

TEST_F(Curseur, ModificationEtSuppressionSuiviesParLaFenetre) {
  ASSERT_TRUE(c->Acceder(2));
  TLigne autre{25, "modifiee"};
  EXPECT_TRUE(t->Remplacer(2, &autre));
  EXPECT_EQ(c->Fenetre().Libelle, "modifiee");
  EXPECT_EQ(c->IndexCourant(), nullptr);
  t->Supprimer(2);
  EXPECT_EQ(c->NumeroCourant(), 0u);
  EXPECT_EQ(c->Fenetre().Code, 0u);
  EXPECT_EQ(StatutXiCourant, 0);
}

TEST_F(Curseur, SauverRestaurer) {
  EXPECT_FALSE(c->Restaurer());
  c->Acceder(1);
  // Changes the window alone, not the table, so Restaurer brings back "l10" and not this text.
  c->Fenetre().Libelle = "changée dans la fenêtre";
  c->Sauver();
  c->AccederParRang(idx, 3);
  EXPECT_EQ(c->NumeroCourant(), 3u);
  EXPECT_TRUE(c->Restaurer());
  EXPECT_EQ(c->NumeroCourant(), 1u);
  EXPECT_EQ(c->Fenetre().Libelle, "l10");  // the stored record
}

TEST_F(Curseur, CreerEtAccederEtAnnulation) {
  c->Fenetre() = TLigne{40, "nouvelle"};
  uint32_t n = c->CreerEtAcceder();
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(c->NumeroCourant(), 4u);
  EXPECT_EQ(StatutXiCourant, 1);
  // Code 10 already belongs to article 1, and the index on Code refuses a second one.
  c->Fenetre().Code = 10;
  EXPECT_EQ(c->CreerEtAcceder(), 0u);  // duplicate
  EXPECT_EQ(StatutXiCourant, kStatutInsertionRefusee);
  // A rollback reloads the window from the table.
  t->DebuterTransaction();
  c->Acceder(1);
  TLigne l{11, "tx"};
  t->Remplacer(1, &l);
  EXPECT_EQ(c->Fenetre().Code, 11u);
  t->AnnulerTransaction();
  EXPECT_EQ(c->Fenetre().Code, 10u);
  t->Vider();
  EXPECT_EQ(c->NumeroCourant(), 0u);
}

TEST(XiCourant, StatutParThread) {
  StatutXiCourant = 2;
  int32_t autre = -99;
  // The new thread starts from its own 0, and its 7 does not reach the main thread's 2. The join
  // comes before autre is read, which avoids a data race.
  std::thread th([&] { autre = StatutXiCourant; StatutXiCourant = 7; });
  th.join();
  EXPECT_EQ(autre, 0);
  EXPECT_EQ(StatutXiCourant, 2);
}

}  // namespace tcour

}  // namespace essai_core_xi_xi_courant
