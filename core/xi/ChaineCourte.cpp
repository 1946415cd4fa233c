/*
 * Converts between UTF-8 text and fixed records made of a length and a character array, in UTF-16
 * or in the default one-byte encoding. The record templates pass in their own length, array and
 * capacity, so one compiled body serves each capacity. Storing cuts and zero-fills, while reading
 * refuses a length above the capacity.
 */
#include "core/xi/ChaineCourte.h"

#include <algorithm>
#include <cstring>

#include "core/text/Chaines.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "core/stream/Formatter.h"
#include "platform/Collation.h"
#include "platform/Utf16.h"

namespace kc {

std::string ChaineCourteVersChaine(uint16_t longueur, const char16_t* caracteres, size_t capacite) {
  // Checked before the view is built, since a larger length would read past the array.
  if (longueur > capacite)
    throw Exception(Format("Une chaîne courte de taille %0:d ne peut être traitée en tant que TypeChaineCourte%1:d",
                           {static_cast<int>(longueur), static_cast<int>(capacite)}));
  return platform::Utf16VersUtf8(std::u16string_view(caracteres, longueur));
}

void ChaineVersChaineCourte(uint16_t& longueur, char16_t* caracteres, std::string_view texte, size_t capacite) {
  std::u16string u = platform::Utf8VersUtf16(texte);
  // Capacity counts UTF-16 units, not UTF-8 bytes: "été" is 5 bytes in texte but takes 3 places.
  size_t n = std::min(u.size(), capacite);
  // Clears leftovers of a longer earlier text: "AB" stored over "WXYZ" leaves A, B, 0, 0.
  std::fill(caracteres, caracteres + capacite, u'\0');
  std::copy_n(u.data(), n, caracteres);
  longueur = static_cast<uint16_t>(n);
}

int ComparerTextesChaineCourte(std::string_view a, std::string_view b) { return platform::ComparerTexte(a, b); }

std::string ChaineCourteAnsiVersChaine(uint8_t longueur, const char* caracteres, size_t capacite) {
  if (longueur > capacite)
    throw Exception(
        Format("Une chaîne courte ANSI de taille %0:d ne peut être traitée en tant que TypeChaineCourte%1:dAnsi",
               {static_cast<int>(longueur), static_cast<int>(capacite)}));
  return TEncodage::Default()->DepuisOctets(std::string_view(caracteres, longueur));
}

void ChaineVersChaineCourteAnsi(uint8_t& longueur, char* caracteres, std::string_view texte, size_t capacite) {
  std::string octets = TEncodage::Default()->VersOctets(texte);
  // The cut is made after encoding, so it counts encoded bytes. TypeChaineCourteAnsi keeps N
  // within 255, so n fits the one-byte length.
  size_t n = std::min(octets.size(), capacite);
  std::memset(caracteres, 0, capacite);
  std::memcpy(caracteres, octets.data(), n);
  longueur = static_cast<uint8_t>(n);
}

void SerialiserTypeChaineCourte(size_t capacite, int32_t mode, uint16_t& longueur, char16_t* caracteres,
                                IFormatter& formateur) {
  if (mode == 0) {
    formateur.EcrireString(ChaineCourteVersChaine(longueur, caracteres, capacite));
  } else {
    std::string texte;
    // A negative result from LireString leaves the record's previous length and characters
    // untouched.
    if (formateur.LireString(texte) >= 0) ChaineVersChaineCourte(longueur, caracteres, texte, capacite);
  }
}

// Numbers above 255 wrap without error: 260 is kept as 4.
TypeVersion VersionDepuisNumeros(uint32_t majeure, uint32_t mineure, uint32_t release, uint32_t build) {
  return TypeVersion{static_cast<uint8_t>(majeure), static_cast<uint8_t>(mineure), static_cast<uint8_t>(release),
                     static_cast<uint8_t>(build)};
}

}  // namespace kc
