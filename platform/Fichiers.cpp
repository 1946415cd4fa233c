#include "platform/Fichiers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>

namespace kc::platform {
namespace {

std::mutex gCrochetMutex;
std::function<void(const std::string&)> gCrochet;

[[noreturn]] void Echec(const std::string& quoi, const std::string& chemin, int err) {
  throw EErreurFichier(quoi + " '" + chemin + "': " + std::strerror(err));
}

std::string Dossier(const std::string& chemin) {
  auto p = chemin.rfind('/');
  if (p == std::string::npos) return ".";
  if (p == 0) return "/";
  return chemin.substr(0, p);
}

std::string NomTemporaire(const std::string& chemin) {
  static std::atomic<unsigned> compteur{0};
  std::random_device rd;
  return chemin + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(compteur++) + "_" +
         std::to_string(rd() % 1000000);
}

}  // namespace

void DefinirCrochetAvantRenommage(std::function<void(const std::string&)> crochet) {
  std::lock_guard lock(gCrochetMutex);
  gCrochet = std::move(crochet);
}

void EcrireFichierAtomique(const std::string& chemin, std::string_view octets, unsigned mode) {
  const std::string tmp = NomTemporaire(chemin);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) Echec("Cannot create", tmp, errno);
  auto abandonner = [&](const std::string& quoi, int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    Echec(quoi, chemin, err);
  };
  size_t fait = 0;
  while (fait < octets.size()) {
    ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandonner("Cannot write", errno);
    }
    fait += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) abandonner("Cannot sync", errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    Echec("Cannot close", chemin, err);
  }
  std::function<void(const std::string&)> crochet;
  {
    std::lock_guard lock(gCrochetMutex);
    crochet = gCrochet;
  }
  if (crochet) {
    try {
      crochet(tmp);
    } catch (...) {
      ::unlink(tmp.c_str());
      throw;
    }
  }
  if (::rename(tmp.c_str(), chemin.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    Echec("Cannot replace", chemin, err);
  }
  int dfd = ::open(Dossier(chemin).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

bool LireFichierSiExiste(const std::string& chemin, std::string& octets) {
  octets.clear();
  int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    Echec("Cannot open", chemin, errno);
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      Echec("Cannot read", chemin, err);
    }
    if (n == 0) break;
    octets.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

std::string LireFichier(const std::string& chemin) {
  std::string octets;
  if (!LireFichierSiExiste(chemin, octets)) Echec("Cannot open", chemin, ENOENT);
  return octets;
}

}  // namespace kc::platform
