#pragma once
// TypeLoginChiffre and TypeMotDePasseChiffre: a login and a password kept
// scrambled in memory, in records and in files (core/crypto/ChiffrementNorvel.h),
// with the comparison mode that says how two values compare: the flags of
// ComparerChaines, 0 exact, 1 case ignored, 2 accents ignored, 3 both.
// The users base, the settings files, the connection's key and the Basic
// authentication need the clear value back, so the scramble is reversible.
// Nothing here puts a clear value into a message.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kc {

// The records of the first version, read only to convert them: a 4-byte
// seed, then 64 (login) or 24 (password) scrambled bytes of UTF-16
// characters, ended by a null character when shorter.
struct TypeLoginChiffreV1 {
  std::array<uint8_t, 68> Octets{};
};
struct TypeMotDePasseChiffreV1 {
  std::array<uint8_t, 28> Octets{};
};

// What the two records share.
class TypeValeurChiffree {
 public:
  std::vector<uint8_t> FValeurChiffree;
  uint32_t FModeComparaison = 0;

  // Raises "Erreur de déchiffrement." when the value does not unscramble
  // (also a value never set).
  std::string GetValeurEnClair() const;
  // The scrambled bytes in upper-case hexadecimal, then the mode as 8
  // digits, least significant byte first (mode 1: "01000000").
  std::string GetValeurHexa() const;
  // Reads that text back: the last 8 digits are the mode; raises
  // EConvertError "Valeur héxadécimale incorrecte" for bad digits, an odd
  // length or fewer than 8 digits.
  void SetValeurHexa(std::string_view texte);
  // The clear value normalised by the mode (lower case for mode 1, lower
  // case then US-ASCII for mode 3).
  std::string EnClairNormalise() const;
  // The trimmed clear text equals the value under the record's own mode.
  bool MemeValeurQueEnClair(std::string_view enClair) const;

 protected:
  // -1, 0 or 1 under the two records' modes combined.
  static int ComparerModesCombines(const TypeValeurChiffree& gauche, const TypeValeurChiffree& droite);
  void DefinirEnClair(std::string_view texte, uint32_t mode);
  void DepuisAncienFormat(const uint8_t* octets, size_t taille);
};

struct TypeLoginChiffre : TypeValeurChiffree {
  TypeLoginChiffre() = default;
  // From a record of the first version: mode 1.
  explicit TypeLoginChiffre(const TypeLoginChiffreV1& ancien);

  // Trims blanks and control characters at both ends, scrambles with a new
  // seed, mode 1.
  void SetValeurEnClair(std::string_view texte);
  std::string LoginEnClairNormalise() const { return EnClairNormalise(); }
  bool MemeValeurQue(const TypeLoginChiffre& autre) const { return Comparer(*this, autre) == 0; }
  bool MemeValeurQue(std::string_view loginEnClair) const { return MemeValeurQueEnClair(loginEnClair); }

  // -1, 0 or 1 under the two modes combined.
  static int Comparer(const TypeLoginChiffre& gauche, const TypeLoginChiffre& droite) {
    return ComparerModesCombines(gauche, droite);
  }
  // Under the given mode (the users index compares in mode 3).
  static int ComparerPourIndex(const TypeLoginChiffre& gauche, const TypeLoginChiffre& droite,
                               uint32_t modeComparaison);
};

struct TypeMotDePasseChiffre : TypeValeurChiffree {
  TypeMotDePasseChiffre() = default;
  // From a record of the first version: mode 1, as the first version compared.
  explicit TypeMotDePasseChiffre(const TypeMotDePasseChiffreV1& ancien);

  // Trims, scrambles with a new seed, mode 0.
  void SetValeurEnClair(std::string_view texte);
  std::string MotDePasseEnClairNormalise() const { return EnClairNormalise(); }
  bool MemeValeurQue(const TypeMotDePasseChiffre& autre) const { return Comparer(*this, autre) == 0; }
  bool MemeValeurQue(std::string_view motDePasseEnClair) const { return MemeValeurQueEnClair(motDePasseEnClair); }

  static int Comparer(const TypeMotDePasseChiffre& gauche, const TypeMotDePasseChiffre& droite) {
    return ComparerModesCombines(gauche, droite);
  }
};

// The class library's Trim: characters up to the blank removed at both ends.
std::string_view TrimClassique(std::string_view texte);

}  // namespace kc
