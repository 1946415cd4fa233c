#pragma once
// IInterface and Intf<I>: COM-like interfaces with intrusive reference counting.
//
// An interface is a struct deriving from IInterface (or from another interface)
// with pure virtual methods and a `static constexpr TGUID IID`. Objects answer
// the interfaces they list (see TImplemente in core/object/ObjetInterfacable.h) and
// are kept alive by the counted references that Intf<I> holds.

#include <cstdint>
#include <utility>

#include "core/base/Guid.h"

namespace kc {

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

struct IInterface {
  static constexpr TGUID IID = TGUID::Parse("{00000000-0000-0000-C000-000000000046}");
  // On success stores a counted reference in *obj and answers S_OK; otherwise
  // stores null and answers E_NOINTERFACE.
  virtual HRESULT QueryInterface(const TGUID& iid, void** obj) = 0;
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

 protected:
  virtual ~IInterface() = default;
};

// A counted reference to an interface: copying adds a reference, destruction
// releases it.
template <class I>
class Intf {
 public:
  Intf() = default;
  Intf(std::nullptr_t) {}
  // Takes a new counted reference on p.
  Intf(I* p) : p_(p) {
    if (p_) p_->_AddRef();
  }
  Intf(const Intf& o) : Intf(o.p_) {}
  Intf(Intf&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class J, class = std::enable_if_t<std::is_convertible_v<J*, I*>>>
  Intf(const Intf<J>& o) : Intf(static_cast<I*>(o.get())) {}
  ~Intf() { reset(); }

  Intf& operator=(const Intf& o) {
    Intf(o).swap(*this);
    return *this;
  }
  Intf& operator=(Intf&& o) noexcept {
    Intf(std::move(o)).swap(*this);
    return *this;
  }
  Intf& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // Adopts a reference already counted for us (what QueryInterface returns).
  static Intf Attach(I* p) {
    Intf r;
    r.p_ = p;
    return r;
  }
  // Gives up the reference without releasing it.
  I* Detach() { return std::exchange(p_, nullptr); }

  void reset() {
    if (I* p = std::exchange(p_, nullptr)) p->_Release();
  }
  void swap(Intf& o) noexcept { std::swap(p_, o.p_); }

  I* get() const { return p_; }
  I* operator->() const { return p_; }
  I& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // Releases what is held and answers the slot for an out parameter.
  void** put() {
    reset();
    return reinterpret_cast<void**>(&p_);
  }

  // Asks the object for another interface; null when it does not answer it.
  template <class J>
  Intf<J> Query() const {
    Intf<J> r;
    if (p_) p_->QueryInterface(J::IID, r.put());
    return r;
  }

  friend bool operator==(const Intf& a, const Intf& b) { return a.p_ == b.p_; }
  friend bool operator==(const Intf& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  I* p_ = nullptr;
};

// Supports(obj, IID, out): true when obj answers the interface.
template <class J, class I>
bool Supports(I* obj, Intf<J>& out) {
  out = nullptr;
  return obj && obj->QueryInterface(J::IID, out.put()) == S_OK;
}
template <class J, class I>
bool Supports(const Intf<I>& obj, Intf<J>& out) {
  return Supports<J>(obj.get(), out);
}

}  // namespace kc
