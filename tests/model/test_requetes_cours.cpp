/*
 * Checks what requetesCours answers about courses: their resources and weeks, parent and child
 * courses, durations, dates and matching programmes, plus the conversion between week sets and
 * date intervals. Most tests build a small timetable with the inherited helpers, query it and
 * compare the result with values worked out by hand. RequetesCours supplies the resources and
 * FamillesCours adds a family of courses on top of them. Several tests change a course halfway and
 * query it again, so the order of statements matters. The number 9999 is used for a course that
 * was not created, to pin down what each query does then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/xi/Xi.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_requetes_cours {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using E = TypeEtatCours;
using P = TypeParenteCours;
using ::essai::Domaine;
using ::essai::Paire;
using ::essai::Semaines;

// Creates one resource of each kind the tests need and ties the class to the group. That tie is
// not a link to a course: a course gets a resource only when a test calls Lier.
struct RequetesCours : ::testing::Test, essai::TBaseEssai {
  uint32_t prof = 0, salle = 0, classe = 0, groupe = 0;
  void SetUp() override {
    prof = Ressource(G::Professeur, "Leroy");
    salle = Ressource(G::Salle, "B12");
    classe = Ressource(G::Classe, "3A");
    groupe = Ressource(G::Groupe, "Niveau 3");
    Relier(groupe, classe);
  }
};

// One course with four links, two of them to the same teacher, shows which queries work link by
// link and which merge by resource.
TEST_F(RequetesCours, RessourcesEtSemainesDunCours) {
  const uint32_t k = CoursPlace(10, 2, Semaines(1, 20));
  Lier(k, prof, Semaines(1, 10), 1);
  Lier(k, prof, Semaines(11, 20), 2);  // the same teacher twice
  Lier(k, salle, Semaines(1, 20));
  Lier(k, classe, Semaines(5, 8));
  const TypeEnsembleGenresRessource tous = TousGenresRessource();
  EXPECT_EQ(requetesCours->GetRessourcesEtDomainesDuCours(k, DomainePlein, tous),
            (TypeCardinalDomaineDynArray{Paire(prof, Semaines(1, 10)), Paire(prof, Semaines(11, 20)),
                                         Paire(salle, Semaines(1, 20)), Paire(classe, Semaines(5, 8))}));
  // Each link is cut down to the weeks asked for: 1-10 becomes 9-10 and 11-20 becomes 11-12, still
  // as two pairs for the teacher. The class, linked on 5-8, shares no week with 9-12 and drops out
  // instead of appearing with an empty domain.
  EXPECT_EQ(requetesCours->GetRessourcesEtDomainesDuCours(k, Semaines(9, 12), tous),
            (TypeCardinalDomaineDynArray{Paire(prof, Semaines(9, 10)), Paire(prof, Semaines(11, 12)),
                                         Paire(salle, Semaines(9, 12))}));
  EXPECT_EQ(requetesCours->GetRessourcesEtDomainesDuCours(k, DomainePlein, TypeEnsembleGenresRessource{G::Salle}),
            TypeCardinalDomaineDynArray{Paire(salle, Semaines(1, 20))});
  EXPECT_TRUE(requetesCours->GetRessourcesEtDomainesDuCours(k, DomaineVide, tous).empty());
  // With true the list has one entry per link, so the teacher appears twice; with false each
  // resource appears once, in the order of its first link.
  EXPECT_EQ(requetesCours->GetToutesRessourcesDuCours(k, true), (VN{prof, prof, salle, classe}));
  EXPECT_EQ(requetesCours->GetToutesRessourcesDuCours(k, false), (VN{prof, salle, classe}));
  // The teacher's two links are merged here: 1-10 and 11-20 give 1-20.
  EXPECT_EQ(requetesCours->GetDomaineRessourceDansCours(k, DomainePlein, prof), Semaines(1, 20));
  EXPECT_EQ(requetesCours->GetDomaineRessourceDansCours(k, Semaines(1, 6), classe), Semaines(5, 6));
  // The group gathers the linked class but has no link of its own to the course, so its domain is
  // empty.
  EXPECT_TRUE(requetesCours->GetDomaineRessourceDansCours(k, DomainePlein, groupe).EstVide());
  // Counts links, not distinct resources: four links for three resources. An unknown course gives
  // 0 and does not throw.
  EXPECT_EQ(requetesCours->NombreRelationsDuCours(k), 4);
  EXPECT_EQ(requetesCours->NombreRelationsDuCours(9999), 0);

  // On its own weeks unless the course is mobile.
  EXPECT_EQ(requetesCours->GetRessourcesDuCoursSurSesSemaines(k, tous, Semaines(20, 30)), (VN{prof, salle}));
  // The links stop at week 20 and so does the course, so nothing is left from week 21 on.
  EXPECT_EQ(requetesCours->GetRessourcesDuCoursSurSesSemaines(k, tous, Semaines(21, 30)), VN{});
  // The teacher is linked on every week while the course sits on weeks 1-5, so only the course's
  // own weeks can rule out 10-12. Setting CoursMobile lifts that limit and the same query then
  // finds the teacher.
  const uint32_t mobile = CoursPlace(10, 2, Semaines(1, 5));
  Lier(mobile, prof, DomainePlein);
  EXPECT_EQ(requetesCours->GetRessourcesDuCoursSurSesSemaines(mobile, tous, Semaines(10, 12)), VN{});
  ModifierCours(mobile, [](TypeCours& c) { c.CoursMobile = true; });
  EXPECT_EQ(requetesCours->GetRessourcesDuCoursSurSesSemaines(mobile, tous, Semaines(10, 12)), VN{prof});
  EXPECT_EQ(requetesCours->GetRessourcesDuCoursSurSesSemaines(9999, tous, DomainePlein), VN{});
}

// The answer depends on which resource asks, and on links as well as on resources.
TEST_F(RequetesCours, AutresRessourcesDuCours) {
  const uint32_t deuxFois = CoursPlace(0, 1, Semaines(1, 5));
  Lier(deuxFois, prof, Semaines(1, 5), 1);
  Lier(deuxFois, prof, Semaines(1, 5), 2);
  const uint32_t seul = CoursPlace(0, 1, Semaines(1, 5));
  Lier(seul, prof, Semaines(1, 5));
  const uint32_t duGroupe = CoursPlace(0, 1, Semaines(1, 5));
  Lier(duGroupe, groupe, Semaines(1, 5));
  Lier(duGroupe, classe, Semaines(1, 5));
  // A second link to the same teacher counts as another resource, although no one else takes part.
  EXPECT_TRUE(requetesCours->CoursAAutresRessources(prof, deuxFois));
  EXPECT_FALSE(requetesCours->CoursAAutresRessources(prof, seul));
  // The room is not linked to this course, so the teacher found there is another resource from its
  // point of view.
  EXPECT_TRUE(requetesCours->CoursAAutresRessources(salle, seul));
  // A group takes what it gathers with it.
  EXPECT_FALSE(requetesCours->CoursAAutresRessources(groupe, duGroupe));
  // The relation is not symmetrical: the class is covered by the group, but the group counts as
  // another resource for the class.
  EXPECT_TRUE(requetesCours->CoursAAutresRessources(classe, duGroupe));
}

// The weeks a course counts on depend on its state: a placed course uses its placed weeks, one
// still to be placed its potential weeks. The parent course shows up in the lists but does not
// occupy the teacher.
TEST_F(RequetesCours, CoursDuneRessourceSelonLetat) {
  const uint32_t pose = CoursPlace(10, 2, Semaines(1, 20));
  const uint32_t aPoser = CoursPlace(100, 2, DomaineVide, E::APoser);
  ModifierCours(aPoser, [](TypeCours& c) { c.DomainePotentiel = Semaines(1, 30); });
  const uint32_t pere = CoursPlace(10, 2, Semaines(1, 20), E::Pose, P::CoursPere);
  Lier(pose, prof, Semaines(1, 10), 1);
  Lier(pose, prof, Semaines(21, 22), 2);  // outside the weeks of the placed course
  Lier(aPoser, prof, Semaines(25, 30));
  Lier(pere, prof, Semaines(1, 20));
  // Without a state filter the placed course is listed once despite its two links, and the parent
  // is included.
  EXPECT_EQ(requetesCours->GetCoursDeRessource(prof), (VN{pose, aPoser, pere}));
  // The link on 21-22 leaves no trace because the course is placed on 1-20 only. The pair keeps
  // just weeks 1-10.
  EXPECT_EQ(requetesCours->GetCoursEtDomainesDeRessource(prof, TypeEnsembleEtatsCours{E::Pose}),
            (TypeCardinalDomaineDynArray{Paire(pose, Semaines(1, 10)), Paire(pere, Semaines(1, 20))}));
  // The placed domain of this course is empty; weeks 25-30 survive because they lie within its
  // potential weeks 1-30.
  EXPECT_EQ(requetesCours->GetCoursEtDomainesDeRessource(prof, TypeEnsembleEtatsCours{E::APoser}),
            TypeCardinalDomaineDynArray{Paire(aPoser, Semaines(25, 30))});
  EXPECT_EQ(requetesCours->GetCoursDeRessourceSurDomaine(prof, Domaine({26}), TypeEnsembleEtatsCours{E::Pose, E::APoser}),
            VN{aPoser});
  // The teacher does have a link on week 21, but the course is not held that week, so it is not
  // returned.
  EXPECT_EQ(requetesCours->GetCoursDeRessourceSurDomaine(prof, Domaine({21}), TypeEnsembleEtatsCours{E::Pose}), VN{});

  // Places 10 and 11 are taken; the parent course and the excluded course
  // do not count.
  EXPECT_TRUE(requetesCours->RessourceOccupeeSurPlaces(prof, DomainePlein, 11, 11, 0));
  // Both ends of the place range are included: 5-10 meets the course at its first place, 10.
  EXPECT_TRUE(requetesCours->RessourceOccupeeSurPlaces(prof, Domaine({3}), 5, 10, 0));
  EXPECT_FALSE(requetesCours->RessourceOccupeeSurPlaces(prof, DomainePlein, 12, 15, 0));
  // Excluding the placed course leaves only the parent on these places, hence free.
  EXPECT_FALSE(requetesCours->RessourceOccupeeSurPlaces(prof, DomainePlein, 10, 11, pose));
  // The teacher's link to the placed course ends at week 10, although the course itself runs to
  // week 20. The parent's link covers 11-20 but is ignored.
  EXPECT_FALSE(requetesCours->RessourceOccupeeSurPlaces(prof, Semaines(11, 20), 10, 11, 0));
}

// A parent with three children, the second unplaced and on later weeks, plus two controls: a child
// course attached to no parent and a simple course.
struct FamillesCours : RequetesCours {
  uint32_t pere = 0, f1 = 0, f2 = 0, f3 = 0, orphelin = 0, simple = 0;
  void SetUp() override {
    // This override replaces the base one, so it has to call it; otherwise the resource numbers
    // would stay at 0.
    RequetesCours::SetUp();
    pere = CoursPlace(10, 2, Semaines(1, 10), E::Pose, P::CoursPere);
    f1 = CoursPlace(10, 2, Semaines(1, 10), E::Pose, P::CoursFils);
    f2 = CoursPlace(10, 2, Semaines(11, 20), E::APoser, P::CoursFils);
    f3 = CoursPlace(10, 2, Semaines(1, 10), E::Pose, P::CoursFils);
    orphelin = CoursPlace(10, 2, Semaines(1, 10), E::Pose, P::CoursFils);
    simple = CoursPlace(10, 2, Semaines(1, 10));
    Fils(pere, f1);
    Fils(pere, f2);
    Fils(pere, f3);
  }
  void Compacter(uint32_t c, TypeGenreCompactabilite g) {
    ModifierCours(c, [&](TypeCours& r) { r.Compactabilite.Inclure(g); });
  }
};

TEST_F(FamillesCours, PereFilsEtFreres) {
  EXPECT_EQ(requetesCours->GetCoursPere(simple), simple);
  EXPECT_EQ(requetesCours->GetCoursPere(pere), pere);
  EXPECT_EQ(requetesCours->GetCoursPere(f2), pere);
  // A child without a parent gives 0, whereas an unknown course number throws. Callers have to
  // handle the two cases differently.
  EXPECT_EQ(requetesCours->GetCoursPere(orphelin), 0u);
  EXPECT_THROW(requetesCours->GetCoursPere(9999), EExceptionArticleInexistant);
  EXPECT_EQ(requetesCours->NombreCoursFils(pere), 3);
  EXPECT_EQ(requetesCours->GetCoursFils(pere), (VN{f1, f2, f3}));
  EXPECT_EQ(requetesCours->GetCoursFreres(f2), (VN{f1, f3}));
  // Asked about the parent itself, the query returns all its children; asked about a child, it
  // leaves that child out.
  EXPECT_EQ(requetesCours->GetCoursFreres(pere), (VN{f1, f2, f3}));
  EXPECT_EQ(requetesCours->GetCoursFreres(orphelin), VN{});
  EXPECT_THROW(requetesCours->GetCoursFreres(9999), EExceptionArticleInexistant);
  // A parent course number is passed where a resource is expected, and the answer is its children,
  // filtered by state and by weeks. On 5-15, f1 and f3 qualify through weeks 5-10, while f2 is
  // refused for its state.
  EXPECT_EQ(requetesCours->GetCoursDeRessourceSelonEtats(pere, TypeEnsembleEtatsCours{E::Pose}, Semaines(5, 15)),
            (VN{f1, f3}));
  // Both states are accepted now, so week 15 decides: f1 and f3 end at week 10 and only f2, on
  // 11-20, remains.
  EXPECT_EQ(requetesCours->GetCoursDeRessourceSelonEtats(pere, TypeEnsembleEtatsCours{E::Pose, E::APoser},
                                                         Semaines(15, 15)),
            VN{f2});

  const uint32_t liste[] = {pere, simple, orphelin, 9999};
  // With true the parent is replaced by its children, which pass under CoursSimple even though
  // their own kind is CoursFils. The orphan, listed directly, does not pass. With false the parent
  // is kept as itself. The unknown number is dropped without an exception.
  EXPECT_EQ(requetesCours->FiltrerCoursSelonParente(liste, TypeEnsembleParentesCours{P::CoursSimple}, true),
            (VN{f1, f2, f3, simple}));
  EXPECT_EQ(requetesCours->FiltrerCoursSelonParente(liste, TypeEnsembleParentesCours{P::CoursPere}, false), VN{pere});
  EXPECT_EQ(requetesCours->FiltrerCoursSelonParente(liste, TypeEnsembleParentesCours{P::CoursFils}, false),
            VN{orphelin});
}

TEST_F(FamillesCours, VerificationsDeFamille) {
  // Without the compactability flag, nothing is compared.
  TypeTypologieCours ty{0, 0, "TP"};
  const uint32_t tp = typologies->Creer(ty);
  // f3 is made to differ from its siblings in duration, typology and place, so that each check has
  // something to find.
  ModifierCours(f3, [&](TypeCours& c) {
    c.Duree = 3;
    c.NumeroTypologie = tp;
    c.Place = 12;
  });
  EXPECT_TRUE(requetesCours->DureeIdentiqueDansFamille(f1));
  EXPECT_TRUE(requetesCours->TypologieIdentiqueDansFamille(f1));
  EXPECT_TRUE(requetesCours->DureeIdentiqueDansFamille(9999));  // read as an empty record
  EXPECT_THROW(requetesCours->TypologieIdentiqueDansFamille(9999), EExceptionArticleInexistant);
  // Unlike duration and typology, places are compared without any compactability flag: f3 is at
  // 12, the others at 10.
  EXPECT_FALSE(requetesCours->PlaceIdentiqueDansFamille(f1));
  EXPECT_FALSE(requetesCours->PlaceIdentiqueDansFamille(pere));
  EXPECT_TRUE(requetesCours->PlaceIdentiqueDansFamille(simple));  // no children
  EXPECT_THROW(requetesCours->PlaceIdentiqueDansFamille(9999), EExceptionArticleInexistant);

  // NonEvaluable on the queried course turns on the duration check but not the typology one, which
  // needs NonCompactable.
  Compacter(f1, TypeGenreCompactabilite::NonEvaluable);
  EXPECT_FALSE(requetesCours->DureeIdentiqueDansFamille(f1));
  EXPECT_TRUE(requetesCours->TypologieIdentiqueDansFamille(f1));
  Compacter(f1, TypeGenreCompactabilite::NonCompactable);
  EXPECT_FALSE(requetesCours->TypologieIdentiqueDansFamille(f1));
  // Duration and typology go back to matching the family, so both checks succeed with the flags
  // still set. The place stays at 12.
  ModifierCours(f3, [&](TypeCours& c) {
    c.Duree = 2;
    c.NumeroTypologie = typologies->GetTypologieAucun();
  });
  EXPECT_TRUE(requetesCours->DureeIdentiqueDansFamille(f1));
  EXPECT_TRUE(requetesCours->TypologieIdentiqueDansFamille(f1));
  // A child without parent: the parent's raising read.
  Compacter(orphelin, TypeGenreCompactabilite::NonEvaluable);
  EXPECT_THROW(requetesCours->DureeIdentiqueDansFamille(orphelin), EExceptionArticleInexistant);
}

TEST_F(FamillesCours, MatieresDeLaFamille) {
  TypeMatiere m;
  matieres->InitialiserArticle(m);
  m.Libelle = "Physique";
  const uint32_t physique = matieres->Creer(m);
  // Only f2 changes subject, so the parent and one of its children now disagree.
  ModifierCours(f2, [&](TypeCours& c) { c.NumeroMatiere = physique; });
  EXPECT_TRUE(requetesCours->MatiereIdentiqueDansFamille(pere));  // not compacted
  // While not compacted, the parent is judged on its own subject, whatever f2 has.
  EXPECT_TRUE(requetesCours->CoursEstDeMatiere(pere, matiere));
  EXPECT_FALSE(requetesCours->CoursEstDeMatiere(pere, physique));
  EXPECT_FALSE(requetesCours->CoursEstDeMatiere(9999, matiere));
  // An unknown course counts as consistent here, yet it belongs to no subject in the check just
  // before.
  EXPECT_TRUE(requetesCours->MatiereIdentiqueDansFamille(9999));
  Compacter(pere, TypeGenreCompactabilite::NonEvaluable);
  Compacter(f1, TypeGenreCompactabilite::NonEvaluable);
  Compacter(orphelin, TypeGenreCompactabilite::NonEvaluable);
  EXPECT_FALSE(requetesCours->MatiereIdentiqueDansFamille(pere));
  EXPECT_FALSE(requetesCours->MatiereIdentiqueDansFamille(f1));  // the parent's subject is the reference
  EXPECT_TRUE(requetesCours->MatiereIdentiqueDansFamille(orphelin));  // subject 0, no children
  // Once compacted, the parent needs agreement from its children: f2 differs, so the parent no
  // longer matches even its own subject. Giving f2 the common subject back restores both answers.
  EXPECT_FALSE(requetesCours->CoursEstDeMatiere(pere, matiere));
  EXPECT_TRUE(requetesCours->CoursEstDeMatiere(f2, physique));  // a child answers for itself
  ModifierCours(f2, [&](TypeCours& c) { c.NumeroMatiere = matiere; });
  EXPECT_TRUE(requetesCours->MatiereIdentiqueDansFamille(pere));
  EXPECT_TRUE(requetesCours->CoursEstDeMatiere(pere, matiere));
}

TEST_F(FamillesCours, DisponibilitesDuPerePourUnFils) {
  TypeDisponibiliteCours d;
  disponibilites->InitialiserArticle(d);
  d.NumeroCours = pere;
  d.PlaceDebut = 3;
  d.PlaceFin = 5;
  const uint32_t dp = disponibilites->Creer(d);
  // The same record is stored again with only the course number changed, giving the simple course
  // its own availability to tell apart from the parent's.
  d.NumeroCours = simple;
  const uint32_t ds = disponibilites->Creer(d);
  // A child has no availability of its own here and gets the parent's; the orphan has nowhere to
  // look and gets an empty list.
  EXPECT_EQ(requetesCours->GetDisponibilitesCours(f1), VN{dp});
  EXPECT_EQ(requetesCours->GetDisponibilitesCours(pere), VN{dp});
  EXPECT_EQ(requetesCours->GetDisponibilitesCours(simple), VN{ds});
  EXPECT_EQ(requetesCours->GetDisponibilitesCours(orphelin), VN{});
}

// A course on Monday at place 10, three places (half an hour each), weeks
// 1 to 4; Monday of week 2 is a holiday.
TEST_F(RequetesCours, DureeDunCoursPlace) {
  const uint32_t k = CoursPlace(10, 3, Semaines(1, 4));
  TypeJourFerie f{0, JourSemaine(2, 0), JourSemaine(2, 0)};
  feries->Creer(f);
  // Starts as true so that the check below proves the call resets it.
  bool estime = true;
  // Three weeks remain once the holiday is removed, times 3 places of 1800 s: 16200 s. The third
  // flag, when true, counts the holiday week too and gives 21600 s.
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(k, DomainePlein, false, false, false, estime), 3 * 3 * 1800);
  EXPECT_FALSE(estime);
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(k, DomainePlein, false, false, true, estime), 4 * 3 * 1800);
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(k, Semaines(2, 3), false, false, false, estime), 3 * 1800);
  // Week 3 loses place 11, week 1 a place the course does not have.
  TypePlacesParSemaine exclues(52);
  // The array is indexed from 0, so index 2 is week 3. Of the 9 places left after the holiday, one
  // goes and 8 remain: 14400 s, or 240 minutes. Excluding place 40 changes nothing.
  exclues[2].Add(11);
  exclues[0].Add(40);
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaineHorsPlaces(k, DomainePlein, false, false, false, estime, exclues),
            8 * 1800);
  EXPECT_EQ(requetesCours->GetDureeCoursEnMinutes(k, DomainePlein, false, false, false, estime, exclues), 240);
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(9999, DomainePlein, true, true, true, estime), 0);

  // Unplaced and unplaceable states count only when asked.
  struct Cas {
    TypeEtatCours etat;
    bool avecNonPlaces, avecNonPlacables;
    int32_t secondes;
  };
  // The first flag governs APoser and EnEchec, the second NonPlacable, and each is tried with only
  // the wrong flag set to show they do not overlap. Impose counts with neither. 21600 s is 4 weeks
  // x 3 places x 1800 s, holiday included.
  const Cas cas[] = {{E::APoser, false, true, 0},       {E::APoser, true, false, 21600},
                     {E::EnEchec, false, true, 0},      {E::EnEchec, true, false, 21600},
                     {E::NonPlacable, true, false, 0},  {E::NonPlacable, false, true, 21600},
                     {E::Impose, false, false, 21600}};
  for (const Cas& c : cas) {
    ModifierCours(k, [&](TypeCours& r) { r.Etat = c.etat; });
    EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(k, DomainePlein, c.avecNonPlaces, c.avecNonPlacables, true,
                                                     estime),
              c.secondes)
        << static_cast<int>(c.etat);
  }
}

// An unplaced course spreads Duree x NombreSemaines over its potential weeks.
TEST_F(RequetesCours, DureeDunCoursNonPlace) {
  const uint32_t k = CoursPlace(100, 2, DomaineVide, E::APoser);
  ModifierCours(k, [](TypeCours& c) {
    c.DomainePotentiel = Semaines(1, 4);
    c.NombreSemaines = 3;
  });
  bool estime = false;
  // 2 places x 1800 s x 3 weeks make 10800 s, spread over 4 potential weeks: 2700 s a week, so
  // 5400 s for two. The result is flagged as estimated because only part of the potential weeks is
  // covered; covering them all gives the exact total and clears the flag.
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(k, Semaines(1, 2), true, false, false, estime), 5400);
  EXPECT_TRUE(estime);
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(k, Semaines(1, 4), true, false, false, estime), 10800);
  EXPECT_FALSE(estime);
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(k, Semaines(10, 12), true, false, false, estime), 0);

  // 1800 s over 7 weeks: 257 s a week, the first week one more.
  ModifierCours(k, [](TypeCours& c) {
    c.Duree = 1;
    c.DomainePotentiel = Semaines(11, 17);
    c.NombreSemaines = 1;
  });
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(k, Domaine({11}), true, false, false, estime), 258);
  EXPECT_TRUE(estime);
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(k, Domaine({12}), true, false, false, estime), 257);
  // The extra second makes the shares add up: 258 + 6 x 257 = 1800, with no loss from the
  // division.
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(k, Semaines(1, 52), true, false, false, estime), 1800);
  EXPECT_FALSE(estime);
  // 258 s is 4.3 minutes and comes back as the whole number 4.
  EXPECT_EQ(requetesCours->GetDureeCoursEnMinutes(k, Domaine({11}), true, false, false, estime), 4);
}

// Places of two hours (5 a day over 10 hours): no place per hour, the
// length comes from the hours and places of a day.
TEST_F(RequetesCours, DureesEtHeuresAvecDesPlacesDeDeuxHeures) {
  temps.SetPlacesParJour(5);
  // Everything below relies on this zero: a computation based on places per hour could not give
  // these lengths. ASSERT stops the test at once if it does not hold.
  ASSERT_EQ(temps.GetPlacesParHeure(), 0);
  const uint32_t place = CoursPlace(6, 2, Semaines(1, 2));  // Tuesday, second place
  bool estime = false;
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(place, DomainePlein, false, false, false, estime), 2 * 2 * 7200);
  const uint32_t nonPlace = CoursPlace(25, 1, DomaineVide, E::APoser);
  ModifierCours(nonPlace, [](TypeCours& c) {
    c.DomainePotentiel = Semaines(1, 2);
    c.NombreSemaines = 2;
  });
  // 1 place x 7200 s x 2 weeks, shared over 2 potential weeks, gives 7200 s for one.
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(nonPlace, Domaine({1}), true, false, false, estime), 7200);
  // With 5 places a day, place 6 is day 1, position 1, so the course starts one two-hour place
  // into Tuesday.
  EXPECT_DOUBLE_EQ(requetesCours->GetDateCoursSemaine(place, 2).Valeur(), JourSemaine(2, 1).Valeur() + 2.0 / 24);
  // Without places per day there is no length at all.
  temps.SetPlacesParJour(0);
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(place, DomainePlein, false, false, false, estime), 0);
  EXPECT_EQ(requetesCours->GetDureeCoursSurDomaine(nonPlace, Domaine({1}), true, false, false, estime), 0);
}

TEST_F(RequetesCours, DatesDunCours) {
  const uint32_t k = CoursPlace(22, 2, Semaines(1, 3));  // Tuesday, 1 hour after the day's start
  // The two links overlap on week 2 and the second runs past the course's last week, which tests
  // both merging and clipping below.
  Lier(k, prof, Semaines(1, 2), 1);
  Lier(k, prof, Semaines(2, 5), 2);
  EXPECT_DOUBLE_EQ(requetesCours->GetDateCoursSemaine(k, 2).Valeur(), JourSemaine(2, 1).Valeur() + 1.0 / 24);
  const uint32_t aPoser = CoursPlace(100, 2, Semaines(1, 3), E::APoser);
  // An unplaced course gets a conventional moment near the end of day 4 of the week, not an hour
  // drawn from its place.
  EXPECT_DOUBLE_EQ(requetesCours->GetDateCoursSemaine(aPoser, 2).Valeur(), JourSemaine(2, 4).Valeur() + 0.999);
  EXPECT_THROW(requetesCours->GetDateCoursSemaine(9999, 2), EExceptionArticleInexistant);

  const TIntervalDatetimeDynArray dates = requetesCours->GetDatesCoursRessource(k, prof);
  // One entry per week held, 1 to 3: week 2 is not repeated, and weeks 4 and 5 fall outside the
  // course. Start and end are the same day value, without the hour.
  EXPECT_EQ(dates, (TIntervalDatetimeDynArray{CreerIntervalDateTime(JourSemaine(1, 1), JourSemaine(1, 1)),
                                              CreerIntervalDateTime(JourSemaine(2, 1), JourSemaine(2, 1)),
                                              CreerIntervalDateTime(JourSemaine(3, 1), JourSemaine(3, 1))}));
  EXPECT_TRUE(requetesCours->GetDatesCoursRessource(k, salle).empty());
  EXPECT_TRUE(requetesCours->GetDatesCoursRessource(9999, prof).empty());
  Lier(aPoser, prof, Semaines(1, 3));
  // Being linked is not enough: an unplaced course has no dates to give, and neither does a parent
  // course, even a placed one.
  EXPECT_TRUE(requetesCours->GetDatesCoursRessource(aPoser, prof).empty());
  const uint32_t pere = CoursPlace(22, 2, Semaines(1, 3), E::Pose, P::CoursPere);
  Lier(pere, prof, Semaines(1, 3));
  EXPECT_TRUE(requetesCours->GetDatesCoursRessource(pere, prof).empty());

  // Closed intervals: touching the date counts.
  EXPECT_TRUE(requetesCours->CoursRessourceDansIntervalles(
      k, prof, {CreerIntervalDateTime(JourSemaine(2, 0), JourSemaine(2, 1))}));
  // The interval opens half a day into Tuesday of week 2, while the course's date is the bare day
  // value, so it falls just before.
  EXPECT_FALSE(requetesCours->CoursRessourceDansIntervalles(
      k, prof, {CreerIntervalDateTime(Jour(8, 0.5), JourSemaine(2, 4))}));
  EXPECT_FALSE(requetesCours->CoursRessourceDansIntervalles(k, prof, {}));
}

TEST_F(RequetesCours, RechercheDeProgramme) {
  const uint32_t td = Ressource(G::TD, "3A-G1");
  auto programme = [&](const std::string& nom) {
    TypeProgramme p;
    p.Nom = nom;
    p.NoRessource = prof;
    return programmes->Creer(p);
  };
  auto lien = [&](uint32_t prog, uint32_t mat, uint32_t rpr, uint32_t ressource) {
    // The record takes the resource before the last number, the reverse of the lambda's
    // parameters. All are uint32_t, so swapping them would compile silently.
    TypeRelationProgrammeRessource l{0, prog, mat, ressource, rpr};
    liensProgrammes->Creer(l);
  };
  TypeMatiere m;
  matieres->InitialiserArticle(m);
  m.Libelle = "Physique";
  const uint32_t physique = matieres->Creer(m);
  const uint32_t b = programme("B");
  const uint32_t a = programme("A");
  // Links sharing programme, subject and third argument form one set of resources. For the first
  // subject, B has {classe, td} and A has {prof, classe} and {classe, salle}; for Physique, A has
  // {td}.
  lien(b, matiere, 5, classe);
  lien(b, matiere, 5, td);
  lien(a, matiere, 1, prof);
  lien(a, matiere, 1, classe);
  lien(a, matiere, 2, classe);
  lien(a, matiere, 2, salle);  // rooms are not compared
  lien(a, physique, 3, td);
  // The room comes first although the class was linked before it, so the result does not follow
  // creation order.
  EXPECT_EQ(requetesCours->GetRessourcesProgramme(a, 2, matiere, TousGenresRessource()), (VN{salle, classe}));
  EXPECT_EQ(requetesCours->GetRessourcesProgramme(a, 2, matiere, TypeEnsembleGenresRessource{G::Salle}), VN{salle});
  struct Cas {
    VN ressources;
    uint32_t matiere;
    uint32_t programme;
  };
  // The sets must match in full, in any order: {td} alone fails against {classe, td}. A room
  // stored in a programme is ignored, so {classe} finds A, but a room in the request is not, so
  // {classe, salle} finds nothing. 0 means no programme.
  const Cas cas[] = {{{classe, prof}, matiere, a}, {{classe}, matiere, a}, {{td, classe}, matiere, b},
                     {{td}, matiere, 0},           {{td}, physique, a},    {{classe, salle}, matiere, 0}};
  for (const Cas& c : cas)
    EXPECT_EQ(requetesCours->ChercherProgrammeDeRessources(prof, c.matiere, c.ressources), c.programme);
  // Both programmes belong to the teacher, so searching under the class finds none.
  EXPECT_EQ(requetesCours->ChercherProgrammeDeRessources(classe, matiere, VN{classe}), 0u);
}

TEST_F(RequetesCours, ConversionsDeSemaines) {
  const TDateTime premiere = temps.GetPremiereDate();
  const TypeDomaine d = Semaines(1, 2) + Domaine({5});
  const TIntervalDatetimeDynArray intervalles = TMethodesDomaineKC::DomaineEnIntervallesDeDates(d, premiere);
  // Consecutive weeks merge into one interval from Monday of the first to Sunday of the last; the
  // gap before week 5 starts a new one. Converting back restores the same weeks.
  EXPECT_EQ(intervalles, (TIntervalDatetimeDynArray{CreerIntervalDateTime(JourSemaine(1, 0), JourSemaine(2, 6)),
                                                    CreerIntervalDateTime(JourSemaine(5, 0), JourSemaine(5, 6))}));
  EXPECT_EQ(TMethodesDomaineKC::IntervallesDeDatesEnDomaine(intervalles, premiere), d);
  EXPECT_TRUE(TMethodesDomaineKC::DomaineEnIntervallesDeDates(DomaineVide, premiere).empty());
  EXPECT_TRUE(TMethodesDomaineKC::IntervallesDeDatesEnDomaine({}, premiere).EstVide());
  // Days count from 1 here, whereas JourSemaine counts from 0. Monday of week 2 is the 8th and
  // Friday of week 3 the 19th; month and year are written once. A single day switches the wording
  // from "du ... au" to "le".
  EXPECT_EQ(TMethodesDomaineKC::ToStrDateKC(Semaines(2, 3), 1, 5, "duau dd mmmm yyyy", premiere),
            "du 08 au 19 septembre 2025");
  EXPECT_EQ(TMethodesDomaineKC::ToStrDateKC(Domaine({2}), 2, 2, "duau dd mmmm yyyy", premiere),
            "le 09 septembre 2025");
}

}  // namespace

}  // namespace essai_model_requetes_cours
