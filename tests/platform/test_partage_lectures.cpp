#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "platform/BouclePrincipale.h"
#include "platform/PartageLectures.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_partage_lectures {

using namespace kc::platform;
using namespace std::chrono_literals;

namespace {

// Sharing on for one test.
struct TPartage {
  TPartage() { TPartageLectures::Activer(); }
  ~TPartage() { TPartageLectures::Desactiver(); }
};

// Waits (without the loop) until the condition holds or 10 s pass.
template <class F>
bool Attendre(F&& condition) {
  const auto limite = std::chrono::steady_clock::now() + 10s;
  while (!condition())
    if (std::chrono::steady_clock::now() > limite) return false;
    else std::this_thread::sleep_for(1ms);
  return true;
}

}  // namespace

// A reader waits while the main thread holds the data, runs while it gives
// it up, and the main thread takes it back only once the reader is done.
TEST(PartageLectures, ReadersRunOnlyWhileTheMainThreadGivesItsDataUp) {
  const TPartage partage;
  EXPECT_TRUE(TPartageLectures::DetenuIci());
  std::atomic<int> etape{0};
  std::atomic<bool> lectureFinie{false};
  std::thread lecteur([&] {
    etape = 1;
    const TPartageLectures::TLecture lecture;
    EXPECT_TRUE(TPartageLectures::EnLecture());
    etape = 2;
    std::this_thread::sleep_for(50ms);
    lectureFinie = true;
  });
  ASSERT_TRUE(Attendre([&] { return etape == 1; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(etape.load(), 1) << "a reader ran while the main thread held the data";
  {
    const TPartageLectures::TCession cession;
    EXPECT_FALSE(TPartageLectures::DetenuIci());
    ASSERT_TRUE(Attendre([&] { return etape == 2; }));
  }
  // Taken back: the reader had ended.
  EXPECT_TRUE(lectureFinie.load());
  EXPECT_TRUE(TPartageLectures::DetenuIci());
  lecteur.join();
  EXPECT_FALSE(TPartageLectures::EnLecture());
}

// The loop gives the data up while it waits for a message, the work it runs
// takes it back first, and the preparations run before each giving up.
TEST(PartageLectures, TheLoopGivesItUpOnlyWhileItWaits) {
  TBouclePrincipale b;
  const TPartage partage;
  int preparations = 0;
  const uint64_t id = TPartageLectures::AjouterPreparation([&] {
    EXPECT_TRUE(TPartageLectures::DetenuIci());
    ++preparations;
  });
  std::atomic<bool> lu{false};
  bool detenuDansLeTravail = false;
  std::thread lecteur([&] {
    const TPartageLectures::TLecture lecture;
    lu = true;
    // Posted while the main thread waits: it runs once this share is gone.
    b.Poster([&] { detenuDansLeTravail = TPartageLectures::DetenuIci(); });
  });
  b.AttendreMessage();  // no message yet: gives the data up and waits
  lecteur.join();
  EXPECT_TRUE(lu.load());
  if (!detenuDansLeTravail) b.TraiterUnMessage();
  EXPECT_TRUE(detenuDansLeTravail);
  EXPECT_TRUE(TPartageLectures::DetenuIci());
  EXPECT_GE(preparations, 1);
  TPartageLectures::RetirerPreparation(id);
}

// A wake-up that takes nothing back (a bare handler of the loop's context
// here, as a socket's readiness that completed no operation is) does not end
// the wait: the loop waits on, the data still given up, and returns once
// work that takes the data back has run.
TEST(PartageLectures, AWakeUpThatTakesNothingBackDoesNotEndTheWait) {
  TBouclePrincipale b;
  const TPartage partage;
  std::atomic<int> sansRetenue{0};
  bool travail = false;
  std::thread t([&] {
    boost::asio::post(b.Contexte(), [&] { ++sansRetenue; });
    ASSERT_TRUE(Attendre([&] { return sansRetenue == 1; }));
    b.Poster([&] { travail = TPartageLectures::DetenuIci(); });
  });
  b.AttendreMessage();
  t.join();
  EXPECT_EQ(sansRetenue.load(), 1);
  EXPECT_TRUE(travail);
  EXPECT_TRUE(TPartageLectures::DetenuIci());
}

// A timer of the loop that falls due while the data is given up (a send's
// wait runs the loop's messages so) takes it back before its action.
TEST(PartageLectures, ATimerDueWhileTheDataIsGivenUpTakesItBack) {
  TBouclePrincipale b;
  const TPartage partage;
  bool detenu = false;
  b.AjouterMinuterie(0ms, [&] { detenu = TPartageLectures::DetenuIci(); }, false);
  {
    const TPartageLectures::TCession cession;
    ASSERT_FALSE(TPartageLectures::DetenuIci());
    EXPECT_TRUE(b.TraiterUnMessage());
    EXPECT_TRUE(detenu);
  }
  EXPECT_TRUE(TPartageLectures::DetenuIci());
}

// Readers that keep the data shared without a break (each read starting
// before another ends, trying again when they find it held) never keep the
// main thread from taking it back: new reads wait for it.
TEST(PartageLectures, ReadersTryingAgainDoNotStarveTheMainThread) {
  const TPartage partage;
  std::atomic<bool> arret{false};
  std::atomic<int64_t> lectures{0};
  std::vector<std::thread> lecteurs;
  for (int i = 0; i < 4; ++i)
    lecteurs.emplace_back([&] {
      while (!arret) {
        const TPartageLectures::TLecture lecture;
        const auto fin = std::chrono::steady_clock::now() + 200us;
        while (std::chrono::steady_clock::now() < fin) {
        }
        ++lectures;
      }
    });
  // Without a take back within 10 s the readers are stopped, which lets it
  // through, and the test fails.
  std::atomic<bool> repris{false};
  std::atomic<bool> affame{false};
  std::thread garde([&] {
    if (!Attendre([&] { return repris.load(); })) {
      affame = true;
      arret = true;
    }
  });
  for (int k = 0; k < 20 && !affame; ++k) {
    const TPartageLectures::TCession cession;
    const int64_t avant = lectures;
    ASSERT_TRUE(Attendre([&] { return lectures > avant + 8; }));
  }
  repris = true;
  garde.join();
  EXPECT_FALSE(affame.load()) << "readers kept the main thread from taking the data back";
  // Held: no read ends.
  const int64_t tenues = lectures;
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(lectures.load(), tenues);
  arret = true;
  {
    const TPartageLectures::TCession cession;
    for (std::thread& t : lecteurs) t.join();
  }
}

// Many short and long holds in a row: readers never see the main thread's
// writes half done, whether they find it holding and try again or sleep
// until it gives the data up (holds longer than their trying), and every
// reader and the main thread get through.
TEST(PartageLectures, ReadsNeverSeeAWriteHalfDone) {
  const TPartage partage;
  std::atomic<int64_t> premier{0}, second{0};  // written one after the other, held
  std::atomic<bool> arret{false};
  std::atomic<int64_t> lectures{0}, dechirees{0};
  std::vector<std::thread> lecteurs;
  for (int i = 0; i < 4; ++i)
    lecteurs.emplace_back([&] {
      while (!arret) {
        const TPartageLectures::TLecture lecture;
        if (premier.load(std::memory_order_relaxed) != second.load(std::memory_order_relaxed)) ++dechirees;
        ++lectures;
      }
    });
  for (int64_t k = 1; k <= 400; ++k) {
    premier.store(k, std::memory_order_relaxed);
    // Every fourth hold outlasts the readers' trying: they sleep.
    std::this_thread::sleep_for(k % 4 == 0 ? 400us : 0us);
    second.store(k, std::memory_order_relaxed);
    const TPartageLectures::TCession cession;
    const int64_t avant = lectures;
    ASSERT_TRUE(Attendre([&] { return lectures > avant; }));
  }
  arret = true;
  {
    const TPartageLectures::TCession cession;
    for (std::thread& t : lecteurs) t.join();
  }
  EXPECT_EQ(dechirees.load(), 0);
}

// A write refused on a reader thread is noted for that thread, whatever
// catches the exception.
TEST(PartageLectures, ARefusedWriteIsNotedForItsThread) {
  EXPECT_FALSE(TPartageLectures::PrendreEcritureRefusee());
  std::thread t([] {
    try {
      TPartageLectures::RefuserEcriture();
    } catch (const std::logic_error&) {
    }
    EXPECT_TRUE(TPartageLectures::PrendreEcritureRefusee());
    EXPECT_FALSE(TPartageLectures::PrendreEcritureRefusee());
  });
  t.join();
  EXPECT_FALSE(TPartageLectures::PrendreEcritureRefusee());
}

// Off, nothing is held and readers never wait.
TEST(PartageLectures, OffByDefault) {
  EXPECT_FALSE(TPartageLectures::Actif());
  EXPECT_FALSE(TPartageLectures::DetenuIci());
  std::thread t([] { const TPartageLectures::TLecture lecture; });
  t.join();
  {
    const TPartageLectures::TCession cession;
  }
  EXPECT_FALSE(TPartageLectures::DetenuIci());
}

}  // namespace essai_platform_partage_lectures
