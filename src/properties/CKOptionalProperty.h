// A property the user can switch on or off: one of the typed property classes with an on/off state,
// two stored texts, and a reference count and lock of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "IKOptionalProperty.h"
#include "KDataType.h"
#include "KResult.h"
#include "ruvofoundation/KObjectLock.h"
#include "ruvofoundation/KStrings.h"
#include "ruvoproperties/IKProperty.h"
#include "ruvoproperties/IKPropertyMediator.h"
#include "ruvoproperties/IKServicesManager.h"
#include "support/KGuardedCall.h"
#include "support/KStringOut.h"

namespace Kestrune {

namespace optional_property_detail {

/// A heap copy of a zero-terminated text, or null for null.
inline std::unique_ptr<char16_t[]> CopyText(const char16_t* text) {
  if (text == nullptr) return nullptr;
  std::unique_ptr<char16_t[]> copy(new char16_t[ruvo::KWLen(text) + 1]);
  ruvo::KWCopy(copy.get(), text, 0);
  return copy;
}

/// True for the property classes whose constructor also takes a data type (the enumeration).
template <class T>
constexpr bool kTakesDataType =
    std::is_constructible_v<T, IKServicesManager*, IKPropertyMediator*, KDataType>;

}  // namespace optional_property_detail

/// T (a typed property class) made switchable. Everything but identity, references, the data type and
/// cloning is T's. The wrapper's count and T's move in step; only the wrapper's decides destruction, and
/// T's stays one above it, so T never destroys the object itself. The IKUnknown identity is the
/// IKOptionalProperty pointer. The state is off until the creator sets it.
template <class T>
class CKOptionalProperty : public virtual IKOptionalProperty, public T {
 public:
  /// Constructs T (the enumeration with KDataType_DWORD) and holds one reference on `services`.
  template <class U = T, std::enable_if_t<!optional_property_detail::kTakesDataType<U>, int> = 0>
  CKOptionalProperty(IKServicesManager* services, IKPropertyMediator* mediator) : T(services, mediator) {
    TakeFirstReference(services);
  }
  template <class U = T, std::enable_if_t<optional_property_detail::kTakesDataType<U>, int> = 0>
  CKOptionalProperty(IKServicesManager* services, IKPropertyMediator* mediator)
      : T(services, mediator, KDataType_DWORD) {
    TakeFirstReference(services);
  }
  /// A copy of T, the texts, the state and the services manager, with a count of its own (CloneProperty).
  CKOptionalProperty(const CKOptionalProperty& source)
      : T(source),
        m_text0(optional_property_detail::CopyText(source.m_text0.get())),
        m_text1(optional_property_detail::CopyText(source.m_text1.get())) {
    // Everything that can throw is done: from here on nothing needs undoing.
    ruvo::KLockGuard guard(m_lock);
    m_services = source.m_services;
    if (m_services != nullptr) m_services->AddRef();
    m_state = source.m_state;
    AddRef();
  }
  CKOptionalProperty& operator=(const CKOptionalProperty&) = delete;

  /// IKOptionalProperty and IKUnknown give the IKOptionalProperty pointer; everything else is T's.
  KResult QueryInterface(const _KGUID& iid, void** out) override {
    if (out == nullptr) return ErrorInvalidPointer;
    if (iid == iidOf<IKOptionalProperty>() || iid == iidOf<IKUnknown>()) {
      IKOptionalProperty* self = this;
      *out = self;
      self->AddRef();
      return ResultOk;
    }
    return T::QueryInterface(iid, out);
  }
  /// Adds one reference to the wrapper's count and to T's.
  std::uint32_t AddRef() override {
    ruvo::KLockGuard guard(m_lock);
    ++m_references;
    T::AddRef();
    return m_references;
  }
  /// Drops one reference from both counts; the wrapper's reaching 0 destroys the object.
  std::uint32_t Release() override {
    std::uint32_t remaining = 0;
    {
      ruvo::KLockGuard guard(m_lock);
      remaining = --m_references;
    }
    T::Release();
    if (remaining == 0) delete this;
    return remaining;
  }
  /// Always KDataType_OPTIONAL, through the main and the serializer table alike.
  KResult GetPropertyDataType(KDataType* type) override {
    if (type == nullptr) return ErrorInvalidPointer;
    *type = KDataType_OPTIONAL;
    return ResultOk;
  }
  /// An independent copy with one reference; ErrorOutOfMemory (out unchanged) when copying fails.
  KResult CloneProperty(IKProperty** out) override {
    if (out == nullptr) return ErrorInvalidPointer;
    return GuardedCall(ErrorOutOfMemory, [&] {
      auto* copy = new CKOptionalProperty(*this);
      *out = static_cast<IKProperty*>(copy);
      return ResultOk;
    });
  }
  /// Gives back the services manager; the texts and T go with the members and the base.
  ~CKOptionalProperty() override {
    ruvo::KLockGuard guard(m_lock);
    if (m_services != nullptr) {
      m_services->Release();
      m_services = nullptr;
    }
  }
  /// Stores the state and re-applies the data silently through T's inner property.
  virtual KResult SetDirectOptionalState(std::uint8_t state) { return ChangeState(state, true); }

  // IKOptionalProperty.
  /// Text 0 or 1 by the two-call convention; the length (required, checked before the index) is 0 for
  /// an empty slot, whose buffer is left alone.
  KResult GetOptionalText(std::uint32_t index, char16_t* buffer, std::uint32_t* length) override {
    if (length == nullptr) return ErrorInvalidPointer;
    if (index > 1) return ErrorBadIndex;
    const char16_t* text = TextSlot(index).get();
    CopyHeldStringOut(text, buffer, length);
    return ResultOk;
  }
  /// Replaces text 0 or 1 with a copy of `text`, or clears it for null; out of memory leaves it as it was.
  KResult SetOptionalText(std::uint32_t index, const char16_t* text) override {
    if (index > 1) return ErrorBadIndex;
    return GuardedCall(ErrorOutOfMemory, [&] {
      TextSlot(index) = optional_property_detail::CopyText(text);
      return ResultOk;
    });
  }
  /// T's own data type, T's result.
  KResult GetOptionalDataType(KDataType* type) override { return T::GetPropertyDataType(type); }
  KResult GetOptionalState(std::uint8_t* state) override {
    if (state == nullptr) return ErrorInvalidPointer;
    *state = m_state;
    return ResultOk;
  }
  /// Stores the state and re-applies the data through T's public setter, so the mediator hears of it.
  KResult SetOptionalState(std::uint8_t state) override { return ChangeState(state, false); }

 private:
  void TakeFirstReference(IKServicesManager* services) {
    ruvo::KLockGuard guard(m_lock);
    m_services = services;
    if (m_services != nullptr) m_services->AddRef();
    AddRef();
  }
  std::unique_ptr<char16_t[]>& TextSlot(std::uint32_t index) { return index == 0 ? m_text0 : m_text1; }

  // The results of T's calls are not examined: the state changes whatever they say. Only running out of
  // memory for the copy of the data undoes the change.
  [[nodiscard]] KResult ChangeState(std::uint8_t state, bool direct) {
    const std::uint8_t previous = m_state;
    m_state = state;
    const KResult result = GuardedCall(ErrorOutOfMemory, [&] {
      std::uint32_t size = 0;
      T::GetPropertyData(nullptr, &size);
      if (size == 0) return ResultOk;
      std::vector<std::uint8_t> data(size);
      T::GetPropertyData(data.data(), &size);
      if (direct) {
        this->InnerProperty().SetDirectData(data.data(), size);
      } else {
        T::SetPropertyData(data.data(), size);
      }
      return ResultOk;
    });
    if (Failed(result)) m_state = previous;
    return result;
  }

  // Declaration order is destruction order reversed: the lock goes first, then text 1, then text 0.
  std::unique_ptr<char16_t[]> m_text0;
  std::unique_ptr<char16_t[]> m_text1;
  std::uint8_t m_state = 0;
  IKServicesManager* m_services = nullptr;
  std::uint32_t m_references = 0;
  ruvo::KObjectLock m_lock;
};

}  // namespace Kestrune
