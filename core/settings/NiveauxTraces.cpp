/*
 * Reads a trace's level from the per-user settings, with 0 as the fallback.
 */
#include "core/settings/NiveauxTraces.h"

#include "core/settings/Registre.h"

namespace kc {

int32_t LireNiveauTrace(std::string_view nomTrace) {
  core::TRegistre registre;
  registre.Racine = kCleNiveauxTraces;
  return registre.LireEntierHKCU(nomTrace, 0);
}

}  // namespace kc
