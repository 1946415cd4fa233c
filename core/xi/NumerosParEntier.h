#pragma once
// Article numbers by a 32-bit key, in one open-addressed table (linear
// probing, no tombstones: a removal shifts back the entries that follow), for
// the hashed side index of a unique index. Number 0 (never an article) marks
// an empty slot.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kc {

class TNumerosParEntier {
 public:
  // The number of the key, 0 when absent.
  uint32_t Chercher(uint32_t cle) const {
    if (FCases.empty()) return 0;
    for (size_t i = Place(cle);; i = (i + 1) & FMasque) {
      const TCase& c = FCases[i];
      if (c.numero == 0) return 0;
      if (c.cle == cle) return c.numero;
    }
  }
  // Adds the key with its number; false (and nothing changed) when the key is
  // already there.
  bool Ajouter(uint32_t cle, uint32_t numero);
  // Removes the key when it stands for this number.
  void Retirer(uint32_t cle, uint32_t numero);
  // Empties the table, keeping room for n keys.
  void Vider(size_t n = 0);
  size_t Nombre() const { return FNombre; }

 private:
  struct TCase {
    uint32_t cle = 0;
    uint32_t numero = 0;
  };
  size_t Place(uint32_t cle) const { return (static_cast<uint64_t>(cle) * 0x9E3779B97F4A7C15ull) >> FDecalage; }
  void Agrandir(size_t capacite);

  std::vector<TCase> FCases;
  size_t FMasque = 0;
  unsigned FDecalage = 63;
  size_t FNombre = 0;
};

}  // namespace kc
