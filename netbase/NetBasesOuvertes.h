#pragma once
// The bases this process has opened, by rank (the published base of a
// server process has rank 0), as the layers that only read them see the list
// of open bases: one look-up, found in the extension registry. The list
// registers itself under this interface when it exists.

#include <cstdint>

#include "core/object/Interface.h"

namespace kc {

class TNetBase;

struct INetBasesOuvertes : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5B1E7C42-9D3A-4F86-A2C0-7E4D19B8F613}");
  // The network base of a rank; null when the rank holds none.
  virtual TNetBase* GetNetBaseDeRang(int32_t rang) = 0;
};

// The base of a rank of the registered list; null without a list.
TNetBase* NetBaseOuverteDeRang(int32_t rang);

}  // namespace kc
