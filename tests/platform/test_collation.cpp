#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_collation {

using kc::platform::ComparerTexte;
using kc::platform::ComparerTexteSansAccents;
using kc::platform::ComparerTexteSensibleCasse;

namespace {

struct Cas {
  const char* a;
  const char* b;
  int secondaire;  // case ignored
  int tertiaire;   // case-sensitive
  int primaire;    // accents ignored
};

const Cas kCas[] = {
    {"dupont", "DUPONT", 0, -1, 0},
    {"dupont", "dupont", 0, 0, 0},
    {"e", "\xC3\xA9", -1, -1, 0},              // e / é
    {"\xC3\xA9t\xC3\xA9", "ETE", 1, 1, 0},     // été / ETE
    {"abc", "abd", -1, -1, -1},
    {"", "a", -1, -1, -1},
    {"co-op", "coa", 1, 1, 1},                 // the hyphen weighs less than a letter
    {"co-op", "cop", -1, -1, -1},
    {"l'ami", "lamp", -1, -1, -1},             // the apostrophe likewise
    {"l'ami", "lamb", 1, 1, 1},
    {"\xC5\x93uvre", "oeuvre", 1, 1, 0},        // œuvre: oe with a mark
    {"Zo\xC3\xA9", "zoe", 1, 1, 0},            // Zoé
};

TEST(Collation, TableDeCas) {
  for (const Cas& c : kCas) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(ComparerTexte(c.a, c.b), c.secondaire);
    EXPECT_EQ(ComparerTexte(c.b, c.a), -c.secondaire);
    EXPECT_EQ(ComparerTexteSensibleCasse(c.a, c.b), c.tertiaire);
    EXPECT_EQ(ComparerTexteSansAccents(c.a, c.b), c.primaire);
  }
}

TEST(Collation, PonctuationDepartageSeulement) {
  // Texts that differ only by a hyphen or an apostrophe are not equal (a unique
  // index on names keeps both), and they sort beside each other.
  EXPECT_NE(ComparerTexte("coop", "co-op"), 0);
  EXPECT_NE(ComparerTexte("lami", "l'ami"), 0);
  std::vector<std::string> v{"cop", "co-op", "coa", "coop", "COOP", "coo"};
  std::stable_sort(v.begin(), v.end(),
                   [](const std::string& a, const std::string& b) { return ComparerTexte(a, b) < 0; });
  // "coop" and "COOP" are equal (case ignored) and keep their order.
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0], "coa");
  EXPECT_EQ(v[1], "coo");
  EXPECT_EQ(v.back(), "cop");
}

TEST(Collation, Utf8Invalide) {
  // Bad UTF-8 does not throw and compares consistently.
  std::string bad = "a\xFF" "b";
  EXPECT_EQ(ComparerTexte(bad, bad), 0);
  EXPECT_EQ(ComparerTexte(bad, "zzz"), -ComparerTexte("zzz", bad));
}

TEST(Collation, PlusieursThreads) {
  std::vector<std::thread> threads;
  std::vector<int> erreurs(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &erreurs] {
      for (int i = 0; i < 2000; ++i) {
        if (ComparerTexte("Dupont", "dupont") != 0) ++erreurs[t];
        if (ComparerTexteSensibleCasse("b", "a") != 1) ++erreurs[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int e : erreurs) EXPECT_EQ(e, 0);
}

}  // namespace

namespace {

// The shortcut for ASCII letters and digits gives the collators' answers.
TEST(Collation, RaccourciAlphanumeriqueCommeIcu) {
  using kc::platform::ComparerTextes;
  using kc::platform::ComparerTextesIcu;
  using kc::platform::TForceCollation;
  std::mt19937 rng(5);
  const std::string alphabet = "aAbBzZ09e5E";
  auto texte = [&] {
    std::string s;
    size_t n = rng() % 5;
    for (size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string a = texte(), b = texte();
    if (i % 7 == 0) b = a;
    if (i % 11 == 0 && !a.empty()) b = a, b[0] = static_cast<char>(b[0] ^ 0x20);
    for (TForceCollation f : {TForceCollation::Primaire, TForceCollation::Secondaire, TForceCollation::Tertiaire})
      ASSERT_EQ(ComparerTextes(f, a, b), ComparerTextesIcu(f, a, b)) << a << " / " << b << " " << static_cast<int>(f);
  }
}

}  // namespace

namespace {

// Sort keys compared byte by byte give the order of ComparerTextes, at every
// strength, over accents, hyphens, apostrophes, spaces, case and ligatures.
TEST(Collation, ClefsDeTriCommeLaComparaison) {
  using kc::platform::ClefDeTri;
  using kc::platform::ComparerTextes;
  using kc::platform::TForceCollation;
  const std::vector<std::string> morceaux{"a",  "A",  "e",  "\xC3\xA9", "\xC3\x89", "o", "oe", "\xC5\x93", "\xC5\x92",
                                          "ae", "\xC3\xA6", "-", "'", " ", "z", "Z", "1", "c", "\xC3\xA7", "ss",
                                          "\xC3\x9F", "\xE2\x80\x99", ".", "l", "L"};
  std::mt19937 rng(17);
  auto texte = [&] {
    std::string s;
    size_t n = rng() % 6;
    for (size_t i = 0; i < n; ++i) s += morceaux[rng() % morceaux.size()];
    return s;
  };
  auto signe = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
  for (int i = 0; i < 20000; ++i) {
    std::string a = texte(), b = i % 9 == 0 ? a : texte();
    for (TForceCollation f : {TForceCollation::Primaire, TForceCollation::Secondaire, TForceCollation::Tertiaire})
      ASSERT_EQ(signe(ClefDeTri(f, a).compare(ClefDeTri(f, b))), ComparerTextes(f, a, b))
          << a << " / " << b << " " << static_cast<int>(f);
  }
}

}  // namespace

}  // namespace essai_platform_collation
