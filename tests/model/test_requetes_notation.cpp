#include "model/RequetesNotation.h"

#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_requetes_notation {

using namespace kc;

namespace {

using V = std::vector<uint32_t>;
using G = TypeGenreRessource;

// A class L1 with a TD group in a partition, another class L2, a group;
// the semesters S1 [100, 200] and S2 [201, 300] of one calendar, T1 of
// another; a service A, its sub-service B, and C under B.
struct RequetesNotation : ::testing::Test, essai::TBaseEssai {
  uint32_t semestres = 0, trimestres = 0, s1 = 0, s2 = 0, t1 = 0;
  uint32_t l1 = 0, l2 = 0, td = 0, groupe = 0, prof = 0;
  uint32_t a = 0, b = 0, c = 0;
  TRequetesNotation& q = *requetesNotation;

  void SetUp() override {
    semestres = CalendrierNotation("Semestres");
    trimestres = CalendrierNotation("Trimestres");
    s1 = PeriodeNotation("S1", semestres, 100, 200);
    s2 = PeriodeNotation("S2", semestres, 201, 300);
    t1 = PeriodeNotation("T1", trimestres, 100, 150);
    l1 = Ressource(G::Classe, "L1");
    l2 = Ressource(G::Classe, "L2");
    td = Ressource(G::TD, "TD1");
    DansPartition(td, Partition(l1, "Groupes"));
    groupe = Ressource(G::Groupe, "Groupe");
    prof = Ressource(G::Professeur, "Martin");
    a = ServiceNotation();
    b = ServiceNotation();
    c = ServiceNotation();
    SousService(a, b);
    SousService(b, c);
  }
};

TEST_F(RequetesNotation, ModuleDuService) {
  const uint32_t m2 = ModuleNotation(l2, "UE L2", 0);
  const uint32_t m1 = ModuleNotation(l1, "UE L1", 0);
  DansModule(a, m2, 0, 0);
  DansModule(a, m1, 0, 0);
  DansModule(b, m2, 0, 1);
  EXPECT_EQ(q.GetModuleDuService(td, a), m1);  // the class of the TD group
  EXPECT_EQ(q.GetModuleDuService(l2, a), m2);
  // A sub-service looks at its parent's modules, not at its own.
  EXPECT_EQ(q.GetModuleDuService(td, b), m1);
  // Only one level: C's parent B has no module of L1.
  EXPECT_EQ(q.GetModuleDuService(td, c), 0u);
  EXPECT_EQ(q.GetModuleDuService(groupe, a), 0u);
  EXPECT_EQ(q.GetModuleDuService(td, 99), 0u);
  // When several modules of the class hold the service, the last wins.
  const uint32_t m3 = ModuleNotation(l1, "UE L1 bis", 1);
  DansModule(a, m3, 0, 0);
  EXPECT_EQ(q.GetModuleDuService(td, a), std::max(m1, m3));
}

TEST_F(RequetesNotation, OrdresDansLesModules) {
  const uint32_t m = ModuleNotation(l1, "UE1", 0), vide = ModuleNotation(l1, "UE2", 1),
                 un = ModuleNotation(l1, "UE3", 2);
  DansModule(a, m, 0, 0);
  DansModule(b, m, 0, 1);
  DansModule(c, m, 0, 2);
  const uint32_t d = ServiceNotation(), e = ServiceNotation();
  DansModule(d, m, a, 0);
  DansModule(e, m, a, 1);
  DansModule(d, un, 0, 0);
  EXPECT_EQ(q.GetDernierOrdreDeModule(m), 2);
  EXPECT_EQ(q.GetDernierOrdreDeModule(vide), 0);
  EXPECT_EQ(q.GetDernierOrdreDeModule(un), 0);
  EXPECT_EQ(q.GetDernierOrdreDansModule(m, a), 1);
  EXPECT_EQ(q.GetDernierOrdreDansModule(m, b), 0);
}

TEST_F(RequetesNotation, ClassesEtGroupesEtSousServices) {
  RessourceService(td, a);
  RessourceService(groupe, a);
  RessourceService(l1, a);
  RessourceService(prof, a);
  EXPECT_EQ(q.GetClassesEtGroupesDuService(a), (V{l1, groupe}));
  EXPECT_TRUE(q.GetClassesEtGroupesDuService(c).empty());
  EXPECT_TRUE(q.EstSousService(b));
  EXPECT_TRUE(q.EstSousService(c));
  EXPECT_FALSE(q.EstSousService(a));
  EXPECT_TRUE(q.EstServicePere(a));
  EXPECT_TRUE(q.EstServicePere(b));
  EXPECT_FALSE(q.EstServicePere(c));
}

TEST_F(RequetesNotation, DevoirsDuServiceEtSousServices) {
  const uint32_t a2 = Devoir(a, 150), bb = Devoir(b, 120), a1 = Devoir(a, 110), cc = Devoir(c, 105);
  // One level of sub-services, by date.
  EXPECT_EQ(q.GetDevoirsDuServiceEtSousServices(a), (V{a1, bb, a2}));
  EXPECT_EQ(q.GetDevoirsDuServiceEtSousServices(b), (V{cc, bb}));
  EXPECT_EQ(q.GetDevoirsDuServiceEtSousServices(c), (V{cc}));
  EXPECT_TRUE(q.GetDevoirsDuServiceEtSousServices(99).empty());
}

TEST_F(RequetesNotation, EstDevoirPour) {
  const uint32_t d = Devoir(a, 150);
  const uint32_t libre = Devoir(a, 160);  // tied to nothing
  DevoirPeriode(d, td, s2);
  struct Cas {
    uint32_t devoir, calendrier, periode, ressource;
    bool attendu;
  } cas[] = {
      {99, 0, 0, 0, false},              // no assignment
      {libre, 0, 0, 0, true},            // neither period nor calendar
      {d, 0, s2, 0, true},               // any resource in the period
      {libre, 0, s2, 0, false},          // tied to none in that period
      {d, 0, s1, 0, false},              // tied in another period only
      {d, 0, s2, l1, true},              // the class of the TD group
      {d, 0, s2, td, false},             // the resource itself is not its class
      {d, 0, s2, l2, false},             // another class
      {d, semestres, 0, 0, true},        // some period of the calendar
      {d, semestres, 0, l1, true},
      {d, trimestres, 0, 0, false},      // no period of that calendar
      {d, semestres, s1, 0, false},      // the period wins over the calendar
  };
  for (const Cas& k : cas)
    EXPECT_EQ(q.EstDevoirPour(k.devoir, k.calendrier, k.periode, k.ressource), k.attendu)
        << k.devoir << " " << k.calendrier << " " << k.periode << " " << k.ressource;
  const uint32_t sous = Devoir(b, 140);
  DevoirPeriode(sous, groupe, s2);
  EXPECT_EQ(q.GetDevoirsDuServicePour(a, 0, s2, 0), (V{d, sous}));
  EXPECT_EQ(q.GetDevoirsDuServicePour(a, 0, s2, l1), (V{d}));
  EXPECT_EQ(q.GetDevoirsDuServicePour(a, 0, 0, 0), (V{d, libre, sous}));
}

TEST_F(RequetesNotation, Clotures) {
  RessourceService(td, a);
  RessourcePeriode(l1, s1, true);
  RessourcePeriode(l1, s2, false);
  // Closure is read for the class of the service's TD group.
  EXPECT_TRUE(q.EstServiceOuvertDansPeriode(a, 0));
  EXPECT_FALSE(q.EstServiceOuvertDansPeriode(a, s1));
  EXPECT_TRUE(q.EstServiceOuvertDansPeriode(a, s2));
  EXPECT_TRUE(q.EstServiceOuvertDansPeriode(b, s1));  // no resources
  // Only the active periods of the service count.
  const uint32_t lienS1 = PeriodeService(s1, a, false);
  PeriodeService(s2, a, true);
  EXPECT_TRUE(q.EstServiceSansPeriodeCloturee(a));
  const uint32_t dansS1 = Devoir(a, 150), dansS2 = Devoir(a, 250), sousS1 = Devoir(b, 160);
  DevoirPeriode(dansS2, td, s2);
  DevoirPeriode(sousS1, td, s1);
  EXPECT_FALSE(q.AvecDevoirDansPeriodeCloturee(a));  // S1 inactive
  TypeRelationPeriodeNotationServiceNotation r;
  periodesServices->LireArticleExistant(lienS1, r);
  r.PeriodeActive = true;
  periodesServices->Modifier(lienS1, r);
  EXPECT_FALSE(q.EstServiceSansPeriodeCloturee(a));
  // A sub-service's assignment tied to the TD group in the closed period.
  EXPECT_TRUE(q.AvecDevoirDansPeriodeCloturee(a));
  EXPECT_FALSE(q.EstDevoirCloture(sousS1));  // B has no resources
  EXPECT_FALSE(q.EstDevoirCloture(dansS2));
  // Tied to the class itself, not to the service's resource: not counted by
  // AvecDevoirDansPeriodeCloturee, nor by EstDevoirCloture.
  DevoirPeriode(dansS1, l1, s1);
  devoirsPeriodes->SupprimerArticle(devoirsPeriodes->GetRelation(sousS1, td, s1));
  EXPECT_FALSE(q.AvecDevoirDansPeriodeCloturee(a));
  EXPECT_FALSE(q.EstDevoirCloture(dansS1));
  DevoirPeriode(dansS1, td, s1);
  EXPECT_TRUE(q.AvecDevoirDansPeriodeCloturee(a));
  EXPECT_TRUE(q.EstDevoirCloture(dansS1));
  EXPECT_FALSE(q.EstDevoirCloture(99));
}

TEST_F(RequetesNotation, UnePeriodeOuverte) {
  // Without any period, then with a closed one only, then an open one too;
  // read for the resource itself, not for its class.
  EXPECT_FALSE(q.AUnePeriodeOuverte(l1));
  RessourcePeriode(l1, s1, true);
  EXPECT_FALSE(q.AUnePeriodeOuverte(l1));
  RessourcePeriode(l1, s2, false);
  EXPECT_TRUE(q.AUnePeriodeOuverte(l1));
  EXPECT_FALSE(q.AUnePeriodeOuverte(td));
  EXPECT_FALSE(q.AUnePeriodeOuverte(l2));
  EXPECT_FALSE(q.AUnePeriodeOuverte(99));
}

TEST_F(RequetesNotation, DatesDePeriodePourUneClasse) {
  RessourcePeriode(l1, s1, false, 0, 180);
  // Zeros replaced by the period's own dates, for the class of a TD group.
  EXPECT_EQ(q.GetDateDebutPeriodePourRessource(td, s1), TDateTime(100));
  EXPECT_EQ(q.GetDateFinPeriodePourRessource(td, s1), TDateTime(180));
  EXPECT_EQ(q.GetDateDebutPeriodePourRessource(l1, s1), TDateTime(100));
  // A class without a link to the period.
  EXPECT_EQ(q.GetDateDebutPeriodePourRessource(l2, s1), TDateTime(0.0));
  EXPECT_EQ(q.GetDateFinPeriodePourRessource(l1, s2), TDateTime(0.0));
}

TEST_F(RequetesNotation, ElevesDesRessourcesSelonLesPeriodes) {
  RessourcePeriode(l1, s1, false, 0, 180);  // S1 ends on 180 for L1
  RessourcePeriode(l1, s2);
  const uint32_t zoe = Eleve("Zoé"), marc = Eleve("Marc"), luc = Eleve("Luc"), ana = Eleve("Ana");
  Membre(zoe, td, TDateTime(100), TDateTime(150));
  Membre(marc, td, TDateTime(190), TDateTime(250));  // after S1 ends for L1
  Membre(luc, td, TDateTime(260));
  Membre(ana, l2, TDateTime(100), TDateTime(300));  // a class without periods
  const V ressources{td, l2};
  // The periods of a calendar.
  EXPECT_EQ(q.GetElevesDesRessources(ressources, semestres, 0), (V{zoe, marc, luc}));
  EXPECT_TRUE(q.GetElevesDesRessources(ressources, trimestres, 0).empty());
  // One period.
  EXPECT_EQ(q.GetElevesDesRessources(ressources, 0, s1), (V{zoe}));
  EXPECT_EQ(q.GetElevesDesRessources(ressources, 0, s2), (V{marc, luc}));
  // Both 0: the periods of each resource's class.
  EXPECT_EQ(q.GetElevesDesRessources(ressources, 0, 0), (V{zoe, marc, luc}));
  EXPECT_TRUE(q.GetElevesDesRessources(V{l2}, 0, 0).empty());
  // Through a service and its sub-service.
  RessourceService(l2, a);
  RessourceService(td, b);
  RessourcePeriode(l2, s1);
  EXPECT_EQ(q.GetElevesDuService(a, 0, s1), (V{zoe, ana}));
  EXPECT_EQ(q.GetElevesDuService(b, 0, s1), (V{zoe}));
  // A student of an assignment belongs to one of its service's resources on
  // its day.
  const uint32_t d = Devoir(b, 120);
  EXPECT_TRUE(q.EstEleveDuDevoir(zoe, d));
  EXPECT_FALSE(q.EstEleveDuDevoir(marc, d));
  EXPECT_FALSE(q.EstEleveDuDevoir(zoe, 99));
  // Asked before a student's mark is set: an assignment made at 14:24 on the
  // last day of Zoé's membership concerns her, one on the next day does not.
  const uint32_t dernierJour = Devoir(b, 150.6), lendemain = Devoir(b, 151.25);
  EXPECT_TRUE(q.EleveConcerneParDevoir(zoe, dernierJour));
  EXPECT_FALSE(q.EleveConcerneParDevoir(zoe, lendemain));
  EXPECT_FALSE(q.EleveConcerneParDevoir(marc, dernierJour));
  EXPECT_FALSE(q.EleveConcerneParDevoir(zoe, 99));
}

TEST_F(RequetesNotation, DatesDePeriodeValides) {
  // Against the other periods' own dates: touching refuses, a day apart passes.
  EXPECT_TRUE(q.SontDatesPeriodeValides(s1, TDateTime(100), TDateTime(200)));
  EXPECT_FALSE(q.SontDatesPeriodeValides(s1, TDateTime(100), TDateTime(201)));
  EXPECT_FALSE(q.SontDatesPeriodeValides(s2, TDateTime(200), TDateTime(300)));
  EXPECT_FALSE(q.SontDatesPeriodeValides(s1, TDateTime(150), TDateTime(140)));
  EXPECT_TRUE(q.SontDatesPeriodeValides(t1, TDateTime(100), TDateTime(300)));  // alone in its calendar
  EXPECT_TRUE(q.SontDatesPeriodeValides(99, TDateTime(5), TDateTime(1)));
  const uint32_t sansCalendrier = PeriodeNotation("Hors", 0, 1, 2);
  EXPECT_TRUE(q.SontDatesPeriodeValides(sansCalendrier, TDateTime(5), TDateTime(1)));
  // Whole days: a start later in the day another period ends still shares
  // that day; a start and an end on one day pass whatever their hours.
  const uint32_t annuel = CalendrierNotation("Jours");
  PeriodeNotation("A", annuel, 10, 20);
  const uint32_t b = PeriodeNotation("B", annuel, 30, 40);
  EXPECT_FALSE(q.SontDatesPeriodeValides(b, TDateTime(20.75), TDateTime(40)));
  EXPECT_TRUE(q.SontDatesPeriodeValides(b, TDateTime(21.25), TDateTime(40)));
  EXPECT_TRUE(q.SontDatesPeriodeValides(b, TDateTime(25.75), TDateTime(25.25)));
  // For a resource: the other periods linked to it, their link's dates with
  // zeros replaced; zeros of the new dates replaced by the period's own.
  const uint32_t lien = RessourcePeriode(l1, s2);
  EXPECT_TRUE(q.SontDatesPeriodeValidesPourRessource(s1, l1, TDateTime(), TDateTime()));
  EXPECT_FALSE(q.SontDatesPeriodeValidesPourRessource(s1, l1, TDateTime(), TDateTime(201)));
  EXPECT_FALSE(q.SontDatesPeriodeValidesPourRessource(s1, l1, TDateTime(250), TDateTime()));  // start after end
  TypeRelationRessourcePeriodeNotation r;
  ressourcesPeriodes->LireArticleExistant(lien, r);
  r.DateDebut = TDateTime(200);
  ressourcesPeriodes->Modifier(lien, r);
  EXPECT_FALSE(q.SontDatesPeriodeValidesPourRessource(s1, l1, TDateTime(), TDateTime()));
  EXPECT_TRUE(q.SontDatesPeriodeValidesPourRessource(s1, l1, TDateTime(), TDateTime(199)));
  EXPECT_TRUE(q.SontDatesPeriodeValidesPourRessource(s1, l2, TDateTime(), TDateTime(250)));  // L2 not linked
  EXPECT_TRUE(q.SontDatesPeriodeValidesPourRessource(sansCalendrier, l1, TDateTime(5), TDateTime(1)));
  EXPECT_THROW(q.SontDatesPeriodeValidesPourRessource(99, l1, TDateTime(), TDateTime()), EExceptionArticleInexistant);
}

}  // namespace

}  // namespace essai_model_requetes_notation
