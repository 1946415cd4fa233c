#pragma once
// Registers the classes and value types of the in-memory base; called once the
// core's are (InitialiserUnitesCore). Can run again without registering twice.

namespace kc {

void InitialiserUnitesModel();

}  // namespace kc
