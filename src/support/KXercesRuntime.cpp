// Serialized start-up and shut-down of Xerces-C.
#include "support/KXercesRuntime.h"

#include <mutex>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace Kestrune {

namespace {

std::mutex& RuntimeMutex() {
  static std::mutex mutex;
  return mutex;
}

std::int64_t g_activeStartups = 0;  // guarded by RuntimeMutex()

}  // namespace

bool KXercesRuntime::Start() noexcept {
  std::lock_guard<std::mutex> lock(RuntimeMutex());
  try {
    xercesc::XMLPlatformUtils::Initialize(xercesc::XMLUni::fgXercescDefaultLocale, nullptr, nullptr,
                                          xercesc::XMLPlatformUtils::fgMemoryManager);
  } catch (...) {
    return false;
  }
  ++g_activeStartups;
  return true;
}

void KXercesRuntime::Stop() noexcept {
  std::lock_guard<std::mutex> lock(RuntimeMutex());
  if (g_activeStartups == 0) return;
  --g_activeStartups;
  try {
    xercesc::XMLPlatformUtils::Terminate();
  } catch (...) {
    // Terminate only releases memory; there is nothing left to undo.
  }
}

std::int64_t KXercesRuntime::ActiveStartups() noexcept {
  std::lock_guard<std::mutex> lock(RuntimeMutex());
  return g_activeStartups;
}

}  // namespace Kestrune
