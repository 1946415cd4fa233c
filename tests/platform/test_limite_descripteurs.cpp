// The descriptor limit raised at start, and the connection bounds drawn from it.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "platform/LimiteDescripteurs.h"
#include "platform/ServeurHttp.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_limite_descripteurs {

using namespace kc::platform;

TEST(LimiteDescripteurs, SoftLimitRaisedToTheHardOne) {
  rlimit avant{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &avant), 0);
  ASSERT_GT(avant.rlim_max, 64u) << "hard descriptor limit too low to lower the soft one";
  // The soft limit lowered first, so that there is something to raise.
  rlimit bas = avant;
  bas.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &bas), 0);
  ASSERT_EQ(LimiteDescripteurs(), 64u);

  const uint64_t apres = RelacherLimiteDescripteurs();
  rlimit l{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &l), 0);
  EXPECT_EQ(apres, LimiteDescripteurs());
  if (l.rlim_max == RLIM_INFINITY)
    EXPECT_GT(apres, 64u);  // as far as the system lets a process go
  else
    EXPECT_EQ(l.rlim_cur, l.rlim_max);
  EXPECT_EQ(RelacherLimiteDescripteurs(), apres);  // once raised, nothing more to do
  ::setrlimit(RLIMIT_NOFILE, &avant);
}

TEST(LimiteDescripteurs, DefaultConnectionBounds) {
  struct Cas {
    uint64_t limite;
    size_t total, parAdresse;
  } cas[] = {
      {0, 8, 4},         {20, 10, 4},          {1024, 512, 128},
      {4096, 2048, 256}, {1u << 20, 16384, 256}, {UINT64_MAX, 16384, 256},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.limite);
    const TBornesConnexionsHttp b = BornesConnexionsParDefaut(c.limite);
    EXPECT_EQ(b.Total, c.total);
    EXPECT_EQ(b.ParAdresse, c.parAdresse);
    EXPECT_LT(b.Total, std::max<uint64_t>(c.limite, 17));  // below the limit
  }
}

}  // namespace essai_platform_limite_descripteurs
