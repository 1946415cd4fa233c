#pragma once
// Record-field behaviour of the scrambled login and password and of MD5
// digests: the scrambled values compare under the two values' modes combined,
// and their text is the scrambled hexadecimal form, so that no listing or
// debug dump shows a clear value.

#include "core/crypto/LoginChiffre.h"
#include "core/stream/Empreintes.h"
#include "core/xi/InfosChamps.h"

namespace kc {

template <>
struct TTraitsChamp<TypeLoginChiffre> {
  static constexpr TTypeKind Genre = TTypeKind::tkRecord;
  static int32_t Comparer(const TypeLoginChiffre& a, const TypeLoginChiffre& b) {
    return TypeLoginChiffre::Comparer(a, b);
  }
  static void Texte(const TypeLoginChiffre& v, std::string& s) { s = v.GetValeurHexa(); }
};

template <>
struct TTraitsChamp<TypeMotDePasseChiffre> {
  static constexpr TTypeKind Genre = TTypeKind::tkRecord;
  static int32_t Comparer(const TypeMotDePasseChiffre& a, const TypeMotDePasseChiffre& b) {
    return TypeMotDePasseChiffre::Comparer(a, b);
  }
  static void Texte(const TypeMotDePasseChiffre& v, std::string& s) { s = v.GetValeurHexa(); }
};

// An MD5 digest compares and shows as its GUID.
template <>
struct TTraitsChamp<TypeEmpreinteMD5> {
  static constexpr TTypeKind Genre = TTypeKind::tkRecord;
  static int32_t Comparer(const TypeEmpreinteMD5& a, const TypeEmpreinteMD5& b) {
    return TBaseComparer::ComparerTGUID(&a.Valeur, &b.Valeur);
  }
  static void Texte(const TypeEmpreinteMD5& v, std::string& s) { s = v.Valeur.ToString(); }
};

}  // namespace kc
