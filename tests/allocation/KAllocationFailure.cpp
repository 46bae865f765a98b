// The replaced global allocation functions behind AllocationFailure and LargeAllocationsFail. Linked
// only into the test programs that use them.
#include "allocation/KAllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_failAt{0};
std::atomic<bool> g_failureHappened{false};
std::atomic<std::size_t> g_failFrom{std::numeric_limits<std::size_t>::max()};

void* Allocate(std::size_t size) {
  if (size >= g_failFrom.load(std::memory_order_relaxed)) throw std::bad_alloc();
  if (g_armed.load(std::memory_order_relaxed) &&
      ++g_allocations == g_failAt.load(std::memory_order_relaxed)) {
    g_failureHappened = true;
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}

void* AllocateNoThrow(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

// Every form is replaced: a sanitizer's run-time would otherwise serve the array and no-throw forms
// itself. Out of line, so that an optimized build does not pair an inlined malloc or free with the
// other side and warn (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t size) { return Allocate(size); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return Allocate(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size);
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete[](void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace ktest {

AllocationFailure::AllocationFailure(std::uint64_t failAt) {
  g_allocations = 0;
  g_failAt = failAt;
  g_failureHappened = false;
  g_armed = true;
}

AllocationFailure::~AllocationFailure() { g_armed = false; }

std::uint64_t AllocationFailure::Count() { return g_allocations.load(); }

bool AllocationFailure::Happened() {
  g_armed = false;
  return g_failureHappened.load();
}

LargeAllocationsFail::LargeAllocationsFail(std::size_t bytes) { g_failFrom = bytes; }

LargeAllocationsFail::~LargeAllocationsFail() { g_failFrom = std::numeric_limits<std::size_t>::max(); }

}  // namespace ktest
