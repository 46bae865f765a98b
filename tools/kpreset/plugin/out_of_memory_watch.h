// Tells a failed load that ran out of memory from one that met a file it cannot parse.
#pragma once

#include <new>

namespace kpreset {

/// While it lives, notes whether any allocation of the process failed; the plug-in allocates through
/// the same global operator new. The failed allocation still throws std::bad_alloc as usual.
class AllocationWatch {
 public:
  AllocationWatch();
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  /// True when an allocation failed since the watch began.
  bool Failed() const;

 private:
  std::new_handler m_previous;
};

}  // namespace kpreset
