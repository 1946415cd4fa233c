// The three ordered association tables of the placement engine: key and
// value orders, AddTo, the value of a missing key, iterators that walk the
// state they were made on, Clear.
#include <gtest/gtest.h>

#include <vector>

#include "placement/MappingsMoteur.h"
#include "tests/model/DomainesEssai.h"

using namespace kc;

// Own namespace: the test units are compiled in batches, and these helpers
// hide the like-named ones of other units.
namespace essai_mappings_moteur {
namespace {

using essai_domaines::Semaines;

// Walks an iterator to its end and copies what it gives, so the result no longer depends on the
// table. The iterator is taken by value: callers pass a temporary or move a stored one in, and a
// moved one should not be used afterwards.
template <class It>
auto Tout(It it) {
  std::vector<std::decay_t<decltype(it.GetCurrent())>> r;
  while (it.MoveNext()) r.push_back(it.GetCurrent());
  return r;
}

using Paires = std::vector<TypeDeuxIntegers>;

std::vector<int32_t> Elements(const TypeListeInteger& l) { return l.Items(); }

}  // namespace

// x decides first and y only between equal x, both signed: {0, 5} precedes {1, -9}, which precedes
// {1, -5}. The second check ties the comparison to equality: it gives 0 exactly when the two pairs
// are equal.
TEST(DeuxIntegers, OrdreParXPuisY) {
  struct {
    TypeDeuxIntegers a, b;
    int attendu;
  } cas[] = {
      {{0, 5}, {1, -9}, -1}, {{1, -9}, {1, -5}, -1}, {{1, -5}, {1, -9}, 1},
      {{1, 2}, {1, 2}, 0},   {{-1, 9}, {0, 0}, -1},  {{2, 0}, {1, 100}, 1},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(TComparaisonDeuxIntegers_{}(c.a, c.b), c.attendu);
    EXPECT_EQ(c.a == c.b, c.attendu == 0);
  }
}

TEST(MappingDeuxIntegersListe, ClesHorsOrdreParcourues) {
  TMappingDeuxIntegersListeInteger m;
  m.Init(false);
  m.SetValue({1, -5}, TypeListeInteger{});
  m.SetValue({0, -3}, TypeListeInteger{});
  m.SetValue({1, -9}, TypeListeInteger{});
  // The first argument of Keys asks for the order by value, the second for the reverse direction.
  // Keys were set out of order, so the expected lists come from the sorting and not from the
  // insertion.
  EXPECT_EQ(Tout(m.Keys(false, false)), (Paires{{0, -3}, {1, -9}, {1, -5}}));
  EXPECT_EQ(Tout(m.Keys(false, true)), (Paires{{1, -5}, {1, -9}, {0, -3}}));
}

// AddTo creates the list when the key is missing and otherwise appends to it, keeping duplicates.
// The flag given to Init must not change the content, only whether an order by value is available.
TEST(MappingDeuxIntegersListe, AddToSurCleAbsentePuisPresente) {
  for (bool inverse : {false, true}) {
    TMappingDeuxIntegersListeInteger m;
    m.Init(inverse);
    m.AddTo(TypeDeuxIntegers{2, 1}, 10);
    EXPECT_EQ(Elements(m.GetValue({2, 1})), (std::vector<int32_t>{10})) << inverse;
    m.AddTo(TypeDeuxIntegers{2, 1}, 11);
    m.AddTo(TypeDeuxIntegers{0, 0}, 5);
    m.AddTo(TypeDeuxIntegers{2, 1}, 10);
    EXPECT_EQ(m.Count(), 2) << inverse;
    EXPECT_EQ(Elements(m.GetValue({2, 1})), (std::vector<int32_t>{10, 11, 10})) << inverse;
    EXPECT_EQ(Elements(m.GetValue({0, 0})), (std::vector<int32_t>{5})) << inverse;
    EXPECT_EQ(Tout(m.Keys()), (Paires{{0, 0}, {2, 1}})) << inverse;
    // By value the shorter list comes first; without the value order, by key.
    for (int32_t e : {6, 7, 8}) m.AddTo(TypeDeuxIntegers{0, 0}, e);
    EXPECT_EQ(Elements(m.GetValue({0, 0})), (std::vector<int32_t>{5, 6, 7, 8})) << inverse;
    // Key {0, 0} now has four elements against three for {2, 1}, so by value {2, 1} leads. With
    // Init(false) the same request falls back to the order by key.
    EXPECT_EQ(Tout(m.Keys(true, false)), inverse ? (Paires{{2, 1}, {0, 0}}) : (Paires{{0, 0}, {2, 1}}));
  }
}

TEST(MappingDeuxIntegersListe, OrdreDesListes) {
  TMappingDeuxIntegersListeInteger m;
  m.Init(true);
  m.SetValue({1, 0}, TypeListeInteger{4, 4});
  m.SetValue({2, 0}, TypeListeInteger{9});
  m.SetValue({3, 0}, TypeListeInteger{4, 3});
  m.SetValue({4, 0}, TypeListeInteger{});
  m.SetValue({5, 0}, TypeListeInteger{4, 3});  // equal lists: by key
  // Lists compare by length first and then element by element: the empty one, {9}, {4, 3} twice,
  // then {4, 4}. {9} precedes {4, 3} because it is shorter. Keys 3 and 5 hold equal lists and are
  // ranked by key.
  EXPECT_EQ(Tout(m.Keys(true, false)), (Paires{{4, 0}, {2, 0}, {3, 0}, {5, 0}, {1, 0}}));
  // AddTo moves the key in the value order.
  m.AddTo(TypeDeuxIntegers{2, 0}, 0);
  m.AddTo(TypeDeuxIntegers{2, 0}, 0);
  // Key 2 now holds {9, 0, 0}, the only list of three, and so goes from second to last place.
  EXPECT_EQ(Tout(m.Keys(true, false)), (Paires{{4, 0}, {3, 0}, {5, 0}, {1, 0}, {2, 0}}));
  // The reverse walk mirrors the whole order, ties included: key 5 now comes before key 3.
  EXPECT_EQ(Tout(m.Keys(true, true)), (Paires{{2, 0}, {1, 0}, {5, 0}, {3, 0}, {4, 0}}));
}

// A missing key reads as the neutral value of the table: an empty domain, an empty list or 0. As 0
// can also be a stored value, HasKey is what tells the two apart.
TEST(MappingsMoteur, ValeurDUneCleAbsente) {
  TMappingCardinalDomaine d;
  d.Init(true);
  d.SetValue(3, Semaines({1}));
  EXPECT_TRUE(d.GetValue(4).EstVide());
  TMappingDeuxIntegersListeInteger l;
  l.Init(false);
  l.AddTo(TypeDeuxIntegers{0, 0}, 1);
  EXPECT_EQ(l.GetValue({0, 1}).Count(), 0);
  TMappingCardinalCardinal c;
  c.Init(true);
  c.SetValue(1, 7);
  EXPECT_EQ(c.GetValue(2), 0u);
  // Reading adds no key.
  EXPECT_EQ(d.Count(), 1);
  EXPECT_EQ(l.Count(), 1);
  EXPECT_EQ(c.Count(), 1);
  EXPECT_FALSE(d.HasKey(4));
  EXPECT_FALSE(l.HasKey({0, 1}));
  EXPECT_FALSE(c.HasKey(2));
}

// Domains are not ranked by their content here. The order by value gives the most recently set key
// first, so setting 5, 1, 9, 3 yields 3, 9, 1, 5.
TEST(MappingCardinalDomaine, ParValeurEnOrdreInverseDInsertion) {
  TMappingCardinalDomaine m;
  m.Init(true);
  const uint32_t cles[] = {5, 1, 9, 3};
  for (uint32_t k : cles) m.SetValue(k, Semaines({static_cast<int>(k)}));
  EXPECT_EQ(Tout(m.Keys(true, false)), (std::vector<uint32_t>{3, 9, 1, 5}));
  EXPECT_EQ(Tout(m.Keys(true, true)), (std::vector<uint32_t>{5, 1, 9, 3}));
  EXPECT_EQ(Tout(m.Keys(false, false)), (std::vector<uint32_t>{1, 3, 5, 9}));
  EXPECT_EQ(m.GetValue(9), Semaines({9}));
  // A replaced value moves its key to the front, like a new one.
  m.SetValue(1, Semaines({20}));
  EXPECT_EQ(Tout(m.Keys(true, false)), (std::vector<uint32_t>{1, 3, 9, 5}));
  EXPECT_EQ(m.GetValue(1), Semaines({20}));
}

// Keys and values are compared as unsigned numbers. Read as signed, 0xFFFFFFF0 would be -16 and
// come before key 2, and 0x80000000 would be the smallest value instead of the largest.
TEST(MappingCardinalCardinal, ClesEtValeursNonSignees) {
  TMappingCardinalCardinal m;
  m.Init(true);
  m.SetValue(0xFFFFFFF0u, 1);
  m.SetValue(2, 0x80000000u);
  m.SetValue(7, 3);
  EXPECT_EQ(Tout(m.Keys()), (std::vector<uint32_t>{2, 7, 0xFFFFFFF0u}));
  EXPECT_EQ(Tout(m.Keys(true, false)), (std::vector<uint32_t>{0xFFFFFFF0u, 7, 2}));
  EXPECT_EQ(Tout(m.Values(true, false)), (std::vector<uint32_t>{1, 3, 0x80000000u}));
}

// An iterator keeps walking the table as it was when the iterator was made, so the table can be
// changed during a walk.
TEST(MappingsMoteur, IterateurSurLEtatDeSaCreation) {
  TMappingCardinalCardinal m;
  m.Init(true);
  m.SetValue(5, 50);
  m.SetValue(1, 10);
  auto cles = m.Keys(false, false);
  auto valeurs = m.Values(true, true);
  // Changes after the iterators were made: a new key, a replaced value, and
  // enough entries to grow every array.
  m.SetValue(3, 30);
  m.SetValue(5, 5);
  for (uint32_t k = 100; k < 130; ++k) m.SetValue(k, k);
  // Key 3 is absent from the old walk, and the values below still show 50 for key 5, although the
  // table itself now gives 5.
  EXPECT_EQ(Tout(std::move(cles)), (std::vector<uint32_t>{1, 5}));
  EXPECT_EQ(Tout(std::move(valeurs)), (std::vector<uint32_t>{50, 10}));
  EXPECT_EQ(m.GetValue(5), 5u);
  // The keys 1, 3 and 5 plus the 30 from 100 to 129; setting 5 again added none.
  EXPECT_EQ(m.Count(), 33);

  TMappingDeuxIntegersListeInteger l;
  l.Init(false);
  l.AddTo(TypeDeuxIntegers{1, 1}, 1);
  auto listes = l.Values(false, false);
  l.AddTo(TypeDeuxIntegers{1, 1}, 2);  // in place: the iterator keeps the old list
  l.AddTo(TypeDeuxIntegers{0, 0}, 3);
  const auto vues = Tout(std::move(listes));
  ASSERT_EQ(vues.size(), 1u);
  EXPECT_EQ(Elements(vues[0]), (std::vector<int32_t>{1}));
  EXPECT_EQ(Elements(l.GetValue({1, 1})), (std::vector<int32_t>{1, 2}));
}

TEST(MappingsMoteur, CopieIndependante) {
  TMappingCardinalDomaine m;
  m.Init(false);
  m.SetValue(1, Semaines({1}));
  // The copy replaces one value and gains one key; neither may show in the original.
  TMappingCardinalDomaine copie = m;
  copie.SetValue(1, Semaines({2}));
  copie.SetValue(2, Semaines({3}));
  EXPECT_EQ(m.GetValue(1), Semaines({1}));
  EXPECT_FALSE(m.HasKey(2));
  EXPECT_EQ(copie.GetValue(1), Semaines({2}));
}

TEST(MappingsMoteur, ParcoursVide) {
  TMappingDeuxIntegersListeInteger m;
  m.Init(true);
  for (bool parValeur : {false, true})
    for (bool inverse : {false, true}) {
      auto it = m.Keys(parValeur, inverse);
      EXPECT_FALSE(it.MoveNext());
    }
  m.AddTo(TypeDeuxIntegers{1, 1}, 1);
  m.Clear();
  auto it = m.Keys(true, true);
  EXPECT_FALSE(it.MoveNext());
}

// Clear empties the table for reuse without giving up its 20 reserved entries. NbAssocs restarts
// at 0, so new entries fill the arrays from the first position.
TEST(MappingsMoteur, ClearGardeLaCapaciteEtRepartDeZero) {
  TMappingCardinalCardinal m;
  m.Init(true);
  // Values fall as keys rise, from 99 for key 1 to 85 for key 15, so the order by value is the
  // reverse of the order by key.
  for (uint32_t k = 1; k <= 15; ++k) m.SetValue(k, 100 - k);
  EXPECT_EQ(m.Capacite(), 20);
  auto avant = m.Keys(true, false);  // shares the arrays across the Clear
  m.Clear();
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(m.NbAssocs, 0);
  EXPECT_FALSE(m.HasKey(3));
  m.SetValue(42, 1);
  EXPECT_EQ(m.Capacite(), 20);
  EXPECT_EQ(m.NbAssocs, 1);
  EXPECT_EQ(m.Assocs.Lire()[0].Cle, 42u);  // position 0 again
  m.SetValue(41, 2);
  EXPECT_EQ(Tout(m.Keys()), (std::vector<uint32_t>{41, 42}));
  EXPECT_EQ(Tout(m.Keys(true, false)), (std::vector<uint32_t>{42, 41}));
  // The new entries went into position 0 onwards, yet the iterator made before Clear still gives
  // its 15 keys, from 15 down to 1.
  const auto anciennes = Tout(std::move(avant));
  ASSERT_EQ(anciennes.size(), 15u);
  EXPECT_EQ(anciennes.front(), 15u);
  EXPECT_EQ(anciennes.back(), 1u);
}

// Filling each table with 10,000 entries, then destroying it: the leak
// sanitizer of the test builds reports anything left behind.
TEST(MappingsMoteur, DixMilleEntreesPuisDestruction) {
  constexpr uint32_t kN = 10000;
  TMappingCardinalDomaine d;
  d.Init(true);
  TMappingDeuxIntegersListeInteger l;
  l.Init(true);
  TMappingCardinalCardinal c;
  c.Init(true);
  for (uint32_t i = 0; i < kN; ++i) {
    // 7919 has no common factor with 10000, so the products modulo kN take each value from 0 to
    // 9999 once. The largest product, 9999 * 7919, is about 79 million and fits in 32 bits.
    const uint32_t k = (i * 7919u) % kN;  // every key once, out of order
    d.SetValue(k, Semaines({static_cast<int>(k % 52) + 1}));
    // The key pair is k split into its remainder and quotient by 100, so 1234 becomes {34, 12}.
    // Different k give different pairs, and each AddTo therefore creates a key.
    l.AddTo(TypeDeuxIntegers{static_cast<int32_t>(k % 100), static_cast<int32_t>(k / 100)}, static_cast<int32_t>(i));
    c.SetValue(k, kN - k);
  }
  EXPECT_EQ(d.Count(), static_cast<int>(kN));
  EXPECT_EQ(l.Count(), static_cast<int>(kN));
  EXPECT_EQ(c.Count(), static_cast<int>(kN));
  // The ascending keys must be 0, 1, 2 and so on without a gap. The final comparison with kN also
  // catches a walk that stops too early.
  uint32_t attendu = 0;
  auto it = c.Keys(false, false);
  while (it.MoveNext()) EXPECT_EQ(it.GetCurrent(), attendu++);
  EXPECT_EQ(attendu, kN);
  auto parValeur = c.Keys(true, false);
  ASSERT_TRUE(parValeur.MoveNext());
  // The value is kN - k, so the largest key, 9999, has the smallest value, 1.
  EXPECT_EQ(parValeur.GetCurrent(), kN - 1);  // the smallest value
}

}  // namespace essai_mappings_moteur
