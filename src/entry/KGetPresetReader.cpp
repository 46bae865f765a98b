// The plug-in's exported factory.
#include "KGetPresetReader.h"

#include <mutex>
#include <new>

#include "parser/CKXercesPresetFileParser.h"
#include "ruvoproperties/IKServicesManager.h"
#include "support/KGuardedCall.h"

namespace {

// The host's memory service, looked up by the first call that brings a services manager. Nothing in
// the plug-in uses it; it is held for the life of the module as the host expects.
void* g_memoryService = nullptr;
// Hosts create readers from several threads; the check and the lookup are one step, so the service is
// looked up once and the pointer is never written while another call reads it.
std::mutex g_memoryServiceLock;

}  // namespace

extern "C" KXML_EXPORT Kestrune::KResult KGetPresetReader(Kestrune::IKPresetFileParser** out,
                                                          Kestrune::IKServicesManager* servicesManager) {
  using namespace Kestrune;
  if (out == nullptr) return ErrorInvalidPointer;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    if (servicesManager != nullptr) {
      const std::lock_guard<std::mutex> hold(g_memoryServiceLock);
      // The result is not examined: a lookup that leaves the pointer null is retried next time.
      if (g_memoryService == nullptr)
        servicesManager->AcquireService("Kest Memory Service", 0, &g_memoryService);
    }
    // The reader is made with one reference, which the caller now owns.
    *out = new CKXercesPresetFileParser(servicesManager);
    return ResultOk;
  });
}
