#pragma once
// IDroitsWindows: the rights of a security descriptor text (SDDL) as a POSIX
// file mode, for the files that must not be open to everyone (private keys,
// pipes, folders):
//  - the owner reads and writes;
//  - an allow entry (A) of the DACL for everyone (WD), the users (BU) or the
//    authenticated users (AU) gives the group read (GR), execute (GX), or
//    read and write (GA, GW);
//  - the system (SY) and the administrators (BA) add nothing (root and the
//    owner have their rights already); deny entries (D) for nobody (NU) are
//    ignored; others get nothing;
//  - "D:NO_ACCESS_CONTROL" gives owner and group read and write (0660), never
//    everyone.
// A text that is not SDDL raises "Le descripteur de sécurité n'a pas pu être
// créé [0x%0:.8x] : %1:s" with EINVAL.

#include <cstdint>
#include <string_view>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

// The descriptor: the file mode it stands for.
struct TDescripteurSecurite {
  uint32_t Mode = 0600;
};
struct TAttributsSecurite {
  uint32_t nLength = sizeof(TAttributsSecurite);
  const TDescripteurSecurite* lpSecurityDescriptor = nullptr;
  bool bInheritHandle = false;
};

struct IDroitsWindows : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{9BAC2093-84CC-42D6-861C-0E9B8FE9867B}");
  virtual const TAttributsSecurite* GetAttributsSecurite() = 0;
  virtual const TDescripteurSecurite* GetDescripteurSecurite() = 0;
};

class TDroitsWindows : public TImplemente<TObjetInterfacable, IDroitsWindows> {
 public:
  TDroitsWindows(std::string_view sddl, bool heritable);
  const TAttributsSecurite* GetAttributsSecurite() override { return &FAttributs; }
  const TDescripteurSecurite* GetDescripteurSecurite() override { return &FDescripteur; }

 private:
  TDescripteurSecurite FDescripteur;
  TAttributsSecurite FAttributs;
};

Intf<IDroitsWindows> CreerDroitsWindows(std::string_view sddl, bool heritable);

// The mode of an SDDL text (the rules above); raises on a text that is not SDDL.
uint32_t ModeDepuisSddl(std::string_view sddl);

}  // namespace kc
