/*
 * Draws random texts from character classes many times over and checks the properties each draw
 * must have, since the text itself cannot be known. GetRandomString takes the length, whether
 * repetition is barred, the mandatory classes and the other allowed ones; an overload puts a list
 * of limits before the classes. The refusals are checked by exception type and, in one case, by
 * the exact message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/base/Exception.h"
#include "core/crypto/Codage.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_crypto_codage {

using namespace kc;

namespace {
constexpr int kTirages = 10000;
const std::string kConfondus = "01iloILO";
bool Contient(const std::string& s, const std::string& alphabet) {
  return s.find_first_of(alphabet) != std::string::npos;
}
}  // namespace

TEST(GetRandomString, WithoutMandatoryClasses) {
  for (int i = 0; i < kTirages; ++i) {
    // Eight characters without repetition out of a pool of eight use each one once, so the sorted
    // text is the whole pool whatever the order drawn.
    std::string s = TCustomCodage::GetRandomString(8, true, {}, {tcNum});
    std::sort(s.begin(), s.end());
    ASSERT_EQ(s, "23456789");
    // The owner password of protected documents; the passwords of the other callers.
    std::string pdf = TCustomCodage::GetRandomString(10, false, {}, {tcNum, tcMaj});
    ASSERT_EQ(pdf.size(), 10u);
    ASSERT_EQ(pdf.find_first_not_of("23456789ABCDEFGHJKMNPQRSTUVWXYZ"), std::string::npos) << pdf;
    std::string mdp = TCustomCodage::GetRandomString(12, true, {}, {tcNum, tcMin, tcMaj});
    ASSERT_EQ(mdp.size(), 12u);
    ASSERT_FALSE(Contient(mdp, kConfondus)) << mdp;
    std::string trie = mdp;
    std::sort(trie.begin(), trie.end());
    ASSERT_EQ(std::adjacent_find(trie.begin(), trie.end()), trie.end()) << mdp;  // no repetition
  }
  EXPECT_EQ(TCustomCodage::GetRandomString(0, true, {}, {tcNum}), "");
}

TEST(GetRandomString, DrawsAreUniform) {
  std::map<char, int> comptes;
  for (int i = 0; i < kTirages; ++i) ++comptes[TCustomCodage::GetRandomString(1, false, {}, {tcNum})[0]];
  ASSERT_EQ(comptes.size(), 8u);
  for (auto [c, n] : comptes) {
    // 10000 draws over 8 digits give 1250 expected for each; the bounds are 1000 and 1500, more
    // than seven standard deviations away, so chance alone practically never fails the test.
    EXPECT_GT(n, kTirages / 8 * 8 / 10) << c;
    EXPECT_LT(n, kTirages / 8 * 12 / 10) << c;
  }
}

TEST(GetRandomString, LongerThanThePoolIsRefusedBeforeDrawing) {
  EXPECT_THROW(TCustomCodage::GetRandomString(9, true, {}, {tcNum}), ERangeError);
  // With no class at all the pool is empty, so even one character with repetition allowed is
  // refused.
  EXPECT_THROW(TCustomCodage::GetRandomString(1, false, {}, {}), ERangeError);
  EXPECT_EQ(TCustomCodage::GetRandomString(9, false, {}, {tcNum}).size(), 9u);  // with repetition: fine
  try {
    TCustomCodage::GetRandomString(11, true, {}, {tcSpe});
    ADD_FAILURE();
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "Impossible de tirer 11 caractères différents parmi 10.");
  }
}

TEST(GetRandomString, MandatoryClasses) {
  const std::string speciaux = TCustomCodage::Alphabet(tcSpe);
  for (int i = 0; i < kTirages; ++i) {
    std::string s = TCustomCodage::GetRandomString(10, false, {tcSpe}, {tcMin});
    ASSERT_EQ(s.size(), 10u);
    ASSERT_TRUE(Contient(s, speciaux)) << s;
    // The mandatory class may fill more than one place, so both alphabets are accepted everywhere.
    ASSERT_EQ(s.find_first_not_of(speciaux + TCustomCodage::Alphabet(tcMin)), std::string::npos) << s;
    // Every mandatory class, no repetition.
    std::string t = TCustomCodage::GetRandomString(6, true, {tcNum, tcMaj, tcSpe}, {tcMin});
    ASSERT_EQ(t.size(), 6u);
    for (TypePwdChar c : {tcNum, tcMaj, tcSpe}) ASSERT_TRUE(Contient(t, TCustomCodage::Alphabet(c))) << t;
    ASSERT_FALSE(Contient(t, kConfondus)) << t;
    std::sort(t.begin(), t.end());
    ASSERT_EQ(std::adjacent_find(t.begin(), t.end()), t.end());
    // Limited to two digits, the only mandatory class: drawing stops once
    // both are drawn, so a text with two digits ends with one.
    std::string u = TCustomCodage::GetRandomString(10, false, {2, -1, -1, -1, -1}, {tcNum}, {tcMin});
    size_t chiffres = std::count_if(u.begin(), u.end(), [](char c) { return c >= '2' && c <= '9'; });
    ASSERT_GE(chiffres, 1u) << u;
    ASSERT_LE(chiffres, 2u) << u;
    // The second digit can come before the tenth character, so the length has just an upper bound.
    ASSERT_LE(u.size(), 10u);
    if (chiffres == 2) {
      ASSERT_TRUE(u.back() >= '2' && u.back() <= '9') << u;
    }
  }
}

}  // namespace essai_core_crypto_codage
