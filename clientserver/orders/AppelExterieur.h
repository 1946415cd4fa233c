#pragma once

// Whether an operation was called from another process. The serving side of
// a remote call marks the named operation for the length of the call; only
// that operation's first entry is told it is called from outside, the
// operations it calls (inside calls) are not. One call at a time per thread:
// the mark is thread-local.

#include <string>
#include <string_view>

namespace kc {

// Marks `operation` (its name as the interface declares it) as called from
// outside for the guard's life. Nests: the previous mark comes back at the
// end.
class TGardeAppelExterieur {
 public:
  explicit TGardeAppelExterieur(std::string_view operation);
  ~TGardeAppelExterieur();
  TGardeAppelExterieur(const TGardeAppelExterieur&) = delete;
  TGardeAppelExterieur& operator=(const TGardeAppelExterieur&) = delete;

 private:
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

// True at the first entry of `operation` while it is marked; the mark is then
// used up, so the operations it calls, and a second ask, get false. Ask once
// at the operation's entry and keep the answer.
bool AppelExterieur(std::string_view operation);

}  // namespace kc
