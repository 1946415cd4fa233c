#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_requetes_ressources_cours {

using namespace kc;
using ::essai::Domaine;
using ::essai::Semaines;

namespace {

using E = TypeEtatCours;

// A room group asking for two rooms (grid of 100 places a week), its three
// rooms and a plain room.
struct RessourcesCours : ::testing::Test, essai::TBaseEssai {
  uint32_t groupe = 0, s1 = 0, s2 = 0, s3 = 0, seule = 0;
  void SetUp() override {
    groupe = GroupeDeSalles("Amphis", 2);
    s1 = Ressource(G::Salle, "Amphi 1");
    s2 = Ressource(G::Salle, "Amphi 2");
    s3 = Ressource(G::Salle, "Amphi 3");
    for (uint32_t s : {s1, s2, s3}) Relier(groupe, s);
    seule = Ressource(G::Salle, "B12");
  }
  int32_t Max(TypeDomaine semaines, int32_t premiere, int32_t derniere, std::vector<int32_t> exclues = {}) {
    return requetesRessourcesCours->GetOccupationMaxGroupeDeSalles(groupe, semaines, premiere, derniere, exclues);
  }
  TypeDomaine Occupees(uint32_t ressource, uint32_t cours, uint32_t exclue, TypeDomaine* propres = nullptr) {
    TypeDomaine propre, occupe;
    requetesRessourcesCours->GetDomainesPresenceRessource(ressource, cours, exclue, propre, occupe);
    if (propres) *propres = propre;
    TypeDomaine seul;
    requetesRessourcesCours->GetDomaineOccupeRessource(ressource, cours, exclue, seul);
    EXPECT_EQ(seul, occupe);
    return occupe;
  }
};

TEST_F(RessourcesCours, OccupationMaximale) {
  const uint32_t c1 = CoursPlace(10, 3, Semaines(1, 5));  // places 10 to 12
  const uint32_t c2 = CoursPlace(12, 2, Semaines(3, 4));  // places 12 and 13
  Lier(c1, s1, Semaines(1, 5));
  Lier(c2, s2, Semaines(3, 4));
  const uint32_t nonPlace = CoursPlace(12, 2, Semaines(1, 52), E::APoser);
  Lier(nonPlace, s3, Semaines(1, 52));
  EXPECT_EQ(Max(DomainePlein, 0, 99), 2);
  EXPECT_EQ(Max(DomainePlein, 10, 11), 1);
  EXPECT_EQ(Max(DomainePlein, 13, 20), 1);  // only c2 runs there
  EXPECT_EQ(Max(Semaines(1, 2), 0, 99), 1);
  EXPECT_EQ(Max(Semaines(6, 52), 0, 99), 0);
  EXPECT_EQ(Max(DomainePlein, 12, 12, {12}), 0);  // an excluded place is never counted
  EXPECT_EQ(Max(DomainePlein, 0, 99, {12, 500, -3}), 1);
  EXPECT_EQ(Max(DomainePlein, 12, 11), 0);  // last below first
  EXPECT_EQ(Max(DomainePlein, 0, 100), 0);  // beyond the grid
  EXPECT_EQ(Max(DomainePlein, 100, 99), 0);
  // The group's own courses count, once per relation.
  const uint32_t c3 = CoursPlace(12, 1, Domaine({3}));
  Lier(c3, groupe, Domaine({3}));
  Lier(c3, s3, Domaine({3}));
  EXPECT_EQ(Max(DomainePlein, 0, 99), 4);
  EXPECT_EQ(Max(Domaine({4}), 0, 99), 2);
  // A plain room is no group.
  EXPECT_EQ(requetesRessourcesCours->GetOccupationMaxGroupeDeSalles(seule, DomainePlein, 0, 99, {}), 0);
  TypeTableauOccupation table;
  table[0] = {7};
  EXPECT_FALSE(requetesRessourcesCours->RemplirOccupationGroupeDeSalles(seule, DomainePlein, 0, 99, table, {}));
  EXPECT_EQ(table[0], std::vector<int32_t>{7});  // untouched
  // Only the rows of the weeks asked are sized.
  ASSERT_TRUE(requetesRessourcesCours->RemplirOccupationGroupeDeSalles(groupe, Domaine({3}), 0, 99, table, {}));
  EXPECT_EQ(table[2].size(), 100u);
  EXPECT_EQ(table[2][12], 4);
  EXPECT_EQ(table[0], std::vector<int32_t>{7});
}

// Courses whose places run outside the week's row, or with a negative
// length, add nothing outside the row.
TEST_F(RessourcesCours, PlacesHorsDeLaLigne) {
  const uint32_t fin = CoursPlace(98, 5, Domaine({1}));
  const uint32_t negatif = CoursPlace(50, -4, Domaine({1}));
  const uint32_t avant = CoursPlace(-3, 5, Domaine({1}));
  const uint32_t immense = CoursPlace(2147483600, 2147483600, Domaine({1}));
  for (uint32_t c : {fin, negatif, avant, immense}) Lier(c, s1, Domaine({1}));
  TypeTableauOccupation table;
  ASSERT_TRUE(requetesRessourcesCours->RemplirOccupationGroupeDeSalles(groupe, Domaine({1}), 0, 99, table, {}));
  std::vector<int32_t> attendu(100, 0);
  attendu[98] = attendu[99] = 1;
  attendu[0] = attendu[1] = 1;
  EXPECT_EQ(table[0], attendu);
  // A table whose rows were not sized takes nothing.
  TypeTableauOccupation vide;
  requetesRessourcesCours->AjouterOccupationRessource(vide, s1, Domaine({1}), 0, 99, {});
  EXPECT_TRUE(vide[0].empty());
}

TEST_F(RessourcesCours, SallesParSemaineEtGroupeDeSalles) {
  const uint32_t c = CoursPlace(0, 2, Semaines(1, 10));
  const uint32_t rg = Lier(c, groupe, Semaines(1, 5));
  const uint32_t r1 = Lier(c, s1, Semaines(3, 8));
  Lier(c, s2, Domaine({4}));
  Lier(c, seule, Semaines(1, 10));
  TypeNombreParSemaine n;
  requetesRessourcesCours->GetNombreSallesParSemaine(groupe, c, true, 0, n);
  EXPECT_EQ((std::vector<int32_t>(n.begin(), n.begin() + 10)), (std::vector<int32_t>{1, 1, 2, 3, 2, 1, 1, 1, 0, 0}));
  requetesRessourcesCours->GetNombreSallesParSemaine(groupe, c, false, 0, n);
  EXPECT_EQ((std::vector<int32_t>(n.begin(), n.begin() + 10)), (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
  requetesRessourcesCours->GetNombreSallesParSemaine(groupe, c, true, rg, n);
  EXPECT_EQ((std::vector<int32_t>(n.begin(), n.begin() + 10)), (std::vector<int32_t>{0, 0, 1, 2, 1, 1, 1, 1, 0, 0}));
  requetesRessourcesCours->GetNombreSallesParSemaine(seule, c, true, 0, n);
  EXPECT_EQ(n, TypeNombreParSemaine{});

  // A room of a group asking for exactly two rooms: the weeks with two
  // relations are taken, those with three are not.
  TypeDomaine propres;
  EXPECT_EQ(Occupees(s1, c, 0, &propres), Domaine({3, 5}));
  EXPECT_EQ(propres, Semaines(3, 8));
  EXPECT_EQ(Occupees(groupe, c, 0, &propres), Domaine({3, 5}));
  EXPECT_EQ(propres, Semaines(1, 5));
  EXPECT_EQ(Occupees(s3, c, r1), Domaine({4}));  // without s1's relation
  // A room outside any group is taken where the course holds it.
  EXPECT_EQ(Occupees(seule, c, 0), Semaines(1, 10));
}

TEST_F(RessourcesCours, ClassesGroupesEtRelationExclue) {
  const uint32_t classe = Ressource(G::Classe, "L1");
  const uint32_t td = Ressource(G::TD, "TD1");
  const uint32_t option = Ressource(G::Option, "Latin");
  Relier(classe, td);
  Relier(classe, option);
  DansPartition(td, Partition(classe, "Langues"));
  DansPartition(option, Partition(classe, "Options"));
  const uint32_t promo = Ressource(G::Groupe, "Promo");
  Relier(promo, classe);
  const uint32_t prof = Ressource(G::Professeur, "Leroy");

  // The class is in the course through its TD group on weeks 1 to 10.
  const uint32_t c = CoursPlace(0, 2, Semaines(1, 20));
  const uint32_t relTd = Lier(c, td, Semaines(1, 10));
  Lier(c, prof, Semaines(1, 20));
  TypeDomaine propres;
  EXPECT_EQ(Occupees(classe, c, 0, &propres), Semaines(1, 10));
  EXPECT_TRUE(propres.EstVide());
  EXPECT_TRUE(Occupees(classe, c, relTd).EstVide());  // excluding the TD group's relation
  EXPECT_EQ(Occupees(promo, c, 0), Semaines(1, 10));  // through the class's TD group
  EXPECT_EQ(Occupees(prof, c, 0, &propres), Semaines(1, 20));
  EXPECT_EQ(propres, Semaines(1, 20));

  // A TD group is taken where its class is.
  const uint32_t c2 = CoursPlace(0, 2, Semaines(1, 20));
  Lier(c2, classe, Semaines(5, 8));
  EXPECT_EQ(Occupees(td, c2, 0), Semaines(5, 8));
  EXPECT_EQ(Occupees(option, c2, 0), Semaines(5, 8));
  // The group's relation excluded removes the group and its members.
  const uint32_t c3 = CoursPlace(0, 2, Semaines(1, 20));
  const uint32_t relPromo = Lier(c3, promo, Semaines(11, 12));
  Lier(c3, td, Domaine({15}));
  EXPECT_EQ(Occupees(promo, c3, 0), Domaine({11, 12, 15}));
  EXPECT_EQ(Occupees(promo, c3, relPromo), Domaine({15}));
  EXPECT_EQ(Occupees(classe, c3, relPromo), Domaine({15}));  // the class itself is removed, its TD stays
  // A missing resource: nothing taken.
  EXPECT_TRUE(Occupees(9999, c, 0).EstVide());
}

TEST_F(RessourcesCours, CoursPere) {
  const uint32_t classe = Ressource(G::Classe, "L1");
  const uint32_t pere = CoursPlace(0, 2, Semaines(1, 30), E::Pose, TypeParenteCours::CoursPere);
  const uint32_t f1 = CoursPlace(0, 2, Semaines(1, 10), E::Pose, TypeParenteCours::CoursFils);
  const uint32_t f2 = CoursPlace(4, 2, Semaines(11, 20), E::Pose, TypeParenteCours::CoursFils);
  Fils(pere, f1);
  Fils(pere, f2);
  Lier(pere, classe, Semaines(21, 30));  // the parent's own relations are not read
  Lier(f1, classe, Semaines(1, 3));
  Lier(f2, classe, Semaines(15, 16));
  TypeDomaine propres;
  TypeDomaine attendu = Semaines(1, 3);
  attendu.AjouterDomaine(Semaines(15, 16));
  EXPECT_EQ(Occupees(classe, pere, 0, &propres), attendu);
  EXPECT_EQ(propres, attendu);
}

TEST_F(RessourcesCours, CoutDUneSalle) {
  const uint32_t dix = Cout(10);
  ModifierRessource(seule, [&](TypeRessource& r) { r.CoutHoraire = dix; });
  // One placed hour (2 places of half an hour) on week 1.
  const uint32_t c = CoursPlace(0, 2, Domaine({1}));
  Lier(c, seule, Domaine({1}));
  bool sansCout = true, estime = true;
  EXPECT_DOUBLE_EQ(requetesRessourcesCours->GetCoutCoursDansSalle(c, DomainePlein, seule, sansCout, false, false,
                                                                  true, estime),
                   10.0);
  EXPECT_FALSE(sansCout);
  EXPECT_FALSE(estime);
  // A course without relation with the room: nothing, and the room is not
  // said to lack a cost.
  const uint32_t ailleurs = CoursPlace(0, 2, Domaine({1}));
  Lier(ailleurs, s1, Domaine({1}));
  sansCout = true;
  EXPECT_EQ(requetesRessourcesCours->GetCoutCoursDansSalle(ailleurs, DomainePlein, seule, sansCout, false, false,
                                                           true, estime),
            0.0);
  EXPECT_FALSE(sansCout);
  // A room without hourly cost.
  sansCout = false;
  EXPECT_EQ(requetesRessourcesCours->GetCoutCoursDansSalle(ailleurs, DomainePlein, s1, sansCout, false, false, true,
                                                           estime),
            0.0);
  EXPECT_TRUE(sansCout);
  // The weeks asked, those of the relation and those of the course meet.
  const uint32_t c4 = CoursPlace(10, 4, Semaines(1, 4));  // two hours a week
  Lier(c4, seule, Semaines(1, 2));
  EXPECT_DOUBLE_EQ(requetesRessourcesCours->GetCoutCoursDansSalle(c4, Domaine({2, 3}), seule, sansCout, false, false,
                                                                  true, estime),
                   20.0);
  // The room: every course but the parents, over the weeks asked.
  const uint32_t pere = CoursPlace(0, 2, Domaine({1}), E::Pose, TypeParenteCours::CoursPere);
  Lier(pere, seule, Domaine({1}));
  EXPECT_DOUBLE_EQ(requetesRessourcesCours->GetCoutSalle(seule, DomainePlein, false, false, true, estime), 50.0);
  EXPECT_DOUBLE_EQ(requetesRessourcesCours->GetCoutSalle(seule, Domaine({2}), false, false, true, estime), 20.0);
  EXPECT_EQ(requetesRessourcesCours->GetCoutSalle(s1, DomainePlein, false, false, true, estime), 0.0);
}

}  // namespace

}  // namespace essai_model_requetes_ressources_cours
