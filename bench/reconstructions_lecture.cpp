// The two rebuilds run at the end of a reading of the base, each against a
// plain anchor.
// Lessons: 5,000 courses, each with one of 20 subjects, one of 150 teachers
// and one of 300 classes, placed on 1 to 30 weeks. Ours:
// TXiSeanceDeService::Reconstruire. Anchor: the course's relations grouped
// by course in one pass, each (course, week) key built by string
// concatenation, all pushed into a vector sorted by key.
// Head counts: 10,000 students in 100 classes and 200 TD groups, one student
// in four entering or leaving during the year. Ours:
// TCacheEffectifCalcule::ReconstruireTout. Anchor: each resource's entry
// and exit dates sorted, then the students counted per period.
// Both sides of each pair must give the same records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench/Ratios.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/GestionSeanceDeService.h"
#include "tests/model/BaseEssai.h"

namespace {
namespace banc_reconstructions_lecture {

using kc::TypeGenreRessource;
using G = kc::TypeGenreRessource;

// Each pair shares one base, built on first use, so the timed loops hold only the rebuild itself.
// A benchmark loops over its rebuild, then hands the records to VerifierResultat as sorted tuples,
// under the label its counterpart also uses. Both sides must therefore produce identical tuples,
// key text and dates included, whatever order they find them in.
constexpr int kCours = 5000;
constexpr int kMatieres = 20;
constexpr int kProfs = 150;
constexpr int kClasses = 300;
constexpr int kEleves = 10000;
constexpr int kClassesEleves = 100;
constexpr int kTDParClasse = 2;

// --- lessons

struct TBaseSeances : ::essai::TBaseEssai {
  // These hold the numbers returned by Creer, which link records to each other. They are not the
  // Idents, which go into the keys.
  std::vector<uint32_t> matieresBanc, profs, classes;
  TBaseSeances() {
    // The fixed seed gives the same courses on each run. Adding, dropping or moving a draw shifts
    // all the later ones and so changes the data being measured.
    std::mt19937 alea(20261215);
    for (int m = 0; m < kMatieres; ++m) {
      kc::TypeMatiere x;
      matieres->InitialiserArticle(x);
      x.CodeMatiere = "M" + std::to_string(m);
      // The key is built from the Ident, not from the code: the subject with code "M0" has Ident 1
      // and gives keys starting with "M1".
      x.Ident = static_cast<uint32_t>(1 + m);
      matieresBanc.push_back(matieres->Creer(x));
    }
    // Idents given: the keys name them.
    auto avecIdent = [&](G genre, const std::string& nom, uint32_t ident) {
      kc::TypeRessource r;
      ressources->InitialiserRessource(r, genre);
      r.Nom = nom;
      r.Ident = ident;
      return ressources->Creer(r);
    };
    // Teachers take idents 5000 to 5149 and classes 1000 to 1299. The ranges do not meet, so a
    // sort by ident puts a course's class before its teacher.
    for (int p = 0; p < kProfs; ++p) profs.push_back(avecIdent(G::Professeur, "P" + std::to_string(p), 5000u + p));
    for (int c = 0; c < kClasses; ++c) classes.push_back(avecIdent(G::Classe, "C" + std::to_string(c), 1000u + c));
    for (int i = 0; i < kCours; ++i) {
      const int premiere = 1 + static_cast<int>(alea() % 20);
      const int nombre = 1 + static_cast<int>(alea() % 30);
      // The first week is at most 20 and the length at most 30, so the latest last week is 20 + 30
      // - 1 = 49 and the cap at 52 does not come into play with these ranges.
      const uint32_t c = CoursPlace(0, 2, ::essai::Semaines(premiere, std::min(52, premiere + nombre - 1)));
      ModifierCours(c, [&](kc::TypeCours& x) { x.NumeroMatiere = matieresBanc[alea() % kMatieres]; });
      Lier(c, classes[alea() % kClasses], kc::DomainePlein, 1);
      Lier(c, profs[alea() % kProfs], kc::DomainePlein, 2);
    }
  }
};

TBaseSeances& BaseSeances() {
  static TBaseSeances base;
  return base;
}

using Seances = std::vector<std::tuple<std::string, uint32_t, int32_t>>;

void Seances_Reconstruire(benchmark::State& etat) {
  TBaseSeances& b = BaseSeances();
  // The library may enter this function several times over the same base, so an existing manager
  // is looked up first and one is created only when the lookup gives null.
  kc::TGestionSeanceDeService* g = kc::GetGestionSeanceDeService(b.racine.get());
  if (!g) g = kc::TGestionSeanceDeService::Creer(b.racine.get(), nullptr, nullptr);
  kc::TXiSeanceDeService* t = g->XiSeanceDeService();
  for (auto _ : etat) t->Reconstruire();
  // The records are read once, after the timing, from the table as the last rebuild left it.
  Seances r;
  for (uint32_t n : t->Numeros()) {
    const kc::TypeSeanceDeService* s = t->Donnees(n);
    r.emplace_back(s->ClefService, s->NumeroCours, s->NumeroSemaine);
  }
  std::sort(r.begin(), r.end());
  kc::bench::VerifierResultat(etat, "seances", r);
}

void Reconstructions_Ancre_Seances(benchmark::State& etat) {
  TBaseSeances& b = BaseSeances();
  // Declared outside the loop so that clear() keeps its capacity between iterations and the last
  // pass is still there to verify.
  Seances r;
  for (auto _ : etat) {
    // The teachers and publics of each course, by resource ident.
    std::map<uint32_t, std::vector<std::pair<uint32_t, std::string>>> parCours;
    for (uint32_t n : b.relations->Numeros()) {
      const kc::TypeRelationCours* rel = b.relations->Donnees(n);
      const kc::TypeRessource* x = b.ressources->Donnees(rel->NumeroRessource);
      // These prefixes end up in the compared key, so they must match the spelling in ClefService
      // letter for letter. Two cases are enough because the base links courses only to teachers
      // and classes.
      const char* genre = x->Genre == G::Professeur ? "Professeu" : "Class";
      parCours[rel->NumeroCours].emplace_back(x->Ident, genre + std::to_string(x->Ident));
    }
    r.clear();
    for (auto& [cours, ressources] : parCours) {
      const kc::TypeCours* c = b.cours->Donnees(cours);
      // Pairs sort by ident first, which fixes the order of the key's parts. Subject 1 with class
      // 1004 and teacher 5007 gives "M1Class1004Professeu5007", whichever relation was created
      // first.
      std::sort(ressources.begin(), ressources.end());
      std::string clef = "M" + std::to_string(b.matieres->Donnees(c->NumeroMatiere)->Ident);
      for (const auto& x : ressources) clef += x.second;
      // One record per week held: a course on weeks 5 to 7 gives three tuples that share a key and
      // differ only in the week.
      for (int w = 1; w <= 52; ++w)
        if (c->DomaineCours.Contient(w)) r.emplace_back(clef, cours, w);
    }
    std::sort(r.begin(), r.end());
    benchmark::DoNotOptimize(r.data());
  }
  kc::bench::VerifierResultat(etat, "seances", r);
}

// --- head counts

struct TBaseEffectifs : ::essai::TBaseEssai {
  std::vector<uint32_t> classes;
  // td[c] holds the groups of classes[c]. The two vectors must grow together, since a student's
  // class and group are picked with the same index.
  std::vector<std::vector<uint32_t>> td;
  TBaseEffectifs() {
    configuration.SetGestionParEleves(true);
    std::mt19937 alea(20261216);
    for (int c = 0; c < kClassesEleves; ++c) {
      classes.push_back(Ressource(G::Classe, "C" + std::to_string(c)));
      td.emplace_back();
      for (int t = 0; t < kTDParClasse; ++t) {
        const uint32_t g = Ressource(G::TD, "C" + std::to_string(c) + "-" + std::to_string(t));
        Relier(classes.back(), g);
        td.back().push_back(g);
      }
    }
    for (int e = 0; e < kEleves; ++e) {
      const uint32_t eleve = Eleve("E" + std::to_string(e));
      const size_t c = alea() % kClassesEleves;
      // A date left at its default means no limit on that side; the anchor reads it as 0. The two
      // draws below are separate, so a student may have neither date, one or both.
      kc::TDateTime entree, sortie;
      if (alea() % 4 == 0) entree = Jour(static_cast<int>(alea() % 200));
      if (alea() % 4 == 0) sortie = Jour(200 + static_cast<int>(alea() % 100));
      Membre(eleve, classes[c], entree, sortie);
      Membre(eleve, td[c][alea() % kTDParClasse], entree, sortie);
    }
  }
};

TBaseEffectifs& BaseEffectifs() {
  static TBaseEffectifs base;
  return base;
}

// (resource, first day, last day, head count) of every period.
using Periodes = std::vector<std::tuple<uint32_t, double, double, int32_t>>;

void Effectifs_Reconstruire(benchmark::State& etat) {
  TBaseEffectifs& b = BaseEffectifs();
  kc::TCacheEffectifCalcule* cache = kc::GetCacheEffectifCalcule(b.racine.get());
  if (!cache) cache = kc::TCacheEffectifCalcule::Creer(nullptr, b.racine.get(), nullptr);
  for (auto _ : etat) cache->ReconstruireTout();
  Periodes r;
  kc::TXiEffectifCalcule* t = cache->XiEffectifCalcule();
  for (uint32_t n : t->Numeros()) {
    const kc::TypeEffectifCalculeDuJour* p = t->Donnees(n);
    r.emplace_back(p->NumeroRessource, p->DateEntree.Valeur(), p->DateSortie.Valeur(), p->ListeEtudiants.Count());
  }
  std::sort(r.begin(), r.end());
  kc::bench::VerifierResultat(etat, "periodes", r);
}

void Ancre_Effectifs(benchmark::State& etat) {
  TBaseEffectifs& b = BaseEffectifs();
  const double premiere = b.temps.GetPremiereDate().Valeur();
  // One day past the end, because each cut is the first day of the next period and a period ends
  // at its cut minus 1.
  const double fin = b.temps.GetDerniereDate().Valeur() + 1;
  Periodes r;
  for (auto _ : etat) {
    std::map<uint32_t, std::vector<std::pair<double, double>>> parRessource;
    for (uint32_t n : b.membres->Numeros()) {
      const kc::TypeRelationRessourceEleve* m = b.membres->Donnees(n);
      parRessource[m->NumeroRessource].emplace_back(m->DateEntree.Valeur(), m->DateSortie.Valeur());
    }
    r.clear();
    for (const auto& [ressource, presences] : parRessource) {
      std::vector<double> dates;
      for (const auto& [entree, sortie] : presences) {
        // An entry starts a new period on its own day, an exit on the day after. With a year from
        // 100 to 400, an entry at 150 and an exit at 299, the cuts are 150, 300 and 401, giving
        // periods 100-149, 150-299 and 300-400.
        if (entree != 0) dates.push_back(entree);
        if (sortie != 0) dates.push_back(sortie + 1);
      }
      // Closes the last period, and gives a resource whose members have no dates its single
      // period.
      dates.push_back(fin);
      std::sort(dates.begin(), dates.end());
      // Students often share a date. A repeated cut would add a period ending the day before it
      // starts.
      dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
      double debut = premiere;
      for (double c : dates) {
        int32_t effectif = 0;
        // An overlap test is enough: every entry and exit is a cut, so nobody arrives or leaves in
        // the middle of a period.
        for (const auto& [entree, sortie] : presences)
          if ((entree == 0 || entree <= c - 1) && (sortie == 0 || sortie >= debut)) ++effectif;
        r.emplace_back(ressource, debut, c - 1, effectif);
        debut = c;
      }
    }
    std::sort(r.begin(), r.end());
    benchmark::DoNotOptimize(r.data());
  }
  kc::bench::VerifierResultat(etat, "periodes", r);
}

BENCHMARK(Seances_Reconstruire)->Unit(benchmark::kMillisecond);
BENCHMARK(Reconstructions_Ancre_Seances)->Unit(benchmark::kMillisecond);
BENCHMARK(Effectifs_Reconstruire)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_Effectifs)->Unit(benchmark::kMillisecond);

}  // namespace banc_reconstructions_lecture
}  // namespace

// The strings are the names BENCHMARK takes from the functions, so renaming a function means
// changing them here too.
KC_BENCHMARK_RATIOS({{"Seances_Reconstruire", "Reconstructions_Ancre_Seances"}, {"Effectifs_Reconstruire", "Ancre_Effectifs"}})
