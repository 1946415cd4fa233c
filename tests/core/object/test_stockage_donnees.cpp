/*
 * Checks a storage that creates an object at a thread's first request and returns the same one
 * afterwards. A counter of live objects shows when they go: at Nettoyer for a thread that has
 * ended, at the destruction of the storage for the rest.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/object/StockageDonnees.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_object_stockage_donnees {

namespace {

// Atomic because the objects are built in two different threads.
std::atomic<int> gVivants{0};

struct Objet : kc::TObjetStocke {
  Objet() { ++gVivants; }
  ~Objet() override { --gVivants; }
};

class Stockage : public kc::TStockageParThread {
 protected:
  kc::TObjetStocke* CreerDonnees() override { return new Objet; }
};

}  // namespace

TEST(StockageParThread, OneObjectPerThreadAndCleanupOfEndedThreads) {
  gVivants = 0;
  {
    Stockage s;
    kc::TObjetStocke* principal = s.GetDonnees();
    EXPECT_EQ(s.GetDonnees(), principal);
    kc::TObjetStocke* autre = nullptr;
    std::thread t([&] {
      autre = s.GetDonnees();
      EXPECT_EQ(s.GetDonnees(), autre);
    });
    t.join();
    // The object of the ended thread stays stored until Nettoyer, so both addresses are those of
    // live objects.
    EXPECT_NE(autre, principal);
    EXPECT_EQ(s.NombreThreads(), 2);
    EXPECT_EQ(gVivants, 2);
    s.Nettoyer();  // the other thread has ended: its object goes
    EXPECT_EQ(s.NombreThreads(), 1);
    EXPECT_EQ(gVivants, 1);
    EXPECT_EQ(s.GetDonnees(), principal);
  }
  EXPECT_EQ(gVivants, 0);
}

TEST(StockageParThread, InterfaceListsPerThread) {
  kc::TStockageInterfacesParThread s;
  auto* l = dynamic_cast<kc::TListeInterfaces*>(s.GetDonnees());
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->Elements.empty());
}

}  // namespace essai_core_object_stockage_donnees
