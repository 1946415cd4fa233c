#pragma once
// Whether a file lies on a remote or removable medium: a network file system
// (NFS, SMB/CIFS, AFS, Ceph, 9P...), a FUSE mount (sshfs, rclone and the like
// may reach the network), or a block device the kernel marks removable.

#include <cstdint>
#include <string>

namespace kc::platform {

// True for the file-system magic numbers (statfs f_type) counted as remote.
bool TypeSystemeFichiersDistant(uint64_t typeFs);

// True when the file `chemin` lies on a remote file system or a removable
// device; false when it cannot be examined.
bool SurDisqueDistant(const std::string& chemin);

// The program's own file (/proc/self/exe).
bool ProgrammeSurDisqueDistant();

}  // namespace kc::platform
