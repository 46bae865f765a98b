// The registry of named services.
#include "CKServicesRegistry.h"

#include <new>

namespace Kestrune {

CKServicesRegistry::Entry* CKServicesRegistry::FindOrAdd(const char* name) noexcept {
  // The only allocation of the registry; running out of memory must not throw into a caller.
  try {
    return &m_entries[name];
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

KResult CKServicesRegistry::QueryInterface(const _KGUID& iid, void** out) {
  if (out == nullptr) return ErrorInvalidPointer;
  if (iid != iidOf<IKServicesManager>() && iid != iidOf<IKUnknown>()) {
    *out = nullptr;
    return InfoNoInterface;
  }
  AddRef();
  *out = static_cast<IKServicesManager*>(this);
  return ResultOk;
}

std::uint32_t CKServicesRegistry::AddRef() {
  return m_references.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint32_t CKServicesRegistry::Release() {
  const std::uint32_t left = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

KResult CKServicesRegistry::AcquireService(const char* name, std::uint32_t /*flags*/, void** service) {
  if (service != nullptr) *service = nullptr;
  if (name == nullptr) return ErrorInvalidPointer;
  std::lock_guard<std::mutex> hold(m_lock);
  Entry* entry = FindOrAdd(name);
  if (entry == nullptr) return ErrorOutOfMemory;
  ++entry->acquired;
  if (service == nullptr) return ErrorInvalidPointer;
  *service = entry->service;
  return entry->service != nullptr ? ResultOk : ErrorFailure;
}

KResult CKServicesRegistry::RegisterService(const char* name, void* service) {
  if (name == nullptr) return ErrorInvalidPointer;
  std::lock_guard<std::mutex> hold(m_lock);
  Entry* entry = FindOrAdd(name);
  if (entry == nullptr) return ErrorOutOfMemory;
  entry->service = service;
  return ResultOk;
}

std::uint32_t CKServicesRegistry::AcquireCount(const char* name) const {
  if (name == nullptr) return 0;
  std::lock_guard<std::mutex> hold(m_lock);
  const auto found = m_entries.find(name);
  return found != m_entries.end() ? found->second.acquired : 0;
}

}  // namespace Kestrune
