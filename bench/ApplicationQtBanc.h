#pragma once
// The QApplication of the benchmark programs that draw with Qt, on the
// offscreen platform: made by the first measure that needs it, released
// after the ratios (LibererApplicationQt, the last argument of
// KC_BENCHMARK_RATIOS) so that Qt ends before the program's statics.

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <string>

namespace kc::bench {

inline std::unique_ptr<QApplication>& ApplicationQt() {
  static std::unique_ptr<QApplication> a;
  return a;
}
// nom: the program's name, its argv[0].
inline void CreerApplicationQt(const char* nom) {
  if (QApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static std::string nomProgramme = nom;
  static char* argv[] = {nomProgramme.data(), nullptr};
  ApplicationQt() = std::make_unique<QApplication>(argc, argv);
}
inline void LibererApplicationQt() { ApplicationQt().reset(); }

}  // namespace kc::bench
