// A smart pointer for reference-counted interfaces, with explicit ownership.
#pragma once

#include <utility>

#include "KGUID.h"
#include "KResult.h"

namespace Kestrune {

/// Holds one reference on an interface and releases it when it goes. `Adopt` takes over a reference
/// the caller already owns (a factory's or a getter's); `Share` adds one of its own.
template <class T>
class KComPtr {
 public:
  KComPtr() = default;
  ~KComPtr() { Reset(); }
  KComPtr(const KComPtr& other) : m_ptr(other.m_ptr) {
    if (m_ptr != nullptr) m_ptr->AddRef();
  }
  KComPtr(KComPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
  KComPtr& operator=(KComPtr other) noexcept {
    std::swap(m_ptr, other.m_ptr);
    return *this;
  }

  /// Takes over a reference that the caller owns.
  static KComPtr Adopt(T* ptr) {
    KComPtr p;
    p.m_ptr = ptr;
    return p;
  }
  /// Adds a reference of its own.
  static KComPtr Share(T* ptr) {
    if (ptr != nullptr) ptr->AddRef();
    return Adopt(ptr);
  }

  /// Asks `source` for interface T; empty when it does not answer.
  template <class U>
  static KComPtr QueryFrom(U* source) {
    void* out = nullptr;
    if (source == nullptr || source->QueryInterface(iidOf<T>(), &out) != ResultOk) return KComPtr();
    return Adopt(static_cast<T*>(out));
  }

  void Reset() {
    if (m_ptr != nullptr) std::exchange(m_ptr, nullptr)->Release();
  }
  /// Releases what is held and returns the slot for an out-parameter that hands over one reference.
  T** Put() {
    Reset();
    return &m_ptr;
  }
  /// Gives up ownership without releasing.
  T* Detach() { return std::exchange(m_ptr, nullptr); }

  T* Get() const { return m_ptr; }
  T* operator->() const { return m_ptr; }
  explicit operator bool() const { return m_ptr != nullptr; }

 private:
  T* m_ptr = nullptr;
};

}  // namespace Kestrune
