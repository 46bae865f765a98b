// Process-wide start-up and shut-down of Xerces-C, serialized in one place.
#pragma once

#include <cstdint>

namespace Kestrune {

/// XMLPlatformUtils::Initialize and Terminate are not thread-safe; every start-up and shut-down of
/// the plug-in goes through these two calls, which take one process-wide mutex.
class KXercesRuntime {
 public:
  /// Starts the XML library once more; false when the library refused to start.
  static bool Start() noexcept;
  /// Matches one successful Start.
  static void Stop() noexcept;
  /// Start-ups currently held by all readers together (for tests and diagnostics).
  static std::int64_t ActiveStartups() noexcept;
};

}  // namespace Kestrune
