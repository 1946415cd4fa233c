#pragma once
// TypeVersion: a version of any number of one-byte parts, most significant
// first (12.0.3.1 holds four bytes). A version that is a prefix of another is
// the smaller: 12.0 < 12.0.0.0, and they are not equal.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Xml.h"

namespace kc {

struct IFormatter;

struct TypeVersion {
  std::vector<uint8_t> Numeros;

  TypeVersion() = default;
  TypeVersion(std::initializer_list<uint8_t> numeros) : Numeros(numeros) {}
  explicit TypeVersion(std::vector<uint8_t> numeros) : Numeros(std::move(numeros)) {}
  // A copy resized to `nombreNumeros` parts: extra parts cut, missing ones 0.
  TypeVersion(const TypeVersion& version, int nombreNumeros);
  TypeVersion(const TypeVersion&) = default;
  TypeVersion& operator=(const TypeVersion&) = default;

  // The parts from position `commencerA` on, in decimal, joined by the
  // separator; empty when commencerA is not below the count.
  std::string EnChaine(std::string_view separateur = ".", int commencerA = 0) const;
  // The first part, 0 for the empty version.
  uint8_t VersionMajeure() const { return Numeros.empty() ? 0 : Numeros.front(); }

  // -1, 0 or 1; the shorter of two versions with the same first parts is the smaller.
  static int ComparerNumeros(const std::vector<uint8_t>& gauche, const std::vector<uint8_t>& droite);
  static int Comparer(const TypeVersion& gauche, const TypeVersion& droite) {
    return ComparerNumeros(gauche.Numeros, droite.Numeros);
  }

  // The count of parts (EcrireInteger), then each part as one 32-bit
  // EcrireCardinal. Reading keeps the low byte of each; a count larger than
  // what the stream holds is refused like any size read from a stream.
  void Serialiser(IFormatter& formateur) const;
  void Deserialiser(IFormatter& formateur);

  // Replaces the child elements "TypeVersion" of the node by a new one with
  // one "Numero" element per part; answers it.
  platform::TNoeudXml SerialiserDansXml(platform::TNoeudXml noeud) const;
  // Reads the child "TypeVersion" (none: the empty version); each Numero
  // keeps its low byte; a text that is not an integer raises EConvertError.
  void DeserialiserDepuisXml(const platform::TNoeudXml& noeud);

  friend bool operator==(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) == 0; }
  friend bool operator!=(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) != 0; }
  friend bool operator<(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) < 0; }
  friend bool operator>(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) > 0; }
  friend bool operator<=(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) <= 0; }
  friend bool operator>=(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) >= 0; }
};

}  // namespace kc
