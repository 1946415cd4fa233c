/*
 * Checks how versions compare, print, resize and pass through XML, then the product labels and the
 * comparison helpers. A version is a list of parts whose length matters, and the XML tests write
 * it below a node that may already hold one. The helpers return whether the values differ and put
 * the order, -1, 0 or 1, in their last argument.
 */
#include <gtest/gtest.h>

#include "core/xi/Comparaisons.h"
#include "core/base/Exception.h"
#include "core/settings/ProduitNorvel.h"
#include "core/settings/TypeVersion.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_settings_type_version {

using namespace kc;
using platform::TDocumentXml;

TEST(TypeVersion, Comparison) {
  TypeVersion a{1, 2}, b{1, 2, 0};
  // A missing part is not taken as zero: when one version is the start of the other, the shorter
  // is less.
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(b > a);
  EXPECT_TRUE(TypeVersion() < TypeVersion{0});
  EXPECT_EQ(TypeVersion().VersionMajeure(), 0);
  // The third part decides, 255 against 3, before the lengths matter.
  EXPECT_TRUE((TypeVersion{12, 0, 255} > TypeVersion{12, 0, 3, 9}));
  EXPECT_TRUE((TypeVersion{3} >= TypeVersion{3}));
}

TEST(TypeVersion, TextAndResize) {
  TypeVersion v{12, 0, 3};
  EXPECT_EQ(v.EnChaine(".", 0), "12.0.3");
  // The second argument is the number of leading parts to skip; skipping all of them gives an
  // empty text.
  EXPECT_EQ(v.EnChaine(".", 1), "0.3");
  EXPECT_EQ(v.EnChaine(".", 3), "");
  EXPECT_EQ(TypeVersion(v, 4), (TypeVersion{12, 0, 3, 0}));
  EXPECT_EQ(TypeVersion(v, 2), (TypeVersion{12, 0}));
}

TEST(TypeVersion, XmlRoundTripAndLowByte) {
  TDocumentXml doc = TDocumentXml::Charger("<r><TypeVersion><Numero>9</Numero></TypeVersion></r>");
  auto r = doc.ElementDocument();
  TypeVersion v{12, 0, 3, 255};
  v.SerialiserDansXml(r);
  EXPECT_EQ(r.SelectionnerNoeuds("TypeVersion").size(), 1u);  // the old one replaced
  TypeVersion lu;
  lu.DeserialiserDepuisXml(r);
  EXPECT_EQ(lu, v);

  auto d2 = TDocumentXml::Charger("<r><TypeVersion><Numero>300</Numero><Numero>1</Numero></TypeVersion></r>");
  lu.DeserialiserDepuisXml(d2.ElementDocument());
  // Parts keep their low byte: 300 - 256 = 44.
  EXPECT_EQ(lu, (TypeVersion{44, 1}));
  lu.DeserialiserDepuisXml(TDocumentXml::Charger("<r/>").ElementDocument());
  // Without a TypeVersion element the earlier parts are cleared, not kept.
  EXPECT_TRUE(lu.Numeros.empty());
  EXPECT_THROW(lu.DeserialiserDepuisXml(
                   TDocumentXml::Charger("<r><TypeVersion><Numero>x</Numero></TypeVersion></r>").ElementDocument()),
               EConvertError);
}

TEST(TypeVersion, XmlWriteReplacesEveryOldVersion) {
  // A node holding two versions: the one written must be the one read back.
  TDocumentXml doc = TDocumentXml::Charger(
      "<r><TypeVersion><Numero>1</Numero></TypeVersion><TypeVersion><Numero>2</Numero></TypeVersion></r>");
  auto r = doc.ElementDocument();
  const TypeVersion v{7, 3};
  v.SerialiserDansXml(r);
  EXPECT_EQ(r.SelectionnerNoeuds("TypeVersion").size(), 1u);
  TypeVersion lu;
  lu.DeserialiserDepuisXml(r);
  EXPECT_EQ(lu, v);
}

TEST(Produits, Texts) {
  EXPECT_EQ(LibelleProduit(PNV_KC), "KALEIDOCHRONE");
  // An unknown number gives an empty text, not an error.
  EXPECT_EQ(LibelleProduit(9), "");
  EXPECT_EQ(LibelleProduit(7), "");
  EXPECT_EQ(LibelleProduitEnvoyeur(PNV_OSTRANE), "");
  EXPECT_EQ(LibelleProduitEnvoyeur(PNV_CARNELIS), "CARNELIS");
}

TEST(Comparaisons, Helpers) {
  // Starts at a value no helper returns, so the check for 0 shows that r is written even when the
  // texts are equal.
  int r = 9;
  EXPECT_FALSE(ComparaisonString("Dupont", "DUPONT", r));
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(ComparaisonString("e", "é", r));
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(ComparaisonCardinal(4294967295u, 1, r));
  EXPECT_EQ(r, 1);
  EXPECT_TRUE(ComparaisonInteger(-1, 1, r));
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(ComparaisonBoolean(false, true, r));
  EXPECT_EQ(r, -1);
  // 200 against 3 also shows that bytes compare as unsigned.
  const uint8_t a[] = {1, 200}, b[] = {1, 3};
  EXPECT_TRUE(ComparaisonOctets(a, b, 2, r));
  EXPECT_EQ(r, 1);
  // Doubles near 41699.5 are about 7E-12 apart, so adding 1E-13 changes nothing, while 1E-6 of a
  // day does.
  EXPECT_FALSE(ComparaisonDateTime(41699.5, 41699.5 + 1e-13, r));
  EXPECT_TRUE(ComparaisonDateTime(41699.5, 41699.5 + 1e-6, r));
  EXPECT_EQ(r, -1);
  // Punctuation weighs less by default and sorts as a symbol with the string-sort option.
  EXPECT_TRUE(ComparaisonString("co-op", "coa", r));
  // With the hyphen weighing less, "coop" is set against "coa" and "o" comes after "a"; as a
  // symbol, the hyphen comes before "a" and the order turns round.
  EXPECT_EQ(r, 1);
  EXPECT_TRUE(ComparaisonStringSansCasse("co-op", "coa", r));
  EXPECT_EQ(r, -1);
}

}  // namespace essai_core_settings_type_version
