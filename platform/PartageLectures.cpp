#include "platform/PartageLectures.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/Environnement.h"

namespace kc::platform {

namespace {

struct TEtatPartage {
  pthread_rwlock_t verrou;
  TEtatPartage() {
    pthread_rwlockattr_t attributs;
    pthread_rwlockattr_init(&attributs);
    // A main thread that woke up must not wait behind an endless stream of
    // readers.
    pthread_rwlockattr_setkind_np(&attributs, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&verrou, &attributs);
    pthread_rwlockattr_destroy(&attributs);
  }
  // Main-thread state: the lock is never freed (the process may still share
  // when static objects go).
  int activations = 0;
  std::thread::id filPrincipal;
  bool detenu = false;
  bool enPreparation = false;
  std::map<uint64_t, std::function<void()>> preparations;
  uint64_t prochainId = 1;
};

TEtatPartage& Etat() {
  static TEtatPartage* etat = new TEtatPartage();
  return *etat;
}

std::atomic<bool> gActif{false};
std::atomic<int> gAttentesActives{0};  // readers trying again before they sleep
thread_local int tLectures = 0;
thread_local bool tEcritureRefusee = false;

// How long a reader keeps trying before it sleeps on the lock.
constexpr std::chrono::microseconds kAttenteActive{150};

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// The main thread's holds are short (tens of microseconds): a reader that
// finds it holding tries again for a while before it sleeps, since being
// woken costs about as much as the hold. Two of the processors the process
// can use are left to the main thread and the rest of the machine: the
// readers beyond sleep at once.
bool EssayerEncore(pthread_rwlock_t* verrou) {
  static const int attentesActivesMax = std::max(0, static_cast<int>(ProcesseursUtilisables()) - 2);
  bool obtenu = false;
  if (gAttentesActives.fetch_add(1, std::memory_order_relaxed) < attentesActivesMax) {
    const auto limite = std::chrono::steady_clock::now() + kAttenteActive;
    do {
      for (int i = 0; i < 32; ++i) Pause();
      obtenu = pthread_rwlock_tryrdlock(verrou) == 0;
    } while (!obtenu && std::chrono::steady_clock::now() < limite);
  }
  gAttentesActives.fetch_sub(1, std::memory_order_relaxed);
  return obtenu;
}

bool SurFilPrincipal(const TEtatPartage& e) { return e.activations > 0 && std::this_thread::get_id() == e.filPrincipal; }

}  // namespace

void TPartageLectures::Activer() {
  TEtatPartage& e = Etat();
  if (e.activations++ > 0) return;
  e.filPrincipal = std::this_thread::get_id();
  pthread_rwlock_wrlock(&e.verrou);
  e.detenu = true;
  gActif = true;
}

void TPartageLectures::Desactiver() {
  TEtatPartage& e = Etat();
  if (e.activations == 0 || --e.activations > 0) return;
  gActif = false;
  if (e.detenu) pthread_rwlock_unlock(&e.verrou);
  e.detenu = false;
}

bool TPartageLectures::Actif() { return gActif.load(std::memory_order_relaxed); }

void TPartageLectures::Retenir() {
  if (!gActif.load(std::memory_order_relaxed)) return;
  TEtatPartage& e = Etat();
  if (!SurFilPrincipal(e) || e.detenu) return;
  pthread_rwlock_wrlock(&e.verrou);
  e.detenu = true;
}

bool TPartageLectures::DetenuIci() {
  if (!gActif.load(std::memory_order_relaxed)) return false;
  const TEtatPartage& e = Etat();
  return SurFilPrincipal(e) && e.detenu;
}

TPartageLectures::TCession::TCession() : FCedee(false) {
  if (!gActif.load(std::memory_order_relaxed)) return;
  TEtatPartage& e = Etat();
  if (!SurFilPrincipal(e) || !e.detenu || e.enPreparation) return;
  // A preparation that raises keeps the lock: readers must not see what it
  // left half done.
  e.enPreparation = true;
  try {
    for (auto& [id, preparer] : e.preparations) preparer();
  } catch (...) {
    e.enPreparation = false;
    throw;
  }
  e.enPreparation = false;
  e.detenu = false;
  pthread_rwlock_unlock(&e.verrou);
  FCedee = true;
}

TPartageLectures::TCession::~TCession() {
  if (FCedee) Retenir();
}

TPartageLectures::TLecture::TLecture() {
  if (tLectures++ > 0) return;
  pthread_rwlock_t* verrou = &Etat().verrou;
  if (pthread_rwlock_tryrdlock(verrou) == 0 || EssayerEncore(verrou)) return;
  if (pthread_rwlock_rdlock(verrou) != 0) {
    --tLectures;
    throw std::runtime_error("verrou des lectures partagées indisponible");
  }
}

TPartageLectures::TLecture::~TLecture() {
  if (--tLectures == 0) pthread_rwlock_unlock(&Etat().verrou);
}

bool TPartageLectures::EnLecture() { return tLectures > 0; }

void TPartageLectures::RefuserEcriture() {
  tEcritureRefusee = true;
  throw std::logic_error("écriture des données partagées refusée pendant une lecture partagée");
}

bool TPartageLectures::PrendreEcritureRefusee() { return std::exchange(tEcritureRefusee, false); }

uint64_t TPartageLectures::AjouterPreparation(std::function<void()> preparer) {
  TEtatPartage& e = Etat();
  const uint64_t id = e.prochainId++;
  e.preparations.emplace(id, std::move(preparer));
  return id;
}

void TPartageLectures::RetirerPreparation(uint64_t id) { Etat().preparations.erase(id); }

}  // namespace kc::platform
