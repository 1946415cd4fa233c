#pragma once
// The mark the update service leaves in the environment of a program it
// restarts after an installation ("RelanceParSvcMaj" not empty): such a
// server logs in with its stored credentials. Any local user can set an
// environment variable, so the mark is honoured only when the process runs
// as root or as the services' account; otherwise it is forgotten and the
// system journal says so.

#include <string>
#include <string_view>

namespace kc {

inline constexpr const char* kVariableRelanceParSvcMaj = "RelanceParSvcMaj";
// The mark is present (not empty).
bool EstRelanceParSvcMaj();
// Removes the mark from the environment.
void OublierRelanceParSvcMaj();
// The effective user is root or the services' account
// (TServiceControlManager::CompteService).
bool TourneSousCompteDeService();
// True when the mark is present and honoured; the mark is forgotten in any
// case, and a mark refused writes a warning under the source's name in the
// system journal.
bool PrendreRelanceParSvcMaj(std::string_view source);

}  // namespace kc
