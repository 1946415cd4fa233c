#pragma once
// The process environment as the program reads it: variables, the temporary
// folder, the per-user base folders and whether the process administers
// the machine.

#include <optional>
#include <string>
#include <string_view>

namespace kc::platform {

// The value of an environment variable; empty when it is unset.
std::string ValeurEnvironnement(const char* nom);

// The value of an environment variable, or nothing when it is unset (a set
// but empty variable answers an empty string).
std::optional<std::string> VariableEnvironnement(const char* nom);

// True when a graphical session is reachable ($DISPLAY or $WAYLAND_DISPLAY set
// and not empty).
bool SessionGraphique();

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

}  // namespace kc::platform
