#pragma once
// The storage's exceptions: each carries a result (usually the tree of the
// gathered errors) whose text is the message. Serialisable, so they can be
// written and raised again in another process.

#include "core/stream/Resultat.h"

namespace kc {

class EExceptionNet : public EResultat {
  KC_EXCEPTION(EExceptionNet, EResultat)

 public:
  using EResultat::EResultat;
};

// Reading a file failed (canaries, parameter names, a locked file).
class EExceptionLectureFichier : public EExceptionNet {
  KC_EXCEPTION(EExceptionLectureFichier, EExceptionNet)

 public:
  using EExceptionNet::EExceptionNet;
};

}  // namespace kc
