// The object lock is a Windows critical section.
#include <windows.h>

#include "KObjectLock.h"

namespace ruvo {

// Keeps a critical section inside the object's own storage; the owning thread may lock again and
// must unlock as often.
static_assert(sizeof(CRITICAL_SECTION) <= sizeof(KObjectLock::Storage), "the section must fit its storage");

namespace {
CRITICAL_SECTION* Section(KObjectLock::Storage& storage) {
  return reinterpret_cast<CRITICAL_SECTION*>(&storage);
}
}  // namespace

KObjectLock::KObjectLock() { ::InitializeCriticalSection(Section(m_section)); }

KObjectLock::~KObjectLock() { ::DeleteCriticalSection(Section(m_section)); }

void KObjectLock::Lock() {
  ::EnterCriticalSection(Section(m_section));
  ++m_depth;
}

void KObjectLock::Unlock() {
  // Lowered before leaving, as Lock raises it after entering, so the count changes only under the
  // lock.
  --m_depth;
  ::LeaveCriticalSection(Section(m_section));
}

}  // namespace ruvo
