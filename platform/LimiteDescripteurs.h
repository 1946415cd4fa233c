#pragma once
// The process's limit of open descriptors (RLIMIT_NOFILE).

#include <cstdint>

namespace kc::platform {

// The soft limit in force (UINT64_MAX when unlimited).
uint64_t LimiteDescripteurs();

// Raises the soft limit to the hard one; an unlimited hard limit counts as
// the system's most a process may open (fs/nr_open). Answers the soft limit
// in force afterwards (unchanged when the system refuses).
uint64_t RelacherLimiteDescripteurs();

}  // namespace kc::platform
