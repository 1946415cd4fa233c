/*
 * Checks that a property tree written as XML reads back equal, that the reader refuses unknown
 * tags, duplicate names and deep nesting, and that the number conversions used in such files
 * ignore the C locale. The tests build a TProprietes or an XML text, pass it through EcrireXML or
 * LireXML on a root element, and compare the resulting tree, text or exception. The conversion
 * tests call FloatToStr, StrToFloat and their neighbours directly, with printf as the reference
 * for digits. The locale test joins both halves by repeating the round trip under a French locale.
 */
#include <gtest/gtest.h>

#include "tests/commun/LocaleFrancaise.h"
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <fstream>

#include "core/text/Conversions.h"
#include "core/text/Format.h"
#include "core/settings/SauvegardeurXml.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_settings_sauvegardeur_xml {

using namespace kc;
using platform::TDocumentXml;
using V = TypeValeurProp;

namespace {

// EcrireXML fills an element that the caller supplies, so the root has to exist before the call.
TDocumentXml DocumentOptions() {
  TDocumentXml doc;
  doc.SetElementDocument(doc.CreerElement("Options"));
  return doc;
}

// Same names, types and values, sub-trees compared by their entries.
void ExpectEgaux(const TProprietes& a, const TProprietes& b) {
  // The loop uses a's indexes on b, so a count mismatch has to stop here. ASSERT leaves only the
  // current call: after a mismatch in a sub-tree, the comparison of the outer entries goes on.
  ASSERT_EQ(a.NbProprietes(), b.NbProprietes());
  for (int i = 0; i < a.NbProprietes(); ++i) {
    std::string na, nb;
    V va, vb;
    a.GetPropNumero(i, na, va);
    b.GetPropNumero(i, nb, vb);
    // Entries are matched by position, so a difference in order fails as well as a difference in
    // name.
    EXPECT_EQ(na, nb);
    // The branch below dereferences VProprietes on both sides after looking at va's type alone, so
    // the types must already agree.
    ASSERT_EQ(va.TypeProp, vb.TypeProp) << na;
    if (va.TypeProp == tvProprietes) {
      ExpectEgaux(*va.VProprietes, *vb.VProprietes);
    } else {
      EXPECT_TRUE(va == vb) << na;
    }
  }
}

}  // namespace

// The values sit where a careless conversion would lose something: a cardinal above the signed
// 32-bit range, text with markup characters, a blob with a zero byte and an empty blob.
TEST(SauvegardeurXml, TenTypesRoundTripAndPassXmllint) {
  TProprietes p;
  p.Ajouter("i", V::DeInteger(-42));
  p.Ajouter("c", V::DeCardinal(4294967295u));
  // This is -(2^53 + 1), which a double cannot hold, so passing through floating point would
  // change the last digit.
  p.Ajouter("i64", V::DeInt64(-9007199254740993LL));
  p.Ajouter("e", V::DeExtended(1.5L));
  // An XML parser hands a literal CR LF to the reader as LF alone, so equality after reading also
  // shows that the line ends are restored.
  p.Ajouter("s", V::DeString("ligne 1\r\nligne <2> & \"3\"\r\n"));
  p.Ajouter("b", V::DeBoolean(true));
  // Both dotted names go into one sub-tree, "sous", which ExpectEgaux then compares by recursion.
  p.Ajouter("sous.x", V::DeInteger(1));
  p.Ajouter("sous.y", V::DeString("é"));
  TypeByteSet ens{};
  // Bits are set in the first and the last of the 32 bytes, so a shifted or shortened set would
  // not compare equal.
  ens[0] = 0x0A;
  ens[31] = 0x80;
  p.Ajouter("set", V::DeSet(ens));
  // The length is given because the data starts with a zero byte, which would end a C string at
  // once.
  p.Ajouter("blob", V::DeBlob("\x00\xFF\x10", 3));
  p.SetValeur("vide", TValeurProp::CreateBlobVide(), false);
  p.Ajouter("d", V::DeDateTime(TDateTime(41699.587)));

  TDocumentXml doc = DocumentOptions();
  TSauvegardeurXML::EcrireXML(p, doc.ElementDocument());
  // The process id keeps test processes that run at the same time from sharing a file.
  const std::string fichier = std::string(KC_BINARY_DIR) + "/sauvegardeur_" + std::to_string(getpid()) + ".xml";
  doc.EnregistrerFichier(fichier, true);
  // The result is 0 only if xmllint was found and accepted the file, so a machine without xmllint
  // fails here too.
  EXPECT_EQ(std::system(("xmllint --noout '" + fichier + "'").c_str()), 0);

  TDocumentXml relu = TDocumentXml::ChargerFichier(fichier);
  // The document is already loaded, so the file can go before the checks, and a failing check
  // leaves nothing on disk.
  std::remove(fichier.c_str());
  TProprietes q;
  EXPECT_EQ(TSauvegardeurXML::LireXML(q, relu.ElementDocument()), 0);
  ExpectEgaux(p, q);
  EXPECT_EQ(q.GetAvecException("set").EnSet(), ens);
  // 32 bytes at two characters each make 64.
  EXPECT_EQ(relu.ElementDocument().SelectionnerNoeud("Set").Texte().size(), 64u);
}

TEST(SauvegardeurXml, LayoutOfTheWrittenElements) {
  TProprietes p;
  p.Ajouter("Nom", V::DeString("abc"));
  p.Ajouter("Marges.Haut", V::DeInteger(10));
  p.Ajouter("Actif", V::DeBoolean(true));
  TDocumentXml doc = DocumentOptions();
  TSauvegardeurXML::EcrireXML(p, doc.ElementDocument());
  // Entries come out in name order (Actif, Marges, Nom), not in the order they were added. Strings
  // are element text while the other values go in val, true is written as -1, and the dotted name
  // becomes a nested element.
  EXPECT_EQ(doc.ElementDocument().Xml(),
            "<Options><Boolean nom=\"Actif\" val=\"-1\"/><Proprietes nom=\"Marges\"><Integer nom=\"Haut\" "
            "val=\"10\"/></Proprietes><String nom=\"Nom\">abc</String></Options>");
}

TEST(SauvegardeurXml, ReadingRules) {
  TProprietes q;
  // Put in beforehand to show that reading replaces the old contents instead of merging with them.
  q.Ajouter("ancien", V::DeInteger(1));
  // Forms that EcrireXML did not produce in the tests above are accepted too: "True" for a boolean
  // and a dotted name on a single element.
  auto doc = TDocumentXml::Charger("<O><String nom=\"s\">a\nb</String><Blob nom=\"b\"/><Boolean nom=\"t\" val=\"True\"/>"
                                   "<Integer nom=\"p.q\" val=\"3\"/></O>");
  TSauvegardeurXML::LireXML(q, doc.ElementDocument());
  EXPECT_FALSE(q.ProprieteExiste("ancien"));
  EXPECT_EQ(q.GetAvecException("s").EnString(), "a\r\nb");
  EXPECT_EQ(q.GetAvecException("b").VTaille(), 0);
  EXPECT_TRUE(q.GetAvecException("t").EnBoolean());
  EXPECT_EQ(q.GetAvecException("p.q").EnInteger(), 3);

  // Tags are matched exactly: "string" is refused although "String" is known.
  for (const char* tag : {"Texte", "string"}) {
    auto d = TDocumentXml::Charger(std::string("<O><") + tag + " nom=\"x\"/></O>");
    try {
      TSauvegardeurXML::LireXML(q, d.ElementDocument());
      // Reached only if LireXML returns without throwing.
      ADD_FAILURE();
    } catch (const EExceptionSauvegardeurXML& e) {
      EXPECT_EQ(e.Message(), std::string("Tag de type inconnu : ") + tag);
    }
  }
  EXPECT_THROW(TSauvegardeurXML::LireXML(q, TDocumentXml::Charger("<O><Integer nom=\"x\" val=\"x\"/></O>").ElementDocument()),
               EConvertError);
  // "x" and "X" count as one name, so the second entry is a duplicate.
  EXPECT_THROW(TSauvegardeurXML::LireXML(
                   q, TDocumentXml::Charger("<O><Integer nom=\"x\" val=\"1\"/><Integer nom=\"X\" val=\"2\"/></O>")
                          .ElementDocument()),
               EStringListError);
  // Whatever the refused reads above left in q, reading an empty root leaves no entry.
  EXPECT_EQ(TSauvegardeurXML::LireXML(q, TDocumentXml::Charger("<O/>").ElementDocument()), 0);
  EXPECT_EQ(q.NbProprietes(), 0);
}

TEST(SauvegardeurXml, DeepNestingIsRefused) {
  std::string texte = "<O>";
  for (int i = 0; i < 100; ++i) texte += "<Proprietes nom=\"p\">";
  for (int i = 0; i < 100; ++i) texte += "</Proprietes>";
  texte += "</O>";
  TProprietes q;
  EXPECT_THROW(TSauvegardeurXML::LireXML(q, TDocumentXml::Charger(texte).ElementDocument()), EExceptionSauvegardeurXML);
}

// Each part of a dotted name but the last is one level of sub-tree and counts
// against the limit as a nested element does: 64 levels read, 65 are refused,
// whether made by names, by elements or by both; a name of 30,000 parts (a
// 60 KB options file) is refused before anything is built.
TEST(SauvegardeurXml, DottedNamesCountAgainstTheDepthLimit) {
  // nom(3) gives "a.a.a", which is two levels of sub-tree and a last name.
  auto nom = [](int parties) {
    std::string r = "a";
    for (int i = 1; i < parties; ++i) r += ".a";
    return r;
  };
  // The entry ends up inside that many nested elements; with 0 it sits directly under the root.
  auto imbrique = [](int niveaux, const std::string& dedans) {
    std::string r;
    for (int i = 0; i < niveaux; ++i) r += "<Proprietes nom=\"p\">";
    r += dedans;
    for (int i = 0; i < niveaux; ++i) r += "</Proprietes>";
    return "<O>" + r + "</O>";
  };
  struct Cas {
    int elements;      // nested Proprietes elements around the entry
    std::string entree;
    // True if the entry must be read, false if it must be refused for its depth.
    bool lu;
  };
  // An Integer opens no level itself, so 65 parts make 64 levels and pass. A Proprietes element is
  // a level on top of its dotted prefixes, so 64 parts already reach the limit. In the mixed cases
  // 40 elements and 25 parts make 40 + 24 = 64, one part more makes 65, and 63 elements around
  // "x.y" make 63 + 2 = 65.
  const Cas cas[] = {
      {0, "<Integer nom=\"" + nom(65) + "\" val=\"1\"/>", true},
      {0, "<Integer nom=\"" + nom(66) + "\" val=\"1\"/>", false},
      {0, "<Integer nom=\"" + nom(30000) + "\" val=\"1\"/>", false},
      {0, "<Proprietes nom=\"" + nom(64) + "\"/>", true},
      {0, "<Proprietes nom=\"" + nom(65) + "\"/>", false},
      {40, "<Integer nom=\"" + nom(25) + "\" val=\"1\"/>", true},
      {40, "<Integer nom=\"" + nom(26) + "\" val=\"1\"/>", false},
      {63, "<Proprietes nom=\"x\"/>", true},
      {63, "<Proprietes nom=\"x.y\"/>", false},
      // A trailing "." belongs to the last name and opens no level.
      {0, "<Integer nom=\"" + nom(65) + ".\" val=\"1\"/>", true},
  };
  for (const auto& c : cas) {
    // Cut to 60 characters because one of the names has 30,000 parts.
    SCOPED_TRACE(std::to_string(c.elements) + " " + c.entree.substr(0, 60));
    TProprietes q;
    auto doc = TDocumentXml::Charger(imbrique(c.elements, c.entree));
    if (c.lu) {
      EXPECT_EQ(TSauvegardeurXML::LireXML(q, doc.ElementDocument()), 0);
      // However deep the chain is, it hangs from a single name at the top.
      EXPECT_EQ(q.NbProprietes(), 1);
    } else {
      try {
        TSauvegardeurXML::LireXML(q, doc.ElementDocument());
        ADD_FAILURE() << "read";
      } catch (const EExceptionSauvegardeurXML& e) {
        EXPECT_EQ(e.Message(), "Sous-propriétés imbriquées au-delà de 64 niveaux");
      }
    }
  }
}

// Entries in any document order land in name order, below their dotted
// prefixes too; a duplicate is still refused whatever its place.
TEST(SauvegardeurXml, EntriesInAnyOrder) {
  std::string texte = "<O>";
  // The names come in descending order, so each belongs before those already read. Adding 100000
  // gives all numbers six digits, which makes name order the same as number order.
  for (int i = 40000; i-- > 0;) texte += "<Integer nom=\"n" + std::to_string(100000 + i) + "\" val=\"" + std::to_string(i) + "\"/>";
  for (int i = 2000; i-- > 0;) texte += "<Integer nom=\"s.t.m" + std::to_string(10000 + i) + "\" val=\"" + std::to_string(i) + "\"/>";
  texte += "<String nom=\"s.a\">x</String><Integer nom=\"A\" val=\"7\"/></O>";
  TProprietes q;
  TSauvegardeurXML::LireXML(q, TDocumentXml::Charger(texte).ElementDocument());
  // 40,000 "n" entries, "A" and the sub-tree "s".
  ASSERT_EQ(q.NbProprietes(), 40002);
  std::string nom;
  V v;
  q.GetPropNumero(0, nom, v);
  EXPECT_EQ(nom, "A");
  q.GetPropNumero(1, nom, v);
  EXPECT_EQ(nom, "n100000");
  EXPECT_EQ(v.EnInteger(), 0);
  // "A" takes index 0 and the "n" entries take 1 to 40000, which leaves 40001 for "s".
  q.GetPropNumero(40000, nom, v);
  EXPECT_EQ(nom, "n139999");
  EXPECT_EQ(q.GetAvecException("s.t.m11999").EnInteger(), 1999);
  EXPECT_EQ(q.GetAvecException("s.a").EnString(), "x");
  auto feuilles = q.Feuilles();
  // Leaves count the contents of sub-trees instead of the sub-trees: 1 + 40,000 + 1 for "s.a" +
  // 2,000 below "s.t" = 42,002.
  ASSERT_EQ(feuilles.size(), 42002u);
  EXPECT_EQ(feuilles[40001].PathProp, "s.a");
  EXPECT_EQ(feuilles[40002].PathProp, "s.t.m10000");

  // The repeated name differs in case and has another entry between it and the first, so comparing
  // neighbours in document order would miss it.
  for (const char* doublon : {"<Integer nom=\"b\" val=\"1\"/><Integer nom=\"a\" val=\"1\"/><Integer nom=\"B\" val=\"2\"/>",
                              "<Integer nom=\"s.b\" val=\"1\"/><Integer nom=\"s.a\" val=\"1\"/><Integer nom=\"S.B\" val=\"2\"/>"}) {
    SCOPED_TRACE(doublon);
    EXPECT_THROW(TSauvegardeurXML::LireXML(q, TDocumentXml::Charger(std::string("<O>") + doublon + "</O>").ElementDocument()),
                 EStringListError);
  }
}

TEST(Conversions, MachineFormats) {
  EXPECT_EQ(FloatToStr(0.5L), "0.5");
  EXPECT_EQ(FloatToStr(1e20L), "1E20");
  EXPECT_EQ(FloatToStr(0.00001L), "1E-5");
  EXPECT_EQ(FloatToStr(-3.0L), "-3");
  EXPECT_EQ(StrToFloat(" 1.25E2 "), 125.0L);
  EXPECT_THROW(StrToFloat("1,5"), EConvertError);
  // The C function strtod would take this as hexadecimal; here only the "$" form of StrToInt is
  // accepted.
  EXPECT_THROW(StrToFloat("0x10"), EConvertError);
  EXPECT_EQ(StrToInt("$FF"), 255);
  EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
  EXPECT_THROW(StrToInt("2147483648"), EConvertError);
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_TRUE(StrToBool("-1"));
  EXPECT_FALSE(StrToBool("FALSE"));
  EXPECT_THROW(StrToBool("oui"), EConvertError);
}

// FloatToStr gives the digits printf's "%.15Lg" gives in the C locale, for
// values over the whole range, and StrToFloat reads each text back to a value
// that writes the same.
TEST(Conversions, SameDigitsAsBefore) {
  // Rewrites printf's exponent in the style of FloatToStr: "1e+20" becomes "1E20" and "1e-05"
  // becomes "1E-5".
  auto reference = [](long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15Lg", v);  // the C locale: tests never change LC_NUMERIC here
    std::string s = buf;
    size_t e = s.find('e');
    if (e == std::string::npos) return s;
    std::string ex = s.substr(e + 1);
    bool negatif = ex[0] == '-';
    // Starts after the sign and drops leading zeros, but the loop's bound keeps the last digit.
    size_t i = 1;
    while (i + 1 < ex.size() && ex[i] == '0') ++i;
    return s.substr(0, e) + "E" + (negatif ? "-" : "") + ex.substr(i);
  };
  // The fixed seed repeats the same values from run to run, so the index shown by a failure can be
  // found again.
  std::mt19937_64 alea(20261212);
  std::uniform_real_distribution<double> mantisse(-10.0, 10.0);
  std::uniform_int_distribution<int> exposant(-4900, 4900);
  for (int i = 0; i < 20000; ++i) {
    // One value in three uses the full exponent range; for the others the division by 100 keeps it
    // within -49 to 49, where both fixed and exponent notation occur.
    long double v = static_cast<long double>(mantisse(alea)) * std::pow(10.0L, exposant(alea) / (i % 3 == 0 ? 1 : 100));
    // One value in five lies a single step nearer zero than a number of whole thousandths. Just
    // under 1234.567 must still be written "1234.567", so rounding has to carry through a run of
    // nines.
    if (i % 5 == 0) v = std::nextafter(static_cast<long double>(static_cast<int64_t>(mantisse(alea) * 1e6)) / 1000, 0.0L);
    const std::string texte = FloatToStr(v);
    ASSERT_EQ(texte, reference(v)) << i;
    // Texts are compared, not values: 15 digits may not be enough to restore a long double
    // exactly.
    ASSERT_EQ(FloatToStr(StrToFloat(texte)), texte) << i;
  }
  // Beyond the range: too large is refused, too small reads as zero.
  EXPECT_THROW(StrToFloat("1E99999"), EConvertError);
  // The comparison also holds for a negative zero.
  EXPECT_EQ(StrToFloat("-1E-99999"), 0.0L);
  EXPECT_EQ(StrToFloat("+2.5"), 2.5L);
  EXPECT_EQ(StrToFloat(".5"), 0.5L);
  EXPECT_EQ(StrToFloat("5."), 5.0L);
}

// Under a French C locale, numbers of machine formats keep ".": options
// files write and read "1.5", conversions and Format keep their digits.
TEST(Conversions, AFrenchLocaleChangesNothing) {
  TProprietes p;
  p.Ajouter("e", V::DeExtended(1.5L));
  p.Ajouter("d", V::DeDateTime(TDateTime(41699.587)));
  essai::TLocaleFrancaise fr;
  // Without the French locale the checks below would pass and prove nothing, so the test has to
  // stop.
  ASSERT_TRUE(fr.Active()) << essai::TLocaleFrancaise::kAbsente;
  TDocumentXml doc = DocumentOptions();
  TSauvegardeurXML::EcrireXML(p, doc.ElementDocument());
  const std::string texte = doc.Enregistrer();
  // Looks at the written text itself, since a comma that was both written and read back would go
  // unnoticed in a round trip.
  EXPECT_NE(texte.find("val=\"1.5\""), std::string::npos) << texte;
  EXPECT_NE(texte.find("val=\"41699.587\""), std::string::npos) << texte;
  TProprietes q;
  TSauvegardeurXML::LireXML(q, TDocumentXml::Charger(texte).ElementDocument());
  EXPECT_EQ(q.GetAvecException("e").EnExtended(), 1.5L);
  EXPECT_EQ(FloatToStr(1.0L / 3), "0.333333333333333");
  EXPECT_EQ(FloatToStr(1e-5L), "1E-5");
  EXPECT_EQ(StrToFloat("1.5"), 1.5L);
  EXPECT_THROW(StrToFloat("1,5"), EConvertError);
  EXPECT_FALSE(StrToBool("0.0"));
  struct Cas {
    const char* format;
    double v;
    const char* attendu;
  };
  // With "%e" the precision counts all digits of the mantissa, so "%.3e" gives -1.23, and the
  // exponent has a sign and three digits. With "%g" it counts significant digits: 2/3 at 4 gives
  // 0.6667.
  const Cas cas[] = {
      {"%.2f", 1.5, "1.50"}, {"%n", 1234567.25, "1,234,567.25"}, {"%e", 1.5, "1.50000000000000E+000"},
      {"%.3e", -12345.678, "-1.23E+004"}, {"%g", 0.1, "0.1"}, {"%g", 1e20, "1E20"}, {"%.4g", 2.0 / 3, "0.6667"},
  };
  for (const auto& c : cas) EXPECT_EQ(Format(c.format, {c.v}), c.attendu) << c.format;
  TFormatSettings virgule;
  virgule.DecimalSeparator = ',';
  virgule.ThousandSeparator = ' ';
  // The comma and the space come from the settings passed to this one call, not from the locale.
  EXPECT_EQ(Format("%n", {1234.5}, virgule), "1 234,50");
}

}  // namespace essai_core_settings_sauvegardeur_xml
