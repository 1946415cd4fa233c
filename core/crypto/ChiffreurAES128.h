#pragma once
// TChiffreurAES128: AES-128 in CBC mode with PKCS#7 padding, as the
// client-server blocks, the base cache and the pipes use it. A key's
// initialisation vector is all zeros until it is set (the block formats rely
// on it); every Chiffrer and Dechiffrer starts from the key's vector.
// One thread at a time per object.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/base/Exception.h"
#include "core/base/Guid.h"

namespace kc {

// "Échec de l'opération de chiffrement" (no code), or with the library's code
// and text: "Échec de l'opération de chiffrement (0x%0:.8x) : %1:s".
class EExceptionChiffrement : public Exception {
 public:
  EExceptionChiffrement();
  EExceptionChiffrement(uint64_t code, std::string_view texte);
  uint64_t Code() const { return FCode; }
  [[noreturn]] void Lever() const override { throw *this; }

 private:
  uint64_t FCode = 0;
};

class TChiffreurAES128 {
 public:
  static constexpr uint32_t kModeCBC = 1;

  // The key's 16 bytes (TGUID::ToBytes order). Any mode but 1 (CBC) raises
  // EExceptionChiffrement.
  TChiffreurAES128(const TGUID& cle, uint32_t mode);
  // The key is the MD5 of the text's UTF-8 bytes.
  TChiffreurAES128(std::string_view cle, uint32_t mode);
  // A new random key.
  explicit TChiffreurAES128(uint32_t mode);

  // 16 random bytes.
  static TGUID GenererVecteurInitialisation();
  // The size rounded up to the next multiple of 16, a whole block added when
  // it is one already: (taille | 15) + 1.
  static int64_t TailleAvecPadding(int64_t tailleSansPadding);

  // Encrypts into the caller's buffer, whose size must be
  // TailleAvecPadding(tailleAChiffrer); raises EExceptionChiffrement otherwise.
  void Chiffrer(const void* aChiffrer, int64_t tailleAChiffrer, void* chiffre, int64_t tailleChiffre) const;
  std::vector<uint8_t> Chiffrer(const void* donnees, int64_t taille) const;
  std::vector<uint8_t> Chiffrer(const std::vector<uint8_t>& tableau) const;
  // Decrypts tailleBuffers bytes into the caller's buffer (same size; the two
  // may be one) and gives the length without padding; false when the data
  // does not decrypt (not whole blocks, wrong padding, key or vector).
  bool TryDechiffrer(const void* aDechiffrer, void* dechiffre, int64_t tailleBuffers, int64_t& tailleDechiffre) const;
  // Raises EExceptionChiffrement (no code) where TryDechiffrer answers false.
  std::vector<uint8_t> Dechiffrer(const void* donnees, int64_t taille) const;
  std::vector<uint8_t> Dechiffrer(const std::vector<uint8_t>& tableau) const;

  TGUID Cle() const { return TGUID::FromBytes(FCle); }
  uint32_t Mode() const { return FMode; }
  TGUID VecteurInitialisation() const { return TGUID::FromBytes(FVecteur); }
  void SetVecteurInitialisation(const TGUID& vecteur);

 private:
  void DefinirMode(uint32_t mode);

  uint8_t FCle[16] = {};
  uint8_t FVecteur[16] = {};
  uint32_t FMode = kModeCBC;
};

}  // namespace kc
