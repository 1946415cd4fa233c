/*
 * Pins the bytes that versions and short strings take in a binary stream, and how they read back.
 * A formatter is created over a TMemoryStream and shares its position, so a test that wrote
 * through it sets the position to 0 before reading.
 */
#include <gtest/gtest.h>

#include "core/stream/BinaryFormatter.h"
#include "core/xi/ChaineCourte.h"
#include "core/settings/TypeVersion.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_settings_serialisation_valeurs {

using namespace kc;

TEST(TypeVersionBinaire, CountThenOne32BitCardinalPerPart) {
  TMemoryStream flux;
  auto f = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &flux, false);
  TypeVersion{12, 0, 3}.Serialiser(*f);
  // The length is explicit because the expected bytes contain zeros.
  EXPECT_EQ(flux.Octets(), std::string("\x03\0\0\0\x0C\0\0\0\0\0\0\0\x03\0\0\0", 16));
  flux.SetPosition(0);
  TypeVersion lu;
  lu.Deserialiser(*f);
  EXPECT_EQ(lu, (TypeVersion{12, 0, 3}));

  TMemoryStream autre(std::string("\x01\0\0\0\x2C\x01\0\0", 8));  // one part of 300
  auto g = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &autre, false);
  lu.Deserialiser(*g);
  // 300 is 0x12C; only the low byte, 0x2C, is kept, which is 44.
  EXPECT_EQ(lu, (TypeVersion{44}));

  TMemoryStream court(std::string("\xFF\xFF\xFF\x0F\x01\0\0\0", 8));  // a count the stream cannot hold
  auto h = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &court, false);
  EXPECT_THROW(lu.Deserialiser(*h), Exception);
}

TEST(ChaineCourteBinaire, WrittenAsAStringAndCutOnReading) {
  TMemoryStream flux;
  auto f = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &flux, false);
  TypeChaineCourte<8> c("abc");
  TTraitsChamp<TypeChaineCourte<8>>::Serialiser(0, c, *f.Query<IFormatterTypesSimples>());
  EXPECT_EQ(flux.Octets(), std::string("\x03\0\0\0abc", 7));
  flux.Clear();
  f->EcrireString("0123456789");
  flux.SetPosition(0);
  // The first argument picks the direction: 0 wrote the value above, 1 reads it.
  TTraitsChamp<TypeChaineCourte<8>>::Serialiser(1, c, *f.Query<IFormatterTypesSimples>());
  EXPECT_EQ(c.Texte(), "01234567");
  // Case does not count in the comparison.
  EXPECT_EQ(TTraitsChamp<TypeChaineCourte<8>>::Comparer(TypeChaineCourte<8>("X"), TypeChaineCourte<8>("x")), 0);
}

}  // namespace essai_core_settings_serialisation_valeurs
