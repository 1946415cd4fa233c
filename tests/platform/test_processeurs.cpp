#include <gtest/gtest.h>
#include <sched.h>

#include <cstdint>
#include <string>

#include "platform/Environnement.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_processeurs {

using namespace kc::platform;

// A cap of processor time becomes processors, rounded up, never beyond what
// the machine gives nor below one.
TEST(Processeurs, CapOfProcessorTimeAsProcessors) {
  struct {
    int64_t quota, periode;
    unsigned plafond, attendu;
  } const cas[] = {
      {-1, 100000, 8, 8},       // no cap
      {200000, 100000, 8, 2},   // two processors' time
      {150000, 100000, 8, 2},   // one and a half: both kept busy in turn
      {50000, 100000, 8, 1},    // half of one
      {1600000, 100000, 8, 8},  // more than the machine has
      {100000, 0, 8, 8},        // no period: no cap
      {1, 100000, 1, 1},
  };
  for (const auto& c : cas)
    EXPECT_EQ(ProcesseursSelonQuota(c.quota, c.periode, c.plafond), c.attendu) << c.quota << " / " << c.periode;
}

TEST(Processeurs, CgroupV2CpuMax) {
  struct {
    const char* contenu;
    unsigned attendu;
  } const cas[] = {
      {"max 100000\n", 16}, {"200000 100000\n", 2}, {"250000 100000", 3}, {"", 16},
      {"illisible", 16},    {"200000 abc\n", 16},    {"-5 100000\n", 16},  {"100000 0\n", 16},
  };
  for (const auto& c : cas) EXPECT_EQ(ProcesseursSelonCpuMax(c.contenu, 16), c.attendu) << "\"" << c.contenu << "\"";
}

// Never more than the processors the process may run on.
TEST(Processeurs, AtMostTheAffinityMask) {
  cpu_set_t ensemble;
  CPU_ZERO(&ensemble);
  ASSERT_EQ(sched_getaffinity(0, sizeof ensemble, &ensemble), 0);
  const unsigned n = ProcesseursUtilisables();
  EXPECT_GE(n, 1u);
  EXPECT_LE(n, static_cast<unsigned>(CPU_COUNT(&ensemble)));
}

}  // namespace essai_platform_processeurs
