/*
 * Protects a cache payload with two layers: AES-128-CBC encrypts the bytes under a new key and
 * vector, and RSA encrypts the small block that carries these two. Writing runs from
 * ChiffrerFluxCache through EmballerCleAES to ChiffrerRsaPkcs1, and reading takes the same path
 * back. The inner reading functions answer false on a bad block, which DechiffrerFluxCache turns
 * into an exception.
 */
#include "netbase/ChiffrementRsa.h"

#include <cstring>

#include "core/crypto/ChiffreurAES128.h"
#include "core/stream/Empreintes.h"
#include "platform/Chiffrement.h"

namespace kc {

std::vector<uint8_t> ChiffrerRsaPkcs1(const std::vector<uint8_t>& message, const platform::TCleRsa& cle) {
  // The padding needs at least 11 bytes: a 256-byte modulus takes up to 245 bytes of message, so
  // the 48-byte key block fits.
  if (message.size() + 11 > cle.TailleModule()) throw Exception(kMessageDonneeTropGrande);
  try {
    return cle.ChiffrerPkcs1(message.data(), message.size());
  } catch (const platform::EErreurChiffrement& e) {
    throw EExceptionChiffrement(e.Code, e.what());
  }
}

bool DechiffrerRsaPkcs1(const std::vector<uint8_t>& bloc, const platform::TCleRsa& cle,
                        std::vector<uint8_t>& message) {
  try {
    return cle.DechiffrerPkcs1(bloc.data(), bloc.size(), message);
  } catch (const platform::EErreurChiffrement&) {
    // Clears whatever was already decrypted, so a failure caught here leaves the caller an empty
    // message.
    message.clear();
    return false;
  }
}

std::vector<uint8_t> EmballerCleAES(const uint8_t (&cleAes)[16], const uint8_t (&vecteur)[16],
                                    const platform::TCleRsa& cle) {
  std::vector<uint8_t> bloc(kTailleBlocCleAes);
  std::memcpy(bloc.data(), cleAes, 16);
  std::memcpy(bloc.data() + 16, vecteur, 16);
  const auto md5 = EmpreinteMD5(bloc.data(), 32).Octets();
  std::memcpy(bloc.data() + 32, md5.data(), 16);
  return ChiffrerRsaPkcs1(bloc, cle);
}

bool DeballerCleAES(uint8_t (&cleAes)[16], uint8_t (&vecteur)[16], const std::vector<uint8_t>& bloc,
                    const platform::TCleRsa& cle) {
  std::vector<uint8_t> message;
  // The size test has to precede the fixed offsets below, which read up to byte 47. Key and vector
  // are assigned only after the digest matches, so on false the caller's arrays are unchanged.
  if (!DechiffrerRsaPkcs1(bloc, cle, message) || message.size() != kTailleBlocCleAes) return false;
  const auto md5 = EmpreinteMD5(message.data(), 32).Octets();
  if (std::memcmp(md5.data(), message.data() + 32, 16) != 0) return false;
  std::memcpy(cleAes, message.data(), 16);
  std::memcpy(vecteur, message.data() + 16, 16);
  return true;
}

std::vector<uint8_t> ChiffrerFluxCache(const uint8_t* octets, size_t taille, const platform::TCleRsa& cle) {
  // The header reserves exactly 256 bytes for the RSA block, and the copy below relies on that
  // length.
  if (cle.TailleModule() != kTailleBlocRsaCache) throw Exception("La clé du cache doit avoir 2048 bits");
  TChiffreurAES128 chiffreur(TChiffreurAES128::kModeCBC);
  const TGUID vecteur = TChiffreurAES128::GenererVecteurInitialisation();
  chiffreur.SetVecteurInitialisation(vecteur);
  uint8_t k[16], v[16];
  std::memcpy(k, chiffreur.Cle().ToBytes().data(), 16);
  std::memcpy(v, vecteur.ToBytes().data(), 16);
  const std::vector<uint8_t> blocRsa = EmballerCleAES(k, v, cle);
  // Padding adds 1 to 16 bytes, so 30 bytes become 32 and 32 become 48. The result must fit the
  // 32-bit length field.
  const int64_t tailleChiffree = TChiffreurAES128::TailleAvecPadding(static_cast<int64_t>(taille));
  if (tailleChiffree > int64_t{0xFFFFFFFF}) throw Exception("Base trop grande pour le cache");
  std::vector<uint8_t> fichier(kTailleEnteteCache + static_cast<size_t>(tailleChiffree));
  std::memcpy(fichier.data(), blocRsa.data(), kTailleBlocRsaCache);
  const uint32_t l = static_cast<uint32_t>(tailleChiffree);
  // Lowest byte first: a length of 304 (0x130) is stored as 30 01 00 00.
  for (int i = 0; i < 4; ++i) fichier[kTailleBlocRsaCache + i] = static_cast<uint8_t>(l >> (8 * i));
  chiffreur.Chiffrer(octets, static_cast<int64_t>(taille), fichier.data() + kTailleEnteteCache, tailleChiffree);
  return fichier;
}

std::vector<uint8_t> DechiffrerFluxCache(const uint8_t* octets, size_t taille, const platform::TCleRsa& cle) {
  if (taille < kTailleEnteteCache) throw Exception(kMessageCacheIllisible);
  uint8_t k[16], v[16];
  if (!DeballerCleAES(k, v, std::vector<uint8_t>(octets, octets + kTailleBlocRsaCache), cle))
    throw Exception(kMessageDechiffrementCleAes);
  uint32_t l = 0;
  for (int i = 0; i < 4; ++i) l |= static_cast<uint32_t>(octets[kTailleBlocRsaCache + i]) << (8 * i);
  // The earlier size test keeps this subtraction from wrapping. A 300-byte file allows a length of
  // at most 40; extra bytes after the payload are ignored.
  if (l > taille - kTailleEnteteCache) throw Exception(kMessageCacheIllisible);
  TChiffreurAES128 chiffreur(TGUID::FromBytes(k), TChiffreurAES128::kModeCBC);
  chiffreur.SetVecteurInitialisation(TGUID::FromBytes(v));
  std::vector<uint8_t> clair(l);
  int64_t n = 0;
  if (!chiffreur.TryDechiffrer(octets + kTailleEnteteCache, clair.data(), l, n)) throw Exception(kMessageCacheIllisible);
  // The buffer was sized for the padded length; n is the length really decrypted.
  clair.resize(static_cast<size_t>(n));
  return clair;
}

}  // namespace kc
