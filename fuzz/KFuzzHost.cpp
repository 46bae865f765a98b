/*
 * Builds one process-wide host on first use, hands out initialized readers, and aborts when a
 * reader cannot start or the live-object count has moved.
 */
#include "KFuzzHost.h"

#include <cstdio>
#include <cstdlib>

#include "ruvoproperties/KLiveObjects.h"

namespace kfuzz {

using namespace Kestrune;

KFuzzHost& KFuzzHost::Get() {
  static KFuzzHost* host = new KFuzzHost();  // never destroyed: inputs run until the process exits
  return *host;
}

KFuzzHost::KFuzzHost() : m_services(new CKServicesRegistry()) {
  m_keeper = NewReader();
  // Counted after the keeper is made, so anything it holds alive belongs to the baseline.
  m_liveAtStart = KLivePropertyObjects();
}

KComPtr<IKPresetFileParser4> KFuzzHost::NewReader() const {
  IKPresetFileParser* raw = nullptr;
  if (KGetPresetReader(&raw, m_services) != ResultOk || raw == nullptr) {
    std::fprintf(stderr, "KGetPresetReader failed\n");
    std::abort();
  }
  auto first = KComPtr<IKPresetFileParser>::Adopt(raw);
  auto reader = KComPtr<IKPresetFileParser4>::QueryFrom(first.Get());
  if (!reader || reader->Initialize() != ResultOk) {
    std::fprintf(stderr, "a new reader does not start\n");
    std::abort();
  }
  return reader;
}

// Call it after the input's readers and vaults are released: 3 at the start and 5 now reports 2,
// and a count below the start aborts too.
void KFuzzHost::CheckNoneLive() const {
  const std::int64_t live = KLivePropertyObjects();
  if (live != m_liveAtStart) {
    std::fprintf(stderr, "%lld property objects or vaults outlived the input\n",
                 static_cast<long long>(live - m_liveAtStart));
    std::abort();
  }
}

}  // namespace kfuzz
