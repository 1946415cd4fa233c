#pragma once

// Whether an operation was called from another process. The serving side of
// a remote call marks the operation, by its interface and its name, for the
// length of the call; only that operation's first entry is told it is called
// from outside, the operations it calls (inside calls, among them another
// interface's operation of the same name) are not. One call at a time per
// thread: the mark is thread-local.

#include <string>
#include <string_view>

#include "core/base/Guid.h"

namespace kc {

// Marks the operation `operation` (its name as the interface declares it) of
// the interface `interface` as called from outside for the guard's life. A
// null interface marks the operation of that name whatever its interface (a
// caller that reaches a service directly, without its proxy). Nests: the
// previous mark comes back at the end.
class TGardeAppelExterieur {
 public:
  TGardeAppelExterieur(const TGUID& interface, std::string_view operation);
  explicit TGardeAppelExterieur(std::string_view operation) : TGardeAppelExterieur(TGUID{}, operation) {}
  ~TGardeAppelExterieur();
  TGardeAppelExterieur(const TGardeAppelExterieur&) = delete;
  TGardeAppelExterieur& operator=(const TGardeAppelExterieur&) = delete;

 private:
  TGUID FInterfacePrecedente;
  std::string FOperationPrecedente;
  bool FActifPrecedent;
};

// An inside call made while the caller's own mark may still be unused (an
// operation that asks nothing calling another service's operation of the
// same name): no operation is marked for the guard's life.
class TGardeAppelInterieur : public TGardeAppelExterieur {
 public:
  TGardeAppelInterieur() : TGardeAppelExterieur(std::string_view()) {}
};

// True at the first entry of the operation `operation` of `interface` while
// it is marked; the mark is then used up, so the operations it calls, and a
// second ask, get false. Ask once at the operation's entry and keep the
// answer. The services ask through TServiceInvocable::AppelExterieur, which
// gives their own interface.
bool AppelExterieur(const TGUID& interface, std::string_view operation);

}  // namespace kc
