/*
 * Checks which subject a resource or a student sees for a course whose subject can be replaced per
 * resource. The fixture's constructor builds relations, memberships and one course with its linked
 * groups, and the tests query that shared state: first the relation table's own rules, then the
 * lookup for one resource, then the lookup through a placed course and a cancelled one. A last
 * test, which needs none of those relations, covers the periods of a calendar and the family of a
 * subfamily.
 */
#include "model/RequetesMatieres.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_requetes_matieres {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using G = TypeGenreRessource;
using ::essai::Semaines;

// The course's subject S; the TD group (numbered before the class) shows T,
// the class shows C, the class "sans" shows nothing (0), the option has no
// relation; the teacher's relation never personalises.
struct MatieresMontrees : ::testing::Test, essai::TBaseEssai {
  // Record numbers, filled by the constructor; 0 stands for no record in the expectations below.
  uint32_t s = 0, t = 0, c = 0;
  uint32_t td = 0, classe = 0, sans = 0, option = 0, prof = 0;
  uint32_t ana = 0, bob = 0, cleo = 0, dan = 0, eve = 0;
  uint32_t k = 0;
  MatieresMontrees() {
    s = matiere;
    t = NouvelleMatiere("Travaux dirigés");
    c = NouvelleMatiere("Cours de classe");
    // Created before the class so that its number is the lower one: Bob's case relies on the TD
    // group being met first and the class still deciding.
    td = Ressource(G::TD, "3A-G1");
    classe = Ressource(G::Classe, "3A");
    sans = Ressource(G::Classe, "3B");
    option = Ressource(G::Option, "Latin");
    prof = Ressource(G::Professeur, "Prof");
    Relation(G::TD, td, s, t);
    Relation(G::Classe, classe, s, c);
    // A relation that exists but shows 0 is a case of its own, distinct from the option, which has
    // no relation at all.
    Relation(G::Classe, sans, s, 0);
    Relation(G::Professeur, prof, s, t);
    ana = Eleve("Ana");    // the class only
    bob = Eleve("Bob");    // the class and the TD group: they disagree
    cleo = Eleve("Cleo");  // "sans" only
    dan = Eleve("Dan");    // the option only
    eve = Eleve("Eve");    // in none of the course's groups
    Membre(ana, classe);
    Membre(bob, classe);
    Membre(bob, td);
    Membre(cleo, sans);
    Membre(dan, option);
    k = CoursPlace(10, 2, Semaines(1, 10));
    // The links cover weeks 1 to 10 only, so a query on weeks 20 to 30 meets none of these groups.
    for (uint32_t r : {td, classe, sans, option, prof}) Lier(k, r, Semaines(1, 10));
  }
  uint32_t NouvelleMatiere(const std::string& nom) {
    TypeMatiere m;
    matieres->InitialiserArticle(m);
    m.Libelle = nom;
    return matieres->Creer(m);
  }
  uint32_t Relation(G genre, uint32_t ressource, uint32_t matiereCours, uint32_t perso) {
    TypeRelationRessourceMatiere r{0, genre, ressource, matiereCours, perso};
    return ressourcesMatieres->Creer(r);
  }
};

TEST_F(MatieresMontrees, TableDesRelations) {
  // This local name hides the fixture's subject t for the whole test.
  auto& t = *ressourcesMatieres;
  TypeRelationRessourceMatiere r;
  r.GenreRessource = G::Classe;
  // Initialising overwrites the genre set just above, so fields have to be filled after this call.
  t.InitialiserArticle(r);
  EXPECT_EQ(r.GenreRessource, G::Professeur);
  // Genre, resource and course subject together must be unique: the shown subject differs here (0
  // instead of t), yet the creation is refused.
  EXPECT_THROW(Relation(G::TD, td, s, 0), EExceptionCreationImpossible);
  // The course subject may not be 0, whereas the shown subject may, as the fixture does for
  // "sans".
  EXPECT_THROW(Relation(G::TD, td, 0, 0), EExceptionReferencementInvalide);
  EXPECT_THROW(Relation(G::TD, 999, s, 0), EExceptionReferencementInvalide);
  // Uses c as course subject so that the triple is new and only the unknown shown subject 999 can
  // be the cause.
  EXPECT_THROW(Relation(G::TD, td, c, 999), EExceptionReferencementInvalide);
  const uint32_t rTd = t.GetRelation(G::TD, td, s);
  EXPECT_NE(rTd, 0u);
  EXPECT_EQ(t.GetRelation(G::Classe, td, s), 0u);
  // By genre then resource: the teacher (0), the classes (2), the TD (3).
  const VN deS = t.GetRelationsDeMatiere(s);
  // Four are the fixture's own relations, so the refused creations left nothing behind. The
  // assertion stops the test before deS[0] could be read from an empty list.
  ASSERT_EQ(deS.size(), 4u);
  EXPECT_EQ(t.Donnees(deS[0])->GenreRessource, G::Professeur);
  EXPECT_EQ(deS.back(), rTd);
  EXPECT_EQ(t.GetRelationsDeRessource(td), VN{rTd});
  // The class's relation names c only as the subject it shows, and that is enough to block the
  // deletion.
  EXPECT_THROW(matieres->SupprimerArticle(c), EExceptionReferencementArticleSurSuppression);
}

TEST_F(MatieresMontrees, MatierePersonnalisee) {
  auto& q = *requetesMatieres;
  struct Cas {
    const char* nom;
    uint32_t ressource, matiereCours;
    bool repli;
    uint32_t attendu;
  };
  // The fallback to the course's subject applies when no relation counts: the option gives s with
  // it and 0 without. A relation showing 0 does count, so "sans" gives 0 even with the fallback.
  // The teacher's relation to t is passed over, and the class's relation on s says nothing about
  // t.
  const Cas cas[] = {
      {"TD", td, s, false, t},
      {"classe", classe, s, true, c},
      {"personnalisation vide", sans, s, true, 0},
      {"option sans relation, repli", option, s, true, s},
      {"option sans relation", option, s, false, 0},
      {"professeur, repli", prof, s, true, s},
      {"professeur", prof, s, false, 0},
      {"autre matière", classe, t, false, 0},
  };
  for (const Cas& x : cas) {
    SCOPED_TRACE(x.nom);
    EXPECT_EQ(q.GetMatierePersonnalisee(x.ressource, x.matiereCours, x.repli), x.attendu);
  }
}

TEST_F(MatieresMontrees, MatiereDuCours) {
  auto& q = *requetesMatieres;
  struct Cas {
    const char* nom;
    bool estEleve;
    uint32_t numero;
    uint32_t attendu;
  };
  // A resource asked directly gets its relation's answer, so "sans" gives 0, while Cleo, a student
  // of that same class, gets the course's subject s instead. Dan's group has no relation and Eve
  // has no group, and both also end on s.
  const Cas cas[] = {
      {"la classe", false, classe, c},
      {"la classe sans personnalisation", false, sans, 0},
      {"le professeur", false, prof, s},
      {"un étudiant de la classe", true, ana, c},
      // The TD group comes first, then the class disagrees: the main group
      // (the class) decides.
      {"un étudiant dont les groupes diffèrent", true, bob, c},
      {"un étudiant de la classe sans personnalisation", true, cleo, s},
      {"un étudiant de l'option", true, dan, s},
      {"un étudiant hors du cours", true, eve, s},
  };
  for (const Cas& x : cas) {
    SCOPED_TRACE(x.nom);
    EXPECT_EQ(q.GetMatiereDuCours(x.estEleve, x.numero, k, DomainePlein), x.attendu);
  }
  // An unknown course gives 0, not an exception.
  EXPECT_EQ(q.GetMatiereDuCours(true, ana, 999, DomainePlein), 0u);
  // Outside the weeks of the course's groups, no group is met.
  EXPECT_EQ(q.GetMatiereDuCours(true, ana, k, Semaines(20, 30)), s);
  // Asked for a resource, the answer stays c on weeks where the course has no group: the weeks
  // matter only to the search of a student's groups.
  EXPECT_EQ(q.GetMatiereDuCours(false, classe, k, Semaines(20, 30)), c);
}

TEST_F(MatieresMontrees, MatiereDuCoursAnnule) {
  auto& q = *requetesMatieres;
  TypeAnnulationCours a;
  annulations->InitialiserArticle(a);
  a.Place = 10;
  a.Duree = 2;
  a.DomaineAnnulation = Semaines(1, 10);
  a.NumeroMatiere = s;
  a.NumeroTypologie = typologies->GetTypologieAucun();
  a.NumeroPonderationAvantApport = a.NumeroPonderationApresApport = a.NumeroPonderationT2 =
      ponderations->GetPonderationInitiale();
  a.Modifiant = TypeModifiant{TypeGenreModifiant::dmUtilisateur, copie};
  const uint32_t annulation = annulations->Creer(a);
  // Only the TD group and the class are linked, so Dan's option is not among the cancelled
  // course's groups and he gets s.
  for (uint32_t r : {td, classe}) {
    TypeRelationAnnulationCoursRessource l{0, annulation, r, 1, Semaines(1, 10)};
    ressourcesAnnulations->Creer(l);
  }
  EXPECT_EQ(q.GetMatiereDuCoursAnnule(true, ana, annulation, DomainePlein), c);
  EXPECT_EQ(q.GetMatiereDuCoursAnnule(true, bob, annulation, DomainePlein), c);
  EXPECT_EQ(q.GetMatiereDuCoursAnnule(true, dan, annulation, DomainePlein), s);
  EXPECT_EQ(q.GetMatiereDuCoursAnnule(false, td, annulation, DomainePlein), t);
  EXPECT_EQ(q.GetMatiereDuCoursAnnule(false, td, 999, DomainePlein), 0u);
}

TEST_F(MatieresMontrees, PeriodesEtFamilles) {
  TypeCalendrier cal;
  calendriers->InitialiserArticle(cal);
  cal.Libelle = "Semestres";
  const uint32_t semestres = calendriers->Creer(cal);
  cal.Libelle = "Trimestres";
  const uint32_t trimestres = calendriers->Creer(cal);
  auto periode = [&](uint32_t calendrier, const std::string& nom, uint32_t ordre, TypeDomaine semaines) {
    TypePeriode p;
    periodes->InitialiserArticle(p);
    p.NumeroCalendrier = calendrier;
    p.Libelle = nom;
    p.Ordre = ordre;
    p.Domaine = semaines;
    return periodes->Creer(p);
  };
  const uint32_t s1 = periode(semestres, "S1", 1, Semaines(1, 20));
  periode(trimestres, "T1", 1, Semaines(1, 12));
  // A period without weeks: it is counted only when the flag is true, hence 2 then 3 for this
  // calendar. T1 belongs to the other calendar and enters neither count.
  const uint32_t vide = periode(semestres, "S3", 3, TypeDomaine());
  const uint32_t s2 = periode(semestres, "S2", 2, Semaines(21, 40));
  EXPECT_EQ(requetesCalendrier->NombrePeriodes(semestres, false), 2);
  EXPECT_EQ(requetesCalendrier->NombrePeriodes(semestres, true), 3);
  EXPECT_EQ(requetesCalendrier->NombrePeriodes(999, true), 0);
  // The list follows creation, not Ordre: the orders read 1, 3, 2. The empty period is included.
  EXPECT_EQ(requetesCalendrier->GetPeriodesDuCalendrier(semestres), (VN{s1, vide, s2}));

  TypeFamille f;
  familles->InitialiserArticle(f);
  f.Nom = "Niveaux";
  const uint32_t famille = familles->Creer(f);
  TypeSousFamille sf{0, famille, "L1"};
  const uint32_t l1 = sousFamilles->Creer(sf);
  EXPECT_EQ(requetesFamille->GetFamilleDeSousFamille(l1), famille);
  EXPECT_EQ(requetesFamille->GetFamilleDeSousFamille(999), 0u);
}

}  // namespace

}  // namespace essai_model_requetes_matieres
