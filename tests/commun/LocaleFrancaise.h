#pragma once
// Sets the process's C locale to fr_FR.UTF-8 for a scope (decimal separator
// ","), as a library or a graphical layer may do, then puts the previous one
// back. A test that uses it asserts Active(): without the locale (scripts/setup
// generates it) it fails instead of checking nothing.

#include <clocale>
#include <cstdio>
#include <string>

namespace kc::essai {

class TLocaleFrancaise {
 public:
  TLocaleFrancaise() {
    const char* a = std::setlocale(LC_ALL, nullptr);
    FAncienne = a ? a : "C";
    FActive = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
    if (FActive) {
      // The C library follows it: printf writes "1,5".
      char buf[16];
      std::snprintf(buf, sizeof buf, "%.1f", 1.5);
      FActive = std::string(buf) == "1,5";
    }
  }
  ~TLocaleFrancaise() { std::setlocale(LC_ALL, FAncienne.c_str()); }
  TLocaleFrancaise(const TLocaleFrancaise&) = delete;
  TLocaleFrancaise& operator=(const TLocaleFrancaise&) = delete;

  bool Active() const { return FActive; }
  static constexpr const char* kAbsente = "the locale fr_FR.UTF-8 cannot be set (scripts/setup generates it)";

 private:
  std::string FAncienne;
  bool FActive = false;
};

}  // namespace kc::essai
