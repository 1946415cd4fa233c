/*
 * Tests a sorted set of integers and the comparison of encrypted logins used as map keys. The set
 * is checked through its contents after each kind of change, since its order and lack of
 * duplicates must survive them all. For the logins, equality and hash both follow the clear value,
 * which lets an unordered_map find an entry through another object holding the same login.
 */
#include <gtest/gtest.h>

#include <climits>
#include <unordered_map>

#include "app/ComparateurLoginsChiffres.h"
#include "app/EnsembleInteger.h"
#include "core/base/Exception.h"
#include "core/base/HachageJenkins.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_ensemble_integer {

using namespace kc;

TEST(EnsembleInteger, SortedWithoutDuplicates) {
  TypeEnsembleInteger e;
  EXPECT_FALSE(e.Contains(0));
  std::vector<bool> ajouts;
  for (int32_t x : {5, -3, 5, INT_MAX, INT_MIN}) ajouts.push_back(e.Add(x));
  EXPECT_EQ(ajouts, (std::vector<bool>{true, true, false, true, true}));
  EXPECT_EQ(e.Items(), (std::vector<int32_t>{INT_MIN, -3, 5, INT_MAX}));
  int32_t p = -1;
  EXPECT_TRUE(e.FindPos(5, p));
  EXPECT_EQ(p, 2);
  EXPECT_FALSE(e.FindPos(0, p));
  EXPECT_EQ(p, 2);  // the insertion point
  // Negative indexes count from the end, so -1 removes the last value, and the removed value is
  // returned.
  EXPECT_EQ(e.Delete(-1), INT_MAX);
  EXPECT_EQ(e.Items(), (std::vector<int32_t>{INT_MIN, -3, 5}));
  EXPECT_FALSE(e.Remove(7));
  EXPECT_EQ(e.Count(), 3);
  EXPECT_TRUE(e.Remove(-3));
  EXPECT_EQ(e.Items(), (std::vector<int32_t>{INT_MIN, 5}));
  // With two values left the valid indexes run from -2 to 1; 2 and -3 are the first ones outside
  // on each side.
  EXPECT_THROW(e.GetVal(2), ERangeError);
  EXPECT_THROW(e.GetVal(-3), ERangeError);
  EXPECT_EQ(e.GetVal(-1), 5);
  int32_t somme = 0;
  for (int32_t x : e) somme += x == INT_MIN ? 0 : x;
  EXPECT_EQ(somme, 5);
}

TEST(EnsembleInteger, UnionAndSharedCopies) {
  TypeEnsembleInteger a{1, 3, 5}, b{2, 3, 6};
  TypeEnsembleInteger u = a + b;
  EXPECT_EQ(u.Items(), (std::vector<int32_t>{1, 2, 3, 5, 6}));
  TypeEnsembleInteger c = a;
  c.Add(4);
  EXPECT_EQ(a.Items(), (std::vector<int32_t>{1, 3, 5}));  // the copy wrote to its own storage
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{1, 3, 4, 5}));
  // The input is neither sorted nor new throughout: 4 is already present and must not appear
  // twice.
  c.AddNotSorted(std::vector<int32_t>{9, -1, 4});
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{-1, 1, 3, 4, 5, 9}));
  // Assign drops the former contents, then sorts and removes the repeated 7.
  c.Assign({7, 7, 2});
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{2, 7}));
}

TEST(ComparateurLoginsChiffres, KeysByExactClearValue) {
  TypeLoginChiffre a, b, c;
  a.SetValeurEnClair("Dupont");
  b.SetValeurEnClair("DUPONT");  // mode 1 both, yet different keys
  c.SetValeurEnClair("Dupont");
  EXPECT_FALSE(TComparateurLoginsChiffres::Equals(a, b));
  EXPECT_TRUE(TComparateurLoginsChiffres::Equals(a, c));
  EXPECT_EQ(TComparateurLoginsChiffres::GetHashCode(a), BobJenkinsHash("Dupont", 6, 0));
  EXPECT_EQ(TComparateurLoginsChiffres::GetHashCode(a), TComparateurLoginsChiffres::GetHashCode(c));
  std::unordered_map<TypeLoginChiffre, int, THachageLoginChiffre, TEgaliteLoginChiffre> lus;
  lus[a] = 1;
  lus[b] = 2;
  // c equals a, so this reaches a's entry: 1 + 10 = 11, and the map keeps two keys.
  lus[c] += 10;
  EXPECT_EQ(lus.size(), 2u);
  EXPECT_EQ(lus[a], 11);
  // A login that was given no value cannot be hashed: the call raises instead of returning a hash
  // that unrelated keys would share.
  TypeLoginChiffre jamais;
  try {
    TComparateurLoginsChiffres::GetHashCode(jamais);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Erreur de déchiffrement.");
  }
}

}  // namespace essai_app_ensemble_integer
