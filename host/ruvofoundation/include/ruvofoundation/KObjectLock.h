// A re-entrant object lock with a depth counter, in the manner of a Windows critical section.
#pragma once

#include <cstdint>
#include <mutex>

#include "KExportFoundation.h"

namespace ruvo {

/// Re-entrant lock; `Depth` counts the current nesting and is only meaningful to the holder.
#if defined(_WIN32)
/// On Windows it is a critical section, kept in opaque storage so that users need not include
/// <windows.h>.
class RUVOFOUNDATION_API KObjectLock {
 public:
  /// Room and alignment for a CRITICAL_SECTION (40 bytes on 64-bit Windows; checked where it is made).
  struct Storage {
    alignas(8) unsigned char bytes[40];
  };
  KObjectLock();
  ~KObjectLock();
  KObjectLock(const KObjectLock&) = delete;
  KObjectLock& operator=(const KObjectLock&) = delete;

  void Lock();
  void Unlock();
  std::int32_t Depth() const { return m_depth; }

 private:
  Storage m_section;
  std::int32_t m_depth = 0;
};
#else
class KObjectLock {
 public:
  KObjectLock() = default;
  KObjectLock(const KObjectLock&) = delete;
  KObjectLock& operator=(const KObjectLock&) = delete;

  void Lock() {
    m_mutex.lock();
    ++m_depth;
  }
  void Unlock() {
    --m_depth;
    m_mutex.unlock();
  }
  std::int32_t Depth() const { return m_depth; }

 private:
  std::recursive_mutex m_mutex;
  std::int32_t m_depth = 0;
};
#endif

/// Holds a KObjectLock for one scope, also when an exception passes.
class KLockGuard {
 public:
  explicit KLockGuard(KObjectLock& lock) : m_lock(lock) { m_lock.Lock(); }
  ~KLockGuard() { m_lock.Unlock(); }
  KLockGuard(const KLockGuard&) = delete;
  KLockGuard& operator=(const KLockGuard&) = delete;

 private:
  KObjectLock& m_lock;
};

}  // namespace ruvo
