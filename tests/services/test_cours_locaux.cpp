/*
 * Checks courses that live in the tables next to the stored ones but are marked epLocale: how they
 * take idents, gain relations, copy a stored course and are removed, and how SalleEligible uses
 * one to decide on a room. Each test builds its articles through the base fixture, calls the
 * service on the shared racine, then reads the course, relation and availability tables back.
 * Counts taken before and after a call show whether a local course left rows behind. The second
 * fixture adds a room that is already occupied and a counter around the superposition computation,
 * so a test can tell a computed answer from one given without computing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "model/Cours.h"
#include "placement/EvaluationUtilitaire.h"
#include "services/SupCoursLocal.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/DomainesEssai.h"

namespace essai_cours_locaux {

using namespace kc;
using essai_domaines::Intervalle;
using essai_domaines::Semaines;
using E = TypeEtatCours;

// Highest 32-bit value. Local idents start here and go down, while stored ones go up from the
// table's counter, so the two ranges approach each other from opposite ends.
constexpr uint32_t kHaut = 0xFFFFFFFFu;

// The test base's grid: 20 places a day, 5 days, 100 places a week.
struct CoursLocaux : ::testing::Test, essai::TBaseEssai {
  // Number of places in the weekly grid, which is also the place given to a course that is not
  // placed. Name lookup before :: ignores variables, so G::Salle and the like are not hidden by
  // this member.
  int32_t G = 0;
  void SetUp() override {
    G = temps.GetNombrePlacesGrille();
    // The place numbers written in the tests assume this grid. A fatal failure here keeps the test
    // body from running.
    ASSERT_EQ(G, 100);
  }

  // Stores one availability for the course and returns its number. Both bounds belong to the
  // range: 30 to 30 is a single place.
  uint32_t Dispo(uint32_t numeroCours, TypeGenreDisponibilite genre, int32_t debut, int32_t fin, TypeDomaine semaines) {
    TypeDisponibiliteCours d;
    disponibilites->InitialiserArticle(d);
    d.Genre = genre;
    d.NumeroCours = numeroCours;
    d.PlaceDebut = debut;
    d.PlaceFin = fin;
    d.DomaineDisponibilite = semaines;
    return disponibilites->Creer(d);
  }
  std::vector<uint32_t> RelationsDe(uint32_t numeroCours) { return relations->GetRelationsDuCours(numeroCours); }
  std::vector<uint32_t> DisposDe(uint32_t numeroCours) {
    return disponibilites->FIndexCours->ListeNumerosDe(&TypeDisponibiliteCours::NumeroCours, numeroCours);
  }
  // The numbers of articles of the three tables a local course fills.
  std::tuple<uint32_t, uint32_t, uint32_t> Effectifs() {
    // Only counts are compared, so equal tuples show that no row was left over or lost, not that
    // the contents are unchanged.
    return {cours->GetNbArticles(), relations->GetNbArticles(), disponibilites->GetNbArticles()};
  }
};

TEST_F(CoursLocaux, LesIdentsLocauxDescendentDepuisLeHaut) {
  const uint32_t salle = Ressource(G::Salle, "S1");
  const uint32_t prof = Ressource(G::Professeur, "P1");
  const TypeRessourceLocale ress[] = {{salle, Intervalle(1, 10)}, {prof, Intervalle(1, 10)}};
  uint32_t a = 0, b = 0;
  ASSERT_TRUE(CreerCoursLocal(*racine, matiere, 2, a, ress, Intervalle(1, 10)));
  ASSERT_TRUE(CreerCoursLocal(*racine, matiere, 2, b, ress, Intervalle(1, 10)));
  // a and b are article numbers in the table; the ident is a separate field, and it is the one
  // that counts down.
  EXPECT_EQ(cours->Donnees(a)->Ident, kHaut);
  EXPECT_EQ(cours->Donnees(b)->Ident, kHaut - 1);
  std::vector<uint32_t> idents;
  for (uint32_t n : RelationsDe(a)) idents.push_back(relations->Donnees(n)->Ident);
  for (uint32_t n : RelationsDe(b)) idents.push_back(relations->Donnees(n)->Ident);
  std::sort(idents.begin(), idents.end());
  // Relations count down on their own, apart from courses: two courses with two resources each use
  // four idents, from kHaut to kHaut - 3. They are sorted first, so the order in which they were
  // given out does not matter.
  EXPECT_EQ(idents, (std::vector<uint32_t>{kHaut - 3, kHaut - 2, kHaut - 1, kHaut}));
  for (uint32_t n : {a, b}) {
    EXPECT_EQ(cours->Donnees(n)->Persistance, TypePersistance::epLocale);
    for (uint32_t r : RelationsDe(n)) EXPECT_EQ(relations->Donnees(r)->Persistance, TypePersistance::epLocale);
  }
}

TEST_F(CoursLocaux, LIdentLibreResteAuDessusDesIdentsStockes) {
  // The stored articles take the idents after the counter; the walk never
  // goes below the highest of them and never gives 0.
  struct Cas {
    const char* nom;
    uint32_t compteur;  // the stored course made next takes compteur + 1
    uint32_t depart;
    uint32_t attendu;
  };
  // With the counter at kHaut - 3 the stored course gets kHaut - 2. A start at kHaut - 1 is above
  // it and free, so it is returned; a start at kHaut - 2 meets the stored ident itself and gives
  // 0, meaning none is left.
  const Cas cas[] = {
      {"haut libre", 10, kHaut, kHaut},
      {"haut pris par un stocke", kHaut - 1, kHaut, 0},
      {"juste au-dessus du stocke", kHaut - 3, kHaut - 1, kHaut - 1},
      {"depart au stocke", kHaut - 3, kHaut - 2, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new base for each case, since the counter and the stored course of one case would change
    // the answer of the next.
    essai::TBaseEssai b;
    b.cours->SetCompteurIdent(c.compteur);
    const uint32_t stocke = b.Cours();
    ASSERT_EQ(b.cours->Donnees(stocke)->Ident, c.compteur + 1);
    EXPECT_EQ(IdentLocalLibre(*b.cours, c.depart), c.attendu);
  }
  // Locals already at the top are passed over, down to the stored one.
  essai::TBaseEssai b;
  b.cours->SetCompteurIdent(kHaut - 3);
  b.Cours();  // ident kHaut - 2
  uint32_t l1 = 0, l2 = 0, l3 = 0;
  EXPECT_TRUE(CreerCoursLocal(*b.racine, b.matiere, 1, l1, {}, Intervalle(1, 2)));
  EXPECT_TRUE(CreerCoursLocal(*b.racine, b.matiere, 1, l2, {}, Intervalle(1, 2)));
  EXPECT_EQ(b.cours->Donnees(l2)->Ident, kHaut - 1);
  const auto avant = b.cours->GetNbArticles();
  // The first two locals hold kHaut and kHaut - 1. The third walk passes both and reaches the
  // stored kHaut - 2, so creation fails and must leave the table as it was.
  EXPECT_FALSE(CreerCoursLocal(*b.racine, b.matiere, 1, l3, {}, Intervalle(1, 2)));
  EXPECT_EQ(l3, 0u);
  EXPECT_EQ(b.cours->GetNbArticles(), avant);
}

// Adding a resource the course already has gives one of two results, by kind of resource: the
// existing relation takes the union of the weeks, or a second relation is made beside it.
TEST_F(CoursLocaux, UneRelationDeClasseTDOuOptionEstElargieLesAutresSAjoutent) {
  struct Cas {
    TypeGenreRessource genre;
    size_t relationsAttendues;
  };
  const Cas cas[] = {{G::Classe, 1}, {G::TD, 1}, {G::Option, 1}, {G::Professeur, 2}, {G::Salle, 2}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.genre));
    const uint32_t r = Ressource(c.genre, "R" + std::to_string(static_cast<int>(c.genre)));
    const TypeRessourceLocale ress[] = {{r, Intervalle(1, 10)}};
    uint32_t local = 0;
    ASSERT_TRUE(CreerCoursLocal(*racine, matiere, 2, local, ress, Intervalle(1, 20)));
    uint32_t ident = 0;
    ASSERT_TRUE(AjouterRelationLocale(*racine, local, r, Intervalle(5, 20), ident));
    const std::vector<uint32_t> rel = RelationsDe(local);
    ASSERT_EQ(rel.size(), c.relationsAttendues);
    if (c.relationsAttendues == 1) {
      // Weeks 1 to 10 joined with 5 to 20 give 1 to 20, and the ident returned is that of the
      // relation already there.
      EXPECT_EQ(relations->Donnees(rel[0])->DomaineRelation, Intervalle(1, 20));
      EXPECT_EQ(ident, relations->Donnees(rel[0])->Ident);
    } else {
      // The new relation comes second and keeps just the weeks asked, 5 to 20, although they
      // overlap the first one on 5 to 10.
      EXPECT_EQ(relations->Donnees(rel[1])->NumeroOrdre, 2);
      EXPECT_EQ(relations->Donnees(rel[1])->DomaineRelation, Intervalle(5, 20));
      EXPECT_EQ(ident, relations->Donnees(rel[1])->Ident);
    }
    EXPECT_TRUE(SupprimerCoursLocal(*racine, local));
  }
}

TEST_F(CoursLocaux, UnGroupeAmeneSesRessourcesLieesEtUnManquantEchoue) {
  const uint32_t groupe = Ressource(G::Groupe, "Gr");
  const uint32_t c1 = Ressource(G::Classe, "C1");
  const uint32_t c2 = Ressource(G::Classe, "C2");
  Relier(groupe, c1);
  Relier(groupe, c2);
  // The group's weeks are narrower than the course's 1 to 10, so the check below shows that the
  // linked classes take the group's weeks and not the course's.
  const TypeRessourceLocale ress[] = {{groupe, Intervalle(3, 6)}};
  uint32_t local = 0;
  ASSERT_TRUE(CreerCoursLocal(*racine, matiere, 2, local, ress, Intervalle(1, 10)));
  std::vector<uint32_t> tenues;
  for (uint32_t n : RelationsDe(local)) {
    tenues.push_back(relations->Donnees(n)->NumeroRessource);
    EXPECT_EQ(relations->Donnees(n)->DomaineRelation, Intervalle(3, 6));
  }
  std::sort(tenues.begin(), tenues.end());
  EXPECT_EQ(tenues, (std::vector<uint32_t>{groupe, c1, c2}));

  uint32_t ident = 0;
  EXPECT_FALSE(AjouterRelationLocale(*racine, local, 9999, Intervalle(1, 2), ident));
  EXPECT_FALSE(AjouterRelationLocale(*racine, 9999, c1, Intervalle(1, 2), ident));
  // A missing resource undoes the whole local course.
  const auto avant = Effectifs();
  // The valid class comes first, so the failure is met on the second entry, after a first one that
  // could be added.
  const TypeRessourceLocale mauvaises[] = {{c1, Intervalle(1, 2)}, {9999, Intervalle(1, 2)}};
  // Starts at a value other than 0 to show that a failed creation resets the output number.
  uint32_t rate = 7;
  EXPECT_FALSE(CreerCoursLocal(*racine, matiere, 2, rate, mauvaises, Intervalle(1, 10)));
  EXPECT_EQ(rate, 0u);
  EXPECT_EQ(Effectifs(), avant);
}

// The copy is cut to the weeks asked, goes back to unplaced, and has its availabilities rebuilt as
// runs of adjacent places. It is run for a fixed and a mobile source because the two differ in
// DomaineCours.
TEST_F(CoursLocaux, UneCopieTientLesSemainesAffichees_EtSesDisponibilitesEnPlagesSurToutesLesSemaines) {
  const uint32_t prof = Ressource(G::Professeur, "P");
  const uint32_t salle = Ressource(G::Salle, "S");
  for (bool mobile : {false, true}) {
    SCOPED_TRACE(mobile);
    const uint32_t source = CoursPlace(25, 2, Intervalle(1, 20));
    ModifierCours(source, [&](TypeCours& c) {
      c.CoursMobile = mobile;
      c.DomainePotentiel = Intervalle(1, 30);
      c.Memo = "memo";
    });
    Lier(source, prof, Intervalle(1, 20));
    // Wishes count when they share at least one week with 5 to 15. This one shares just week 5 and
    // the next one weeks 10 to 12, yet their places join into the run 2 to 6, because weeks are no
    // longer told apart afterwards.
    Dispo(source, TypeGenreDisponibilite::GRVoeu, 2, 4, Intervalle(1, 5));
    Dispo(source, TypeGenreDisponibilite::GRVoeu, 5, 6, Intervalle(10, 12));  // touches 2..4: one run
    Dispo(source, TypeGenreDisponibilite::GRVoeu, 30, 30, Intervalle(40, 45));  // off the weeks shown
    Dispo(source, TypeGenreDisponibilite::GRDisponibilite, 50, 51, Intervalle(1, 52));
    // Place 52 is missing between this range and 50 to 51, so they stay two runs.
    Dispo(source, TypeGenreDisponibilite::GRDisponibilite, 53, 53, Intervalle(1, 52));
    Dispo(source, TypeGenreDisponibilite::GRDisponibilite, 60, 60, Intervalle(1, 52));
    const TypeRessourceLocale ress[] = {{salle, Intervalle(8, 9)}};
    uint32_t copie = 0;
    ASSERT_TRUE(CopierCoursLocal(*racine, source, Intervalle(5, 15), copie, ress, true));
    const TypeCours& c = *cours->Donnees(copie);
    EXPECT_EQ(c.Persistance, TypePersistance::epLocale);
    EXPECT_EQ(c.NumeroCoursCopie, source);
    EXPECT_EQ(c.DomainePotentiel, Intervalle(5, 15));
    // Weeks 5 to 15, both included, make 11.
    EXPECT_EQ(c.NombreSemaines, 11);
    // A mobile copy has its weeks in DomainePotentiel alone; DomaineCours stays empty.
    EXPECT_EQ(c.DomaineCours, mobile ? TypeDomaine{} : Intervalle(5, 15));
    EXPECT_EQ(c.ParenteCours, TypeParenteCours::CoursSimple);
    EXPECT_EQ(c.Place, G);
    EXPECT_EQ(c.Etat, E::APoser);
    EXPECT_EQ(c.Duree, 2);
    std::vector<std::tuple<uint32_t, TypeDomaine>> rel;
    for (uint32_t n : RelationsDe(copie))
      rel.emplace_back(relations->Donnees(n)->NumeroRessource, relations->Donnees(n)->DomaineRelation);
    // The professor's weeks 1 to 20 are cut to 5 to 15. The added room keeps its own 8 to 9 and
    // comes after the copied relations; this list is not sorted, so the order is checked too.
    EXPECT_EQ(rel, (std::vector<std::tuple<uint32_t, TypeDomaine>>{{prof, Intervalle(5, 15)},
                                                                   {salle, Intervalle(8, 9)}}));
    std::vector<std::tuple<int, int32_t, int32_t>> runs;
    for (uint32_t n : DisposDe(copie)) {
      const TypeDisponibiliteCours& d = *disponibilites->Donnees(n);
      EXPECT_EQ(d.DomaineDisponibilite, DomainePlein);
      EXPECT_EQ(d.Persistance, TypePersistance::epLocale);
      runs.emplace_back(static_cast<int>(d.Genre), d.PlaceDebut, d.PlaceFin);
    }
    std::sort(runs.begin(), runs.end());
    EXPECT_EQ(runs, (std::vector<std::tuple<int, int32_t, int32_t>>{{0, 2, 6}, {1, 50, 51}, {1, 53, 53}, {1, 60, 60}}));
    EXPECT_TRUE(SupprimerCoursLocal(*racine, copie));
    EXPECT_TRUE(DisposDe(copie).empty());
  }
  // A missing source must reset this to 0, hence the other starting value.
  uint32_t copie = 5;
  EXPECT_FALSE(CopierCoursLocal(*racine, 9999, DomainePlein, copie, {}, true));
  EXPECT_EQ(copie, 0u);
}

TEST_F(CoursLocaux, LaSuppressionNeToucheQueLesCoursLocaux) {
  const uint32_t salle = Ressource(G::Salle, "S");
  const uint32_t stocke = CoursPlace(10, 2, Intervalle(1, 4));
  Lier(stocke, salle, Intervalle(1, 4));
  Dispo(stocke, TypeGenreDisponibilite::GRVoeu, 1, 2, Intervalle(1, 4));
  const auto avant = Effectifs();
  // The stored course exists and is still refused, with its relation and availability left in
  // place.
  EXPECT_FALSE(SupprimerCoursLocal(*racine, stocke));
  EXPECT_FALSE(SupprimerCoursLocal(*racine, 9999));
  EXPECT_EQ(Effectifs(), avant);

  const TypeRessourceLocale ress[] = {{salle, Intervalle(1, 4)}};
  uint32_t copie = 0;
  ASSERT_TRUE(CopierCoursLocal(*racine, stocke, DomainePlein, copie, ress, true));
  EXPECT_NE(Effectifs(), avant);
  EXPECT_TRUE(SupprimerCoursLocal(*racine, copie));
  EXPECT_EQ(Effectifs(), avant);
  EXPECT_TRUE(cours->ArticleExiste(stocke));
}

// --- eligibility

struct EligibiliteSalle : CoursLocaux {
  uint32_t salle = 0, prof = 0, occupant = 0;
  int appels = 0;
  void SetUp() override {
    CoursLocaux::SetUp();
    salle = Ressource(G::Salle, "Salle");
    prof = Ressource(G::Professeur, "Prof");
    // The room is taken at places 40 and 41 on weeks 2 to 4.
    occupant = CoursPlace(40, 2, Intervalle(2, 4));
    Lier(occupant, salle, Intervalle(2, 4));
  }
  // The engine's computation, counted.
  TCalculSuperposition Compteur() {
    // Counts the call, then hands it to the engine with the same arguments. The lambda captures
    // the fixture, so it must not outlive the test.
    return [this](TBaseXiKC& b, uint32_t c, TypeDomaine& d, TypeSymptomes& s, TypeHoraire duree, int32_t place) {
      ++appels;
      TEvaluationUtilitaire::GetDomaineDeSuperposition(&b, c, d, s, duree, place);
    };
  }
};

TEST_F(EligibiliteSalle, SelonLesDroitsLeCoursEtLaPlace) {
  const TypeDroitsDemandeReservation sansDroit{false, false}, demande{true, false}, tout{true, true};
  const uint32_t aPoser = CoursPlace(40, 2, Intervalle(1, 10), E::APoser);
  const uint32_t enEchec = CoursPlace(40, 2, Intervalle(1, 10), E::EnEchec);
  const uint32_t nonPlacable = CoursPlace(40, 2, Intervalle(1, 10), E::NonPlacable);
  // Covers places 41 and 42, so it meets the occupant on place 41 in weeks 2 to 4. It is not
  // linked to the room itself.
  const uint32_t placeEnCollision = CoursPlace(41, 2, Intervalle(1, 10), E::Pose);
  const uint32_t placeLibre = CoursPlace(60, 2, Intervalle(1, 10), E::Impose);
  // The source holds the professor at the very place a copy of it would be tested. The case on
  // weeks 5 to 10 still expects an eligible room, so that overlap with the source must not count.
  Lier(placeEnCollision, prof, Intervalle(1, 10));
  struct Cas {
    const char* nom;
    TypeDroitsDemandeReservation droits;
    uint32_t cours;
    uint32_t salle;  // 0: none
    TypeDomaine semainesSalle;
    int32_t place, duree;
    bool eligible;
    bool calcule;
  };
  // A placed course is judged at its own place and duration, not at those passed: the collision
  // case passes place 0 for 1 place and is still refused, and the course at 60 is accepted
  // although 40 is passed. With course 0 the arguments decide: 41 for 2 places meets the occupant,
  // 42 does not.
  const Cas cas[] = {
      {"sans le droit", sansDroit, 0, salle, Intervalle(1, 10), 40, 2, false, false},
      {"les deux droits", tout, placeEnCollision, salle, Intervalle(1, 10), 40, 2, true, false},
      {"sans salle", demande, placeEnCollision, 0, Intervalle(1, 10), 40, 2, true, false},
      {"cours a poser", demande, aPoser, salle, Intervalle(1, 10), 40, 2, true, false},
      {"cours en echec", demande, enEchec, salle, Intervalle(1, 10), 40, 2, true, false},
      {"cours non placable", demande, nonPlacable, salle, Intervalle(1, 10), 40, 2, true, false},
      {"cours place en collision", demande, placeEnCollision, salle, Intervalle(1, 10), 0, 1, false, true},
      {"cours place ailleurs", demande, placeLibre, salle, Intervalle(1, 10), 40, 2, true, true},
      {"cours place, semaines de la salle libres", demande, placeEnCollision, salle, Intervalle(5, 10), 40, 2, true,
       true},
      {"sans cours, en collision", demande, 0, salle, Intervalle(1, 10), 41, 2, false, true},
      {"sans cours, juste apres", demande, 0, salle, Intervalle(1, 10), 42, 2, true, true},
      {"sans cours, hors des semaines prises", demande, 0, salle, Intervalle(5, 10), 40, 2, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    appels = 0;
    const auto avant = Effectifs();
    EXPECT_EQ(SalleEligible(*racine, c.cours, c.semainesSalle, c.salle, c.place, c.duree, c.droits, Compteur()),
              c.eligible);
    // Rights, a missing room and an unplaced state settle the answer without the computation;
    // otherwise it runs exactly once.
    EXPECT_EQ(appels, c.calcule ? 1 : 0);
    EXPECT_EQ(Effectifs(), avant);  // the local course is gone
  }
  // The engine's own computation gives the same answers.
  EXPECT_FALSE(SalleEligible(*racine, 0, Intervalle(1, 10), salle, 40, 2, demande));
  EXPECT_TRUE(SalleEligible(*racine, 0, Intervalle(1, 10), salle, 42, 2, demande));
}

TEST_F(EligibiliteSalle, UnCalculQuiLeveNeLaissePasLeCoursLocal) {
  const uint32_t place = CoursPlace(41, 2, Intervalle(1, 10), E::Pose);
  const auto avant = Effectifs();
  const TCalculSuperposition leve = [this](TBaseXiKC&, uint32_t c, TypeDomaine&, TypeSymptomes&, TypeHoraire,
                                           int32_t) {
    // The local course is in the tables while the computation runs.
    EXPECT_EQ(cours->Donnees(c)->Persistance, TypePersistance::epLocale);
    // The source has no relation of its own, so the room is the one relation in both rounds.
    EXPECT_EQ(RelationsDe(c).size(), 1u);
    throw std::runtime_error("calcul");
  };
  // Covers both ways of building the local course: copied from a placed course, and created from
  // nothing for course 0. The exception must reach the caller in both, with the tables back to
  // their earlier counts.
  for (uint32_t numeroCours : {place, 0u}) {
    SCOPED_TRACE(numeroCours);
    EXPECT_THROW(SalleEligible(*racine, numeroCours, Intervalle(1, 10), salle, 40, 2, {true, false}, leve),
                 std::runtime_error);
    EXPECT_EQ(Effectifs(), avant);
  }
}

TEST_F(EligibiliteSalle, UnCoursLocalImpossibleRendLaSalleNonEligible) {
  // No ident is left above the stored ones: nothing can be built.
  cours->SetCompteurIdent(kHaut - 1);
  const uint32_t place = CoursPlace(41, 2, Intervalle(1, 10), E::Pose);
  ASSERT_EQ(cours->Donnees(place)->Ident, kHaut);
  appels = 0;
  EXPECT_FALSE(SalleEligible(*racine, place, Intervalle(1, 10), salle, 60, 2, {true, false}, Compteur()));
  // The room is free at place 60, so a refusal here can only come from the local course that could
  // not be built.
  EXPECT_FALSE(SalleEligible(*racine, 0, Intervalle(1, 10), salle, 60, 2, {true, false}, Compteur()));
  EXPECT_FALSE(SalleEligible(*racine, 9999, Intervalle(1, 10), salle, 60, 2, {true, false}, Compteur()));
  // Shows that the three refusals came before the computation and not from a collision it found.
  EXPECT_EQ(appels, 0);
}

}  // namespace essai_cours_locaux
