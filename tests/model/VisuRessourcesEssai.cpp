// The fixtures' tables are built and destroyed here, once, rather than in
// every test unit that uses them.

#include "tests/model/VisuRessourcesEssai.h"

namespace essai {

TVisuRessources::TVisuRessources() = default;
TVisuRessources::~TVisuRessources() = default;

TVisuEleves::TVisuEleves() = default;
TVisuEleves::~TVisuEleves() = default;

}  // namespace essai
