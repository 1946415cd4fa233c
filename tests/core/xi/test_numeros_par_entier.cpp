#include "core/xi/NumerosParEntier.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_numeros_par_entier {

using namespace kc;

// Random additions and removals against a plain map, with keys crowded on
// few slots so that probing runs wrap and removals shift entries back.
TEST(NumerosParEntier, CommeUneTableOrdinaire) {
  for (uint32_t etendue : {40u, 5000u}) {
    TNumerosParEntier t;
    std::unordered_map<uint32_t, uint32_t> modele;
    std::mt19937 rng(etendue);
    uint32_t numero = 0;
    for (int i = 0; i < 100000; ++i) {
      uint32_t cle = (rng() % etendue) * (etendue == 40 ? 1u : 0x10000u);
      if (rng() % 3) {
        bool ajoute = t.Ajouter(cle, ++numero);
        ASSERT_EQ(ajoute, modele.emplace(cle, numero).second) << i;
      } else {
        auto it = modele.find(cle);
        uint32_t n = it == modele.end() ? 7 : (rng() % 4 ? it->second : it->second + 1);
        t.Retirer(cle, n);
        if (it != modele.end() && it->second == n) modele.erase(it);
      }
      ASSERT_EQ(t.Nombre(), modele.size());
      if (i % 97 == 0)
        for (uint32_t k = 0; k < etendue; ++k) {
          uint32_t c = k * (etendue == 40 ? 1u : 0x10000u);
          auto it = modele.find(c);
          ASSERT_EQ(t.Chercher(c), it == modele.end() ? 0u : it->second) << i << " " << c;
        }
    }
    t.Vider();
    EXPECT_EQ(t.Chercher(0), 0u);
    EXPECT_EQ(t.Nombre(), 0u);
  }
}

}  // namespace essai_core_xi_numeros_par_entier
