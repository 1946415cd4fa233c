#include "core/object/Progression.h"

#include <gtest/gtest.h>

#include <cstdint>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_object_progression {

using namespace kc;
using R = TValeursProgression::TRafraichir;

// A range 0..100 at `valeur`, counting down or not.
TValeursProgression Valeurs(uint32_t valeur, bool decompte) {
  TValeursProgression v;
  v.SetOptions(decompte ? progressionDecompte : 0);
  v.SetValeurMax(100);
  v.SetValeur(valeur);
  return v;
}

TEST(ValeursProgression, AvancerResteDansLIntervalle) {
  const struct {
    uint32_t Depart;
    bool Decompte;
    uint32_t Pas;
    uint32_t Attendu;
    R Rafraichir;
  } cas[] = {
      {95, false, 10, 100, R::Immediat},         // clamped to the maximum, shown at once
      {40, false, 10, 50, R::SiNecessaire},      // between the bounds: when due
      {5, true, 10, 0, R::Immediat},             // counting down stops at 0
      {50, true, 10, 40, R::SiNecessaire},       //
      {99, false, UINT32_MAX, 100, R::Immediat}  // no 32-bit wrap
  };
  for (const auto& c : cas) {
    TValeursProgression v = Valeurs(c.Depart, c.Decompte);
    EXPECT_EQ(v.Avancer(c.Pas), c.Rafraichir) << c.Depart << " " << c.Pas;
    EXPECT_EQ(v.Valeur(), c.Attendu) << c.Depart << " " << c.Pas;
  }
}

TEST(ValeursProgression, AvancerRespecteLeMinimum) {
  TValeursProgression v;
  v.SetValeurMin(20);  // the value follows the minimum
  EXPECT_EQ(v.Valeur(), 20u);
  v.SetOptions(progressionDecompte);
  v.SetValeur(25);
  EXPECT_EQ(v.Avancer(10), R::Immediat);
  EXPECT_EQ(v.Valeur(), 20u);
}

TEST(ValeursProgression, SetValeurEtBornes) {
  TValeursProgression v;
  EXPECT_EQ(v.SetValeur(0), R::Rien);  // unchanged
  EXPECT_EQ(v.SetValeur(30), R::SiNecessaire);
  EXPECT_EQ(v.SetValeur(100), R::Immediat);
  EXPECT_EQ(v.SetValeurMax(100), R::Rien);
  // Counting up, a new maximum leaves the value; counting down, the value
  // restarts from it.
  EXPECT_EQ(v.SetValeurMax(10), R::Immediat);
  EXPECT_EQ(v.Valeur(), 100u);
  v.SetOptions(progressionDecompte);
  v.SetValeurMax(40);
  EXPECT_EQ(v.Valeur(), 40u);
  // Counting down, a new minimum leaves the value.
  v.SetValeurMin(5);
  EXPECT_EQ(v.Valeur(), 40u);
}

TEST(ProgressionSilencieuse, AfficherOublieLInterruption) {
  Intf<TProgressionSilencieuse> p(Nouveau<TProgressionSilencieuse>());
  p->Interrompre();
  EXPECT_TRUE(p->EstInterrompu());
  p->Afficher();
  EXPECT_FALSE(p->EstInterrompu());
  EXPECT_TRUE(p->EstVisible());
  p->Masquer();
  EXPECT_FALSE(p->EstVisible());
}

}  // namespace essai_core_object_progression
