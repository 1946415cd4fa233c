/*
 * Checks the scrambling of logins and passwords: the clear text is trimmed, padded to blocks of 16
 * bytes and scrambled under a 4-byte seed, and the value carries a comparison mode beside its
 * bytes. The fixture points the machine settings at a private folder, because the scrambler's
 * constants come from there and are kept until read again. The tests go from the value types down
 * to the byte functions, then to the constants and the older fixed-size records. A failure to
 * unscramble is expected as an error or a false answer, with the exact message where there is one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/base/Exception.h"
#include "core/crypto/ChiffrementNorvel.h"
#include "core/crypto/LoginChiffre.h"
#include "core/text/Hexa.h"
#include "platform/MagasinReglages.h"
#include "platform/Utf16.h"
#include "tests/commun/Essais.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_crypto_valeurs_brouillees {

using namespace kc;
namespace fs = std::filesystem;

namespace {

// The machine settings in a folder of the test; the scrambler's constants are
// read again for each test.
class BrouilleurTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number in the name keeps test programs running at the same time out of each
    // other's folder; what an earlier run left under the same number is removed first.
    dossier = fs::path(KC_BINARY_DIR) / ("brouilleur_" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    machine.emplace("KC_REGLAGES_MACHINE", dossier.string());
    // Must follow the change of variable, or constants read earlier from another place would stay
    // in use.
    RelireConstantesBrouilleur();
  }
  void TearDown() override {
    RelireConstantesBrouilleur();
    machine.reset();
    fs::remove_all(dossier);
  }
  // Optional, so that the guard can be built once the folder is known and destroyed in TearDown
  // before the folder is deleted.
  std::optional<essai::TGardeEnv> machine;
  // Writes the setting, then has the constants read again so that the next call sees the new text.
  // It returns void because ASSERT_EQ needs that; a failed write leaves this function but not the
  // test that called it.
  void DefinirConstantes(const std::string& texte) {
    platform::TValeurReglage v;
    v.Genre = platform::TValeurReglage::TGenre::Chaine;
    v.Chaine = texte;
    ASSERT_EQ(platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Machine,
                                                       "Software\\Norvel\\Chiffrement", "ConstantesBrouilleur", v),
              platform::kReglageOk);
    RelireConstantesBrouilleur();
  }
  fs::path dossier;
};

// Compares the whole message, not the class: a derived exception passes too, so a test that cares
// about the class checks it apart, as with ERangeError below. An exception of another family is
// not caught here and fails the test through the framework.
template <class T>
void AttendreErreur(T&& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "pas d'exception, attendu : " << message;
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), message);
  }
}

}  // namespace

TEST_F(BrouilleurTest, ClearValueTrimmedAndPadded) {
  TypeLoginChiffre l;
  l.SetValeurEnClair("  Dupont \t\r\n");
  EXPECT_EQ(l.GetValeurEnClair(), "Dupont");
  // Six bytes remain after trimming; padding takes them to 16 and the seed adds 4, 20 in all.
  EXPECT_EQ(l.FValeurChiffree.size(), 4u + 16u);
  EXPECT_EQ(l.FModeComparaison, 1u);
  // The clear bytes do not show in the scrambled ones.
  std::string brut(l.FValeurChiffree.begin(), l.FValeurChiffree.end());
  EXPECT_EQ(brut.find("Dupont"), std::string::npos);
  TypeMotDePasseChiffre m;
  m.SetValeurEnClair("0123456789ABCDEF");  // exactly 16 bytes: a whole block of padding
  EXPECT_EQ(m.FValeurChiffree.size(), 4u + 32u);
  EXPECT_EQ(m.FModeComparaison, 0u);
  EXPECT_EQ(m.GetValeurEnClair(), "0123456789ABCDEF");
  // In UTF-8 this text is 29 bytes, with characters of one, two and three bytes, so it runs across
  // two blocks.
  m.SetValeurEnClair("Mot de passe à accents é€");
  EXPECT_EQ(m.GetValeurEnClair(), "Mot de passe à accents é€");
}

TEST_F(BrouilleurTest, ComparisonsByMode) {
  TypeLoginChiffre a, b;
  a.SetValeurEnClair("Dupont");
  b.SetValeurEnClair("Dupont");
  EXPECT_NE(a.FValeurChiffree, b.FValeurChiffree);  // new seed each time
  EXPECT_TRUE(a.MemeValeurQue(b));
  // Logins compare ignoring case (mode 1), passwords exactly (mode 0).
  struct Cas {
    const char* autre;
    bool login, motDePasse;
  };
  // Each case goes through both overloads, scrambled value and clear text. "  dupont " shows that
  // the clear text overload ignores the outer blanks as well, since nothing trimmed it beforehand.
  for (const Cas& c : {Cas{"DUPONT", true, false}, Cas{"  dupont ", true, false}, Cas{"Dupont", true, true},
                       Cas{"Dupond", false, false}}) {
    TypeLoginChiffre l;
    l.SetValeurEnClair(c.autre);
    EXPECT_EQ(a.MemeValeurQue(l), c.login) << c.autre;
    EXPECT_EQ(a.MemeValeurQue(c.autre), c.login) << c.autre;
    TypeMotDePasseChiffre p, q;
    p.SetValeurEnClair("Dupont");
    q.SetValeurEnClair(c.autre);
    EXPECT_EQ(p.MemeValeurQue(q), c.motDePasse) << c.autre;
    EXPECT_EQ(p.MemeValeurQue(c.autre), c.motDePasse) << c.autre;
  }
  TypeLoginChiffre e1, e2;
  e1.SetValeurEnClair("Élodie");
  e2.SetValeurEnClair("elodie");
  // The two names differ by case and by accent. Mode 3 ignores both, mode 1 just the case, mode 0
  // neither, and the mode passed here counts rather than the one held by the values.
  EXPECT_EQ(TypeLoginChiffre::ComparerPourIndex(e1, e2, 3), 0);
  EXPECT_NE(TypeLoginChiffre::ComparerPourIndex(e1, e2, 1), 0);
  EXPECT_NE(TypeLoginChiffre::ComparerPourIndex(e1, e2, 0), 0);
  TypeLoginChiffre x, y;
  x.SetValeurEnClair("alain");
  y.SetValeurEnClair("bernard");
  // The order is that of the clear texts; the scrambled bytes change with each seed and could not
  // give a stable one.
  EXPECT_EQ(TypeLoginChiffre::Comparer(x, y), -1);
  EXPECT_EQ(TypeLoginChiffre::Comparer(y, x), 1);
  EXPECT_EQ(a.LoginEnClairNormalise(), "dupont");
  // The mode is kept apart from the bytes, so changing it needs no new scrambling.
  e1.FModeComparaison = 3;
  EXPECT_EQ(e1.LoginEnClairNormalise(), "elodie");
}

TEST_F(BrouilleurTest, NeverSetValue) {
  TypeLoginChiffre a, b;
  AttendreErreur([&] { a.GetValeurEnClair(); }, "Erreur de déchiffrement.");
  // Two values without bytes are equal, but one of them against a set value has to be unscrambled,
  // which fails below.
  EXPECT_EQ(TypeLoginChiffre::Comparer(a, b), 0);  // equal without unscrambling
  b.SetValeurEnClair("x");
  AttendreErreur([&] { TypeLoginChiffre::Comparer(a, b); }, "Erreur de déchiffrement.");
  // The empty text is a value like any other.
  a.SetValeurEnClair("");
  EXPECT_EQ(a.GetValeurEnClair(), "");
  // An empty text still gets a full block of padding, which tells it from a value never set: 4 +
  // 16 = 20 bytes against none.
  EXPECT_EQ(a.FValeurChiffree.size(), 20u);
}

TEST_F(BrouilleurTest, HexadecimalForm) {
  TypeLoginChiffre l;
  l.SetValeurEnClair("Dupont");
  std::string h = l.GetValeurHexa();
  // Two digits for each of the 20 bytes, then 8 for the mode: 48. The mode is written low byte
  // first, so 1 reads "01000000".
  EXPECT_EQ(h.size(), 2u * 20u + 8u);
  EXPECT_EQ(h.substr(h.size() - 8), "01000000");
  TypeLoginChiffre r;
  r.SetValeurHexa(h);
  EXPECT_EQ(r.FValeurChiffree, l.FValeurChiffree);
  EXPECT_EQ(r.FModeComparaison, 1u);
  EXPECT_EQ(r.GetValeurEnClair(), "Dupont");
  // Eight digits alone are the mode of a value without bytes.
  r.SetValeurHexa("03000000");
  EXPECT_TRUE(r.FValeurChiffree.empty());
  EXPECT_EQ(r.FModeComparaison, 3u);
  // The last eight digits, "04030201", give the mode 0x01020304; the first eight are the value's
  // bytes. Four bytes could never be unscrambled, yet they are accepted, as the length is not
  // checked at this stage.
  r.SetValeurHexa("0102030404030201");
  EXPECT_EQ(r.FModeComparaison, 0x01020304u);
  // In turn: no text, seven digits, nine digits, an odd length of 47, a lower case digit, and
  // letters that are not hexadecimal.
  for (const std::string& s :
       std::vector<std::string>{"", "0100000", "01000000A", h.substr(1), "0a000000", "XY01000000"}) {
    AttendreErreur([&] { r.SetValeurHexa(s); }, "Valeur héxadécimale incorrecte");
  }
  EXPECT_EQ(r.FModeComparaison, 0x01020304u);  // a refused text changes nothing
}

TEST_F(BrouilleurTest, ScrambledLengthsThatAreRefused) {
  // Not empty at the start, so the first refusal shows that the output is cleared and not left as
  // it was.
  std::vector<uint8_t> r = {1};
  // A valid length is 4 plus a multiple of 16 other than zero. Each of these misses it: 4 has no
  // block, 21 has one byte too many.
  for (size_t taille : {0u, 3u, 4u, 19u, 4u + 17u, 4u + 15u}) {
    std::vector<uint8_t> v(taille, 0x41);
    EXPECT_FALSE(DechiffrerOctets(v, r)) << taille;
    EXPECT_TRUE(r.empty());
  }
  // A well formed length whose padding is wrong once unscrambled.
  std::vector<uint8_t> v = ChiffrerOctets(std::vector<uint8_t>{'a', 'b'});
  // Two bytes of text leave fourteen of padding in the block, so the last byte belongs to the
  // padding and changing it spoils that.
  v.back() ^= 0x20;
  EXPECT_FALSE(DechiffrerOctets(v, r));
  AttendreErreur([&] { DechiffrerOctetsOuErreur(v); }, "Erreur de déchiffrement.");
}

TEST_F(BrouilleurTest, KeystreamIsItsOwnInverseAndKnown) {
  // A fixed seed and constants passed explicitly make the stream the same on every run, whatever
  // the settings hold.
  const uint8_t graine[4] = {0x01, 0x02, 0x03, 0x04};
  std::vector<uint8_t> clair(32);
  for (size_t i = 0; i < clair.size(); ++i) clair[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> brouille(clair.size()), retour(clair.size());
  BrouillerMots(clair.data(), brouille.data(), clair.size(), graine, 4, ConstantesBrouilleurParDefaut());
  // The reference stream of the built-in constants (docs/formats/valeurs-brouillees.md).
  EXPECT_EQ(OctetsEnHexa(brouille.data(), brouille.size()), "1B66E281FA989AE409ABC41FF6995E97004E519E3E607C1AED586FDDBDF6E655");
  // Scrambling again with the same seed and constants gives the clear bytes back; there is no
  // separate function for the reverse.
  BrouillerMots(brouille.data(), retour.data(), brouille.size(), graine, 4, ConstantesBrouilleurParDefaut());
  EXPECT_EQ(retour, clair);
  AttendreErreur([&] { BrouillerMots(clair.data(), brouille.data(), 3, graine, 4); },
                 "La mémoire tampon de chiffrement doit être de taille paire");
  EXPECT_THROW(BrouillerMots(clair.data(), brouille.data(), 3, graine, 4), ERangeError);
  // Zero is even, so an empty buffer is accepted, whereas 3 bytes do not make whole two-byte
  // words.
  EXPECT_NO_THROW(BrouillerMots(clair.data(), brouille.data(), 0, graine, 4));
}

TEST_F(BrouilleurTest, ConstantsFromTheSetting) {
  EXPECT_EQ(ConstantesBrouilleur(), ConstantesBrouilleurParDefaut());  // absent: the built-in ones
  TypeLoginChiffre l;
  l.SetValeurEnClair("Dupont");
  // Other constants: the value does not give its clear text back.
  DefinirConstantes("1234ABCD00015678EF0100020061");
  TConstantesBrouilleur attendues{0x1234, 0xABCD, 0x0001, 0x5678, 0xEF01, 0x0002, 0x0061};
  EXPECT_EQ(ConstantesBrouilleur(), attendues);
  EXPECT_EQ(attendues.EnTexte(), "1234ABCD00015678EF0100020061");
  std::string clair;
  // With the wrong constants the padding nearly always fails, but it may look right by chance and
  // give some other text. Both outcomes are accepted; getting "Dupont" back is not.
  EXPECT_FALSE(DechiffrerTexte(l.FValeurChiffree, clair) && clair == "Dupont");
  TypeLoginChiffre m;
  m.SetValeurEnClair("Martin");
  EXPECT_EQ(m.GetValeurEnClair(), "Martin");
  // Malformed, or a pool of 0: an error at each use, never the default.
  for (const char* faux : {"1234", "1234abcd00015678ef0100020061", "1234ABCD00015678EF0100020000",
                           "1234ABCD00015678EF01000200610", "1234ABCD00015678EF01000200G1"}) {
    DefinirConstantes(faux);
    // The second pass shows that the error comes back once it has been reported, for reading and
    // for setting alike.
    for (int i = 0; i < 2; ++i) {
      AttendreErreur([&] { m.GetValeurEnClair(); },
                     "Les constantes du brouilleur (réglage \"ConstantesBrouilleur\") sont incorrectes.");
      AttendreErreur([&] { m.SetValeurEnClair("x"); },
                     "Les constantes du brouilleur (réglage \"ConstantesBrouilleur\") sont incorrectes.");
    }
  }
  TConstantesBrouilleur c;
  EXPECT_FALSE(TConstantesBrouilleur::DepuisTexte("0000000000000000000000000000", c));
}

TEST_F(BrouilleurTest, FirstVersionRecordsConvert) {
  // Builds a record of the older format: 4 seed bytes, then the text in UTF-16, low byte first,
  // with zeros up to the given size. The size counts the seed, so 68 leaves 64 bytes or 32
  // characters, and 28 leaves 12.
  auto ancien = [](std::u16string texte, size_t taille) {
    std::vector<uint8_t> r(taille, 0);
    r[0] = 0x9A, r[1] = 0x01, r[2] = 0xFE, r[3] = 0x33;
    std::vector<uint8_t> clair(taille - 4, 0);
    for (size_t i = 0; i < texte.size() && 2 * i + 1 < clair.size(); ++i) {
      clair[2 * i] = static_cast<uint8_t>(texte[i]);
      clair[2 * i + 1] = static_cast<uint8_t>(texte[i] >> 8);
    }
    // No constants are passed, so those in force are used, as the conversion must do to read the
    // record back.
    BrouillerMots(clair.data(), r.data() + 4, clair.size(), r.data(), 4);
    return r;
  };
  TypeLoginChiffreV1 l1;
  auto o = ancien(u" Élodie ", 68);
  std::copy(o.begin(), o.end(), l1.Octets.begin());
  TypeLoginChiffre l(l1);
  EXPECT_EQ(l.GetValeurEnClair(), "Élodie");
  EXPECT_EQ(l.FModeComparaison, 1u);
  // Converted to UTF-8 and trimmed, the name takes 7 bytes, hence a single block instead of the
  // fixed 64 bytes.
  EXPECT_EQ(l.FValeurChiffree.size(), 4u + 16u);
  // 32 characters fill the record: no null at the end.
  o = ancien(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef", 68);
  std::copy(o.begin(), o.end(), l1.Octets.begin());
  EXPECT_EQ(TypeLoginChiffre(l1).GetValeurEnClair(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef");
  TypeMotDePasseChiffreV1 p1;
  o = ancien(u"secret", 28);
  std::copy(o.begin(), o.end(), p1.Octets.begin());
  TypeMotDePasseChiffre p(p1);
  EXPECT_EQ(p.GetValeurEnClair(), "secret");
  // A converted password ignores case, while one set from clear text has mode 0 and compares
  // exactly.
  EXPECT_EQ(p.FModeComparaison, 1u);
  // Without the seed, 27 bytes leave 23, an odd number. The general unscrambling error is
  // expected, not the one about the buffer size.
  AttendreErreur([&] { DechiffrerAncienFormat(o.data(), 27); }, "Erreur de déchiffrement.");
}

TEST(PermutationAleatoire, EveryNumberOnce) {
  // Sorted, the numbers must be 0 to n - 1, which excludes both gaps and repeats; 0 gives an empty
  // list.
  for (int32_t n : {0, 1, 2, 17}) {
    auto p = PermutationAleatoire(n);
    ASSERT_EQ(p.size(), static_cast<size_t>(n));
    std::sort(p.begin(), p.end());
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(p[static_cast<size_t>(i)], i);
  }
}

}  // namespace essai_core_crypto_valeurs_brouillees
