// The value of a place for a resource's day, over every start place and
// week of a full grid (5 days of 40 places, 52 weeks), for a course of 2
// places. The resource has 12 unavailabilities and 80 cousin courses, each
// on a random set of weeks.
//
// Ours: TEvalRess, the profile built from the blocks, then the value of
// every week at each place (ValeursDeLaPlace, ValeurDeLaPlace week after
// week through its cache) as the place-value constraint asks it.
// Anchor: the same formula written as a flat loop over plain per-week
// arrays of the day (blocked places, cousin places), the free runs and the
// distances to the cousins found by scanning the day.
// Two pairs: the values alone (the profile, and the anchor's arrays, made
// beforehand), and the profile with the values. Both sides must give the
// same values.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/Ratios.h"
#include "placement/ContraintesValeurPlace.h"
#include "placement/EvaluationCours.h"

namespace {
namespace banc_valeur_place {

using kc::TEvalRess;
using kc::TypeDomaine;

constexpr int32_t kJours = 5;
constexpr int32_t kParJour = 40;
constexpr int32_t kPlaces = kJours * kParJour;
constexpr int32_t kDuree = 2;
const std::vector<int32_t> kBreaks = {18, 22};

struct TBloc {
  int32_t debut, fin;  // places of the week, both included, in one day
  uint64_t semaines;   // bit w for week w
};

struct TDonnees {
  std::vector<TBloc> indispos, cousins;
  kc::TypePonderationsCalculateur ponderations = kc::PonderationsParDefaut;
  TDonnees() {
    std::mt19937_64 alea(20251215);
    auto semaines = [&] { return alea() & alea() & kc::MasqueSemaines; };  // about a quarter of the weeks
    auto bloc = [&](int32_t longueurMax) {
      const int32_t jour = static_cast<int32_t>(alea() % kJours);
      const int32_t debut = static_cast<int32_t>(alea() % kParJour);
      const int32_t fin = std::min(debut + static_cast<int32_t>(alea() % longueurMax), kParJour - 1);
      return TBloc{jour * kParJour + debut, jour * kParJour + fin, semaines()};
    };
    for (int i = 0; i < 12; ++i) indispos.push_back(bloc(6));
    for (int i = 0; i < 80; ++i) cousins.push_back(bloc(4));
    ponderations[static_cast<size_t>(kc::TypeGenrePonderationCalculateur::DemiHeureStupide)] = 3;
  }
};

const TDonnees& Donnees() {
  static const TDonnees d;
  return d;
}

// --- Ours

void ConstruireProfil(TEvalRess& AProfil, const TDonnees& ADonnees) {
  AProfil.Initialiser(kc::TypeGenreRessource::Professeur);
  for (const TBloc& b : ADonnees.indispos) AProfil.AjouterIndisponibilite(b.debut, b.fin, TypeDomaine(b.semaines));
  for (const TBloc& b : ADonnees.cousins) AProfil.AjouterCousin(b.debut, b.fin - b.debut + 1, TypeDomaine(b.semaines));
}

void ValeursDuProfil(TEvalRess& AProfil, const TDonnees& ADonnees, std::vector<int32_t>& AValeurs) {
  AValeurs.clear();
  for (int32_t jour = 0; jour < kJours; ++jour)
    for (int32_t h = 0; h + kDuree <= kParJour; ++h)
    {
      kc::TypeIntegerParSemaine v{};
      AProfil.ValeursDeLaPlace(jour * kParJour + h, TypeDomaine(kc::MasqueSemaines), kDuree, ADonnees.ponderations, v);
      AValeurs.insert(AValeurs.end(), v.begin(), v.end());
    }
}

// --- Anchor: per week and place, the day's counters by scanning.

struct TCompteurs {
  std::array<std::array<int32_t, 52>, kPlaces> a{}, b{}, c{};
  std::array<std::array<bool, 52>, kPlaces> avant{}, apres{};
};

void CompteursAncre(const TDonnees& ADonnees, TCompteurs& AC) {
  for (int w = 1; w <= 52; ++w) {
    const size_t s = static_cast<size_t>(w - 1);
    for (int32_t jour = 0; jour < kJours; ++jour) {
      std::array<bool, kParJour> bloque{}, cousin{};
      auto marquer = [&](const std::vector<TBloc>& ABlocs, bool ACousin) {
        for (const TBloc& k : ABlocs)
          if (k.debut / kParJour == jour && ((k.semaines >> w) & 1u))
            for (int32_t p = k.debut; p <= k.fin; ++p) {
              bloque[static_cast<size_t>(p % kParJour)] = true;
              if (ACousin) cousin[static_cast<size_t>(p % kParJour)] = true;
            }
      };
      marquer(ADonnees.indispos, false);
      marquer(ADonnees.cousins, true);
      int32_t premier = -1, dernier = -1;
      for (int32_t h = 0; h < kParJour; ++h)
        if (cousin[static_cast<size_t>(h)]) {
          if (premier < 0) premier = h;
          dernier = h;
        }
      for (int32_t h = 0; h < kParJour; ++h) {
        const size_t p = static_cast<size_t>(jour * kParJour + h);
        const bool avant = premier >= 0 && premier <= h, apres = dernier >= h;
        AC.avant[p][s] = avant;
        AC.apres[p][s] = apres;
        AC.a[p][s] = !avant && apres ? premier - h - 1 : (avant && !apres ? h - dernier - 1 : 0);
        if (bloque[static_cast<size_t>(h)]) continue;  // b and c stay 0
        int32_t debut = 0, fin = kParJour;
        for (int32_t k : kBreaks) {
          if (k <= h) debut = std::max(debut, k);
          else fin = std::min(fin, k);
        }
        for (int32_t q = h - 1; q >= debut; --q)
          if (bloque[static_cast<size_t>(q)]) {
            debut = q + 1;
            break;
          }
        for (int32_t q = h + 1; q < fin; ++q)
          if (bloque[static_cast<size_t>(q)]) {
            fin = q;
            break;
          }
        AC.b[p][s] = h - debut;
        AC.c[p][s] = fin - h - 1;
      }
    }
  }
}

void ValeursAncre(const TCompteurs& AC, const TDonnees& ADonnees, std::vector<int32_t>& AValeurs) {
  using P = kc::TypeGenrePonderationCalculateur;
  const int64_t trou = ADonnees.ponderations[static_cast<size_t>(P::TrouProf)];
  const int64_t regroupement = ADonnees.ponderations[static_cast<size_t>(P::Regroupement)];
  const int64_t demiHeure = ADonnees.ponderations[static_cast<size_t>(P::DemiHeureStupide)];
  AValeurs.clear();
  for (int32_t jour = 0; jour < kJours; ++jour)
    for (int32_t h = 0; h + kDuree <= kParJour; ++h)
      for (size_t s = 0; s < 52; ++s) {
        const size_t p = static_cast<size_t>(jour * kParJour + h), der = p + kDuree - 1;
        const int64_t a = AC.a[p][s], b = AC.b[p][s], c = AC.c[p][s], d = kDuree;
        int64_t r = h % 2 == 1 && kDuree % 2 == 0 ? demiHeure * 100 : 0;
        if (AC.avant[p][s] && AC.apres[p][s]) {
          r -= d * trou * 100;
        } else {
          const int64_t l = c - d < -1 ? AC.c[der][s] : c - d + 1;
          const int64_t m = c - d < -1 ? AC.b[der][s] + l + 1 : 0;
          const int64_t t = b + c + 1;
          int64_t u = l * l - t * t - m * m;
          if (AC.avant[p][s]) {
            r += a * trou * 100;
          } else if (AC.apres[p][s]) {
            r += (a - d + 1) * trou * 100;
            u = b * b - t * t - m * m;
          } else {
            u += b * b - 100;
          }
          r += u * regroupement;
        }
        AValeurs.push_back(r > 32767 ? 32766 : (r < -32767 ? -32766 : static_cast<int32_t>(r)));
      }
}

// --- The pairs

void Nous_Valeurs(benchmark::State& etat) {
  TEvalRess profil(kPlaces, kParJour, kBreaks);
  ConstruireProfil(profil, Donnees());
  std::vector<int32_t> valeurs;
  for (auto _ : etat) {
    ValeursDuProfil(profil, Donnees(), valeurs);
    benchmark::DoNotOptimize(valeurs.data());
  }
  kc::bench::VerifierResultat(etat, "valeurs", valeurs);
}

void Ancre_Valeurs(benchmark::State& etat) {
  auto compteurs = std::make_unique<TCompteurs>();
  CompteursAncre(Donnees(), *compteurs);
  std::vector<int32_t> valeurs;
  for (auto _ : etat) {
    ValeursAncre(*compteurs, Donnees(), valeurs);
    benchmark::DoNotOptimize(valeurs.data());
  }
  kc::bench::VerifierResultat(etat, "valeurs", valeurs);
}

void Nous_ProfilEtValeurs(benchmark::State& etat) {
  TEvalRess profil(kPlaces, kParJour, kBreaks);
  std::vector<int32_t> valeurs;
  for (auto _ : etat) {
    ConstruireProfil(profil, Donnees());
    ValeursDuProfil(profil, Donnees(), valeurs);
    benchmark::DoNotOptimize(valeurs.data());
  }
  kc::bench::VerifierResultat(etat, "valeurs", valeurs);
}

void Ancre_ProfilEtValeurs(benchmark::State& etat) {
  auto compteurs = std::make_unique<TCompteurs>();
  std::vector<int32_t> valeurs;
  for (auto _ : etat) {
    CompteursAncre(Donnees(), *compteurs);
    ValeursAncre(*compteurs, Donnees(), valeurs);
    benchmark::DoNotOptimize(valeurs.data());
  }
  kc::bench::VerifierResultat(etat, "valeurs", valeurs);
}

BENCHMARK(Nous_Valeurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_Valeurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(Nous_ProfilEtValeurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_ProfilEtValeurs)->Unit(benchmark::kMicrosecond);

}  // namespace banc_valeur_place
}  // namespace

KC_BENCHMARK_RATIOS({{"Nous_Valeurs", "Ancre_Valeurs"}, {"Nous_ProfilEtValeurs", "Ancre_ProfilEtValeurs"}})
