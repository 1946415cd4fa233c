#pragma once
// The messages of remote calls over the local channel: a 36-byte header
// (little-endian) and an AES-128 ciphered payload (docs/formats/canal-local.md).
//   0 GenreMessage (always 3)   4 Drapeaux   8 NumeroAppel   12 Longueur
//   16 EstReponse (0 request, 1 reply)   17 IdentifiantEmetteur (16 bytes,
//   a GUID's binary form)   33 three zero bytes   36 payload
// With flag bit 8 the payload is ciphered with the fixed key (a machine
// setting: it protects nothing, the channel's access rule does), else with
// the channel's session key.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/Guid.h"

namespace kc {

inline constexpr size_t kTailleEnteteMessage = 36;
inline constexpr int32_t kGenreMessageAppel = 3;
inline constexpr int32_t kDrapeauCleFixe = 0x00000100;
inline constexpr int32_t kDrapeauAttendreMalgreFin = 0x40000000;
inline constexpr int32_t kDrapeauDernierMessage = INT32_MIN;  // bit 31
// The identity every local interlocutor sends.
inline constexpr TGUID kIdentifiantInterlocuteurLocal = TGUID::Parse("{7ADC2E09-730C-4963-8A5E-92A1C1D75FB8}");

using TypeCleCanal = std::array<uint8_t, 16>;
// The default of the fixed key: e05a3c91b7f24d68a13e9c57f0b2d846.
inline constexpr TypeCleCanal kCleFixeParDefaut = {0xe0, 0x5a, 0x3c, 0x91, 0xb7, 0xf2, 0x4d, 0x68,
                                                   0xa1, 0x3e, 0x9c, 0x57, 0xf0, 0xb2, 0xd8, 0x46};

struct TEnteteMessage {
  int32_t GenreMessage = kGenreMessageAppel;
  int32_t Drapeaux = 0;
  int32_t NumeroAppel = 0;
  uint32_t Longueur = 0;
  uint8_t EstReponse = 0;
  TGUID IdentifiantEmetteur = kIdentifiantInterlocuteurLocal;
};

// The header (its Longueur taken from the payload) followed by the payload.
std::string EcrireMessage(const TEnteteMessage& entete, const std::string& charge);
// False when the message is shorter than 36 bytes, its GenreMessage is not 3,
// its size is not 36 + Longueur or EstReponse is neither 0 nor 1; checked
// before anything is copied.
bool LireEnteteMessage(const std::string& message, TEnteteMessage& entete);

// The keys of one local interlocutor: the fixed key and the session key.
class TChiffrementCanalLocal {
 public:
  explicit TChiffrementCanalLocal(const TypeCleCanal& cleFixe = kCleFixeParDefaut) : FCleFixe(cleFixe) {}
  // The session key, drawn at random first when none is set.
  TypeCleCanal GetCle();
  void SetCle(const TypeCleCanal& cle) { FCle = cle; }
  void OublierCle() { FCle.reset(); }
  bool CleDefinie() const { return FCle.has_value(); }
  // With the key the flags select; without a session key where one is
  // needed, raises "Clé de chiffrement non définie.". Dechiffrer raises
  // EExceptionChiffrement on bytes that do not decipher.
  std::string Chiffrer(std::string_view donnees, int32_t drapeaux) const;
  std::string Dechiffrer(std::string_view donnees, int32_t drapeaux) const;

 private:
  const TypeCleCanal& Cle(int32_t drapeaux) const;

  TypeCleCanal FCleFixe;
  std::optional<TypeCleCanal> FCle;
};

// The fixed key of the machine settings (key "CanalLocal", value "CleFixe",
// 32 hexadecimal digits), else the default.
TypeCleCanal CleFixeMachine();

}  // namespace kc
