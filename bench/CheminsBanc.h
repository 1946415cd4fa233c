#pragma once
// The folders of this checkout and of its build, for the benchmarks that
// start the programs of this build (scripts/serveur-demo, ServiceWeb, the
// data server). Defined in a unit written at configuration, so that only
// that unit depends on the folders.

namespace kc::essais {

const char* DossierSources();
const char* DossierConstruction();

}  // namespace kc::essais
