/*
 * Turns stored names into Linux paths and keeps names from outside below a chosen root: such a
 * name is split and resolved part by part first, then appended to the converted root.
 */
#include "platform/Chemins.h"

#include <unistd.h>

#include <vector>

namespace kc::platform {

std::string CheminLinux(std::string_view stocke) {
  std::string r;
  r.reserve(stocke.size());
  for (char c : stocke) {
    if (EstSeparateur(c)) {
      // Tested on the output, not the input, so mixed runs collapse too: "a\/b" gives "a/b".
      if (r.empty() || r.back() != '/') r += '/';
    } else {
      r += c;
    }
  }
  return r;
}

std::string JoindreSousRacine(std::string_view racine, std::string_view nom) {
  auto refuser = [&](const char* pourquoi) -> void {
    throw EErreurChemin("Path '" + std::string(nom) + "' refused: " + pourquoi);
  };
  if (nom.empty()) refuser("empty name");
  if (nom.find('\0') != std::string_view::npos) refuser("NUL character");
  if (EstSeparateur(nom.front())) refuser("absolute path");
  if (ADesLettreLecteur(nom)) refuser("drive letter");
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= nom.size()) {
    size_t j = i;
    while (j < nom.size() && !EstSeparateur(nom[j])) ++j;
    std::string_view part = nom.substr(i, j - i);
    if (part == "..") {
      // Checked at each step, so "a/../../b" is refused although its last part goes down again.
      if (parts.empty()) refuser("'..' leaves its root");
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    i = j + 1;
  }
  std::string r = CheminLinux(racine);
  for (const auto& p : parts) {
    if (!r.empty() && r.back() != '/') r += '/';
    r += p;
  }
  return r;
}

bool EstNomSimple(std::string_view nom) {
  if (nom.empty() || nom == "." || nom == "..") return false;
  for (char c : nom)
    if (EstSeparateur(c) || c == '\0') return false;
  if (ADesLettreLecteur(nom)) return false;
  return true;
}

std::string CheminExecutable() {
  std::string buf(4096, '\0');
  // readlink writes no terminator and answers the length, hence the resize below.
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  buf.resize(static_cast<size_t>(n));
  return buf;
}

}  // namespace kc::platform
