// IKUnknown written once: an object of the interfaces it lists, counted or not.
#pragma once

#include <cstdint>

#include "IKUnknown.h"
#include "KGUID.h"
#include "KResult.h"

namespace Kestrune {

/// How an object's AddRef and Release count.
enum class KRefCounting {
  kOwning,    ///< from one reference at construction; the last Release deletes the object (made with new)
  kCounting,  ///< from one reference and never deleting: an object its user owns and whose count it reads
  kNone,      ///< counting nothing, both answer 1: an object its user owns, such as one on the stack
};

/// IKUnknown for a class that implements `First` and `Others`: QueryInterface answers IKUnknown (as
/// `First`, the object's identity) and each listed interface, adding a reference for the caller. A base
/// interface of a listed one is answered only when it is listed too. A class that answers some
/// interfaces only at times overrides QueryInterface and calls this one for the rest.
template <KRefCounting Counting, typename First, typename... Others>
class KUnknownObject : public First, public Others... {
 public:
  KResult QueryInterface(const _KGUID& iid, void** out) override {
    if (out == nullptr) return ErrorNullArgument;
    *out = nullptr;
    if (iid == iidOf<IKUnknown>()) {
      *out = static_cast<IKUnknown*>(static_cast<First*>(this));
    } else {
      (void)(Answer<First>(iid, out) || (Answer<Others>(iid, out) || ...));
    }
    if (*out == nullptr) return InfoNoInterface;
    AddRef();
    return ResultOk;
  }

  std::uint32_t AddRef() override { return Counting == KRefCounting::kNone ? 1 : ++m_references; }

  std::uint32_t Release() override {
    if (Counting == KRefCounting::kNone) return 1;
    const std::uint32_t left = --m_references;
    if (Counting == KRefCounting::kOwning && left == 0) delete this;
    return left;
  }

  /// The references held now (1 for an object that counts nothing).
  std::uint32_t References() const { return Counting == KRefCounting::kNone ? 1 : m_references; }

 protected:
  KUnknownObject() = default;
  KUnknownObject(const KUnknownObject&) = delete;
  KUnknownObject& operator=(const KUnknownObject&) = delete;
  // Virtual, so that the last Release of an owning object destroys the class that derives from this.
  virtual ~KUnknownObject() = default;

 private:
  template <typename Interface>
  bool Answer(const _KGUID& iid, void** out) {
    if (!(iid == iidOf<Interface>())) return false;
    *out = static_cast<Interface*>(this);
    return true;
  }

  std::uint32_t m_references = 1;
};

}  // namespace Kestrune
