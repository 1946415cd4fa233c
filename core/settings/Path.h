#pragma once
// TPath and the folder routines. Paths here are stored forms ("\" between
// parts; folders that come from Linux may hold "/"): they reach the file
// system through platform::CheminLinux only. Names that come from outside are
// joined with platform::JoindreSousRacine instead of TPath::Make.

#include <string>
#include <string_view>

namespace kc {

class TPath {
 public:
  // An empty directory gives the file name; a file name with a drive ("X:"),
  // a share prefix ("\\server\share") or a Linux root ("/") is returned
  // unchanged; otherwise the directory with one trailing separator, then the
  // file name. With expand, the result is made absolute (current folder) and
  // its "." and ".." parts resolved, in Linux form.
  static std::string Make(std::string_view directory, std::string_view fileName, bool expand = false);
  // Names of more than 259 characters get the long-path prefix "\\?\" (or
  // "\\?\UNC\" for a share name); others, and names already prefixed, are
  // returned unchanged.
  static std::string AjouterExtendedPrefix(std::string_view fileName);
  // A file or folder of that name exists.
  static bool Exists(std::string_view path);
  // Replaces each %NAME% by the environment variable's value (a name that is
  // not set stays as written).
  static std::string SubstituerVariablesDEnvironnement(std::string_view path);
  // The absolute Linux form of a path, "." and ".." resolved.
  static std::string Expand(std::string_view path);
};

// The temporary folder ($TMPDIR, else /tmp), with a trailing separator.
std::string DossierTemporaire();
// The folder of the executable, with a trailing separator; a folder ending in
// "Win32" or "Win64" (any case) is cut to its parent folder. The module and
// the executable are the same file here.
std::string CheminProgramme(bool moduleprincipal = true);
// The file name of the executable (no folder).
std::string NomExecutable();

}  // namespace kc
