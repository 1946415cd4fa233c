#include "core/xi/NumerosParEntier.h"

#include <bit>

namespace kc {

void TNumerosParEntier::Agrandir(size_t capacite) {
  std::vector<TCase> anciennes = std::move(FCases);
  capacite = std::bit_ceil(capacite < 16 ? size_t(16) : capacite);
  FCases.assign(capacite, TCase{});
  FMasque = capacite - 1;
  FDecalage = 64 - static_cast<unsigned>(std::countr_zero(capacite));
  FNombre = 0;
  for (const TCase& c : anciennes)
    if (c.numero != 0) Ajouter(c.cle, c.numero);
}

bool TNumerosParEntier::Ajouter(uint32_t cle, uint32_t numero) {
  // At most half full.
  if ((FNombre + 1) * 2 > FCases.size()) Agrandir(FCases.size() * 2);
  for (size_t i = Place(cle);; i = (i + 1) & FMasque) {
    TCase& c = FCases[i];
    if (c.numero == 0) {
      c = TCase{cle, numero};
      ++FNombre;
      return true;
    }
    if (c.cle == cle) return false;
  }
}

void TNumerosParEntier::Retirer(uint32_t cle, uint32_t numero) {
  if (FCases.empty()) return;
  size_t i = Place(cle);
  for (;; i = (i + 1) & FMasque) {
    const TCase& c = FCases[i];
    if (c.numero == 0) return;
    if (c.cle == cle) break;
  }
  if (FCases[i].numero != numero) return;
  // Shifts back every following entry that its home slot allows to move.
  size_t trou = i;
  for (size_t j = (i + 1) & FMasque; FCases[j].numero != 0; j = (j + 1) & FMasque) {
    size_t maison = Place(FCases[j].cle);
    // The entry may fill the hole when its home is not between the hole
    // (excluded) and its slot (included), cyclically.
    bool entre = trou <= j ? (maison > trou && maison <= j) : (maison > trou || maison <= j);
    if (!entre) {
      FCases[trou] = FCases[j];
      trou = j;
    }
  }
  FCases[trou] = TCase{};
  --FNombre;
}

void TNumerosParEntier::Vider(size_t n) {
  FCases.clear();
  FNombre = 0;
  Agrandir(n * 2);
}

}  // namespace kc
