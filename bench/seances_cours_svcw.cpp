// The placed sessions of a course through the endpoint: DetailDesSeancesPlaceesDuCours
// of a parent course with 10 children, each placed on 30 weeks with 6
// resources (two teachers, a promotion, a TD, a grouping, a room; the second
// teacher on even weeks only), posted on loopback with Basic credentials, 200
// requests an iteration. The anchor builds the same 300 sessions from the
// tables with plain loops, 200 times an iteration. Both sides give their
// sessions as lines (start, subject, duration in places, the five arrays of
// keys), ours read from the last answer's body, and must agree.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BancSvcW.h"
#include "bench/BaseBanc.h"
#include "bench/Ratios.h"
#include "core/base/DateTime.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "platform/ArbreXml.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_seances_cours_svcw {

using namespace kc::banc;
using G = kc::TypeGenreRessource;

constexpr int kEnfants = 10;
constexpr int kSemaines = 30;

std::string Deux(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// "2026-09-15T08:00:00Z": the base's clock time, as the endpoint writes it.
std::string TexteDateHeure(kc::TDateTime d) {
  const kc::TDateDecomposee x = kc::DecodeDateTime(d);
  return std::to_string(x.Annee) + "-" + Deux(x.Mois) + "-" + Deux(x.Jour) + "T" + Deux(x.Heure) + ":" +
         Deux(x.Minute) + ":" + Deux(x.Seconde) + "Z";
}

struct TBase {
  TBase() : Base(kc::banc::NouvelleBaseGrilleBanc()) {
    // A course names its weightings and type: the base refuses it otherwise.
    Refs = kc::essai_placement::CreerReferencesCours(*Base);
    kc::TypeMatiere m;
    Base->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = "MATH";
    const uint32_t matiere = Base->XiMatiere()->Creer(m);
    const G genres[] = {G::Professeur, G::Professeur, G::Classe, G::TD, G::Groupe, G::Salle};
    for (G g : genres) {
      kc::TypeRessource r;
      Base->XiRessource()->InitialiserRessource(r, g);
      r.Nom = "R" + std::to_string(Ressources.size());
      Ressources.push_back(Base->XiRessource()->Creer(r));
    }
    kc::TypeDomaine semaines;
    semaines.AjouterIntervalle(1, kSemaines);
    kc::TypeDomaine paires;
    for (int w = 2; w <= kSemaines; w += 2) paires.AjouterSemaine(w);
    Pere = CreerCours(kc::TypeParenteCours::CoursPere, matiere, 0, kc::DomaineVide);
    for (int i = 0; i < kEnfants; ++i) {
      const uint32_t fils = CreerCours(kc::TypeParenteCours::CoursFils, matiere, 20 * (i % 5) + 2 * i, semaines);
      kc::TypeRelationParenteCours lien;
      Base->XiRelationParenteCours()->InitialiserArticle(lien);
      lien.NumeroCoursPere = Pere;
      lien.NumeroCoursFils = fils;
      Base->XiRelationParenteCours()->Creer(lien);
      for (size_t r = 0; r < Ressources.size(); ++r) {
        kc::TypeRelationCours rc;
        Base->XiRelationCours()->InitialiserArticle(rc);
        rc.NumeroCours = fils;
        rc.NumeroRessource = Ressources[r];
        rc.DomaineRelation = r == 1 ? paires : semaines;
        Base->XiRelationCours()->Creer(rc);
      }
    }
    kc::SetBaseXiKC(Base.get());
  }
  uint32_t CreerCours(kc::TypeParenteCours parente, uint32_t matiere, int32_t place, kc::TypeDomaine semaines) {
    kc::TypeCours c;
    Base->XiCours()->InitialiserArticle(c);
    kc::essai_placement::NommerReferencesCours(Refs, c);
    c.ParenteCours = parente;
    c.NumeroMatiere = matiere;
    c.Duree = 3;
    c.Etat = kc::TypeEtatCours::Pose;
    c.Place = place;
    c.DomaineCours = c.DomainePotentiel = semaines;
    c.NombreSemaines = semaines.NombreSemaines();
    return Base->XiCours()->Creer(c);
  }
  kc::TPossede<kc::TBaseXiKC> Base;
  kc::essai_placement::TypeReferencesCours Refs;
  std::vector<uint32_t> Ressources;
  uint32_t Pere = 0;
};

// The anchor: the children in index order, their weeks, the relations of
// each week read by walking the course's relations, the place's day and
// start label from the grid.
std::vector<std::string> SeancesAncre(kc::TBaseXiKC& b, uint32_t pere) {
  std::vector<std::string> lignes;
  const int32_t parJour = b.ParametresTemps()->GetPlacesParJour();
  const double premiere = b.ParametresTemps()->GetPremiereDate().Valeur();
  const double lundi = premiere - (kc::TMethodesCalendrier::JourIso(kc::TDateTime(premiere)) - 1);
  for (uint32_t fils : b.XiRelationParenteCours()->GetCoursFils(pere)) {
    const kc::TypeCours& c = *b.XiCours()->Donnees(fils);
    const std::string debut = b.ParametresLibelleHeure()->GetHoraire(kc::H_Debut, c.Place % parJour);
    const int minutes = std::stoi(debut.substr(0, 2)) * 60 + std::stoi(debut.substr(3, 2));
    const int jour = c.Place / parJour;  // Monday to Friday: the rank is the day
    std::vector<const kc::TypeRelationCours*> relations;
    for (uint32_t r : b.XiRelationCours()->GetNumerosArticles()) {
      const kc::TypeRelationCours* rc = b.XiRelationCours()->Donnees(r);
      if (rc->NumeroCours == fils) relations.push_back(rc);
    }
    const std::string commun = "|" + std::to_string(b.XiMatiere()->IdentDeNumero(c.NumeroMatiere)) + "|" +
                               std::to_string(c.Duree);
    for (int w = 1; w <= 52; ++w) {
      if (!c.DomaineCours.Contient(w)) continue;
      std::string cles[5];
      for (const kc::TypeRelationCours* rc : relations) {
        if (!rc->DomaineRelation.Contient(w)) continue;
        const G g = b.XiRessource()->Donnees(rc->NumeroRessource)->Genre;
        const int i = g == G::Professeur ? 0 : g == G::Groupe ? 1 : g == G::Classe ? 2 : g == G::Salle ? 4 : 3;
        cles[i] += std::to_string(b.XiRessource()->IdentDeNumero(rc->NumeroRessource)) + " ";
      }
      const kc::TDateTime date(lundi + 7.0 * (w - 1) + jour + minutes / 1440.0);
      std::string ligne = TexteDateHeure(date) + commun;
      for (const std::string& k : cles) ligne += "|" + k;
      lignes.push_back(ligne);
    }
  }
  return lignes;
}

// Our answer's sessions as the same lines (the duration back in places).
std::vector<std::string> SeancesDuCorps(const std::string& corps, int32_t placesParHeure) {
  std::vector<std::string> lignes;
  const kc::platform::TElementXmlLu env = kc::platform::LireArbreXml(corps);
  const auto* body = env.FilsNomme("Body");
  const auto* reponse = body && body->AFils() ? &body->Fils.front() : nullptr;
  const auto* retour = reponse ? reponse->FilsNomme("return") : nullptr;
  if (!retour) return lignes;
  for (const kc::platform::TElementXmlLu& s : retour->Fils) {
    auto texte = [&](const char* nom) {
      const auto* e = s.FilsNomme(nom);
      return e ? e->Texte : std::string("?");
    };
    auto cles = [&](const char* nom) {
      std::string t;
      if (const auto* e = s.FilsNomme(nom))
        for (const auto& k : e->Fils) t += k.Texte + " ";
      return t;
    };
    const long places = std::lround(std::stod(texte("Duree")) * 24 * placesParHeure);
    lignes.push_back(texte("JourEtHeureDebut") + "|" + texte("Matiere") + "|" + std::to_string(places) + "|" +
                     cles("TableauEnseignant") + "|" + cles("TableauRegroupement") + "|" + cles("TableauPromotion") +
                     "|" + cles("TableauTDOption") + "|" + cles("TableauSalle"));
  }
  return lignes;
}

struct TBanc {
  TBanc() {
    Post = PostSoapBanc("Cours", "IKcSvcWCours", kAutorisationBanc, "DetailDesSeancesPlaceesDuCours",
                        "<ACours>" + std::to_string(Cours.Base->XiCours()->IdentDeNumero(Cours.Pere)) + "</ACours>");
    const std::string corps = Serveur.Corps(Post);
    if (SeancesDuCorps(corps, PlacesParHeure()).size() != static_cast<size_t>(kEnfants * kSemaines)) {
      std::fprintf(stderr, "réponse inattendue : %.500s\n", corps.c_str());
      std::abort();
    }
  }
  int32_t PlacesParHeure() const { return Cours.Base->ParametresTemps()->GetPlacesParHeure(); }
  TBase Cours;
  TServeurSvcWBanc Serveur;
  std::string Post;
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

void Seances_Endpoint(benchmark::State& etat) {
  const std::vector<std::string> corps = MesurerClients(etat, Banc().Serveur.Port(), Banc().Post, 1, true);
  kc::bench::VerifierResultat(etat, "seances", SeancesDuCorps(corps.at(0), Banc().PlacesParHeure()));
}

void SeancesCours_Ancre_Seances(benchmark::State& etat) {
  std::vector<std::string> lignes;
  for (auto _ : etat)
    for (int i = 0; i < kRequetesParClient; ++i) {
      lignes = SeancesAncre(*Banc().Cours.Base, Banc().Cours.Pere);
      benchmark::DoNotOptimize(lignes.data());
    }
  etat.SetItemsProcessed(etat.iterations() * kRequetesParClient);
  kc::bench::VerifierResultat(etat, "seances", lignes);
}

BENCHMARK(SeancesCours_Ancre_Seances)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Seances_Endpoint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace banc_seances_cours_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Seances_Endpoint/real_time", "SeancesCours_Ancre_Seances/real_time"}})
