/*
 * Exercises TSauvegardeurTLV, which writes a property tree as a binary stream and reads it back. A
 * block is the text TLVtlv, a 32-bit count, then for each property its name preceded by its
 * length, a tag byte, a size and the data; a nested tree has a whole block in place of size and
 * data. Some cases write a tree and compare bytes or values, while others build streams by hand
 * with TFlux to get damaged or unfamiliar ones. Reading returns the number of properties skipped
 * because their tag is unknown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/settings/SauvegardeurTLV.h"
#include "core/text/Hexa.h"

namespace kc::essai_core_settings_sauvegardeur_tlv {
namespace {

using VP = TypeValeurProp;

std::string Hexa(const TMemoryStream& m) {
  const auto o = m.Octets();
  return OctetsEnHexa(reinterpret_cast<const uint8_t*>(o.data()), o.size());
}

std::string Ecrire(const TProprietes& p) {
  TMemoryStream m;
  TSauvegardeurTLV::EcrireTLV(&p, m);
  // The stream ends with this function, so its bytes are returned as a copy.
  return std::string(m.Octets());
}

// A stream built by hand: little-endian 32-bit numbers and raw bytes.
struct TFlux {
  std::string o;
  TFlux& I(int32_t v) {
    // The cast to unsigned gives negative numbers plain bit patterns to shift: -1 becomes four FF
    // bytes, and 1 becomes 01 00 00 00.
    for (int i = 0; i < 4; ++i) o += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return *this;
  }
  TFlux& B(std::string_view s) {
    o += s;
    return *this;
  }
  TFlux& T(uint8_t t) {
    o += static_cast<char>(t);
    return *this;
  }
  // The length counts bytes, not characters, which matters for accented names.
  TFlux& Nom(std::string_view s) { return I(static_cast<int32_t>(s.size())).B(s); }
};

int Lire(const std::string& octets, TProprietes& p) {
  TMemoryStream m(octets);
  return TSauvegardeurTLV::LireTLV(p, m);
}

// Returns the text of the format error, or "(lu)" when the stream was read without one; other
// exceptions pass through.
std::string MessageLecture(const std::string& octets) {
  TProprietes p;
  try {
    Lire(octets, p);
  } catch (const EExceptionSauvegardeurTLV& e) {
    return e.Message();
  }
  return "(lu)";
}

TEST(SauvegardeurTLV, ArbreVideEtBooleen) {
  TProprietes vide;
  TMemoryStream m;
  TSauvegardeurTLV::EcrireTLV(&vide, m);
  // Six bytes for TLVtlv, then a count of zero on four: an empty tree still has its header,
  // whereas a null pointer below writes nothing at all.
  EXPECT_EQ(Hexa(m), "544C56746C7600000000");
  TMemoryStream rien;
  TSauvegardeurTLV::EcrireTLV(nullptr, rien);
  EXPECT_EQ(rien.GetSize(), 0);

  TProprietes p;
  p.Ajouter("Ok", VP::DeBoolean(true));
  // 22 bytes in all: 6 for the header, 4 for the count, 4 + 2 for the name, 1 for the tag, 4 for
  // the size and 1 for the value.
  const std::string attendu = TFlux().B("TLVtlv").I(1).Nom("Ok").T(tvBoolean).I(1).B("\x01").o;
  EXPECT_EQ(Ecrire(p), attendu);
}

TEST(SauvegardeurTLV, ChaqueTagFaitLAllerRetour) {
  TProprietes p;
  TypeByteSet ensemble{};
  // Members 0 and 2 here and 255 below, so both ends of the 32 bytes are covered.
  ensemble[0] = 0x05;
  ensemble[31] = 0x80;
  p.Ajouter("Entier", VP::DeInteger(-123456));
  p.Ajouter("Cardinal", VP::DeCardinal(0xFFFFFFF0u));
  // Needs more than the 53 bits a double keeps, so a detour through a double would lose the final
  // 3.
  p.Ajouter("Int64", VP::DeInt64(-(int64_t{1} << 60) - 3));
  p.Ajouter("Extended", VP::DeExtended(3.14159265358979323846264338327950288L));
  p.Ajouter("Texte", VP::DeString("Élève « été »"));
  p.Ajouter("Vide", VP::DeString(""));
  p.Ajouter("Faux", VP::DeBoolean(false));
  p.Ajouter("Ensemble", VP::DeSet(ensemble));
  // The length is passed apart because the data starts with a zero byte, which would end a C
  // string.
  p.Ajouter("Blob", VP::DeBlob("\x00\x01\xFF", 3));
  p.Ajouter("Date", VP::DeDateTime(TDateTime(45000.75)));
  p.Ajouter("Imbrique.Niveau2.Niveau3", VP::DeInteger(7));
  p.Ajouter("Imbrique.Autre", VP::DeString("x"));
  auto sousVide = std::make_unique<TProprietes>();
  p.AjouterSousArbre("SousVide", std::move(sousVide));

  const std::string octets = Ecrire(p);
  TProprietes lu;
  EXPECT_EQ(Lire(octets, lu), 0);
  EXPECT_EQ(Ecrire(lu), octets);  // same tree, same bytes
  EXPECT_EQ(lu.GetAvecException("Entier").EnInteger(), -123456);
  EXPECT_EQ(lu.GetAvecException("Cardinal").EnCardinal(), 0xFFFFFFF0u);
  EXPECT_EQ(lu.GetAvecException("Int64").EnInt64(), -(int64_t{1} << 60) - 3);
  EXPECT_EQ(lu.GetAvecException("Extended").EnExtended(), 3.14159265358979323846264338327950288L);
  EXPECT_EQ(lu.GetAvecException("Texte").EnString(), "Élève « été »");
  EXPECT_EQ(lu.GetAvecException("Vide").EnString(), "");
  EXPECT_FALSE(lu.GetAvecException("Faux").EnBoolean());
  EXPECT_EQ(lu.GetAvecException("Ensemble").EnSet(), ensemble);
  EXPECT_EQ(lu.GetAvecException("Blob").VBuffer, (std::vector<uint8_t>{0, 1, 0xFF}));
  EXPECT_EQ(lu.GetAvecException("Date").EnDateTime(), TDateTime(45000.75));
  EXPECT_EQ(lu.GetAvecException("Imbrique.Niveau2.Niveau3").EnInteger(), 7);
  EXPECT_EQ(lu.GetAvecException("SousVide").EnProprietes()->NbProprietes(), 0);
}

TEST(SauvegardeurTLV, ExtendedEnOctetsX87) {
  // 1.0: mantissa 0x8000000000000000, exponent 0x3FFF; -2.0: exponent 0x4000, sign.
  const struct {
    long double v;
    // The mantissa's eight bytes come first, lowest first, then two for sign and exponent: for
    // -2.0, 0x4000 with the sign bit 0x8000 makes 0xC000, written 00C0.
    const char* hexa;
  } cas[] = {{1.0L, "0000000000000080FF3F"}, {-2.0L, "000000000000008000C0"}, {0.0L, "00000000000000000000"}};
  for (const auto& c : cas) {
    uint8_t o[10];
    TSauvegardeurTLV::ExtendedEnOctets(c.v, o);
    EXPECT_EQ(OctetsEnHexa(o, 10), c.hexa) << static_cast<double>(c.v);
    EXPECT_EQ(TSauvegardeurTLV::OctetsEnExtended(o), c.v);
  }
}

TEST(SauvegardeurTLV, NomPointeCreeLesSousArbres) {
  TProprietes p;
  // The stream holds one property whose name contains a dot; reading splits it and creates a, with
  // b inside.
  EXPECT_EQ(Lire(TFlux().B("TLVtlv").I(1).Nom("a.b").T(tvInteger).I(4).I(9).o, p), 0);
  EXPECT_EQ(p.GetAvecException("a").EnProprietes()->GetAvecException("b").EnInteger(), 9);
}

TEST(SauvegardeurTLV, ProprietesDeTailleInattendueOuDeTagInconnuSautees) {
  TProprietes p;
  p.Ajouter("reste", VP::DeInteger(1));
  // tvInteger declared 8 bytes long, then a property of a newer tag 10.
  const std::string octets = TFlux()
                                 .B("TLVtlv")
                                 .I(3)
                                 .Nom("huit")
                                 .T(tvInteger)
                                 .I(8)
                                 .I(1)
                                 .I(2)
                                 .Nom("nouveau")
                                 .T(10)
                                 .I(3)
                                 .B("abc")
                                 .Nom("suivant")
                                 .T(tvString)
                                 .I(2)
                                 .B("ok")
                                 .o;
  // Only the unknown tag is counted. "huit" has a known tag with the wrong size and is dropped
  // without being counted. In both cases the declared size tells how far to jump, so "suivant" is
  // still read.
  EXPECT_EQ(Lire(octets, p), 1);
  EXPECT_FALSE(p.ProprieteExiste("huit"));
  EXPECT_FALSE(p.ProprieteExiste("nouveau"));
  EXPECT_FALSE(p.ProprieteExiste("reste"));  // the tree was emptied first
  EXPECT_EQ(p.GetAvecException("suivant").EnString(), "ok");
  // Unknown tags in a nested block count too.
  const std::string imbrique =
      TFlux().B("TLVtlv").I(1).Nom("s").T(tvProprietes).B("TLVtlv").I(1).Nom("x").T(42).I(0).o;
  EXPECT_EQ(Lire(imbrique, p), 1);
}

TEST(SauvegardeurTLV, ErreursDeFormat) {
  const std::string enTete = "TLVtlv";
  const struct {
    // The first case is a plain literal, cut at its first zero when it becomes a string, so its
    // stream has six bytes. That is enough, as the header is checked before the count.
    std::string octets;
    // The header messages show the bytes found in hexadecimal: "AB", shorter than a header, gives
    // $4142. The size messages give the length announced and the bytes left, so a stream ending
    // before a tag reports 1 and 0.
    std::string message;
  } cas[] = {
      {"TLVxyz\0\0\0\0", "Header \"TLVtlv\" non respecté, trouvé $544C5678797A"},
      {"AB", "Header \"TLVtlv\" non respecté, trouvé $4142"},
      {TFlux().B(enTete).I(-1).o, "Corruption : header indique -1 propriétés"},
      // More properties than the bytes left can hold.
      {TFlux().B(enTete).I(1000000).B("0123456789").o, "Corruption : header indique 1000000 propriétés"},
      {TFlux().B(enTete).I(1).I(0).B("xx").o, "Corruption : nom de propriété vide"},
      {TFlux().B(enTete).I(1).Nom("n").T(tvString).I(-5).o, "Corruption : taille de propriété vide"},
      {TFlux().B(enTete).I(1).Nom("n").T(tvBlob).I(0x7FFFFFFF).B("x").o,
       "Corruption : 2147483647 octets annoncés, il en reste 1 dans le flux"},
      {TFlux().B(enTete).I(1).I(1000).B("abc").o, "Corruption : 1000 octets annoncés, il en reste 3 dans le flux"},
      {TFlux().B(enTete).I(1).Nom("nom").o, "Corruption : 1 octets annoncés, il en reste 0 dans le flux"},
  };
  for (const auto& c : cas) EXPECT_EQ(MessageLecture(c.octets), c.message);
}

TEST(SauvegardeurTLV, ImbricationLimitee) {
  // Builds a chain of blocks, each holding a single property "s" that is the next block; the last
  // block is empty and closes the chain.
  auto imbrique = [](int niveaux) {
    TFlux f;
    for (int i = 0; i < niveaux; ++i) f.B("TLVtlv").I(1).Nom("s").T(tvProprietes);
    f.B("TLVtlv").I(0);
    return f.o;
  };
  TProprietes p;
  // The limit itself is accepted, and one level more is refused.
  EXPECT_EQ(Lire(imbrique(TSauvegardeurTLV::kProfondeurMax), p), 0);
  EXPECT_EQ(MessageLecture(imbrique(TSauvegardeurTLV::kProfondeurMax + 1)),
            "Corruption : plus de 64 niveaux de propriétés imbriqués");
  // The parts of a dotted name count as levels.
  std::string nom = "a";
  // "a" and 70 times ".a" make 71 parts, past the limit of 64 although the stream has a single
  // block.
  for (int i = 0; i < 70; ++i) nom += ".a";
  EXPECT_EQ(MessageLecture(TFlux().B("TLVtlv").I(1).Nom(nom).T(tvBoolean).I(1).B("\x01").o),
            "Corruption : plus de 64 niveaux de propriétés imbriqués");
}

TEST(SauvegardeurTLV, RewindRelitLeFlux) {
  TMemoryStream m;
  TSauvegardeurTLV s(m);
  TProprietes p;
  p.Ajouter("x", VP::DeInteger(1));
  s.Ecrire(p);
  // Writing leaves the position at the end of the stream, so reading needs this to start again
  // from the header.
  s.Rewind();
  TProprietes lu;
  EXPECT_EQ(s.Lire(lu), 0);
  EXPECT_EQ(lu.GetAvecException("x").EnInteger(), 1);
}

}  // namespace
}  // namespace kc::essai_core_settings_sauvegardeur_tlv
