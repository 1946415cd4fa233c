#include "core/xi/CollectionTransactionnelle.h"

#include <gtest/gtest.h>

using namespace kc;

namespace {

std::vector<uint32_t> V(std::initializer_list<uint32_t> v) { return v; }

TEST(CollectionTransactionnelle, InsertionSuppressionAnnulee) {
  TListe_Transactionnelle<uint32_t> l;
  l.Add(1);
  l.Add(2);
  l.InitTrans();
  l.Insert(1, 5);
  l.Delete(1);
  l.Delete(0);
  l.MovePos(0, 0);
  l.Add(7);
  l.Add(8);
  l.MovePos(2, 0);
  l.Set(1, 9);
  EXPECT_EQ(l.Items(), V({8, 9, 7}));
  l.Rollback();
  EXPECT_EQ(l.Items(), V({1, 2}));
  EXPECT_FALSE(l.EnTransaction());  // the journal is gone with the only level
}

TEST(CollectionTransactionnelle, ValidationInterneAnnulationExterne) {
  TEnsemble_Transactionnel e;
  e.Add(10);
  e.InitTrans();
  e.Add(5);
  e.InitTrans();
  e.Add(7);
  e.Remove(10);
  e.Commit();
  EXPECT_EQ(e.NbTransactions(), 1);
  EXPECT_EQ(e.Items(), V({5, 7}));
  e.Rollback();
  EXPECT_EQ(e.Items(), V({10}));
  EXPECT_FALSE(e.EnTransaction());
}

TEST(CollectionTransactionnelle, ClearPuisInsertPuisAnnulation) {
  TListe_Transactionnelle<uint32_t> l;
  for (uint32_t i = 1; i <= 30; ++i) l.Add(i);  // beyond the first capacity of 20
  l.InitTrans();
  l.Delete(0);
  l.Clear();
  EXPECT_EQ(l.NbBackups(), 1);
  l.Insert(0, 99);
  l.Clear();  // a second Clear in the level releases the array
  l.Add(42);
  l.Rollback();
  ASSERT_EQ(l.Count(), 30);
  EXPECT_EQ(l.GetVal(0), 1u);
  EXPECT_EQ(l.GetVal(29), 30u);
}

TEST(CollectionTransactionnelle, SauvegardeReprisParLeNiveauEnglobant) {
  TListe_Transactionnelle<uint32_t> l;
  l.Add(1);
  l.InitTrans();
  l.Add(2);
  l.InitTrans();
  l.Add(3);
  l.Clear();  // inner backup of {1, 2, 3}
  l.Add(4);
  l.Commit();  // the outer level takes the backup over
  l.Add(5);    // not journaled: the level has a backup
  EXPECT_EQ(l.Items(), V({4, 5}));
  l.Rollback();
  EXPECT_EQ(l.Items(), V({1}));
  // Both levels with a backup: the inner one is released at its commit.
  l.InitTrans();
  l.Clear();
  l.Add(6);
  l.InitTrans();
  l.Clear();
  l.Add(7);
  l.Commit();
  l.Rollback();
  EXPECT_EQ(l.Items(), V({1}));
}

TEST(CollectionTransactionnelle, ModeBatch) {
  TListe_Transactionnelle<uint32_t> l;
  for (uint32_t i = 1; i <= 6; ++i) l.Add(i);
  l.InitTrans();
  std::vector<int32_t> pos{1, 3, 4};
  l.DeclarerModeBatch(pos);
  auto message = [](auto f) {
    try {
      f();
    } catch (const EModeBatchInterdit& e) {
      return e.Message();
    }
    return std::string();
  };
  EXPECT_EQ(message([&] { l.Add(9); }), "Opération interdite en mode batch suppression");
  EXPECT_EQ(message([&] { l.GetVal(0); }), "Opération interdite en mode batch suppression");
  EXPECT_EQ(message([&] { l.DeclarerModeBatch(pos); }), "modes batch imbriqués");
  l.SortirModeBatch();
  EXPECT_EQ(l.Items(), V({1, 3, 6}));
  l.Rollback();
  EXPECT_EQ(l.Items(), V({1, 2, 3, 4, 5, 6}));
}

TEST(CollectionTransactionnelle, Ensemble) {
  TEnsemble_Transactionnel e;
  EXPECT_TRUE(e.Add(4000000000u));
  EXPECT_TRUE(e.Add(3));
  EXPECT_FALSE(e.Add(3));
  EXPECT_EQ(e.Find(3), 0);
  EXPECT_EQ(e.Find(4000000000u), 1);
  EXPECT_EQ(e.Find(5), -3);
  EXPECT_TRUE(e.Remove(3));
  EXPECT_FALSE(e.Remove(3));
}

}  // namespace
