// The consistency check of a parent course against a plain anchor doing its
// heaviest part. A mobile parent course with 40 mobile children, split
// without superposition, a teacher and a class on every course of the
// family over the year: 20 children placed, each on a week and place of its
// own, 20 waiting; the last child stores a compactability it should not.
// Ours: VerifierCours of the parent (every rule; compactability compared in
// rounds with every test of the mask). Anchor: the same 40 records read
// from the table and compared field by field in the same rounds, with their
// relations, then each record's compactability against the combination.
// Both must find the same causes.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/Ratios.h"
#include "model/Cours.h"
#include "services/VerifierCours.h"
#include "tests/model/BaseEssai.h"

namespace {
namespace banc_verifier_cours {

using kc::TypeCauseReparation;
using kc::TypeCours;
using kc::TypeEtatCours;
using kc::TypeGenreCompactabilite;
using GC = kc::TypeEnsembleCompactabilite;

// One week per child, so this is also the parent's NombreSemaines.
constexpr int kFils = 40;
// The first 20 children are placed, child i on week i + 1; the count must stay within the year's
// 52 weeks.
constexpr int kFilsPlaces = 20;

// Built once and shared by both benchmarks, which only read it: a change made by one would alter
// what the other has to find.
struct TBaseFamille : ::essai::TBaseEssai {
  uint32_t pere = 0;
  std::vector<uint32_t> fils;
  TBaseFamille() {
    const uint32_t prof = Ressource(G::Professeur, "Prof");
    const uint32_t classe = Ressource(G::Classe, "Classe");
    const int32_t grille = temps.GetNombrePlacesGrille();
    kc::TypeDomaine annee;
    annee.AjouterIntervalle(1, 52);
    kc::TypeDomaine places;
    for (int i = 0; i < kFilsPlaces; ++i) places.AjouterSemaine(i + 1);
    TypeCours modele;
    cours->InitialiserArticle(modele);
    modele.NumeroMatiere = matiere;
    modele.Duree = 2;
    modele.CoursMobile = true;
    modele.Fractionnement = kc::TypeGenreFractionnement::SansSuperposition;
    TypeCours p = modele;
    p.ParenteCours = kc::TypeParenteCours::CoursPere;
    p.Etat = TypeEtatCours::APoser;
    // The number of places in the grid lies just past the last place, since places count from 0;
    // the courses still waiting carry it too.
    p.Place = grille;
    p.DomaineCours = places;
    p.DomainePotentiel = annee;
    p.NombreSemaines = kFils;
    pere = cours->Creer(p);
    Lier(pere, prof, annee);
    Lier(pere, classe, annee);
    for (int i = 0; i < kFils; ++i) {
      TypeCours f = modele;
      f.ParenteCours = kc::TypeParenteCours::CoursFils;
      f.NombreSemaines = 1;
      // Weeks 21 to 52 remain open to every child; a placed one also gets back the week it
      // occupies, so child 0 has week 1 and weeks 21 to 52.
      f.DomainePotentiel = annee - places;
      if (i < kFilsPlaces) {
        f.Etat = TypeEtatCours::Pose;
        // Taking 20 places to a day, child 7 goes to day 2, slot 2, place 42, and child 19 to
        // place 86. No two children share a place, so any two placed ones compare as NonIdentique.
        f.Place = (i % 5) * 20 + (i / 5) * 2;  // day i mod 5, slots 0, 2, 4, 6
        f.DomaineCours.AjouterSemaine(i + 1);
        f.DomainePotentiel.AjouterSemaine(i + 1);
      } else {
        f.Etat = TypeEtatCours::APoser;
        f.Place = grille;
      }
      // The planted error sits on child 39, a waiting one; the pairs never yield NonCompactable,
      // so this record differs from the expected set.
      if (i == kFils - 1) f.Compactabilite.Inclure(TypeGenreCompactabilite::NonCompactable);
      const uint32_t n = cours->Creer(f);
      Lier(n, prof, annee);
      Lier(n, classe, annee);
      Fils(pere, n);
      fils.push_back(n);
    }
  }
};

TBaseFamille& Base() {
  static TBaseFamille base;
  return base;
}

using Resultat = std::pair<bool, std::vector<int>>;

// Lists the causes by ascending ordinal, so equal sets give equal vectors. The loop stops at
// ProtectionCoursSansCours: a cause declared after it would go unnoticed here.
std::vector<int> Ordinaux(const kc::TypeCausesReparation& causes) {
  std::vector<int> r;
  for (int c = 0; c <= static_cast<int>(TypeCauseReparation::ProtectionCoursSansCours); ++c)
    if (causes.Contient(static_cast<TypeCauseReparation>(c))) r.push_back(c);
  return r;
}

void Verifier_Cours(benchmark::State& etat) {
  TBaseFamille& b = Base();
  Resultat r;
  for (auto _ : etat) {
    kc::TypeCausesReparation causes;
    r.first = kc::VerifierCours(b.racine.get(), b.pere, &causes);
    r.second = Ordinaux(causes);
    benchmark::DoNotOptimize(r.first);
  }
  kc::bench::VerifierResultat(etat, "causes", r);
}

// A course of the anchor: its record and its relations as (resource,
// order, weeks).
struct CoursAncre {
  // Points at the table's own record, without owning it.
  const TypeCours* c;
  std::vector<std::tuple<uint32_t, int32_t, kc::TypeDomaine>> relations;
};

bool EstPlace(TypeEtatCours e) {
  return e == TypeEtatCours::Impose || e == TypeEtatCours::TjsPose || e == TypeEtatCours::Pose;
}
// Compares byte by byte. The cast matters because tolower is undefined for negative char values,
// which accented bytes can be.
bool MemoEgal(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Compares a pair in falling order of gravity: duration or subject, then the other fields, then
// the state, and place and relations last. An empty result means that nothing tells the two
// courses apart.
GC Comparer(const CoursAncre& x, const CoursAncre& y) {
  const TypeCours& a = *x.c;
  const TypeCours& b = *y.c;
  const GC nc{TypeGenreCompactabilite::NonCompactable};
  const GC ne{TypeGenreCompactabilite::NonCompactable, TypeGenreCompactabilite::NonEvaluable};
  const GC ni{TypeGenreCompactabilite::NonIdentique};
  const bool libreA = a.Etat == TypeEtatCours::EnEchec || a.Etat == TypeEtatCours::APoser;
  const bool libreB = b.Etat == TypeEtatCours::EnEchec || b.Etat == TypeEtatCours::APoser;
  GC r;
  if (a.Duree != b.Duree || a.NumeroMatiere != b.NumeroMatiere)
    r = ne;
  else if (a.NumeroTypologie != b.NumeroTypologie || a.NumeroPonderationAvantApport != b.NumeroPonderationAvantApport ||
           a.NumeroPonderationApresApport != b.NumeroPonderationApresApport ||
           a.NumeroPonderationT2 != b.NumeroPonderationT2 || a.Protection != b.Protection ||
           a.Proprietaire != b.Proprietaire || !MemoEgal(a.Memo, b.Memo) || a.NumeroSite != b.NumeroSite ||
           a.CoursMobile != b.CoursMobile || a.Fractionnement != b.Fractionnement)
    r = nc;
  else if (a.Etat != b.Etat && (!libreA || !libreB) && !(EstPlace(a.Etat) && EstPlace(b.Etat)))
    r = ni;
  // With r still empty and b placed, a is placed too, as any other mix of states gave ni above.
  // Both must then hold the same place on disjoint weeks.
  if (r.Vide() && EstPlace(b.Etat) && (a.Place != b.Place || !a.DomaineCours.EstDisjoint(b.DomaineCours))) r = ni;
  // Relations are skipped once NonEvaluable is known, as they could add nothing more.
  if (!r.Contient(TypeGenreCompactabilite::NonEvaluable) && b.CoursMobile) {
    // Equal counts first, then each relation of x is sought in y by resource and order, whatever
    // its position; the first match decides by its weeks.
    bool pareil = x.relations.size() == y.relations.size();
    for (size_t i = 0; pareil && i < x.relations.size(); ++i) {
      bool trouve = false;
      for (const auto& rel : y.relations)
        if (std::get<0>(rel) == std::get<0>(x.relations[i]) && std::get<1>(rel) == std::get<1>(x.relations[i])) {
          trouve = std::get<2>(rel) == std::get<2>(x.relations[i]);
          break;
        }
      pareil = trouve;
    }
    // Added to r rather than replacing it, so an earlier NonIdentique survives.
    if (!pareil) r = r + ne;
  }
  return r;
}

void Ancre_Cours(benchmark::State& etat) {
  TBaseFamille& b = Base();
  Resultat r;
  for (auto _ : etat) {
    // Rebuilt in every iteration, so that reading the records and relations is part of the time
    // measured.
    std::vector<CoursAncre> fils;
    fils.reserve(b.fils.size());
    for (uint32_t n : b.fils) {
      CoursAncre a{b.cours->Donnees(n), {}};
      for (uint32_t rel : b.relations->GetRelationsDuCours(n)) {
        const kc::TypeRelationCours* d = b.relations->Donnees(rel);
        a.relations.emplace_back(d->NumeroRessource, d->NumeroOrdre, d->DomaineRelation);
      }
      fils.push_back(std::move(a));
    }
    GC combinaison;
    // Writing premier + 1 < size keeps an empty list from wrapping below zero. Here no pair gives
    // NonEvaluable, so all 780 pairs (40 * 39 / 2) are compared.
    for (size_t premier = 0; premier + 1 < fils.size(); ++premier)
      for (size_t autre = premier + 1; autre < fils.size(); ++autre) {
        combinaison = combinaison + Comparer(fils[premier], fils[autre]);
        // Leaves only the current round; since combinaison keeps the flag, each later round stops
        // after its first pair.
        if (combinaison.Contient(TypeGenreCompactabilite::NonEvaluable)) break;
      }
    // Differences of state or place do not count against compactability. Here the pairs give only
    // NonIdentique, so the expected set is empty and child 39 raises CompactabiliteInvalide.
    GC attendue = combinaison;
    attendue.Exclure(TypeGenreCompactabilite::NonIdentique);
    kc::TypeCausesReparation causes;
    if (!(b.cours->Donnees(b.pere)->Compactabilite == attendue))
      causes.Inclure(TypeCauseReparation::CompactabiliteInvalide);
    for (const CoursAncre& f : fils)
      if (!(f.c->Compactabilite == attendue)) causes.Inclure(TypeCauseReparation::CompactabiliteInvalide);
    // Tests the combination before the exclusion: it is empty only if no pair differs at all, not
    // even in place. The placed children differ, so this cause is not raised here.
    if (combinaison.Vide()) causes.Inclure(TypeCauseReparation::CompactageInvalide);
    r = {causes.Vide(), Ordinaux(causes)};
    benchmark::DoNotOptimize(r.first);
  }
  kc::bench::VerifierResultat(etat, "causes", r);
}

BENCHMARK(Verifier_Cours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_Cours)->Unit(benchmark::kMicrosecond);

}  // namespace banc_verifier_cours
}  // namespace

KC_BENCHMARK_RATIOS({{"Verifier_Cours", "Ancre_Cours"}})
