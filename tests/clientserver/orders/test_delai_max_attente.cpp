// The limit of a synchronous wait comes from the settings store when the
// connection is made: 300 s without a stored value, the stored seconds
// otherwise, the default again for a value out of range.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "clientserver/orders/ConnexionClientServeur.h"
#include "core/InitialisationCore.h"
#include "core/settings/Registre.h"
#include "core/object/ObjetInterfacable.h"
#include "tests/commun/Essais.h"

namespace kc::essai_clientserver_orders_delai_max_attente {
namespace {

using std::chrono::milliseconds;

class DelaiMaxAttente : public testing::Test {
 protected:
  DelaiMaxAttente()
      : dossier(essai::DossierEssais() + "delai-max-attente-" +
                testing::UnitTest::GetInstance()->current_test_info()->name()),
        machine("KC_REGLAGES_MACHINE", dossier + "/machine"),
        utilisateur("KC_REGLAGES_UTILISATEUR", dossier + "/utilisateur") {
    std::filesystem::remove_all(dossier);
    InitialiserUnitesCore();
  }

  milliseconds DelaiDUneConnexion() {
    // A connection is owned explicitly (freed by its owner, not by counting).
    auto client = std::make_unique<TNvClient>();
    return client->DelaiMaxAttente();
  }

  std::string dossier;
  essai::TGardeEnv machine, utilisateur;
};

TEST_F(DelaiMaxAttente, ParDefautTroisCentsSecondes) {
  EXPECT_EQ(DelaiMaxAttenteEnregistre(), milliseconds(300000));
  EXPECT_EQ(DelaiDUneConnexion(), milliseconds(300000));
}

TEST_F(DelaiMaxAttente, ValeurEnregistreeLueALaCreation) {
  core::TRegistre registre;
  registre.Racine = kCleReglagesConnexion;
  ASSERT_TRUE(registre.EcrireEntierHKLM(kValeurDelaiMaxAttente, 45));
  EXPECT_EQ(DelaiMaxAttenteEnregistre(), milliseconds(45000));
  EXPECT_EQ(DelaiDUneConnexion(), milliseconds(45000));
  // The per-user value wins once its last save is the later one.
  ASSERT_TRUE(registre.EcrireEntierHKCU(kValeurDelaiMaxAttente, 600));
  ASSERT_TRUE(registre.EcrireChaineHKLM(kNomDerniereSauvegardeConnexion, "1/1/2020 10:00:00"));
  ASSERT_TRUE(registre.EcrireChaineHKCU(kNomDerniereSauvegardeConnexion, "2/1/2020 10:00:00"));
  EXPECT_EQ(DelaiDUneConnexion(), milliseconds(600000));
}

TEST_F(DelaiMaxAttente, HorsLimitesGardeLeDefaut) {
  core::TRegistre registre;
  registre.Racine = kCleReglagesConnexion;
  for (int32_t secondes : {0, -5, kDelaiMaxAttenteMaxSecondes + 1}) {
    ASSERT_TRUE(registre.EcrireEntierHKLM(kValeurDelaiMaxAttente, secondes));
    EXPECT_EQ(DelaiMaxAttenteEnregistre(), milliseconds(300000)) << secondes;
  }
  ASSERT_TRUE(registre.EcrireEntierHKLM(kValeurDelaiMaxAttente, kDelaiMaxAttenteMaxSecondes));
  EXPECT_EQ(DelaiMaxAttenteEnregistre(), std::chrono::seconds(kDelaiMaxAttenteMaxSecondes));
  // A text where a number is expected keeps the default too.
  ASSERT_TRUE(registre.EcrireChaineHKLM(kValeurDelaiMaxAttente, "beaucoup"));
  EXPECT_EQ(DelaiMaxAttenteEnregistre(), milliseconds(300000));
}

}  // namespace
}  // namespace kc::essai_clientserver_orders_delai_max_attente
