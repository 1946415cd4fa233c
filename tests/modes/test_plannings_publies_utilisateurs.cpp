// The published plannings over the registered users base: found by GUID and
// read from its table of secondary servers; the launch, the end of the host
// association and the listening address reach the data server's services,
// a refused launch answers false; without a users base nothing is found.
#include <gtest/gtest.h>

#include "modes/PlanningsPubliesUtilisateurs.h"
#include "tests/netbase/ServicesServeurSecondaireEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_modes_plannings_publies_utilisateurs {

using namespace kc;
using namespace essai_uti;

namespace {

class PlanningsPubliesUtilisateurs : public testing::Test {
 protected:
  void SetUp() override {
    InstallerServicesServeurSecondaire(G, J, true, true);
    InscrireGestionBaseUtilisateurs(G.Gestion);
    TypeServeurDonnees serveur;
    G.Xi().XiServeurDonnees()->InitialiserArticle(serveur);
    serveur.GUID = "{AAAAAAAA-0000-0000-0000-000000000001}";
    serveur.NomSysteme = "SRV1";
    Serveur = G.Xi().XiServeurDonnees()->Creer(serveur);
    TXiServeurSecondaire* table = G.Xi().XiServeurSecondaire();
    TypeServeurSecondaire s;
    table->InitialiserArticle(s);
    s.GUID = "{7D3A1F52-9C0B-4E86-A1D4-5B2F8E6C9A10}";
    s.NomPublie = "Planning 2027";
    s.NumeroServeurDonnees = Serveur;
    s.ParametresPublication.AdresseIPEcoute = "10.0.0.5";
    Numero = table->Creer(s);
    ASSERT_NE(Numero, 0u);
  }
  void TearDown() override { DesinscrireGestionBaseUtilisateurs(); }

  TGestionEssai G{"", ""};
  TJournalServices J;
  uint32_t Serveur = 0, Numero = 0;
  Intf<IPlanningsPublies> P = NouvelleInterface<IPlanningsPublies, TPlanningsPubliesUtilisateurs>(
      [] { return std::vector<std::string>{"10.0.0.5", "192.168.1.20"}; });
};

TEST_F(PlanningsPubliesUtilisateurs, FoundByGUIDAndRead) {
  EXPECT_EQ(P->ChercherParGUID("{7D3A1F52-9C0B-4E86-A1D4-5B2F8E6C9A10}"), Numero);
  TypeServeurSecondaire lu;
  ASSERT_TRUE(P->Lire(Numero, lu));
  EXPECT_EQ(lu.NomPublie, "Planning 2027");
  EXPECT_EQ(lu.NumeroServeurDonnees, Serveur);
  EXPECT_EQ(lu.ParametresPublication.AdresseIPEcoute, "10.0.0.5");
  for (const char* guid : {"", "{00000000-0000-0000-0000-000000000000}", "Planning 2027"})
    EXPECT_EQ(P->ChercherParGUID(guid), 0u) << guid;
  for (uint32_t absent : {0u, Numero + 1, 4000000000u}) EXPECT_FALSE(P->Lire(absent, lu)) << absent;
}

TEST_F(PlanningsPubliesUtilisateurs, ChangesReachTheDataServer) {
  EXPECT_TRUE(P->LancerSurCePoste(Numero, "poste-b12"));
  P->ReinitialiserPoste(Numero);
  P->ModifierAdresseEcoute(Numero, "192.168.1.20");
  P->ModifierAdresseEcoute(Numero, "");
  const std::string n = std::to_string(Numero);
  EXPECT_EQ(J.Appels, (std::vector<std::string>{"ServeurSecondaireLance(" + n + ",poste-b12,[10.0.0.5,192.168.1.20])",
                                                "SupprimerAssociationPosteHote(" + n + ")",
                                                "ModifierAdresseIpEcouteDonnees(" + n + ",192.168.1.20)",
                                                "ModifierAdresseIpEcouteDonnees(" + n + ",)"}));
}

TEST_F(PlanningsPubliesUtilisateurs, ARefusedLaunchAnswersFalse) {
  // The data server refuses a planning launched on another machine; the
  // other changes raise nothing either.
  J.Lever = true;
  EXPECT_FALSE(P->LancerSurCePoste(Numero, "poste-b12"));
  EXPECT_NO_THROW(P->ReinitialiserPoste(Numero));
  EXPECT_NO_THROW(P->ModifierAdresseEcoute(Numero, ""));
  EXPECT_EQ(J.Appels.size(), 3u);
}

TEST_F(PlanningsPubliesUtilisateurs, WithoutUsersBaseNothingIsFound) {
  DesinscrireGestionBaseUtilisateurs();
  TypeServeurSecondaire lu;
  EXPECT_EQ(P->ChercherParGUID("{7D3A1F52-9C0B-4E86-A1D4-5B2F8E6C9A10}"), 0u);
  EXPECT_FALSE(P->Lire(Numero, lu));
  EXPECT_FALSE(P->LancerSurCePoste(Numero, "poste-b12"));
  EXPECT_NO_THROW(P->ReinitialiserPoste(Numero));
  EXPECT_TRUE(J.Appels.empty());
}

}  // namespace

}  // namespace essai_modes_plannings_publies_utilisateurs
