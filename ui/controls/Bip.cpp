/*
 * Sounds the application's beep and keeps an atomic count of the calls.
 */
#include "ui/controls/Bip.h"

#include <QApplication>

#include <atomic>

namespace kc::ui {

namespace {
std::atomic<uint64_t> GNombreBips{0};
}  // namespace

void Bip() {
  ++GNombreBips;
  QApplication::beep();
}

uint64_t NombreBips() { return GNombreBips.load(); }

}  // namespace kc::ui
