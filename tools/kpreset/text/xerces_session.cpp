/*
 * Starts Xerces-C on first demand and stops it when the session ends; a mutex serialises both, and
 * an atomic flag spares later callers the lock.
 */
#include "text/xerces_session.h"

#include <atomic>
#include <mutex>

#include "support/KXercesRuntime.h"

namespace kpreset {
namespace {

std::mutex g_startMutex;
std::atomic<bool> g_started{false};  // set under g_startMutex; read first without it

}  // namespace

void NeedXerces() {
  if (g_started.load(std::memory_order_acquire)) return;
  const std::lock_guard<std::mutex> lock(g_startMutex);
  // Another thread may have completed the start while this one waited.
  if (g_started.load(std::memory_order_relaxed)) return;
  if (!Kestrune::KXercesRuntime::Start()) throw XercesUnavailable();
  // Set only after success, so a failed start is tried again by the next call.
  g_started.store(true, std::memory_order_release);
}

XercesSession::~XercesSession() {
  const std::lock_guard<std::mutex> lock(g_startMutex);
  if (!g_started.load(std::memory_order_relaxed)) return;
  Kestrune::KXercesRuntime::Stop();
  g_started.store(false, std::memory_order_relaxed);
}

}  // namespace kpreset
