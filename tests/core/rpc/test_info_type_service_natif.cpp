/*
 * Checks the run-time type descriptions derived from Boost.Describe metadata. One record with
 * fields of many kinds is turned into a constant description at compile time. One test compares
 * that description with a 32-bit layout, another resolves fields of a live object, and another
 * writes a record to a memory stream and reads it back through a serialiser made from the same
 * description. The last looks at an enumeration and at std::string.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/rpc/InfoTypeServiceNatif.h"
#include "core/rpc/SerialisateurParametre.h"
#include "core/rpc/ServiceInvocable.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/Stream.h"

using namespace kc;

// A named namespace: the description's type name is the same whatever the
// compiler calls an anonymous one.
namespace kc::essainatif {

enum class TypeSaison : uint8_t { Hiver, Printemps, Ete, Automne };
BOOST_DESCRIBE_ENUM(TypeSaison, Hiver, Printemps, Ete, Automne)

struct TypeSousNatif {
  uint8_t Octet = 0;
  // Octet takes one byte and Reel must start on a multiple of 8, so the described size is 8 + 8 =
  // 16 rather than 9.
  double Reel = 0;
};
BOOST_DESCRIBE_STRUCT(TypeSousNatif, (), (Octet, Reel))

struct TypeBaseNatif {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeBaseNatif, (), (Ident, Nom))

// 32-bit layout: Ident 0, Nom 4 (inherited), Saison 8, Court 10 (2 + 2*5
// bytes), Sous 24 (aligned on 8, size 16), Saisons 40, Semaines 41 (7 bytes),
// Entiers 48, Login 52 (8), Mots 60 (3 x 2), size 72 (aligned on 8).
struct TypeNatifEssai : TypeBaseNatif {
  TypeSaison Saison = TypeSaison::Hiver;
  TypeChaineCourte<5> Court;
  TypeSousNatif Sous;
  EnumSet<TypeSaison, 0, 3> Saisons;
  // A set stores one bit per value counted from 0, not from its lower bound, so 52 falls in byte
  // 52 / 8 = 6 and the set takes 7 bytes.
  EnumSet<uint8_t, 1, 52> Semaines;
  std::vector<int32_t> Entiers;
  TypeLoginChiffre Login;
  std::array<uint16_t, 3> Mots{};
};
// The order given here fixes the indices the tests use: the two base fields come first as 0 and 1,
// so Saison is 2 and Mots is 9.
BOOST_DESCRIBE_STRUCT(TypeNatifEssai, (TypeBaseNatif), (Saison, Court, Sous, Saisons, Semaines, Entiers, Login, Mots))

}  // namespace kc::essainatif

using namespace kc::essainatif;

namespace {

// Built at compile time: usable in constant tables.
constexpr const TInfoTypeService* kInfoEssai = InfoTypeServiceDe<TypeNatifEssai>();

}  // namespace

TEST(InfoTypeServiceNatif, RecordLayoutFollowsThe32BitRules) {
  const TInfoTypeService& t = *kInfoEssai;
  EXPECT_EQ(t.Genre, TypeGenre::Enregistrement);
  EXPECT_STREQ(t.Nom, "essainatif::TypeNatifEssai");
  EXPECT_EQ(t.Taille, 72);
  EXPECT_TRUE(t.ChampsGeres);
  struct Attendu {
    const char* nom;
    int32_t offset;
    TypeGenre genre;
    int32_t taille;
  } attendus[] = {
      {"Ident", 0, TypeGenre::Entier, 4},        {"Nom", 4, TypeGenre::Chaine, 4},
      {"Saison", 8, TypeGenre::Enumeration, 1},  {"Court", 10, TypeGenre::Tableau, 12},
      {"Sous", 24, TypeGenre::Enregistrement, 16}, {"Saisons", 40, TypeGenre::Ensemble, 1},
      {"Semaines", 41, TypeGenre::Ensemble, 7},  {"Entiers", 48, TypeGenre::TableauDynamique, 4},
      {"Login", 52, TypeGenre::Enregistrement, 8}, {"Mots", 60, TypeGenre::Tableau, 6},
  };
  ASSERT_EQ(t.Champs.size(), std::size(attendus));
  for (size_t i = 0; i < t.Champs.size(); ++i) {
    SCOPED_TRACE(attendus[i].nom);
    EXPECT_STREQ(t.Champs[i].Nom, attendus[i].nom);
    EXPECT_EQ(t.Champs[i].Offset, attendus[i].offset);
    EXPECT_EQ(t.Champs[i].Type->Genre, attendus[i].genre);
    // These are sizes in the 32-bit layout: a string or a dynamic array counts 4 bytes, as a
    // pointer does there, whatever std::string or std::vector takes here.
    EXPECT_EQ(t.Champs[i].Type->Taille, attendus[i].taille);
  }
  // Sous holds just a byte and a double, so nothing in it needs managing, unlike the whole record
  // with its string and its dynamic array.
  EXPECT_FALSE(t.Champs[4].Type->ChampsGeres);
  EXPECT_EQ(t.Champs[2].Type->Max, 3);
  EXPECT_EQ(t.Champs[6].Type->Min, 1);
  EXPECT_EQ(t.Champs[6].Type->Max, 52);
  // Compared by address: a 32-bit unsigned field shares the one predefined description.
  EXPECT_EQ(t.Champs[0].Type, &infotype::Cardinal);
}

TEST(InfoTypeServiceNatif, MemberAccessReachesTheCppFields) {
  TypeNatifEssai v;
  const TInfoTypeService& t = *kInfoEssai;
  // Acces yields the address in the real C++ object, which can differ from the address plus
  // Offset, since Offset follows the 32-bit layout.
  EXPECT_EQ(t.Champs[0].Acces(&v), &v.Ident);
  EXPECT_EQ(t.Champs[1].Acces(&v), &v.Nom);
  EXPECT_EQ(t.Champs[7].Acces(&v), &v.Entiers);
  EXPECT_EQ(t.Champs[9].Acces(&v), &v.Mots);
}

TEST(InfoTypeServiceNatif, RecordTravelsThroughItsSerialiser) {
  TypeNatifEssai a;
  a.Ident = 7;
  a.Nom = "Salle 12";
  a.Saison = TypeSaison::Ete;
  a.Court = TypeChaineCourte<5>("abc");
  a.Sous.Octet = 3;
  a.Sous.Reel = 2.5;
  a.Saisons.Inclure(TypeSaison::Automne);
  a.Semaines.Inclure(52);
  a.Entiers = {1, -2, 3};
  a.Login.FValeurChiffree = {9, 8, 7};
  a.Login.FModeComparaison = 1;
  a.Mots = {4, 5, 6};
  Intf<ISerialisateurParametre> s = CreerSerialisateurParametre(kInfoEssai);
  ASSERT_TRUE(s);
  TMemoryStream flux;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    s->ValeurVersFormateur(&a, &f, false);
  }
  // Writing left the position at the end; without this the reader would start after the data.
  flux.SetPosition(0);
  TypeNatifEssai b;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    s->FormateurVersValeur(&b, &f, false);
  }
  EXPECT_EQ(b.Ident, 7u);
  EXPECT_EQ(b.Nom, "Salle 12");
  EXPECT_EQ(b.Saison, TypeSaison::Ete);
  EXPECT_EQ(b.Court.Texte(), "abc");
  EXPECT_EQ(b.Sous.Octet, 3);
  EXPECT_EQ(b.Sous.Reel, 2.5);
  EXPECT_TRUE(b.Saisons.Contient(TypeSaison::Automne));
  EXPECT_TRUE(b.Semaines.Contient(52));
  EXPECT_EQ(b.Entiers, a.Entiers);
  EXPECT_EQ(b.Login.FValeurChiffree, a.Login.FValeurChiffree);
  EXPECT_EQ(b.Login.FModeComparaison, 1u);
  EXPECT_EQ(b.Mots, a.Mots);
}

TEST(InfoTypeServiceNatif, EnumerationBoundsComeFromItsDescription) {
  const TInfoTypeService& e = *InfoTypeServiceDe<TypeSaison>();
  EXPECT_EQ(e.Genre, TypeGenre::Enumeration);
  EXPECT_EQ(e.Taille, 1);
  EXPECT_EQ(e.Min, 0);
  EXPECT_EQ(e.Max, 3);
  EXPECT_EQ(e.Ordinal, TypeOrdinal::Octet);
  EXPECT_EQ(InfoTypeServiceDe<std::string>(), &infotype::String);
}
