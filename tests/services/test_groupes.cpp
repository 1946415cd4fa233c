// The group service: the composition test and its refusals (nothing left
// behind), the group's courses and marking services that follow a new
// component, the kinds that SoustraireComposante refuses, and a transfer
// refused at its destination. The course and marking services are recorders.
#include <algorithm>
#include <functional>

#include "model/Cours.h"
#include "model/Devoirs.h"
#include "model/LiensNotation.h"
#include "model/PeriodesNotation.h"
#include "model/RelationsCours.h"
#include "model/ServicesNotation.h"
#include "model/services/Cours_idl.h"
#include "model/services/ServiceNotation_idl.h"
#include "services/ServiceGroupe.h"
#include "tests/services/RessourcesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_groupes {

using namespace kc;
using essai_services::Ressources;
using essai_services::Semaines;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using G = TypeGenreRessource;

namespace {

// Weeks first to last.
TypeDomaine DeA(int premiere, int derniere) {
  TypeDomaine d;
  for (int w = premiere; w <= derniere; ++w) d.AjouterSemaine(w);
  return d;
}

class Groupes_ : public Ressources {
 protected:
  void SetUp() override {
    Ressources::SetUp();
    Refs = essai_placement::CreerReferencesCours(*Racine);
    // The real group service replaces the fixture's recorder.
    ImplGroupe = Service<TServiceGroupe>();
    Groupes = Liste.GetService<IServiceGroupe>();
    Cours = &essai_traitements::InscrireEnregistreur<IServiceCours>(Liste, Gardes);
    Cours->Comportements["AjouterRessource"] = [this](const TAppel& a) {
      AjoutsCours.push_back({a.Valeur<uint32_t>("ANumeroCours"), a.Valeur<uint32_t>("ANumeroRessource"),
                             a.Valeur<TypeDomaine>("ADomaineAAjouter")});
    };
    Cours->Comportements["SoustraireRessource"] = [this](const TAppel& a) {
      RetraitsCours.push_back({a.Valeur<uint32_t>("ANumeroCours"), a.Valeur<uint32_t>("ANumeroRessource"),
                               a.Valeur<TypeDomaine>("ADomaineASoustraire")});
    };
    Notation = &essai_traitements::InscrireEnregistreur<IServiceServiceNotation>(Liste, Gardes);
    for (const char* op : {"AjouterRessources", "EnleverRessources"})
      Notation->Comportements[op] = [this, op](const TAppel& a) {
        AppelsNotation.push_back({op, a.Tableau("ANumerosServicesNotation"), a.Tableau("ANumerosRessources")});
      };
  }
  void TearDown() override {
    Groupes = nullptr;
    Ressources::TearDown();
  }

  struct TAppelCours {
    uint32_t Cours, Ressource;
    TypeDomaine Semaines;
    bool operator==(const TAppelCours&) const = default;
  };
  struct TAppelNotation {
    std::string Operation;
    std::vector<uint32_t> Services, Ressources;
    bool operator==(const TAppelNotation&) const = default;
  };

  uint32_t Groupe(const std::string& nom) {
    uint32_t n = 0;
    Groupes->Creer("", nom, 0, 0x445566, n);
    return n;
  }
  // A course placed at the place over the weeks (a father course when asked).
  uint32_t CoursPose(TypeDomaine semaines, int32_t place, TypeParenteCours parente = TypeParenteCours::CoursSimple) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.ParenteCours = parente;
    c.DomainePotentiel = DomainePlein;
    c.DomaineCours = semaines;
    c.Etat = TypeEtatCours::Pose;
    c.Place = place;
    c.Duree = 1;
    return Racine->XiCours()->Creer(c);
  }
  void Relation(uint32_t cours, uint32_t ressource, TypeDomaine semaines) {
    essai_placement::CreerRelationCours(*Racine, cours, ressource, semaines, ++Ordre);
  }
  bool Membre(uint32_t composante, uint32_t groupe) {
    return Racine->XiRelationRessources()->ChercherRelationEntre(groupe, composante) != 0;
  }
  // A marking service, with an assignment when asked.
  uint32_t ServiceNotation(bool avecDevoir) {
    TypeServiceNotation s;
    Racine->XiServiceNotation()->InitialiserArticle(s);
    s.NumeroMatiere = Refs.Matiere;
    const uint32_t n = Racine->XiServiceNotation()->Creer(s);
    if (avecDevoir) {
      if (GenreNotation == 0) {
        TypeGenreNotation g;
        g.Libelle = "Écrit";
        GenreNotation = Racine->XiGenreNotation()->Creer(g);
      }
      TypeDevoir d;
      Racine->XiDevoir()->InitialiserArticle(d);
      d.NumeroServiceNotation = n;
      d.NumeroGenreNotation = GenreNotation;
      d.DateDevoir = TDateTime(45200);
      d.Coefficient = 0x0100;
      d.Bareme = 0x1400;
      Racine->XiDevoir()->Creer(d);
    }
    return n;
  }
  void Suit(uint32_t ressource, uint32_t service) {
    TypeRelationRessourceServiceNotation r;
    r.NumeroRessource = ressource;
    r.NumeroServiceNotation = service;
    Racine->XiRelationRessourceServiceNotation()->Creer(r);
  }
  // The resource gets a marking period.
  void AvecPeriodeNotation(uint32_t ressource) {
    TypeCalendrierNotation c;
    Racine->XiCalendrierNotation()->InitialiserArticle(c);
    c.Libelle = "Semestres " + std::to_string(ressource);
    const uint32_t calendrier = Racine->XiCalendrierNotation()->Creer(c);
    TypePeriodeNotation p;
    Racine->XiPeriodeNotation()->InitialiserArticle(p);
    p.Libelle = "S1 " + std::to_string(ressource);
    p.NumeroCalendrierNotation = calendrier;
    p.DateDebut = TDateTime(45170);
    p.DateFin = TDateTime(45300);
    const uint32_t periode = Racine->XiPeriodeNotation()->Creer(p);
    TypeRelationRessourcePeriodeNotation r;
    Racine->XiRelationRessourcePeriodeNotation()->InitialiserArticle(r);
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotation = periode;
    r.NumeroCalendrierNotation = calendrier;
    Racine->XiRelationRessourcePeriodeNotation()->Creer(r);
  }

  essai_placement::TypeReferencesCours Refs;
  int32_t Ordre = 0;
  uint32_t GenreNotation = 0;
  TServiceGroupe* ImplGroupe = nullptr;
  Intf<IServiceGroupe> Groupes;
  TServiceEnregistreur *Cours = nullptr, *Notation = nullptr;
  std::vector<TAppelCours> AjoutsCours, RetraitsCours;
  std::vector<TAppelNotation> AppelsNotation;
};

}  // namespace

// Each answer of the composition test; a resource refused (codes 2 to 5)
// is refused by AjouterComposante with "Cet article existe déjà" and leaves
// no relation, no course and no marking call behind; wrong kinds (codes 1
// and 6) are refused earlier with "Contexte d'appel incorrect".
TEST_F(Groupes_, CodesDeComposition) {
  struct Cas {
    const char* Situation;
    std::function<std::pair<uint32_t, uint32_t>()> Preparer;  // resource, group
    int32_t Code;
    std::string Message;
  };
  int rang = 0;
  const auto nom = [&](const char* base) { return std::string(base) + std::to_string(++rang); };
  const Cas cas[] = {
      {"une classe libre", [&] {
         uint32_t p = 0;
         return std::pair{Classe(nom("Libre"), p), Groupe(nom("G"))};
       }, 0, ""},
      {"le groupe lui-même", [&] {
         const uint32_t g = Groupe(nom("G"));
         return std::pair{g, g};
       }, 6, "Contexte d'appel incorrect"},
      {"un groupe dans un groupe", [&] { return std::pair{Groupe(nom("G")), Groupe(nom("G"))}; }, 1,
       "Contexte d'appel incorrect"},
      {"une salle", [&] {
         uint32_t s = 0;
         Salles->Creer("", nom("S"), 0, s);
         return std::pair{s, Groupe(nom("G"))};
       }, 1, "Contexte d'appel incorrect"},
      {"une classe dans une classe", [&] {
         uint32_t p1 = 0, p2 = 0;
         return std::pair{Classe(nom("C"), p1), Classe(nom("C"), p2)};
       }, 1, "Contexte d'appel incorrect"},
      {"la classe déjà dans le groupe", [&] {
         uint32_t p = 0;
         const uint32_t c = Classe(nom("C"), p), g = Groupe(nom("G"));
         Impl->LierRessources(g, c);
         return std::pair{c, g};
       }, 2, "Cet article existe déjà"},
      {"un TD dont la classe est dans le groupe", [&] {
         uint32_t p = 0;
         const uint32_t c = Classe(nom("C"), p), g = Groupe(nom("G"));
         const uint32_t td = Creer(G::TD, nom("TD"), p);
         Impl->LierRessources(g, c);
         return std::pair{td, g};
       }, 2, "Cet article existe déjà"},
      {"une classe dont un TD est dans le groupe", [&] {
         uint32_t p = 0;
         const uint32_t c = Classe(nom("C"), p), g = Groupe(nom("G"));
         Impl->LierRessources(g, Creer(G::TD, nom("TD"), p));
         return std::pair{c, g};
       }, 2, "Cet article existe déjà"},
      {"des cours placés qui se rencontrent", [&] {
         uint32_t p = 0;
         const uint32_t c = Classe(nom("C"), p), g = Groupe(nom("G"));
         Relation(CoursPose(DeA(1, 10), 5), c, DeA(1, 10));
         Relation(CoursPose(DeA(8, 12), 5), g, DeA(8, 12));
         return std::pair{c, g};
       }, 3, "Cet article existe déjà"},
      {"une indisponibilité sur un cours du groupe", [&] {
         uint32_t p = 0;
         const uint32_t c = Classe(nom("C"), p), g = Groupe(nom("G"));
         Relation(CoursPose(Semaines({3}), 7), g, Semaines({3}));
         Intf<IResultat> ignore;
         Impl->AjouterDisponibiliteRessource(c, 7, 7, TypeGenreDisponibilite::GRDisponibilite, DeA(1, 5), ignore);
         return std::pair{c, g};
       }, 4, "Cet article existe déjà"},
      {"un groupe noté et une classe sans période", [&] {
         uint32_t p = 0;
         const uint32_t c = Classe(nom("C"), p), g = Groupe(nom("G"));
         Suit(g, ServiceNotation(false));
         return std::pair{c, g};
       }, 5, "Cet article existe déjà"},
      {"un groupe noté et un TD d'une classe avec période", [&] {
         uint32_t p = 0;
         const uint32_t c = Classe(nom("C"), p), g = Groupe(nom("G"));
         AvecPeriodeNotation(c);
         Suit(g, ServiceNotation(false));
         return std::pair{Creer(G::TD, nom("TD"), p), g};
       }, 0, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Situation);
    const auto paire = c.Preparer();
    const uint32_t ressource = paire.first, groupe = paire.second;
    EXPECT_EQ(ImplGroupe->VerifierAjoutComposante(ressource, groupe), c.Code);
    if (c.Message.empty()) continue;
    const bool avant = Membre(ressource, groupe);
    const std::vector<int64_t> empreinte = Empreinte();
    AjoutsCours.clear();
    AppelsNotation.clear();
    EXPECT_EQ(Refus([&] { Groupes->AjouterComposante(ressource, groupe); }), c.Message);
    EXPECT_EQ(Membre(ressource, groupe), avant);
    EXPECT_EQ(Empreinte(), empreinte);
    EXPECT_TRUE(AjoutsCours.empty());
    EXPECT_TRUE(AppelsNotation.empty());
    EXPECT_FALSE(TransactionOuverte());
  }
}

// A TD joins the group's course over the group's weeks 1 to 10; a father
// course of the group is not touched, nor a course where the TD already has
// the group's weeks.
TEST_F(Groupes_, ComposanteDansLesCoursDuGroupe) {
  uint32_t p = 0;
  const uint32_t classe = Classe("C", p);
  const uint32_t td = Creer(G::TD, "TD1", p);
  const uint32_t g = Groupe("G");
  const uint32_t simple = CoursPose(DeA(1, 10), 2);
  Relation(simple, g, DeA(1, 10));
  const uint32_t pere = CoursPose(DeA(1, 10), 3, TypeParenteCours::CoursPere);
  Relation(pere, g, DeA(1, 10));
  const uint32_t deja = CoursPose(DeA(20, 22), 4);
  Relation(deja, g, DeA(20, 22));
  Relation(deja, td, DeA(20, 22));
  (void)classe;

  Groupes->AjouterComposante(td, g);
  EXPECT_TRUE(Membre(td, g));
  EXPECT_EQ(AjoutsCours, (std::vector<TAppelCours>{{simple, td, DeA(1, 10)}}));
}

// A refusal of the course service undoes the whole addition.
TEST_F(Groupes_, RefusDuCoursAnnuleTout) {
  uint32_t p = 0;
  const uint32_t classe = Classe("C", p);
  const uint32_t g = Groupe("G");
  Relation(CoursPose(DeA(1, 4), 2), g, DeA(1, 4));
  Cours->Comportements["AjouterRessource"] = [](const TAppel&) {
    essai_traitements::Lever<TResultatBaseCreationImpossible>();
  };
  EXPECT_EQ(Refus([&] { Groupes->AjouterComposante(classe, g); }), "Cet article existe déjà");
  EXPECT_FALSE(Membre(classe, g));
  EXPECT_FALSE(TransactionOuverte());
}

// The marking services of the group: one without assignments takes the new
// component; one with assignments makes the group leave it, unless the
// component already follows it.
TEST_F(Groupes_, ServicesDeNotation) {
  struct Cas {
    const char* Situation;
    bool AvecDevoir;
    bool ComposanteSuitDeja;
    const char* Operation;  // the call made, with the group or the component
    bool AvecLeGroupe;
  };
  const Cas cas[] = {
      {"sans devoir", false, false, "AjouterRessources", false},
      {"sans devoir, déjà suivi", false, true, "AjouterRessources", false},
      {"avec devoir", true, false, "EnleverRessources", true},
      {"avec devoir, déjà suivi", true, true, nullptr, false},
  };
  int rang = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Situation);
    uint32_t p = 0;
    const uint32_t classe = Classe("N" + std::to_string(++rang), p);
    AvecPeriodeNotation(classe);
    const uint32_t g = Groupe("GN" + std::to_string(rang));
    const uint32_t s = ServiceNotation(c.AvecDevoir);
    Suit(g, s);
    if (c.ComposanteSuitDeja) Suit(classe, s);
    AppelsNotation.clear();
    Groupes->AjouterComposante(classe, g);
    EXPECT_TRUE(Membre(classe, g));
    std::vector<TAppelNotation> attendus;
    if (c.Operation) attendus.push_back({c.Operation, {s}, {c.AvecLeGroupe ? g : classe}});
    EXPECT_EQ(AppelsNotation, attendus);
  }
}

// SoustraireComposante refuses a resource that is not a class, TD or option,
// or a "group" that is not one, before anything changes.
TEST_F(Groupes_, SoustraireRefuseLesMauvaisGenres) {
  struct Cas {
    const char* Situation;
    std::function<std::pair<uint32_t, uint32_t>()> Preparer;  // a related pair: resource, container
  };
  const Cas cas[] = {
      {"un professeur dans un groupe", [&] {
         const uint32_t g = Groupe("GP"), prof = Creer(G::Professeur, "Durand");
         Impl->LierRessources(g, prof);
         return std::pair{prof, g};
       }},
      {"un TD de sa classe", [&] {
         uint32_t p = 0;
         const uint32_t c = Classe("CT", p);
         return std::pair{Creer(G::TD, "TD", p), c};
       }},
      {"une salle de son groupe de salles", [&] {
         uint32_t s = 0, gs = 0;
         Salles->Creer("", "S1", 0, s);
         Salles->Creer("", "GS", 0, gs);
         Impl->LierRessources(gs, s);
         return std::pair{s, gs};
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Situation);
    const auto paire = c.Preparer();
    const uint32_t ressource = paire.first, conteneur = paire.second;
    ASSERT_TRUE(Membre(ressource, conteneur));
    RetraitsCours.clear();
    AppelsNotation.clear();
    EXPECT_EQ(Refus([&] { Groupes->SoustraireComposante(ressource, conteneur); }), "Contexte d'appel incorrect");
    EXPECT_TRUE(Membre(ressource, conteneur));
    EXPECT_TRUE(RetraitsCours.empty());
    EXPECT_TRUE(AppelsNotation.empty());
  }
}

// SoustraireComposante takes the component out of the group's courses (not
// a father course) and of its marking services without assignments; a
// component that is not a member is refused and nothing changes.
TEST_F(Groupes_, Soustraire) {
  uint32_t p = 0;
  const uint32_t classe = Classe("C", p);
  const uint32_t g = Groupe("G");
  const uint32_t simple = CoursPose(DeA(1, 10), 2);
  Relation(simple, g, DeA(1, 10));
  Relation(CoursPose(DeA(1, 10), 3, TypeParenteCours::CoursPere), g, DeA(1, 10));
  const uint32_t libre = ServiceNotation(false), note = ServiceNotation(true);
  Suit(g, libre);
  Suit(g, note);
  Impl->LierRessources(g, classe);

  Groupes->SoustraireComposante(classe, g);
  EXPECT_FALSE(Membre(classe, g));
  EXPECT_EQ(RetraitsCours, (std::vector<TAppelCours>{{simple, classe, DeA(1, 10)}}));
  EXPECT_EQ(AppelsNotation, (std::vector<TAppelNotation>{{"EnleverRessources", {libre}, {classe}}}));

  RetraitsCours.clear();
  AppelsNotation.clear();
  EXPECT_EQ(Refus([&] { Groupes->SoustraireComposante(classe, g); }), "Article Inexistant");
  EXPECT_TRUE(RetraitsCours.empty());
  EXPECT_TRUE(AppelsNotation.empty());
}

// A transfer refused at its destination leaves the component in its origin.
TEST_F(Groupes_, TransfertRefuseResteDansLOrigine) {
  uint32_t p = 0;
  const uint32_t classe = Classe("C", p);
  const uint32_t td = Creer(G::TD, "TD", p);
  const uint32_t origine = Groupe("Origine"), destination = Groupe("Destination");
  Impl->LierRessources(origine, td);
  Impl->LierRessources(destination, classe);
  EXPECT_EQ(Refus([&] { Groupes->TransfererComposante(origine, td, destination); }), "Cet article existe déjà");
  EXPECT_TRUE(Membre(td, origine));
  EXPECT_FALSE(Membre(td, destination));

  // Accepted elsewhere: out of the origin, into the destination.
  const uint32_t autre = Groupe("Autre");
  Groupes->TransfererComposante(origine, td, autre);
  EXPECT_FALSE(Membre(td, origine));
  EXPECT_TRUE(Membre(td, autre));
}

}  // namespace essai_services_groupes
