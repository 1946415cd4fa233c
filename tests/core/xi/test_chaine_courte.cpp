/*
 * Checks fixed-capacity strings, in UTF-16 and in Windows-1252, and the default values of the
 * library options. Texts go in by assignment, which cuts them to the capacity, and come out
 * through Texte(), which refuses a stored length above it. The options are walked by reflection,
 * so a field described later is covered without touching the test.
 */
#include <gtest/gtest.h>

#include "core/xi/ChaineCourte.h"
#include "core/base/Exception.h"
#include "core/settings/OptionsLibrairies.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_chaine_courte {

using namespace kc;

TEST(ChaineCourte, CutsLongTextsAndZeroesTheRest) {
  TypeChaineCourte60 c = std::string(70, 'x');
  EXPECT_EQ(c.FLongueur, 60);
  EXPECT_EQ(c.Texte(), std::string(60, 'x'));
  c = "abé";
  EXPECT_EQ(c.FLongueur, 3);
  // Index 3 is the first slot after the text and 59 the last one. Both held 'x' from the previous
  // value, so the assignment must have overwritten the whole tail.
  EXPECT_EQ(c.FCaracteres[3], u'\0');
  EXPECT_EQ(c.FCaracteres[59], u'\0');
  EXPECT_EQ(std::string(c), "abé");
}

TEST(ChaineCourte, AStoredLengthAboveTheCapacityRaises) {
  TypeChaineCourte60 c;
  // Writing the field directly bypasses the cut done by assignment; 61 is one above the capacity.
  c.FLongueur = 61;
  try {
    (void)c.Texte();
    // Reached only if nothing was thrown; FAIL() also returns, so the ANSI half below would not
    // run.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Une chaîne courte de taille 61 ne peut être traitée en tant que TypeChaineCourte60");
  }
  TypeChaineCourte31Ansi a;
  a.FLongueur = 40;
  try {
    (void)a.Texte();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Une chaîne courte ANSI de taille 40 ne peut être traitée en tant que TypeChaineCourte31Ansi");
  }
}

TEST(ChaineCourte, ComparesIgnoringCase) {
  EXPECT_EQ(ComparerChaineCourte(TypeChaineCourte8("abc"), TypeChaineCourte8("ABC")), 0);
  EXPECT_LT(ComparerChaineCourte(TypeChaineCourte8("abc"), TypeChaineCourte8("abd")), 0);
  std::string t;
  TypeChaineCourte5 c;
  // A text that is too long is still accepted: the result is true and only the first five
  // characters stay.
  EXPECT_TRUE(FromStrinRepr(c, "123456"));
  ToStringRepr(c, t);
  EXPECT_EQ(t, "12345");
}

TEST(ChaineCourte, AnsiUsesWindows1252) {
  TypeChaineCourte31Ansi a = "Café €";
  // The length counts Windows-1252 bytes, one per character: these six characters take nine bytes
  // in UTF-8.
  EXPECT_EQ(a.FLongueur, 6);
  EXPECT_EQ(static_cast<unsigned char>(a.FCaracteres[3]), 0xE9);
  EXPECT_EQ(static_cast<unsigned char>(a.FCaracteres[5]), 0x80);
  EXPECT_EQ(a.Texte(), "Café €");
  TypeChaineCourte31Ansi b = std::string(40, 'z');
  EXPECT_EQ(b.FLongueur, 31);
  // The last number keeps only its low byte: 258 - 256 = 2.
  EXPECT_EQ(VersionDepuisNumeros(12, 0, 3, 258), (TypeVersion{12, 0, 3, 2}));
}

TEST(OptionsLibrairies, Defaults) {
  TypeOptionsLibrairies o;
  EXPECT_TRUE(o.xi.IgnoreCheckCurrent);
  EXPECT_TRUE(o.serveurhttp.ActiverKeepAlive);
  EXPECT_EQ(o.reseau.TaillePaquetsFlux, 64u);
  EXPECT_EQ(o.GuiNorvel.DelaiEditabiliteDoubleClicMultilignes, 160u);
  EXPECT_EQ(o.resultatbase.profondeurpileappels, -1);
  EXPECT_EQ(o.assertions.asm_int_3, cAssertStd);
  // Every other Boolean is false: walk the described fields.
  int vrais = 0;
  boost::mp11::mp_for_each<boost::describe::describe_members<TypeOptionsLibrairies, boost::describe::mod_public>>(
      [&](auto D) {
        const auto& groupe = o.*D.pointer;
        using G = std::decay_t<decltype(groupe)>;
        // A member of the options is either a Boolean itself or a group of fields, which needs a
        // second walk.
        if constexpr (std::is_same_v<G, bool>) {
          vrais += groupe;
        } else {
          boost::mp11::mp_for_each<boost::describe::describe_members<G, boost::describe::mod_public>>([&](auto F) {
            if constexpr (std::is_same_v<std::decay_t<decltype(groupe.*F.pointer)>, bool>) vrais += groupe.*F.pointer;
            // Each field of a group, Boolean or not, needs a description under the key
            // "group.field".
            EXPECT_FALSE(DescriptionOptionLibrairie(std::string(D.name) + "." + F.name).empty()) << F.name;
          });
        }
      });
  // The two are IgnoreCheckCurrent and ActiverKeepAlive, checked above. Another option that
  // defaults to true changes this count.
  EXPECT_EQ(vrais, 2);
  EXPECT_EQ(DescriptionOptionLibrairie("xi.verifindexes"), "vérification des indexes");
}

}  // namespace essai_core_xi_chaine_courte
