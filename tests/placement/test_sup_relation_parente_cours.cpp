/*
 * Exercises the navigation over families of courses (parent, children, siblings and the relations
 * joining them), the counts and weeks derived from it, the rules for changing placement
 * properties, and the comparison of two courses bit by bit. The navigation tests put the course
 * cursor and the relation cursor on a start position, call a function on the base, then check the
 * answer and where the cursors ended. ParenteCours builds the shared family; Proprietes adds a
 * factory for courses of a chosen shape, and Compactabilite adds two nearly identical courses.
 * Several functions that take a course number are also checked to raise
 * EExceptionArticleInexistant for an unknown one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/xi/Xi.h"
#include "model/Cours.h"
#include "placement/SupRelationParenteCours.h"
#include "tests/model/BaseEssai.h"

namespace essai_sup_relation_parente_cours {

using namespace kc;
using ::essai::Domaine;
using ::essai::Semaines;
using E = TypeEtatCours;
using F = TypeGenreFractionnement;
using M = TypeMobiliteCours;
using PC = TypeParenteCours;
using GC = TypeGenreCompactabilite;
using Appel = std::pair<uint32_t, uint32_t>;  // (current course, current parent relation)
using Appels = std::vector<Appel>;

// A parent P (weeks 1..8 placed, potential 1..20, 10 weeks) with children
// F1 (Pose, 1..4), F2 (Impose, 5..8) and F3 (APoser, stale weeks {30},
// potential 9..20), through relations R1, R2, R3; a simple course S and a
// child O without parent relation.
struct ParenteCours : ::testing::Test, essai::TBaseEssai {
  uint32_t P = 0, F1 = 0, F2 = 0, F3 = 0, S = 0, O = 0;
  uint32_t R1 = 0, R2 = 0, R3 = 0;

  TBaseXiKC* base() { return racine.get(); }
  uint32_t CoursCourant() { return cours->Courant()->NumeroCourant(); }
  uint32_t RelationCourante() { return parentes->Courant()->NumeroCourant(); }
  // Sets the start position of a test. A relation of 0 means that the relation cursor is left as
  // it is, not cleared. The assertions leave this helper only, so a failure is recorded but the
  // calling test goes on.
  void Courants(uint32_t c, uint32_t relation) {
    ASSERT_TRUE(cours->Courant()->Acceder(c));
    if (relation != 0) {
      ASSERT_TRUE(parentes->Courant()->Acceder(relation));
    }
  }
  // Both cursors' save stacks are empty again.
  void PilesVides(const std::string& cas) {
    EXPECT_FALSE(cours->Courant()->Restaurer()) << cas;
    EXPECT_FALSE(parentes->Courant()->Restaurer()) << cas;
  }
  // Creates a child in the given state and links it to pere. The number of weeks is set apart from
  // the weeks themselves, because the code under test reads the two independently.
  uint32_t Enfant(uint32_t pere, E etat, TypeDomaine semaines, int32_t nombreSemaines) {
    const uint32_t f = CoursPlace(10, 2, semaines, etat, PC::CoursFils);
    ModifierCours(f, [&](TypeCours& c) { c.NombreSemaines = nombreSemaines; });
    Fils(pere, f);
    return f;
  }
  // The callback that records the cursors and answers true on `arret`.
  TypeRappelParenteCours Enregistreur(Appels& appels, uint32_t arret = 0) {
    // The list is captured by reference, so it must outlive the callback. With arret at its
    // default of 0 no real course matches and the walk runs to its end.
    return [this, &appels, arret](TBaseXiKC*) {
      appels.emplace_back(CoursCourant(), RelationCourante());
      return CoursCourant() == arret;
    };
  }

  void SetUp() override {
    P = CoursPlace(10, 2, Semaines(1, 8), E::Pose, PC::CoursPere);
    // The three measures of P are kept different: 8 weeks placed, 20 potential, 10 as the number
    // of weeks. A function reading the wrong one gives a visibly wrong answer.
    ModifierCours(P, [](TypeCours& c) {
      c.DomainePotentiel = Semaines(1, 20);
      c.NombreSemaines = 10;
    });
    F1 = CoursPlace(10, 2, Semaines(1, 4), E::Pose, PC::CoursFils);
    F2 = CoursPlace(10, 2, Semaines(5, 8), E::Impose, PC::CoursFils);
    // F3 has weeks although it is not placed. Week 30 belongs to no other course of the family, so
    // it betrays a calculation that forgets to look at the state.
    F3 = CoursPlace(10, 2, Domaine({30}), E::APoser, PC::CoursFils);
    ModifierCours(F3, [](TypeCours& c) {
      c.DomainePotentiel = Semaines(9, 20);
      c.NombreSemaines = 2;
    });
    // The relations are created in the order of the children, and the walks below are expected to
    // visit them in that order.
    R1 = Fils(P, F1);
    R2 = Fils(P, F2);
    R3 = Fils(P, F3);
    S = Cours();
    O = Cours(PC::CoursFils);
  }
};

// --- walks to the parent and the first child

TEST_F(ParenteCours, AccederAuCoursPere) {
  struct Cas {
    const char* nom;
    uint32_t depart;
    bool reponse;
    uint32_t cours, relation;  // the cursors after (relation before: R3)
  };
  const Cas cas[] = {
      {"parent stays", P, true, P, R3},
      {"child goes to its parent", F2, true, P, R2},
      {"orphan child", O, false, O, R3},
      {"simple course", S, false, S, R3},
  };
  for (const Cas& c : cas) {
    Courants(c.depart, R3);
    EXPECT_EQ(AccederAuCoursPere(base()), c.reponse) << c.nom;
    EXPECT_EQ(CoursCourant(), c.cours) << c.nom;
    EXPECT_EQ(RelationCourante(), c.relation) << c.nom;
  }
  // Leaves no current course, for which the answer must be false.
  cours->Courant()->Acceder(0);
  EXPECT_FALSE(AccederAuCoursPere(base()));
}

// Going to the first child moves the course cursor alone. R3 must remain current even though F1 is
// reached through R1, which differs from the move to the parent tested above.
TEST_F(ParenteCours, AccederAuPremierCoursFils) {
  struct Cas {
    const char* nom;
    uint32_t depart;
    bool reponse;
    uint32_t cours;
  };
  const Cas cas[] = {
      {"parent", P, true, F1},
      {"child", F2, false, F2},
      {"simple", S, false, S},
  };
  for (const Cas& c : cas) {
    Courants(c.depart, R3);
    EXPECT_EQ(AccederAuPremierCoursFils(base()), c.reponse) << c.nom;
    EXPECT_EQ(CoursCourant(), c.cours) << c.nom;
    EXPECT_EQ(RelationCourante(), R3) << c.nom;
  }
}

TEST_F(ParenteCours, NumeroDuCoursPere) {
  // A parent and a simple course answer with their own number, a child with its parent's, and a
  // child without relation with 0. The lookup must move neither cursor.
  const std::pair<uint32_t, uint32_t> cas[] = {{P, P}, {F1, P}, {F3, P}, {S, S}, {O, 0}};
  for (auto [depart, attendu] : cas) {
    Courants(depart, R1);
    EXPECT_EQ(NumeroDuCoursPere(base()), attendu) << depart;
    EXPECT_EQ(CoursCourant(), depart);
    EXPECT_EQ(RelationCourante(), R1);
  }
  cours->Courant()->Acceder(0);
  EXPECT_EQ(NumeroDuCoursPere(base()), 0u);
}

// --- walks over children, siblings and relations

// The three walks as one signature: (callback, flag).
using TypeParcours = std::function<bool(TBaseXiKC*, const TypeRappelParenteCours&, bool)>;
const TypeParcours kFils = [](TBaseXiKC* b, const TypeRappelParenteCours& r, bool avec) {
  return PourChaqueCoursFils(b, r, avec);
};
const TypeParcours kFreres = [](TBaseXiKC* b, const TypeRappelParenteCours& r, bool avec) {
  return PourChaqueCoursFrere(b, r, avec);
};
// The flag is ignored here because the walk over relations takes none; the rows of the table pass
// false for it.
const TypeParcours kRelations = [](TBaseXiKC* b, const TypeRappelParenteCours& r, bool) {
  return PourChaqueRelationParente(b, r);
};

TEST_F(ParenteCours, ParcoursDesFilsDesFreresEtDesRelations) {
  // F2 is also the parent of X: both sides of F2 are its relations, as a set.
  const uint32_t X = Cours(PC::CoursFils);
  // Makes F2 a child through R2 and a parent through R4, so the relations walk has to find it on
  // both sides.
  const uint32_t R4 = Fils(F2, X);
  struct Cas {
    const char* nom;
    // Refers to one of the constants above, which live for the whole program, so the rows can
    // safely keep a reference.
    const TypeParcours& parcours;
    uint32_t depart;
    bool avec;  // AAvecPere, AAvecLuiMeme
    uint32_t arret;
    Appels appels;  // the answer is whether the walk stopped
  };
  // During the visit of a child the relation cursor is on that child's own relation. The start
  // course visited first by the children walk has no such relation, so R3, the initial one, is
  // still current. A simple course can visit itself through the children walk, but the siblings
  // walk makes no call without a parent, even with the flag set.
  const Cas cas[] = {
      {"children", kFils, P, false, 0, {{F1, R1}, {F2, R2}, {F3, R3}}},
      {"parent first", kFils, P, true, 0, {{P, R3}, {F1, R1}, {F2, R2}, {F3, R3}}},
      {"children, stops at F2", kFils, P, false, F2, {{F1, R1}, {F2, R2}}},
      {"stops at the parent", kFils, P, true, P, {{P, R3}}},
      {"children of a simple course", kFils, S, false, 0, {}},
      {"simple course with itself", kFils, S, true, 0, {{S, R3}}},
      {"children of a child", kFils, F1, false, 0, {}},
      {"siblings of F2", kFreres, F2, false, 0, {{F1, R1}, {F3, R3}}},
      {"siblings with itself", kFreres, F2, true, 0, {{F1, R1}, {F2, R2}, {F3, R3}}},
      {"siblings, stops at F2", kFreres, F1, true, F2, {{F1, R1}, {F2, R2}}},
      {"siblings of a parent", kFreres, P, true, 0, {}},
      {"siblings of a simple course", kFreres, S, true, 0, {}},
      {"siblings of an orphan", kFreres, O, true, 0, {}},
      {"relations of a parent", kRelations, P, false, 0, {{P, R1}, {P, R2}, {P, R3}}},
      {"relations of a child and parent", kRelations, F2, false, 0, {{F2, R2}, {F2, R4}}},
      {"relations of a child", kRelations, F1, false, 0, {{F1, R1}}},
      {"relations of a simple course", kRelations, S, false, 0, {}},
  };
  for (const Cas& c : cas) {
    Courants(c.depart, R3);
    Appels appels;
    // A walk answers true when a callback stopped it. In this table that happens exactly in the
    // rows with a stop course, hence the comparison with arret != 0.
    EXPECT_EQ(c.parcours(base(), Enregistreur(appels, c.arret), c.avec), c.arret != 0) << c.nom;
    EXPECT_EQ(appels, c.appels) << c.nom;
    EXPECT_EQ(CoursCourant(), c.depart) << c.nom;
    EXPECT_EQ(RelationCourante(), R3) << c.nom;
    PilesVides(c.nom);
  }
  // The relations walk stops at the first true.
  Courants(P, R3);
  int appels = 0;
  // P has three relations; stopping on the second call must leave the counter at 2.
  EXPECT_TRUE(PourChaqueRelationParente(base(), [&](TBaseXiKC*) { return ++appels == 2; }));
  EXPECT_EQ(appels, 2);
}

TEST_F(ParenteCours, PourChaqueCoursFilsSauteUnFilsSansRelation) {
  Courants(P, R1);
  Appels appels;
  const bool reponse = PourChaqueCoursFils(
      base(),
      [&](TBaseXiKC*) {
        appels.emplace_back(CoursCourant(), RelationCourante());
        // Removes the relation of F2 before the walk gets there. F2 must then be passed over,
        // without ending the walk and without calling back on a relation that is gone; F3 is still
        // visited with R3.
        if (CoursCourant() == F1) parentes->SupprimerArticle(R2);
        return false;
      },
      false);
  EXPECT_FALSE(reponse);
  EXPECT_EQ(appels, (Appels{{F1, R1}, {F3, R3}}));
  EXPECT_EQ(CoursCourant(), P);
  EXPECT_EQ(RelationCourante(), R1);
}

TEST_F(ParenteCours, PourChaqueCoursFrereSupportantLaSuppressionDeLaRelationCourante) {
  Courants(F3, R3);
  Appels appels;
  PourChaqueCoursFrere(
      base(),
      [&](TBaseXiKC*) {
        appels.emplace_back(CoursCourant(), RelationCourante());
        // Each call deletes the very relation the walk stands on, and the three siblings must be
        // visited all the same. The relation cursor is not compared afterwards, since R3, the one
        // to return to, no longer exists.
        parentes->SupprimerArticle(RelationCourante());
        return false;
      },
      true);
  EXPECT_EQ(appels, (Appels{{F1, R1}, {F2, R2}, {F3, R3}}));
  EXPECT_EQ(CoursCourant(), F3);
  EXPECT_EQ(parentes->GetNbArticles(), 0u);
}

TEST_F(ParenteCours, LesParcoursRemettentLesCurseursQuandLeRappelLeve) {
  // The callback moves both cursors, then raises.
  const TypeRappelParenteCours leve = [this](TBaseXiKC*) -> bool {
    // Both cursors are moved before the exception, to a course and a relation that differ from the
    // start positions used below. A walk that does not restore them while unwinding is therefore
    // caught.
    cours->Courant()->Acceder(S);
    parentes->Courant()->Acceder(R1);
    throw std::runtime_error("rappel");
  };
  struct Cas {
    const TypeParcours& parcours;
    uint32_t depart;
    bool avec;
  };
  const Cas cas[] = {{kFils, P, false}, {kFils, P, true}, {kFreres, F3, false}, {kRelations, F2, false}};
  for (const Cas& c : cas) {
    Courants(c.depart, R2);
    EXPECT_THROW(c.parcours(base(), leve, c.avec), std::runtime_error) << c.depart;
    EXPECT_EQ(CoursCourant(), c.depart) << c.depart;
    EXPECT_EQ(RelationCourante(), R2) << c.depart;
    // The saved entries must be gone too: putting the cursors back is not enough if the stacks
    // keep a leftover that a later restore would pick up.
    PilesVides(std::to_string(c.depart));
  }
}

// --- counts and weeks of a family

TEST_F(ParenteCours, NombresDeCoursFilsSelonLEtat) {
  // Q gets seven children: Impose, TjsPose and two Pose count as placed, which makes 4, while
  // EnEchec, APoser and NonPlacable make 3. The second Pose keeps the two counts different, so
  // swapping them cannot go unnoticed.
  const uint32_t Q = Cours(PC::CoursPere);
  for (E etat : {E::EnEchec, E::Impose, E::TjsPose, E::Pose, E::APoser, E::NonPlacable, E::Pose})
    Enfant(Q, etat, Domaine({1}), 1);
  struct Cas {
    uint32_t depart;
    int32_t fils, places, nonPlaces;
  };
  const Cas cas[] = {{Q, 7, 4, 3}, {P, 3, 2, 1}, {F1, 0, 0, 0}, {S, 0, 0, 0}};
  for (const Cas& c : cas) {
    Courants(c.depart, 0);
    EXPECT_EQ(NombreCoursFils(base()), c.fils) << c.depart;
    EXPECT_EQ(NombreCoursFilsPlaces(base()), c.places) << c.depart;
    EXPECT_EQ(NombreCoursFilsNonPlaces(base()), c.nonPlaces) << c.depart;
  }
}

TEST_F(ParenteCours, DomainesPlacesDesFilsEtDesFreres) {
  struct Cas {
    uint32_t depart;
    TypeDomaine fils, freres;
  };
  // The children's weeks are the union over the placed ones: 1..4 from F1 and 5..8 from F2 give
  // 1..8. The siblings' weeks leave out the course asked about but apply the same state rule, so
  // F1 gets 5..8 and F3, itself not placed, gets 1..8.
  const Cas cas[] = {
      {P, Semaines(1, 8), {}},           // F3 is not placed: its stale week 30 stays out
      {F1, {}, Semaines(5, 8)},          // itself left out
      {F2, {}, Semaines(1, 4)},
      {F3, {}, Semaines(1, 8)},
      {S, {}, {}},
      {O, {}, {}},
  };
  for (const Cas& c : cas) {
    Courants(c.depart, R1);
    EXPECT_EQ(DomainePlaceDesCoursFils(base()), c.fils) << c.depart;
    EXPECT_EQ(DomainePlaceDesCoursFreres(base()), c.freres) << c.depart;
    // The forms by number, from another current course, put it back.
    Courants(S, R1);
    EXPECT_EQ(DomainePlaceDesCoursFils(base(), c.depart), c.fils) << c.depart;
    EXPECT_EQ(DomainePlaceDesCoursFreres(base(), c.depart), c.freres) << c.depart;
    EXPECT_EQ(CoursCourant(), S);
    EXPECT_EQ(RelationCourante(), R1);
    PilesVides(std::to_string(c.depart));
  }
  // An unknown number raises, and the current course must still be S afterwards.
  EXPECT_THROW(DomainePlaceDesCoursFils(base(), 999), EExceptionArticleInexistant);
  EXPECT_THROW(DomainePlaceDesCoursFreres(base(), 999), EExceptionArticleInexistant);
  EXPECT_EQ(CoursCourant(), S);
}

TEST_F(ParenteCours, SemainesDuPereEtDesFreres) {
  // Lowers F2 to 3 weeks while its placed weeks stay 5..8, so that summing the number of weeks
  // gives another answer than counting placed weeks.
  ModifierCours(F2, [](TypeCours& c) { c.NombreSemaines = 3; });
  struct Cas {
    uint32_t depart;
    TypeDomaine domainePere;
    int32_t semainesPere, semainesFreres;
  };
  // The siblings' sum takes unplaced courses in: F1 gets 3 from F2 plus 2 from F3, and F3 gets 4
  // from F1 plus 3 from F2. The parent's weeks and number come from P itself, also when P is the
  // current course.
  const Cas cas[] = {
      {P, Semaines(1, 8), 10, 0},
      {F1, Semaines(1, 8), 10, 3 + 2},
      {F3, Semaines(1, 8), 10, 4 + 3},
      {S, {}, 0, 0},
      {O, {}, 0, 0},
  };
  for (const Cas& c : cas) {
    Courants(c.depart, R2);
    EXPECT_EQ(DomaineCoursDuPere(base()), c.domainePere) << c.depart;
    EXPECT_EQ(NombreSemainesDuPere(base()), c.semainesPere) << c.depart;
    EXPECT_EQ(NombreSemainesDesCoursFreres(base()), c.semainesFreres) << c.depart;
    EXPECT_EQ(CoursCourant(), c.depart);
    EXPECT_EQ(RelationCourante(), R2);
  }
}

// --- potential weeks of the children

TEST_F(ParenteCours, MettreAJourDomainePotentielDesCoursFilsDUneFamilleMobile) {
  for (uint32_t n : {P, F1, F2, F3}) ModifierCours(n, [](TypeCours& c) { c.CoursMobile = true; });
  // Potential 1..20 without the placed 1..8 leaves 9..20. Each child should receive these free
  // weeks plus its own, so F1 ends with 1..4 and 9..20.
  const TypeDomaine libres = Semaines(9, 20);  // the parent's potential minus the placed weeks
  // Starting from a child or from the parent must have the same effect on the whole family.
  for (uint32_t depart : {F3, P}) {
    // Resets the children to a week that appears in no expected result, so the second pass cannot
    // succeed on what the first one wrote.
    for (uint32_t n : {F1, F2, F3}) ModifierCours(n, [](TypeCours& c) { c.DomainePotentiel = Domaine({40}); });
    Courants(S, R1);
    MettreAJourDomainePotentielDesCoursFils(base(), depart);
    EXPECT_EQ(cours->Donnees(F1)->DomainePotentiel, libres + Semaines(1, 4)) << depart;
    EXPECT_EQ(cours->Donnees(F2)->DomainePotentiel, libres + Semaines(5, 8)) << depart;
    // A child's own weeks count even when it is not placed.
    EXPECT_EQ(cours->Donnees(F3)->DomainePotentiel, libres + Domaine({30})) << depart;
    // The parent's potential is the source of the calculation and must not be rewritten by it.
    EXPECT_EQ(cours->Donnees(P)->DomainePotentiel, Semaines(1, 20)) << depart;
    EXPECT_EQ(CoursCourant(), S);
    EXPECT_EQ(RelationCourante(), R1);
    PilesVides(std::to_string(depart));
  }
}

TEST_F(ParenteCours, MettreAJourDomainePotentielDesCoursFilsSansEffet) {
  // A course that is not mobile (its family is), an orphan child, a simple
  // course: nothing is written.
  for (uint32_t n : {P, F1, F2}) ModifierCours(n, [](TypeCours& c) { c.CoursMobile = true; });
  ModifierCours(O, [](TypeCours& c) { c.CoursMobile = true; });
  ModifierCours(S, [](TypeCours& c) { c.CoursMobile = true; });
  // F3 is not mobile although its parent is, O is mobile but has no parent relation, and S is
  // mobile but simple. Checking F1 as well as F3 shows that the siblings are left untouched too.
  for (uint32_t depart : {F3, O, S}) {
    MettreAJourDomainePotentielDesCoursFils(base(), depart);
    EXPECT_EQ(cours->Donnees(F1)->DomainePotentiel, Semaines(1, 4)) << depart;
    EXPECT_EQ(cours->Donnees(F3)->DomainePotentiel, Semaines(9, 20)) << depart;
  }
  EXPECT_THROW(MettreAJourDomainePotentielDesCoursFils(base(), 999), EExceptionArticleInexistant);
}

// --- placement properties

struct Proprietes : ParenteCours {
  // Describes a course to create. The defaults give a placed simple course, neither split nor
  // mobile, with 4 weeks asked for and 4 available. The rows name just the fields they change, and
  // designated initialisers must follow the order of declaration here.
  struct TypeForme {
    PC parente = PC::CoursSimple;
    F fractionnement = F::NonFractionnable;
    bool mobile = false;
    int32_t potentiel = 4;  // weeks 1..potentiel
    int32_t nombreSemaines = 4;
    E etat = E::Pose;
    std::vector<std::pair<E, TypeDomaine>> fils = {};
  };
  // Builds the course, then its children if there are some. The potential is not written
  // separately: CoursPlace receives weeks 1..potentiel, so potentiel = 3 against nombreSemaines =
  // 4 makes a course short of weeks.
  uint32_t Creer(const TypeForme& forme) {
    const uint32_t n = CoursPlace(10, 2, Semaines(1, forme.potentiel), forme.etat, forme.parente);
    ModifierCours(n, [&](TypeCours& c) {
      c.Fractionnement = forme.fractionnement;
      c.CoursMobile = forme.mobile;
      c.NombreSemaines = forme.nombreSemaines;
    });
    // A child's number of weeks is taken from the size of its domain, so the two agree for these
    // children.
    for (const auto& [etat, semaines] : forme.fils) Enfant(n, etat, semaines, semaines.NombreSemaines());
    return n;
  }
};

using TypeEnsembleM = TypeEnsembleMobilitesCours;

TEST_F(Proprietes, MobiliteEtPlaceVariable) {
  struct Cas {
    F fractionnement;
    bool mobile;
    bool variable;
    M mobilite;
  };
  // A variable place depends on the split kind alone. The mobility combines kind and flag:
  // Superposable reads one step higher than the others, Mobile where they give Determine and
  // Cumulable where they give Mobile.
  const Cas cas[] = {
      {F::NonFractionnable, false, false, M::Determine}, {F::NonFractionnable, true, false, M::Mobile},
      {F::SansSuperposition, false, true, M::Determine}, {F::SansSuperposition, true, true, M::Mobile},
      {F::Superposable, false, true, M::Mobile},         {F::Superposable, true, true, M::Cumulable},
  };
  for (const Cas& c : cas) {
    const uint32_t n = Creer({.fractionnement = c.fractionnement, .mobile = c.mobile});
    EXPECT_EQ(CoursAPlaceVariable(base(), n), c.variable) << n;
    EXPECT_EQ(MobiliteSeancesCours(base(), n), c.mobilite) << n;
  }
  EXPECT_THROW(MobiliteSeancesCours(base(), 999), EExceptionArticleInexistant);
}

TEST_F(Proprietes, ProprietesPlacementModifiables) {
  // Sets of children for the parent rows: weeks 1..2 and 3..4 have nothing in common.
  const std::vector<std::pair<E, TypeDomaine>> disjoints = {{E::Pose, Semaines(1, 2)}, {E::Pose, Semaines(3, 4)}};
  // The middle child meets the first; the last, not placed, meets both.
  const std::vector<std::pair<E, TypeDomaine>> chevauchants = {
      {E::Pose, Semaines(1, 2)}, {E::Impose, Semaines(2, 3)}, {E::APoser, Semaines(1, 4)}};
  // Only a child that is not placed meets an earlier one.
  const std::vector<std::pair<E, TypeDomaine>> nonPlaceChevauchant = {{E::Pose, Semaines(1, 2)},
                                                                      {E::APoser, Semaines(2, 3)}};
  struct Cas {
    const char* nom;
    TypeForme forme;
    bool fractionnable;
    M mobilite;
    bool reponse;
  };
  // The answer is true for a change that is both real and allowed; asking for the present
  // properties gives false. Cumulable requires a split course. Leaving Superposable needs enough
  // potential weeks: with 4 asked for, 3 are refused, 4 and 6 accepted. It also needs placed
  // children that do not overlap, so sharing week 2 refuses, unless the child concerned is not
  // placed. Removing the split is accepted for a simple course and refused for the parent and the
  // child.
  const Cas cas[] = {
      {"nothing changes", {}, false, M::Determine, false},
      {"nothing changes, Superposable", {.fractionnement = F::Superposable}, true, M::Mobile, false},
      {"nothing changes, mobile split", {.fractionnement = F::SansSuperposition, .mobile = true}, true, M::Mobile,
       false},
      {"Cumulable, split", {}, true, M::Cumulable, true},
      {"Cumulable, not split", {}, false, M::Cumulable, false},
      {"Cumulable from Superposable, not split", {.fractionnement = F::Superposable}, false, M::Cumulable, false},
      {"not split to mobile", {}, false, M::Mobile, true},
      {"not split to split", {}, true, M::Determine, true},
      {"split simple to not split", {.fractionnement = F::SansSuperposition}, false, M::Determine, true},
      {"split parent to not split",
       {.parente = PC::CoursPere, .fractionnement = F::SansSuperposition, .fils = disjoints},
       false,
       M::Determine,
       false},
      {"split child to not split", {.parente = PC::CoursFils, .fractionnement = F::SansSuperposition}, false,
       M::Mobile, false},
      {"split parent to mobile", {.parente = PC::CoursPere, .fractionnement = F::SansSuperposition}, true, M::Mobile,
       true},
      {"Superposable, enough weeks", {.fractionnement = F::Superposable}, true, M::Determine, true},
      {"Superposable, too few weeks", {.fractionnement = F::Superposable, .potentiel = 3}, true, M::Determine,
       false},
      {"Superposable, more weeks than asked", {.fractionnement = F::Superposable, .potentiel = 6}, true,
       M::Determine, true},
      {"Superposable simple to not split", {.fractionnement = F::Superposable}, false, M::Determine, true},
      {"Superposable parent, disjoint children",
       {.parente = PC::CoursPere, .fractionnement = F::Superposable, .fils = disjoints},
       true,
       M::Determine,
       true},
      {"Superposable parent, overlapping children",
       {.parente = PC::CoursPere, .fractionnement = F::Superposable, .fils = chevauchants},
       true,
       M::Determine,
       false},
      {"Superposable parent, an unplaced child overlapping",
       {.parente = PC::CoursPere, .fractionnement = F::Superposable, .fils = nonPlaceChevauchant},
       true,
       M::Determine,
       true},
      {"Superposable mobile, too few weeks", {.fractionnement = F::Superposable, .mobile = true, .potentiel = 3},
       true, M::Mobile, false},
  };
  for (const Cas& c : cas) {
    // A new course per row, so no shape carries over into the next one.
    const uint32_t n = Creer(c.forme);
    EXPECT_EQ(ProprietesPlacementModifiables(base(), n, c.fractionnable, c.mobilite), c.reponse) << c.nom;
  }
  EXPECT_THROW(ProprietesPlacementModifiables(base(), 999, true, M::Mobile), EExceptionArticleInexistant);
}

TEST_F(Proprietes, MobilitesPossibles) {
  // EnEchec counts as not placed here just like APoser, so this set holds two unplaced children
  // and the next one a single one.
  const std::vector<std::pair<E, TypeDomaine>> deuxNonPlaces = {{E::APoser, Semaines(1, 2)},
                                                                {E::EnEchec, Semaines(3, 4)}};
  const std::vector<std::pair<E, TypeDomaine>> unNonPlace = {{E::Pose, Semaines(1, 2)}, {E::APoser, Semaines(3, 4)}};
  const std::vector<std::pair<E, TypeDomaine>> chevauchants = {{E::Pose, Semaines(1, 2)}, {E::Pose, Semaines(2, 3)}};
  struct Cas {
    const char* nom;
    TypeForme forme;
    TypeEnsembleM attendu;
  };
  // The present mobility is absent from the expected set, as the first row shows: a Determine
  // course is offered Mobile. Determine drops out when the potential does not fit the 4 weeks, be
  // it 5 without a split or 3 with one. For a split mobile parent that is not placed, two unplaced
  // children remove Determine and a single one keeps it; once the parent is placed, two no longer
  // matter.
  const Cas cas[] = {
      {"not split, not mobile", {}, {M::Mobile}},
      {"not split, mobile", {.mobile = true}, {M::Determine}},
      {"not split, mobile, potential above its weeks", {.mobile = true, .potentiel = 5}, {}},
      {"split, not mobile", {.fractionnement = F::SansSuperposition}, {M::Mobile, M::Cumulable}},
      {"split, mobile", {.fractionnement = F::SansSuperposition, .mobile = true}, {M::Determine, M::Cumulable}},
      {"split, mobile, potential below its weeks",
       {.fractionnement = F::SansSuperposition, .mobile = true, .potentiel = 3},
       {M::Cumulable}},
      {"Superposable, not mobile", {.fractionnement = F::Superposable}, {M::Determine, M::Cumulable}},
      {"Superposable, mobile", {.fractionnement = F::Superposable, .mobile = true}, {M::Determine, M::Mobile}},
      {"Superposable, too few weeks", {.fractionnement = F::Superposable, .potentiel = 3}, {}},
      {"Superposable parent, overlapping children",
       {.parente = PC::CoursPere, .fractionnement = F::Superposable, .fils = chevauchants},
       {}},
      {"Superposable mobile parent, not placed",
       {.parente = PC::CoursPere, .fractionnement = F::Superposable, .mobile = true, .etat = E::APoser},
       {M::Mobile}},
      {"Superposable mobile parent, placed",
       {.parente = PC::CoursPere, .fractionnement = F::Superposable, .mobile = true},
       {M::Determine, M::Mobile}},
      {"mobile parent not placed, two unplaced children",
       {.parente = PC::CoursPere,
        .fractionnement = F::SansSuperposition,
        .mobile = true,
        .etat = E::EnEchec,
        .fils = deuxNonPlaces},
       {M::Cumulable}},
      {"mobile parent not placed, one unplaced child",
       {.parente = PC::CoursPere,
        .fractionnement = F::SansSuperposition,
        .mobile = true,
        .etat = E::NonPlacable,
        .fils = unNonPlace},
       {M::Determine, M::Cumulable}},
      {"mobile parent placed, two unplaced children",
       {.parente = PC::CoursPere, .fractionnement = F::SansSuperposition, .mobile = true, .fils = deuxNonPlaces},
       {M::Determine, M::Cumulable}},
      {"parent not mobile, not placed, two unplaced children",
       {.parente = PC::CoursPere, .fractionnement = F::SansSuperposition, .etat = E::APoser, .fils = deuxNonPlaces},
       {M::Mobile, M::Cumulable}},
  };
  for (const Cas& c : cas) {
    const uint32_t n = Creer(c.forme);
    EXPECT_EQ(MobilitesPossibles(base(), n), c.attendu) << c.nom;
  }
  EXPECT_THROW(MobilitesPossibles(base(), 999), EExceptionArticleInexistant);
}

// --- compactability

// Two placed simple courses alike but for their weeks (1..4 and 5..8),
// each with a teacher on 1..4 and a room on 1..4.
struct Compactabilite : ParenteCours {
  uint32_t C1 = 0, C2 = 0, prof = 0, salle = 0;
  void SetUp() override {
    // The base set-up has to be called explicitly. It creates the course S, which the tests below
    // make current to check that a comparison does not move the cursor.
    ParenteCours::SetUp();
    C1 = CoursPlace(10, 2, Semaines(1, 4));
    C2 = CoursPlace(10, 2, Semaines(5, 8));
    prof = Ressource(G::Professeur, "Prof");
    salle = Ressource(G::Salle, "Salle");
    // Both courses get the same resources on the same weeks 1..4, even though C2 is placed on
    // 5..8. The relations are thus equal and do not disturb the tests of the other bits.
    for (uint32_t c : {C1, C2}) {
      Lier(c, prof, Semaines(1, 4));
      Lier(c, salle, Semaines(1, 4));
    }
  }
  uint32_t Typologie() {
    TypeTypologieCours t;
    typologies->InitialiserArticle(t);
    t.Nom = "Autre";
    return typologies->Creer(t);
  }
  uint32_t Ponderation() {
    TypePonderation p;
    ponderations->InitialiserArticle(p);
    p.Numerateur = 30;
    p.Denominateur = 60;
    return ponderations->Creer(p);
  }
};

// The three answers expected below: a difference that rules out compacting, one that also rules
// out an evaluation, and a difference in state, place or weeks, which is reported as NonIdentique.
const TypeEnsembleCompactabilite kNC{GC::NonCompactable};
const TypeEnsembleCompactabilite kNCNE{GC::NonCompactable, GC::NonEvaluable};
const TypeEnsembleCompactabilite kNI{GC::NonIdentique};

// Each row changes one field of a course otherwise like C1 and compares three times: with the
// matching bit alone, which must report it, with the other bits, which must not see it, and with
// no bit. This ties a field to its bit and shows that no other bit depends on it.
TEST_F(Compactabilite, ChaqueBitSeul) {
  const uint32_t autreMatiere = Matiere("Autre"), autreTypologie = Typologie(), autrePonderation = Ponderation();
  const uint32_t autreCopie = Copie("Martin"), site = Site("Nord");
  struct Cas {
    const char* nom;
    uint16_t bit;
    std::function<void(TypeCours&)> changer;
    TypeEnsembleCompactabilite attendu;
  };
  const Cas cas[] = {
      {"Duree", BC_Duree, [](TypeCours& c) { c.Duree = 3; }, kNCNE},
      {"Matiere", BC_Matiere, [&](TypeCours& c) { c.NumeroMatiere = autreMatiere; }, kNCNE},
      {"Typologie", BC_Typologie, [&](TypeCours& c) { c.NumeroTypologie = autreTypologie; }, kNC},
      {"PonderationAvantApport", BC_PonderationAvantApport,
       [&](TypeCours& c) { c.NumeroPonderationAvantApport = autrePonderation; }, kNC},
      {"PonderationApresApport", BC_PonderationApresApport,
       [&](TypeCours& c) { c.NumeroPonderationApresApport = autrePonderation; }, kNC},
      {"PonderationT2", BC_PonderationT2, [&](TypeCours& c) { c.NumeroPonderationT2 = autrePonderation; }, kNC},
      {"Protection", BC_Protection, [](TypeCours& c) { c.Protection = TypeProtectionAcces::AccesProtege; }, kNC},
      {"Proprietaire", BC_Proprietaire, [&](TypeCours& c) { c.Proprietaire = autreCopie; }, kNC},
      {"Memo", BC_Memo, [](TypeCours& c) { c.Memo = "Apporter le livre"; }, kNC},
      {"Site", BC_Site, [&](TypeCours& c) { c.NumeroSite = site; }, kNC},
      {"CoursMobile", BC_CoursMobile, [](TypeCours& c) { c.CoursMobile = true; }, kNC},
      {"Fractionnement", BC_Fractionnement, [](TypeCours& c) { c.Fractionnement = F::SansSuperposition; }, kNC},
      {"Etat", BC_Etat, [](TypeCours& c) { c.Etat = E::APoser; }, kNI},
      {"Place", BC_Place, [](TypeCours& c) { c.Place = 12; }, kNI},
      {"DomaineCours", BC_DomaineCours, [](TypeCours& c) { c.DomaineCours = Semaines(4, 6); }, kNI},
  };
  for (const Cas& c : cas) {
    // A new course per row keeps the changes from piling up. It needs the same relations as C1: in
    // the CoursMobile row the course becomes mobile, and the comparison with the other bits then
    // includes the relations.
    const uint32_t n = CoursPlace(10, 2, Semaines(5, 8));
    Lier(n, prof, Semaines(1, 4));
    Lier(n, salle, Semaines(1, 4));
    ModifierCours(n, c.changer);
    Courants(S, 0);
    EXPECT_EQ(CompactabiliteCours(base(), C1, n, c.bit), c.attendu) << c.nom;
    // The complement is computed as an int and may have bits above the sixteenth; the mask and the
    // cast bring it back to 16 bits.
    EXPECT_EQ(CompactabiliteCours(base(), C1, n, static_cast<uint16_t>(0xFFFF & ~c.bit)), TypeEnsembleCompactabilite())
        << c.nom;
    EXPECT_EQ(CompactabiliteCours(base(), C1, n, 0), TypeEnsembleCompactabilite()) << c.nom;
    EXPECT_EQ(CoursCourant(), S) << c.nom;
  }
  // The base pair is alike under every bit.
  EXPECT_EQ(CompactabiliteCours(base(), C1, C2, kMasqueCompactabiliteComplete), TypeEnsembleCompactabilite());
  PilesVides("bits");
}

TEST_F(Compactabilite, MemoSansEgardALaCasse) {
  ModifierCours(C1, [](TypeCours& c) { c.Memo = "Apporter le Livre"; });
  ModifierCours(C2, [](TypeCours& c) { c.Memo = "APPORTER LE LIVRE"; });
  EXPECT_EQ(CompactabiliteCours(base(), C1, C2, BC_Memo), TypeEnsembleCompactabilite());
  // A single added full stop makes the memos differ, whereas the change of case above did not.
  ModifierCours(C2, [](TypeCours& c) { c.Memo = "Apporter le Livre."; });
  EXPECT_EQ(CompactabiliteCours(base(), C1, C2, BC_Memo), kNC);
}

TEST_F(Compactabilite, EtatsQuiComptent) {
  struct Cas {
    E etat1, etat2;
    bool differe;
  };
  // States are compared by group and not by value: EnEchec goes with APoser, and Pose, Impose and
  // TjsPose go together. NonPlacable forms a group of its own, so it differs from EnEchec but
  // matches itself.
  const Cas cas[] = {
      {E::EnEchec, E::APoser, false}, {E::APoser, E::EnEchec, false}, {E::Pose, E::Impose, false},
      {E::TjsPose, E::Pose, false},   {E::Pose, E::APoser, true},     {E::APoser, E::Pose, true},
      {E::NonPlacable, E::EnEchec, true}, {E::EnEchec, E::NonPlacable, true}, {E::NonPlacable, E::NonPlacable, false},
  };
  for (const Cas& c : cas) {
    // Both states are written in each row, so nothing remains from the row before.
    ModifierCours(C1, [&](TypeCours& x) { x.Etat = c.etat1; });
    ModifierCours(C2, [&](TypeCours& x) { x.Etat = c.etat2; });
    EXPECT_EQ(CompactabiliteCours(base(), C1, C2, BC_Etat), c.differe ? kNI : TypeEnsembleCompactabilite())
        << static_cast<int>(c.etat1) << " " << static_cast<int>(c.etat2);
  }
}

TEST_F(Compactabilite, OrdreDesTestsEtArretAuPremierTrouve) {
  struct Cas {
    const char* nom;
    std::function<void(TypeCours&)> changer;
    uint16_t masque;
    TypeEnsembleCompactabilite attendu;
  };
  const uint32_t autreTypologie = Typologie();
  // Each row sets up several differences at once, and the result tells which test answered.
  // Duration and typology together give the duration's answer. After a NonCompactable the state
  // and place tests are not run, otherwise NonIdentique would be in the set too. In the last row
  // course 2 is not placed, so its other place and its weeks 1..8, which overlap those of C1, are
  // not compared.
  const Cas cas[] = {
      {"Duree before Typologie",
       [&](TypeCours& c) {
         c.Duree = 3;
         c.NumeroTypologie = autreTypologie;
       },
       BC_Duree | BC_Typologie, kNCNE},
      {"Typologie stops the state test",
       [&](TypeCours& c) {
         c.NumeroTypologie = autreTypologie;
         c.Etat = E::APoser;
       },
       BC_Typologie | BC_Etat, kNC},
      {"the memo stops the state test",
       [](TypeCours& c) {
         c.Memo = "x";
         c.Etat = E::EnEchec;
       },
       BC_Memo | BC_Etat, kNC},
      {"Typologie stops the place test",
       [&](TypeCours& c) {
         c.NumeroTypologie = autreTypologie;
         c.Place = 12;
       },
       BC_Typologie | BC_Place | BC_DomaineCours, kNC},
      {"course 2 not placed: no place test",
       [](TypeCours& c) {
         c.Etat = E::APoser;
         c.Place = 12;
         c.DomaineCours = Semaines(1, 8);
       },
       BC_Place | BC_DomaineCours, {}},
  };
  for (const Cas& c : cas) {
    ModifierCours(C2, c.changer);
    EXPECT_EQ(CompactabiliteCours(base(), C1, C2, c.masque), c.attendu) << c.nom;
    // Undoes the row on the shared C2. The list covers the fields that the rows change, so a row
    // touching another field needs it added here. The weeks go back to 5..8 and not to those of
    // C1, which would make the two courses overlap.
    ModifierCours(C2, [&](TypeCours& x) {
      const TypeCours& c1 = *cours->Donnees(C1);
      x.Duree = c1.Duree;
      x.NumeroTypologie = c1.NumeroTypologie;
      x.Etat = c1.Etat;
      x.Memo = c1.Memo;
      x.Place = c1.Place;
      x.DomaineCours = Semaines(5, 8);
    });
  }
}

TEST_F(Compactabilite, RelationsDUnCoursMobile) {
  const uint32_t autreSalle = Ressource(G::Salle, "Autre salle");
  struct Cas {
    const char* nom;
    bool mobile1, mobile2;
    std::function<void(uint32_t)> relations;  // the relations of course 2 (course 1: prof and room on 1..4)
    uint16_t masque;
    TypeEnsembleCompactabilite attendu;
  };
  // The mobility of course 2 decides whether relations are compared; that of course 1 does not
  // matter. The first row links the room before the teacher, unlike course 1, so the order of
  // relations must not count. A missing relation, another resource or weeks 1..3 against 1..4 each
  // give a difference. The last row shows that this test still runs after a NonCompactable and
  // adds NonEvaluable to it.
  const Cas cas[] = {
      {"same relations", true, true,
       [&](uint32_t n) {
         Lier(n, salle, Semaines(1, 4));
         Lier(n, prof, Semaines(1, 4));
       },
       BC_RelationsMobiles, {}},
      {"one relation fewer", true, true, [&](uint32_t n) { Lier(n, prof, Semaines(1, 4)); }, BC_RelationsMobiles,
       kNCNE},
      {"other weeks", true, true,
       [&](uint32_t n) {
         Lier(n, prof, Semaines(1, 4));
         Lier(n, salle, Semaines(1, 3));
       },
       BC_RelationsMobiles, kNCNE},
      {"other resource", true, true,
       [&](uint32_t n) {
         Lier(n, prof, Semaines(1, 4));
         Lier(n, autreSalle, Semaines(1, 4));
       },
       BC_RelationsMobiles, kNCNE},
      {"course 2 not mobile: no test", true, false, [&](uint32_t n) { Lier(n, prof, Semaines(1, 4)); },
       BC_RelationsMobiles, {}},
      {"course 1 not mobile", false, true, [&](uint32_t n) { Lier(n, prof, Semaines(1, 4)); },
       BC_RelationsMobiles, kNCNE},
      {"bit not set", true, true, [&](uint32_t n) { Lier(n, prof, Semaines(1, 4)); },
       static_cast<uint16_t>(0xFFFF & ~BC_RelationsMobiles), {}},
      {"runs after a NonCompactable", false, true,
       [&](uint32_t n) {
         Lier(n, prof, Semaines(1, 4));
         Lier(n, salle, Semaines(2, 4));
       },
       BC_CoursMobile | BC_RelationsMobiles, kNCNE},
  };
  for (const Cas& c : cas) {
    // Both courses are new for each row, since relations linked for one row would stay for the
    // next.
    const uint32_t n1 = CoursPlace(10, 2, Semaines(1, 4));
    Lier(n1, prof, Semaines(1, 4));
    Lier(n1, salle, Semaines(1, 4));
    const uint32_t n2 = CoursPlace(10, 2, Semaines(5, 8));
    c.relations(n2);
    ModifierCours(n1, [&](TypeCours& x) { x.CoursMobile = c.mobile1; });
    ModifierCours(n2, [&](TypeCours& x) { x.CoursMobile = c.mobile2; });
    Courants(S, 0);
    EXPECT_EQ(CompactabiliteCours(base(), n1, n2, c.masque), c.attendu) << c.nom;
    EXPECT_EQ(CoursCourant(), S) << c.nom;
    PilesVides(c.nom);
  }
}

TEST_F(Compactabilite, CoursInconnu) {
  Courants(S, 0);
  EXPECT_THROW(CompactabiliteCours(base(), C1, 999, 0xFFFF), EExceptionArticleInexistant);
  // The mask is 0 here, so nothing would be compared, yet the unknown number must raise: existence
  // does not depend on the bits asked for.
  EXPECT_THROW(CompactabiliteCours(base(), 999, C2, 0), EExceptionArticleInexistant);
  EXPECT_EQ(CoursCourant(), S);
}

}  // namespace essai_sup_relation_parente_cours
