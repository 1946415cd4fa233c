#pragma once
// The process environment as the program reads it: variables, the temporary
// folder, the per-user base folders and whether the process administers
// the machine.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kc::platform {

// The value of an environment variable; empty when it is unset.
std::string ValeurEnvironnement(const char* nom);

// The value of an environment variable, or nothing when it is unset (a set
// but empty variable answers an empty string).
std::optional<std::string> VariableEnvironnement(const char* nom);

// True when a graphical session is named ($DISPLAY or $WAYLAND_DISPLAY set
// and not empty); whether it answers is the windows' layer's to probe.
bool SessionGraphique();
// The same from the two values.
bool SessionGraphique(std::string_view display, std::string_view waylandDisplay);

// $TMPDIR when set and not empty, else /tmp; always with a final "/".
std::string DossierTemporaire();

// A per-user base folder: $variable when it holds an absolute path (an XDG
// variable), else $HOME followed by sousDossierHome. Without either, raises
// EErreurChemin naming both: a per-user folder never falls back to a folder
// that other users can write.
std::string DossierUtilisateur(const char* variable, std::string_view sousDossierHome);

// True for root, or when the process belongs to the administration group of
// the local channels (machine settings "CanalLocal", "GroupeAdministration"):
// its effective or a supplementary group.
bool EstAdministrateur();

// The processors this process can keep busy at once: those of its affinity
// mask, fewer when its control group, or one above it, caps its processor
// time (cgroup v2 "cpu.max", v1 "cpu.cfs_quota_us" over "cpu.cfs_period_us"),
// as a container's limit does; at least 1. Read once.
unsigned ProcesseursUtilisables();

// The processors a cap of quota microseconds per periode allows: the quota
// over the period rounded up, at most plafond; plafond without a cap (quota
// negative, periode not positive).
unsigned ProcesseursSelonQuota(int64_t quota, int64_t periode, unsigned plafond);

// The same from the text of a cgroup v2 "cpu.max" ("max 100000", "200000
// 100000"); plafond when it holds no cap or cannot be read.
unsigned ProcesseursSelonCpuMax(std::string_view contenu, unsigned plafond);

}  // namespace kc::platform
