/*
 * Wraps the platform's AES-128 CBC calls in an object that holds the key and the initialisation
 * vector. The constructors fill the key and then check the mode; the vector-returning overloads
 * size a buffer and go through the raw-buffer ones, which make the library call. Failures of the
 * library come out as EExceptionChiffrement with a code, while checks made here raise it without
 * one.
 */
#include "core/crypto/ChiffreurAES128.h"

#include <cstring>

#include "core/stream/Empreintes.h"
#include "core/text/Format.h"
#include "platform/Chiffrement.h"

namespace kc {

namespace {

constexpr const char* kSansCode = "Échec de l'opération de chiffrement";
constexpr const char* kAvecCode = "Échec de l'opération de chiffrement (0x%0:.8x) : %1:s";

// Runs a call of the library, turning its failures into EExceptionChiffrement.
template <class F>
auto Bibliotheque(F&& f) {
  // Only the library's own exception is translated; anything else passes through unchanged.
  try {
    return f();
  } catch (const platform::EErreurChiffrement& e) {
    throw EExceptionChiffrement(e.Code, e.what());
  }
}

}  // namespace

EExceptionChiffrement::EExceptionChiffrement() : Exception(kSansCode) {}

EExceptionChiffrement::EExceptionChiffrement(uint64_t code, std::string_view texte)
    : Exception(Format(kAvecCode, {static_cast<unsigned long long>(code), texte})), FCode(code) {}

TChiffreurAES128::TChiffreurAES128(const TGUID& cle, uint32_t mode) {
  auto octets = cle.ToBytes();
  std::memcpy(FCle, octets.data(), sizeof FCle);
  DefinirMode(mode);
}

TChiffreurAES128::TChiffreurAES128(std::string_view cle, uint32_t mode)
    : TChiffreurAES128(EmpreinteMD5(cle).Valeur, mode) {}

TChiffreurAES128::TChiffreurAES128(uint32_t mode) {
  Bibliotheque([&] { platform::OctetsAleatoires(FCle, sizeof FCle); });
  DefinirMode(mode);
}

void TChiffreurAES128::DefinirMode(uint32_t mode) {
  if (mode != kModeCBC) throw EExceptionChiffrement();
  FMode = mode;
}

TGUID TChiffreurAES128::GenererVecteurInitialisation() {
  uint8_t octets[16];
  Bibliotheque([&] { platform::OctetsAleatoires(octets, sizeof octets); });
  return TGUID::FromBytes(octets);
}

// Setting the low four bits and adding one gives 16 for 0 or 5, and 32 for 16, which leaves room
// for at least one padding byte.
int64_t TChiffreurAES128::TailleAvecPadding(int64_t tailleSansPadding) { return (tailleSansPadding | 15) + 1; }

void TChiffreurAES128::SetVecteurInitialisation(const TGUID& vecteur) {
  auto octets = vecteur.ToBytes();
  std::memcpy(FVecteur, octets.data(), sizeof FVecteur);
}

void TChiffreurAES128::Chiffrer(const void* aChiffrer, int64_t tailleAChiffrer, void* chiffre,
                                int64_t tailleChiffre) const {
  // The library call receives no output size, so this exact match is what keeps it from writing
  // past the caller's buffer.
  if (tailleAChiffrer < 0 || tailleChiffre != TailleAvecPadding(tailleAChiffrer)) throw EExceptionChiffrement();
  size_t n = Bibliotheque([&] {
    return platform::ChiffrerAes128Cbc(FCle, FVecteur, static_cast<const uint8_t*>(aChiffrer),
                                       static_cast<size_t>(tailleAChiffrer), static_cast<uint8_t*>(chiffre));
  });
  if (static_cast<int64_t>(n) != tailleChiffre) throw EExceptionChiffrement();
}

std::vector<uint8_t> TChiffreurAES128::Chiffrer(const void* donnees, int64_t taille) const {
  // The sign is tested before the conversion to size_t: a taille of -20 would give a padded size
  // of -16, which becomes a huge allocation.
  if (taille < 0) throw EExceptionChiffrement();
  std::vector<uint8_t> r(static_cast<size_t>(TailleAvecPadding(taille)));
  Chiffrer(donnees, taille, r.data(), static_cast<int64_t>(r.size()));
  return r;
}

std::vector<uint8_t> TChiffreurAES128::Chiffrer(const std::vector<uint8_t>& tableau) const {
  return Chiffrer(tableau.data(), static_cast<int64_t>(tableau.size()));
}

bool TChiffreurAES128::TryDechiffrer(const void* aDechiffrer, void* dechiffre, int64_t tailleBuffers,
                                     int64_t& tailleDechiffre) const {
  tailleDechiffre = 0;
  // An empty input is refused because even an empty clear text encrypts to one block.
  if (tailleBuffers <= 0) return false;
  size_t n = 0;
  bool ok = Bibliotheque([&] {
    return platform::DechiffrerAes128Cbc(FCle, FVecteur, static_cast<const uint8_t*>(aDechiffrer),
                                         static_cast<size_t>(tailleBuffers), static_cast<uint8_t*>(dechiffre), n);
  });
  // The length stays 0 on refusal. A failure that the library throws still leaves as an exception,
  // so false covers only data that does not decrypt.
  if (ok) tailleDechiffre = static_cast<int64_t>(n);
  return ok;
}

std::vector<uint8_t> TChiffreurAES128::Dechiffrer(const void* donnees, int64_t taille) const {
  if (taille < 0) throw EExceptionChiffrement();
  // The clear length is unknown until the padding is read, so the buffer starts at the full
  // encrypted size and is cut afterwards. A taille of 0 ends in the exception, through
  // TryDechiffrer.
  std::vector<uint8_t> r(static_cast<size_t>(taille));
  int64_t n = 0;
  if (!TryDechiffrer(donnees, r.data(), taille, n)) throw EExceptionChiffrement();
  r.resize(static_cast<size_t>(n));
  return r;
}

std::vector<uint8_t> TChiffreurAES128::Dechiffrer(const std::vector<uint8_t>& tableau) const {
  return Dechiffrer(tableau.data(), static_cast<int64_t>(tableau.size()));
}

}  // namespace kc
