#pragma once
// The key wrap of the base cache: an AES-128 key and vector wrapped with RSA
// (PKCS #1 v1.5 type 2), and the ".cnb" layout around an encrypted payload
// (docs/formats/cache-base.md):
//   0    256  RSA block of the 48-byte key block (key, vector, MD5 of both)
//   256  4    Cardinal L, the payload's encrypted length
//   260  L    AES-128-CBC, PKCS#7 padding, of the payload
// The RSA arithmetic is the library's (platform/Rsa.h).

#include <cstdint>
#include <vector>

#include "core/base/Exception.h"
#include "platform/Rsa.h"

namespace kc {

inline constexpr const char* kMessageDechiffrementCleAes = "Problème déchiffrement clé AES";
inline constexpr const char* kMessageDonneeTropGrande = "Donnée à chiffrer trop grande";
inline constexpr const char* kMessageCacheIllisible = "Fichier de cache illisible";
inline constexpr size_t kTailleBlocRsaCache = 256;
inline constexpr size_t kTailleEnteteCache = kTailleBlocRsaCache + 4;
inline constexpr size_t kTailleBlocCleAes = 48;

// PKCS #1 v1.5 type 2 encryption of the message with the key's public half.
// Raises Exception "Donnée à chiffrer trop grande" when the message leaves
// fewer than 11 bytes of the modulus.
std::vector<uint8_t> ChiffrerRsaPkcs1(const std::vector<uint8_t>& message, const platform::TCleRsa& cle);
// The reverse with the private half; false when the block is malformed.
bool DechiffrerRsaPkcs1(const std::vector<uint8_t>& bloc, const platform::TCleRsa& cle, std::vector<uint8_t>& message);
// The RSA block of the 48-byte key block.
std::vector<uint8_t> EmballerCleAES(const uint8_t (&cleAes)[16], const uint8_t (&vecteur)[16],
                                    const platform::TCleRsa& cle);
// False unless the block decrypts to 48 bytes whose last 16 are the MD5 of
// the first 32.
bool DeballerCleAES(uint8_t (&cleAes)[16], uint8_t (&vecteur)[16], const std::vector<uint8_t>& bloc,
                    const platform::TCleRsa& cle);
// The file bytes of a payload, under a fresh random key and vector.
std::vector<uint8_t> ChiffrerFluxCache(const uint8_t* octets, size_t taille, const platform::TCleRsa& cle);
// The payload of file bytes. Raises Exception "Problème déchiffrement clé AES"
// when the key block does not unwrap, "Fichier de cache illisible" for a
// file shorter than 260 bytes, an L beyond the bytes that follow, or a
// payload that does not decrypt.
std::vector<uint8_t> DechiffrerFluxCache(const uint8_t* octets, size_t taille, const platform::TCleRsa& cle);

}  // namespace kc
