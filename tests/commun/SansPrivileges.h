#pragma once
// Checks that depend on permission bits, run so that they check even when the
// tests run as root (root ignores the bits): the check runs in a child
// process that first gives up its privileges, as the user and group "nobody"
// (65534) when the test runs as root, as itself otherwise.

#include <functional>
#include <string>

namespace kc::essai {

// The identity the child takes when the test runs as root.
inline constexpr unsigned kUtilisateurSansPrivileges = 65534;

// Runs `verification` in a forked child without privileges and answers the
// text it returns (empty: the check passed; else what went wrong). A child
// that cannot give up root's privileges, dies or cannot report answers a text
// that says so: the caller's test fails, it never passes unchecked. Call it
// from a test that has started no thread.
std::string VerifierSansPrivileges(const std::function<std::string()>& verification);

// Gives every user the right to cross `dossier` (adds o+x, and o+r so that
// its names can be listed): the test's own folders, for the child above.
void OuvrirAuxAutres(const std::string& dossier);

}  // namespace kc::essai
