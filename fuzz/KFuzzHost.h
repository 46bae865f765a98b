// What every fuzz target of the plug-in shares: a services registry, one reader that keeps the XML
// library started between inputs, and the check that no property object outlives an input.
#pragma once

#include <cstdint>

#include "KComPtr.h"
#include "KXMLPresetReader.h"
#include "ruvoproperties/CKServicesRegistry.h"

namespace kfuzz {

/// The process-wide pieces a target uses; made on the first input and kept until the process ends.
class KFuzzHost {
 public:
  /// The one instance.
  static KFuzzHost& Get();

  /// The services manager every reader is given.
  Kestrune::IKServicesManager* Services() const { return m_services; }
  /// A new reader, initialized; aborts when the factory fails (that is never the input's doing).
  Kestrune::KComPtr<Kestrune::IKPresetFileParser4> NewReader() const;
  /// Aborts when the property objects and vaults alive differ from the count before the first input.
  void CheckNoneLive() const;

 private:
  KFuzzHost();

  Kestrune::CKServicesRegistry* m_services;
  // Held for the whole run so that the XML library is not shut down and restarted for every input.
  Kestrune::KComPtr<Kestrune::IKPresetFileParser4> m_keeper;
  std::int64_t m_liveAtStart = 0;
};

}  // namespace kfuzz
