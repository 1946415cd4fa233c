#include <gtest/gtest.h>

#include <cstdint>

#include "platform/DisqueDistant.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_disque_distant {

using namespace kc::platform;

TEST(DisqueDistant, TypesDeSystemesDeFichiers) {
  struct TCas {
    const char* Nom;
    uint64_t Type;
    bool Distant;
  } cas[] = {
      {"nfs", 0x6969, true},         {"cifs", 0xFF534D42, true}, {"smb2", 0xFE534D42, true},
      {"fuse", 0x65735546, true},    {"9p", 0x01021997, true},   {"ceph", 0x00C36400, true},
      {"ext4", 0xEF53, false},       {"tmpfs", 0x01021994, false}, {"xfs", 0x58465342, false},
      {"btrfs", 0x9123683E, false},  {"overlay", 0x794C7630, false},
  };
  for (const TCas& c : cas) EXPECT_EQ(TypeSystemeFichiersDistant(c.Type), c.Distant) << c.Nom;
}

TEST(DisqueDistant, FichierAbsentNEstPasDistant) {
  EXPECT_FALSE(SurDisqueDistant(kc::essai::DossierEssais() + "absent/fichier"));
  // /proc is a local pseudo file system without a block device.
  EXPECT_FALSE(SurDisqueDistant("/proc/self/status"));
}

}  // namespace essai_platform_disque_distant
