// The hour limits of subjects and resources and the incompatible subjects:
// the places where the evaluated course would go beyond a limit, with the
// cousin courses that make it, what a class counts and what its tutorial
// groups count, the kinds that give no constraint, and the repulsion values
// of a subject's daily limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/Cours.h"
#include "placement/ContexteEvalCours.h"
#include "placement/ContraintesMaxHoraires.h"
#include "placement/EvaluateurCours.h"
#include "placement/Evaluation.h"
#include "placement/EvaluationCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/placement/EvaluationEssai.h"

using namespace kc;

namespace essai_contraintes_max_horaires {

using ::essai::Domaine;
using ::essai::Semaines;
using kc::essai_moteur::TDiagnosticEssai;
using G = TypeGenreRessource;
using S = TypeSymptome;

// The test base's grid: 5 days of 20 places.
constexpr int32_t kNbJours = 5;
constexpr int32_t kNbHoraires = 20;

using Vu = kc::essai_moteur::TypeElementVu;

// Diagnoses by default the same weeks 1 to 10 that Evaluer() evaluates.
std::vector<Vu> Elements(TEvaluation& AEval, TypeCoordGrille ACoord, TypeDomaine ASemaines = Semaines(1, 10)) {
  return kc::essai_moteur::ElementsVus(AEval, ACoord, ASemaines);
}

// Fixture for courses that share a subject and a resource. The tests place the cousins with
// CoursDe(), create the course to judge with Evalue() and pass its number to Evaluer().
struct MaxHorairesBase : ::testing::Test, essai::TBaseEssai {
  // Linear place number with days and slots from 0: Place(1, 2) is 22.
  static int32_t Place(int32_t jour, int32_t horaire) { return jour * kNbHoraires + horaire; }

  // The limits are compared with numbers of grid places, and 0 stands for no limit.
  uint32_t MatiereAvec(const std::string& nom, int32_t maxJour, int32_t maxHebdo) {
    TypeMatiere m;
    matieres->InitialiserArticle(m);
    m.Libelle = nom;
    m.MaxHeuresJour = maxJour;
    m.MaxHeuresHebdo = maxHebdo;
    return matieres->Creer(m);
  }
  // Both tests that use it give the evaluated course's subject first.
  uint32_t Incompatibles(uint32_t a, uint32_t b) {
    TypeRelationMatieres r;
    r.NumeroMatiere1 = a;
    r.NumeroMatiere2 = b;
    return relationsMatieres->Creer(r);
  }
  // A course of the subject with the resource on the weeks, placed unless
  // it is to be placed.
  uint32_t CoursDe(uint32_t deLaMatiere, uint32_t ressource, int32_t place, int32_t duree, TypeDomaine semaines,
                   TypeEtatCours etat = TypeEtatCours::Pose) {
    // The course is created with the base's subject and moved to the wanted one just after. The
    // resource is linked on the same weeks as the course, so it takes part in all of them.
    const uint32_t c = CoursPlace(place, duree, semaines, etat);
    ModifierCours(c, [&](TypeCours& k) { k.NumeroMatiere = deLaMatiere; });
    Lier(c, ressource, semaines);
    return c;
  }
  // The course to judge is left unplaced, so place 0 is no real position. Unplaced courses from
  // earlier steps of a test do not count as cousins either.
  uint32_t Evalue(uint32_t deLaMatiere, uint32_t ressource, int32_t duree) {
    return CoursDe(deLaMatiere, ressource, 0, duree, Semaines(1, 10), TypeEtatCours::APoser);
  }
  std::unique_ptr<TEvaluation> Evaluer(uint32_t numeroCours, TypeMetaContraintes kinds) {
    // The evaluator ends with this call, and the master context is moved into the evaluation it
    // creates.
    TEvaluateurCours ev(racine.get(), std::move(kinds), {});
    auto master = std::make_unique<TContexteMasterKC>(racine.get(), kNbJours, kNbHoraires, Semaines(1, 10),
                                                      PonderationsParDefaut);
    return ev.CreerEvaluation(numeroCours, std::move(master), 0, TypeDomaine());
  }
};

// --- Subject limits

TEST_F(MaxHorairesBase, LimiteDuJourDUneMatiereDepassee) {
  // Daily limit of 4 places and no weekly one, so the daily kind alone has something to check.
  const uint32_t math = MatiereAvec("Maths", 4, 0);
  const uint32_t histoire = MatiereAvec("Histoire", 0, 0);
  const uint32_t classe = Ressource(G::Classe, "6A");
  const TypeDomaine s23 = Domaine({2, 3});
  // The cousins take 2 places each on day 1, both on weeks 2 and 3. Neither reaches the threshold
  // alone; together they do.
  const uint32_t x = CoursDe(math, classe, Place(1, 2), 2, s23);
  const uint32_t y = CoursDe(math, classe, Place(1, 8), 2, s23);
  CoursDe(histoire, classe, Place(1, 12), 2, s23);
  // A length of 1 lowers the threshold by one: the cousins may hold up to 4 - 1 = 3 places before
  // the course no longer fits.
  const uint32_t numero = Evalue(math, classe, 1);
  auto v = Evaluer(numero, {&kMetaContrainteMaxHoraireJourMatiere});
  ASSERT_EQ(v->NbContraintesAppliquees(), 1);
  // Two cousins of 2 places: 4 places above 4 - 1; the history course does
  // not count. Every start place of that day, none of another day.
  for (TypeHoraire h : {0, 5, 19}) {
    SCOPED_TRACE(h);
    // The element names the class, the weeks over the limit and the cousins that were added up.
    // The history course must not be among them.
    EXPECT_EQ(Elements(*v, CoordGrille(1, h)), (std::vector<Vu>{{S::_DMaxHeureJourMatiere, classe, s23, {x, y}}}));
    EXPECT_TRUE(Elements(*v, CoordGrille(2, h)).empty());
    EXPECT_TRUE(Elements(*v, CoordGrille(0, h)).empty());
  }
  // y on week 3 only: x alone on week 2 (2 places) does not go beyond.
  ModifierCours(y, [](TypeCours& k) { k.DomaineCours = k.DomainePotentiel = Domaine({3}); });
  // A new evaluation is built because the weeks of y have changed since v was created. Week 3
  // still holds 2 + 2 places, above 3, while week 2 is down to 2.
  auto w = Evaluer(numero, {&kMetaContrainteMaxHoraireJourMatiere});
  // The element carries one list of cousins for its weeks, and both x and y make the total of week
  // 3.
  EXPECT_EQ(Elements(*w, CoordGrille(1, 5)),
            (std::vector<Vu>{{S::_DMaxHeureJourMatiere, classe, Domaine({3}), {x, y}}}));
}

TEST_F(MaxHorairesBase, LimiteDeLaSemaineDUneMatiere) {
  // The mirror of the previous test: no daily limit, and 4 places per week.
  const uint32_t math = MatiereAvec("Maths", 0, 4);
  const uint32_t classe = Ressource(G::Classe, "6A");
  // The cousins lie on different days, so a total made per day would never go beyond 3. They meet
  // in week 5 alone.
  const uint32_t x = CoursDe(math, classe, Place(0, 2), 2, Domaine({5, 6}));
  const uint32_t y = CoursDe(math, classe, Place(3, 8), 2, Domaine({5}));
  const uint32_t numero = Evalue(math, classe, 1);
  auto v = Evaluer(numero, {&kMetaContrainteMaxHoraireSemaineMatiere});
  ASSERT_EQ(v->NbContraintesAppliquees(), 1);
  // Week 5: 4 places above 4 - 1, on any day; week 6: 2 places.
  for (int32_t jour = 0; jour < kNbJours; ++jour) {
    SCOPED_TRACE(jour);
    // Days 1, 2 and 4 have no cousin and must report the same element, since a weekly total does
    // not depend on the day chosen.
    EXPECT_EQ(Elements(*v, CoordGrille(jour, 10)),
              (std::vector<Vu>{{S::_DMaxHeureHebdoMatiere, classe, Domaine({5}), {x, y}}}));
  }
}

TEST_F(MaxHorairesBase, SansLimiteNiIncompatibiliteAucuneContrainte) {
  const uint32_t libre = MatiereAvec("Libre", 0, 0);
  // Has both limits and, through the relation below, an incompatible subject, so all three kinds
  // apply to it.
  const uint32_t limitee = MatiereAvec("Limitee", 3, 10);
  const uint32_t autre = MatiereAvec("Autre", 0, 0);
  Incompatibles(limitee, autre);
  const uint32_t classe = Ressource(G::Classe, "6A");
  const uint32_t td = Ressource(G::TD, "6A1");
  const uint32_t option = Ressource(G::Option, "Latin");
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t salle = Ressource(G::Salle, "S1");
  struct Cas {
    const char* Nom;
    uint32_t Matiere;
    const TMetaContrainte* Genre;
    std::vector<uint32_t> Attendues;  // the evaluated resources given a constraint
  };
  // The first three cases vary the kind on a subject with nothing to check. The last three expect
  // the class, the tutorial group and the option, but neither the teacher nor the room.
  const Cas cas[] = {
      {"limite de la semaine, sans limite", libre, &kMetaContrainteMaxHoraireSemaineMatiere, {}},
      {"limite du jour, sans limite", libre, &kMetaContrainteMaxHoraireJourMatiere, {}},
      {"incompatibilite, sans relation", libre, &kMetaContrainteIncompatibiliteMatiere, {}},
      {"limite de la semaine", limitee, &kMetaContrainteMaxHoraireSemaineMatiere, {classe, td, option}},
      {"limite du jour", limitee, &kMetaContrainteMaxHoraireJourMatiere, {classe, td, option}},
      {"incompatibilite", limitee, &kMetaContrainteIncompatibiliteMatiere, {classe, td, option}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // No course is placed in this test, so the constraints come from the subject's settings and
    // not from cousins already there.
    const uint32_t numero = CoursPlace(0, 1, Semaines(1, 10), TypeEtatCours::APoser);
    ModifierCours(numero, [&](TypeCours& k) { k.NumeroMatiere = c.Matiere; });
    for (uint32_t r : {prof, classe, td, option, salle}) Lier(numero, r, Semaines(1, 10));
    auto master = new TContexteMasterKC(racine.get(), kNbJours, kNbHoraires, Semaines(1, 10), PonderationsParDefaut);
    // The context is built by hand, with a length of 1, because the test looks at the constraints
    // themselves and not at what they report.
    TContexteEvalCours contexte(master, numero, 1, TypeDomaine{});
    std::vector<uint32_t> vues;
    // The casts in the loop are unchecked: they hold as long as the kinds in the table produce
    // constraints on a resource. A kind that produced another type must not be added to this
    // table.
    for (const auto& k : c.Genre->GenererContraintes(&contexte))
      vues.push_back(static_cast<TRessourceEvalueeKC*>(static_cast<TContrainteRessource*>(k.get())->FRessource)->FNumero);
    // Makes the comparison independent of the order of generation. The expected lists are in
    // ascending number, which is the order in which the resources were created.
    std::sort(vues.begin(), vues.end());
    EXPECT_EQ(vues, c.Attendues);
  }
}

TEST_F(MaxHorairesBase, MatieresIncompatiblesQuelleQueSoitLaDuree) {
  const uint32_t francais = MatiereAvec("Francais", 0, 0);
  const uint32_t latin = MatiereAvec("Latin", 0, 0);
  Incompatibles(francais, latin);
  const uint32_t classe = Ressource(G::Classe, "6A");
  // A single place late on day 1 is enough: no threshold is involved, unlike for the hour limits.
  const uint32_t x = CoursDe(latin, classe, Place(1, 15), 1, Domaine({3}));
  CoursDe(francais, classe, Place(1, 3), 1, Domaine({3, 4}));  // the same subject: no incompatibility
  for (TypeHoraire duree : {1, 4}) {
    SCOPED_TRACE(duree);
    const uint32_t numero = Evalue(francais, classe, duree);
    auto v = Evaluer(numero, {&kMetaContrainteIncompatibiliteMatiere});
    ASSERT_EQ(v->NbContraintesAppliquees(), 1);
    // The first slot, one in the middle and the last start at which the course still ends within
    // the day: 19 for one place, 16 for four.
    for (TypeHoraire h : {0, 10, 20 - duree}) {
      SCOPED_TRACE(h);
      // Week 4 holds only the course of the same subject, so week 3 alone is reported, with the
      // Latin course as its cause.
      EXPECT_EQ(Elements(*v, CoordGrille(1, h)),
                (std::vector<Vu>{{S::_DMatieresIncompatibles, classe, Domaine({3}), {x}}}));
      EXPECT_TRUE(Elements(*v, CoordGrille(2, h)).empty());
    }
  }
}

// --- What a class and its tutorial groups count

TEST_F(MaxHorairesBase, LesHeuresDUnTDComptentPourLeTDPasPourSaClasse) {
  const uint32_t math = MatiereAvec("Maths", 4, 0);
  const uint32_t classe = Ressource(G::Classe, "6A");
  const uint32_t td = Ressource(G::TD, "6A1");
  // The group becomes a part of the class through a partition, then the two are linked. The count
  // expected below for the group rests on this relation.
  DansPartition(td, Partition(classe, "Moities"));
  Relier(classe, td);
  // The class and the group get the same limit as the subject, so one set of courses and totals
  // serves both kinds.
  ModifierRessource(classe, [](TypeRessource& r) { r.MaxHeuresJour = 4; });
  ModifierRessource(td, [](TypeRessource& r) { r.MaxHeuresJour = 4; });
  // One course for the class and one for the group, on the same day and week: 2 places each.
  const uint32_t x = CoursDe(math, classe, Place(1, 0), 2, Domaine({2}));
  const uint32_t z = CoursDe(math, td, Place(1, 6), 2, Domaine({2}));
  struct Cas {
    const char* Nom;
    const TMetaContrainte* Genre;
    S Symptome;
  };
  const Cas cas[] = {{"limite de la matiere", &kMetaContrainteMaxHoraireJourMatiere, S::_DMaxHeureJourMatiere},
                     {"limite de la ressource", &kMetaContrainteMaxHoraireJourRessource, S::_DMaxHeureJourRessource}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The class counts its own course only: 2 places, not above 4 - 1.
    const uint32_t pourClasse = Evalue(math, classe, 1);
    auto v = Evaluer(pourClasse, {c.Genre});
    // Adding the group's course would give 4 places, above 3, and an element here. The empty
    // result shows that it is left out.
    EXPECT_TRUE(Elements(*v, CoordGrille(1, 10)).empty());
    // The group counts its class's course and its own.
    const uint32_t pourTD = Evalue(math, td, 1);
    auto w = Evaluer(pourTD, {c.Genre});
    // The group attends both courses: 2 + 2 = 4 places, above 4 - 1. The element is booked on the
    // group although x belongs to the class.
    EXPECT_EQ(Elements(*w, CoordGrille(1, 10)), (std::vector<Vu>{{c.Symptome, td, Domaine({2}), {x, z}}}));
  }
}

// --- Resource limits

TEST_F(MaxHorairesBase, LimitesDUnProfesseur) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  // Two different limits on one teacher, so that each kind has to read its own: 3 places a day, 5
  // a week.
  ModifierRessource(prof, [](TypeRessource& r) {
    r.MaxHeuresJour = 3;
    r.MaxHeuresHebdo = 5;
  });
  // These courses use the base's own subject, as the limits tested here are the teacher's and not
  // a subject's.
  const uint32_t a = CoursDe(matiere, prof, Place(0, 0), 2, Domaine({2}));
  const uint32_t b = CoursDe(matiere, prof, Place(0, 5), 2, Domaine({2, 3}));
  // Away from day 0, it adds to the weekly total of week 2 but not to the daily one, which
  // separates the two kinds.
  const uint32_t c = CoursDe(matiere, prof, Place(3, 0), 2, Domaine({2}));
  const uint32_t numero = Evalue(matiere, prof, 1);
  struct Sonde {
    TypeCoordGrille Coord;
    std::vector<Vu> Attendus;
  };
  struct Cas {
    const char* Nom;
    const TMetaContrainte* Genre;
    std::vector<Sonde> Sondes;
  };
  // The weekly case also probes the last slot of day 4, a day without courses, since the excess
  // holds for the whole week.
  const Cas cas[] = {
      // Day 0: 4 places on week 2, above 3 - 1; 2 on week 3. Day 3: 2.
      {"jour",
       &kMetaContrainteMaxHoraireJourRessource,
       {{CoordGrille(0, 10), {{S::_DMaxHeureJourRessource, prof, Domaine({2}), {a, b}}}},
        {CoordGrille(3, 10), {}},
        {CoordGrille(1, 10), {}}}},
      // Week 2: 6 places above 5 - 1; week 3: 2.
      {"semaine",
       &kMetaContrainteMaxHoraireSemaineRessource,
       {{CoordGrille(0, 10), {{S::_DMaxHeureHebdoRessource, prof, Domaine({2}), {a, b, c}}}},
        {CoordGrille(4, 19), {{S::_DMaxHeureHebdoRessource, prof, Domaine({2}), {a, b, c}}}}}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    auto v = Evaluer(numero, {k.Genre});
    ASSERT_EQ(v->NbContraintesAppliquees(), 1);
    for (const Sonde& s : k.Sondes) {
      SCOPED_TRACE(testing::Message() << "place " << s.Coord.Jour << "," << s.Coord.Horaire);
      EXPECT_EQ(Elements(*v, s.Coord), s.Attendus);
    }
  }
}

// --- Subject repulsion

TEST_F(MaxHorairesBase, RepulsionDeLaMatiereLeMemeJourEtLesJoursVoisins) {
  // The limit of 6 is never reached: 2 places of cousin are well below 6 - 1. The constraint
  // exists all the same, and it carries the repulsion.
  const uint32_t math = MatiereAvec("Maths", 6, 0);
  const uint32_t classe = Ressource(G::Classe, "6A");
  CoursDe(math, classe, Place(2, 4), 2, Domaine({2, 3}));
  const uint32_t numero = Evalue(math, classe, 1);
  auto v = Evaluer(numero, {&kMetaContrainteMaxHoraireJourMatiere});
  ASSERT_EQ(v->NbContraintesAppliquees(), 1);
  struct Cas {
    TypeCoordGrille Coord;
    int Attendue;  // on weeks 2 and 3
  };
  // The same day weighs the 5 days of the grid times the cousin's 2 places,
  // the days around its 2 places.
  const Cas cas[] = {{CoordGrille(2, 0), 10}, {CoordGrille(2, 19), 10}, {CoordGrille(1, 7), 2},
                     {CoordGrille(3, 7), 2},  {CoordGrille(0, 0), 0},   {CoordGrille(4, 0), 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "place " << c.Coord.Jour << "," << c.Coord.Horaire);
    // A new object for each place, so that no value is left from the previous one.
    TValeurPlaceCours valeur;
    v->GetValeurPlace(c.Coord, valeur, false);
    EXPECT_EQ(valeur.Valeur(TypeGenreValPlace::GVP_RepulsionMatiere, 2), c.Attendue);
    EXPECT_EQ(valeur.Valeur(TypeGenreValPlace::GVP_RepulsionMatiere, 3), c.Attendue);
    // Week 4 has no cousin, so nothing pushes the course away there.
    EXPECT_EQ(valeur.Valeur(TypeGenreValPlace::GVP_RepulsionMatiere, 4), 0);
  }
}

}  // namespace essai_contraintes_max_horaires
