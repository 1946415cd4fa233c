#include <gtest/gtest.h>

#include "core/stream/BinaryFormatter.h"
#include "core/base/EnumSet.h"
#include "core/settings/ProduitNorvel.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_base_enum_set {

using namespace kc;

namespace {

enum class TJour : uint8_t { Lundi = 1, Mardi, Mercredi, Jeudi, Vendredi, Samedi, Dimanche };
using TJours = EnumSet<TJour, 1, 7>;

enum TValeur : uint8_t {};
using TDixVingt = EnumSet<TValeur, 10, 20>;

}  // namespace

TEST(EnumSet, StoredLayout) {
  static_assert(sizeof(TypeProduitsNorvel) == 2 && sizeof(TypeProduitsMessage) == 1);
  static_assert(sizeof(TDixVingt) == 2 && sizeof(TJours) == 1);
  TypeProduitsNorvel p{PNV_KC, PNV_OUTIL};
  EXPECT_EQ(p.Octets()[0], 0x10);  // ordinal 4: bit 4 of the first byte
  EXPECT_EQ(p.Octets()[1], 0x01);  // ordinal 8: bit 0 of the second byte
  TypeProduitsMessage m{PNV_OSTRANE, PNV_KC};
  EXPECT_EQ(m.Octets()[0], 0x12);  // bits counted from ordinal 0, not from the first element
  TDixVingt d{TValeur(10), TValeur(16), TValeur(20)};
  EXPECT_EQ(d.Octets()[0], 0x04);  // from 8: element 10 is bit 2
  EXPECT_EQ(d.Octets()[1], 0x11);  // 16 is bit 0, 20 bit 4
}

TEST(EnumSet, AlgebraAndBounds) {
  TJours semaine{TJour::Lundi, TJour::Mardi, TJour::Mercredi, TJour::Jeudi, TJour::Vendredi};
  TJours fin{TJour::Samedi, TJour::Dimanche};
  TJours tout = semaine + fin;
  EXPECT_EQ(tout.Nombre(), 7);
  EXPECT_EQ(tout - fin, semaine);
  EXPECT_TRUE((semaine * fin).Vide());
  EXPECT_TRUE(fin <= tout);
  EXPECT_FALSE(tout <= fin);
  TJours j;
  j.Inclure(TJour(0)).Inclure(TJour(8));  // outside 1..7: ignored
  EXPECT_TRUE(j.Vide());
  EXPECT_FALSE(tout.Contient(TJour(0)));
  tout.Exclure(TJour::Mardi);
  EXPECT_FALSE(tout.Contient(TJour::Mardi));
  EXPECT_TRUE(tout.Contient(TJour::Mercredi));
}

TEST(EnumSet, FromStoredBytesDropsBitsOutsideTheBounds) {
  const uint8_t octets[1] = {0xFF};
  TJours j = TJours::DepuisOctets(octets);  // bit 0 is ordinal 0: not an element
  EXPECT_EQ(j.Nombre(), 7);
  EXPECT_EQ(j.Octets()[0], 0xFE);
}

TEST(EnumSet, WrittenAndReadByTheBinaryFormatter) {
  TMemoryStream flux;
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  TypeProduitsNorvel p{PNV_VESPRA, PNV_OUTIL};
  EXPECT_EQ(f->EcrireValeur(&p, kInfoTypeProduitsNorvel), 2);
  EXPECT_EQ(flux.Octets(), std::string("\x04\x01", 2));
  flux.SetPosition(0);
  TypeProduitsNorvel lu;
  f->LireValeur(&lu, kInfoTypeProduitsNorvel);
  EXPECT_EQ(lu, p);
}

}  // namespace essai_core_base_enum_set
