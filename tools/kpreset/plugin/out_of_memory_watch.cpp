// The new-handler runs only when an allocation has already failed, so watching costs nothing otherwise.
#include "plugin/out_of_memory_watch.h"

#include <atomic>

namespace kpreset {
namespace {

std::atomic<bool> g_failed{false};

[[noreturn]] void NoteFailure() {
  g_failed = true;
  throw std::bad_alloc();
}

}  // namespace

AllocationWatch::AllocationWatch() : m_previous(std::set_new_handler(NoteFailure)) { g_failed = false; }

AllocationWatch::~AllocationWatch() { std::set_new_handler(m_previous); }

bool AllocationWatch::Failed() const { return g_failed; }

}  // namespace kpreset
