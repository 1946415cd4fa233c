#pragma once
// RSA key pairs and PKCS #1 v1.5 type 2 encryption over OpenSSL (libcrypto).
// The padding bytes come from the library's generator (RAND_bytes). Keys are
// kept as PEM (PKCS #8) files readable by their owner only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

namespace kc::platform {

class TCleRsa {
 public:
  TCleRsa();
  ~TCleRsa();
  TCleRsa(TCleRsa&&) noexcept;
  TCleRsa& operator=(TCleRsa&&) noexcept;
  TCleRsa(const TCleRsa&) = delete;
  TCleRsa& operator=(const TCleRsa&) = delete;

  // A new pair of `bits` bits, public exponent 65537.
  static TCleRsa Generer(int bits = 2048);
  // From a private key in PEM; raises EErreurChiffrement when it is not an
  // RSA private key.
  static TCleRsa DepuisPem(std::string_view pem);
  // The key file `chemin` (a Linux path): read when it exists, else a new
  // 2048-bit pair is generated and written with mode 0600 (folders created).
  // Two processes starting at once end with the same key: the file is
  // published by a hard link, which only the first succeeds in making.
  // Raises EErreurFichier or EErreurChiffrement.
  static TCleRsa ChargerOuCreer(const std::string& chemin);

  // The private key in PEM (PKCS #8, unencrypted).
  std::string VersPem() const;
  bool EstValide() const { return FCle != nullptr; }
  // The modulus's length in bytes (256 for 2048 bits).
  size_t TailleModule() const;

  // PKCS #1 v1.5 type 2 encryption of the message: TailleModule() bytes,
  // big-endian. A message longer than TailleModule() - 11 raises
  // EErreurChiffrement.
  std::vector<uint8_t> ChiffrerPkcs1(const uint8_t* message, size_t taille) const;
  // The reverse; false, without raising, for a block of the wrong size or
  // whose encoding is malformed.
  bool DechiffrerPkcs1(const uint8_t* bloc, size_t taille, std::vector<uint8_t>& message) const;

 private:
  explicit TCleRsa(EVP_PKEY* cle) : FCle(cle) {}
  EVP_PKEY* FCle = nullptr;
};

}  // namespace kc::platform
