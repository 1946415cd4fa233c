#pragma once
// The system beep of a refused key, through one function that counts its
// calls, so that a test can see that a key was refused audibly.

#include <cstdint>

namespace kc::ui {

// Rings the system bell (the application's beep) and counts it.
void Bip();
// How many times Bip rang since the program started.
uint64_t NombreBips();

}  // namespace kc::ui
