#include "core/xi/CollectionTransactionnelle.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_collection_transactionnelle {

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

namespace {

// An element whose copy throws once a budget of copies is spent.
struct Fragile {
  static inline int copiesPermises = -1;  // -1: no limit
  uint32_t v = 0;
  Fragile() = default;
  Fragile(uint32_t x) : v(x) {}
  Fragile(const Fragile& o) : v(o.v) { Copier(); }
  Fragile& operator=(const Fragile& o) {
    Copier();
    v = o.v;
    return *this;
  }
  bool operator==(const Fragile& o) const { return v == o.v; }
  static void Copier() {
    if (copiesPermises == 0) throw std::runtime_error("copie refusée");
    if (copiesPermises > 0) --copiesPermises;
  }
};

std::vector<uint32_t> Valeurs(const TListe_Transactionnelle<Fragile>& l) {
  Fragile::copiesPermises = -1;
  std::vector<uint32_t> v;
  for (const Fragile& f : l) v.push_back(f.v);
  return v;
}

// Each scenario changes a list of 1..25 inside one level (or two, the inner
// one committed); the rollback then fails at every possible copy in turn.
struct Scenario {
  const char* nom;
  std::function<void(TListe_Transactionnelle<Fragile>&)> changer;
};

}  // namespace

TEST(CollectionTransactionnelle, RollbackIsWholeOrLeavesEverythingAsItWas) {
  const std::vector<Scenario> scenarios = {
      {"journaled changes",
       [](auto& l) {
         l.Insert(3, 100);
         l.Delete(0);
         l.MovePos(5, 1);
         l.Set(2, 200);
         for (uint32_t i = 0; i < 10; ++i) l.Add(300 + i);  // grows past 31 slots
       }},
      {"changes then a backup",
       [](auto& l) {
         l.Delete(4);
         l.Set(0, 7);
         l.Clear();
         l.Add(1);
       }},
      {"inner level committed",
       [](auto& l) {
         l.Add(50);
         l.InitTrans();
         l.Delete(1);
         l.Clear();
         l.Add(60);
         l.Commit();
         l.Add(70);
       }},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.nom);
    TListe_Transactionnelle<Fragile> l;
    for (uint32_t i = 1; i <= 25; ++i) l.Add(i);
    const std::vector<uint32_t> depart = Valeurs(l);
    l.InitTrans();
    s.changer(l);
    const std::vector<uint32_t> avant = Valeurs(l);
    const int32_t niveaux = l.NbTransactions(), sauvegardes = l.NbBackups();
    bool fait = false;
    int echecs = 0;
    for (int budget = 0; budget < 1000 && !fait; ++budget) {
      Fragile::copiesPermises = budget;
      try {
        l.Rollback();
        fait = true;
      } catch (const std::runtime_error&) {
        ++echecs;
        EXPECT_EQ(Valeurs(l), avant) << "budget " << budget;
        EXPECT_EQ(l.NbTransactions(), niveaux);
        EXPECT_EQ(l.NbBackups(), sauvegardes);
      }
    }
    Fragile::copiesPermises = -1;
    ASSERT_TRUE(fait);
    EXPECT_GT(echecs, 0);  // the rollback did copy elements, so it did fail first
    EXPECT_EQ(Valeurs(l), depart);
    EXPECT_FALSE(l.EnTransaction());
  }
}

TEST(CollectionTransactionnelle, AChangeThatThrowsChangesAndJournalsNothing) {
  TListe_Transactionnelle<Fragile> l;
  for (uint32_t i = 1; i <= 20; ++i) l.Add(i);  // full: the next insertion grows the array
  l.InitTrans();
  l.Set(0, 9);
  const std::vector<uint32_t> avant = Valeurs(l);
  const std::vector<std::function<void()>> changements = {
      [&] { l.Insert(0, 5); }, [&] { l.Delete(3); }, [&] { l.MovePos(0, 19); }, [&] { l.Set(4, 8); }};
  for (size_t i = 0; i < changements.size(); ++i) {
    for (int budget = 0; budget < 3; ++budget) {
      Fragile::copiesPermises = budget;
      EXPECT_THROW(changements[i](), std::runtime_error) << i << " " << budget;
      EXPECT_EQ(Valeurs(l), avant) << i;
    }
  }
  Fragile::copiesPermises = -1;
  l.Rollback();  // only the Set was journaled
  std::vector<uint32_t> attendu;
  for (uint32_t i = 1; i <= 20; ++i) attendu.push_back(i);
  EXPECT_EQ(Valeurs(l), attendu);
}

TEST(CollectionTransactionnelle, GrowthRule) {
  TListe_Transactionnelle<uint32_t> l;
  std::vector<int32_t> capacites;
  for (uint32_t i = 0; i < 80; ++i) {
    l.Add(i);
    if (capacites.empty() || capacites.back() != l.Capacite()) capacites.push_back(l.Capacite());
  }
  EXPECT_EQ(capacites, (std::vector<int32_t>{20, 31, 47, 71, 107}));
}

// A set emptied after a bulk use gives its storage back outside a
// transaction (a small one keeps it); inside one, the storage is the level's
// backup and a rollback brings the elements back.
TEST(CollectionTransactionnelle, ClearEtLibererRendLeStockage) {
  TEnsemble_Transactionnel e;
  for (uint32_t i = 1; i <= 1000; ++i) e.Add(i);
  ASSERT_GE(e.Capacite(), 1000);
  e.ClearEtLiberer(64);
  EXPECT_EQ(e.Count(), 0);
  EXPECT_EQ(e.Capacite(), 0);
  e.Add(3);
  EXPECT_EQ(e.Items(), V({3}));

  TEnsemble_Transactionnel petit;
  for (uint32_t i = 1; i <= 10; ++i) petit.Add(i);
  const int32_t capacite = petit.Capacite();
  petit.ClearEtLiberer(64);
  EXPECT_EQ(petit.Count(), 0);
  EXPECT_EQ(petit.Capacite(), capacite);

  TEnsemble_Transactionnel t;
  for (uint32_t i = 1; i <= 1000; ++i) t.Add(i);
  t.InitTrans();
  t.ClearEtLiberer(64);
  EXPECT_EQ(t.Count(), 0);
  t.Rollback();
  EXPECT_EQ(t.Count(), 1000);
  EXPECT_EQ(t.Items().back(), 1000u);
}

// Room reserved keeps the elements and journals nothing: adding up to it
// makes no other storage, and a level's rollback (journaled operations or a
// whole-array backup taken by a Clear) brings back the elements of its start.
TEST(CollectionTransactionnelle, ReserverGardeLesElementsEtLesAnnulations) {
  TEnsemble_Transactionnel e;
  for (uint32_t i = 1; i <= 25; ++i) e.Add(i * 2);
  e.Reserver(10);  // below the count: nothing
  EXPECT_EQ(e.Capacite(), 31);
  e.InitTrans();
  e.Reserver(500);
  EXPECT_EQ(e.Capacite(), 500);
  const uint32_t* stockage = e.Donnees();
  for (uint32_t i = 1; i <= 400; ++i) e.Add(i * 2 + 1);
  EXPECT_EQ(e.Donnees(), stockage);
  EXPECT_EQ(e.Count(), 425);
  EXPECT_TRUE(e.Contains(3) && e.Contains(50) && !e.Contains(52));
  e.Rollback();
  std::vector<uint32_t> attendu;
  for (uint32_t i = 1; i <= 25; ++i) attendu.push_back(i * 2);
  EXPECT_EQ(e.Items(), attendu);

  e.InitTrans();
  e.Clear();  // the array becomes the level's backup
  e.Reserver(100);
  for (uint32_t i = 1; i <= 60; ++i) e.Add(i);
  EXPECT_EQ(e.Count(), 60);
  e.Rollback();
  EXPECT_EQ(e.Items(), attendu);
}

}  // namespace essai_core_xi_collection_transactionnelle
