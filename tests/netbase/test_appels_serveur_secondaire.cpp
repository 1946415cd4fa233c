// The secondary server's calls to the data server through the users base's
// services: each reaches its operation with its arguments, and answers false
// instead of raising when the service raises, is missing, or no users base is
// registered.
#include <gtest/gtest.h>

#include <functional>

#include "netbase/AppelsServeurSecondaire.h"
#include "tests/netbase/ServicesServeurSecondaireEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_appels_serveur_secondaire {

using namespace kc;
using namespace essai_uti;
// This fixture's journal, not the tables' journal of the same name.
using essai_uti::TJournalServices;

namespace {

struct TCasAppel {
  const char* Nom;
  std::function<bool()> Appel;
  const char* Attendu;  // what the service received
  bool EtatServeur;     // the call goes to IServiceEtatServeurSecondaire
};

const std::vector<TCasAppel>& Cas() {
  static const std::vector<TCasAppel> cas = {
      {"lancé", [] { return SignalerServeurSecondaireLance(7, "poste-b12", {"10.0.0.5", "192.168.1.20"}); },
       "ServeurSecondaireLance(7,poste-b12,[10.0.0.5,192.168.1.20])", true},
      {"lancé sans adresse", [] { return SignalerServeurSecondaireLance(3, "", {}); },
       "ServeurSecondaireLance(3,,[])", true},
      {"adresse d'écoute", [] { return ModifierAdresseIpEcouteServeurSecondaire(9, "172.16.4.2"); },
       "ModifierAdresseIpEcouteDonnees(9,172.16.4.2)", false},
      {"toutes les adresses", [] { return ModifierAdresseIpEcouteServeurSecondaire(9, ""); },
       "ModifierAdresseIpEcouteDonnees(9,)", false},
      {"poste hôte", [] { return SupprimerAssociationPosteHoteServeurSecondaire(4000000000u); },
       "SupprimerAssociationPosteHote(4000000000)", false},
  };
  return cas;
}

class AppelsServeurSecondaire : public testing::Test {
 protected:
  // The users base's services: both, only the state service, or none.
  void Installer(bool etat, bool serveur) {
    InstallerServicesServeurSecondaire(G, J, etat, serveur);
    InscrireGestionBaseUtilisateurs(G.Gestion);
  }
  void TearDown() override { DesinscrireGestionBaseUtilisateurs(); }

  essai_uti::TGestionEssai G{"", ""};
  TJournalServices J;
};

TEST_F(AppelsServeurSecondaire, ChaqueAppelAtteintSonOperation) {
  Installer(true, true);
  for (const TCasAppel& c : Cas()) {
    J.Appels.clear();
    EXPECT_TRUE(c.Appel()) << c.Nom;
    EXPECT_EQ(J.Appels, (std::vector<std::string>{c.Attendu})) << c.Nom;
  }
}

TEST_F(AppelsServeurSecondaire, UnServiceQuiLeveDonneFaux) {
  Installer(true, true);
  J.Lever = true;
  for (const TCasAppel& c : Cas()) {
    J.Appels.clear();
    bool resultat = true;
    EXPECT_NO_THROW(resultat = c.Appel()) << c.Nom;
    EXPECT_FALSE(resultat) << c.Nom;
    EXPECT_EQ(J.Appels, (std::vector<std::string>{c.Attendu})) << c.Nom;
  }
}

TEST_F(AppelsServeurSecondaire, UnServiceAbsentDonneFaux) {
  // Only the state service: the calls of the other answer false, and the
  // state service is still reached.
  Installer(true, false);
  for (const TCasAppel& c : Cas()) {
    J.Appels.clear();
    EXPECT_EQ(c.Appel(), c.EtatServeur) << c.Nom;
    EXPECT_EQ(J.Appels.size(), c.EtatServeur ? 1u : 0u) << c.Nom;
  }
}

TEST_F(AppelsServeurSecondaire, SansBaseUtilisateursInscriteDonneFaux) {
  Installer(true, true);
  DesinscrireGestionBaseUtilisateurs();
  for (const TCasAppel& c : Cas()) EXPECT_FALSE(c.Appel()) << c.Nom;
  // A registered manager without base: false as well.
  InscrireGestionBaseUtilisateurs(G.Gestion);
  G.Gestion->LibererBase();
  for (const TCasAppel& c : Cas()) EXPECT_FALSE(c.Appel()) << c.Nom;
  EXPECT_TRUE(J.Appels.empty());
}

}  // namespace

}  // namespace essai_netbase_appels_serveur_secondaire
