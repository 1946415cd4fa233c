#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/ThreadPrincipal.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_thread_principal {

using namespace kc::platform;

namespace {

// Forks; the child answers whether its only thread is the main thread.
bool EnfantEstPrincipal() {
  pid_t pid = fork();
  if (pid == 0) _exit(EstThreadPrincipal() ? 0 : 1);
  int statut = -1;
  if (pid < 0 || waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut)) ADD_FAILURE() << "fork";
  return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

}  // namespace

TEST(ThreadPrincipal, OnlyTheInitialThreadAndAForkedChildsThread) {
  EXPECT_TRUE(EstThreadPrincipal());
  bool autre = true, enfantDeLAutre = false;
  std::thread t([&] {
    autre = EstThreadPrincipal();
    enfantDeLAutre = EnfantEstPrincipal();  // forked from a second thread: the child's one thread
    autre = autre || EstThreadPrincipal();
  });
  t.join();
  EXPECT_FALSE(autre);
  EXPECT_TRUE(enfantDeLAutre);
  EXPECT_TRUE(EnfantEstPrincipal());
  EXPECT_TRUE(EstThreadPrincipal());
}

}  // namespace essai_platform_thread_principal
