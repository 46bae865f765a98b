// The plug-in's exported factory.
#include "KGetPresetReader.h"

#include <new>

#include "IKServicesManager.h"
#include "parser/CKXercesPresetFileParser.h"
#include "parser/KGuardedCall.h"

namespace {

// The host's memory service, looked up by the first call that brings a services manager. Nothing in
// the plug-in uses it; it is held for the life of the module as the host expects.
void* g_memoryService = nullptr;

}  // namespace

extern "C" KXML_EXPORT Kestrune::KResult KGetPresetReader(Kestrune::IKPresetFileParser** out,
                                                          Kestrune::IKServicesManager* servicesManager) {
  using namespace Kestrune;
  if (out == nullptr) return ErrorInvalidPointer;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    if (servicesManager != nullptr && g_memoryService == nullptr) {
      // The result is not examined: a lookup that leaves the pointer null is retried next time.
      servicesManager->AcquireService("Kest Memory Service", 0, &g_memoryService);
    }
    auto* reader = new CKXercesPresetFileParser(servicesManager);
    void* answered = nullptr;
    const KResult r = reader->QueryInterface(iidOf<IKPresetFileParser>(), &answered);
    reader->Release();  // back to the one reference the caller now owns
    if (Failed(r) || r == InfoNoInterface) return ErrorFailure;
    *out = static_cast<IKPresetFileParser*>(answered);
    return ResultOk;
  });
}
