/*
 * Checks a sorted association kept in growing arrays, first with unsigned numbers as keys and
 * values, then with owned pointers. Setting a key to the default value given at construction
 * removes it, and its slot goes on a stack for reuse. The walks hold no position but the key or
 * value last given, so the contents may change between steps. The constructor options, a value
 * index, ownership and uniqueness, are combined so that the same contents give the same answers,
 * and a plain map serves as the model for long random sequences.
 */
#include "core/object/AssociationCardinalCardinal.h"
#include "core/object/AssociationTriee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_object_association_triee {

using namespace kc;

// Collects the keys by the same walk a caller would do. The starting number is arbitrary: the
// first call replaces it, and each later call goes on from the key held in the variable.
std::vector<uint32_t> Cles(TAssociationCardinalCardinal& a) {
  std::vector<uint32_t> r;
  uint32_t c = 12345;
  for (bool ok = a.PremiereCle(c); ok; ok = a.CleSuivante(c)) r.push_back(c);
  return r;
}

// Gives each distinct value once, in rising order, and nothing at all when the association was
// built without a value index.
std::vector<uint32_t> Valeurs(TAssociationCardinalCardinal& a) {
  std::vector<uint32_t> r;
  uint32_t v = 12345;
  for (bool ok = a.PremiereValeur(v); ok; ok = a.ValeurSuivante(v)) r.push_back(v);
  return r;
}

TEST(AssociationCardinalCardinal, MissingKeyGivesDefaultAndDefaultRemovesKey) {
  // The default here is 7, so 7 plays the part that 0 plays in the other tests: a missing key
  // reads as 7 and storing 7 removes the key.
  TAssociationCardinalCardinal a(7, false);
  EXPECT_EQ(a.GetValeur(3), 7u);
  EXPECT_FALSE(a.Existe(3));
  a.SetValeur(3, 0);  // 0 is a value like any other here
  EXPECT_TRUE(a.Existe(3));
  EXPECT_EQ(a.GetValeur(3), 0u);
  a.SetValeur(3, 7);
  EXPECT_FALSE(a.Existe(3));
  EXPECT_EQ(a.GetNombre(), 0);

  TAssociationCardinalCardinal z(0, false);
  z.SetValeur(5, 9);
  z.SetValeur(5, 0);
  EXPECT_FALSE(z.Existe(5));
  EXPECT_EQ(z.GetValeur(5), 0u);
  z.SetValeur(6, 0);  // setting an absent key to the default adds nothing
  EXPECT_EQ(z.GetNombre(), 0);
  // The one slot is that of key 5. It stays counted after its release, and setting key 6 to the
  // default took none.
  EXPECT_EQ(z.NombreEmplacements(), 1);
}

TEST(AssociationCardinalCardinal, KeysAreOrderedAsUnsignedNumbers) {
  for (bool unique : {true, false})
    for (bool index : {false, true}) {
      TAssociationCardinalCardinal a(0, index, false, unique);
      // A signed comparison would put 0x80000000 and 0xFFFFFFFF ahead of 0. The values k ^ 0x55
      // are never 0 for these keys, so none is taken for a removal.
      for (uint32_t k : {0xFFFFFFFFu, 1u, 0x80000000u, 0x7FFFFFFFu, 0u}) a.SetValeur(k, k ^ 0x55u);
      EXPECT_EQ(Cles(a), (std::vector<uint32_t>{0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}))
          << unique << index;
      for (uint32_t k : {0xFFFFFFFFu, 1u, 0x80000000u, 0x7FFFFFFFu, 0u}) EXPECT_EQ(a.GetValeur(k), k ^ 0x55u);
    }
}

TEST(AssociationCardinalCardinal, ArraysGrowByTwenty) {
  TAssociationCardinalCardinal a(0, true);
  EXPECT_EQ(a.CapaciteEntrees(), 0);
  EXPECT_EQ(a.CapaciteIndexCles(), 0);
  EXPECT_EQ(a.CapaciteIndexValeurs(), 0);
  // Keys inserted out of order, so the index moves its elements.
  for (uint32_t i = 1; i <= 41; ++i) {
    // 101 is prime, so the 41 keys are all different and lie between 2 and 101. They rise by 17
    // and then fall back: i = 5 gives 86 and i = 6 gives 2, which forces an insertion at the
    // front.
    a.SetValeur((i * 17u) % 101u + 1u, i);
    // The arrays grow when an insertion finds them full: the 20th key still fits in 20, the 21st
    // brings 40 and the 41st brings 60.
    const int32_t attendu = i <= 20 ? 20 : (i <= 40 ? 40 : 60);
    EXPECT_EQ(a.CapaciteEntrees(), attendu) << i;
    EXPECT_EQ(a.CapaciteIndexCles(), attendu) << i;
    EXPECT_EQ(a.CapaciteIndexValeurs(), attendu) << i;
  }
  for (uint32_t i = 1; i <= 41; ++i) EXPECT_EQ(a.GetValeur((i * 17u) % 101u + 1u), i);
  std::vector<uint32_t> cles = Cles(a);
  ASSERT_EQ(cles.size(), 41u);
  EXPECT_TRUE(std::is_sorted(cles.begin(), cles.end()));
  // Released slots: the stack grows by twenty too.
  EXPECT_EQ(a.CapaciteLibres(), 0);
  // 21 removals pass the first step of twenty, so the stack of released slots has room for 40; 41
  // - 21 = 20 keys remain.
  for (uint32_t i = 1; i <= 21; ++i) a.SetValeur((i * 17u) % 101u + 1u, 0);
  EXPECT_EQ(a.CapaciteLibres(), 40);
  EXPECT_EQ(a.GetNombre(), 20);
  EXPECT_EQ(a.CapaciteEntrees(), 60);  // never shrinks
}

TEST(AssociationCardinalCardinal, ReleasedSlotsAreReusedLastFirst) {
  TAssociationCardinalCardinal a(0, false);
  for (uint32_t k = 10; k < 15; ++k) a.SetValeur(k, k);
  // The slots are noted before the removals. Key 11 goes first and 13 second, so the slot of 13 is
  // on top of the stack and is taken first.
  const int32_t s11 = a.EmplacementDe(11), s13 = a.EmplacementDe(13);
  a.SetValeur(11, 0);
  a.SetValeur(13, 0);
  EXPECT_EQ(a.NombreEmplacements(), 5);
  a.SetValeur(100, 1);
  EXPECT_EQ(a.EmplacementDe(100), s13);
  a.SetValeur(101, 2);
  EXPECT_EQ(a.EmplacementDe(101), s11);
  a.SetValeur(102, 3);
  // Slots are numbered from 0, so the first five are 0 to 4 and the next new one is 5.
  EXPECT_EQ(a.EmplacementDe(102), 5);  // none left: the next one
  EXPECT_EQ(a.NombreEmplacements(), 6);
  EXPECT_EQ(Cles(a), (std::vector<uint32_t>{10, 12, 14, 100, 101, 102}));
  EXPECT_EQ(a.GetValeur(101), 2u);
}

// The walks, in each combination of options, over the same contents.
TEST(AssociationCardinalCardinal, WalksKeysAndDistinctValues) {
  struct Cas {
    bool unique, index;
  };
  for (Cas c : {Cas{true, false}, Cas{true, true}, Cas{false, false}, Cas{false, true}}) {
    SCOPED_TRACE(testing::Message() << "unique " << c.unique << " index " << c.index);
    TAssociationCardinalCardinal a(0, c.index, false, c.unique);
    uint32_t x = 0;
    // On an empty association both walks end at once.
    EXPECT_FALSE(a.PremiereCle(x));
    EXPECT_FALSE(a.PremiereValeur(x));
    const std::map<uint32_t, uint32_t> contenu{{5, 30}, {1, 20}, {9, 30}, {0xFFFFFFF0u, 10}, {3, 20}};
    for (auto [k, v] : contenu) a.SetValeur(k, v);
    // Key 5 still holds 30, so that value must stay in the value walk while 40 joins it.
    a.SetValeur(9, 40);  // replaced: moves in the value index
    a.SetValeur(7, 50);
    a.SetValeur(7, 0);   // removed
    EXPECT_EQ(Cles(a), (std::vector<uint32_t>{1, 3, 5, 9, 0xFFFFFFF0u}));
    EXPECT_EQ(a.GetValeur(9), 40u);
    // The value 20 is held by keys 1 and 3 but comes out once. Without the index there is no value
    // walk, even though the association is not empty.
    if (c.index)
      EXPECT_EQ(Valeurs(a), (std::vector<uint32_t>{10, 20, 30, 40}));
    else
      EXPECT_TRUE(Valeurs(a).empty());
    // A walk changed under way goes on after the key it holds.
    uint32_t k = 0;
    ASSERT_TRUE(a.PremiereCle(k));
    ASSERT_TRUE(a.CleSuivante(k));
    EXPECT_EQ(k, 3u);
    // The key in hand, 3, is removed and 4 is added just after it. The next step must find the
    // first key above 3, which is 4 and not 5.
    a.SetValeur(4, 1);
    a.SetValeur(3, 0);
    ASSERT_TRUE(a.CleSuivante(k));
    EXPECT_EQ(k, 4u);
    // At the end the walk answers false and leaves the key.
    k = 0xFFFFFFF0u;
    EXPECT_FALSE(a.CleSuivante(k));
    EXPECT_EQ(k, 0xFFFFFFF0u);
  }
}

TEST(AssociationCardinalCardinal, VideEmptiesEverything) {
  TAssociationCardinalCardinal a(0, true);
  // 25 keys take the arrays past their first growth, and k % 3 + 1 stays between 1 and 3, never
  // the default.
  for (uint32_t k = 1; k <= 25; ++k) a.SetValeur(k, k % 3 + 1);
  // A release puts a slot on the stack, so Vider has that to empty too.
  a.SetValeur(2, 0);
  a.Vider();
  EXPECT_EQ(a.GetNombre(), 0);
  EXPECT_EQ(a.NombreEmplacements(), 0);
  EXPECT_EQ(a.CapaciteEntrees(), 0);
  EXPECT_EQ(a.CapaciteLibres(), 0);
  uint32_t x = 0;
  EXPECT_FALSE(a.PremiereCle(x));
  EXPECT_FALSE(a.PremiereValeur(x));
  a.SetValeur(8, 2);
  // Slot numbers start again from 0, which shows that no released slot outlived Vider.
  EXPECT_EQ(a.EmplacementDe(8), 0);
  EXPECT_EQ(Cles(a), std::vector<uint32_t>{8});
}

// Many changes in each combination of options, checked against a plain map.
TEST(AssociationCardinalCardinal, AgreesWithAPlainMap) {
  for (int options = 0; options < 4; ++options) {
    // The two low bits of the counter give the four combinations: 1 is unique without index, 2 is
    // index without unique.
    const bool unique = options & 1, index = options & 2;
    SCOPED_TRACE(testing::Message() << "unique " << unique << " index " << index);
    TAssociationCardinalCardinal a(0, index, false, unique);
    std::map<uint32_t, uint32_t> modele;
    // A xorshift generator with a fixed start, so a failure comes back identical on each run. The
    // start must not be 0, because the three shifts would then give 0 for ever.
    uint32_t graine = 2463534242u;
    for (int i = 0; i < 3000; ++i) {
      graine ^= graine << 13;
      graine ^= graine >> 17;
      graine ^= graine << 5;
      // Keys at both ends of the unsigned range; one change in four removes.
      const uint32_t cle = (graine >> 8) % 60u + ((graine & 1u) ? 0xFFFFFF00u : 0u);
      // A value other than 0 lies between 1 and 9, so many keys share one and the value index has
      // to cope with duplicates.
      const uint32_t valeur = (graine >> 4) % 4u == 0 ? 0u : (graine >> 16) % 9u + 1u;
      a.SetValeur(cle, valeur);
      if (valeur == 0)
        modele.erase(cle);
      else
        modele[cle] = valeur;
    }
    ASSERT_EQ(a.GetNombre(), static_cast<int32_t>(modele.size()));
    std::vector<uint32_t> cles, valeurs;
    for (auto [k, v] : modele) {
      cles.push_back(k);
      valeurs.push_back(v);
      EXPECT_EQ(a.GetValeur(k), v);
    }
    EXPECT_EQ(Cles(a), cles);
    // Sorting first is required, as std::unique removes just neighbouring repeats.
    std::sort(valeurs.begin(), valeurs.end());
    valeurs.erase(std::unique(valeurs.begin(), valeurs.end()), valeurs.end());
    EXPECT_EQ(Valeurs(a), index ? valeurs : std::vector<uint32_t>{});
    // Absent keys are asked for as well as present ones, over the whole low range.
    for (uint32_t k = 0; k < 60; ++k) EXPECT_EQ(a.Existe(k), modele.count(k) == 1) << k;
  }
}

// Owned values: counters that record their releases.
struct TCompteur {
  int FLiberations = 0;
};

// The types and operations the association takes from its parameter: an order for keys, an order
// for values and the way to release one.
struct TTraitsCompteur {
  using Cle = int32_t;
  using Valeur = TCompteur*;
  static int ComparerCles(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
  // std::less gives a total order even for pointers to unrelated objects, which the operator <
  // does not promise.
  static int ComparerValeurs(TCompteur* a, TCompteur* b) { return std::less<>{}(a, b) ? -1 : (a == b ? 0 : 1); }
  // Counts instead of deleting, so a second release shows as 2 and the counter can still be read
  // afterwards.
  static void LibererValeur(TCompteur* v) { ++v->FLiberations; }
};

using TAssociationCompteurs = TAssociationTriee<TTraitsCompteur>;

TEST(AssociationTriee, OwnedValuesAreReleasedOnce) {
  for (bool index : {false, true}) {
    SCOPED_TRACE(testing::Message() << "index " << index);
    // Declared outside the inner block, so the counters outlive the association and can be read
    // after its destructor has run.
    std::vector<TCompteur> c(4);
    {
      // The arguments are the default value, the value index, ownership and uniqueness. With
      // nullptr as default, setting a key to nullptr removes it.
      TAssociationCompteurs a(nullptr, index, true, true);
      a.SetValeur(1, &c[0]);
      a.SetValeur(2, &c[0]);  // one value under two keys
      a.SetValeur(3, &c[1]);
      a.SetValeur(4, &c[2]);
      a.SetValeur(5, &c[3]);
      a.SetValeur(1, nullptr);  // key 2 still holds it
      EXPECT_EQ(c[0].FLiberations, 0);
      a.SetValeur(3, nullptr);  // the last holder
      EXPECT_EQ(c[1].FLiberations, 1);
      a.SetValeur(4, &c[3]);  // replaced: the old value is not released
      EXPECT_EQ(c[2].FLiberations, 0);
      EXPECT_EQ(a.GetValeur(4), &c[3]);
      EXPECT_EQ(a.GetValeur(3), nullptr);
    }
    // Released by the destructor, through key 2.
    EXPECT_EQ(c[0].FLiberations, 1);
    EXPECT_EQ(c[1].FLiberations, 1);
    EXPECT_EQ(c[2].FLiberations, 0);
    EXPECT_EQ(c[3].FLiberations, 1);  // held by keys 4 and 5
  }
}

TEST(AssociationTriee, ValuesNotOwnedAreNeverReleased) {
  TCompteur c;
  {
    // The value index is on but ownership is off. Removal, Vider and the destructor are each
    // reached with the value still held, and none may touch the counter.
    TAssociationCompteurs a(nullptr, true, false, true);
    a.SetValeur(1, &c);
    a.SetValeur(2, &c);
    a.SetValeur(1, nullptr);
    a.SetValeur(2, nullptr);
    a.SetValeur(3, &c);
    a.Vider();
    a.SetValeur(3, &c);
  }
  EXPECT_EQ(c.FLiberations, 0);
}

}  // namespace essai_core_object_association_triee
