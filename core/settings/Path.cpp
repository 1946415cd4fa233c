#include "core/settings/Path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/Casse.h"
#include "platform/Chemins.h"
#include "platform/Environnement.h"

namespace kc {
namespace {

bool EstPartage(std::string_view s) { return s.size() >= 2 && s[0] == '\\' && s[1] == '\\'; }

}  // namespace

std::string TPath::Make(std::string_view directory, std::string_view fileName, bool expand) {
  std::string r;
  if (directory.empty() || platform::ADesLettreLecteur(fileName) || EstPartage(fileName) || (!fileName.empty() && fileName[0] == '/')) {
    r = std::string(fileName);
  } else {
    r = std::string(directory);
    if (!platform::EstSeparateur(r.back())) r += '\\';
    r += fileName;
  }
  return expand ? Expand(r) : r;
}

std::string TPath::Expand(std::string_view path) {
  std::string linux = platform::CheminLinux(path);
  if (linux.empty() || linux[0] != '/') {
    char buf[4096];
    std::string cwd = ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
    linux = cwd + "/" + linux;
  }
  bool finSeparateur = linux.back() == '/';
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < linux.size()) {
    size_t j = linux.find('/', i);
    if (j == std::string::npos) j = linux.size();
    std::string p = linux.substr(i, j - i);
    if (p == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!p.empty() && p != ".") {
      parts.push_back(p);
    }
    i = j + 1;
  }
  std::string r;
  for (const auto& p : parts) r += "/" + p;
  if (r.empty()) return "/";
  if (finSeparateur) r += '/';
  return r;
}

std::string TPath::AjouterExtendedPrefix(std::string_view fileName) {
  if (fileName.size() <= 259 || fileName.substr(0, 4) == "\\\\?\\") return std::string(fileName);
  if (EstPartage(fileName)) return "\\\\?\\UNC\\" + std::string(fileName.substr(2));
  return "\\\\?\\" + std::string(fileName);
}

bool TPath::Exists(std::string_view path) {
  if (path.empty()) return false;
  struct stat st {};
  return ::stat(platform::CheminLinux(path).c_str(), &st) == 0;
}

std::string TPath::SubstituerVariablesDEnvironnement(std::string_view path) {
  std::string r;
  size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '%') {
      size_t j = path.find('%', i + 1);
      if (j != std::string_view::npos && j > i + 1) {
        std::string nom(path.substr(i + 1, j - i - 1));
        if (auto v = platform::VariableEnvironnement(nom.c_str())) {
          r += *v;
          i = j + 1;
          continue;
        }
      }
    }
    r += path[i++];
  }
  return r;
}

std::string DossierTemporaire() { return platform::DossierTemporaire(); }

std::string CheminProgramme(bool) {
  std::string exe = platform::CheminExecutable();
  std::string dossier = exe.substr(0, exe.rfind('/') + 1);
  if (dossier.empty()) dossier = "./";
  std::string maj = platform::MajusculesAscii(dossier);
  for (const char* fin : {"/WIN32/", "/WIN64/"}) {
    if (maj.size() >= 7 && maj.compare(maj.size() - 7, 7, fin) == 0) {
      std::string reste = dossier.substr(0, dossier.size() - 7);
      return reste.substr(0, reste.rfind('/') + 1);
    }
  }
  return dossier;
}

std::string NomExecutable() {
  std::string exe = platform::CheminExecutable();
  return exe.substr(exe.rfind('/') + 1);
}

}  // namespace kc
