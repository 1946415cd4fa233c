// The client-server cipher on arbitrary blocks: the size check, then the
// deciphering into a buffer of the announced size, which must stay untouched
// when the block is refused; and the input enciphered and deciphered back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "clientserver/transport/ChiffreurClientServeur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kc::TChiffreurClientServeur chiffreur("clé de flux du fuzz");
  int32_t clair = -1;
  try {
    clair = kc::TChiffreurClientServeur::TailleApresDechiffrement(data, static_cast<int64_t>(size));
  } catch (const kc::EExceptionChiffrement&) {
  }
  if (clair >= 0) {
    if (static_cast<size_t>(clair) + 40 > size) std::abort();
    std::vector<uint8_t> sortie(static_cast<size_t>(clair), 0xA5);
    if (!chiffreur.TryDechiffrer(data, static_cast<int64_t>(size), sortie.data(), clair)) {
      for (uint8_t o : sortie)
        if (o != 0xA5) std::abort();
    }
    std::vector<uint8_t> v;
    chiffreur.TryDechiffrer(data, static_cast<int64_t>(size), v);
  }
  auto bloc = chiffreur.Chiffrer(data, static_cast<int32_t>(size));
  std::vector<uint8_t> retour;
  if (!chiffreur.TryDechiffrer(bloc.data(), static_cast<int64_t>(bloc.size()), retour)) std::abort();
  if (retour.size() != size || (size && std::memcmp(retour.data(), data, size) != 0)) std::abort();
  return 0;
}
