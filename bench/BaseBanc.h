#pragma once
// The published base of the benchmarks of the web service's operations: a
// new root with its parameters and initial articles, which the benchmark
// fills, then publishes (SetBaseXiKC) before any operation runs.
#include "core/base/DateTime.h"
#include "model/BaseXiKC.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresTemps.h"

namespace kc::banc {

inline TPossede<TBaseXiKC> NouvelleBaseBanc() {
  TPossede<TBaseXiKC> base = TBaseXiKC::Creer(0, nullptr);
  base->InitialiserParametres();
  base->CreerArticlesInitiaux(nullptr, false);
  return base;
}

// The same, on a grid of Monday to Friday from 7 September 2026, two places
// an hour, ten hours a day from 8:00 (20 places a day).
inline TPossede<TBaseXiKC> NouvelleBaseGrilleBanc() {
  TPossede<TBaseXiKC> base = NouvelleBaseBanc();
  TypeDescriptionGrille grille;
  grille.PremiereDate = EncodeDate(2026, 9, 7);
  grille.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
  grille.PlacesParHeure = 2;
  grille.HeuresParJour = 10;
  base->ParametresTemps()->InitialiserDepuisGrille(grille);
  base->ParametresTemps()->GetJoursOuvres()->SetValeur(grille.Jours);
  base->ParametresLibelleHeure()->CalculerHoraires(0, H_Debut, "08h00", false);
  return base;
}

}  // namespace kc::banc
