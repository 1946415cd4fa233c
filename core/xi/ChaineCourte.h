#pragma once
// Fixed-capacity strings of the records that travel over the network or are
// stored in fixed layouts: a length then N characters, one record type per
// capacity.
//   TypeChaineCourteN     (N = 5, 6, 8, 25, 30, 60, 128, 200): a 16-bit
//                         length and N UTF-16 characters;
//   TypeChaineCourteNAnsi (N = 31, 40, 50, 255): a one-byte length and N
//                         characters of the system's one-byte code page
//                         (Windows-1252), for the host announcements.
// Texts longer than the capacity are cut without error; the characters after
// the length are zero. A stored length above the capacity (data written with
// a larger capacity) raises on reading.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/xi/InfosChamps.h"
#include "core/settings/TypeVersion.h"

namespace kc {

// UTF-16 fixed strings.
std::string ChaineCourteVersChaine(uint16_t longueur, const char16_t* caracteres, size_t capacite);
void ChaineVersChaineCourte(uint16_t& longueur, char16_t* caracteres, std::string_view texte, size_t capacite);

template <size_t N>
struct TypeChaineCourte {
  static constexpr size_t Capacite = N;
  uint16_t FLongueur = 0;
  char16_t FCaracteres[N] = {};

  TypeChaineCourte() = default;
  TypeChaineCourte(std::string_view texte) { ChaineVersChaineCourte(FLongueur, FCaracteres, texte, N); }
  TypeChaineCourte(const std::string& texte) : TypeChaineCourte(std::string_view(texte)) {}
  TypeChaineCourte(const char* texte) : TypeChaineCourte(std::string_view(texte)) {}
  // Raises Exception when the stored length exceeds N.
  operator std::string() const { return ChaineCourteVersChaine(FLongueur, FCaracteres, N); }
  std::string Texte() const { return *this; }
};

using TypeChaineCourte5 = TypeChaineCourte<5>;
using TypeChaineCourte6 = TypeChaineCourte<6>;
using TypeChaineCourte8 = TypeChaineCourte<8>;
using TypeChaineCourte25 = TypeChaineCourte<25>;
using TypeChaineCourte30 = TypeChaineCourte<30>;
using TypeChaineCourte60 = TypeChaineCourte<60>;
using TypeChaineCourte128 = TypeChaineCourte<128>;
using TypeChaineCourte200 = TypeChaineCourte<200>;

struct IFormatter;
struct IFormatterTypesSimples;

// Compares the two texts (each of its own length) in the French locale,
// ignoring case: -1, 0 or 1.
template <size_t N>
int ComparerChaineCourte(const TypeChaineCourte<N>& a, const TypeChaineCourte<N>& b);
int ComparerTextesChaineCourte(std::string_view a, std::string_view b);
template <size_t N>
int ComparerChaineCourte(const TypeChaineCourte<N>& a, const TypeChaineCourte<N>& b) {
  return ComparerTextesChaineCourte(a.Texte(), b.Texte());
}

// The text form of a fixed string, and back (always true).
template <size_t N>
void ToStringRepr(const TypeChaineCourte<N>& valeur, std::string& texte) {
  texte = valeur.Texte();
}
template <size_t N>
bool FromStrinRepr(TypeChaineCourte<N>& valeur, std::string_view texte) {
  valeur = TypeChaineCourte<N>(texte);
  return true;
}

// Mode 0 writes the text as a string; another mode reads a string and
// stores it (cut to the capacity).
void SerialiserTypeChaineCourte(size_t capacite, int32_t mode, uint16_t& longueur, char16_t* caracteres,
                                IFormatter& formateur);

// The field traits of the record framework: comparer, serialiser and text form.
template <size_t N>
struct TTraitsChamp<TypeChaineCourte<N>> {
  static constexpr TTypeKind Genre = TTypeKind::tkRecord;
  static int32_t Comparer(const TypeChaineCourte<N>& a, const TypeChaineCourte<N>& b) {
    return ComparerChaineCourte(a, b);
  }
  static void Serialiser(int32_t mode, TypeChaineCourte<N>& v, IFormatterTypesSimples& f);
  static void ToStringRepr(const TypeChaineCourte<N>& v, std::string& texte) { texte = v.Texte(); }
  static bool FromStrinRepr(TypeChaineCourte<N>& v, std::string_view texte) { return kc::FromStrinRepr(v, texte); }
  static void Texte(const TypeChaineCourte<N>& v, std::string& texte) { texte = v.Texte(); }
};

// One-byte-character fixed strings.
std::string ChaineCourteAnsiVersChaine(uint8_t longueur, const char* caracteres, size_t capacite);
void ChaineVersChaineCourteAnsi(uint8_t& longueur, char* caracteres, std::string_view texte, size_t capacite);

template <size_t N>
struct TypeChaineCourteAnsi {
  static_assert(N <= 255, "the length is one byte");
  static constexpr size_t Capacite = N;
  uint8_t FLongueur = 0;
  char FCaracteres[N] = {};

  TypeChaineCourteAnsi() = default;
  TypeChaineCourteAnsi(std::string_view texte) { ChaineVersChaineCourteAnsi(FLongueur, FCaracteres, texte, N); }
  TypeChaineCourteAnsi(const std::string& texte) : TypeChaineCourteAnsi(std::string_view(texte)) {}
  TypeChaineCourteAnsi(const char* texte) : TypeChaineCourteAnsi(std::string_view(texte)) {}
  operator std::string() const { return ChaineCourteAnsiVersChaine(FLongueur, FCaracteres, N); }
  std::string Texte() const { return *this; }
};

using TypeChaineCourte31Ansi = TypeChaineCourteAnsi<31>;
using TypeChaineCourte40Ansi = TypeChaineCourteAnsi<40>;
using TypeChaineCourte50Ansi = TypeChaineCourteAnsi<50>;
using TypeChaineCourte255Ansi = TypeChaineCourteAnsi<255>;

// The version of a host announcement from its four numbers (low byte of each).
TypeVersion VersionDepuisNumeros(uint32_t majeure, uint32_t mineure, uint32_t release, uint32_t build);

template <size_t N>
void TTraitsChamp<TypeChaineCourte<N>>::Serialiser(int32_t mode, TypeChaineCourte<N>& v, IFormatterTypesSimples& f) {
  SerialiserTypeChaineCourte(N, mode, v.FLongueur, v.FCaracteres, f);
}

// Called by module start and end code ("Finalisation du module Registre.");
// does nothing.
inline void TracerModule(std::string_view) {}

}  // namespace kc
