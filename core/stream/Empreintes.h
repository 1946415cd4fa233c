#pragma once
// Message digests (MD5, SHA-1, SHA-256) and the exceptions that carry a
// system error code and its message.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <functional>
#include <vector>

#include "core/base/Exception.h"
#include "core/base/Guid.h"
#include "core/stream/Stream.h"

namespace kc {

// Algorithm identifiers, as stored by callers.
inline constexpr uint32_t CALG_MD5 = 0x8003;
inline constexpr uint32_t CALG_SHA1 = 0x8004;
inline constexpr uint32_t CALG_SHA_256 = 0x800C;

// An MD5 digest held byte for byte in a GUID.
struct TypeEmpreinteMD5 {
  TGUID Valeur;
  std::array<uint8_t, 16> Octets() const { return Valeur.ToBytes(); }
  static TypeEmpreinteMD5 DepuisOctets(const uint8_t* octets16) { return {TGUID::FromBytes(octets16)}; }
  bool operator==(const TypeEmpreinteMD5& o) const { return Valeur == o.Valeur; }
};

using TValeurEmpreinteSha1 = std::array<uint8_t, 20>;
struct TypeEmpreinteSha1 {
  TValeurEmpreinteSha1 Valeur{};
  bool operator==(const TypeEmpreinteSha1&) const = default;
};

// The process's digest provider (class operations only): loaded at start-up
// and released at the end of the program.
class TSingletonCryptographieMS {
 public:
  TSingletonCryptographieMS() = delete;
  // Loads the provider once; raises "Le fournisseur cryptographique "%s" n'a
  // pas pu être chargé." when it cannot.
  static void Initialiser();
  static void Finaliser();
};

// The general digest routine: raises the hash error when the provider fails
// and "La valeur de hachage n'a pas la taille attendue" when the digest length
// differs from tailleAttendue.
void CalculerEmpreinte(uint32_t algorithme, const void* donnees, size_t taille, size_t tailleAttendue,
                       uint8_t* empreinte);

// The same over a whole stream: a memory stream in one call, any other read
// from its start in blocks of 16384 bytes; its position is left where it was,
// also after an error.
void CalculerEmpreinte(uint32_t algorithme, TStream& flux, size_t tailleAttendue, uint8_t* empreinte);

TypeEmpreinteMD5 EmpreinteMD5(const void* donnees, size_t taille);
TypeEmpreinteMD5 EmpreinteMD5(const std::vector<uint8_t>& octets);
// The MD5 of the text's UTF-8 bytes.
TypeEmpreinteMD5 EmpreinteMD5(std::string_view texte);
// The MD5 of the whole stream, whatever its position.
TypeEmpreinteMD5 EmpreinteMD5Flux(TStream& flux);
std::array<uint8_t, 32> EmpreinteSHA256(const void* donnees, size_t taille);
std::string EmpreinteMD5EnHexa(const TypeEmpreinteMD5& empreinte);

// An Exception whose message is format with the code as %0 and the system's
// message as %1 (formats end in " (0x%0:.8x) : %1:s" or " [0x%0:.8x] : %1:s").
Exception CreerExceptionSysteme(std::string_view format, int64_t code, std::string_view message);
// The same with errno's message (strerror).
Exception CreerExceptionSysteme(std::string_view format, int code);
// The same with the calling thread's errno.
Exception CreerExceptionSystemeDerniereErreur(std::string_view format);
// "Échec de l'opération de hachage (0x%0:.8x) : %1:s".
Exception CreerExceptionHachage(int64_t code, std::string_view message);

}  // namespace kc
