#pragma once
// The translation-change block of a base.

#include "model/ParametresModificationTraduction_blocs.h"

namespace kc {

class TParametresModificationTraduction : public _TParametresModificationTraduction {
 public:
  using _TParametresModificationTraduction::_TParametresModificationTraduction;
};

}  // namespace kc
