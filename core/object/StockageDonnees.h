#pragma once
// Storage of one object per owner (TStockageInterfaces) or per thread
// (TStockageParThread).
//
// A thread cannot be asked by identifier whether it has ended (identifiers
// are reused), so each thread that asks for its object carries a thread_local
// guard which marks its entries ended when the thread exits; Nettoyer then
// frees the objects of ended threads.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "core/object/Interface.h"

namespace kc {

// An object kept by a storage (the storage frees it).
class TObjetStocke {
 public:
  virtual ~TObjetStocke() = default;
};

// A list of counted interfaces, the data of the interface storages.
class TListeInterfaces : public TObjetStocke {
 public:
  std::vector<Intf<IInterface>> Elements;
};

class TStockageDonnees {
 public:
  explicit TStockageDonnees(void* proprietaire = nullptr) : FProprietaire(proprietaire) {}
  virtual ~TStockageDonnees() = default;
  TStockageDonnees(const TStockageDonnees&) = delete;
  TStockageDonnees& operator=(const TStockageDonnees&) = delete;

  void* Proprietaire() const { return FProprietaire; }
  virtual TObjetStocke* GetDonnees() = 0;
  TObjetStocke* Donnees() { return GetDonnees(); }
  virtual void Nettoyer() {}

 protected:
  void* FProprietaire;
};

class TStockageInterfaces : public TStockageDonnees {
 public:
  using TStockageDonnees::TStockageDonnees;
  TObjetStocke* GetDonnees() override { return &FInterfaces; }

 private:
  TListeInterfaces FInterfaces;
};

// One entry of a per-thread storage: the thread's identity and its object.
class TObjetDeThread {
 public:
  TObjetDeThread(std::shared_ptr<const std::atomic<bool>> termine, TObjetStocke* objet)
      : FTermine(std::move(termine)), FObjet(objet) {}
  // The entry belongs to the calling thread.
  bool EstThreadCourant() const;
  // The thread has ended.
  bool EstThreadTermine() const { return FTermine->load(std::memory_order_acquire); }
  TObjetStocke* Objet() const { return FObjet; }

 private:
  // Set by the thread's guard when it exits; also the thread's identity,
  // unique among live threads.
  std::shared_ptr<const std::atomic<bool>> FTermine;
  TObjetStocke* FObjet;
};

class TStockageParThread : public TStockageDonnees {
 public:
  explicit TStockageParThread(void* proprietaire = nullptr) : TStockageDonnees(proprietaire) {}
  // Frees every entry's object (LibererDonnees). A derived class whose
  // LibererDonnees is overridden must call Vider() from its own destructor.
  ~TStockageParThread() override;

  // The calling thread's object, created by CreerDonnees on its first call.
  TObjetStocke* GetDonnees() override;
  // Takes out the entries of ended threads and frees their objects.
  void Nettoyer() override;
  int NombreThreads() const;

 protected:
  virtual TObjetStocke* CreerDonnees() = 0;
  virtual void LibererDonnees(TObjetStocke* objet, bool estThreadCourant, bool threadTermine);
  virtual void LibererListeDonnees(const std::vector<TObjetStocke*>& objets);
  // Frees every entry (what the destructor does).
  void Vider();

 private:
  mutable std::mutex FVerrou;
  std::vector<TObjetDeThread> FObjetsParThread;
};

class TStockageInterfacesParThread : public TStockageParThread {
 public:
  using TStockageParThread::TStockageParThread;
  ~TStockageInterfacesParThread() override { Vider(); }

 protected:
  TObjetStocke* CreerDonnees() override { return new TListeInterfaces; }
};

}  // namespace kc
