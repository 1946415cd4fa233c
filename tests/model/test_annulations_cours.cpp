/*
 * Tests the storage of cancelled courses and the queries that read them. The fixture builds a
 * small school in which one cancellation, A1, is tied to a class and a teacher. Each test adds the
 * records it needs and compares whole result lists, so the records created earlier in the same
 * test count in later expectations. The queries narrow the weeks of a cancellation step by step:
 * by its links to resources, by the weeks asked for, by a student's membership, and by a period
 * tested on the day of its place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/xi/Xi.h"
#include "core/xi/XiClientServeur.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_annulations_cours {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using ::essai::Domaine;
using ::essai::Paire;
using ::essai::Semaines;

// A class with a TD group, a group gathering the class, a teacher; Ana in
// the class all year, Bob leaving it on Wednesday of week 11, Cléo in the
// TD group. A1 is placed on Wednesday (place 40) on weeks 10 to 12.
struct AnnulationsCours : ::testing::Test, essai::TBaseEssai {
  // Record numbers, filled by SetUp. Google Test builds a new fixture object for each test, so
  // nothing a test adds to these records through the members carries over.
  uint32_t classe = 0, td = 0, groupe = 0, prof = 0;
  uint32_t ana = 0, bob = 0, cleo = 0;
  uint32_t a1 = 0;
  void SetUp() override {
    classe = Ressource(G::Classe, "3A");
    td = Ressource(G::TD, "3A-G1");
    groupe = Ressource(G::Groupe, "Niveau 3");
    prof = Ressource(G::Professeur, "Leroy");
    Relier(classe, td);
    Relier(groupe, classe);
    ana = Eleve("Ana");
    bob = Eleve("Bob");
    cleo = Eleve("Cléo");
    Membre(ana, classe);
    Membre(bob, classe, TDateTime(), JourSemaine(11, 2));
    Membre(cleo, td);
    // A1 must exist before its two relations, since each relation stores the cancellation's
    // number. The relations carry their own weeks, here the same as A1's; other tests give a
    // relation fewer or more weeks than its cancellation.
    a1 = Annulation(40, Semaines(10, 12));
    Relation(a1, classe, Semaines(10, 12));
    Relation(a1, prof, Semaines(10, 12));
  }
  // Creates a cancellation of length 2 and returns its number. It is tied to no resource until
  // Relation is called. The subject, typology and three weightings are filled with valid
  // references, so a test that expects a refusal can blame the one value it changed.
  uint32_t Annulation(int32_t place, TypeDomaine semaines, TypeModifiant modifiant = {}) {
    TypeAnnulationCours a;
    annulations->InitialiserArticle(a);
    a.Place = place;
    a.Duree = 2;
    a.DomaineAnnulation = semaines;
    a.NumeroMatiere = matiere;
    a.NumeroTypologie = typologies->GetTypologieAucun();
    a.NumeroPonderationAvantApport = a.NumeroPonderationApresApport = a.NumeroPonderationT2 =
        ponderations->GetPonderationInitiale();
    // A modifier number of 0 means the caller gave none, and the user copy stands in. A test of a
    // bad modifier must therefore pass a number other than 0, or it would be replaced here.
    a.Modifiant = modifiant.Numero ? modifiant : TypeModifiant{TypeGenreModifiant::dmUtilisateur, copie};
    return annulations->Creer(a);
  }
  // Ties a resource to a cancellation for some weeks. The same pair may be tied more than once if
  // ordre differs, as the tests do with 1 and 2 to give one teacher two separate stretches of
  // weeks.
  uint32_t Relation(uint32_t annulation, uint32_t ressource, TypeDomaine semaines, int32_t ordre = 1) {
    TypeRelationAnnulationCoursRessource r{0, annulation, ressource, ordre, semaines};
    return ressourcesAnnulations->Creer(r);
  }
};

TEST_F(AnnulationsCours, MotifsIndexEtReferences) {
  // With no reason marked as default the answer is 0, and creating an unmarked reason (Grève)
  // leaves it so.
  EXPECT_EQ(motifsAnnulation->GetMotifParDefaut(), 0u);
  TypeMotifAnnulation m;
  m.Libelle = "Grève";
  const uint32_t greve = motifsAnnulation->Creer(m);
  EXPECT_EQ(motifsAnnulation->GetMotifParDefaut(), 0u);
  m.Libelle = "Maladie";
  m.EstDefaut = true;
  const uint32_t maladie = motifsAnnulation->Creer(m);
  EXPECT_EQ(motifsAnnulation->GetMotifParDefaut(), maladie);
  EXPECT_EQ(motifsAnnulation->GetLibelleMotif(greve), "Grève");
  EXPECT_EQ(motifsAnnulation->GetLibelleMotif(9999), "");
  EXPECT_THROW(motifsAnnulation->Creer(m), EExceptionCreationImpossible);  // one label once

  const uint32_t k = CoursPlace(40, 2, Semaines(10, 12));
  TypeAnnulationCours a;
  // The record is read whole before two fields change, because Modifier takes a full record. The
  // lookups by course and by reason must then find A1, though it was created without either.
  annulations->LireArticleExistant(a1, a);
  a.NumeroCours = k;
  a.NumeroMotifAnnulation = greve;
  annulations->Modifier(a1, a);
  EXPECT_EQ(annulations->GetAnnulationsDeCours(k), VN{a1});
  EXPECT_EQ(annulations->GetAnnulationsDeMatiere(matiere), VN{a1});
  EXPECT_EQ(annulations->GetAnnulationsDeMotif(greve), VN{a1});
  EXPECT_EQ(annulations->GetAnnulationsDeMotif(maladie), VN{});

  // Who cancelled: a user copy or a resource, through the genre.
  EXPECT_NE(Annulation(40, Semaines(1, 2), {TypeGenreModifiant::dmRessource, prof}), 0u);
  EXPECT_THROW(Annulation(40, Semaines(1, 2), {TypeGenreModifiant::dmRessource, copie + 100}),
               EExceptionReferencementInvalide);
  EXPECT_THROW(Annulation(40, Semaines(1, 2), {TypeGenreModifiant::dmUtilisateur, prof + 100}),
               EExceptionReferencementInvalide);
  // The record still holds A1's valid course and reason. With Ident cleared it can be offered as a
  // new record, which leaves the missing subject as the cause of the refusal.
  a.Ident = 0;
  a.NumeroMatiere = 0;  // a subject is required
  EXPECT_THROW(annulations->Creer(a), EExceptionReferencementInvalide);

  // Still one relation: the cancellation created above names the teacher as its modifier, which
  // does not count as a cancelled resource.
  EXPECT_EQ(ressourcesAnnulations->GetRelationsDeRessource(prof).size(), 1u);
  EXPECT_EQ(ressourcesAnnulations->GetRelationsDeAnnulation(a1).size(), 2u);
}

// Weeks 10 to 12 on Wednesday (offset 2), the period from Thursday of week
// 10 to Tuesday of week 12: only week 11 is left.
TEST_F(AnnulationsCours, PeriodeAuxSemainesDeBord) {
  struct Cas {
    TypeDomaine semaines;
    int premierJour, dernierJour;
    bool dedans;
  };
  // The first day bounds week 10 only and the last day week 12 only, both included. Wednesday is
  // 2, so {10} with first day 2 is inside and {12} with last day 2 is inside, while {12} with last
  // day 1 is out. In the last case, last day 6 does not bring week 10 back, since 2 is still
  // before 3.
  const Cas cas[] = {
      {DomainePlein, 3, 1, true},   {Domaine({10, 12}), 3, 1, false}, {Domaine({10}), 2, 1, true},
      {Domaine({12}), 3, 2, true},  {Domaine({12}), 3, 1, false},     {Domaine({10}), 3, 6, false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(requetesAnnulations->AnnulationDansPeriode(a1, c.semaines, 10, 12, c.premierJour, c.dernierJour),
              c.dedans)
        << c.semaines.ToString() << " " << c.premierJour << " " << c.dernierJour;
  // Unplaced: the weeks alone.
  const uint32_t nonPlacee = Annulation(requetesAnnulations->GetPlaceNulle(), Domaine({5}));
  EXPECT_FALSE(requetesAnnulations->EstPlacee(requetesAnnulations->GetPlaceNulle()));
  // Days 6 to 0 within the single week 5 would leave no room for a placed course. The answer is
  // true because the days are not looked at without a place.
  EXPECT_TRUE(requetesAnnulations->AnnulationDansPeriode(nonPlacee, Domaine({5}), 5, 5, 6, 0));
  EXPECT_FALSE(requetesAnnulations->AnnulationDansPeriode(nonPlacee, Domaine({6}), 5, 5, 0, 6));
  // An unknown cancellation raises here, whereas GetDatesAnnulationRessource answers with an empty
  // list.
  EXPECT_THROW(requetesAnnulations->AnnulationDansPeriode(9999, DomainePlein, 1, 1, 0, 6),
               EExceptionArticleInexistant);
  // By dates.
  EXPECT_EQ(requetesAnnulations->GetAnnulationsEtDomainesDeMatiere(matiere, Domaine({10, 12}), JourSemaine(10, 3),
                                                                    JourSemaine(12, 1)),
            TypeCardinalDomaineDynArray{});
  // Week 11 alone lies within the dates, and it is enough to keep A1. The pair then gives all the
  // requested weeks it shares with A1, week 10 included: the period selects cancellations but does
  // not trim their weeks.
  EXPECT_EQ(requetesAnnulations->GetAnnulationsEtDomainesDeMatiere(matiere, Semaines(10, 11), JourSemaine(10, 3),
                                                                    JourSemaine(12, 1)),
            (TypeCardinalDomaineDynArray{Paire(a1, Semaines(10, 11))}));
}

// A stored grid without places per day: a place lies at the start of the
// first column (Monday, offset 0).
TEST_F(AnnulationsCours, PeriodeSansPlacesParJour) {
  // Place 40 now counts as Monday, so a period opening on day 1 of week 10 misses it and one
  // opening on day 0 takes it.
  temps.SetPlacesParJour(0);
  EXPECT_FALSE(requetesAnnulations->AnnulationDansPeriode(a1, Domaine({10}), 10, 12, 1, 6));
  EXPECT_TRUE(requetesAnnulations->AnnulationDansPeriode(a1, Domaine({10}), 10, 12, 0, 6));
  EXPECT_EQ(requetesAnnulations->GetDomaineEleveDansAnnulation(ana, classe, a1), Semaines(10, 12));
}

TEST_F(AnnulationsCours, RessourcesDuneAnnulation) {
  const TypeEnsembleGenresRessource tous = TousGenresRessource();
  // Each resource comes with the weeks common to its relation and the request: 10 to 12 against 11
  // to 20 leaves 11 and 12.
  EXPECT_EQ(requetesAnnulations->GetRessourcesEtDomainesAnnulation(a1, Semaines(11, 20), tous),
            (TypeCardinalDomaineDynArray{Paire(classe, Semaines(11, 12)), Paire(prof, Semaines(11, 12))}));
  EXPECT_EQ(requetesAnnulations->GetRessourcesAnnulation(a1, DomainePlein, TypeEnsembleGenresRessource{G::Professeur}),
            VN{prof});
  EXPECT_EQ(requetesAnnulations->GetRessourcesAnnulation(a1, Semaines(1, 9), tous), VN{});
  const uint32_t a2 = Annulation(40, Semaines(1, 6));
  Relation(a2, prof, Semaines(1, 3), 1);
  Relation(a2, prof, Semaines(5, 6), 2);
  // The teacher is listed once per relation, so a caller that wants distinct resources must remove
  // the repeats. GetRelationUnique answers 0 for such a pair, as it has no single relation to
  // give.
  EXPECT_EQ(requetesAnnulations->GetRessourcesAnnulation(a2, DomainePlein, tous), (VN{prof, prof}));
  EXPECT_EQ(ressourcesAnnulations->GetRelationUnique(a2, prof), 0u);
  EXPECT_NE(ressourcesAnnulations->GetRelationUnique(a1, prof), 0u);

  // Gathered per cancellation with a period; pair by pair without.
  EXPECT_EQ(requetesAnnulations->GetAnnulationsEtDomainesDeRessource(prof, DomainePlein, JourSemaine(1, 0),
                                                                      JourSemaine(52, 4)),
            (TypeCardinalDomaineDynArray{Paire(a1, Semaines(10, 12)), Paire(a2, Semaines(1, 3) + Semaines(5, 6))}));
  EXPECT_EQ(requetesAnnulations->GetAnnulationsEtDomainesDeRessource(prof, Semaines(1, 5), JourSemaine(1, 0),
                                                                      JourSemaine(52, 4)),
            (TypeCardinalDomaineDynArray{Paire(a2, Semaines(1, 3) + Domaine({5}))}));
  const uint32_t profs[] = {prof};
  EXPECT_EQ(requetesAnnulations->GetAnnulationsEtDomainesDeRessources(profs, DomainePlein),
            (TypeCardinalDomaineDynArray{Paire(a1, Semaines(10, 12)), Paire(a2, Semaines(1, 3)),
                                         Paire(a2, Semaines(5, 6))}));

  // Dates: the Wednesday of each cancelled week, once.
  Relation(a1, td, Semaines(11, 14));
  EXPECT_EQ(requetesAnnulations->GetDatesAnnulationRessource(a1, td),
            (TIntervalDatetimeDynArray{CreerIntervalDateTime(JourSemaine(11, 2), JourSemaine(11, 2)),
                                       CreerIntervalDateTime(JourSemaine(12, 2), JourSemaine(12, 2))}));
  // Weeks 1 to 3 and 5 to 6 from the two relations make five Wednesdays.
  EXPECT_EQ(requetesAnnulations->GetDatesAnnulationRessource(a2, prof).size(), 5u);
  EXPECT_TRUE(requetesAnnulations->GetDatesAnnulationRessource(9999, prof).empty());
  EXPECT_TRUE(requetesAnnulations->AnnulationRessourceDansIntervalles(
      a1, td, {CreerIntervalDateTime(JourSemaine(12, 0), JourSemaine(12, 2))}));
  // The interval opens on Thursday, after the Wednesday of week 12. It does cover the Wednesday of
  // week 13, which the relation has but A1 does not, so nothing matches.
  EXPECT_FALSE(requetesAnnulations->AnnulationRessourceDansIntervalles(
      a1, td, {CreerIntervalDateTime(JourSemaine(12, 3), JourSemaine(13, 4))}));
}

TEST_F(AnnulationsCours, ElevesConcernes) {
  EXPECT_EQ(requetesAnnulations->GetDomaineEleveDansAnnulation(ana, classe, a1), Semaines(10, 12));
  // Bob leaves on Wednesday of week 11: the course of that day still
  // concerns him.
  EXPECT_EQ(requetesAnnulations->GetDomaineEleveDansAnnulation(bob, classe, a1), Semaines(10, 11));
  EXPECT_TRUE(requetesAnnulations->EleveConcerneParAnnulation(bob, classe, a1));
  // Cléo belongs to the TD group, and the link between that group and the class does not make her
  // a member of the class.
  EXPECT_TRUE(requetesAnnulations->GetDomaineEleveDansAnnulation(cleo, classe, a1).EstVide());
  EXPECT_FALSE(requetesAnnulations->EleveConcerneParAnnulation(cleo, classe, a1));
  // Linked twice: nobody is concerned through that resource.
  const uint32_t deux = Annulation(40, Semaines(1, 6));
  Relation(deux, classe, Semaines(1, 3), 1);
  Relation(deux, classe, Semaines(5, 6), 2);
  EXPECT_TRUE(requetesAnnulations->GetDomaineEleveDansAnnulation(ana, classe, deux).EstVide());
  EXPECT_FALSE(requetesAnnulations->EleveConcerneParAnnulation(ana, classe, deux));
  // Unplaced: the weeks of the membership.
  const uint32_t nonPlacee = Annulation(requetesAnnulations->GetPlaceNulle(), Semaines(9, 14));
  Relation(nonPlacee, classe, Semaines(9, 12));
  // Three limits meet: the relation stops at week 12, the cancellation at 14 and Bob's membership
  // in week 11, so weeks 9 to 11 remain.
  EXPECT_EQ(requetesAnnulations->GetDomaineEleveDansAnnulation(bob, classe, nonPlacee), Semaines(9, 11));
  EXPECT_TRUE(requetesAnnulations->EleveConcerneParAnnulation(bob, classe, nonPlacee));
  EXPECT_FALSE(requetesAnnulations->EleveConcerneParAnnulation(cleo, classe, nonPlacee));

  // Through the student's groups: a cancellation of the group reaches the
  // class's students, not the TD group's.
  const uint32_t duGroupe = Annulation(0, Semaines(20, 21));
  Relation(duGroupe, groupe, Semaines(20, 21));
  const uint32_t duTD = Annulation(0, Semaines(20, 21));
  Relation(duTD, td, Semaines(20, 21));
  // The cancellation tied twice to the class is absent, in line with the rule checked above,
  // although Ana is in the class during its weeks.
  EXPECT_EQ(requetesAnnulations->GetAnnulationsDeEleve(ana), (VN{a1, nonPlacee, duGroupe}));
  EXPECT_EQ(requetesAnnulations->GetAnnulationsDeEleve(bob), (VN{a1, nonPlacee}));  // gone by week 20
  EXPECT_EQ(requetesAnnulations->GetAnnulationsDeEleve(cleo), VN{duTD});

  // Over a period, through classes, TD and option groups only; the period
  // test cuts week 11 of A1 but the pair keeps the student's weeks.
  EXPECT_EQ(requetesAnnulations->GetAnnulationsEtDomainesDeEleve(bob, DomainePlein, JourSemaine(1, 0),
                                                                  JourSemaine(52, 4)),
            (TypeCardinalDomaineDynArray{Paire(a1, Semaines(10, 11)), Paire(nonPlacee, Semaines(9, 11))}));
  // Wednesday of week 11 falls before the Thursday that opens the period, but week 12 keeps A1 in
  // the list with both weeks. The cancellation of the group, on weeks 20 and 21, is absent
  // although it lies within the dates, because groups of that genre are not followed here.
  EXPECT_EQ(requetesAnnulations->GetAnnulationsEtDomainesDeEleve(ana, Semaines(11, 30), JourSemaine(11, 3),
                                                                  JourSemaine(30, 0)),
            (TypeCardinalDomaineDynArray{Paire(a1, Semaines(11, 12)), Paire(nonPlacee, Semaines(11, 12))}));
}

}  // namespace

}  // namespace essai_model_annulations_cours
