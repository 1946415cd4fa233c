// The frame's main loop and Qt's event processing share the main thread
// with one wait: work posted from another thread runs in a Qt nested loop,
// Qt's timers fire in the frame's nested wait, sockets, the idle hook and
// the loop's timers (brought forward on its clock) run in a Qt nested loop,
// exceptions go where each loop expects them, and an idle window costs
// almost nothing.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDialog>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/BouclePrincipale.h"
#include "platform/Sockets.h"
#include "platform/ThreadPrincipal.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/base/AttenteGraphique.h"

namespace essai_ui_attente_graphique {

using namespace std::chrono_literals;
using kc::platform::TBouclePrincipale;

// What a test left in the process loop is taken back at its end.
class AttenteGraphique : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kc::ui::ApplicationGraphiqueCreee());
    boucle.Reprendre();
  }
  void TearDown() override {
    boucle.SurInactivite = nullptr;
    for (int i = 0; i < 1000 && boucle.TraiterUnMessage(); ++i) {
    }
    boucle.Reprendre();
  }
  TBouclePrincipale& boucle = TBouclePrincipale::Instance();
};

// A test that hangs would fail only at CTest's timeout: after 20 s, a
// thread posts the end of the wait (Poster wakes whichever loop waits).
class TGardeTemps {
 public:
  explicit TGardeTemps(std::function<void()> finir) {
    FFil = std::thread([this, finir = std::move(finir)] {
      std::unique_lock<std::mutex> verrou(FVerrou);
      if (!FCondition.wait_for(verrou, 20s, [this] { return FFini; })) {
        FExpire = true;
        TBouclePrincipale::Instance().Poster(finir);
      }
    });
  }
  ~TGardeTemps() {
    {
      std::lock_guard<std::mutex> verrou(FVerrou);
      FFini = true;
    }
    FCondition.notify_all();
    FFil.join();
  }
  bool Expire() const { return FExpire; }

 private:
  std::mutex FVerrou;
  std::condition_variable FCondition;
  bool FFini = false;
  std::atomic<bool> FExpire{false};
  std::thread FFil;
};

int NiveauBoucleQt() { return QThread::currentThread()->loopLevel(); }

TEST_F(AttenteGraphique, WorkPostedFromAnotherThreadRunsWhileADialogWaits) {
  QDialog dialogue;
  TGardeTemps garde([&] { dialogue.done(-1); });
  bool execute = false, surPrincipal = false;
  int niveau = 0;
  std::thread fil;
  // Posted once the dialog's loop runs.
  QTimer::singleShot(0, &dialogue, [&] {
    fil = std::thread([&] {
      boucle.Poster([&] {
        execute = true;
        surPrincipal = kc::platform::EstThreadPrincipal();
        niveau = NiveauBoucleQt();
        dialogue.done(7);
      });
    });
  });
  const int resultat = dialogue.exec();
  if (fil.joinable()) fil.join();
  EXPECT_FALSE(garde.Expire());
  EXPECT_EQ(resultat, 7);
  EXPECT_TRUE(execute);
  EXPECT_TRUE(surPrincipal);
  EXPECT_GE(niveau, 1);  // inside the dialog's loop
}

TEST_F(AttenteGraphique, QtTimerFiresDuringTheFramesNestedWait) {
  bool tire = false, repondu = false, expire = false;
  int niveau = -1;
  TGardeTemps garde([&] { expire = true; });
  // A message of the frame that waits for a "reply" with the frame's
  // loop, as a send waits for the data server.
  boucle.Poster([&] {
    QTimer::singleShot(30, [&] {
      tire = true;
      niveau = NiveauBoucleQt();
    });
    while (!tire && !expire) boucle.TraiterMessage();
    repondu = true;
  });
  while (!repondu && !expire) boucle.TraiterMessage();
  EXPECT_FALSE(expire);
  EXPECT_TRUE(tire);
  EXPECT_EQ(niveau, 0);  // no Qt loop on the stack: the frame's wait ran it
}

TEST_F(AttenteGraphique, SocketReadAndIdleHookRunInsideAQtNestedLoop) {
  QEventLoop boucleQt;
  TGardeTemps garde([&] { boucleQt.exit(-1); });
  kc::platform::TEcouteurTcp ecouteur(boucle);
  ecouteur.Ecouter(0x0100007F, 0);  // 127.0.0.1
  const uint16_t port = ecouteur.Port();
  ASSERT_NE(port, 0);
  std::unique_ptr<kc::platform::TSocketTcp> serveur;
  std::string recu;
  int niveauLecture = -1;
  int inactivitesApresLecture = 0;
  auto peutFinir = [&] {
    if (recu == "bonjour" && inactivitesApresLecture > 0) boucleQt.exit(0);
  };
  ecouteur.DefinirSurConnexionEntrante([&](std::unique_ptr<kc::platform::TSocketTcp> s) {
    serveur = std::move(s);
    kc::platform::TEvenementsSocketTcp evenements;
    evenements.Lecture = [&] {
      char tampon[64];
      for (int64_t n; (n = serveur->Recevoir(tampon, sizeof tampon)) > 0;) recu.append(tampon, size_t(n));
      niveauLecture = NiveauBoucleQt();
      peutFinir();
    };
    serveur->DefinirEvenements(evenements);
  });
  boucle.SurInactivite = [&] {
    if (NiveauBoucleQt() >= 1 && !recu.empty()) ++inactivitesApresLecture;
    peutFinir();
    return true;
  };
  // The client: a plain blocking socket on another thread, connected and
  // writing once the Qt loop runs.
  std::atomic<bool> clientOk{false};
  std::thread client;
  QTimer::singleShot(0, &boucleQt, [&] {
    client = std::thread([&] {
      const int s = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(port);
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (s >= 0 && ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 &&
          ::send(s, "bonjour", 7, MSG_NOSIGNAL) == 7)
        clientOk = true;
      if (s >= 0) ::close(s);
    });
  });
  const int code = boucleQt.exec();
  if (client.joinable()) client.join();
  ASSERT_TRUE(clientOk) << "the client could not connect and send";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(recu, "bonjour");
  EXPECT_GE(niveauLecture, 1);
  EXPECT_GE(inactivitesApresLecture, 1);
  boucle.SurInactivite = nullptr;
  serveur.reset();
  ecouteur.Fermer();
}

TEST_F(AttenteGraphique, LoopTimerBroughtForwardFiresWhileQtWaits) {
  QEventLoop boucleQt;
  TGardeTemps garde([&] { boucleQt.exit(-1); });
  int niveau = -1;
  const uint64_t id = boucle.AjouterMinuterie(std::chrono::hours(1), [&] {
    niveau = NiveauBoucleQt();
    boucleQt.exit(3);
  }, false);
  QTimer::singleShot(0, &boucleQt, [&] { boucle.AvancerHorloge(std::chrono::hours(1)); });
  const int code = boucleQt.exec();
  boucle.SupprimerMinuterie(id);
  EXPECT_EQ(code, 3);
  EXPECT_GE(niveau, 1);
}

TEST_F(AttenteGraphique, QuitRequestFromAnotherThreadEndsTheFramesLoop) {
  QWidget fenetre;
  fenetre.show();
  bool quitte = false;
  boucle.SurQuitter = [&] { quitte = true; };
  std::thread fil([&] { TBouclePrincipale::Instance().DemanderFin(); });
  TGardeTemps garde([&] { boucle.DemanderFin(); });
  while (!boucle.Termine()) boucle.TraiterMessage();
  fil.join();
  boucle.SurQuitter = nullptr;
  EXPECT_TRUE(quitte);
  EXPECT_FALSE(garde.Expire());
}

TEST_F(AttenteGraphique, ExceptionsGoWhereEachLoopExpectsThem) {
  std::vector<std::string> recues;
  auto avant = kc::ui::DefinirSurException([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      recues.push_back(x.what());
    }
  });
  // Raised by a Qt event handler: the application's notify hands it to the hook.
  {
    QEventLoop boucleQt;
    TGardeTemps garde([&] { boucleQt.exit(-1); });
    QTimer::singleShot(0, &boucleQt, [] { throw std::runtime_error("evenement"); });
    QTimer::singleShot(0, &boucleQt, [&] { boucleQt.exit(0); });
    EXPECT_EQ(boucleQt.exec(), 0);
  }
  // Raised by the loop's work inside a Qt nested loop: the hook again.
  {
    QEventLoop boucleQt;
    TGardeTemps garde([&] { boucleQt.exit(-1); });
    QTimer::singleShot(0, &boucleQt, [&] {
      boucle.Poster([] { throw std::runtime_error("travail imbrique"); });
      boucle.Poster([&] { boucleQt.exit(0); });
    });
    EXPECT_EQ(boucleQt.exec(), 0);
  }
  // Raised by work the frame's own wait runs: to the frame's caller, as
  // without windows.
  std::thread fil([&] { TBouclePrincipale::Instance().Poster([] { throw std::runtime_error("cadre"); }); });
  bool levee = false;
  {
    TGardeTemps garde([] { throw std::runtime_error("expire"); });
    try {
      for (;;) boucle.TraiterMessage();
    } catch (const std::runtime_error& e) {
      levee = std::string(e.what()) == "cadre";
    }
  }
  fil.join();
  kc::ui::DefinirSurException(avant);
  EXPECT_TRUE(levee);
  EXPECT_EQ(recues, (std::vector<std::string>{"evenement", "travail imbrique"}));
}

TEST_F(AttenteGraphique, AnIdleWindowWakesTheMainThreadOnlyAFewTimes) {
  QWidget fenetre;
  fenetre.resize(320, 200);
  fenetre.show();
  // What showing the window brings is handled first.
  for (int i = 0; i < 1000 && boucle.TraiterUnMessage(); ++i) {
  }
  int inactivites = 0;
  boucle.SurInactivite = [&] {
    ++inactivites;
    return true;
  };
  bool fini = false;
  const uint64_t id = boucle.AjouterMinuterie(2000ms, [&] { fini = true; }, false);
  rusage avant{}, apres{};
  ASSERT_EQ(::getrusage(RUSAGE_THREAD, &avant), 0);
  const uint64_t reveilsAvant = kc::ui::ReveilsAttenteGraphique();
  while (!fini) boucle.TraiterMessage();
  const uint64_t reveils = kc::ui::ReveilsAttenteGraphique() - reveilsAvant;
  ASSERT_EQ(::getrusage(RUSAGE_THREAD, &apres), 0);
  boucle.SupprimerMinuterie(id);
  auto micro = [](const rusage& r) {
    return int64_t(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000000 + r.ru_utime.tv_usec + r.ru_stime.tv_usec;
  };
  const int64_t processeur = micro(apres) - micro(avant);
  // Two seconds of nothing: the wait blocks until the timer, give or take
  // a few wakes; a polling loop would wake hundreds of times.
  EXPECT_GE(reveils, 1u);
  EXPECT_LE(reveils, 10u);
  EXPECT_LE(inactivites, 10);
  EXPECT_LT(processeur, 200000) << "µs of processor time over 2 s of idleness";
}

}  // namespace essai_ui_attente_graphique
