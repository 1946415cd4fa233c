/*
 * Exercises the model's small containers: sorted sets of sessions, of number and week-set pairs
 * and of integer pairs, a list that keeps insertion order, and a map with unsigned keys and signed
 * values. Each test fills its own containers, then checks order, positions, bounds and storage
 * size through their public methods. Copies may share storage, so some tests change one holder and
 * then read the other. Statements within a test build on one another: positions and capacities
 * expected late depend on the additions before them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/CardinalDomaine.h"
#include "model/EnsembleIntegerCardinal.h"
#include "model/MappingCardinalInteger.h"
#include "model/Seances.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_valeurs_cours {

using namespace kc;

namespace {

TypeDomaine Semaines(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int w : semaines) d.AjouterSemaine(w);
  return d;
}
TypeDomaine Intervalle(int debut, int fin) {
  TypeDomaine d;
  d.AjouterIntervalle(debut, fin);
  return d;
}
TypeCardinalDomaine CD(uint32_t n, TypeDomaine d) { return TypeCardinalDomaine::Creer(n, d); }

}  // namespace

TEST(Seances, SortedByCourseThenWeekWithoutDuplicates) {
  TypeEnsembleSeance s;
  EXPECT_TRUE(s.Add({5, 2}));
  EXPECT_TRUE(s.Add({3, 2}));
  EXPECT_TRUE(s.Add({40, 1}));
  EXPECT_TRUE(s.Add({1, 2}));
  EXPECT_FALSE(s.Add({3, 2}));
  ASSERT_EQ(s.Count(), 4);
  const std::vector<TypeSeance> attendu{{40, 1}, {1, 2}, {3, 2}, {5, 2}};
  EXPECT_EQ(s.Items(), attendu);
  std::vector<TypeSeance> parcours;
  for (const TypeSeance& x : s) parcours.push_back(x);
  EXPECT_EQ(parcours, attendu);
  // A negative index counts back from the end. With four items, -1 reads the last one, while 4 and
  // -5 fall just outside and throw.
  EXPECT_EQ(s[-1], (TypeSeance{5, 2}));
  EXPECT_EQ(s[0], (TypeSeance{40, 1}));
  EXPECT_THROW(s[s.Count()], ERangeError);
  EXPECT_THROW(s[-5], ERangeError);
  // On success the search gives the item's position, otherwise the place where it would be
  // inserted: {4, 2} would go between {3, 2} and {5, 2}, at 3. With a start of 1, {40, 1} at
  // position 0 is out of reach, so the answer is false and 1.
  int32_t p = -1;
  EXPECT_TRUE(s.Dichotomy({3, 2}, p));
  EXPECT_EQ(p, 2);
  EXPECT_FALSE(s.Dichotomy({4, 2}, p));
  EXPECT_EQ(p, 3);
  EXPECT_FALSE(s.Dichotomy({40, 1}, p, 1));  // searched from position 1 only
  EXPECT_EQ(p, 1);
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.Capacite(), 8);  // storage kept
}

TEST(Seances, CopiesShareUntilWritten) {
  TypeEnsembleSeance a{{1, 1}, {2, 1}};
  TypeEnsembleSeance b = a;
  // Taken before both additions, so the walk must still read {1, 1} after each set has moved on to
  // its own content.
  auto parcours = a.GetEnumerator();  // a walk keeps the storage it began on
  b.Add({1, 2});
  a.Add({3, 3});
  EXPECT_EQ(a.Count(), 3);
  EXPECT_EQ(b.Count(), 3);
  EXPECT_TRUE(b.Contains({1, 2}));
  EXPECT_FALSE(a.Contains({1, 2}));
  EXPECT_EQ(*parcours, (TypeSeance{1, 1}));
}

TEST(Seances, GrowthTo8ThenByHalf) {
  TypeEnsembleSeance s;
  std::vector<int32_t> capacites;
  for (uint32_t c = 1; c <= 13; ++c) {
    s.Add({1, c});
    capacites.push_back(s.Capacite());
  }
  // The first addition reserves 8. The ninth adds half of 8 to reach 12, and the thirteenth adds
  // half of 12 to reach 18.
  EXPECT_EQ(capacites, (std::vector<int32_t>{8, 8, 8, 8, 8, 8, 8, 8, 12, 12, 12, 12, 18}));
}

TEST(CardinalDomaine, PairsByNumberThenWeekSetOrder) {
  TypeEnsembleCardinalDomaine e;
  // One number with two week sets keeps both; {2, 3} sorts before {1, 4}
  // (the highest differing week decides).
  EXPECT_TRUE(e.Add(CD(7, Semaines({1, 4}))));
  EXPECT_TRUE(e.Add(CD(7, Semaines({2, 3}))));
  // The largest unsigned number must come last; compared as signed it would be -1 and come before
  // 1.
  EXPECT_TRUE(e.Add(CD(0xFFFFFFFFu, Semaines({1}))));
  EXPECT_TRUE(e.Add(CD(1, Semaines({1}))));
  EXPECT_FALSE(e.Add(CD(7, Semaines({1, 4, 53}))));  // weeks above 52 do not count
  const TypeCardinalDomaineDynArray attendu{CD(1, Semaines({1})), CD(7, Semaines({2, 3})), CD(7, Semaines({1, 4})),
                                            CD(0xFFFFFFFFu, Semaines({1}))};
  EXPECT_EQ(e.Items(), attendu);
  EXPECT_EQ(e.Items().size(), 4u);  // exactly the count, not the storage
}

TEST(CardinalDomaine, AssignDropsDuplicatesAndSetsCompareByContent) {
  const TypeCardinalDomaine a = CD(3, Intervalle(1, 5)), b = CD(2, Semaines({9})), c = CD(3, Semaines({6}));
  TypeEnsembleCardinalDomaine x, y;
  // The second a is dropped, which leaves three pairs. y receives the same three in another order
  // and must still compare equal, since both sets are sorted.
  x.Assign({a, b, a, c});
  y.Assign({c, a, b});
  EXPECT_EQ(x.Count(), 3);
  EXPECT_TRUE(x == y);
  y.Add(CD(3, Semaines({7})));
  EXPECT_FALSE(x == y);
  TypeCardinalDomaine i;
  i.Init(4, Semaines({2}));
  EXPECT_EQ(i.Numero, 4u);
  EXPECT_EQ(i.Domaine, Semaines({2}));
}

TEST(IntegerCardinal, SignedGenreThenUnsignedNumber) {
  TypeEnsembleIntegerCardinal e{{1, 9}, {2, 7}};
  EXPECT_TRUE(e.Add({2, 5}));
  EXPECT_EQ(e.Items(), (TIntegerCardinalDynArray{{1, 9}, {2, 5}, {2, 7}}));
  EXPECT_FALSE(e.Add({2, 5}));
  // The first field compares as signed, so -1 precedes 0. The second compares as unsigned, so
  // 0x80000000 comes after 7.
  EXPECT_TRUE(e.Add({-1, 0xFFFFFFFFu}));
  EXPECT_TRUE(e.Add({0, 0}));
  EXPECT_TRUE(e.Add({2, 0x80000000u}));
  EXPECT_EQ(e.Items(),
            (TIntegerCardinalDynArray{{-1, 0xFFFFFFFFu}, {0, 0}, {1, 9}, {2, 5}, {2, 7}, {2, 0x80000000u}}));
  EXPECT_TRUE(e.Contains({2, 7}));
  EXPECT_FALSE(e.Contains({7, 2}));
  int32_t p;
  // {2, 6} is absent; it would stand between {2, 5} at 3 and {2, 7} at 4, hence position 4.
  EXPECT_FALSE(e.Dichotomy({2, 6}, p));
  EXPECT_EQ(p, 4);
  std::vector<TypeIntegerCardinal> parcours;
  for (const auto& x : e) parcours.push_back(x);
  EXPECT_EQ(parcours, e.Items());
  EXPECT_EQ(*e.GetEnumerator(), (TypeIntegerCardinal{-1, 0xFFFFFFFFu}));
  e.Clear();
  EXPECT_FALSE(e.Contains({2, 7}));
}

TEST(ListeCardinalDomaine, InsertionOrderDeleteAndRange) {
  TypeListeCardinalDomaine l;
  l.Append(CD(3, Semaines({1})));
  l.Append({CD(1, Semaines({2})), CD(3, Semaines({1}))});  // duplicates kept
  ASSERT_EQ(l.Count(), 3);
  EXPECT_EQ(l._GetVal(-1), CD(3, Semaines({1})));
  EXPECT_THROW(l._GetVal(3), ERangeError);
  EXPECT_THROW(l._GetVal(-4), ERangeError);
  // Delete returns the removed pair and accepts -1 for the last one. Here that is the duplicate,
  // so the equal pair at the front must stay.
  EXPECT_EQ(l.Delete(-1), CD(3, Semaines({1})));
  EXPECT_EQ(l.Items(), (TypeCardinalDomaineDynArray{CD(3, Semaines({1})), CD(1, Semaines({2}))}));
  EXPECT_EQ(l.Delete(0), CD(3, Semaines({1})));
  EXPECT_EQ(l.Count(), 1);
  // With one item left, 1 and -2 are the nearest positions out of range. A refused deletion must
  // leave the count as it was.
  EXPECT_THROW(l.Delete(1), ERangeError);
  EXPECT_THROW(l.Delete(-2), ERangeError);
  EXPECT_EQ(l.Count(), 1);
  // Source and destination are the same list, so the append must copy only the items present at
  // the start: one becomes two.
  l.Append(l);  // itself
  EXPECT_EQ(l.Items(), (TypeCardinalDomaineDynArray{CD(1, Semaines({2})), CD(1, Semaines({2}))}));
}

TEST(ListeCardinalDomaine, GrowthAssignAndSharing) {
  TypeListeCardinalDomaine l;
  for (uint32_t i = 1; i <= 8; ++i) l.Append(CD(i, DomaineVide));
  EXPECT_EQ(l.Capacite(), 8);
  l.Append(CD(9, DomaineVide));
  EXPECT_EQ(l.Capacite(), 12);
  // The copy is taken at nine items, so the Assign below must replace the content of l without
  // touching what copie reads.
  TypeListeCardinalDomaine copie = l;
  l.Assign({CD(5, Semaines({5}))});  // storage released first
  EXPECT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Capacite(), 1);
  EXPECT_EQ(copie.Count(), 9);
  EXPECT_EQ(copie._GetVal(8).Numero, 9u);
  TypeListeCardinalDomaine autre;
  autre.Append(copie);
  autre.Append(l);
  EXPECT_EQ(autre.Count(), 10);
  std::vector<uint32_t> numeros;
  for (const TypeCardinalDomaine& x : autre) numeros.push_back(x.Numero);
  // The final 5 comes from l and stays last: a list neither sorts nor drops a number already
  // present.
  EXPECT_EQ(numeros, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 5}));
  autre.Clear();
  EXPECT_EQ(autre.Count(), 0);
  EXPECT_TRUE(autre.Items().empty());
}

TEST(MappingCardinalInteger, UnsignedKeysSignedValues) {
  TMappingCardinalInteger m;
  m.Init(true);
  m.SetValue(0xFFFFFFFFu, -1);
  m.SetValue(1, 0);
  // Written as a subtraction because 2147483648 does not fit in an int, so the lowest value cannot
  // be a plain negated literal.
  m.SetValue(0x80000000u, -2147483647 - 1);
  m.SetValue(7, 5);
  EXPECT_EQ(m.Count(), 4);
  std::vector<uint32_t> cles;
  for (uint32_t k : m.Keys()) cles.push_back(k);
  EXPECT_EQ(cles, (std::vector<uint32_t>{1, 7, 0x80000000u, 0xFFFFFFFFu}));
  std::vector<int32_t> valeurs;
  TITerateurMappingValeur it = m.Values(true);
  while (it.MoveNext()) valeurs.push_back(it.GetCurrent());
  // Values sort as signed, so the lowest comes first and -1 precedes 0, whereas the keys above
  // sort as unsigned.
  EXPECT_EQ(valeurs, (std::vector<int32_t>{-2147483647 - 1, -1, 0, 5}));
  // The 99 is a marker: a failed lookup must leave the caller's variable untouched.
  int32_t v = 99;
  EXPECT_FALSE(m.TryGetValue(2, v));
  EXPECT_EQ(v, 99);
}

TEST(MappingCardinalInteger, ValueChangedUnderReverseLookup) {
  TMappingCardinalInteger m;
  m.Init(true);
  m.SetValue(10, 1);
  m.SetValue(20, 2);
  m.SetValue(30, 3);
  // The old entry for value 1 must go as well, otherwise the walk by value would meet key 10
  // twice.
  m.SetValue(10, 4);  // key 10 moves to the end of the value order
  int32_t v = 0;
  EXPECT_TRUE(m.TryGetValue(10, v));
  EXPECT_EQ(v, 4);
  EXPECT_EQ(m.Count(), 3);
  std::vector<uint32_t> parValeur;
  TIterateurMappingClef it = m.Keys(true);
  while (it.MoveNext()) parValeur.push_back(it.GetCurrent());
  EXPECT_EQ(parValeur, (std::vector<uint32_t>{20, 30, 10}));
  std::vector<int32_t> valeurs;
  for (int32_t x : m.Values(true)) valeurs.push_back(x);
  EXPECT_EQ(valeurs, (std::vector<int32_t>{2, 3, 4}));
  // Key 30 gets the value 0 before key 20 does, so an order by insertion would give 30, 20; the
  // expected 20, 30 shows that the key decides.
  m.SetValue(30, 0);  // ties on value are ordered by key
  m.SetValue(20, 0);
  parValeur.clear();
  for (uint32_t k : m.Keys(true)) parValeur.push_back(k);
  EXPECT_EQ(parValeur, (std::vector<uint32_t>{20, 30, 10}));
}

TEST(MappingCardinalInteger, ClearForgetsKeys) {
  TMappingCardinalInteger m;
  m.Init(false);
  // Ten keys fill the first block and the eleventh brings the second, hence 20.
  for (uint32_t k = 1; k <= 11; ++k) m.SetValue(k, static_cast<int32_t>(k));
  EXPECT_EQ(m.Capacite(), 20);  // grown 10 at a time
  m.Clear();
  EXPECT_EQ(m.Count(), 0);
  int32_t v;
  EXPECT_FALSE(m.TryGetValue(3, v));
  EXPECT_EQ(m.Capacite(), 20);  // storage kept
  // Key 3 held 3 before Clear; reading -3 shows that the kept storage does not bring the old value
  // back.
  m.SetValue(3, -3);
  EXPECT_TRUE(m.TryGetValue(3, v));
  EXPECT_EQ(v, -3);
}

}  // namespace essai_model_valeurs_cours
