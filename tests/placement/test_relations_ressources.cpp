// Relations between resources, the resources tied to a resource, the
// members of a grouping and the parent and child courses of a course.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "model/Cours.h"
#include "placement/CacheLiens.h"
#include "placement/RelationsRessources.h"
#include "tests/model/BaseEssai.h"

namespace essai_relations_ressources {

using namespace kc;
using VN = std::vector<uint32_t>;
using ::essai::Domaine;

// A teacher; class A with TD a1, a2 (partition pA) and option oA (its own
// partition); class B with TD b1; a grouping G of A, b1 and the grouping H;
// rooms s1, s2 in the room group gs, s1 holding s3. Partition links a1-a2
// and b1-a1 in the link cache.
struct RelationsEntreRessources : ::testing::Test, essai::TBaseEssai {
  // The field G does not hide the genre enumeration of that name: a name followed by :: is looked
  // up among types and namespaces alone, so G::Classe stays usable beside the number G.
  uint32_t prof = 0, A = 0, B = 0, a1 = 0, a2 = 0, oA = 0, b1 = 0, G = 0, H = 0;
  uint32_t s1 = 0, s2 = 0, s3 = 0, gs = 0, pA = 0, oPA = 0;
  // Relation numbers kept so that a test can park the relation cursor on a known record and see
  // whether a call moved it or put it back.
  uint32_t rGb1 = 0, rGA = 0;

  // The class is the first resource of the relation and the group the second. Membership of the
  // partition is a record of its own, so both calls are needed.
  uint32_t GroupeDeClasse(uint32_t classe, TypeGenreRessource genre, const char* nom, uint32_t partition) {
    const uint32_t g = Ressource(genre, nom);
    Relier(classe, g);
    DansPartition(g, partition);
    return g;
  }
  // Stores the link in one direction. As b1-a1 is written with b1 first, a1 reaching b1 in
  // RessourcesLiees shows that a link is followed from its second end too.
  void LienPartie(uint32_t x, uint32_t y) {
    TypeLiensPartie l;
    liens->InitialiserArticle(l);
    l.NumeroRessource1 = x;
    l.NumeroRessource2 = y;
    liens->Creer(l);
  }
  void SetUp() override {
    configuration.SetGestionParEleves(true);
    prof = Ressource(G::Professeur, "Prof");
    A = Ressource(G::Classe, "A");
    B = Ressource(G::Classe, "B");
    pA = Partition(A, "Groupes");
    oPA = Partition(A, "");
    const uint32_t pB = Partition(B, "Groupes");
    a1 = GroupeDeClasse(A, G::TD, "A1", pA);
    a2 = GroupeDeClasse(A, G::TD, "A2", pA);
    oA = GroupeDeClasse(A, G::Option, "Latin", oPA);
    b1 = GroupeDeClasse(B, G::TD, "B1", pB);
    G = Ressource(G::Groupe, "Niveau");
    H = Ressource(G::Groupe, "Sous-niveau");
    // b1 is attached before A, yet the walk over the members must give A first: its order is not
    // that of creation.
    rGb1 = Relier(G, b1);
    rGA = Relier(G, A);
    Relier(G, H);
    s1 = Ressource(G::Salle, "S1");
    s2 = Ressource(G::Salle, "S2");
    s3 = Ressource(G::Salle, "S3");
    gs = GroupeDeSalles("GS", 2);
    Relier(gs, s1);
    Relier(gs, s2);
    Relier(s1, s3);
    LienPartie(a1, a2);
    LienPartie(b1, a1);
    // Created last, once the resources, relations and partition links are in the base given to it.
    TCacheLiens::Creer(nullptr, nullptr, nullptr, racine.get());
  }
};

TEST_F(RelationsEntreRessources, ExistenceEtSens) {
  struct Cas {
    uint32_t x, y;
    bool existe;
    bool r12, r21;
  };
  // Existence looks at the direction x to y alone: a1-A is stored as A-a1, so it does not exist
  // but fills r21. a1 and a2 share a class without being related, so both numbers are zero.
  const Cas cas[] = {
      {A, a1, true, true, false},
      {a1, A, false, false, true},
      {a1, a2, false, false, false},
      {gs, s1, true, true, false},
      {999, s1, false, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.x << "-" << c.y);
    // Parks the cursor on another relation, so that finding y as second resource afterwards proves
    // that the call moved it.
    relationsRessources->Courant()->Acceder(rGA);
    EXPECT_EQ(ExisteRelationRessources(racine.get(), c.x, c.y), c.existe);
    if (c.existe)
      EXPECT_EQ(relationsRessources->Donnees(relationsRessources->Courant()->NumeroCourant())->NumeroRessource2, c.y);
    // 99 is no valid outcome here: a zero read back shows that the call wrote both numbers, even
    // for a pair without relation.
    uint32_t r12 = 99, r21 = 99;
    EXPECT_EQ(RelationsRessources(racine.get(), c.x, c.y, r12, r21), c.r12 || c.r21);
    EXPECT_EQ(r12 != 0, c.r12);
    EXPECT_EQ(r21 != 0, c.r21);
  }
}

TEST_F(RelationsEntreRessources, RessourceLieeUnique) {
  // Gives s3 a room of its own. s1 must still answer s3 alone, since what s3 holds is not
  // followed, and s2, now held by two resources, still holds nothing.
  Relier(s3, s2);
  struct Cas {
    const char* nom;
    uint32_t ressource;
    TypeGenreRessource genre;
    bool reponse;
    uint32_t lie;
  };
  // False does not mean that lie is zero: with two rooms held, the call answers false and still
  // leaves the last one, s2, in lie.
  const Cas cas[] = {
      {"one room held", s1, G::Salle, true, s3},
      {"two rooms held: the last one", gs, G::Salle, false, s2},
      {"not of the genre", s1, G::Classe, false, 0},
      {"nothing held", s2, G::Salle, false, 0},
  };
  for (const Cas& c : cas) {
    uint32_t lie = 0;
    EXPECT_EQ(RessourceLieeUnique(racine.get(), c.ressource, c.genre, lie), c.reponse) << c.nom;
    EXPECT_EQ(lie, c.lie) << c.nom;
  }
}

TEST_F(RelationsEntreRessources, RessourcesDePartition) {
  struct Cas {
    const char* nom;
    uint32_t ressource;
    TypeGenreRessource genre;
    uint32_t exclue;
    VN attendu;
  };
  // Excluding pA empties the TD list because a1 and a2 both belong to it, but leaves the options
  // alone since oA belongs to oPA.
  const Cas cas[] = {
      {"the TD of the class", A, G::TD, 0, {a1, a2}},
      {"the excluded partition left out", A, G::TD, pA, {}},
      {"the options", A, G::Option, pA, {oA}},
      {"a teacher", prof, G::TD, 0, {}},
  };
  for (const Cas& c : cas) {
    // The 77 must be gone afterwards: the call replaces the content of the list, and its return
    // value is the new size.
    VN tableau{77};
    EXPECT_EQ(RessourcesDePartition(racine.get(), c.ressource, c.genre, tableau, c.exclue),
              static_cast<int32_t>(c.attendu.size()))
        << c.nom;
    EXPECT_EQ(tableau, c.attendu) << c.nom;
  }
}

TEST_F(RelationsEntreRessources, ClasseDeRessource) {
  // A class answers itself. b1 also belongs to the grouping G, which does not disturb the answer
  // B; a resource without class and an unknown number both give 0.
  const std::pair<uint32_t, uint32_t> cas[] = {{A, A}, {a1, A}, {oA, A}, {b1, B}, {prof, 0}, {s1, 0}, {999, 0}};
  for (auto [ressource, classe] : cas) EXPECT_EQ(ClasseDeRessource(racine.get(), ressource), classe) << ressource;
}

// A mobile course placed on weeks 1 and 2, a1 related to it on weeks 1 to 3.
TEST_F(RelationsEntreRessources, RessourceDansCours) {
  const uint32_t place = CoursPlace(0, 2, Domaine({1, 2}));
  ModifierCours(place, [](TypeCours& c) { c.CoursMobile = true; });
  const uint32_t nonPlace = CoursPlace(0, 2, Domaine({1, 2}), TypeEtatCours::APoser);
  ModifierCours(nonPlace, [](TypeCours& c) { c.CoursMobile = true; });
  const uint32_t fixe = CoursPlace(0, 2, Domaine({1, 2}));
  for (uint32_t c : {place, nonPlace, fixe}) {
    // Week 3 is in the relation but outside the weeks 1 and 2 of the course, so it tells the
    // relation's weeks from the placed ones.
    Lier(c, a1, Domaine({1, 2, 3}));
    Lier(c, G, Domaine({1, 2, 3}));
  }
  struct Cas {
    const char* nom;
    uint32_t ressource, cours;
    bool places;
    TypeDomaine semaines;
    bool attendu;
  };
  // For the mobile course, week 3 counts through the relation until placed weeks are asked for;
  // without a placement that restriction has no effect. The course that is not mobile keeps to
  // weeks 1 and 2 even without the switch. The grouping is refused although it is related on week
  // 1.
  const Cas cas[] = {
      {"placed, week 3, every week", a1, place, false, Domaine({3}), true},
      {"placed, week 3, placed weeks only", a1, place, true, Domaine({3}), false},
      {"placed, week 2, placed weeks only", a1, place, true, Domaine({2}), true},
      {"unplaced, week 3, placed weeks only", a1, nonPlace, true, Domaine({3}), true},
      {"not mobile: its weeks", a1, fixe, false, Domaine({3}), false},
      {"a grouping", G, place, false, Domaine({1}), false},
      {"not in the course", a2, place, false, Domaine({1}), false},
      {"no course", a1, 999, false, Domaine({1}), false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(RessourceDansCours(racine.get(), c.ressource, c.cours, c.places, c.semaines), c.attendu) << c.nom;
}

TEST_F(RelationsEntreRessources, RessourcesLiees) {
  struct Cas {
    const char* nom;
    uint32_t ressource;
    bool liees, meme, autres;
    VN attendu;
  };
  // The switches add up: a1 gives its class A, then a2 by the link inside the class, then b1 by
  // the link to another class. For a grouping the first switch commands the rest: G reaches a1, a2
  // and oA through A, and B through b1, while H and G itself stay out.
  const Cas cas[] = {
      {"TD, tied only: its class", a1, true, false, false, {A}},
      {"TD, same class", a1, false, true, false, {a2}},
      {"TD, other classes", a1, false, false, true, {b1}},
      {"TD, every switch", a1, true, true, true, {A, a2, b1}},
      {"teacher", prof, true, true, true, {}},
      {"class, tied", A, true, false, false, {a1, a2, oA}},
      {"class, other classes", A, false, false, true, {}},
      {"grouping: members, their TD, options and classes", G, true, false, false, {A, a1, a2, oA, b1, B}},
      {"grouping, links of the same class too", G, true, true, false, {A, a1, a2, oA, b1, B}},
      {"grouping without the first switch", G, false, true, true, {}},
      {"room group", gs, true, false, false, {s1, s2}},
      {"plain room", s1, true, false, false, {}},
      {"no resource", 999, true, true, true, {}},
  };
  for (const Cas& c : cas) {
    // 555 must disappear, even when nothing is found or the resource is unknown.
    TypeEnsembleCardinal numeros;
    numeros.Add(555);
    RessourcesLiees(racine.get(), c.ressource, c.liees, c.meme, c.autres, numeros);
    VN attendu = c.attendu;
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(numeros.Items(), attendu) << c.nom;
  }
  // With the three switches off the call leaves the set as it was, instead of emptying it.
  TypeEnsembleCardinal intact;
  intact.Add(555);
  RessourcesLiees(racine.get(), a1, false, false, false, intact);
  EXPECT_EQ(intact.Items(), (VN{555}));
}

TEST_F(RelationsEntreRessources, ParenteDeRessource) {
  struct Cas {
    const char* nom;
    uint32_t ressource;
    bool reponse;
    uint32_t courante;
  };
  // 0 stands for the TD created below, whose number is not known yet when the table is built.
  const Cas cas[] = {
      {"a TD: its class", a1, true, A},
      {"a room: its group", s1, true, gs},
      {"a TD without partition: the previous resource", 0, false, prof},
      {"no resource: the previous resource", 999, false, prof},
  };
  const uint32_t sansPartition = Ressource(G::TD, "Seul");
  for (const Cas& c : cas) {
    // Where there is no parent, the cursor must still be on this resource after the call.
    ressources->Courant()->Acceder(prof);
    EXPECT_EQ(AccederParenteDeRessource(racine.get(), c.ressource ? c.ressource : sansPartition), c.reponse)
        << c.nom;
    EXPECT_EQ(ressources->Courant()->NumeroCourant(), c.courante) << c.nom;
  }
  // This variant takes its starting resource from the cursor and leaves the cursor on the parent.
  ressources->Courant()->Acceder(oA);
  EXPECT_TRUE(AccederRessourceParente(racine.get()));
  EXPECT_EQ(ressources->Courant()->NumeroCourant(), A);
}

TEST_F(RelationsEntreRessources, NombreMembres) {
  // Direct members are counted, groupings included: G has b1, A and H, though the walk below skips
  // H. The room s3, held by s1, does not add to the 2 of gs.
  const std::pair<uint32_t, int32_t> cas[] = {{G, 3}, {A, 3}, {gs, 2}, {prof, 0}, {999, 0}};
  for (auto [ressource, n] : cas) EXPECT_EQ(NombreMembresDeRessource(racine.get(), ressource), n) << ressource;
  ressources->Courant()->Acceder(A);
  EXPECT_EQ(NombreMembresRessourceCourante(racine.get()), 3);
}

// The walk leaves the grouping H out and stops at true.
TEST_F(RelationsEntreRessources, MembresDuRegroupement) {
  struct Cas {
    const char* nom;
    uint32_t arret;
    bool reponse;
    VN attendu;
  };
  // An arret of 0 matches no member, so the walk runs to its end and answers false. With A the
  // callback answers true at once, and b1 is not visited.
  const Cas cas[] = {
      {"every member but a grouping", 0, false, {A, b1}},
      {"stops at true", A, true, {A}},
  };
  for (const Cas& c : cas) {
    ressources->Courant()->Acceder(prof);
    relationsRessources->Courant()->Acceder(rGb1);
    VN vus;
    EXPECT_EQ(PourChaqueMembreDuRegroupement(racine.get(), G,
                                             [&](TBaseXiKC* base) {
                                               // The callback receives no number: the walk puts the
                                               // resource cursor on the member before calling it.
                                               const uint32_t m = base->XiRessource()->Courant()->NumeroCourant();
                                               vus.push_back(m);
                                               return m == c.arret;
                                             }),
              c.reponse)
        << c.nom;
    EXPECT_EQ(vus, c.attendu) << c.nom;
    EXPECT_EQ(ressources->Courant()->NumeroCourant(), prof) << c.nom;
    EXPECT_EQ(relationsRessources->Courant()->NumeroCourant(), rGb1) << c.nom;
  }
}

TEST_F(RelationsEntreRessources, RappelQuiLeveRemetLesCurseurs) {
  ressources->Courant()->Acceder(prof);
  relationsRessources->Courant()->Acceder(rGb1);
  auto leve = [](TBaseXiKC* base) -> bool {
    // Moves the relation cursor away before throwing, so the position checked below can only come
    // from a restoration made while the exception passes.
    base->XiRelationRessources()->Courant()->Acceder(0);
    throw std::runtime_error("rappel");
  };
  EXPECT_THROW(PourChaqueMembreDuRegroupement(racine.get(), G, leve), std::runtime_error);
  EXPECT_EQ(ressources->Courant()->NumeroCourant(), prof);
  EXPECT_EQ(relationsRessources->Courant()->NumeroCourant(), rGb1);
}

// A course placed on weeks 1 and 2, potential 1 to 4: A on week 1, a1 on
// week 2, b1 on week 4.
TEST_F(RelationsEntreRessources, DomaineRessourcesDansCours) {
  const uint32_t c = CoursPlace(0, 2, Domaine({1, 2}));
  // Widens the potential weeks beyond the placed ones, so that week 4 of b1 separates the two
  // kinds of question.
  ModifierCours(c, [](TypeCours& x) { x.DomainePotentiel = Domaine({1, 2, 3, 4}); });
  Lier(c, A, Domaine({1}));
  Lier(c, a1, Domaine({2}));
  Lier(c, b1, Domaine({4}));
  struct Cas {
    const char* nom;
    VN ressources;
    bool liees, meme, autres, places;
    TypeDomaine attendu;
  };
  // The weeks are the union over the resources reached: a1 brings 2, its class adds 1, the link to
  // b1 adds 4. Restricting {1, 2, 4} to the placed weeks {1, 2} drops 4. Week 3 is potential but
  // carries no relation, so it does not appear.
  const Cas cas[] = {
      {"a1 alone, potential weeks", {a1}, false, false, false, false, Domaine({2})},
      {"a1 and its class", {a1}, true, false, false, false, Domaine({1, 2})},
      {"a1 and its links, potential weeks", {a1}, true, true, true, false, Domaine({1, 2, 4})},
      {"a1 and its links, placed weeks", {a1}, true, true, true, true, Domaine({1, 2})},
      {"a teacher", {prof}, true, true, true, false, TypeDomaine()},
  };
  for (const Cas& k : cas) {
    // Week 30 must not survive: the domain is overwritten, also when the result is empty.
    TypeDomaine d = Domaine({30});
    DomaineRessourcesDansCours(racine.get(), k.ressources, d, k.liees, k.meme, k.autres, k.places, c);
    EXPECT_EQ(d, k.attendu) << k.nom;
  }
}

TEST_F(RelationsEntreRessources, ParenteDesCours) {
  const uint32_t pere = Cours(TypeParenteCours::CoursPere);
  const uint32_t f1 = Cours(TypeParenteCours::CoursFils), f2 = Cours(TypeParenteCours::CoursFils);
  const uint32_t simple = Cours();
  // f2 is attached first, yet the list must give f1 before f2.
  Fils(pere, f2);
  Fils(pere, f1);
  struct Cas {
    uint32_t cours;
    VN attendu;
  };
  const Cas cas[] = {{pere, {f1, f2}}, {f1, {pere}}, {simple, {}}};
  for (const Cas& c : cas) {
    TypeListeCardinal l;
    // The 9 must vanish, even for a course without parent or child.
    l.Append({9});
    TRelationParenteCours::Liste(racine.get(), c.cours, l);
    EXPECT_EQ(l.Items(), c.attendu) << c.cours;
  }
}

}  // namespace essai_relations_ressources
