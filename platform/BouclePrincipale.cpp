#include "platform/BouclePrincipale.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>

#include <atomic>
#include <csignal>
#include <map>
#include <optional>

#include "platform/PartageLectures.h"

namespace kc::platform {

namespace asio = boost::asio;
using Horloge = std::chrono::steady_clock;

struct TBouclePrincipale::TEtat {
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> garde{io.get_executor()};
  std::atomic<int64_t> enAttente{0};
  struct TMinuterie {
    Horloge::time_point echeance;
    Horloge::duration periode;
    std::function<void()> action;
    bool repeter;
  };
  std::map<uint64_t, TMinuterie> minuteries;
  uint64_t prochainId = 1;
  std::optional<asio::signal_set> signaux;
  Horloge::duration decalage{0};
  // The wait shared with another loop (DefinirAttente); read by Poster on
  // any thread.
  std::atomic<IAttenteBoucle*> attente{nullptr};

  Horloge::time_point Maintenant() const { return Horloge::now() + decalage; }

  // The timer due first, or none.
  std::map<uint64_t, TMinuterie>::iterator Prochaine() {
    auto meilleure = minuteries.end();
    for (auto it = minuteries.begin(); it != minuteries.end(); ++it)
      if (meilleure == minuteries.end() || it->second.echeance < meilleure->second.echeance) meilleure = it;
    return meilleure;
  }
};

TBouclePrincipale& TBouclePrincipale::Instance() {
  static TBouclePrincipale boucle;
  return boucle;
}

TBouclePrincipale::TBouclePrincipale() : F(std::make_unique<TEtat>()) {}

TBouclePrincipale::~TBouclePrincipale() = default;

asio::io_context& TBouclePrincipale::Contexte() { return F->io; }

void TBouclePrincipale::ApresFork() { F->io.notify_fork(asio::execution_context::fork_child); }

void TBouclePrincipale::Poster(std::function<void()> travail) {
  ++F->enAttente;
  asio::post(F->io, [this, travail = std::move(travail)] {
    TPartageLectures::Retenir();
    --F->enAttente;
    travail();
  });
  // A post from another thread wakes no wait of the io_context that nobody
  // runs: the shared wait is told.
  if (IAttenteBoucle* attente = F->attente.load(std::memory_order_acquire)) attente->Reveiller();
}

void TBouclePrincipale::DemanderFin() {
  Poster([this] {
    if (SurQuitter) SurQuitter();
    FTermine = true;
  });
}

bool TBouclePrincipale::FileVide() const {
  if (F->enAttente.load() > 0) return false;
  auto it = F->Prochaine();
  return it == F->minuteries.end() || it->second.echeance > F->Maintenant();
}

bool TBouclePrincipale::TraiterUnMessage() {
  if (TraiterMessageDeLaBoucle()) return true;
  IAttenteBoucle* attente = F->attente.load(std::memory_order_relaxed);
  return attente && attente->TraiterEvenements();
}

bool TBouclePrincipale::TraiterMessageDeLaBoucle() {
  if (F->io.poll_one()) return true;
  auto it = F->Prochaine();
  if (it == F->minuteries.end() || it->second.echeance > F->Maintenant()) return false;
  std::function<void()> action = it->second.action;  // the action may remove its timer
  if (it->second.repeter)
    it->second.echeance = F->Maintenant() + it->second.periode;
  else
    F->minuteries.erase(it);
  // A timer that falls due while a send has the data given up (its wait
  // runs the loop) takes it back like any other message.
  TPartageLectures::Retenir();
  action();
  return true;
}

void TBouclePrincipale::AttendreMessage() {
  // Readers share the main thread's data while it blocks, never while it
  // runs a message (the handler run takes it back first).
  const TPartageLectures::TCession cession;
  for (;;) {
    auto it = F->Prochaine();
    size_t executes = 0;
    if (IAttenteBoucle* attente = F->attente.load(std::memory_order_relaxed)) {
      // What the main thread queued itself (an operation completed at once)
      // wakes nothing: it runs first. The shared wait knows the timers.
      executes = F->io.poll_one();
      if (executes == 0) executes = attente->Attendre();
    } else if (it == F->minuteries.end())
      executes = F->io.run_one();
    else if (it->second.echeance > F->Maintenant())
      executes = F->io.run_one_until(it->second.echeance - F->decalage);
    // What ran without taking the data back touched none of it (a socket
    // readiness that completed no operation, such as the writable edge each
    // acknowledgement of the data server brings; bytes received and kept
    // until their frame is whole): the wait goes on, the readers undisturbed.
    if (executes == 0 || !cession.Cedee()) return;
  }
}

void TBouclePrincipale::DefinirAttente(IAttenteBoucle* attente) {
  F->attente.store(attente, std::memory_order_release);
}

bool TBouclePrincipale::TravailPoste() const { return F->enAttente.load() > 0; }

std::optional<std::chrono::steady_clock::duration> TBouclePrincipale::AvantProchaineMinuterie() const {
  auto it = F->Prochaine();
  if (it == F->minuteries.end()) return std::nullopt;
  return it->second.echeance - F->Maintenant();
}

void TBouclePrincipale::TraiterMessage() {
  if (TraiterUnMessage()) return;
  bool fini = true;
  if (SurInactivite) fini = SurInactivite();
  if (fini) AttendreMessage();
}

uint64_t TBouclePrincipale::AjouterMinuterie(std::chrono::milliseconds periode, std::function<void()> action,
                                             bool repeter) {
  uint64_t id = F->prochainId++;
  F->minuteries[id] = {F->Maintenant() + periode, periode, std::move(action), repeter};
  return id;
}

void TBouclePrincipale::SupprimerMinuterie(uint64_t id) { F->minuteries.erase(id); }

std::chrono::steady_clock::time_point TBouclePrincipale::Maintenant() const { return F->Maintenant(); }

std::chrono::milliseconds TBouclePrincipale::Decalage() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(F->decalage);
}

void TBouclePrincipale::AvancerHorloge(std::chrono::milliseconds duree) {
  if (duree.count() > 0) F->decalage += duree;
}

void TBouclePrincipale::ArreterSurSignaux(bool actif) {
  if (!actif) {
    if (F->signaux) {
      boost::system::error_code ec;
      F->signaux->clear(ec);  // back to the default dispositions
      F->signaux.reset();
    }
    return;
  }
  if (F->signaux) return;
  F->signaux.emplace(F->io, SIGTERM, SIGINT);
  // Each signal is a message: it posts the quit request, and waits again.
  struct Attente {
    TBouclePrincipale* boucle;
    void operator()(const boost::system::error_code& ec, int signal) const {
      TPartageLectures::Retenir();
      if (ec || !boucle->F->signaux) return;
      if (boucle->SurSignalArret) boucle->SurSignalArret(signal);
      boucle->DemanderFin();
      boucle->F->signaux->async_wait(*this);
    }
  };
  F->signaux->async_wait(Attente{this});
}

}  // namespace kc::platform
