#include "platform/DisqueDistant.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <fstream>

namespace kc::platform {

bool TypeSystemeFichiersDistant(uint64_t typeFs) {
  switch (typeFs) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x5346414F:  // AFS
    case 0x6B414653:  // kAFS
    case 0x00C36400:  // Ceph
    case 0x01021997:  // 9P (v9fs)
    case 0x65735546:  // FUSE
    case 0x564C:      // NCP
    case 0x47504653:  // GPFS
    case 0x0BD00BD0:  // Lustre
    case 0x73757245:  // Coda
    case 0x2BAD1DEA:  // wslfs / drvfs
      return true;
    default:
      return false;
  }
}

namespace {

bool LireUn(const std::string& fichier) {
  std::ifstream f(fichier);
  char c = 0;
  return f && f.get(c) && c == '1';
}

// The kernel's removable flag of the block device holding the file: the
// device's own, or its parent's for a partition.
bool PeripheriqueAmovible(dev_t dev) {
  const std::string base =
      "/sys/dev/block/" + std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
  return LireUn(base + "/removable") || LireUn(base + "/../removable");
}

}  // namespace

bool SurDisqueDistant(const std::string& chemin) {
  struct statfs fs {};
  if (::statfs(chemin.c_str(), &fs) != 0) return false;
  if (TypeSystemeFichiersDistant(static_cast<uint64_t>(static_cast<uint32_t>(fs.f_type)))) return true;
  struct stat st {};
  if (::stat(chemin.c_str(), &st) != 0) return false;
  return PeripheriqueAmovible(st.st_dev);
}

bool ProgrammeSurDisqueDistant() { return SurDisqueDistant("/proc/self/exe"); }

}  // namespace kc::platform
