#pragma once
// The registrations of the placement library's units, in order: the refusals
// of the business operations and the array-operation result, so that one read
// from a stream is re-created by its class name. Call after the core's
// (InitialiserUnitesCore). Can run again without registering twice.

namespace kc {

void InitialiserUnitesPlacement();

}  // namespace kc
