#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "platform/BouclePrincipale.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_boucle_principale {

using namespace kc::platform;
using namespace std::chrono_literals;

TEST(BouclePrincipale, WorkPostedFromThreadsRunsOnTheMainThreadInOrder) {
  TBouclePrincipale b;
  std::vector<int> ordre;
  std::thread::id principal = std::this_thread::get_id();
  bool autreThread = false;
  std::thread t([&] {
    for (int i = 0; i < 100; ++i)
      b.Poster([&, i] {
        ordre.push_back(i);
        autreThread |= std::this_thread::get_id() != principal;
      });
    b.DemanderFin();
  });
  while (!b.Termine()) b.TraiterMessage();
  t.join();
  ASSERT_EQ(ordre.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ordre[i], i);
  EXPECT_FALSE(autreThread);
}

TEST(BouclePrincipale, QueueEmptyIsObservable) {
  TBouclePrincipale b;
  EXPECT_TRUE(b.FileVide());
  EXPECT_FALSE(b.TraiterUnMessage());
  int n = 0;
  b.Poster([&] { ++n; });
  b.Poster([&] { ++n; });
  EXPECT_FALSE(b.FileVide());
  EXPECT_TRUE(b.TraiterUnMessage());
  EXPECT_FALSE(b.FileVide());
  EXPECT_TRUE(b.TraiterUnMessage());
  EXPECT_TRUE(b.FileVide());
  EXPECT_EQ(n, 2);
}

TEST(BouclePrincipale, IdleHookRunsUntilDoneThenWaits) {
  TBouclePrincipale b;
  int appels = 0;
  std::thread t;
  // Two "more work" answers; the third answers done and only then does
  // another thread post the quit request, which the loop must wait for.
  b.SurInactivite = [&] {
    if (++appels < 3) return false;
    t = std::thread([&] { b.DemanderFin(); });
    return true;
  };
  b.TraiterMessage();  // idle, idle again
  b.TraiterMessage();
  EXPECT_EQ(appels, 2);
  EXPECT_FALSE(t.joinable());
  b.TraiterMessage();  // third idle call answers done: waits for the quit
  EXPECT_EQ(appels, 3);
  ASSERT_TRUE(t.joinable());
  t.join();
  EXPECT_TRUE(b.Termine());
}

TEST(BouclePrincipale, TimersAndQuitHook) {
  TBouclePrincipale b;
  int tics = 0, unique = 0, lointaine = 0;
  b.AjouterMinuterie(1h, [&] { ++lointaine; }, false);
  EXPECT_TRUE(b.FileVide());  // a timer not yet due is no message
  uint64_t id = b.AjouterMinuterie(5ms, [&] { ++tics; }, true);
  b.AjouterMinuterie(1ms, [&] { ++unique; }, false);
  // Each step waits for the timer due first; the one-shot timer is due before
  // the repeating one's first tick.
  for (int i = 0; i < 1000 && tics < 3; ++i) b.TraiterMessage();
  ASSERT_EQ(tics, 3);
  EXPECT_EQ(unique, 1);
  b.SupprimerMinuterie(id);
  bool crochet = false;
  b.SurQuitter = [&] {
    crochet = true;
    EXPECT_FALSE(b.Termine());
  };
  b.DemanderFin();
  b.TraiterMessage();
  EXPECT_TRUE(crochet);
  EXPECT_TRUE(b.Termine());
  EXPECT_EQ(tics, 3);
  EXPECT_EQ(lointaine, 0);
}

TEST(BouclePrincipale, SignalPostsTheQuitRequest) {
  TBouclePrincipale b;
  b.ArreterSurSignaux(true);
  bool crochet = false;
  b.SurQuitter = [&] { crochet = true; };
  std::raise(SIGTERM);
  for (int i = 0; i < 100 && !b.Termine(); ++i) b.TraiterMessage();
  EXPECT_TRUE(crochet);
  b.ArreterSurSignaux(false);
}

}  // namespace essai_platform_boucle_principale
