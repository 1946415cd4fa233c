#pragma once
// IProgression: what a long operation tells whoever shows its progress (a
// maximum, steps, a caption). Every operation that takes one accepts null.

#include <cstdint>
#include <string>

#include "core/object/Interface.h"

namespace kc {

struct IProgression : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{3D6F2A81-9C47-4E05-B812-7A4E0C9D5F36}");
  virtual void SetMaximum(int32_t maximum) = 0;
  // Advances by `pas` steps.
  virtual void Avancer(int32_t pas) = 0;
  virtual void SetTexte(const std::string& texte) = 0;
};

}  // namespace kc
