// The main thread's wait for work ending elsewhere: an interruption from
// another thread waking a blocked wait step, an interruption before the
// first step, the step raising once the loop has ended, and the windows
// disabled and enabled again through the hook, never enabled without having
// been disabled.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/AttenteRetourAsynchrone.h"
#include "core/base/Exception.h"
#include "platform/BouclePrincipale.h"

namespace essai_app_attente_retour_asynchrone {

using namespace kc;
using namespace std::chrono_literals;

// The message of the EAbort that the steps end with (empty when a step
// returns normally more than `pasMax` times).
std::string AbandonDesPas(IAttenteRetourAsynchrone& attente, int pasMax) {
  for (int i = 0; i < pasMax; ++i) {
    try {
      bool traitee = false;
      attente.Patienter(traitee);
    } catch (const EAbort& e) {
      return e.Message();
    }
  }
  return {};
}

// Each test starts on a running loop with nothing waiting (an earlier test
// of the program may have ended it).
class AttenteRetourAsynchrone : public testing::Test {
 protected:
  void SetUp() override {
    auto& boucle = platform::TBouclePrincipale::Instance();
    while (boucle.TraiterUnMessage()) {
    }
    boucle.Reprendre();
    ASSERT_FALSE(boucle.Termine());
  }
};

TEST_F(AttenteRetourAsynchrone, InterruptionFromAnotherThreadWakesTheWait) {
  Intf<IAttenteRetourAsynchrone> attente = InstancierAttenteRetourAsynchrone();
  // Nothing is waiting: the first step blocks until the other thread's call.
  std::thread autre([&] {
    std::this_thread::sleep_for(20ms);
    attente->Interrompre();
  });
  const std::string message = AbandonDesPas(*attente, 1000);
  autre.join();
  EXPECT_EQ(message, "Le traitement a été interrompu.");
}

TEST_F(AttenteRetourAsynchrone, InterruptedBeforeTheFirstStepRaisesAtOnce) {
  Intf<IAttenteRetourAsynchrone> attente = InstancierAttenteRetourAsynchrone();
  bool execute = false;
  platform::TBouclePrincipale::Instance().Poster([&] { execute = true; });
  attente->Interrompre();
  EXPECT_EQ(AbandonDesPas(*attente, 1), "Le traitement a été interrompu.");
  // Raised before any message was handled.
  EXPECT_FALSE(execute);
  while (!execute) platform::TBouclePrincipale::Instance().TraiterUnMessage();
}

TEST_F(AttenteRetourAsynchrone, AStepHandlesOneMessage) {
  Intf<IAttenteRetourAsynchrone> attente = InstancierAttenteRetourAsynchrone();
  int executes = 0;
  auto& boucle = platform::TBouclePrincipale::Instance();
  while (boucle.TraiterUnMessage()) {
  }
  boucle.Poster([&] { ++executes; });
  boucle.Poster([&] { ++executes; });
  bool traitee = false;
  attente->Patienter(traitee);
  EXPECT_TRUE(traitee);
  EXPECT_EQ(executes, 1);
  attente->Patienter(traitee);
  EXPECT_EQ(executes, 2);
}

TEST_F(AttenteRetourAsynchrone, AStepAfterTheLoopEndedRaises) {
  auto& boucle = platform::TBouclePrincipale::Instance();
  Intf<IAttenteRetourAsynchrone> attente = InstancierAttenteRetourAsynchrone();
  boucle.DemanderFin();
  const std::string message = AbandonDesPas(*attente, 1000);
  const bool termine = boucle.Termine();
  boucle.Reprendre();
  ASSERT_TRUE(termine);
  EXPECT_EQ(message, "Fermeture de l'application en cours");
}

// A hook that counts the windows' disabling and enabling.
struct CompteurFenetres {
  CompteurFenetres() {
    InstallerDesactivationFenetres([this]() -> std::shared_ptr<void> {
      ++Desactivations;
      return std::shared_ptr<void>(nullptr, [this](void*) { ++Reactivations; });
    });
  }
  ~CompteurFenetres() { InstallerDesactivationFenetres({}); }
  int Desactivations = 0;
  int Reactivations = 0;
};

TEST_F(AttenteRetourAsynchrone, WindowsDisabledAndEnabledThroughTheHook) {
  CompteurFenetres compteur;
  Intf<IAttenteRetourAsynchrone> attente = InstancierAttenteRetourAsynchrone();
  attente->DesactiverFenetres(false);  // no earlier true: enables nothing
  EXPECT_EQ(compteur.Reactivations, 0);
  attente->DesactiverFenetres(true);
  attente->DesactiverFenetres(true);  // already disabled: the first list stays
  EXPECT_EQ(compteur.Desactivations, 1);
  EXPECT_EQ(compteur.Reactivations, 0);
  attente->DesactiverFenetres(false);
  EXPECT_EQ(compteur.Reactivations, 1);
  attente->DesactiverFenetres(false);
  EXPECT_EQ(compteur.Reactivations, 1);
}

TEST_F(AttenteRetourAsynchrone, WithoutWindowsDisablingDoesNothing) {
  InstallerDesactivationFenetres({});
  EXPECT_EQ(DesactiverFenetresTache(), nullptr);
  Intf<IAttenteRetourAsynchrone> attente = InstancierAttenteRetourAsynchrone();
  attente->DesactiverFenetres(true);
  attente->DesactiverFenetres(false);
}

}  // namespace essai_app_attente_retour_asynchrone
