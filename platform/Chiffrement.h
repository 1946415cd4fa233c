#pragma once
// Random bytes and AES-128 over OpenSSL (libcrypto). Usable from any thread.
// Failures of the library raise EErreurChiffrement with OpenSSL's error code
// and text.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kc::platform {

class EErreurChiffrement : public std::runtime_error {
 public:
  EErreurChiffrement(unsigned long code, const std::string& texte) : std::runtime_error(texte), Code(code) {}
  unsigned long Code;
};

// Fills the buffer from the library's generator (RAND_bytes).
void OctetsAleatoires(void* sortie, size_t taille);
// A uniform draw of 0 to n - 1 (n > 0), by rejection sampling of 32-bit draws.
uint32_t TirageUniforme(uint32_t n);

inline constexpr size_t kTailleBlocAes = 16;

// AES-128 in CBC mode with PKCS#7 padding (1 to 16 bytes of value n).
// Encrypts taille bytes into sortie, which holds (taille | 15) + 1 bytes;
// answers the bytes written.
size_t ChiffrerAes128Cbc(const uint8_t (&cle)[16], const uint8_t (&vecteur)[16], const uint8_t* clair, size_t taille,
                         uint8_t* sortie);
// Decrypts taille bytes into sortie (at least taille bytes) and gives the
// length without padding. False, without raising, when the input is not a
// whole number of blocks or its padding is wrong (wrong key or vector, altered
// or truncated data).
bool DechiffrerAes128Cbc(const uint8_t (&cle)[16], const uint8_t (&vecteur)[16], const uint8_t* chiffre, size_t taille,
                         uint8_t* sortie, size_t& tailleSortie);

// The library's last error (code and text), cleared; code 0 when none.
unsigned long DerniereErreurBibliotheque(std::string& texte);
[[noreturn]] void LeverErreurBibliotheque();

}  // namespace kc::platform
