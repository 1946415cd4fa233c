#pragma once
// The path policy of the program.
//
// Paths kept and built by the program follow the stored forms, with "\" as
// separator (folders obtained from Linux may still hold "/"; both are
// separators). CheminLinux is the one conversion to a Linux path, applied at
// the file-system boundary. Names that come from outside (the command line,
// peers, files) are joined under a root with JoindreSousRacine, which refuses
// anything that would leave that root.

#include <stdexcept>
#include <string>
#include <string_view>

namespace kc::platform {

// A name refused by the path policy; the message names it.
class EErreurChemin : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True for "\" and "/".
constexpr bool EstSeparateur(char c) { return c == '\\' || c == '/'; }

// True for a name that starts with a drive letter and a colon ("C:", "c:\\x").
constexpr bool ADesLettreLecteur(std::string_view s) {
  return s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// The Linux path of a stored path: every "\" becomes "/" and runs of
// separators become one (a leading "//" of a share name included).
std::string CheminLinux(std::string_view stocke);

// The real absolute path of the running executable (/proc/self/exe, never
// argv[0]); empty when it cannot be read.
std::string CheminExecutable();

// Joins a name that comes from outside under a root (a Linux folder or a
// stored path). Refused with EErreurChemin: an empty name, an absolute name
// (starting with a separator), a drive letter ("X:"), a NUL character, and a
// ".." that would climb above the root. "." parts are dropped, ".." inside
// the name goes back one part. The result is a Linux path.
std::string JoindreSousRacine(std::string_view racine, std::string_view nom);

// True for a name that can be one folder or file name under a root: not
// empty, not "." or "..", without separator, drive colon or NUL.
bool EstNomSimple(std::string_view nom);

}  // namespace kc::platform
