/// \file
/// A smart pointer for reference-counted interfaces, with explicit ownership.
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
  /// Holds nothing.
  KComPtr() = default;
  /// Releases what it holds.
  ~KComPtr() { Reset(); }
  /// Holds what `other` holds, with a reference of its own.
  KComPtr(const KComPtr& other) : m_ptr(other.m_ptr) {
    if (m_ptr != nullptr) m_ptr->AddRef();
  }
  /// Takes over `other`'s reference; `other` is left empty.
  KComPtr(KComPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
  /// Holds what `other` held and releases what this one held.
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

  /// Releases what is held; empty afterwards.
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

  /// The interface held, without a reference for the caller; null when empty.
  T* Get() const { return m_ptr; }
  /// Calls the interface held.
  T* operator->() const { return m_ptr; }
  /// True when an interface is held.
  explicit operator bool() const { return m_ptr != nullptr; }

 private:
  T* m_ptr = nullptr;
};

}  // namespace Kestrune
