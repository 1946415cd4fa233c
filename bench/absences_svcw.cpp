// What absences miss through the endpoint:
// ConvertirClesAbsencesEtudiantsEnTypesAbsencesEtudiants of 2,000 absences
// (one per student of a class with 25 courses a week, 5 a day, the first of
// each day with mandatory presence), posted on loopback with Basic
// credentials, one request an iteration. The anchor computes the same
// minutes missed (all courses, mandatory ones) by walking each student's
// classes, their courses and the weeks of each absence with plain loops, one
// pass over the 2,000 an iteration. Both give a line per absence, ours read
// from the answer's body, and must agree.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/BancSvcW.h"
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
#include "platform/ArbreXml.h"
#include "tests/placement/RacineEssai.h"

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

std::string Ligne(long tous, long obligatoires) { return std::to_string(tous) + "|" + std::to_string(obligatoires); }

// The anchor: each absence's student, the classes of his memberships, the
// courses of each class, and each week of the absence in the course's and
// the relation's weeks where the lesson's places meet the absence's span.
std::vector<std::string> MinutesAncre(kc::TBaseXiKC& b, const std::vector<uint32_t>& absences) {
  std::vector<std::string> lignes;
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
    long tous = 0, obligatoires = 0;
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
          tous += minutes;
          if (c.AppelOblig) obligatoires += minutes;
        }
      }
    lignes.push_back(Ligne(tous, obligatoires));
  }
  return lignes;
}

// Our answer's records as the same lines (durations back in minutes).
std::vector<std::string> MinutesDuCorps(const std::string& corps) {
  std::vector<std::string> lignes;
  const kc::platform::TElementXmlLu env = kc::platform::LireArbreXml(corps);
  const auto* body = env.FilsNomme("Body");
  const auto* reponse = body && body->AFils() ? &body->Fils.front() : nullptr;
  const auto* retour = reponse ? reponse->FilsNomme("return") : nullptr;
  if (!retour) return lignes;
  for (const kc::platform::TElementXmlLu& t : retour->Fils) {
    auto minutes = [&](const char* nom) {
      const auto* e = t.FilsNomme(nom);
      return e ? std::lround(std::stod(e->Texte) * 1440) : -1L;
    };
    lignes.push_back(Ligne(minutes("HeuresManqueesTousCours"), minutes("HeuresManqueesCoursOblig")));
  }
  return lignes;
}

struct TBanc {
  TBanc() {
    std::string cles;
    for (uint32_t n : Absences.Absences)
      cles += "<TKcSvcWCleAbsenceEtudiant>" + std::to_string(Absences.Base->XiAbsenceEleve()->IdentDeNumero(n)) +
              "</TKcSvcWCleAbsenceEtudiant>";
    Post = PostSoapBanc("Absences", "IKcSvcWAbsences", kAutorisationBanc,
                        "ConvertirClesAbsencesEtudiantsEnTypesAbsencesEtudiants", "<ATableau>" + cles + "</ATableau>");
    const std::string corps = Serveur.Corps(Post);
    if (MinutesDuCorps(corps).size() != static_cast<size_t>(kAbsences)) {
      std::fprintf(stderr, "réponse inattendue : %.500s\n", corps.c_str());
      std::abort();
    }
  }
  TBase Absences;
  TServeurSvcWBanc Serveur;
  std::string Post;
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

void Absences_Endpoint(benchmark::State& etat) {
  TBanc& banc = Banc();  // made outside the measure
  std::string corps;
  for (auto _ : etat) {
    corps = banc.Serveur.Corps(banc.Post);
    benchmark::DoNotOptimize(corps.data());
  }
  etat.SetItemsProcessed(etat.iterations() * kAbsences);
  kc::bench::VerifierResultat(etat, "minutes", MinutesDuCorps(corps));
}

void Ancre_Absences(benchmark::State& etat) {
  TBanc& banc = Banc();  // made outside the measure (the first side run built it in its first iteration)
  std::vector<std::string> lignes;
  for (auto _ : etat) {
    lignes = MinutesAncre(*banc.Absences.Base, banc.Absences.Absences);
    benchmark::DoNotOptimize(lignes.data());
  }
  etat.SetItemsProcessed(etat.iterations() * kAbsences);
  kc::bench::VerifierResultat(etat, "minutes", lignes);
}

// Two seconds each at least: enough iterations for a settled figure.
BENCHMARK(Ancre_Absences)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Absences_Endpoint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace banc_absences_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Absences_Endpoint/min_time:2.000/real_time", "Ancre_Absences/min_time:2.000/real_time"}})
