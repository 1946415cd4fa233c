// The hour limits and the unavailabilities of a course's evaluation against
// a plain anchor.
// A base whose grid is 5 days of 40 places over 52 weeks; a class with a
// daily and weekly limit of hours, a subject with its own limits, 40 courses
// of the class placed at random (half of them of the subject, 1 to 4 places,
// random weeks) and 30 wishes or unavailabilities of the class over random
// ranges of places and weeks. The evaluated course: 2 places of the subject
// with the class, over the 52 weeks.
// - Ours: the course evaluator with the unavailabilities and the four hour
//   limits only (the evaluation built, the cousins found), then the
//   diagnosis of every start place.
// - The anchor: the hours per day and per week of the class's courses (all
//   and the subject's) in arrays, each start place's weeks above a limit,
//   and each record's weeks on the start places from which the course
//   would cover it.
// Both must give, per start place and symptom, the same weeks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bench/Ratios.h"
#include "placement/ContexteEvalCours.h"
#include "placement/ContraintesIndispo.h"
#include "placement/ContraintesMaxHoraires.h"
#include "placement/Diagnostics.h"
#include "placement/EvaluateurCours.h"
#include "placement/Evaluation.h"
#include "placement/EvaluationCours.h"
#include "tests/model/BaseEssai.h"

namespace {
namespace banc_contraintes_seuils {

using kc::TypeDomaine;
using kc::TypeSymptome;

constexpr int kJours = 5;
constexpr int kHoraires = 40;
constexpr int kDuree = 2;
constexpr int kHorairesDepart = kHoraires - kDuree + 1;  // start slots of a day
constexpr int kPlacesDepart = kJours * kHorairesDepart;
constexpr int kCousins = 40;
constexpr int kIndispos = 30;
// The limits, in places.
constexpr int kMatiereJour = 8, kMatiereSemaine = 30;
constexpr int kClasseJour = 12, kClasseSemaine = 50;

// The symptoms compared, in this order.
constexpr std::array<TypeSymptome, 6> kSymptomes = {
    TypeSymptome::_DIndispoRessource,       TypeSymptome::_DVoeuRessource,
    TypeSymptome::_DMaxHeureHebdoMatiere,   TypeSymptome::_DMaxHeureJourMatiere,
    TypeSymptome::_DMaxHeureHebdoRessource, TypeSymptome::_DMaxHeureJourRessource};
constexpr int kNbSymptomes = static_cast<int>(kSymptomes.size());

struct TCousin {
  int Jour, Horaire, Duree;
  bool DeLaMatiere;
  uint64_t Semaines;  // bit w for week w
};
struct TIndispo {
  bool Voeu;
  int PlaceDebut, PlaceFin;
  uint64_t Semaines;
};

TypeDomaine EnDomaine(uint64_t AMasque) {
  TypeDomaine d;
  for (int w = 1; w <= 52; ++w)
    if (AMasque >> w & 1) d.AjouterSemaine(w);
  return d;
}

struct TBaseSeuils : ::essai::TBaseEssai {
  std::vector<TCousin> cousins;
  std::vector<TIndispo> indispos;
  uint32_t evalue = 0;

  TBaseSeuils() {
    kc::TypeDescriptionGrille g;
    g.PremiereDate = kc::EncodeDate(2025, 9, 1);
    g.Jours = kc::TypeEnsembleJoursKC{kc::KC_Lundi, kc::KC_Mardi, kc::KC_Mercredi, kc::KC_Jeudi, kc::KC_Vendredi};
    g.PlacesParHeure = 4;
    g.HeuresParJour = 10;
    temps.InitialiserDepuisGrille(g);  // 40 places a day
    kc::TypeMatiere m;
    matieres->InitialiserArticle(m);
    m.Libelle = "Limitée";
    m.MaxHeuresJour = kMatiereJour;
    m.MaxHeuresHebdo = kMatiereSemaine;
    const uint32_t limitee = matieres->Creer(m);
    const uint32_t classe = Ressource(G::Classe, "6A");
    ModifierRessource(classe, [](kc::TypeRessource& r) {
      r.MaxHeuresJour = kClasseJour;
      r.MaxHeuresHebdo = kClasseSemaine;
    });
    std::mt19937 alea(8126);
    auto semaines = [&] {
      uint64_t s = 0;
      for (int w = 1; w <= 52; ++w)
        if (alea() % 2) s |= uint64_t{1} << w;
      return s;
    };
    for (int i = 0; i < kCousins; ++i) {
      TCousin c;
      c.Duree = 1 + static_cast<int>(alea() % 4);
      c.Jour = static_cast<int>(alea() % kJours);
      c.Horaire = static_cast<int>(alea() % static_cast<unsigned>(kHoraires - c.Duree + 1));
      c.DeLaMatiere = i % 2 == 0;
      c.Semaines = semaines();
      const TypeDomaine d = EnDomaine(c.Semaines);
      const uint32_t n = CoursPlace(c.Jour * kHoraires + c.Horaire, c.Duree, d);
      if (c.DeLaMatiere) ModifierCours(n, [&](kc::TypeCours& k) { k.NumeroMatiere = limitee; });
      Lier(n, classe, d);
      cousins.push_back(c);
    }
    for (int i = 0; i < kIndispos; ++i) {
      TIndispo r;
      r.Voeu = i % 3 == 2;
      r.PlaceDebut = static_cast<int>(alea() % (kJours * kHoraires));
      r.PlaceFin = std::min(r.PlaceDebut + static_cast<int>(alea() % 12), kJours * kHoraires - 1);
      r.Semaines = semaines();
      kc::TypeDisponibiliteRessource d;
      disponibilitesRessources->InitialiserArticle(d);
      d.Genre = r.Voeu ? kc::TypeGenreDisponibilite::GRVoeu : kc::TypeGenreDisponibilite::GRDisponibilite;
      d.NumeroRessource = classe;
      d.PlaceDebut = r.PlaceDebut;
      d.PlaceFin = r.PlaceFin;
      d.DomaineDisponibilite = EnDomaine(r.Semaines);
      disponibilitesRessources->Creer(d);
      indispos.push_back(r);
    }
    evalue = CoursPlace(0, kDuree, ::essai::Semaines(1, 52), kc::TypeEtatCours::APoser);
    ModifierCours(evalue, [&](kc::TypeCours& k) { k.NumeroMatiere = limitee; });
    Lier(evalue, classe, ::essai::Semaines(1, 52));
  }
};

TBaseSeuils& Base() {
  static TBaseSeuils base;
  return base;
}

// Every symptom counts for itself: no week is ever complete.
class TDiagnosticBanc : public kc::TDiagnosticPlace {
 public:
  kc::TypeCategorieSymptome CategoriserSymptomes(const kc::TypeSymptomes&) const override { return 1; }
  kc::TypeCategorieSymptome CategorieNonForcable() const override { return 255; }
};

int IndiceSymptome(TypeSymptome s) {
  for (int i = 0; i < kNbSymptomes; ++i)
    if (kSymptomes[static_cast<size_t>(i)] == s) return i;
  return -1;
}

// Per start place (day by day) and symptom, the weeks.
using TypeResultat = std::vector<uint64_t>;

void Evaluation_SeuilsEtIndispos(benchmark::State& etat) {
  TBaseSeuils& b = Base();
  const kc::TypeMetaContraintes genres = {
      &kc::kMetaContrainteIndispo, &kc::kMetaContrainteMaxHoraireSemaineMatiere,
      &kc::kMetaContrainteMaxHoraireJourMatiere, &kc::kMetaContrainteMaxHoraireSemaineRessource,
      &kc::kMetaContrainteMaxHoraireJourRessource};
  TypeResultat r;
  bool symptomeInconnu = false;
  for (auto _ : etat) {
    r.assign(static_cast<size_t>(kPlacesDepart * kNbSymptomes), 0);
    kc::TEvaluateurCours ev(b.racine.get(), genres, {});
    auto master = std::make_unique<kc::TContexteMasterKC>(b.racine.get(), kJours, kHoraires, ::essai::Semaines(1, 52),
                                                          kc::PonderationsParDefaut);
    std::unique_ptr<kc::TEvaluation> v = ev.CreerEvaluation(b.evalue, std::move(master), 0, TypeDomaine());
    TDiagnosticBanc diag;
    diag.Create(::essai::Semaines(1, 52));
    for (int p = 0; p < kPlacesDepart; ++p) {
      v->GetDiagnosticPlace(kc::CoordGrille(p / kHorairesDepart, p % kHorairesDepart), diag, false);
      for (int32_t i = 0; i < diag.NbElements(); ++i) {
        const int k = IndiceSymptome(diag.Element(i).Symptome);
        if (k < 0) {
          symptomeInconnu = true;
          continue;
        }
        r[static_cast<size_t>(p * kNbSymptomes + k)] |= diag.Element(i).Domaine.Masque();
      }
    }
    benchmark::DoNotOptimize(r.data());
  }
  kc::bench::Verifier(etat, !symptomeInconnu, "un symptôme d'un autre genre");
  etat.SetItemsProcessed(etat.iterations() * kPlacesDepart);
  kc::bench::VerifierResultat(etat, "semaines", r);
}

void Ancre_SeuilsEtIndispos(benchmark::State& etat) {
  TBaseSeuils& b = Base();
  TypeResultat r;
  for (auto _ : etat) {
    r.assign(static_cast<size_t>(kPlacesDepart * kNbSymptomes), 0);
    // Hours per day and per week, all courses and the subject's.
    std::array<std::array<int, 53>, kJours> jourTous{}, jourMatiere{};
    std::array<int, 53> semaineTous{}, semaineMatiere{};
    for (const TCousin& c : b.cousins)
      for (int w = 1; w <= 52; ++w) {
        if (!(c.Semaines >> w & 1)) continue;
        jourTous[static_cast<size_t>(c.Jour)][static_cast<size_t>(w)] += c.Duree;
        semaineTous[static_cast<size_t>(w)] += c.Duree;
        if (!c.DeLaMatiere) continue;
        jourMatiere[static_cast<size_t>(c.Jour)][static_cast<size_t>(w)] += c.Duree;
        semaineMatiere[static_cast<size_t>(w)] += c.Duree;
      }
    // The weeks above each limit: per week, and per day.
    uint64_t hebdoMatiere = 0, hebdoClasse = 0;
    std::array<uint64_t, kJours> jourMatiereAu{}, jourClasseAu{};
    for (int w = 1; w <= 52; ++w) {
      const uint64_t bit = uint64_t{1} << w;
      if (semaineMatiere[static_cast<size_t>(w)] > kMatiereSemaine - kDuree) hebdoMatiere |= bit;
      if (semaineTous[static_cast<size_t>(w)] > kClasseSemaine - kDuree) hebdoClasse |= bit;
      for (int j = 0; j < kJours; ++j) {
        if (jourMatiere[static_cast<size_t>(j)][static_cast<size_t>(w)] > kMatiereJour - kDuree)
          jourMatiereAu[static_cast<size_t>(j)] |= bit;
        if (jourTous[static_cast<size_t>(j)][static_cast<size_t>(w)] > kClasseJour - kDuree)
          jourClasseAu[static_cast<size_t>(j)] |= bit;
      }
    }
    for (int p = 0; p < kPlacesDepart; ++p) {
      const size_t j = static_cast<size_t>(p / kHorairesDepart);
      uint64_t* s = &r[static_cast<size_t>(p * kNbSymptomes)];
      s[2] = hebdoMatiere;
      s[3] = jourMatiereAu[j];
      s[4] = hebdoClasse;
      s[5] = jourClasseAu[j];
    }
    // Each record on the start places from its first reaching one to its
    // last place, within the start places.
    for (const TIndispo& i : b.indispos) {
      const int jourDebut = i.PlaceDebut / kHoraires;
      const int horaireDebut = std::max(i.PlaceDebut % kHoraires + 1 - kDuree, 0);
      int debut = jourDebut * kHorairesDepart + std::min(horaireDebut, kHorairesDepart);
      const int jourFin = i.PlaceFin / kHoraires;
      const int horaireFin = i.PlaceFin % kHoraires;
      const int fin = jourFin * kHorairesDepart + std::min(horaireFin, kHorairesDepart - 1);
      for (int p = debut; p <= fin; ++p) r[static_cast<size_t>(p * kNbSymptomes + (i.Voeu ? 1 : 0))] |= i.Semaines;
    }
    benchmark::DoNotOptimize(r.data());
  }
  // Every symptom comes out somewhere: the comparison is not between empty tables.
  bool chacun = true;
  for (int k = 0; k < kNbSymptomes; ++k) {
    uint64_t u = 0;
    for (int p = 0; p < kPlacesDepart; ++p) u |= r[static_cast<size_t>(p * kNbSymptomes + k)];
    chacun = chacun && u != 0;
  }
  kc::bench::Verifier(etat, chacun, "un symptôme ne sort nulle part");
  etat.SetItemsProcessed(etat.iterations() * kPlacesDepart);
  kc::bench::VerifierResultat(etat, "semaines", r);
}

BENCHMARK(Evaluation_SeuilsEtIndispos)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_SeuilsEtIndispos)->Unit(benchmark::kMicrosecond);

}  // namespace banc_contraintes_seuils
}  // namespace

KC_BENCHMARK_RATIOS({{"Evaluation_SeuilsEtIndispos", "Ancre_SeuilsEtIndispos"}})
