// Process-wide start-up and shut-down of Xerces-C, serialized in one place.
#pragma once

#include <cstdint>

namespace Kestrune {

/// XMLPlatformUtils::Initialize and Terminate are not thread-safe; every start-up and shut-down of
/// the plug-in goes through these two calls, which take one process-wide mutex.
class KXercesRuntime {
 public:
  /// Starts the XML library once more; false when the library refused to start.
  [[nodiscard]] static bool Start() noexcept;
  /// Matches one successful Start.
  static void Stop() noexcept;
  /// Start-ups currently held by all readers together (for tests and diagnostics).
  static std::int64_t ActiveStartups() noexcept;
};

/// One start-up of the XML library, held by its owner until Stop or its destruction.
class KXercesStartup {
 public:
  KXercesStartup() noexcept = default;
  ~KXercesStartup() { Stop(); }
  KXercesStartup(const KXercesStartup&) = delete;
  KXercesStartup& operator=(const KXercesStartup&) = delete;

  /// Gives back the start-up held, if any, and starts the library again; false when it refused.
  [[nodiscard]] bool Restart() noexcept {
    Stop();
    m_held = KXercesRuntime::Start();
    return m_held;
  }
  /// Gives back the start-up held, if any.
  void Stop() noexcept {
    if (m_held) KXercesRuntime::Stop();
    m_held = false;
  }
  bool Held() const noexcept { return m_held; }

 private:
  bool m_held = false;
};

}  // namespace Kestrune
