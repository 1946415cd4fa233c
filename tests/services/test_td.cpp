// The TD service: a TD in one partition, and one in each partition of an
// array under the three options.
#include <gtest/gtest.h>

#include "model/BaseXiKC.h"
#include "tests/services/ProfesseursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_td {

using namespace kc;

namespace {

using G = TypeGenreRessource;

// Every test here starts from the class L1 with one partition of its own; Issue, Empreinte and R
// are used from the parent fixture.
class ServiceTD : public essai_services::Professeurs {
 protected:
  void SetUp() override {
    Professeurs::SetUp();
    uint32_t defaut = 0;
    Classe = Ressources::Classe("L1", defaut);
    P1 = CreerPartition(Classe, "Groupes");
  }
  // Counts the base's TDs whatever their partition, so the tests compare it before and after a
  // call.
  uint32_t NombreTD() { return static_cast<uint32_t>(Racine->XiRessource()->GetRessourcesDeGenre(G::TD).size()); }
  uint32_t Classe = 0, P1 = 0;
};

TEST_F(ServiceTD, CreationDansUnePartition) {
  uint32_t n = 0;
  TDs->Creer("G1", "Groupe 1", 0x00FF00, P1, false, 12, n);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(R(n).Genre, G::TD);
  EXPECT_EQ(R(n).Code, "G1");
  EXPECT_EQ(R(n).Couleur, 0x00FF00);
  EXPECT_EQ(Racine->XiRelationRessourcePartition()->GetNumeroPartition(n), P1);
  // Partition 0, a duplicate in the partition: refused, nothing left.
  const auto avant = Empreinte();
  uint32_t refuse = 7;
  EXPECT_NE(Issue([&] { TDs->Creer("G0", "Sans partition", 0, 0, false, 0, refuse); }), "");
  EXPECT_NE(Issue([&] { TDs->Creer("G1", "Groupe 1", 0, P1, false, 0, refuse); }), "");
  // Issue gives an empty text when nothing is raised. The state taken before both refusals must be
  // unchanged after them.
  EXPECT_EQ(Empreinte(), avant);
}

// Three partitions of which the second holds a TD of the same name and code.
TEST_F(ServiceTD, CreationParPartitionSelonLOption) {
  // The number of TDs expected beyond those counted before the call: 2 when the first and third
  // partitions succeed, 0 when the failure on the second also cancels the first.
  const struct {
    TypeOptionOperationTableau option;
    bool leve;
    uint32_t crees;
  } cas[] = {
      {OOT_ContinuerSiErreur, false, 2},
      {OOT_ContinuerSiErreurRetourSucces, false, 2},
      {OOT_AnnulerSiErreur, true, 0},
  };
  int i = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.option));
    // The partitions of earlier rounds stay in the class, so the suffix keeps the names apart: A1,
    // then A2, then A3.
    const std::string suffixe = std::to_string(++i);
    const uint32_t partitions[] = {CreerPartition(Classe, "A" + suffixe), CreerPartition(Classe, "B" + suffixe),
                                   CreerPartition(Classe, "C" + suffixe)};
    uint32_t existant = 0;
    TDs->Creer("G", "Groupe", 0, partitions[1], false, 0, existant);
    // Taken after the existing TD is made, so that TD and those of earlier rounds stay out of the
    // difference.
    const uint32_t avant = NombreTD();
    // The stale 123 must be gone after the call, even when it is cancelled.
    TCardinalDynArray crees{123};
    Intf<IResultat> r;
    const std::string issue =
        Issue([&] { r = TDs->CreerPourTableauPartition("G", "Groupe", 0, partitions, false, 0, c.option, crees); });
    EXPECT_EQ(issue.empty(), !c.leve);
    EXPECT_EQ(NombreTD(), avant + c.crees);
    ASSERT_EQ(crees.size(), c.crees);
    for (size_t k = 0; k < crees.size(); ++k) {
      EXPECT_EQ(R(crees[k]).Genre, G::TD);
      // The second partition is skipped, so created TD 0 belongs to partitions[0] and TD 1 to
      // partitions[2].
      EXPECT_EQ(Racine->XiRelationRessourcePartition()->GetNumeroPartition(crees[k]), partitions[k == 0 ? 0 : 2]);
    }
    if (!c.leve) {
      Intf<IResultatOperationTableau> t = Tableau(r);
      ASSERT_TRUE(t);
      EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{partitions[1]});
      EXPECT_EQ(t->GetNbSucces(), 2);
    }
    EXPECT_FALSE(TransactionOuverte());
  }
}

// With no partition to treat, nothing is raised, the stale 5 is cleared, and a result comes back
// only under the option that reports successes.
TEST_F(ServiceTD, TableauVide) {
  for (auto option : {OOT_ContinuerSiErreur, OOT_AnnulerSiErreur, OOT_ContinuerSiErreurRetourSucces}) {
    SCOPED_TRACE(static_cast<int>(option));
    TCardinalDynArray crees{5};
    Intf<IResultat> r = TDs->CreerPourTableauPartition("G", "G", 0, {}, true, 0, option, crees);
    EXPECT_TRUE(crees.empty());
    EXPECT_EQ(r != nullptr, option == OOT_ContinuerSiErreurRetourSucces);
  }
}

}  // namespace

}  // namespace essai_services_td
