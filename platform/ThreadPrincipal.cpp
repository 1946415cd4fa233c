#include "platform/ThreadPrincipal.h"

#include <pthread.h>
#include <sys/types.h>
#include <unistd.h>

namespace kc::platform {

namespace {

// On Linux the initial thread's id is the process id. Both are read once
// (the registries ask on every look-up) and read again in a forked child,
// where the forking thread is the only one and has new ids.
thread_local pid_t tThread = gettid();

pid_t& Processus() {
  static pid_t processus = getpid();
  return processus;
}

void ApresFork() {
  Processus() = getpid();
  tThread = gettid();
}

}  // namespace

bool EstThreadPrincipal() {
  static const int enregistre = pthread_atfork(nullptr, nullptr, ApresFork);
  (void)enregistre;
  return tThread == Processus();
}

}  // namespace kc::platform
