#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_trajets_sites {

using namespace kc;
using ::essai::Domaine;
using ::essai::Paire;
using ::essai::Semaines;

namespace {

struct TrajetsSites : ::testing::Test, ::essai::TBaseEssai {
  uint32_t a = 0, b = 0, c = 0;
  void SetUp() override {
    a = Site("Campus A");
    b = Site("Campus B");
    c = Site("Campus C");
  }
  std::pair<uint8_t, int32_t> Duree(uint32_t de, uint32_t vers) {
    uint8_t genre = 99;
    int32_t valeur = -1;
    requetesSites->GetDureeTrajet(de, vers, genre, valeur);
    return {genre, valeur};
  }
};

TEST_F(TrajetsSites, DureesDeTrajet) {
  // 2 places an hour.
  struct Cas {
    int32_t duree;
    uint8_t genre;
    int32_t valeur;
  } cas[] = {
      {0, 0, 0},                    // a record without duration
      {45, 1, 2},                   // 90 half-hours' minutes: 1 place and a part
      {30, 1, 1},                   // exactly one place
      {1, 1, 1},                    // a part of a place counts whole
      {-2147483647, 3, 1},          // the three coded values
      {-2147483646, 3, 2},
      {-2147483645, 3, 4},
      {-5, 2, 5},                   // any other negative value
      {-2147483644, 2, 2147483644},
      {INT32_MIN, 2, 2147483647},   // its opposite does not fit: saturated
      {2147483647, 1, 71582789},    // computed in 64 bits
  };
  for (const Cas& x : cas) {
    SCOPED_TRACE(x.duree);
    trajets->Vider();
    Trajet(a, b, x.duree);
    EXPECT_EQ(Duree(a, b), std::make_pair(x.genre, x.valeur));
  }
  EXPECT_EQ(Duree(b, c), std::make_pair(uint8_t{0}, 0));  // no record
}

TEST_F(TrajetsSites, UnTrajetEstOriente) {
  const uint32_t ab = Trajet(a, b, 45);
  EXPECT_EQ(Duree(a, b), std::make_pair(uint8_t{1}, 2));
  EXPECT_EQ(Duree(b, a), std::make_pair(uint8_t{0}, 0));
  const uint32_t ba = Trajet(b, a, 90);
  EXPECT_EQ(Duree(b, a), std::make_pair(uint8_t{1}, 3));
  EXPECT_THROW(Trajet(a, b, 10), EExceptionCreationImpossible);  // one record per direction
  const uint32_t cb = Trajet(c, b, 10);
  EXPECT_EQ(trajets->GetTrajetsDuSite(b), (std::vector<uint32_t>{ab, ba, cb}));
  EXPECT_EQ(trajets->GetTrajetsDuSite(c), (std::vector<uint32_t>{cb}));
  EXPECT_FALSE(requetesSites->ExisteTrajetNegatif());
  Trajet(c, a, -2147483646);
  EXPECT_TRUE(requetesSites->ExisteTrajetNegatif());
  TypeTrajetSite sansSite{0, a, 0, 10};
  EXPECT_THROW(trajets->Creer(sansSite), EExceptionReferencementInvalide);  // both sites required
}

// Places of two hours: the places per hour are 0, yet a journey still
// takes places, counted from the day's places and hours.
TEST_F(TrajetsSites, PlacesDeDeuxHeures) {
  temps.SetPlacesParJour(5);  // 10 hours a day
  ASSERT_EQ(temps.GetPlacesParHeure(), 0);
  struct Cas {
    int32_t duree;
    int32_t valeur;
  } cas[] = {{1, 1}, {45, 1}, {120, 1}, {121, 2}, {150, 2}, {600, 5}, {2147483647, 17895698}};
  for (const Cas& x : cas) {
    SCOPED_TRACE(x.duree);
    trajets->Vider();
    Trajet(a, b, x.duree);
    EXPECT_EQ(Duree(a, b), std::make_pair(uint8_t{1}, x.valeur));
  }
  // A damaged grid without places per day: one place.
  temps.SetPlacesParJour(0);
  EXPECT_EQ(Duree(a, b), std::make_pair(uint8_t{1}, 1));
  // The coded values do not depend on the grid.
  trajets->Vider();
  Trajet(a, b, -2147483645);
  EXPECT_EQ(Duree(a, b), std::make_pair(uint8_t{3}, 4));
}

TEST_F(TrajetsSites, SiteDUneSalle) {
  const uint32_t seule = Salle("B12", b);
  const uint32_t groupeSansSite = GroupeDeSalles("Amphis", 2);
  const uint32_t amphi1 = Salle("Amphi 1", a);
  Relier(groupeSansSite, amphi1);
  const uint32_t groupeC = Salle("Labos", c, 2);
  const uint32_t labo = Salle("Labo 1", a);
  Relier(groupeC, labo);
  const uint32_t prof = Ressource(G::Professeur, "Leroy");
  EXPECT_EQ(requetesSites->GetSiteDeSalle(seule), b);
  EXPECT_EQ(requetesSites->GetSiteDeSalle(groupeC), c);
  EXPECT_EQ(requetesSites->GetSiteDeSalle(labo), c);          // the group's, never its own
  EXPECT_EQ(requetesSites->GetSiteDeSalle(amphi1), 0u);       // even when the group has none
  EXPECT_EQ(requetesSites->GetSiteDeSalle(prof), 0u);
  EXPECT_EQ(requetesSites->GetSiteDeSalle(9999), 0u);
}

TEST_F(TrajetsSites, SitesDUnCours) {
  const uint32_t salleA = Salle("A1", a);
  const uint32_t salleB = Salle("B1", b);
  const uint32_t sansSite = Salle("Z1", 0);
  const uint32_t n = CoursPlace(0, 2, Semaines(1, 20));
  Lier(n, salleA, Semaines(1, 10));
  Lier(n, salleB, Semaines(5, 15));
  uint32_t site = 99;
  bool conflit = false, avecSalles = false;
  // Two sites sharing weeks 5 to 10.
  EXPECT_EQ(requetesSites->CoursSurPlusieursSites(n, DomainePlein, site, conflit, avecSalles),
            (TypeCardinalDomaineDynArray{Paire(a, Semaines(1, 10)), Paire(b, Semaines(5, 15))}));
  EXPECT_EQ(site, 0u);
  EXPECT_TRUE(conflit);
  EXPECT_TRUE(avecSalles);
  EXPECT_EQ(requetesSites->GetSitesDuCours(n, DomainePlein, site, conflit, avecSalles),
            (std::vector<uint32_t>{a, b}));
  // Within weeks 11 to 20 only site B is left; within 1 to 4, only A.
  requetesSites->CoursSurPlusieursSites(n, Semaines(11, 20), site, conflit, avecSalles);
  EXPECT_FALSE(conflit);
  // Different weeks: no conflict; the excluded room does not count.
  const uint32_t m = CoursPlace(0, 2, Semaines(1, 20));
  Lier(m, salleA, Semaines(1, 4));
  Lier(m, salleB, Semaines(11, 15));
  Lier(m, sansSite, Semaines(1, 2));
  requetesSites->CoursSurPlusieursSites(m, DomainePlein, site, conflit, avecSalles);
  EXPECT_TRUE(conflit);  // the room without site (site 0) shares weeks 1 and 2 with A
  EXPECT_EQ(requetesSites->GetSitesEtDomainesDuCours(m, DomainePlein, site, avecSalles, sansSite),
            (TypeCardinalDomaineDynArray{Paire(a, Semaines(1, 4)), Paire(b, Semaines(11, 15))}));
  // A course of its own site reports it alone, whatever its rooms.
  ModifierCours(n, [&](TypeCours& x) { x.NumeroSite = c; });
  EXPECT_EQ(requetesSites->CoursSurPlusieursSites(n, Semaines(15, 30), site, conflit, avecSalles),
            (TypeCardinalDomaineDynArray{Paire(c, Semaines(15, 20))}));
  EXPECT_EQ(site, c);
  EXPECT_FALSE(conflit);
  EXPECT_FALSE(avecSalles);
  // A course without rooms, a missing course.
  const uint32_t vide = CoursPlace(0, 2, Semaines(1, 20));
  EXPECT_TRUE(requetesSites->CoursSurPlusieursSites(vide, DomainePlein, site, conflit, avecSalles).empty());
  EXPECT_FALSE(avecSalles);
  EXPECT_TRUE(requetesSites->CoursSurPlusieursSites(9999, DomainePlein, site, conflit, avecSalles).empty());
  EXPECT_EQ(site, 0u);
}

TEST_F(TrajetsSites, SitesDuCoursSelonSalle) {
  const uint32_t salleA = Salle("A1", a);
  const uint32_t salleB = Salle("B1", b);
  const uint32_t n = CoursPlace(0, 2, Semaines(1, 20));
  Lier(n, salleA, Semaines(1, 10));
  Lier(n, salleB, Semaines(11, 20));
  EXPECT_EQ(requetesSites->GetSitesDuCoursSelonSalle(n, salleA, DomainePlein, false), (std::vector<uint32_t>{a, b}));
  EXPECT_TRUE(requetesSites->GetSitesDuCoursSelonSalle(n, salleA, DomainePlein, true).empty());
  ModifierCours(n, [&](TypeCours& x) { x.NumeroSite = a; });
  EXPECT_EQ(requetesSites->GetSitesDuCoursSelonSalle(n, salleB, DomainePlein, false), (std::vector<uint32_t>{a}));
  EXPECT_EQ(requetesSites->GetSitesDuCoursSelonSalle(n, salleB, DomainePlein, true), (std::vector<uint32_t>{a}));
  EXPECT_TRUE(requetesSites->GetSitesDuCoursSelonSalle(n, salleA, DomainePlein, true).empty());
}

TEST_F(TrajetsSites, DomainesParSite) {
  const uint32_t salleA = Salle("A1", a);
  const uint32_t salleB = Salle("B1", b);
  const uint32_t sansSite = Salle("Z1", 0);
  const uint32_t n = CoursPlace(0, 2, Semaines(1, 20));
  Lier(n, salleA, Semaines(1, 10));
  Lier(n, salleB, Semaines(30, 40));
  Lier(n, sansSite, Semaines(1, 52));
  TypeCardinalDomaineDynArray couples;
  ASSERT_TRUE(requetesSites->GetDomainesParSite(n, DomainePlein, couples, false));
  EXPECT_EQ(couples, (TypeCardinalDomaineDynArray{Paire(a, Semaines(1, 10)), Paire(b, Semaines(30, 40))}));
  // The weeks asked outside the potential weeks (21 to 52) join each room's.
  ASSERT_TRUE(requetesSites->GetDomainesParSite(n, DomainePlein, couples, true));
  TypeDomaine a1 = Semaines(1, 10);
  a1.AjouterDomaine(Semaines(21, 52));
  EXPECT_EQ(couples, (TypeCardinalDomaineDynArray{Paire(a, a1), Paire(b, Semaines(21, 52))}));
  // A relation outside the weeks asked adds no week, not even its outside
  // weeks, yet its site keeps an entry.
  ASSERT_TRUE(requetesSites->GetDomainesParSite(n, Domaine({5, 45}), couples, true));
  EXPECT_EQ(couples, (TypeCardinalDomaineDynArray{Paire(a, Domaine({5, 45})), Paire(b, DomaineVide)}));
  ASSERT_TRUE(requetesSites->GetDomainesParSite(n, Domaine({15}), couples, true));
  EXPECT_EQ(couples, (TypeCardinalDomaineDynArray{Paire(a, DomaineVide), Paire(b, DomaineVide)}));
  // The course's own site over the weeks asked, beside its rooms'.
  ModifierCours(n, [&](TypeCours& x) { x.NumeroSite = c; });
  ASSERT_TRUE(requetesSites->GetDomainesParSite(n, Semaines(1, 35), couples, false));
  EXPECT_EQ(couples, (TypeCardinalDomaineDynArray{Paire(a, Semaines(1, 10)), Paire(b, Semaines(30, 35)),
                                                  Paire(c, Semaines(1, 35))}));
  EXPECT_FALSE(requetesSites->GetDomainesParSite(9999, DomainePlein, couples, false));
  EXPECT_TRUE(couples.empty());
}

// The sites whose rooms are not used in the weeks asked are answered with
// no week, not left out; only a course naming no site answers False.
TEST_F(TrajetsSites, DomainesParSiteSansSemaine) {
  const uint32_t salleA = Salle("A1", a);
  const uint32_t salleA2 = Salle("A2", a);
  const uint32_t salleB = Salle("B1", b);
  const uint32_t sansSite = Salle("Z1", 0);
  const uint32_t n = CoursPlace(0, 2, Semaines(1, 20));
  Lier(n, salleA, Semaines(1, 10));
  Lier(n, salleA2, Semaines(15, 20));
  Lier(n, salleB, Semaines(30, 40));
  Lier(n, sansSite, Semaines(1, 52));
  struct Cas {
    const char* nom;
    TypeDomaine domaine;
    bool horsPotentiel;
    TypeCardinalDomaineDynArray attendus;
  } cas[] = {
      {"aucune salle utilisee", Domaine({12}), false, {Paire(a, DomaineVide), Paire(b, DomaineVide)}},
      {"semaine dans le potentiel", Domaine({12}), true, {Paire(a, DomaineVide), Paire(b, DomaineVide)}},
      {"semaine hors potentiel", Domaine({45}), true, {Paire(a, DomaineVide), Paire(b, DomaineVide)}},
      {"aucune semaine", DomaineVide, true, {Paire(a, DomaineVide), Paire(b, DomaineVide)}},
      {"une seule salle du site", Domaine({16}), false, {Paire(a, Domaine({16})), Paire(b, DomaineVide)}},
      {"seul le site B", Semaines(30, 35), false, {Paire(a, DomaineVide), Paire(b, Semaines(30, 35))}},
  };
  for (const Cas& x : cas) {
    SCOPED_TRACE(x.nom);
    TypeCardinalDomaineDynArray couples{Paire(c, DomainePlein)};
    EXPECT_TRUE(requetesSites->GetDomainesParSite(n, x.domaine, couples, x.horsPotentiel));
    EXPECT_EQ(couples, x.attendus);
  }
  // The course's own site is kept as well, even over no week.
  ModifierCours(n, [&](TypeCours& x) { x.NumeroSite = c; });
  TypeCardinalDomaineDynArray couples;
  EXPECT_TRUE(requetesSites->GetDomainesParSite(n, DomaineVide, couples, false));
  EXPECT_EQ(couples, (TypeCardinalDomaineDynArray{Paire(a, DomaineVide), Paire(b, DomaineVide),
                                                  Paire(c, DomaineVide)}));
  // A course that names no site: False, no pair.
  const uint32_t m = CoursPlace(0, 2, Semaines(1, 20));
  Lier(m, sansSite, Semaines(1, 52));
  couples = {Paire(c, DomainePlein)};
  EXPECT_FALSE(requetesSites->GetDomainesParSite(m, DomainePlein, couples, true));
  EXPECT_TRUE(couples.empty());
}

}  // namespace

}  // namespace essai_model_trajets_sites
