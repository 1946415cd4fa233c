#pragma once
// A hook that counts the writes of a table, for the operations that write
// a record only when a value changes.

#include <memory>

#include "core/xi/Xi.h"

namespace kc::essai_services {

class TCompteurEcritures : public THookXi {
 public:
  using THookXi::THookXi;
  void ApresModification(uint32_t) override { ++Modifications; }
  std::unique_ptr<TEtatHookXi> SauverEtat() override { return nullptr; }
  void AnnulerEtat(TEtatHookXi*) override {}
  void ValiderEtat(TEtatHookXi*) override {}
  int Modifications = 0;
};

}  // namespace kc::essai_services
