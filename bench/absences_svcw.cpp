// What absences miss: ConvertirClesAbsencesEtudiantsEnTypesAbsencesEtudiants
// of 2,000 absences (one per student of a class with 25 courses a week, 5 a
// day, the first of each day with mandatory presence) in the process (the
// operation itself, without SOAP), beside a plain anchor computing the same
// minutes missed (all courses, mandatory ones) and the course of each lesson
// missed by walking each student's classes, their courses and the weeks of
// each absence with plain loops. Both give a line per absence and must agree.
// What HTTP and SOAP add to an operation is measured by the courses' and the
// students' benchmarks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bench/BaseBanc.h"
#include "bench/Ratios.h"
#include "core/base/DateTime.h"
#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "tests/placement/RacineEssai.h"
#include "webservice/operations/SvcWAbsences.h"

namespace {
namespace banc_absences_svcw {

using namespace kc::banc;
using G = kc::TypeGenreRessource;

constexpr int kAbsences = 2000;
constexpr int kPlacesParJour = 20;  // 2 an hour, 8:00 to 18:00

struct TBase {
  TBase() : Base(kc::banc::NouvelleBaseGrilleBanc()) {
    Refs = kc::essai_placement::CreerReferencesCours(*Base);
    kc::TypeRessource r;
    Base->XiRessource()->InitialiserRessource(r, G::Classe);
    r.Nom = "L1";
    Classe = Base->XiRessource()->Creer(r);
    kc::TypeDomaine annee;
    annee.AjouterIntervalle(1, 52);
    for (int jour = 0; jour < 5; ++jour)
      for (int creneau = 0; creneau < 5; ++creneau) {
        kc::TypeCours c;
        Base->XiCours()->InitialiserArticle(c);
        kc::essai_placement::NommerReferencesCours(Refs, c);
        c.Duree = 3;
        c.Etat = kc::TypeEtatCours::Pose;
        c.Place = jour * kPlacesParJour + creneau * 4;
        c.AppelOblig = creneau == 0;
        c.DomaineCours = c.DomainePotentiel = annee;
        c.NombreSemaines = 52;
        kc::essai_placement::CreerRelationCours(*Base, Base->XiCours()->Creer(c), Classe, annee, 0);
      }
    for (int i = 0; i < kAbsences; ++i) {
      kc::TypeEleve e;
      Base->XiEleve()->InitialiserArticle(e);
      e.Nom = "E" + std::to_string(i);
      const uint32_t eleve = Base->XiEleve()->Creer(e);
      kc::TypeRelationRessourceEleve m;
      Base->XiRelationRessourceEleve()->InitialiserArticle(m);
      m.GenreRessource = G::Classe;
      m.NumeroRessource = Classe;
      m.NumeroEleve = eleve;
      Base->XiRelationRessourceEleve()->Creer(m);
      // From a day's first place to another day's, over one to three weeks.
      kc::TypeAbsenceEleve a;
      Base->XiAbsenceEleve()->InitialiserArticle(a);
      a.NumeroEleve = eleve;
      a.SemaineDebut = static_cast<uint32_t>(1 + i % 50);
      a.PlaceDebut = (i % 5) * kPlacesParJour + i % 7;
      a.SemaineFin = a.SemaineDebut + static_cast<uint32_t>(i % 3);
      a.PlaceFin = ((i + 2) % 5) * kPlacesParJour + 19 - i % 11;
      if (a.SemaineFin == a.SemaineDebut && a.PlaceFin < a.PlaceDebut) a.SemaineFin += 1;
      Absences.push_back(Base->XiAbsenceEleve()->Creer(a));
    }
    kc::SetBaseXiKC(Base.get());
  }
  kc::TPossede<kc::TBaseXiKC> Base;
  kc::essai_placement::TypeReferencesCours Refs;
  uint32_t Classe = 0;
  std::vector<uint32_t> Absences;
};

// What an absence misses: the minutes of every course and of the mandatory
// ones, and the key of the course of each lesson missed.
struct TManque {
  long Tous = 0, Obligatoires = 0;
  std::vector<uint32_t> Cours;
};

// The line the check compares: the lessons' courses sorted (the sides may
// walk them in another order).
std::string Ligne(long tous, long obligatoires, std::vector<uint32_t> cours) {
  std::sort(cours.begin(), cours.end());
  std::string l = std::to_string(tous) + "|" + std::to_string(obligatoires) + "|";
  for (uint32_t c : cours) l += std::to_string(c) + ",";
  return l;
}

// The anchor: each absence's student, the classes of his memberships, the
// courses of each class, and each week of the absence in the course's and
// the relation's weeks where the lesson's places meet the absence's span.
std::vector<TManque> ManquesAncre(kc::TBaseXiKC& b, const std::vector<uint32_t>& absences) {
  std::vector<TManque> manques;
  manques.reserve(absences.size());
  const int32_t parSemaine = b.ParametresTemps()->GetPlacesParSemaine();
  const int32_t parHeure = b.ParametresTemps()->GetPlacesParHeure();
  std::map<uint32_t, std::vector<uint32_t>> classesDe;
  for (uint32_t n : b.XiRelationRessourceEleve()->GetNumerosArticles()) {
    const kc::TypeRelationRessourceEleve* m = b.XiRelationRessourceEleve()->Donnees(n);
    classesDe[m->NumeroEleve].push_back(m->NumeroRessource);
  }
  std::map<uint32_t, std::vector<const kc::TypeRelationCours*>> relationsDe;
  for (uint32_t n : b.XiRelationCours()->GetNumerosArticles()) {
    const kc::TypeRelationCours* rc = b.XiRelationCours()->Donnees(n);
    relationsDe[rc->NumeroRessource].push_back(rc);
  }
  for (uint32_t n : absences) {
    const kc::TypeAbsenceEleve& a = *b.XiAbsenceEleve()->Donnees(n);
    const long debut = static_cast<long>(a.SemaineDebut) * parSemaine + a.PlaceDebut;
    const long fin = static_cast<long>(a.SemaineFin) * parSemaine + a.PlaceFin;
    TManque m;
    for (uint32_t classe : classesDe[a.NumeroEleve])
      for (const kc::TypeRelationCours* rc : relationsDe[classe]) {
        const kc::TypeCours& c = *b.XiCours()->Donnees(rc->NumeroCours);
        for (uint32_t w = a.SemaineDebut; w <= a.SemaineFin; ++w) {
          if (!c.DomaineCours.Contient(static_cast<int>(w)) || !rc->DomaineRelation.Contient(static_cast<int>(w)))
            continue;
          const long premiere = static_cast<long>(w) * parSemaine + c.Place;
          const long derniere = premiere + c.Duree - 1;
          if (derniere < debut || premiere > fin) continue;
          const long minutes = c.Duree * 60L / parHeure;
          m.Tous += minutes;
          if (c.AppelOblig) m.Obligatoires += minutes;
          m.Cours.push_back(c.Ident);
        }
      }
    manques.push_back(std::move(m));
  }
  return manques;
}

std::vector<std::string> LignesAncre(const std::vector<TManque>& manques) {
  std::vector<std::string> lignes;
  for (const TManque& m : manques) lignes.push_back(Ligne(m.Tous, m.Obligatoires, m.Cours));
  return lignes;
}

long MinutesDeDuree(double jours) { return std::lround(jours * 1440); }

// The operation's records as the same lines (durations back in minutes).
std::vector<std::string> LignesDesTypes(const kc::TKcSvcWTableauTypesAbsences& types) {
  std::vector<std::string> lignes;
  for (const kc::TKcSvcWTypeAbsence& t : types) {
    std::vector<uint32_t> cours;
    for (kc::TKcSvcWCleCours c : t.CoursManques) cours.push_back(static_cast<uint32_t>(c));
    lignes.push_back(
        Ligne(MinutesDeDuree(t.HeuresManqueesTousCours), MinutesDeDuree(t.HeuresManqueesCoursOblig), std::move(cours)));
  }
  return lignes;
}

// The keys of the absences, as the operation receives them.
kc::TKcSvcWTableauClesAbsencesEtudiants ClesAbsences(TBase& b) {
  kc::TKcSvcWTableauClesAbsencesEtudiants cles;
  for (uint32_t n : b.Absences)
    cles.push_back(static_cast<kc::TKcSvcWCleAbsenceEtudiant>(b.Base->XiAbsenceEleve()->IdentDeNumero(n)));
  return cles;
}

struct TBanc {
  TBase Absences;
  kc::TKcSvcWTableauClesAbsencesEtudiants Cles = ClesAbsences(Absences);
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

void Absences_Operation(benchmark::State& etat) {
  TBanc& banc = Banc();  // made outside the measure
  kc::TKcSvcWTableauTypesAbsences r;
  for (auto _ : etat) {
    kc::TSvcWAbsences operations;
    r = operations.ConvertirClesAbsencesEtudiantsEnTypesAbsencesEtudiants(banc.Cles);
    benchmark::DoNotOptimize(r.data());
  }
  etat.SetItemsProcessed(etat.iterations() * kAbsences);
  kc::bench::VerifierResultat(etat, "manques", LignesDesTypes(r));
}

void Ancre_Absences(benchmark::State& etat) {
  TBanc& banc = Banc();  // made outside the measure
  std::vector<TManque> manques;
  for (auto _ : etat) {
    manques = ManquesAncre(*banc.Absences.Base, banc.Absences.Absences);
    benchmark::DoNotOptimize(manques.data());
  }
  etat.SetItemsProcessed(etat.iterations() * kAbsences);
  kc::bench::VerifierResultat(etat, "manques", LignesAncre(manques));
}

BENCHMARK(Absences_Operation)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_Absences)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace banc_absences_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Absences_Operation/real_time", "Ancre_Absences/real_time"}})
