// The deferred action on the loop's clock: it runs once, at least its delay
// after the last arming, never in between.

#include <gtest/gtest.h>

#include <chrono>

#include "clientserver/orders/ActionDifferee.h"
#include "platform/BouclePrincipale.h"
#include "tests/commun/Boucle.h"

namespace kc::essai_clientserver_orders_action_differee {
namespace {

using std::chrono::milliseconds;
using kc::essai::AvancerHorloge;

// Counts launches and keeps the loop time of the latest one, so a test can check both how often
// and when the action ran.
class TActionEssai : public TActionDifferee {
 public:
  using TActionDifferee::TActionDifferee;
  int Lancements = 0;
  std::chrono::steady_clock::time_point Quand;

 protected:
  void Lancer() override {
    ++Lancements;
    // The loop's clock, not the system's: the tests move it by hand, and real time would show
    // almost no delay.
    Quand = platform::TBouclePrincipale::Instance().Maintenant();
  }
};

TEST(ActionDifferee, UneSeuleFoisAuMoinsLeDelaiApresLeDernierArmement) {
  auto& boucle = platform::TBouclePrincipale::Instance();
  TActionEssai action(300);
  EXPECT_EQ(action.DelaiAvantLancement(), 300u);
  EXPECT_FALSE(action.Arme());
  std::chrono::steady_clock::time_point dernier;
  // Each arming 200 ms after the previous one: the countdown starts again.
  for (int i = 0; i < 3; ++i) {
    action.ArmerLancement();
    dernier = boucle.Maintenant();
    AvancerHorloge(milliseconds(200));
    // On the last turn 600 ms have passed since the first arming, twice the delay, but only 200
    // since the latest.
    EXPECT_EQ(action.Lancements, 0) << i;
  }
  EXPECT_TRUE(action.Arme());
  // 200 + 101 = 301 ms after the last arming, just past the delay of 300.
  AvancerHorloge(milliseconds(101));
  EXPECT_EQ(action.Lancements, 1);
  EXPECT_GE(action.Quand - dernier, milliseconds(300));
  EXPECT_FALSE(action.Arme());
  // Once only.
  AvancerHorloge(milliseconds(5000));
  EXPECT_EQ(action.Lancements, 1);
}

TEST(ActionDifferee, ChangerLeDelaiRelanceLeDecompte) {
  TActionEssai action(1000);
  action.ArmerLancement();
  AvancerHorloge(milliseconds(900));
  action.SetDelaiAvantLancement(50);
  EXPECT_EQ(action.DelaiAvantLancement(), 50u);
  EXPECT_EQ(action.Lancements, 0);
  // 900 + 51 = 951 ms after the arming: the first delay of 1000 would still be running, so this
  // launch comes from the new 50 ms countdown.
  AvancerHorloge(milliseconds(51));
  EXPECT_EQ(action.Lancements, 1);
  // A change while not armed arms nothing.
  action.SetDelaiAvantLancement(10);
  AvancerHorloge(milliseconds(100));
  EXPECT_EQ(action.Lancements, 1);
}

TEST(BouclePrincipale, HorlogeAvanceeSeulementVersLAvant) {
  auto& boucle = platform::TBouclePrincipale::Instance();
  const auto avant = boucle.Decalage();
  boucle.AvancerHorloge(milliseconds(-500));
  // A negative step is ignored rather than subtracted.
  EXPECT_EQ(boucle.Decalage(), avant);
  int tics = 0;
  const uint64_t id = boucle.AjouterMinuterie(milliseconds(60000), [&] { ++tics; }, false);
  EXPECT_TRUE(boucle.FileVide());
  boucle.AvancerHorloge(milliseconds(60000));
  EXPECT_FALSE(boucle.FileVide());
  EXPECT_TRUE(boucle.TraiterUnMessage());
  EXPECT_EQ(tics, 1);
  // Compared with the starting shift because the loop is shared by the whole process and earlier
  // tests may have moved its clock.
  EXPECT_EQ(boucle.Decalage(), avant + milliseconds(60000));
  boucle.SupprimerMinuterie(id);
}

}  // namespace
}  // namespace kc::essai_clientserver_orders_action_differee
