#pragma once
// The reversible scrambler of logins and passwords (layout, text form and
// keying in docs/formats/valeurs-brouillees.md). A scrambled value is a
// 4-byte seed followed by the clear bytes, padded to whole 16-byte blocks
// (p bytes of value p, 1 <= p <= 16) and scrambled by a keystream of 16-bit
// words that the seed keys. Scrambling and unscrambling are one operation.
//
// The keystream's seven constants are the process's: read once from the
// machine settings, key "Software\Norvel\Chiffrement", string value
// "ConstantesBrouilleur" (28 upper-case hexadecimal digits), the built-in
// default when the value is absent. A malformed value, or a pool of 0 words,
// raises at every use, never falls back to the default: values scrambled
// under other constants would not read back.
// No routine here puts a clear value, a seed or a constant into a message.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kc {

struct TConstantesBrouilleur {
  uint16_t Valeur1 = 0, Partenaire1 = 0, Compteur1 = 0;  // the first triple
  uint16_t Valeur2 = 0, Partenaire2 = 0, Compteur2 = 0;  // the second triple
  uint16_t TaillePool = 0;                                // words in the pool, > 0

  // The 28 digits, each number most significant digit first, in the order
  // above; false when the text is not exactly that or the pool is 0.
  static bool DepuisTexte(std::string_view texte, TConstantesBrouilleur& constantes);
  std::string EnTexte() const;
  bool operator==(const TConstantesBrouilleur&) const = default;
};

// The built-in constants.
const TConstantesBrouilleur& ConstantesBrouilleurParDefaut();
// The process's constants (read on first use); raises "Les constantes du
// brouilleur (réglage "ConstantesBrouilleur") sont incorrectes." when the
// setting is malformed or cannot be read.
const TConstantesBrouilleur& ConstantesBrouilleur();
// Forgets what was read: the next use reads the setting again (tests, the
// configuration tool after it changed the setting).
void RelireConstantesBrouilleur();

// The keystream scramble of longueur bytes (even) from source into
// destination (they may be one buffer), keyed by the seed. An odd length
// raises ERangeError "La mémoire tampon de chiffrement doit être de taille
// paire"; nothing happens for 0.
void BrouillerMots(const uint8_t* source, uint8_t* destination, size_t longueur, const uint8_t* graine,
                   size_t longueurGraine, const TConstantesBrouilleur& constantes);
void BrouillerMots(const uint8_t* source, uint8_t* destination, size_t longueur, const uint8_t* graine,
                   size_t longueurGraine);

// A random 32-bit seed.
uint32_t GraineAleatoire();
// The n numbers 0 to n - 1 in random order.
std::vector<int32_t> PermutationAleatoire(int32_t n);

std::vector<uint8_t> ChiffrerOctets(const uint8_t* octets, size_t taille);
std::vector<uint8_t> ChiffrerOctets(const std::vector<uint8_t>& octets);
// False, with an empty result, when the value is not a scrambled value:
// length - 4 not a positive multiple of 16, a last byte p of 0 or above 16,
// or (for p >= 3) a padding byte between the second and the last that is
// not p.
bool DechiffrerOctets(const uint8_t* octets, size_t taille, std::vector<uint8_t>& resultat);
bool DechiffrerOctets(const std::vector<uint8_t>& octets, std::vector<uint8_t>& resultat);
// Raises "Erreur de déchiffrement." where DechiffrerOctets answers false.
std::vector<uint8_t> DechiffrerOctetsOuErreur(const std::vector<uint8_t>& octets);
std::vector<uint8_t> ChiffrerTexte(std::string_view texte);
bool DechiffrerTexte(const std::vector<uint8_t>& octets, std::string& texte);
std::string DechiffrerTexteOuErreur(const std::vector<uint8_t>& octets);

// The text of a record of the first version: exactly 68 bytes (a login of up
// to 32 UTF-16 characters) or 28 bytes (a password of up to 12), a 4-byte
// seed, then the scrambled characters, ended by a null character when
// shorter. Raises "Erreur de déchiffrement." for any other size.
std::string DechiffrerAncienFormat(const uint8_t* octets, size_t taille);

// -1, 0 or 1: equal bytes are equal without unscrambling; otherwise both are
// unscrambled ("Erreur de déchiffrement." when one cannot be) and compared
// with ComparerChaines under the mode (1 case, 2 accents, 3 both ignored).
int ComparerValeursChiffrees(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint32_t mode);

inline constexpr const char* kErreurDechiffrement = "Erreur de déchiffrement.";

}  // namespace kc
