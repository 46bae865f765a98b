// Allocation failure on demand, for the test programs that check what running out of memory does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ktest {

/// While it lives, global allocations are counted and the `failAt`-th one from its construction throws
/// std::bad_alloc (1 for the very next; 0 fails none), as an exhausted heap would; the ones after it
/// succeed again. Xerces-C's default memory manager and the property library allocate through the same
/// global operator new, which the program linking this file replaces.
class AllocationFailure {
 public:
  explicit AllocationFailure(std::uint64_t failAt);
  ~AllocationFailure();
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;

  /// Allocations counted since construction.
  static std::uint64_t Count();
  /// Whether the failing allocation was reached; stops failing first, so that what the test does next
  /// is not hit by a failure still due.
  static bool Happened();
};

/// While it lives, every global allocation of at least `bytes` throws std::bad_alloc.
class LargeAllocationsFail {
 public:
  explicit LargeAllocationsFail(std::size_t bytes = std::size_t{1} << 20);
  ~LargeAllocationsFail();
  LargeAllocationsFail(const LargeAllocationsFail&) = delete;
  LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;
};

}  // namespace ktest
