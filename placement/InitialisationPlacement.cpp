#include "placement/InitialisationPlacement.h"

#include "placement/ResultatsBase.h"

namespace kc {

void InitialiserUnitesPlacement() {
  DeclarerResultatsBase();
  DeclarerResultatsBaseKC();
}

}  // namespace kc
