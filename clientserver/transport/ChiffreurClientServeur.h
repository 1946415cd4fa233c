#pragma once
// TChiffreurClientServeur: the blocks that cross a client-server connection
// once its stream key is set (frames of format 2) and the blocks of the login
// exchange. AES-128-CBC (TChiffreurAES128, key = MD5 of the key text's UTF-8
// bytes) behind a 40-byte header that lets the receiver check sizes and
// integrity before it accepts a block:
//   16 bytes  initialisation vector, drawn for each block
//   16 bytes  MD5 of the clear text
//   Int32     total size of the block (header + cipher text)
//   Int32     size of the clear text
//   n bytes   cipher text, PKCS#7 padded: n = (clear size OR 15) + 1
// (docs/formats/trames-client-serveur.md). A cipher object serves one
// operation and one thread.
//
// The key texts built from credentials use three characters, the same on both
// sides of a connection: an opening and closing mark, a separator within a
// login/password pair and a separator between the two parts. They are read
// once per process from the machine setting "Software\Norvel\Chiffrement" /
// "CaracteresCle" (the three, in that order; "#:|" when absent).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/crypto/ChiffreurAES128.h"
#include "core/crypto/LoginChiffre.h"

namespace kc {

struct TCaracteresCle {
  char Marque = '#';            // opens and closes the text
  char SeparateurPaire = ':';   // between a login and its password
  char SeparateurParties = '|'; // between the login part and the extended part

  // Exactly three distinct printable ASCII characters, in the order above.
  static bool DepuisTexte(std::string_view texte, TCaracteresCle& caracteres);
};

// The process's characters (read on first use); raises "Les caractères des
// clés de chiffrement (réglage "CaracteresCle") sont incorrects." when the
// setting is not three distinct printable ASCII characters or cannot be read,
// at every use (never a silent default: the peer would not find the key).
const TCaracteresCle& CaracteresCle();
// Forgets what was read (tests, the configuration tool).
void RelireCaracteresCle();

class TChiffreurClientServeur {
 public:
  static constexpr int32_t kTailleEntete = 40;

  // A key text given as is (a connection's stream key).
  explicit TChiffreurClientServeur(std::string_view cle);
  // Mark, login, part separator, extended login, mark; both in clear,
  // normalised by comparison mode 3 (lower case, then US-ASCII).
  TChiffreurClientServeur(const TypeLoginChiffre& login, const TypeLoginChiffre& loginEtendu);
  // Mark, login, pair separator, password, part separator, extended login,
  // pair separator, extended password, mark; each in clear normalised by its
  // own comparison mode.
  TChiffreurClientServeur(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse,
                          const TypeLoginChiffre& loginEtendu, const TypeMotDePasseChiffre& motDePasseEtendu);

  // The block size for a clear size: (n OR 15) + 1 + 40. A negative size, or
  // one whose block would not fit an Int32, raises EExceptionChiffrement.
  static int32_t TailleApresChiffrement(int32_t tailleDonneesEnClair);
  // The clear size a block announces, once checked: at least 40 bytes, equal
  // to its total-size field and to the block size of its clear-size field, the
  // clear size not negative. Any other block raises EExceptionChiffrement.
  static int32_t TailleApresDechiffrement(const void* donneesChiffrees, int64_t tailleDonneesChiffrees);

  // Enciphers into a buffer of exactly TailleApresChiffrement(tailleAChiffrer)
  // bytes; another size raises EExceptionChiffrement.
  void Chiffrer(const void* aChiffrer, int32_t tailleAChiffrer, void* chiffre, int32_t tailleChiffre) const;
  std::vector<uint8_t> Chiffrer(const void* aChiffrer, int32_t tailleAChiffrer) const;
  // Deciphers a checked block into a buffer of the announced clear size (a
  // block that fails the check or another size raises EExceptionChiffrement).
  // False when the block does not decipher to a clear text of that size and
  // digest (another key, altered bytes): the buffer is then left untouched.
  bool TryDechiffrer(const void* aDechiffrer, int64_t tailleADechiffrer, void* dechiffre,
                     int32_t tailleDechiffre) const;
  // The same into `clair`, sized to the announced clear size; its content is
  // unspecified when the answer is false. The vector's storage is reused.
  bool TryDechiffrer(const void* aDechiffrer, int64_t tailleADechiffrer, std::vector<uint8_t>& clair) const;

 private:
  // Deciphers the cipher text of a checked block into `sortie` (room for the
  // whole cipher text); the clear length, or -1 when it fails the checks.
  int64_t Dechiffrer(const uint8_t* bloc, int64_t tailleBloc, int32_t tailleClaire, uint8_t* sortie) const;

  // The vector changes with each block.
  mutable TChiffreurAES128 FChiffreur;
};

// 16 random bytes (the challenge of the login exchange), from the
// cryptographic generator as every draw of this layer.
void GenererChallenge(uint8_t (&buffer)[16]);
// Fills the 32 destination bytes with random bytes, then puts source byte i at
// position (mask byte i AND 31), for i from 0 to 15.
void DisperserSelonMasque(const uint8_t (&source)[16], const uint8_t (&masque)[16], uint8_t (&destination)[32]);

}  // namespace kc
