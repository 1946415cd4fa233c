/*
 * Lays out and checks the header of a call message, and ciphers payloads with AES-128 in CBC mode.
 * EcrireMessage appends the payload as it receives it, so ciphering has to come first; on the
 * other end LireEnteteMessage yields the flags that deciphering needs to select the key. The
 * session key may be absent, in which case only the fixed key can be used.
 */
#include "tools/MessagesCanalLocal.h"

#include <cstring>

#include "app/langue/ChainesRessources.h"
#include "core/crypto/ChiffreurAES128.h"
#include "platform/Chiffrement.h"
#include "platform/MagasinReglages.h"

namespace kc {

namespace {

// Lowest byte first whatever the machine's own order: 0x00000103 is written 03 01 00 00.
void Ecrire32(std::string& s, size_t pos, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) s[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t Lire32(const std::string& s, size_t pos) {
  uint32_t v = 0;
  // The cast to unsigned char keeps a byte above 0x7F from being sign-extended over the higher
  // ones.
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(s[pos + i])) << (8 * i);
  return v;
}

}  // namespace

std::string EcrireMessage(const TEnteteMessage& entete, const std::string& charge) {
  // Zero-filled because nothing below writes bytes 33 to 35: the identifier ends at 17 + 16 = 33.
  std::string m(kTailleEnteteMessage, '\0');
  Ecrire32(m, 0, static_cast<uint32_t>(entete.GenreMessage));
  Ecrire32(m, 4, static_cast<uint32_t>(entete.Drapeaux));
  Ecrire32(m, 8, static_cast<uint32_t>(entete.NumeroAppel));
  Ecrire32(m, 12, static_cast<uint32_t>(charge.size()));
  m[16] = static_cast<char>(entete.EstReponse);
  auto octets = entete.IdentifiantEmetteur.ToBytes();
  std::memcpy(m.data() + 17, octets.data(), octets.size());
  m += charge;
  return m;
}

bool LireEnteteMessage(const std::string& message, TEnteteMessage& entete) {
  if (message.size() < kTailleEnteteMessage) return false;
  TEnteteMessage e;
  e.GenreMessage = static_cast<int32_t>(Lire32(message, 0));
  e.Drapeaux = static_cast<int32_t>(Lire32(message, 4));
  e.NumeroAppel = static_cast<int32_t>(Lire32(message, 8));
  e.Longueur = Lire32(message, 12);
  e.EstReponse = static_cast<uint8_t>(message[16]);
  e.IdentifiantEmetteur = TGUID::FromBytes(reinterpret_cast<const uint8_t*>(message.data() + 17));
  if (e.GenreMessage != kGenreMessageAppel) return false;
  // The first test keeps this subtraction from wrapping; a message of 100 bytes must announce 64.
  if (message.size() - kTailleEnteteMessage != e.Longueur) return false;
  if (e.EstReponse > 1) return false;
  // Assigned only once the checks have passed, so a refused message leaves the caller's header
  // untouched.
  entete = e;
  return true;
}

TypeCleCanal TChiffrementCanalLocal::GetCle() {
  if (!FCle) {
    TypeCleCanal c;
    platform::OctetsAleatoires(c.data(), c.size());
    FCle = c;
  }
  return *FCle;
}

const TypeCleCanal& TChiffrementCanalLocal::Cle(int32_t drapeaux) const {
  // Tested before the session key, so that a call under the fixed key works while no session key
  // is set.
  if (drapeaux & kDrapeauCleFixe) return FCleFixe;
  if (!FCle) throw Exception(rs::CanalLocal_RS_CleNonDefinie());
  return *FCle;
}

// Straight into the string (payloads reach 16 MiB).
std::string TChiffrementCanalLocal::Chiffrer(std::string_view donnees, int32_t drapeaux) const {
  TChiffreurAES128 c(TGUID::FromBytes(Cle(drapeaux).data()), TChiffreurAES128::kModeCBC);
  const int64_t taille = static_cast<int64_t>(donnees.size());
  std::string r(static_cast<size_t>(TChiffreurAES128::TailleAvecPadding(taille)), '\0');
  c.Chiffrer(donnees.data(), taille, r.data(), static_cast<int64_t>(r.size()));
  return r;
}

std::string TChiffrementCanalLocal::Dechiffrer(std::string_view donnees, int32_t drapeaux) const {
  TChiffreurAES128 c(TGUID::FromBytes(Cle(drapeaux).data()), TChiffreurAES128::kModeCBC);
  std::string r(donnees.size(), '\0');
  int64_t n = 0;
  if (!c.TryDechiffrer(donnees.data(), r.data(), static_cast<int64_t>(donnees.size()), n))
    throw EExceptionChiffrement();
  // n is the deciphered length, shorter than the buffer because the padding is gone.
  r.resize(static_cast<size_t>(n));
  return r;
}

TypeCleCanal CleFixeMachine() {
  platform::TValeurReglage v;
  if (platform::TMagasinReglages::LireValeur(platform::TRacineReglages::Machine, "CanalLocal", "CleFixe", v) != 0 ||
      v.Genre != platform::TValeurReglage::TGenre::Chaine || v.Chaine.size() != 32)
    return kCleFixeParDefaut;
  TypeCleCanal c;
  for (size_t i = 0; i < 16; ++i) {
    unsigned octet = 0;
    for (size_t j = 0; j < 2; ++j) {
      char h = v.Chaine[2 * i + j];
      unsigned n = h >= '0' && h <= '9' ? unsigned(h - '0')
                   : h >= 'a' && h <= 'f' ? unsigned(h - 'a' + 10)
                   : h >= 'A' && h <= 'F' ? unsigned(h - 'A' + 10)
                                          : 16u;
      // One bad digit rejects the whole setting, so a key is never half read. The digits "e0" give
      // 14 * 16 + 0 = 224.
      if (n == 16) return kCleFixeParDefaut;
      octet = octet * 16 + n;
    }
    c[i] = static_cast<uint8_t>(octet);
  }
  return c;
}

}  // namespace kc
