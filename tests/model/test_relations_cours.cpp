/*
 * Checks three kinds of links: resources on courses, child courses under their parent, and
 * students in classes or groups. Each test gets its own TBaseEssai, creates records through its
 * helpers and uses the returned numbers as expected results. Course links are selected by weeks
 * held in a TypeDomaine, student links by entry and exit dates, where an empty date means no
 * limit. Results compared as vectors also fix the order, here that of creation, while IsEqual
 * compares sets.
 */
#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_relations_cours {

using namespace kc;

namespace {

using G = TypeGenreRessource;
using V = std::vector<uint32_t>;

// Both ends are included, so Semaines(1, 10) and Semaines(10, 40) share week 10.
TypeDomaine Semaines(int debut, int fin) {
  TypeDomaine d;
  d.AjouterIntervalle(debut, fin);
  return d;
}

struct Relations : ::testing::Test, essai::TBaseEssai {};

TEST_F(Relations, DefaultsAndRequiredLinks) {
  TypeRelationCours r;
  // Values other than the defaults, so that InitialiserArticle is seen to overwrite them.
  r.NumeroOrdre = 7;
  r.Persistance = TypePersistance::epLocale;
  relations->InitialiserArticle(r);
  EXPECT_EQ(r.NumeroOrdre, 1);
  EXPECT_EQ(r.Persistance, TypePersistance::epBase);
  const uint32_t c = Cours(), prof = Ressource(G::Professeur, "Martin");
  EXPECT_THROW(Lier(c, 0, Semaines(1, 5)), EExceptionReferencementInvalide);
  EXPECT_THROW(Lier(0, prof, Semaines(1, 5)), EExceptionReferencementInvalide);
  Lier(c, prof, Semaines(1, 5));
  // Linked records cannot go.
  EXPECT_THROW(cours->SupprimerArticle(c), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(ressources->SupprimerArticle(prof), EExceptionReferencementArticleSurSuppression);
}

TEST_F(Relations, OneRelationPerOrder) {
  const uint32_t c = Cours(), prof = Ressource(G::Professeur, "Martin");
  // Takes order 1 by default. That is why the next link with order 1 is refused although its weeks
  // 10 to 12 do not overlap these; the same link with order 2 is accepted.
  const uint32_t a = Lier(c, prof, Semaines(1, 5));
  EXPECT_EQ(relations->GetRelationUnique(c, prof), a);
  EXPECT_EQ(relations->NombreRelationsRessourceCours(c, prof), 1);
  EXPECT_THROW(Lier(c, prof, Semaines(10, 12), 1), EExceptionCreationImpossible);
  const uint32_t b = Lier(c, prof, Semaines(10, 12), 2);
  // Gives a number only when there is exactly one relation, so 0 means none or several.
  // NombreRelationsRessourceCours tells the two apart.
  EXPECT_EQ(relations->GetRelationUnique(c, prof), 0u);
  EXPECT_EQ(relations->NombreRelationsRessourceCours(c, prof), 2);
  EXPECT_EQ(relations->GetRelation(c, prof, 2), b);
  EXPECT_EQ(relations->GetRelation(c, prof, 3), 0u);
  EXPECT_EQ(relations->GetRelationsRessourceCours(c, prof), (V{a, b}));
  // The weeks of all relations of the pair are joined, here 1 to 5 and 10 to 12. A resource that
  // is not on the course gives an empty set, not an error.
  TypeDomaine attendu = Semaines(1, 5) + Semaines(10, 12);
  EXPECT_EQ(relations->GetDomaineRelation(c, prof), attendu);
  EXPECT_EQ(relations->GetDomaineRelation(c, 999), DomaineVide);
  EXPECT_EQ(relations->GetRelationsEtDomaines(c, prof),
            (TypeCardinalDomaineDynArray{TypeCardinalDomaine::Creer(a, Semaines(1, 5)),
                                         TypeCardinalDomaine::Creer(b, Semaines(10, 12))}));
}

TEST_F(Relations, ByCourseByResourceAndByWeeks) {
  const uint32_t c1 = Cours(), c2 = Cours(), pere = Cours(TypeParenteCours::CoursPere);
  const uint32_t prof = Ressource(G::Professeur, "Martin"), classe = Ressource(G::Classe, "1A"),
                 salle = Ressource(G::Salle, "B12");
  const uint32_t r1 = Lier(c1, prof, Semaines(1, 10));
  const uint32_t r2 = Lier(c1, classe, Semaines(5, 15));
  const uint32_t r3 = Lier(c1, salle, Semaines(20, 30));
  const uint32_t r4 = Lier(c2, prof, Semaines(40, 52));
  const uint32_t r5 = Lier(pere, prof, Semaines(1, 52));
  EXPECT_EQ(relations->GetRelationsDuCours(c1), (V{r1, r2, r3}));
  EXPECT_EQ(relations->GetRelationsDeRessource(prof), (V{r1, r4, r5}));
  EXPECT_TRUE(relations->GetRelationsDeCoursSelonGenre(c1, G::Classe).IsEqual({r2}));
  EXPECT_TRUE(relations->GetRelationsDeCoursSelonGenre(c1, G::Groupe).Vide());
  const TypeEnsembleGenresRessource profEtSalle{G::Professeur, G::Salle};
  // r1 shares weeks 8 to 10 and r3 weeks 20 to 25. r2 also meets the weeks but belongs to a class,
  // a genre not asked for. Weeks 11 to 19, asked for next, fall exactly between r1 and r3.
  EXPECT_EQ(relations->GetRelationsDuCoursSelonGenresEtDomaine(c1, profEtSalle, Semaines(8, 25)), (V{r1, r3}));
  EXPECT_EQ(relations->GetRelationsDuCoursSelonGenresEtDomaine(c1, profEtSalle, Semaines(11, 19)), V{});
  // One common week is enough: r1 ends in week 10 and r4 begins in week 40. Narrowing the window
  // by one week at each end leaves only r5, which covers the whole year.
  EXPECT_EQ(relations->GetRelationsDeRessourceSurDomaine(prof, Semaines(10, 40)), (V{r1, r4, r5}));
  EXPECT_EQ(relations->GetRelationsDeRessourceSurDomaine(prof, Semaines(11, 39)), (V{r5}));
  EXPECT_EQ(relations->GetRelationsDeRessourceSurDomaine(prof, DomaineVide), V{});
  EXPECT_EQ(relations->GetRelationsDeRessourceSurAnnee(prof), (V{r1, r4, r5}));
  // Returns courses and not relations, and leaves out the parent course that r5 names.
  EXPECT_EQ(relations->GetCoursNonPeresDeRessource(prof), (V{c1, c2}));
}

TEST_F(Relations, OneParentPerChild) {
  const uint32_t pere = Cours(TypeParenteCours::CoursPere), autre = Cours(TypeParenteCours::CoursPere);
  const uint32_t f1 = Cours(TypeParenteCours::CoursFils), f2 = Cours(TypeParenteCours::CoursFils);
  TypeRelationParenteCours p{0, pere, f1};
  parentes->Creer(p);
  p = {0, pere, f2};
  parentes->Creer(p);
  // f1 already has a parent, so the link is refused although this pair is new. The refused link
  // leaves `autre` without children.
  p = {0, autre, f1};
  EXPECT_THROW(parentes->Creer(p), EExceptionCreationImpossible);
  EXPECT_EQ(parentes->GetCoursFils(pere), (V{f1, f2}));
  EXPECT_EQ(parentes->GetCoursFils(autre), V{});
  EXPECT_EQ(parentes->GetCoursPere(f2), pere);
  EXPECT_EQ(parentes->GetCoursPere(pere), 0u);
}

// Adds nothing to Relations; it gives the student tests a suite name of their own.
struct Membres : Relations {};

TEST_F(Membres, NewRelationIsOfAClass) {
  TypeRelationRessourceEleve m;
  m.GenreRessource = G::Salle;
  membres->InitialiserArticle(m);
  EXPECT_EQ(m.GenreRessource, G::Classe);
}

// The two memberships leave February 2026 uncovered, and b has no exit date. The searches are made
// inside that gap, on its edges and far beyond it.
TEST_F(Membres, DatesOfMembership) {
  const uint32_t e = Eleve("Petit"), classe = Ressource(G::Classe, "1A");
  const uint32_t a = Membre(e, classe, EncodeDate(2025, 9, 1), EncodeDate(2026, 1, 31));
  const uint32_t b = Membre(e, classe, EncodeDate(2026, 3, 1), TDateTime());
  const TDateTime mi15 = EncodeDate(2026, 2, 15);
  EXPECT_EQ(membres->GetRelationALaDate(e, classe, mi15), 0u);
  EXPECT_EQ(membres->GetRelationSuivante(e, classe, mi15), b);
  EXPECT_TRUE(membres->GetRelationsEleveRessourceSurPeriode(e, classe, EncodeDate(2026, 2, 1), mi15).Vide());
  EXPECT_TRUE(membres->GetRessourcesDeEleveSurPeriode(e, EncodeDate(2026, 2, 1), mi15).Vide());
  EXPECT_EQ(membres->GetRelationALaDate(e, classe, EncodeDate(2025, 10, 1)), a);
  EXPECT_EQ(membres->GetRelationALaDate(e, classe, EncodeDate(2026, 1, 31)), a);  // both ends included
  EXPECT_EQ(membres->GetRelationALaDate(e, classe, EncodeDate(2030, 1, 1)), b);   // open end
  EXPECT_EQ(membres->GetRelationSuivante(e, classe, EncodeDate(2025, 1, 1)), a);
  // Only a membership that begins after the date counts as the next one. b begins on this very
  // day, so nothing follows.
  EXPECT_EQ(membres->GetRelationSuivante(e, classe, EncodeDate(2026, 3, 1)), 0u);
  EXPECT_TRUE(membres->GetRelationsEleveRessourceSurPeriode(e, classe, EncodeDate(2026, 1, 15), EncodeDate(2026, 3, 15))
                  .IsEqual({a, b}));
  // With both dates empty the window has no limits and every membership of the pair matches.
  EXPECT_TRUE(membres->GetRelationsEleveRessourceSurPeriode(e, classe, TDateTime(), TDateTime()).IsEqual({a, b}));
  EXPECT_TRUE(membres->GetRessourcesDeEleveSurPeriode(e, EncodeDate(2026, 4, 1), TDateTime()).IsEqual({classe}));
}

TEST_F(Membres, WindowsAgainstPeriods) {
  const TDateTime z, sept = EncodeDate(2025, 9, 1), jan = EncodeDate(2026, 1, 31), fev = EncodeDate(2026, 2, 1),
                     mars = EncodeDate(2026, 3, 1), juin = EncodeDate(2026, 6, 30);
  // A membership meets the window if it begins no later than the window's end and ends no earlier
  // than its beginning. An empty date removes its side of the test. In the row {mars, juin, z,
  // fev} the window has no beginning, but March comes after February, so there is no match.
  struct Cas {
    TDateTime entree, sortie, debut, fin;
    bool rencontre;
  } cas[] = {
      {sept, jan, fev, mars, false},  // over before
      {mars, z, fev, fev, false},     // begins after
      {mars, z, fev, mars, true},     // begins on the last day
      {sept, jan, jan, fev, true},    // ends on the first day
      {sept, z, fev, z, true},        // open end
      {z, jan, fev, z, false},        // open beginning, over before
      {z, jan, z, sept, true},        // both open beginnings
      {mars, juin, z, fev, false},    // open window beginning, begins after its end
      {sept, jan, z, z, true},        // open window
  };
  for (const Cas& c : cas) {
    TypeRelationRessourceEleve r;
    r.DateEntree = c.entree;
    r.DateSortie = c.sortie;
    EXPECT_EQ(RelationRencontrePeriode(r, c.debut, c.fin), c.rencontre)
        << c.entree.Valeur() << " " << c.sortie.Valeur() << " " << c.debut.Valeur() << " " << c.fin.Valeur();
  }
}

TEST_F(Membres, ResourcesOfAStudentAndStudentsOfAResource) {
  const uint32_t e1 = Eleve("Petit"), e2 = Eleve("Grand");
  const uint32_t classe = Ressource(G::Classe, "1A"), groupe = Ressource(G::Groupe, "G1"),
                 autreClasse = Ressource(G::Classe, "1B");
  const TDateTime z;
  const uint32_t m1 = Membre(e1, classe, z, z);
  const uint32_t m2 = Membre(e1, groupe, z, z);
  // A second membership in the same class. Relation lists show both, while lists of resources or
  // students name the class or the student once.
  const uint32_t m3 = Membre(e1, classe, EncodeDate(2026, 3, 1), z);
  const uint32_t m4 = Membre(e2, classe, z, z);
  Membre(e1, autreClasse, z, z);
  EXPECT_EQ(membres->GetRelationsDeEleve(e1).size(), 4u);
  EXPECT_EQ(membres->GetRelationsEleveRessource(e1, classe), (V{m1, m3}));
  EXPECT_EQ(membres->GetRelationsDeRessourceEleves(classe), (V{m1, m3, m4}));
  EXPECT_EQ(membres->GetRelationsDeRessourceEleves(groupe), (V{m2}));
  EXPECT_EQ(membres->GetToutesRessourcesDeEleve(e1), (V{classe, groupe, autreClasse}));
  EXPECT_EQ(membres->GetRessourcesDeEleve(e1, TypeEnsembleGenresRessource{G::Classe}), (V{classe, autreClasse}));
  EXPECT_EQ(membres->GetRessourcesDeEleve(e1, TypeEnsembleGenresRessource{G::TD}), V{});
  EXPECT_TRUE(membres->GetElevesDeRessource(classe).IsEqual({e1, e2}));
  EXPECT_TRUE(membres->GetElevesDeRessource(groupe).IsEqual({e1}));
  // The unknown number must vanish: the call replaces the set instead of adding to it. The second
  // call reuses the filled set for the same reason.
  TypeEnsembleCardinal classes{12345};
  membres->GetClassesDeEleve(e1, classes);
  EXPECT_TRUE(classes.IsEqual({classe, autreClasse}));
  membres->GetClassesDeEleve(e2, classes);
  EXPECT_TRUE(classes.IsEqual({classe}));
  EXPECT_THROW(eleves->SupprimerArticle(e2), EExceptionReferencementArticleSurSuppression);
}

}  // namespace

}  // namespace essai_model_relations_cours
