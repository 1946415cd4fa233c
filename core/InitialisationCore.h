#pragma once
// The initialisation of the object model's units: registers in the
// meta-information registry, in order, the serialisation interfaces and the
// serialisable exception and result classes of the core, so that they can be
// read from a stream before any object of them was written. Called by the
// program's initialisation (and by the tests and fuzz targets that read
// objects). Running it again registers nothing twice.

namespace kc {

void InitialiserUnitesCore();

}  // namespace kc
