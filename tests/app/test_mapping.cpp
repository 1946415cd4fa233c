/*
 * Checks the sorted mapping: order of keys and values, replacement, growth and copying. A mapping
 * is set up with Init before use, and its argument says whether an order by value is kept beside
 * the order by key. The iterators are then walked to the end and the sequence compared with the
 * expected one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Mapping.h"
#include "core/object/Objet.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_mapping {

using namespace kc;

namespace {

// Returns a negative, zero or positive number; zero means the same key, so a second SetValue
// replaces.
struct TComparerEntiers {
  int operator()(int a, int b) const { return a < b ? -1 : a > b ? 1 : 0; }
};
struct TObjetEssai : TObjet {};
using TMappingEntierEntier = TMapping<int, int, TComparerEntiers, TComparerEntiers>;

// MoveNext has to come before the first GetCurrent: a new iterator stands before the first item,
// which is also why an empty mapping gives an empty list.
template <class It>
std::vector<std::string> Tout(It it) {
  std::vector<std::string> r;
  while (it.MoveNext()) r.push_back(it.GetCurrent());
  return r;
}

}  // namespace

TEST(Mapping, KeysIterateInOrderForwardAndBackward) {
  TMappingStringObject m;
  m.Init(false);
  m.SetValue("b", nullptr);
  m.SetValue("a", nullptr);
  m.SetValue("c", nullptr);
  EXPECT_EQ(Tout(m.Keys(false, false)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Tout(m.Keys(false, true)), (std::vector<std::string>{"c", "b", "a"}));
  // Without the value order, Keys(true) follows the key order.
  EXPECT_EQ(Tout(m.Keys(true, false)), (std::vector<std::string>{"a", "b", "c"}));
  std::vector<std::string> parFor;
  for (const std::string& k : m.Keys()) parFor.push_back(k);
  EXPECT_EQ(parFor, (std::vector<std::string>{"a", "b", "c"}));
  TMappingStringObject vide;
  vide.Init(false);
  EXPECT_TRUE(Tout(vide.Keys(false, false)).empty());
  EXPECT_TRUE(Tout(vide.Keys(false, true)).empty());
}

TEST(Mapping, SetGetReplaceAndCase) {
  // These objects live on the stack, so the mapping must hold their addresses without ever
  // deleting them.
  TObjetEssai o1, o2, o3;
  TMappingStringObject m;
  m.Init(false);
  m.SetValue("X", &o1);
  m.SetValue("X", &o2);
  EXPECT_EQ(m.Count(), 1);
  EXPECT_EQ(m.GetValue("X"), &o2);
  m.SetValue("x", &o3);  // another key: case counts
  EXPECT_EQ(m.Count(), 2);
  EXPECT_EQ(m.GetValue("X"), &o2);
  EXPECT_EQ(m.GetValue("x"), &o3);
  // A missing key reads as null, and null may also be stored, so HasKey is the one to ask about
  // presence.
  EXPECT_EQ(m.GetValue("absent"), nullptr);
  EXPECT_FALSE(m.HasKey("absent"));
  EXPECT_TRUE(m.HasKey("x"));
  m.Clear();
  EXPECT_EQ(m.Count(), 0);
  EXPECT_FALSE(m.HasKey("x"));
  EXPECT_EQ(m.GetValue("X"), nullptr);
}

TEST(Mapping, StorageGrowsTenAtATime) {
  TMappingStringObject m;
  m.Init(false);
  for (int i = 0; i < 10; ++i) m.SetValue("k" + std::to_string(i), nullptr);
  EXPECT_EQ(m.Capacite(), 10);
  // The eleventh key no longer fits in ten places, so ten more are added.
  m.SetValue("k10", nullptr);
  EXPECT_EQ(m.Capacite(), 20);
  EXPECT_EQ(m.NbAssocs, 11);
  EXPECT_EQ(m.Count(), 11);
  // A copy is independent.
  TMappingStringObject copie = m;
  copie.SetValue("zz", nullptr);
  EXPECT_EQ(m.Count(), 11);
  EXPECT_FALSE(m.HasKey("zz"));
}

TEST(Mapping, KeysCompareByUtf16CodeUnits) {
  // U+1F600 (a surrogate pair) sorts before U+FF21 in UTF-16, after it in UTF-8 bytes.
  const std::string emoji = "\xF0\x9F\x98\x80", pleineChasse = "\xEF\xBC\xA1", e = "\xC3\xA9";
  // In UTF-16 the emoji begins with D83D, which is below FF21; in UTF-8 it begins with F0, which
  // is above EF.
  EXPECT_LT(ComparerOrdinalUtf16(emoji, pleineChasse), 0);
  EXPECT_GT(ComparerOrdinalUtf16(pleineChasse, emoji), 0);
  EXPECT_LT(ComparerOrdinalUtf16("Z", "a"), 0);
  EXPECT_LT(ComparerOrdinalUtf16("a", e), 0);
  EXPECT_LT(ComparerOrdinalUtf16("ab", "abc"), 0);
  EXPECT_EQ(ComparerOrdinalUtf16("abc", "abc"), 0);
  TMappingStringObject m;
  m.Init(false);
  for (const std::string& k : {pleineChasse, emoji, std::string("a")}) m.SetValue(k, nullptr);
  EXPECT_EQ(Tout(m.Keys()), (std::vector<std::string>{"a", emoji, pleineChasse}));
}

TEST(Mapping, ValueOrderFollowsReplacements) {
  TMappingEntierEntier m;
  m.Init(true);
  const int valeurs[][2] = {{1, 30}, {2, 10}, {3, 20}, {4, 10}};
  for (auto& kv : valeurs) m.SetValue(kv[0], kv[1]);
  auto cles = [&](bool parValeur, bool inverse) {
    std::vector<int> r;
    auto it = m.Keys(parValeur, inverse);
    while (it.MoveNext()) r.push_back(it.GetCurrent());
    return r;
  };
  // Keys 2 and 4 both hold 10, then 3 holds 20 and 1 holds 30.
  EXPECT_EQ(cles(true, false), (std::vector<int>{2, 4, 3, 1}));  // equal values: key order
  // Key 1 falls from 30 to 5 and must move from last to first without being counted twice.
  m.SetValue(1, 5);
  EXPECT_EQ(cles(true, false), (std::vector<int>{1, 2, 4, 3}));
  // An exact mirror of the forward order, so the equal keys 2 and 4 are reversed as well.
  EXPECT_EQ(cles(true, true), (std::vector<int>{3, 4, 2, 1}));
  EXPECT_EQ(cles(false, false), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(m.Count(), 4);
  std::vector<int> v;
  auto it = m.Values(true, false);
  while (it.MoveNext()) v.push_back(it.GetCurrent());
  EXPECT_EQ(v, (std::vector<int>{5, 10, 10, 20}));
}

}  // namespace essai_app_mapping
