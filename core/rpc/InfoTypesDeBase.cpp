/*
 * Builds the constant descriptions of the predefined types that InfoTypeServiceNatif.h binds to
 * C++ types by reference, so a type is described by the address of one of these objects. Ordinal
 * fills in a storage format and bounds, while Simple leaves those at their defaults and records a
 * floating format instead. Sizes are those of the 32-bit layout, not of the C++ type behind Natif.
 */
#include "core/rpc/InfoTypesDeBase.h"

#include <string>

#include "core/base/DateTime.h"

namespace kc::infotype {

namespace {

constexpr TInfoTypeService Ordinal(TypeGenre genre, const char* nom, int32_t taille, TypeOrdinal ordinal, int32_t min,
                            int32_t max, const TTypeNatif* natif) {
  TInfoTypeService t;
  t.Genre = genre;
  t.Nom = nom;
  t.Taille = taille;
  t.Ordinal = ordinal;
  t.Min = min;
  t.Max = max;
  t.Natif = natif;
  return t;
}

// The format is stored whatever the kind, so integers of 8 bytes, strings and the GUID also carry
// Double; it has meaning only when Genre is Flottant.
constexpr TInfoTypeService Simple(TypeGenre genre, const char* nom, int32_t taille, const TTypeNatif* natif,
                           TypeFlottant flottant = TypeFlottant::Double) {
  TInfoTypeService t;
  t.Genre = genre;
  t.Nom = nom;
  t.Taille = taille;
  t.Flottant = flottant;
  t.Natif = natif;
  return t;
}

}  // namespace

const TInfoTypeService Boolean = Ordinal(TypeGenre::Enumeration, "Boolean", 1, TypeOrdinal::Octet, 0, 1, NatifDe<bool>());
const TInfoTypeService ShortInt =
    Ordinal(TypeGenre::Entier, "ShortInt", 1, TypeOrdinal::OctetSigne, -128, 127, NatifDe<int8_t>());
const TInfoTypeService Byte = Ordinal(TypeGenre::Entier, "Byte", 1, TypeOrdinal::Octet, 0, 255, NatifDe<uint8_t>());
const TInfoTypeService SmallInt =
    Ordinal(TypeGenre::Entier, "SmallInt", 2, TypeOrdinal::MotSigne, -32768, 32767, NatifDe<int16_t>());
const TInfoTypeService Word = Ordinal(TypeGenre::Entier, "Word", 2, TypeOrdinal::Mot, 0, 65535, NatifDe<uint16_t>());
const TInfoTypeService Integer = Ordinal(TypeGenre::Entier, "Integer", 4, TypeOrdinal::LongSigne, INT32_MIN, INT32_MAX,
                                  NatifDe<int32_t>());
// The bounds are int32_t, so 4294967295 is held as its bit pattern 0xFFFFFFFF, which is -1, just
// as infonatif::Borne wraps it. Read as signed, 0..-1 would be an empty range; LongNonSigne tells
// that the bounds are unsigned.
const TInfoTypeService Cardinal =
    Ordinal(TypeGenre::Entier, "Cardinal", 4, TypeOrdinal::LongNonSigne, 0, -1, NatifDe<uint32_t>());
const TInfoTypeService Int64 = Simple(TypeGenre::Int64, "Int64", 8, NatifDe<int64_t>());
// Shares the genre Int64 with the signed type; only the name and Natif tell them apart.
const TInfoTypeService UInt64 = Simple(TypeGenre::Int64, "UInt64", 8, NatifDe<uint64_t>());
const TInfoTypeService Single = Simple(TypeGenre::Flottant, "Single", 4, NatifDe<float>(), TypeFlottant::Simple);
const TInfoTypeService Double = Simple(TypeGenre::Flottant, "Double", 8, NatifDe<double>(), TypeFlottant::Double);
// Our long double holds the x87 80-bit value in its first 10 bytes.
const TInfoTypeService Extended = Simple(TypeGenre::Flottant, "Extended", 10, NatifDe<long double>(), TypeFlottant::Etendu);
// The double of days since 1899-12-30.
const TInfoTypeService DateTime = Simple(TypeGenre::Flottant, "TDateTime", 8, NatifDe<TDateTime>(), TypeFlottant::Double);
// Same contents as Integer except for the name; int32_t itself maps to Integer, so this one has to
// be named explicitly.
const TInfoTypeService Color = Ordinal(TypeGenre::Entier, "TColor", 4, TypeOrdinal::LongSigne, INT32_MIN, INT32_MAX,
                                NatifDe<int32_t>());
const TInfoTypeService AnsiChar = Ordinal(TypeGenre::Caractere, "AnsiChar", 1, TypeOrdinal::Octet, 0, 255, NatifDe<char>());
const TInfoTypeService Char =
    Ordinal(TypeGenre::CaractereLarge, "Char", 2, TypeOrdinal::Mot, 0, 65535, NatifDe<char16_t>());
// 4 is the size of a string reference in the 32-bit layout, not sizeof(std::string).
const TInfoTypeService String = Simple(TypeGenre::Chaine, "string", 4, NatifDe<std::string>());
const TInfoTypeService WideString = Simple(TypeGenre::ChaineLarge, "WideString", 4, NatifDe<std::u16string>());
const TInfoTypeService Guid = Simple(TypeGenre::Enregistrement, "TGUID", 16, NatifDe<TGUID>());

}  // namespace kc::infotype
