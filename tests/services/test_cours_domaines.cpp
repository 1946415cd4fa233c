// The weeks of courses and of resources in courses through the course
// service, on the model's test base (5 days of 20 places, 100 places a
// week) with real transactions, the real placement engine and a journal:
// parameters that change nothing or come out of range, a course losing all
// its weeks, parents (a placed one refused, an unplaced one changed through
// its children), a mobile child's brothers, a course made cumulable or
// mobile on the way, the re-placement of a placed course whose weeks grow,
// and the weeks of one resource in courses.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/BaseXiKC.h"
#include "model/OptionsOperationsCours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceCours.h"
#include "services/VerifierCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/services/CoursEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_cours_domaines {

using ::essai::Domaine;
using ::essai::Semaines;
using essai_services::Refus;
using V = std::vector<uint32_t>;
using E = TypeEtatCours;
using P = TypeParenteCours;
using G = TypeGenreRessource;
using TO = TypeOperationUtilisateur;

const std::string kEchecs = "Erreur sur traitement comptabilisée dans les Echecs";
const std::string kImpossible = "Modification impossible";
const std::string kContexte = "Contexte d'appel incorrect";
const std::string kDroits = "Droits insuffisants";

constexpr int32_t kPlaces = 100;  // the grid's number of places: the former place
constexpr int32_t kLundi10 = 10;
constexpr int32_t kMardi10 = 30;

// The course service with the right to change courses in the test's hands.
class TServiceDomainesEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;
  using TServiceCours::ModifierDomainesCours;
  bool Droit = true;

 protected:
  bool PeutModifierLesCours() override { return Droit; }
};

// The change of weeks with nothing asked: the former place, every relation
// in the displayed period.
TypeParamModifExistenceCours Neutres() {
  TypeParamModifExistenceCours q;
  Clear(q);
  q.PlaceFutur = kPlaces;
  q.PeriodeAffichage = DomainePlein;
  return q;
}

// The first refusal of an array result; "" when there is none.
std::string Echec(const Intf<IResultat>& r) { return r ? essai_services::MessageElement(r) : ""; }

class CoursDomaines : public essai_services::ServiceCoursSurBaseEssai<TServiceDomainesEssai> {
 protected:
  void SetUp() override {
    ServiceCoursSurBaseEssai::SetUp();
    S = Service;
    ASSERT_EQ(racine->ParametresTemps()->GetNombrePlacesGrille(), kPlaces);
    Prof = Ressource(G::Professeur, "Prof");
    Prof2 = Ressource(G::Professeur, "Prof2");
    Classe = Ressource(G::Classe, "Classe");
  }

  // A fixed course of the teacher and the class on the weeks at the place.
  uint32_t CoursDe(TypeDomaine semaines, int32_t place = kLundi10, E etat = E::Pose, P parente = P::CoursSimple) {
    const uint32_t c = CoursPlace(place, 2, semaines, etat, parente);
    Lier(c, Prof, semaines);
    Lier(c, Classe, semaines, 2);
    return c;
  }
  // A course of another teacher in the way at the place on the weeks.
  uint32_t Gene(int32_t place, TypeDomaine semaines, uint32_t ressource) {
    const uint32_t c = CoursPlace(place, 2, semaines);
    Lier(c, ressource, semaines);
    return c;
  }
  TypeCours Lu(uint32_t c) {
    TypeCours r;
    cours->LireArticleExistant(c, r);
    return r;
  }
  // The weeks of the resource's relation with the course.
  TypeDomaine SemainesDe(uint32_t c, uint32_t ressource) { return relations->GetDomaineRelation(c, ressource); }

  // ModifierDomainesTableau with OOT_ContinuerSiErreur.
  Intf<IResultat> Modifier(const V& tableau, const TypeParamModifExistenceCours& q) {
    Dest.clear();
    Supprimes = -1;
    return S->ModifierDomainesTableau(tableau, q, false, 0, Dest, Supprimes, OOT_ContinuerSiErreur);
  }
  // No course, relation or holiday left.
  void Vider() {
    for (uint32_t n : parentes->GetNumerosArticles()) parentes->SupprimerArticle(n);
    for (uint32_t n : relations->GetNumerosArticles()) relations->SupprimerArticle(n);
    for (uint32_t n : cours->GetNumerosArticles()) cours->SupprimerArticle(n);
    feries->Vider();
  }
  // Every course passes the consistency check.
  void VerifierTousLesCours() {
    for (uint32_t n : cours->GetNumerosArticles()) {
      TypeCausesReparation causes;
      const bool coherent = VerifierCours(racine.get(), n, &causes);
      std::string noms;
      for (int i = 0; i <= 36; ++i)
        if (causes.Contient(static_cast<TypeCauseReparation>(i))) noms += " " + std::to_string(i);
      EXPECT_TRUE(coherent) << "cours " << n << " causes" << noms;
    }
  }
  // The weeks of the courses but those left out, by (state, place): a
  // course to place as (APoser, -1) with its potential weeks. How the
  // compaction groups them is its own business.
  using TypeEtatsCours = std::map<std::pair<E, int32_t>, uint64_t>;
  TypeEtatsCours Etats(const std::set<uint32_t>& exclus = {}) {
    TypeEtatsCours r;
    for (uint32_t n : cours->GetNumerosArticles()) {
      const TypeCours& c = *cours->Donnees(n);
      if (exclus.count(n) || c.ParenteCours == P::CoursPere) continue;
      const bool place = cours->EstPlace(n);
      r[{c.Etat, place ? c.Place : -1}] |= (place ? c.DomaineCours : c.DomainePotentiel).Masque();
    }
    return r;
  }

  TServiceDomainesEssai* S = nullptr;
  uint32_t Prof = 0, Prof2 = 0, Classe = 0;
  TCardinalDynArray Dest;
  int32_t Supprimes = 0;
};

// --- what comes in

TEST_F(CoursDomaines, RienADemanderRendNulSansOperation) {
  const uint32_t c = CoursDe(Semaines(1, 4));
  const TypeCours avant = Lu(c);
  const V un{c};
  const struct {
    const char* nom;
    TypeParamModifExistenceCours q;
    V tableau;
  } cas[] = {{"paramètres neutres", Neutres(), un},
             {"nombre de semaines négatif", [] {
                auto q = Neutres();
                q.NouvNbSeances = -3;
                return q;
              }(), un},
             {"tableau vide", [] {
                auto q = Neutres();
                q.DCAEnlever = Semaines(1, 1);
                return q;
              }(), V{}}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    Dest = {99};
    Supprimes = 7;
    EXPECT_FALSE(S->ModifierDomainesTableau(k.tableau, k.q, false, 0, Dest, Supprimes, OOT_ContinuerSiErreurRetourSucces));
    EXPECT_TRUE(Dest.empty());
    EXPECT_EQ(Supprimes, 0);
    EXPECT_TRUE(Entrees.empty());
    EXPECT_EQ(Lu(c).DerniereModif, avant.DerniereModif);
    EXPECT_EQ(Lu(c).DomaineCours, Semaines(1, 4));
  }
  // The inside routine refuses them.
  uint32_t r = 0;
  EXPECT_EQ(Refus([&] { S->ModifierDomainesCours(c, Neutres(), r, 0, false); }), kImpossible);
}

TEST_F(CoursDomaines, ValeursHorsBornesRefuseesAvantToutChangement) {
  const uint32_t c = CoursDe(Semaines(1, 4));
  const struct {
    const char* nom;
    int32_t nombre;
    int32_t place;
    std::string refus;
  } cas[] = {
      {"1000 semaines", 1000, kPlaces, kContexte},
      {"place au-delà de la grille", 0, kPlaces + 1, kContexte},
      {"place négative", 0, -1, kContexte},
      // In range: the check refuses 999 weeks for a placed course of 4.
      {"999 semaines", 999, kPlaces, ""},
      {"première place", 0, 0, ""},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    auto q = Neutres();
    q.NouvNbSeances = k.nombre;
    q.PlaceFutur = k.place;
    q.DCAEnlever = Semaines(4, 4);
    if (k.nombre == 999) q.DCAEnlever = TypeDomaine();
    Entrees.clear();
    Intf<IResultat> r;
    EXPECT_EQ(Refus([&] { r = Modifier({c}, q); }), k.refus);
    if (!k.refus.empty()) {
      EXPECT_TRUE(Entrees.empty());
      EXPECT_EQ(Lu(c).DomaineCours, Semaines(1, 4));
    }
  }
}

// --- deletion, parents, rights

TEST_F(CoursDomaines, ToutesSemainesEnleveesSupprimeLeCours) {
  const uint32_t vide = CoursDe(Semaines(1, 4));
  const uint32_t garde = CoursDe(Semaines(1, 10), kMardi10);
  auto q = Neutres();
  q.DCAEnlever = Semaines(1, 4);
  EXPECT_EQ(Echec(Modifier({vide, garde}, q)), "");
  EXPECT_FALSE(cours->ArticleExiste(vide));
  EXPECT_EQ(Supprimes, 1);
  EXPECT_EQ(Dest, (TCardinalDynArray{garde}));
  EXPECT_EQ(Lu(garde).DomaineCours, Semaines(5, 10));
  EXPECT_EQ(Lu(garde).NombreSemaines, 6);
  EXPECT_EQ(SemainesDe(garde, Prof), Semaines(5, 10));
  const auto entree = [](uint32_t c) { return std::pair{static_cast<int32_t>(TO::TO_CoursPeriode), c}; };
  EXPECT_NE(std::find(Entrees.begin(), Entrees.end(), entree(vide)), Entrees.end());
  EXPECT_NE(std::find(Entrees.begin(), Entrees.end(), entree(garde)), Entrees.end());
  VerifierTousLesCours();
}

TEST_F(CoursDomaines, SansLeDroitRienNeChange) {
  const uint32_t c = CoursDe(Semaines(1, 4));
  S->Droit = false;
  auto q = Neutres();
  q.DCAEnlever = Semaines(4, 4);
  const Intf<IResultat> r = Modifier({c}, q);
  EXPECT_EQ(Echec(r), kImpossible);
  EXPECT_EQ(Lu(c).DomaineCours, Semaines(1, 4));
  EXPECT_TRUE(Dest.empty());
  EXPECT_TRUE(Entrees.empty());
}

TEST_F(CoursDomaines, PerePlaceAReplacerRefuse) {
  const uint32_t pere = CoursDe(Semaines(1, 4), kPlaces, E::Pose, P::CoursPere);
  const uint32_t f1 = CoursDe(Semaines(1, 2), kLundi10, E::Pose, P::CoursFils);
  const uint32_t f2 = CoursDe(Semaines(3, 4), kMardi10, E::Pose, P::CoursFils);
  Fils(pere, f1);
  Fils(pere, f2);
  for (const auto& [nom, q] : {std::pair{"semaines ajoutées", [] {
                                           auto q = Neutres();
                                           q.DCAAjouter = Semaines(5, 5);
                                           return q;
                                         }()},
                               std::pair{"autre nombre de semaines", [] {
                                           auto q = Neutres();
                                           q.NouvNbSeances = 6;
                                           return q;
                                         }()}}) {
    SCOPED_TRACE(nom);
    EXPECT_EQ(Echec(Modifier({pere}, q)), kEchecs);
    EXPECT_EQ(Lu(pere).DomaineCours, Semaines(1, 4));
    EXPECT_EQ(Lu(f1).Etat, E::Pose);
    EXPECT_EQ(Lu(f2).DomaineCours, Semaines(3, 4));
    EXPECT_TRUE(Dest.empty());
  }
}

// A mobile parent to place: its potential weeks grow through its first
// child, the brothers follow, the parent is rebuilt from them.
TEST_F(CoursDomaines, PereNonPlaceParSonPremierFils) {
  const auto mobile = [&](P parente, int32_t nombre) {
    const uint32_t c = CoursDe(Semaines(1, 10), kPlaces, E::APoser, parente);
    ModifierCours(c, [&](TypeCours& r) {
      r.CoursMobile = true;
      r.DomaineCours = TypeDomaine();
      r.NombreSemaines = nombre;
    });
    return c;
  };
  const uint32_t pere = mobile(P::CoursPere, 5), f1 = mobile(P::CoursFils, 2), f2 = mobile(P::CoursFils, 3);
  // Another memo keeps the children apart through the compaction.
  ModifierCours(f2, [](TypeCours& r) { r.Memo = "autre"; });
  Fils(pere, f1);
  Fils(pere, f2);
  auto q = Neutres();
  q.DPAAjouter = Semaines(11, 12);
  EXPECT_EQ(Echec(Modifier({pere}, q)), "");
  EXPECT_EQ(Lu(f1).DomainePotentiel, Semaines(1, 12));
  EXPECT_EQ(Lu(f2).DomainePotentiel, Semaines(1, 12));
  EXPECT_EQ(SemainesDe(f1, Prof), Semaines(1, 12));
  EXPECT_EQ(Lu(pere).DomainePotentiel, Semaines(1, 12));
  EXPECT_EQ(Lu(pere).NombreSemaines, 5);
  EXPECT_EQ(Dest, (TCardinalDynArray{pere}));
  VerifierTousLesCours();
}

// Weeks a placed child of a mobile parent takes leave its brother's
// potential weeks, and come back to them once it leaves them again.
TEST_F(CoursDomaines, FreresDUnFilsMobile) {
  const uint32_t pere = CoursDe(Semaines(1, 4), kPlaces, E::Pose, P::CoursPere);
  const uint32_t a = CoursDe(Semaines(1, 2), kLundi10, E::Pose, P::CoursFils);
  const uint32_t b = CoursDe(Semaines(3, 4), kMardi10, E::Pose, P::CoursFils);
  Fils(pere, a);
  Fils(pere, b);
  ModifierCours(pere, [](TypeCours& r) {
    r.CoursMobile = true;
    r.DomainePotentiel = Semaines(1, 10);
  });
  // Each child's potential weeks: the parent's but those its brother holds;
  // its relations over them.
  const auto potentiel = [&](uint32_t f, TypeDomaine semaines) {
    ModifierCours(f, [&](TypeCours& r) {
      r.CoursMobile = true;
      r.DomainePotentiel = semaines;
    });
    for (uint32_t n : relations->GetRelationsDuCours(f))
      ModifierArticle(*relations, n, false, [&](TypeRelationCours& r) { r.DomaineRelation = semaines; });
  };
  potentiel(a, Semaines(1, 2) + Semaines(5, 10));
  potentiel(b, Semaines(3, 10));
  auto q = Neutres();
  q.DCAAjouter = Semaines(5, 5);
  ASSERT_EQ(Echec(Modifier({a}, q)), "");
  ASSERT_EQ(Dest.size(), 1u);
  const uint32_t a2 = Dest[0];
  EXPECT_EQ(Lu(a2).DomaineCours, Semaines(1, 2) + Semaines(5, 5));
  EXPECT_EQ(Lu(a2).Place, kLundi10);
  EXPECT_EQ(Lu(b).DomainePotentiel, Semaines(3, 4) + Semaines(6, 10));
  EXPECT_EQ(Lu(pere).DomaineCours, Semaines(1, 5));
  VerifierTousLesCours();

  q = Neutres();
  q.DCAEnlever = Semaines(5, 5);
  ASSERT_EQ(Echec(Modifier({a2}, q)), "");
  ASSERT_EQ(Dest.size(), 1u);
  EXPECT_EQ(Lu(Dest[0]).DomaineCours, Semaines(1, 2));
  EXPECT_EQ(Lu(b).DomainePotentiel, Semaines(3, 10));
  EXPECT_EQ(Lu(pere).DomaineCours, Semaines(1, 4));
  VerifierTousLesCours();
}

// Verdict 6: a mobile course whose potential weeks cannot hold the new
// number is made cumulable; verdict 7: a fixed course to place keeping
// fewer weeks than it has is made mobile. Both are then changed.
TEST_F(CoursDomaines, RenduCumulableOuMobile) {
  const uint32_t etroit = CoursDe(Semaines(1, 4), kPlaces, E::APoser);
  ModifierCours(etroit, [](TypeCours& r) {
    r.CoursMobile = true;
    r.DomaineCours = TypeDomaine();
  });
  auto q = Neutres();
  q.NouvNbSeances = 6;
  ASSERT_EQ(Echec(Modifier({etroit}, q)), "");
  ASSERT_EQ(Dest.size(), 1u);
  EXPECT_EQ(Lu(Dest[0]).Fractionnement, TypeGenreFractionnement::Superposable);
  EXPECT_EQ(Lu(Dest[0]).NombreSemaines, 6);

  const uint32_t fixe = CoursDe(Semaines(1, 10), kPlaces, E::APoser);
  q = Neutres();
  q.NouvNbSeances = 5;
  ASSERT_EQ(Echec(Modifier({fixe}, q)), "");
  ASSERT_EQ(Dest.size(), 1u);
  EXPECT_TRUE(Lu(Dest[0]).CoursMobile);
  EXPECT_EQ(Lu(Dest[0]).NombreSemaines, 5);
  VerifierTousLesCours();
}

// --- re-placement

// Course K of Prof and Classe placed on Monday slot 10 on weeks 1 to 4;
// Prof teaches another course there on week 6, Classe has one on Tuesday
// slot 10 on week 5; Monday of week 7 is a public holiday. Weeks 5 to 7 are
// added, K kept at its place or moved to Tuesday.
TEST_F(CoursDomaines, ReplacementSelonLaPlace) {
  const auto m = [](int de, int a) { return Semaines(de, a).Masque(); };
  const auto d = [](std::initializer_list<int> s) { return Domaine(s).Masque(); };
  struct Cas {
    const char* nom;
    int32_t place;
    bool remplacement, force, surFerie;
    TypeEtatsCours attendus;  // K's courses
    E etatGeneMardi;       // the course in the way on Tuesday afterwards
    int32_t placeRendue;   // the course answered
    uint64_t semainesRendues;
  };
  const Cas cas[] = {
      {"ancienne place", kPlaces, false, false, false,
       {{{E::Pose, kLundi10}, m(1, 5)}, {{E::APoser, -1}, d({6, 7})}}, E::Pose, kLundi10, m(1, 5)},
      {"ancienne place, jours fériés permis", kPlaces, false, false, true,
       {{{E::Pose, kLundi10}, m(1, 5) | d({7})}, {{E::APoser, -1}, d({6})}}, E::Pose, kLundi10, m(1, 5) | d({7})},
      {"période remplacée, nouvelle place", kMardi10, true, false, false,
       {{{E::Pose, kMardi10}, d({6, 7})}, {{E::APoser, -1}, d({5})}}, E::Pose, kMardi10, d({6, 7})},
      {"nouvelle place", kMardi10, false, false, false,
       {{{E::Pose, kLundi10}, m(1, 4)}, {{E::Pose, kMardi10}, d({6, 7})}, {{E::APoser, -1}, d({5})}}, E::Pose,
       kMardi10, d({6, 7})},
      {"nouvelle place forcée", kMardi10, false, true, false,
       {{{E::Pose, kLundi10}, m(1, 4)}, {{E::Pose, kMardi10}, m(5, 7)}}, E::APoser, kMardi10, m(5, 7)},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    Vider();
    TypeJourFerie f;
    f.DateDebut = f.DateFin = JourSemaine(7, 0);
    feries->Creer(f);
    const uint32_t k0 = CoursDe(Semaines(1, 4));
    const uint32_t geneLundi = Gene(kLundi10, Semaines(6, 6), Prof);
    const uint32_t geneMardi = Gene(kMardi10, Semaines(5, 5), Classe);

    auto q = Neutres();
    q.DCAAjouter = Semaines(5, 7);
    q.PlaceFutur = k.place;
    q.RemplacementPeriode = k.remplacement;
    if (k.remplacement) q.DCAEnlever = Semaines(1, 4);
    q.OnForcePlacementCours = k.force;
    q.PlacementSurJourFerie = k.surFerie;
    ASSERT_EQ(Echec(Modifier({k0}, q)), "");
    EXPECT_EQ(Etats({geneLundi, geneMardi}), k.attendus);
    EXPECT_EQ(Lu(geneLundi).Etat, E::Pose);
    EXPECT_EQ(Lu(geneMardi).Etat, k.etatGeneMardi);
    ASSERT_EQ(Dest.size(), 1u);
    const TypeCours rendu = Lu(Dest[0]);
    // The course answered carries (some of) the weeks placed there.
    EXPECT_EQ(rendu.Place, k.placeRendue);
    EXPECT_NE(rendu.DomaineCours.Masque(), 0u);
    EXPECT_EQ(rendu.DomaineCours.Masque() & ~k.semainesRendues, 0u);
    EXPECT_EQ(SemainesDe(Dest[0], Prof), rendu.DomaineCours);
    VerifierTousLesCours();
  }
}

// --- the weeks of one resource

TEST_F(CoursDomaines, RessourceOccupeeAilleurs) {
  // Prof2 teaches elsewhere at K's place on week 3.
  struct Cas {
    const char* nom;
    bool totalementLibres;
    std::string echec;
    TypeDomaine attendues;
    int32_t modifies;
  };
  const Cas cas[] = {
      {"totalement libres", true, kImpossible, {}, 0},
      {"les semaines libres seules", false, "", Domaine({1, 2, 4}), 1},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    Vider();
    const uint32_t c = CoursDe(Semaines(1, 4));
    const uint32_t gene = Gene(kLundi10, Semaines(3, 3), Prof2);
    TypeParamModifDomaineRessource q;
    Clear(q);
    q.DRCAAjouter = Semaines(1, 6);
    q.CreerSiInexistante = true;
    q.ParametresDiagnostic.TotalementLibres = k.totalementLibres;
    int32_t modifies = -1;
    const Intf<IResultat> r =
        S->ModifierDomaineRessourceTableau(V{c}, Prof2, q, modifies, OOT_ContinuerSiErreurRetourSucces);
    ASSERT_TRUE(r);
    const Intf<IResultatOperationTableau> t = r.Query<IResultatOperationTableau>();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetNbEchecs(), k.echec.empty() ? 0 : 1);
    EXPECT_EQ(t->GetNbSucces(), k.modifies);
    if (!k.echec.empty()) EXPECT_EQ(essai_services::MessageElement(r), k.echec);
    EXPECT_EQ(modifies, k.modifies);
    EXPECT_EQ(SemainesDe(c, Prof2), k.attendues);
    EXPECT_EQ(Lu(gene).Etat, E::Pose);
  }
}

// A parent gives its children, each changed on its own, and is rebuilt
// after them; a course the resource cannot be added to fails alone.
TEST_F(CoursDomaines, RessourceDansLesFilsDUnPere) {
  const uint32_t pere = CoursDe(Semaines(1, 4), kPlaces, E::Pose, P::CoursPere);
  const uint32_t f1 = CoursDe(Semaines(1, 2), kLundi10, E::Pose, P::CoursFils);
  const uint32_t f2 = CoursDe(Semaines(3, 4), kMardi10, E::Pose, P::CoursFils);
  Fils(pere, f1);
  Fils(pere, f2);
  const uint32_t sansSemaine = CoursDe(Semaines(20, 21));
  TypeParamModifDomaineRessource q;
  Clear(q);
  q.DRCAAjouter = Semaines(1, 4);
  q.CreerSiInexistante = true;
  int32_t modifies = -1;
  const Intf<IResultat> r =
      S->ModifierDomaineRessourceTableau(V{pere, sansSemaine}, Prof2, q, modifies, OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  const Intf<IResultatOperationTableau> t = r.Query<IResultatOperationTableau>();
  EXPECT_EQ(t->GetNumerosEnEchec(), V{sansSemaine});
  EXPECT_EQ(modifies, 2);
  EXPECT_EQ(SemainesDe(f1, Prof2), Semaines(1, 2));
  EXPECT_EQ(SemainesDe(f2, Prof2), Semaines(3, 4));
  ASSERT_TRUE(cours->ArticleExiste(pere));
  EXPECT_EQ(SemainesDe(pere, Prof2), Semaines(1, 4));
  EXPECT_TRUE(SemainesDe(sansSemaine, Prof2).EstVide());
  VerifierTousLesCours();
}

// Called from another process without the right to change courses, only a
// room's weeks change; inside calls are not checked.
TEST_F(CoursDomaines, RessourceSansLeDroitDepuisUnAutreProcessus) {
  const uint32_t salle = Ressource(G::Salle, "101");
  struct Cas {
    const char* nom;
    uint32_t ressource;
    bool exterieur;
    std::string echec;
  };
  const Cas cas[] = {
      {"un enseignant depuis un autre processus", Prof2, true, kDroits},
      {"une salle depuis un autre processus", salle, true, ""},
      {"un enseignant par un appel interne", Prof2, false, ""},
  };
  S->Droit = false;
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    Vider();
    const uint32_t c = CoursDe(Semaines(1, 4));
    TypeParamModifDomaineRessource q;
    Clear(q);
    q.DRCAAjouter = Semaines(1, 4);
    q.CreerSiInexistante = true;
    int32_t modifies = -1;
    Intf<IResultat> r;
    {
      std::optional<TGardeAppelExterieur> garde;
      if (k.exterieur) garde.emplace("ModifierDomaineRessourceTableau");
      r = S->ModifierDomaineRessourceTableau(V{c}, k.ressource, q, modifies, OOT_ContinuerSiErreur);
    }
    EXPECT_EQ(Echec(r), k.echec);
    EXPECT_EQ(SemainesDe(c, k.ressource), k.echec.empty() ? Semaines(1, 4) : TypeDomaine());
    EXPECT_EQ(modifies, k.echec.empty() ? 1 : 0);
  }
}

}  // namespace kc::essai_cours_domaines
