/*
 * Checks sorted sets, plain lists, the greatest common divisor and a merge sort. The sets keep
 * their items ordered and without duplicates, whereas the lists keep the order of insertion and
 * accept repeats. Both let a copy change without touching its source. The sort is compared with
 * std::stable_sort over several sizes and key patterns, then run with a comparison that
 * contradicts itself.
 */
#include "core/xi/Listes.h"
#include "core/xi/MergeSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

// The file's own names, apart from those of the units compiled with it.
namespace essai_xi_listes {

using namespace kc;

namespace {

std::vector<uint32_t> V(std::initializer_list<uint32_t> v) { return v; }

TEST(EnsembleCardinal, AjoutNonSigneSansDoublon) {
  TypeEnsembleCardinal e;
  EXPECT_TRUE(e.Add(5));
  EXPECT_TRUE(e.Add(3));
  EXPECT_FALSE(e.Add(5));
  EXPECT_TRUE(e.Add(4294967295u));
  EXPECT_TRUE(e.Add(0));
  EXPECT_EQ(e.Items(), V({0, 3, 5, 4294967295u}));
  EXPECT_TRUE(e.IsEqual({0, 3, 5, 4294967295u}));
  EXPECT_FALSE(e.IsEqual({0, 3, 5}));
}

TEST(EnsembleCardinal, Algebre) {
  TypeEnsembleCardinal a{1, 3, 5, 7, 9};
  TypeEnsembleCardinal b{3, 4, 5, 10};
  EXPECT_EQ((a + b).Items(), V({1, 3, 4, 5, 7, 9, 10}));
  EXPECT_EQ((a - b).Items(), V({1, 7, 9}));
  EXPECT_EQ((b - a).Items(), V({4, 10}));
  EXPECT_EQ((a * b).Items(), V({3, 5}));
  EXPECT_TRUE(a + b == b + a);
  EXPECT_TRUE(a != b);
  TypeEnsembleCardinal c = a;
  // Returns how many items were new: of 3, 4, 5 and 10, just 4 and 10 were missing.
  EXPECT_EQ(c.Add(b), 2);
  EXPECT_EQ(c.Items(), V({1, 3, 4, 5, 7, 9, 10}));
  c.Remove({1, 10, 99});
  EXPECT_EQ(c.Items(), V({3, 4, 5, 7, 9}));
  c.Intersect({9, 4, 2});
  EXPECT_EQ(c.Items(), V({4, 9}));
  EXPECT_TRUE(c.Remove(4));
  EXPECT_FALSE(c.Remove(4));
  int32_t pos;
  // When the value is absent, pos is where it would be inserted: 6 belongs at index 3, before 7.
  // Finding 7 gives 3 as well, so only the returned bool tells the two cases apart.
  EXPECT_FALSE(a.FindPos(6, pos));
  EXPECT_EQ(pos, 3);
  EXPECT_TRUE(a.Dichotomy(7, pos));
  EXPECT_EQ(pos, 3);
  // The original sets are unchanged by the copies' changes.
  EXPECT_EQ(a.Items(), V({1, 3, 5, 7, 9}));
}

TEST(EnsembleCardinal, CopieSurEcriture) {
  TypeEnsembleCardinal a{1, 2, 3};
  TypeEnsembleCardinal b = a;
  b.Add(4);
  b.Delete(0);
  EXPECT_EQ(a.Items(), V({1, 2, 3}));
  EXPECT_EQ(b.Items(), V({2, 3, 4}));
  // A walk keeps what it started on.
  std::vector<uint32_t> vus;
  for (uint32_t x : a) {
    vus.push_back(x);
    // Adds to the set being walked; a walk that saw these additions would go on to 101 instead of
    // ending after three items.
    a.Add(x + 100);
  }
  EXPECT_EQ(vus, V({1, 2, 3}));
}

TEST(Listes, PositionsNegativesEtHorsBornes) {
  TypeListeInteger l{10, 20, 30};
  EXPECT_EQ(l.GetVal(-1), 30);
  EXPECT_EQ(l.GetVal(-3), 10);
  EXPECT_THROW(l.GetVal(3), ERangeError);
  EXPECT_THROW(l.GetVal(-4), ERangeError);
  // An absent value gives -Count - 1, here -4. It cannot be taken for a position from the end,
  // since those stop at -3.
  EXPECT_EQ(l.IndexOf(99), -4);
  EXPECT_EQ(l.Delete(-1), 30);
  EXPECT_THROW(l.Delete(5), ERangeError);
}

TEST(Listes, RecherchesEtRetraits) {
  TypeListeCardinal l{5, 1, 5, 2, 5};
  EXPECT_EQ(l.IndexOf(5), 0);
  EXPECT_EQ(l.IndexOf(5, 1), 2);
  // The start -2 means index 3, so the next 5 is found at index 4.
  EXPECT_EQ(l.IndexOf(5, -2), 4);
  EXPECT_EQ(l.LastIndexOf(5), 4);
  // The limit is excluded: the search looks before index 4 and finds the 5 at index 2.
  EXPECT_EQ(l.LastIndexOf(5, 4), 2);
  // With true the last occurrence goes, index 4; the next call removes the first, index 0, which
  // leaves 1, 5, 2.
  EXPECT_EQ(l.RemoveOnce(5, true), 4);
  EXPECT_EQ(l.RemoveOnce(5), 0);
  EXPECT_EQ(l.RemoveOnce(7), -4);
  EXPECT_EQ(l.Items(), V({1, 5, 2}));
  // Only values already in the list are left out, here 2. The repeated 9 is added twice, and the
  // additions arrive in ascending order.
  l.AddNoDup({9, 2, 7, 9});
  EXPECT_EQ(l.Items(), V({1, 5, 2, 7, 9, 9}));
  // One occurrence goes for each value given, so one of the two 9s stays.
  l.RemoveEvery(std::vector<uint32_t>{9, 1});
  EXPECT_EQ(l.Items(), V({5, 2, 7, 9}));
  l.Append(4000000000u);
  l.SortInPlace();
  EXPECT_EQ(l.Items(), V({2, 5, 7, 9, 4000000000u}));
  l.Grow(2);
  EXPECT_EQ(l.Count(), 2);
  TypeListeObjet o;
  int x, y;
  o.Append({&x, &y, &x});
  EXPECT_EQ(o.RemoveAll(&x), 2);
  EXPECT_EQ(o.Count(), 1);
}

TEST(Listes, CopieIndependante) {
  TypeListeCardinal a{1, 2};
  TypeListeCardinal b = a;
  b.Append(3);
  b.Delete(0);
  EXPECT_EQ(a.Items(), V({1, 2}));
  EXPECT_EQ(b.Items(), V({2, 3}));
}

TEST(EnsembleString, SensibleCasseEtLocale) {
  TypeEnsembleString e;
  EXPECT_TRUE(e.Add("dupont"));
  EXPECT_TRUE(e.Add("Dupont"));
  EXPECT_TRUE(e.Add("\xC3\xA9t\xC3\xA9"));  // été sorts with e, not after z
  EXPECT_TRUE(e.Add("zoe"));
  EXPECT_FALSE(e.Add("dupont"));
  ASSERT_EQ(e.Count(), 4);
  // Lower case sorts just before upper case for the same word; plain byte order would put "Dupont"
  // first.
  EXPECT_EQ(e.GetVal(0), "dupont");
  EXPECT_EQ(e.GetVal(1), "Dupont");
  EXPECT_EQ(e.GetVal(-1), "zoe");
  TypeEnsembleString f{"zoe", "alpha"};
  EXPECT_EQ((e - f).Count(), 3);
  EXPECT_EQ((e + f).Count(), 5);
  EXPECT_TRUE(e.Contains("Dupont"));
  EXPECT_FALSE(e.Contains("DUPONT"));
}

TEST(Pgcd, Cas) {
  EXPECT_EQ(PGCD(12, 18), 6u);
  EXPECT_EQ(PGCD(7, 0), 7u);
  EXPECT_EQ(PGCD(0, 7), 7u);
  EXPECT_EQ(PGCD(9, 1), 1u);
  // 4294967295 is 65535 times 65537, so the result is 65535; the first operand does not fit a
  // signed 32-bit integer.
  EXPECT_EQ(PGCD(4294967295u, 65535), 65535u);
  uint32_t n = 12, d = 18;
  SimplifierFraction(n, d);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(d, 3u);
}

TEST(MergeSort, ErreursDePlage) {
  std::vector<int> v{3, 2, 1};
  auto cmp = [](const int& a, const int& b) { return a - b; };
  auto msg = [&](int fin, int debut) {
    try {
      // The end of the range comes before its start in the arguments, and the end itself is
      // excluded.
      TMergeSort<int>::SortRange(v.data(), 3, cmp, fin, debut);
    } catch (const Exception& e) {
      return e.Message();
    }
    return std::string();
  };
  EXPECT_EQ(msg(1, 2), "fromIndex > toIndex");
  EXPECT_EQ(msg(2, -1), "fromIndex < 0");
  EXPECT_EQ(msg(4, 0), "toIndex > arrayLen");
  EXPECT_EQ(msg(3, 1), "");
  EXPECT_EQ(v, (std::vector<int>{3, 1, 2}));  // only 1..2 sorted
}

// Stability and order against the standard stable sort, on sizes that use
// binary insertion only, natural runs and galloping merges.
TEST(MergeSort, StableCommeLaReference) {
  std::mt19937 rng(42);
  for (int n : {0, 1, 2, 31, 32, 33, 64, 100, 1000, 5000, 70000}) {
    for (int motif = 0; motif < 4; ++motif) {
      std::vector<std::pair<int, int>> v(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        int cle;
        switch (motif) {
          case 0: cle = static_cast<int>(rng() % 10); break;        // many equal keys
          case 1: cle = n - i; break;                                 // descending
          case 2: cle = (i / 50) % 2 ? i : n - i; break;              // runs both ways
          default: cle = static_cast<int>(rng() % 100000); break;
        }
        // The second member is the starting index, which cmp ignores. Comparing whole pairs with
        // the reference therefore shows equal keys that changed places.
        v[static_cast<size_t>(i)] = {cle, i};
      }
      auto ref = v;
      auto cmp = [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first - b.first; };
      std::stable_sort(ref.begin(), ref.end(), [](auto& a, auto& b) { return a.first < b.first; });
      TMergeSort<std::pair<int, int>>::SortRange(v.data(), n, cmp, n, 0);
      ASSERT_EQ(v, ref) << "n=" << n << " motif=" << motif;
    }
  }
}

TEST(MergeSort, ComparaisonIncoherenteDetectee) {
  // A comparison that answers at random breaks the merges' assumptions; the
  // sort either detects it or ends, but never reads out of bounds.
  std::mt19937 rng(7);
  std::vector<int> v(20000);
  for (auto& x : v) x = static_cast<int>(rng());
  bool detecte = false;
  // Detection depends on the random answers, so twenty tries without an exception are not a
  // failure. Each try starts from the order the previous one left in v.
  for (int essai = 0; essai < 20 && !detecte; ++essai) {
    try {
      TMergeSort<int>::SortRange(v.data(), 20000, [&](const int&, const int&) { return static_cast<int>(rng() % 3) - 1; },
                                 20000, 0);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Comparison method violates its general contract!");
      detecte = true;
    }
  }
  SUCCEED();
}

}  // namespace

}  // namespace essai_xi_listes
