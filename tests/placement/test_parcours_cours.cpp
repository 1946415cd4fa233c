/*
 * Tests the walks that link resources, courses and rooms: the resources associated with a given
 * one, the resources of a course, the courses of a resource, the rooms related to a room, and
 * whether a course reaches a resource through others. A common fixture builds classes, groups,
 * rooms and the link cache; derived fixtures call its SetUp first and add their own rows. The
 * walks report through callbacks that read the current rows of the base, and a callback answering
 * true stops the walk. The tests therefore also check that the cursors come back to their rows
 * after a full walk, an early stop or an exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "model/AnnulationsCours.h"
#include "model/Cours.h"
#include "placement/CacheLiens.h"
#include "placement/CoursDeRessource.h"
#include "tests/model/BaseEssai.h"

namespace essai_parcours_cours {

using namespace kc;
using VN = std::vector<uint32_t>;
using ::essai::Domaine;

// A teacher; class A with TD a1, a2 and option oA; class B with TD b1; a
// grouping G of A and b1; rooms s1, s2 in the room group gs, s1 related to
// room s3. Partition links a1-a2 and a1-b1 in the link cache.
struct ParcoursCours : ::testing::Test, essai::TBaseEssai {
  uint32_t prof = 0, A = 0, B = 0, a1 = 0, a2 = 0, oA = 0, b1 = 0, G = 0;
  uint32_t s1 = 0, s2 = 0, s3 = 0, gs = 0;
  TCacheLiens* cache = nullptr;

  // Creates a group, relates it to its class, then puts it in one partition of that class. The
  // expected lists rely on the relation to get from the class to its groups and back.
  uint32_t GroupeDeClasse(uint32_t classe, TypeGenreRessource genre, const char* nom, uint32_t partition) {
    const uint32_t g = Ressource(genre, nom);
    Relier(classe, g);
    DansPartition(g, partition);
    return g;
  }
  // Adds one link row between two groups. The tests read links from both ends: b1 is stored first
  // with a1, yet is expected when starting from a1.
  void LienPartie(uint32_t x, uint32_t y) {
    TypeLiensPartie l;
    liens->InitialiserArticle(l);
    l.NumeroRessource1 = x;
    l.NumeroRessource2 = y;
    liens->Creer(l);
  }
  void SetUp() override {
    configuration.SetGestionParEleves(true);
    prof = Ressource(TypeGenreRessource::Professeur, "Prof");
    A = Ressource(TypeGenreRessource::Classe, "A");
    B = Ressource(TypeGenreRessource::Classe, "B");
    const uint32_t pA = Partition(A, "Groupes"), pB = Partition(B, "Groupes"), oPA = Partition(A, "");
    a1 = GroupeDeClasse(A, TypeGenreRessource::TD, "A1", pA);
    a2 = GroupeDeClasse(A, TypeGenreRessource::TD, "A2", pA);
    oA = GroupeDeClasse(A, TypeGenreRessource::Option, "Latin", oPA);
    b1 = GroupeDeClasse(B, TypeGenreRessource::TD, "B1", pB);
    G = Ressource(TypeGenreRessource::Groupe, "Niveau");
    // b1 is related before A, while the expected lists give A first: the walk does not follow the
    // order in which relations were created.
    Relier(G, b1);
    Relier(G, A);
    s1 = Ressource(TypeGenreRessource::Salle, "S1");
    s2 = Ressource(TypeGenreRessource::Salle, "S2");
    s3 = Ressource(TypeGenreRessource::Salle, "S3");
    gs = GroupeDeSalles("GS", 2);
    Relier(gs, s1);
    Relier(gs, s2);
    Relier(s1, s3);
    LienPartie(a1, a2);
    LienPartie(b1, a1);
    // Created last, after the groups and the links it has to know.
    cache = TCacheLiens::Creer(nullptr, nullptr, nullptr, racine.get());
  }
  TIntervalDatetimeDynArray Annee() { return temps.GetIntervalleAnnee(); }
};

// Keeps the order and the duplicates of the list, both of which the expected values check.
VN Numeros(const TypeListeCardinalArrayOfInterval& l) {
  VN r;
  for (int32_t i = 0; i < l.Count(); ++i) r.push_back(l[i].Numero);
  return r;
}

TEST_F(ParcoursCours, IntervallesRessourcesAssocieesParGenre) {
  struct Cas {
    const char* nom;
    uint32_t ressource;
    TypeOptionsRessourcesAssociees options;
    VN attendu;
  };
  // The options add up as bits, 11 being 8 + 2 + 1. With 1 the walk goes between class and groups
  // and takes the links inside the class; adding 2 brings b1, linked from another class; 8 opens a
  // room group; 4 brings the rooms related to a room. The grouping with 11 lists a1 twice, once
  // through A and once through its link with b1: this list does not remove duplicates.
  const Cas cas[] = {
      {"teacher, 11", prof, 11, {prof}},
      {"teacher, 1", prof, 1, {prof}},
      {"class, 11", A, 11, {A, a1, a2, oA}},
      {"class, 1", A, 1, {A, a1, a2, oA}},
      {"TD, 11", a1, 11, {a1, A, a2, b1}},
      {"TD, 1", a1, 1, {a1, A, a2}},
      {"option, 11", oA, 11, {oA, A}},
      {"grouping, 11", G, 11, {G, A, a1, a2, oA, b1, B, a1}},
      {"grouping, 1", G, 1, {G, A, a1, a2, oA, b1, B}},
      {"grouping, 0", G, 0, {G}},
      {"room group, 11", gs, 11, {s1, s2, gs}},
      {"room group, 1", gs, 1, {gs}},
      {"room, 11", s1, 11, {s1}},
      {"room, 4", s1, 4, {s1, s3}},
      {"no resource", 999, 11, {}},
  };
  for (const Cas& c : cas) {
    TypeListeCardinalArrayOfInterval l;
    IntervallesRessourcesAssociees(racine.get(), c.ressource, c.options, Annee(), l);
    EXPECT_EQ(Numeros(l), c.attendu) << c.nom;
    for (int32_t i = 0; i < l.Count(); ++i) EXPECT_EQ(l[i].Intervals, Annee()) << c.nom << " " << i;
  }
}

TEST_F(ParcoursCours, LiensCoupesAuxIntervallesDemandes) {
  // From the first to the last day of week 3, much shorter than the year, so that intervals cut to
  // the request stand out from whole ones.
  const TIntervalDatetimeDynArray semaine3 = {{JourSemaine(3, 0), JourSemaine(3, 6)}};
  TypeListeCardinalArrayOfInterval l;
  IntervallesRessourcesAssociees(racine.get(), a1, 11, semaine3, l);
  // An assertion that ends the test on a mismatch, because the lines below read four entries by
  // index.
  ASSERT_EQ(Numeros(l), (VN{a1, A, a2, b1}));
  EXPECT_EQ(l[0].Intervals, Annee());  // the resource and its class over the year
  EXPECT_EQ(l[1].Intervals, Annee());
  EXPECT_EQ(l[2].Intervals, semaine3);
  EXPECT_EQ(l[3].Intervals, semaine3);
}

TEST_F(ParcoursCours, SansCacheNiLiens) {
  // Without the cache the links are unknown, so a2 and b1 vanish, while class A, found through its
  // relation, stays.
  racine->LibererObjetParClasse<TCacheLiens>();
  ASSERT_EQ(GetCacheLiens(racine.get()), nullptr);
  TypeListeCardinalArrayOfInterval l;
  IntervallesRessourcesAssociees(racine.get(), a1, 11, Annee(), l);
  EXPECT_EQ(Numeros(l), (VN{a1, A}));
}

TEST_F(ParcoursCours, SallesDeLaRessource) {
  struct Cas {
    uint32_t ressource;
    TypeOptionsRessourcesAssociees options;
    VN attendu;
  };
  // The two options do not replace each other: related rooms say nothing about the rooms of a
  // group, and a plain room has no group to open. The resource itself is in the result in all four
  // cases.
  const Cas cas[] = {
      {gs, ORA_SallesDuGroupe, {s1, s2, gs}},
      {gs, ORA_SallesLiees, {gs}},
      {s1, ORA_SallesLiees, {s1, s3}},
      {s1, ORA_SallesDuGroupe, {s1}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(SallesDeLaRessource(racine.get(), c.ressource, c.options).Items(), c.attendu)
        << c.ressource << " " << int{c.options};
}

// A course of the teacher, three relations of the room group, one of a1
// outside the weeks asked.
struct RessourcesDuCours : ParcoursCours {
  uint32_t numeroCours = 0, rProf = 0, rGs1 = 0, rGs2 = 0, rGs3 = 0, rA1 = 0;
  struct Appel {
    uint32_t relation, ressource, cours;
    // Lets whole vectors of calls be compared with EXPECT_EQ.
    bool operator==(const Appel&) const = default;
  };
  std::vector<Appel> appels;
  // Builds a callback that notes the three current rows as they stand during the call, then gives
  // the chosen answer: true to stop the walk, false to go on.
  TypeRappelRessourceDuCours Noter(bool arreter = false) {
    return [this, arreter](TBaseXiKC* base) {
      appels.push_back({base->XiRelationCours()->Courant()->NumeroCourant(),
                        base->XiRessource()->Courant()->NumeroCourant(), base->XiCours()->Courant()->NumeroCourant()});
      return arreter;
    };
  }
  void SetUp() override {
    ParcoursCours::SetUp();
    numeroCours = Cours();
    rProf = Lier(numeroCours, prof, Domaine({1, 2}));
    rGs1 = Lier(numeroCours, gs, Domaine({1}), 1);
    rGs2 = Lier(numeroCours, gs, Domaine({2}), 2);
    // On week 5, outside the weeks 1 and 2 asked for below, and the last by order of the three
    // relations with the room group.
    rGs3 = Lier(numeroCours, gs, Domaine({5}), 3);
    rA1 = Lier(numeroCours, a1, Domaine({5}));
    // The walk takes the course from the cursor, so it has to be set before each test.
    cours->Courant()->Acceder(numeroCours);
  }
};

TEST_F(RessourcesDuCours, GroupeDeSallesAvecEtSansParSalle) {
  struct Cas {
    const char* nom;
    bool parSalle, toutes;
    std::vector<std::pair<uint32_t, uint32_t>> attendu;  // relation, resource
  };
  // Weeks 1 and 2 are asked for. a1, present on week 5 alone, is left out unless all weeks are
  // wanted. The room group is accepted as a whole: thanks to weeks 1 and 2 its third relation is
  // reported too, although it is on week 5. Without the per-room mode the three relations make a
  // single call, with the cursor on the last one.
  const Cas cas[] = {
      {"per room", true, false, {{rProf, prof}, {rGs1, gs}, {rGs2, gs}, {rGs3, gs}}},
      {"the run's last relation", false, false, {{rProf, prof}, {rGs3, gs}}},
      {"every week, per room", true, true, {{rProf, prof}, {rA1, a1}, {rGs1, gs}, {rGs2, gs}, {rGs3, gs}}},
  };
  for (const Cas& c : cas) {
    appels.clear();
    EXPECT_FALSE(PourChaqueRessourceDuCours(racine.get(), Noter(), c.parSalle, c.toutes, Domaine({1, 2}))) << c.nom;
    std::vector<Appel> attendu;
    for (auto [relation, ressource] : c.attendu) attendu.push_back({relation, ressource, numeroCours});
    // In the order of the relations by (course, resource, order).
    std::stable_sort(attendu.begin(), attendu.end(),
              [](const Appel& x, const Appel& y) { return x.ressource < y.ressource; });
    EXPECT_EQ(appels, attendu) << c.nom;
  }
}

TEST_F(RessourcesDuCours, SemainesVidesSansAppel) {
  // No week asked means no call and an answer of false, even though the course has resources.
  EXPECT_FALSE(PourChaqueRessourceDuCours(racine.get(), Noter(), true, false, TypeDomaine()));
  EXPECT_TRUE(appels.empty());
}

TEST_F(RessourcesDuCours, VraiArreteLeParcoursEtRemetLesCurseurs) {
  // The cursors start on rows other than the first one visited, the teacher's, so that a walk that
  // failed to restore them would be noticed.
  relations->Courant()->Acceder(rA1);
  ressources->Courant()->Acceder(s3);
  EXPECT_TRUE(PourChaqueRessourceDuCours(racine.get(), Noter(true), true, true, DomainePlein));
  EXPECT_EQ(appels.size(), 1u);
  EXPECT_EQ(relations->Courant()->NumeroCourant(), rA1);
  EXPECT_EQ(ressources->Courant()->NumeroCourant(), s3);
  EXPECT_EQ(cours->Courant()->NumeroCourant(), numeroCours);
}

// A callback that raises: the exception goes on, the cursors come back.
TEST_F(RessourcesDuCours, RappelQuiLeveRemetLesCurseurs) {
  relations->Courant()->Acceder(rA1);
  ressources->Courant()->Acceder(s3);
  // The return type has to be written: a lambda that only throws would otherwise return void and
  // not fit a callback that answers with a bool.
  auto leve = [](TBaseXiKC* base) -> bool {
    // Moves a cursor from inside the callback, so the restoring must also undo what the callback
    // did and not just the walk's own moves.
    base->XiCours()->Courant()->Acceder(0);
    throw std::runtime_error("rappel");
  };
  EXPECT_THROW(PourChaqueRessourceDuCours(racine.get(), leve, true, true, DomainePlein), std::runtime_error);
  EXPECT_EQ(relations->Courant()->NumeroCourant(), rA1);
  EXPECT_EQ(ressources->Courant()->NumeroCourant(), s3);
  EXPECT_EQ(cours->Courant()->NumeroCourant(), numeroCours);
}

TEST_F(RessourcesDuCours, RappelQuiLeveDansLesCoursDUneRessource) {
  // A course without the teacher, so the walk over the teacher's courses does not visit it and the
  // cursor has to be brought back to it.
  const uint32_t autreCours = Cours();
  relations->Courant()->Acceder(rA1);
  cours->Courant()->Acceder(autreCours);
  // Here the roles are reversed: the current resource is the starting point and the courses are
  // visited.
  ressources->Courant()->Acceder(prof);
  auto leve = [&](TBaseXiKC* base) -> bool {
    base->XiRessource()->Courant()->Acceder(s3);
    throw std::runtime_error("rappel");
  };
  EXPECT_THROW(PourChaqueCoursDeRessource(racine.get(), leve, false, true, DomainePlein), std::runtime_error);
  EXPECT_EQ(relations->Courant()->NumeroCourant(), rA1);
  EXPECT_EQ(cours->Courant()->NumeroCourant(), autreCours);
  EXPECT_EQ(ressources->Courant()->NumeroCourant(), prof);
}


TEST_F(ParcoursCours, RessourcesAssocieesSurLAnnee) {
  struct Cas {
    const char* nom;
    uint32_t ressource;
    TypeOptionsRessourcesAssociees options;
    VN attendu;
  };
  // Same options as for the interval list, but the result is a set: the grouping with 3 has a1
  // once, though it is reached by two ways.
  const Cas cas[] = {
      {"teacher", prof, 3, {prof}},
      {"class", A, 3, {A, a1, a2, oA}},
      {"TD, 3", a1, 3, {A, a1, a2, b1}},
      {"grouping, 3", G, 3, {A, a1, a2, oA, b1, G, B}},
      {"room group, 8", gs, 8, {s1, s2, gs}},
      {"no resource", 999, 11, {}},
  };
  for (const Cas& c : cas) {
    VN attendu = c.attendu;
    // The set gives its numbers in ascending order, while the table is written in the order that
    // reads best.
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(RessourcesAssocieesSurLAnnee(racine.get(), c.ressource, c.options).Items(), attendu) << c.nom;
  }
}

// Rooms related to s1: s3, s2 and s1 itself; the walk leaves s1 out.
struct SallesDeRessource : ParcoursCours {
  uint32_t rS2 = 0;
  std::vector<uint32_t> vues;
  void SetUp() override {
    ParcoursCours::SetUp();
    // Relates the room to itself, the case that shows that the walk skips its starting point.
    Relier(s1, s1);
    // Kept to serve as the row on which the relation cursor must be found again.
    rS2 = Relier(s1, s2);
  }
  // Stops the walk on the given room. The default 0 is used for the cases that must run to the
  // end, as it matches none of the rooms visited.
  TypeRappelSalleDeRessource Noter(uint32_t arret = 0) {
    return [this, arret](TBaseXiKC* base) {
      const uint32_t salle = base->XiRessource()->Courant()->NumeroCourant();
      vues.push_back(salle);
      return salle == arret;
    };
  }
};

TEST_F(SallesDeRessource, SansLaRessourceEtArretSurVrai) {
  struct Cas {
    const char* nom;
    uint32_t ressource, arret;
    bool reponse;
    VN attendu;
  };
  // Rooms are visited in order of number, so s2 comes before s3 although its relation was created
  // later, and stopping at s2 leaves s3 unseen. Relations go one way: s3 is related from s1 but
  // has no rooms of its own.
  const Cas cas[] = {
      {"every related room", s1, 0, false, {s2, s3}},
      {"stops at true", s1, s2, true, {s2}},
      {"the room group: its rooms", gs, 0, false, {s1, s2}},
      {"no related room", s3, 0, false, {}},
      {"no room", prof, 0, false, {}},
  };
  for (const Cas& c : cas) {
    vues.clear();
    // The starting room is read from the cursor, not passed as an argument, and the same row must
    // be current again after the walk.
    ressources->Courant()->Acceder(c.ressource);
    relationsRessources->Courant()->Acceder(rS2);
    EXPECT_EQ(PourChaqueSalleDeRessource(racine.get(), Noter(c.arret)), c.reponse) << c.nom;
    VN attendu = c.attendu;
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(vues, attendu) << c.nom;
    EXPECT_EQ(ressources->Courant()->NumeroCourant(), c.ressource) << c.nom;
    EXPECT_EQ(relationsRessources->Courant()->NumeroCourant(), rS2) << c.nom;
  }
}

TEST_F(SallesDeRessource, AjouterRessourceCouranteCollecte) {
  TypeEnsembleCardinal salles;
  ressources->Courant()->Acceder(s1);
  // AjouterRessourceCourante adds the current resource to the set and answers false, so the walk
  // goes through all the rooms and gives false itself.
  EXPECT_FALSE(PourChaqueSalleDeRessource(
      racine.get(), [&](TBaseXiKC* base) { return AjouterRessourceCourante(base, salles); }));
  EXPECT_EQ(salles.Items(), (VN{s2, s3}));
}

TEST_F(SallesDeRessource, RappelQuiLeveRemetLesCurseurs) {
  ressources->Courant()->Acceder(s1);
  relationsRessources->Courant()->Acceder(rS2);
  auto leve = [](TBaseXiKC* base) -> bool {
    // Loses the relation cursor before throwing, so the check on rS2 fails unless the walk
    // restores it on the way out.
    base->XiRelationRessources()->Courant()->Acceder(0);
    throw std::runtime_error("rappel");
  };
  EXPECT_THROW(PourChaqueSalleDeRessource(racine.get(), leve), std::runtime_error);
  EXPECT_EQ(ressources->Courant()->NumeroCourant(), s1);
  EXPECT_EQ(relationsRessources->Courant()->NumeroCourant(), rS2);
}

// a3, a TD of A, shares a student with a2 until Friday of week 10: their
// only link is automatic and ends there. A course in week 5 and one in week
// 12, each with a2 and the teacher; a cancellation of the teacher.
struct CoursAtteint : ParcoursCours {
  uint32_t a3 = 0, cours5 = 0, cours12 = 0, annulation = 0;
  void SetUp() override {
    ParcoursCours::SetUp();
    // The parent's cache was made before a3 and its student existed. It is released here and a new
    // one made further down, once the rows are there; the pointer must then be assigned again.
    racine->LibererObjetParClasse<TCacheLiens>();
    // Makes the links between groups of this class follow their students, which the automatic link
    // between a2 and a3 depends on.
    ModifierRessource(A, [](TypeRessource& r) { r.LiensSelonEleves = true; });
    // Placed in the partition of a2, so that the two are sister groups and have no link row of
    // their own.
    a3 = GroupeDeClasse(A, TypeGenreRessource::TD, "A3", relationsPartition->GetNumeroPartition(a2));
    const uint32_t eleve = Eleve("E");
    // Both memberships end on the same day, so the link they create covers week 5 but no longer
    // week 12.
    Membre(eleve, a2, TDateTime(), JourSemaine(10, 4));
    Membre(eleve, a3, TDateTime(), JourSemaine(10, 4));
    cache = TCacheLiens::Creer(nullptr, nullptr, nullptr, racine.get());
    cours5 = CoursPlace(0, 2, Domaine({5}));
    Lier(cours5, a2, Domaine({5}));
    Lier(cours5, prof, Domaine({5}));
    cours12 = CoursPlace(0, 2, Domaine({12}));
    Lier(cours12, a2, Domaine({12}));
    // A cancellation has its own table and its own resources, apart from those of courses.
    TypeAnnulationCours a;
    annulations->InitialiserArticle(a);
    a.Place = 0;
    a.Duree = 2;
    a.DomaineAnnulation = Domaine({7});
    a.NumeroMatiere = matiere;
    a.NumeroTypologie = typologies->GetTypologieAucun();
    a.NumeroPonderationAvantApport = a.NumeroPonderationApresApport = a.NumeroPonderationT2 =
        ponderations->GetPonderationInitiale();
    a.Modifiant = TypeModifiant{TypeGenreModifiant::dmUtilisateur, copie};
    // The number is needed at once: the relation below names the cancellation it belongs to.
    annulation = annulations->Creer(a);
    TypeRelationAnnulationCoursRessource r{0, annulation, prof, 1, Domaine({7})};
    ressourcesAnnulations->Creer(r);
  }
};

TEST_F(CoursAtteint, ParFormeEtParLien) {
  // The cases rest on these two facts. a2 and a3 count as linked without regard to dates, even
  // though the link ends in week 10.
  ASSERT_TRUE(cache->LesRessourcesSuivantesSontLiees(a2, a3));
  ASSERT_FALSE(cache->LesRessourcesSuivantesSontLiees(a2, b1));
  struct Cas {
    const char* nom;
    // Chooses where the number is looked up: 0 for a course, 1 for a cancellation; 2 answers
    // false.
    int32_t forme;
    uint32_t ressource, cours;
    TypeDomaine semaines;
    VN passage;
    bool attendu;
  };
  // The course must have, in the weeks asked, a resource of the passage set. If that resource and
  // the target are linked in the cache, the session must also fall within the link: a3 is reached
  // through a2 in week 5 but not in week 12. If they are not linked, as with the teacher or b1,
  // the session is enough.
  const Cas cas[] = {
      {"a teacher reached through a2", 0, prof, cours5, Domaine({5}), {a2}, true},
      {"two TD not linked", 0, b1, cours5, Domaine({5}), {a2}, true},
      {"linked, a session within the link", 0, a3, cours5, Domaine({5}), {a2}, true},
      {"linked only outside the weeks", 0, a3, cours12, Domaine({12}), {a2}, false},
      {"no resource of the course in the set", 0, prof, cours5, Domaine({5}), {b1, a3}, false},
      {"outside the weeks asked", 0, prof, cours5, Domaine({6}), {a2, prof}, false},
      {"a cancellation's resources", 1, a1, annulation, Domaine({7}), {prof}, true},
      {"a cancellation, other weeks", 1, a1, annulation, Domaine({8}), {prof}, false},
      {"another form", 2, prof, cours5, Domaine({5}), {a2, prof}, false},
      {"no course", 0, prof, 999, Domaine({5}), {a2, prof}, false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(CoursAtteintRessource(racine.get(), c.forme, c.ressource, c.cours, c.semaines, c.passage), c.attendu)
        << c.nom;
}

TEST_F(CoursAtteint, UnProfesseurSansLeCache) {
  // Without a cache no link can restrict the answer, so the session of a2 in week 5 is enough to
  // reach the teacher.
  racine->LibererObjetParClasse<TCacheLiens>();
  const VN passage{a2};
  EXPECT_TRUE(CoursAtteintRessource(racine.get(), 0, prof, cours5, Domaine({5}), passage));
}

}  // namespace essai_parcours_cours
