#pragma once
// The properties block of a base. The date of the last modification and the
// identity card are kept by the network base, which reads and writes them
// through their getters and setters; the block writes them only in its
// rollback copy.

#include "model/ParametresProprietes_blocs.h"

namespace kc {

class TParametresProprietes : public _TParametresProprietes {
 public:
  using _TParametresProprietes::_TParametresProprietes;
};

}  // namespace kc
