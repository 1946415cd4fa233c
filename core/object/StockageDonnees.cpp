/*
 * Keeps one object per thread in a locked list, searched by the calling thread's end flag.
 * GetDonnees creates the missing entry, the flag is raised when the thread exits, and Nettoyer
 * later frees what ended threads left.
 */
#include "core/object/StockageDonnees.h"

namespace kc {
namespace {

// Marks the thread ended when it exits.
struct TGardeThread {
  // Shared so that entries can read it after the thread has gone; while an entry holds it, no
  // other thread's flag can take its address.
  std::shared_ptr<std::atomic<bool>> Termine = std::make_shared<std::atomic<bool>>(false);
  ~TGardeThread() { Termine->store(true, std::memory_order_release); }
};

const std::shared_ptr<std::atomic<bool>>& MarqueThreadCourant() {
  thread_local TGardeThread garde;
  return garde.Termine;
}

}  // namespace

bool TObjetDeThread::EstThreadCourant() const { return FTermine.get() == MarqueThreadCourant().get(); }

TStockageParThread::~TStockageParThread() { Vider(); }

void TStockageParThread::Vider() {
  // Held while LibererDonnees runs and not recursive, so freeing an object must not call back into
  // this storage.
  std::lock_guard lock(FVerrou);
  for (const auto& e : FObjetsParThread) LibererDonnees(e.Objet(), e.EstThreadCourant(), e.EstThreadTermine());
  FObjetsParThread.clear();
}

TObjetStocke* TStockageParThread::GetDonnees() {
  const auto& marque = MarqueThreadCourant();
  std::lock_guard lock(FVerrou);
  for (const auto& e : FObjetsParThread)
    if (e.EstThreadCourant()) return e.Objet();
  TObjetStocke* objet = CreerDonnees();
  FObjetsParThread.emplace_back(marque, objet);
  return objet;
}

void TStockageParThread::Nettoyer() {
  // Filled under the lock but freed after it, so here an object's destructor may use the storage.
  std::vector<TObjetStocke*> liberes;
  {
    std::lock_guard lock(FVerrou);
    std::erase_if(FObjetsParThread, [&](const TObjetDeThread& e) {
      if (!e.EstThreadTermine()) return false;
      liberes.push_back(e.Objet());
      return true;
    });
  }
  if (!liberes.empty()) LibererListeDonnees(liberes);
}

int TStockageParThread::NombreThreads() const {
  std::lock_guard lock(FVerrou);
  return static_cast<int>(FObjetsParThread.size());
}

void TStockageParThread::LibererDonnees(TObjetStocke* objet, bool, bool) { delete objet; }

void TStockageParThread::LibererListeDonnees(const std::vector<TObjetStocke*>& objets) {
  for (TObjetStocke* o : objets) LibererDonnees(o, false, true);
}

}  // namespace kc
