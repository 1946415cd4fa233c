#pragma once
// The registrations of the client-server layer's units, in order: what is read
// from a stream (proxies of a peer) is recreated through them. Call after the
// core's (InitialiserUnitesCore). Can run again without registering twice.

namespace kc {

void InitialiserUnitesClientServeur();

}  // namespace kc
