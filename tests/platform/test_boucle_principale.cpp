#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "platform/BouclePrincipale.h"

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
  b.SurInactivite = [&] { return ++appels >= 3; };  // two "more work" answers
  std::thread t([&] {
    std::this_thread::sleep_for(50ms);
    b.DemanderFin();
  });
  b.TraiterMessage();  // idle, idle again
  b.TraiterMessage();
  EXPECT_EQ(appels, 2);
  b.TraiterMessage();  // third idle call answers done: waits for the quit
  EXPECT_EQ(appels, 3);
  EXPECT_TRUE(b.Termine());
  t.join();
}

TEST(BouclePrincipale, TimersAndQuitHook) {
  TBouclePrincipale b;
  int tics = 0, unique = 0;
  uint64_t id = b.AjouterMinuterie(5ms, [&] { ++tics; }, true);
  b.AjouterMinuterie(1ms, [&] { ++unique; }, false);
  EXPECT_TRUE(b.FileVide());  // nothing due yet
  while (tics < 3) b.TraiterMessage();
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
}

TEST(BouclePrincipale, SignalPostsTheQuitRequest) {
  TBouclePrincipale b;
  b.ArreterSurSignaux(true);
  bool crochet = false;
  b.SurQuitter = [&] { crochet = true; };
  std::raise(SIGTERM);
  while (!b.Termine()) b.TraiterMessage();
  EXPECT_TRUE(crochet);
  b.ArreterSurSignaux(false);
}
