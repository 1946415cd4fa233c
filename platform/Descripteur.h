#pragma once
// TDescripteur: owns one file descriptor and closes it once.

#include <unistd.h>

#include <utility>

namespace kc::platform {

class TDescripteur {
 public:
  TDescripteur() = default;
  explicit TDescripteur(int fd) : FFd(fd) {}
  ~TDescripteur() { Fermer(); }
  TDescripteur(TDescripteur&& o) noexcept : FFd(std::exchange(o.FFd, -1)) {}
  TDescripteur& operator=(TDescripteur&& o) noexcept {
    if (this != &o) {
      Fermer();
      FFd = std::exchange(o.FFd, -1);
    }
    return *this;
  }
  TDescripteur(const TDescripteur&) = delete;
  TDescripteur& operator=(const TDescripteur&) = delete;

  int Get() const { return FFd; }
  explicit operator bool() const { return FFd >= 0; }
  // Closes now; answers close's result (0 when nothing was open).
  int Fermer() { return FFd >= 0 ? ::close(std::exchange(FFd, -1)) : 0; }

 private:
  int FFd = -1;
};

}  // namespace kc::platform
