#pragma once
// The marking block of a base.

#include "model/ParametresNotation_blocs.h"

namespace kc {

class TParametresNotation : public _TParametresNotation {
 public:
  using _TParametresNotation::_TParametresNotation;
  // The declared defaults, the scale of the country and the resits' hint.
  void InitialiserValeurs() override;
  // 20 in France, 30 in every other country of distribution.
  static int32_t GetBaremeParDefaut();
};

}  // namespace kc
