/// \file
/// A services manager that hands out the services a host registered with it by name.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "IKServicesManager.h"
#include "KExportProperties.h"

namespace Kestrune {

/// The host's registry of named services. Reference-counted: a new registry carries one reference owned
/// by its creator and destroys itself with its last Release. All operations are thread-safe.
class RUVOPROPERTIES_API CKServicesRegistry final : public IKServicesManager {
 public:
  /// An empty registry with one reference.
  CKServicesRegistry() = default;
  CKServicesRegistry(const CKServicesRegistry&) = delete;
  CKServicesRegistry& operator=(const CKServicesRegistry&) = delete;

  /// Answers IKServicesManager and IKUnknown; ErrorInvalidPointer for a null `out`.
  KResult QueryInterface(const _KGUID& iid, void** out) override;
  /// Adds one reference; returns the new count.
  std::uint32_t AddRef() override;
  /// Drops one reference, destroying the registry at 0; returns the new count.
  std::uint32_t Release() override;
  /// Stores the service registered as `name` in `*service`, or null with ErrorFailure (ErrorInvalidPointer
  /// for a null name or `service`); `flags` are the caller's and not looked at. Every call with a name is
  /// counted (see AcquireCount).
  KResult AcquireService(const char* name, std::uint32_t flags, void** service) override;

  /// Registers `service` (not owned) as `name`, replacing an earlier one; null withdraws the name.
  KResult RegisterService(const char* name, void* service);
  /// How many AcquireService calls asked for `name`, whether it was found or not.
  std::uint32_t AcquireCount(const char* name) const;

 private:
  struct Entry {
    void* service = nullptr;
    std::uint32_t acquired = 0;
  };

  ~CKServicesRegistry() = default;
  /// The entry of `name`, made when missing; null when memory runs out. Called with the lock held.
  Entry* FindOrAdd(const char* name) noexcept;

  std::atomic<std::uint32_t> m_references{1};
  mutable std::mutex m_lock;
  std::map<std::string, Entry> m_entries;
};

}  // namespace Kestrune
