/*
 * Checks how classes, their partitions and their groups are linked and queried. The fixture
 * creates resources, then partitions, then the relations from a class or a gathering group to its
 * members, and finally places some groups in partitions; the tests query this common state and add
 * to it where needed. A group leads to its partition and from there to its class, while plain
 * relations answer which groups belong to a class and who is in a gathering group. Lookups that
 * find nothing mostly return 0 or an empty list, and the exceptions to this are tested as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_partitions {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;

// Both overloads turn a set or a list into a plain vector, so that the order is compared along
// with the content.
VN Elements(const TypeEnsembleCardinal& e) { return e.Items(); }
VN Elements(const TypeListeCardinal& l) { return l.Items(); }

// A class with two TD partitions, an option partition, two TD groups and
// two option groups; a second class; a group gathering the class and one TD.
struct Partitions : ::testing::Test, essai::TBaseEssai {
  uint32_t classe = 0, autreClasse = 0, td1 = 0, td2 = 0, opt1 = 0, opt2 = 0, groupe = 0, prof = 0, salle = 0;
  uint32_t pLangues = 0, pAnglais = 0, pOptions = 0;
  uint32_t rTd1 = 0, rTd2 = 0, rOpt1 = 0, rOpt2 = 0;
  void SetUp() override {
    classe = Ressource(G::Classe, "L1");
    autreClasse = Ressource(G::Classe, "L2");
    // TD B is created before TD A on purpose: lists expected in number order start with td2, which
    // sets them apart from lists sorted by name.
    td2 = Ressource(G::TD, "TD B");
    td1 = Ressource(G::TD, "TD A");
    opt1 = Ressource(G::Option, "Latin");
    opt2 = Ressource(G::Option, "Grec");
    groupe = Ressource(G::Groupe, "Amphi");
    prof = Ressource(G::Professeur, "Leroy");
    salle = Ressource(G::Salle, "B12");
    pLangues = Partition(classe, "Langues");
    pAnglais = Partition(classe, "anglais");
    pOptions = Partition(classe, "");
    // The relations are created in yet another order than the resources, so a result ordered by
    // relation cannot pass for one ordered by resource.
    rOpt2 = Relier(classe, opt2);
    rTd1 = Relier(classe, td1);
    rOpt1 = Relier(classe, opt1);
    rTd2 = Relier(classe, td2);
    DansPartition(td1, pLangues);
    DansPartition(td2, pLangues);
    // opt2 is linked to the class but put in no partition, which GroupsInPartitions relies on.
    DansPartition(opt1, pOptions);
    // The gathering group is the first resource of the relation and its member the second;
    // EstDansGroupe depends on this direction.
    Relier(groupe, classe);
    Relier(groupe, td1);
  }
};

TEST_F(Partitions, PartitionsOfAClassByName) {
  // Sorted by name without regard to case: anglais precedes Langues, although a comparison of
  // bytes would put the capital L first.
  EXPECT_EQ(partitions->GetPartitionsDeClasse(classe), (VN{pOptions, pAnglais, pLangues}));
  EXPECT_EQ(partitions->GetPartitionDeClasseEtNom(classe, "LANGUES"), pLangues);  // as the index compares
  EXPECT_EQ(partitions->GetPartitionDeClasseEtNom(classe, ""), pOptions);
  EXPECT_EQ(partitions->GetPartitionDeClasseEtNom(autreClasse, "Langues"), 0u);
  // Names are unique within a class and compared without case, so "langues" clashes with
  // "Langues"; the next line shows that another class may use the name again.
  EXPECT_THROW(Partition(classe, "langues"), EExceptionCreationImpossible);
  EXPECT_NE(Partition(autreClasse, "Langues"), 0u);
  EXPECT_THROW(Partition(0, "Sans classe"), Exception);

  // Starts with a foreign number, which must be gone after the first call.
  TypeListeCardinal l{99};
  partitions->GetPartitionsDeClasseDuGenre(classe, G::Option, l);
  EXPECT_EQ(Elements(l), VN{pOptions});
  partitions->GetPartitionsDeClasseDuGenre(classe, G::TD, l);
  // The partitions are divided by genre: pOptions comes back for options only, the other two for
  // TD only, and a further genre gets none.
  EXPECT_EQ(Elements(l), (VN{pAnglais, pLangues}));
  partitions->GetPartitionsDeClasseDuGenre(classe, G::Groupe, l);
  EXPECT_EQ(Elements(l), VN{});
}

TEST_F(Partitions, ClassWithoutPartitionsThenItsOptionPartition) {
  TypeListeCardinal l;
  for (G genre : {G::TD, G::Option}) {
    partitions->GetPartitionsDeClasseDuGenre(autreClasse, genre, l);
    EXPECT_EQ(Elements(l), VN{});
  }
  // Before this line both genres gave an empty list; the new partition shows up for options and
  // leaves TD empty.
  const uint32_t p = Partition(autreClasse, "");
  partitions->GetPartitionsDeClasseDuGenre(autreClasse, G::Option, l);
  EXPECT_EQ(Elements(l), VN{p});
  partitions->GetPartitionsDeClasseDuGenre(autreClasse, G::TD, l);
  EXPECT_EQ(Elements(l), VN{});
}

TEST_F(Partitions, GroupsInPartitions) {
  const uint32_t r = relationsPartition->GetRelationDeRessource(td1);
  ASSERT_NE(r, 0u);
  EXPECT_EQ(relationsPartition->GetNumeroPartition(td1), pLangues);
  // Found in two steps: the relation of td1 gives pLangues, and that partition gives the class.
  EXPECT_EQ(relationsPartition->GetNumeroClasse(td1), classe);
  EXPECT_EQ(relationsPartition->GetNumeroClasse(opt1), classe);
  // A group in no partition: 0, no error.
  EXPECT_EQ(relationsPartition->GetRelationDeRessource(opt2), 0u);
  EXPECT_EQ(relationsPartition->GetNumeroPartition(opt2), 0u);
  EXPECT_EQ(relationsPartition->GetNumeroClasse(opt2), 0u);
  EXPECT_EQ(relationsPartition->GetNumeroClasse(9999), 0u);
  // One partition per group.
  EXPECT_THROW(DansPartition(td1, pAnglais), EExceptionCreationImpossible);
  // By resource number.
  EXPECT_EQ(relationsPartition->GetRessourcesPartition(pLangues), (VN{td2, td1}));
  // One relation per group placed there, td1 and td2.
  EXPECT_EQ(relationsPartition->GetRelationsDePartition(pLangues).size(), 2u);
  EXPECT_EQ(relationsPartition->GetRessourcesPartition(pAnglais), VN{});
  // A partition that a group names is kept.
  EXPECT_THROW(partitions->SupprimerArticle(pLangues), Exception);
}

TEST_F(Partitions, ResourceRelations) {
  TypeRelationRessources r;
  relationsRessources->InitialiserArticle(r);
  EXPECT_TRUE(r.EstExtrait);
  EXPECT_TRUE(r.EstVisualisable);
  EXPECT_EQ(relationsRessources->ChercherRelation(G::Classe, classe, G::TD, td1), rTd1);
  // The genres are part of the search: td1 exists and is linked, but not as an option.
  EXPECT_EQ(relationsRessources->ChercherRelation(G::Classe, classe, G::Option, td1), 0u);
  EXPECT_EQ(relationsRessources->ChercherRelationEntre(classe, opt1), rOpt1);
  // A relation has a direction, so the same two resources in reverse order find nothing.
  EXPECT_EQ(relationsRessources->ChercherRelationEntre(opt1, classe), 0u);
  EXPECT_EQ(relationsRessources->GetRessource1(rTd1), classe);
  EXPECT_EQ(relationsRessources->GetRessource2(rTd1), td1);
  // A missing number and 0 both give 0 without an exception.
  EXPECT_EQ(relationsRessources->GetRessource1(9999), 0u);
  EXPECT_EQ(relationsRessources->GetRessource2(0), 0u);
  EXPECT_THROW(Relier(classe, td1), EExceptionCreationImpossible);
}

TEST_F(Partitions, TdAndOptionsOfAClass) {
  TypeEnsembleCardinal e;
  requetesClasses->GetTDEtOptions(classe, e);
  // In ascending number, which is the order of creation, TD and options together. The relations
  // below follow their own numbers instead, beginning with rOpt2.
  EXPECT_EQ(Elements(e), (VN{td2, td1, opt1, opt2}));
  requetesClasses->GetTD(classe, e);
  EXPECT_EQ(Elements(e), (VN{td2, td1}));
  requetesClasses->GetOptions(classe, e);
  EXPECT_EQ(Elements(e), (VN{opt1, opt2}));
  requetesClasses->GetRelationsTDEtOptions(classe, e);
  EXPECT_EQ(Elements(e), (VN{rOpt2, rTd1, rOpt1, rTd2}));
  // Another class, another genre, a missing number.
  for (uint32_t n : {autreClasse, td1, groupe, uint32_t{9999}}) {
    // The set still holds the previous result when the loop starts, so an empty one also proves
    // that the call clears it.
    requetesClasses->GetTDEtOptions(n, e);
    EXPECT_EQ(Elements(e), VN{}) << n;
    requetesClasses->GetTD(n, e);
    EXPECT_EQ(Elements(e), VN{}) << n;
    requetesClasses->GetOptions(n, e);
    EXPECT_EQ(Elements(e), VN{}) << n;
  }
  requetesClasses->GetRelationsTDEtOptions(td1, e);
  EXPECT_EQ(Elements(e), VN{});
  // Unlike the three queries above, this one raises an exception for a missing number; for a
  // resource that exists but is no class, it returns an empty set.
  EXPECT_THROW(requetesClasses->GetRelationsTDEtOptions(9999, e), EExceptionArticleInexistant);
}

TEST_F(Partitions, MembersOfAGroup) {
  EXPECT_TRUE(requetesClasses->EstDansGroupe(classe, groupe));
  EXPECT_TRUE(requetesClasses->EstDansGroupe(td1, groupe));
  // Only direct members count: td2 belongs to the class and the class to the group, but that does
  // not put td2 in the group.
  EXPECT_FALSE(requetesClasses->EstDansGroupe(td2, groupe));
  EXPECT_FALSE(requetesClasses->EstDansGroupe(classe, classe));
  EXPECT_FALSE(requetesClasses->EstDansGroupe(9999, groupe));
  EXPECT_FALSE(requetesClasses->EstDansGroupe(classe, 9999));
  // A teacher or a room is never in a group, whatever relations exist.
  Relier(groupe, prof);
  Relier(groupe, salle);
  // Confirms that the relation exists, so the two refusals below come from the genre of the
  // resource and not from a missing link.
  EXPECT_NE(relationsRessources->ChercherRelationEntre(groupe, prof), 0u);
  EXPECT_FALSE(requetesClasses->EstDansGroupe(prof, groupe));
  EXPECT_FALSE(requetesClasses->EstDansGroupe(salle, groupe));
}

TEST_F(Partitions, NameInPartitionComparesExactly) {
  EXPECT_TRUE(requetesClasses->ExisteNomDansPartition("TD A", pLangues));
  // Case matters here, unlike in the search for a partition by name.
  EXPECT_FALSE(requetesClasses->ExisteNomDansPartition("td a", pLangues));
  // The search is limited to the partition given: Latin is in pOptions, so pLangues does not have
  // it.
  EXPECT_FALSE(requetesClasses->ExisteNomDansPartition("Latin", pLangues));
  EXPECT_TRUE(requetesClasses->ExisteNomDansPartition("Latin", pOptions));
  // A partition that does not exist gives false, not an exception.
  EXPECT_FALSE(requetesClasses->ExisteNomDansPartition("TD A", 9999));
}

}  // namespace

}  // namespace essai_model_partitions
