/*
 * Checks queries over resources and the relations that tie them: rooms to their groups, classes to
 * their TD and option groups, and groups to what they hold. A first fixture lays out the rooms,
 * including relations of a resource to itself, and a second one builds the other genres on top of
 * it. GoogleTest runs SetUp on a new fixture object before each test, so the tests do not depend
 * on their order. The creation order inside SetUp does matter, because many expectations compare
 * lists element by element.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_requetes_ressources {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;

// Room groups: one related to itself, one not; a room related only to
// itself; a plain room.
struct RequetesSalles : ::testing::Test, essai::TBaseEssai {
  uint32_t groupeA = 0, groupeB = 0, s1 = 0, s2 = 0, s3 = 0, seule = 0, libre = 0;
  uint32_t rA1 = 0, rA2 = 0, rAA = 0, rB3 = 0;
  void SetUp() override {
    // Moving these creations changes what is tested: s1 must precede groupeA and s3 must follow
    // groupeB, or one of the two walking orders is no longer covered.
    s1 = Ressource(G::Salle, "S1");
    groupeA = GroupeDeSalles("Bâtiment A", 2);
    s2 = Ressource(G::Salle, "S2");
    groupeB = GroupeDeSalles("Bâtiment B", 3);
    s3 = Ressource(G::Salle, "S3");
    seule = Ressource(G::Salle, "Seule");
    libre = Ressource(G::Salle, "Libre");
    // s2 is tied to groupeA before s1, the reverse of the order in which the rooms were created,
    // so a list of rooms and a list of relations can be told apart.
    rA2 = Relier(groupeA, s2);
    rAA = Relier(groupeA, groupeA);
    rA1 = Relier(groupeA, s1);
    rB3 = Relier(groupeB, s3);
    Relier(s1, s1);  // walked before s1's group (1 < 2); s3's after its group (4 < 5)
    Relier(s3, s3);
    Relier(seule, seule);
  }
};

TEST_F(RequetesSalles, RoomGroups) {
  EXPECT_TRUE(requetesSalles->EstGroupeDeSalles(groupeA));
  EXPECT_FALSE(requetesSalles->EstGroupeDeSalles(s1));
  EXPECT_FALSE(requetesSalles->EstGroupeDeSalles(9999));
  TypeRessource classe;
  ressources->InitialiserRessource(classe, G::Classe);
  classe.NombreSalles = 4;
  // A number of rooms is not enough to make a room group; the genre counts too.
  EXPECT_FALSE(TRequetesSalles::EstGroupeDeSallesRessource(classe));

  // A room related to itself and to one group answers the group, whichever
  // relation comes first.
  EXPECT_EQ(requetesSalles->GetGroupeDeSalles(s1), groupeA);
  EXPECT_EQ(requetesSalles->GetGroupeDeSalles(s3), groupeB);
  EXPECT_EQ(requetesSalles->GetGroupeDeSalles(s2), groupeA);
  EXPECT_TRUE(requetesSalles->EstDansUnGroupeDeSalles(s2));
  // Related only to itself, or to nothing.
  EXPECT_EQ(requetesSalles->GetGroupeDeSalles(seule), 0u);
  EXPECT_EQ(requetesSalles->GetGroupeDeSalles(libre), 0u);
  EXPECT_FALSE(requetesSalles->EstDansUnGroupeDeSalles(libre));
  // A group related to itself is in no group.
  EXPECT_EQ(requetesSalles->GetGroupeDeSalles(groupeA), 0u);
  EXPECT_EQ(requetesSalles->GetGroupeDeSalles(9999), 0u);
  // Not a room.
  const uint32_t groupe = Ressource(G::Groupe, "Amphi");
  Relier(groupe, s2);
  EXPECT_EQ(requetesSalles->GetGroupeDeSalles(groupe), 0u);

  // Rooms come as s1, s2 but relations as rA2, rA1, so the two lists cannot be paired by position.
  // The group's relation to itself, rAA, is in neither.
  EXPECT_EQ(requetesSalles->GetSallesDuGroupe(groupeA), (VN{s1, s2}));
  EXPECT_EQ(requetesSalles->GetRelationsDuGroupe(groupeA), (VN{rA2, rA1}));
  EXPECT_EQ(requetesSalles->GetSallesDuGroupe(groupeB), VN{s3});
  EXPECT_EQ(requetesSalles->GetRelationsDuGroupe(groupeB), VN{rB3});
  EXPECT_EQ(requetesSalles->GetSallesDuGroupe(libre), VN{});
  EXPECT_EQ(requetesSalles->GetSallesDuGroupe(seule), VN{});
  EXPECT_EQ(requetesSalles->GetRelationsDuGroupe(seule), VN{});
  (void)rAA;
}

TEST_F(RequetesSalles, CostsAndCapacity) {
  TypeCoutHoraire c{0, 42.5};
  // The room keeps only the number of the cost record, and the query follows it to reach 42.5.
  const uint32_t cout = couts->Creer(c);
  TypeRessource r;
  ressources->LireArticleExistant(s1, r);
  r.CoutHoraire = cout;
  r.EffectifSaisi = 30;
  ressources->Modifier(s1, r);
  EXPECT_DOUBLE_EQ(requetesSalles->GetValeurCoutHoraire(s1), 42.5);
  EXPECT_FALSE(requetesSalles->SansCoutHoraire(s1));
  EXPECT_EQ(requetesSalles->GetCapacite(s1), 30);
  // No cost, no headcount, no resource.
  EXPECT_EQ(requetesSalles->GetValeurCoutHoraire(s2), 0.0);
  EXPECT_TRUE(requetesSalles->SansCoutHoraire(s2));
  // A room without a headcount has the largest int32_t as capacity, while an unknown resource has
  // 0. Adding to that capacity would overflow.
  EXPECT_EQ(requetesSalles->GetCapacite(s2), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(requetesSalles->GetValeurCoutHoraire(9999), 0.0);
  EXPECT_TRUE(requetesSalles->SansCoutHoraire(9999));
  EXPECT_EQ(requetesSalles->GetCapacite(9999), 0);
}

// Per genre: a group holding a class, a TD and an option; the class with
// its TD and option groups in partitions; a teacher.
struct RequetesRessources : RequetesSalles {
  uint32_t classe = 0, td = 0, option = 0, tdSansPartition = 0, groupe = 0, groupe2 = 0, prof = 0;
  uint32_t rClasseTd = 0, rClasseOption = 0, rGroupeClasse = 0, rGroupeTd = 0, rGroupeGroupe = 0;
  void SetUp() override {
    // GoogleTest calls only the overriding SetUp; without this call the room numbers would all
    // stay 0.
    RequetesSalles::SetUp();
    classe = Ressource(G::Classe, "L1");
    td = Ressource(G::TD, "TD1");
    option = Ressource(G::Option, "Latin");
    tdSansPartition = Ressource(G::TD, "TD orphelin");
    groupe = Ressource(G::Groupe, "Amphi");
    groupe2 = Ressource(G::Groupe, "Promo");
    prof = Ressource(G::Professeur, "Leroy");
    // td and option each get a relation from the class and a place in one of its partitions;
    // tdSansPartition gets neither.
    rClasseTd = Relier(classe, td);
    rClasseOption = Relier(classe, option);
    DansPartition(td, Partition(classe, "Langues"));
    DansPartition(option, Partition(classe, ""));
    rGroupeClasse = Relier(groupe, classe);
    rGroupeTd = Relier(groupe, td);
    rGroupeGroupe = Relier(groupe, groupe);
    Relier(groupe2, td);
  }
};

TEST_F(RequetesRessources, ContentsByGenre) {
  // Only direct contents are listed: option is missing although groupe holds classe, which holds
  // option. The relation of groupe to itself is dropped.
  EXPECT_EQ(requetesRessources->GetRessourcesContenues(groupe), (VN{classe, td}));
  EXPECT_EQ(requetesRessources->GetRessourcesContenues(classe), (VN{td, option}));
  EXPECT_EQ(requetesRessources->GetRessourcesContenues(groupeA), (VN{s1, s2}));
  EXPECT_EQ(requetesRessources->GetRessourcesContenues(prof), VN{});
  EXPECT_EQ(requetesRessources->GetRessourcesContenues(td), VN{});
  EXPECT_EQ(requetesRessources->GetNbRessourcesContenues(classe), 2);

  EXPECT_EQ(requetesRessources->GetRelationsDeContenu(classe), (VN{rClasseTd, rClasseOption}));
  EXPECT_EQ(requetesRessources->GetRelationsDeContenu(groupe), (VN{rGroupeClasse, rGroupeTd}));
  EXPECT_EQ(requetesRessources->GetRelationsDeContenu(groupeA), (VN{rA2, rA1}));
  EXPECT_EQ(requetesRessources->GetRelationsDeContenu(s1), VN{});  // a room, not a group
  EXPECT_EQ(requetesRessources->GetRelationsDeContenu(prof), VN{});
  // An unknown number gives an empty list here, whereas the queries of RelationsOfAResource throw
  // for it.
  EXPECT_EQ(requetesRessources->GetRelationsDeContenu(9999), VN{});
}

TEST_F(RequetesRessources, ContainersAndParents) {
  EXPECT_EQ(requetesRessources->GetGroupesContenant(td), (VN{groupe, groupe2}));
  EXPECT_EQ(requetesRessources->GetGroupesContenant(classe), VN{groupe});
  // The search does not climb either: groupe holds option's class, but has no relation to option
  // itself.
  EXPECT_EQ(requetesRessources->GetGroupesContenant(option), VN{});
  // A room named by a group's relation: still none.
  Relier(groupe, s2);
  EXPECT_EQ(requetesRessources->GetGroupesContenant(s2), VN{});
  EXPECT_EQ(requetesRessources->GetGroupesContenant(9999), VN{});

  struct Cas {
    uint32_t numero, parente, ouClasse;
  } cas[] = {
      {td, classe, classe},         {option, classe, classe}, {tdSansPartition, 0, 0}, {s1, groupeA, s1},
      {libre, libre, libre},        {groupeA, groupeA, groupeA}, {classe, classe, classe}, {prof, prof, prof},
      {groupe, groupe, groupe},     {9999, 0, 0},
  };
  // The two answers differ for a room in a group: s1 has groupeA as parent but stands for itself
  // in the other query. Being held by groupe does not count, so classe is its own parent. A TD
  // group without a partition answers 0, not itself.
  for (const Cas& c : cas) {
    EXPECT_EQ(requetesRessources->GetRessourceParente(c.numero), c.parente) << c.numero;
    EXPECT_EQ(requetesRessources->GetRessourceOuClasse(c.numero), c.ouClasse) << c.numero;
  }
}

TEST_F(RequetesRessources, RelationsOfAResource) {
  // The relation to itself comes first here although it was created last; the next query leaves it
  // out.
  EXPECT_EQ(requetesRessources->GetRelationsDepuisRessource(groupe), (VN{rGroupeGroupe, rGroupeClasse, rGroupeTd}));
  EXPECT_EQ(requetesRessources->GetRelationsContenues(groupe), (VN{rGroupeClasse, rGroupeTd}));
  // Both ends are searched: classe is the first resource of two relations and the second of
  // rGroupeClasse. The self-relation of groupe matches at both ends, yet is listed once.
  EXPECT_EQ(requetesRessources->GetRelationsDeRessource(classe), (VN{rClasseTd, rClasseOption, rGroupeClasse}));
  EXPECT_EQ(requetesRessources->GetRelationsDeRessource(groupe), (VN{rGroupeClasse, rGroupeTd, rGroupeGroupe}));
  const uint32_t deux[] = {groupe, groupe2};
  // td is held by both groups but appears once, and groupe is not listed as linked to itself.
  EXPECT_EQ(requetesRessources->GetRessourcesLiees(deux), (VN{classe, td}));
  EXPECT_TRUE(requetesRessources->EstRessourceLiee(td, groupe2));
  EXPECT_FALSE(requetesRessources->EstRessourceLiee(groupe, groupe));
  EXPECT_FALSE(requetesRessources->EstRessourceLiee(option, groupe));
  // A number that is no resource.
  EXPECT_THROW(requetesRessources->GetRelationsDepuisRessource(9999), EExceptionArticleInexistant);
  EXPECT_THROW(requetesRessources->GetRelationsDeRessource(9999), EExceptionArticleInexistant);
  EXPECT_THROW(requetesRessources->GetRelationsContenues(9999), EExceptionArticleInexistant);
  EXPECT_THROW(requetesRessources->EstRessourceLiee(td, 9999), EExceptionArticleInexistant);

  const uint32_t relations[] = {rClasseOption, rGroupeTd, rClasseTd, 9999};
  // Results are sorted without duplicates, and an unknown relation yields 0. The first ends read
  // classe, groupe, classe, 0 and become {0, classe, groupe}; the second ends read option, td, td,
  // 0 and become {0, td, option}.
  EXPECT_EQ(requetesRessources->GetRessources1DeRelations(relations), (VN{0, classe, groupe}));
  EXPECT_EQ(requetesRessources->GetRessources2DeRelations(relations), (VN{0, td, option}));
}

TEST_F(RequetesRessources, ResourceByIdentifier) {
  TypeRessource r;
  ressources->LireArticleExistant(prof, r);
  r.Identifiant = "LEROY-J";
  ressources->Modifier(prof, r);
  // This read refills r with the class's record; without it, Modifier would store the teacher's
  // data under the class's number.
  ressources->LireArticleExistant(classe, r);
  r.Identifiant = "LEROY-J";
  ressources->Modifier(classe, r);
  // Two genres share one identifier, so the genre decides which resource is found. Case is
  // ignored, but a mere beginning such as "LEROY" does not match.
  EXPECT_EQ(requetesRessources->GetRessourceDIdentifiant(G::Professeur, "LEROY-J"), prof);
  EXPECT_EQ(requetesRessources->GetRessourceDIdentifiant(G::Classe, "leroy-j"), classe);
  EXPECT_EQ(requetesRessources->GetRessourceDIdentifiant(G::Salle, "LEROY-J"), 0u);
  EXPECT_EQ(requetesRessources->GetRessourceDIdentifiant(G::Professeur, "LEROY"), 0u);
}

}  // namespace

}  // namespace essai_model_requetes_ressources
