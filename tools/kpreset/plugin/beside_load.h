// Work on a preset file that runs on a thread of its own while the library loads the same file, such as
// the search for what the reader cannot reach: a second parse that would otherwise cost about as much
// as the load.
#pragma once

#include <functional>
#include <future>
#include <system_error>
#include <utility>

#include "platform/KFreedMemory.h"
#include "plugin/plugin_host.h"

namespace kpreset {

/// Started by the load (Starter, a LoadStart) once its reader is made and initialized; its result, or
/// what it threw, is taken after the load. Xerces-C is started and stopped on the main thread only: the
/// tool's own start-up spans the run, so what the readers start and stop meanwhile only counts. A load
/// that fails before it starts the work leaves it to run when taken, and so does a process with no thread
/// to spare. Destroying it waits for the thread.
template <typename Result>
class BesideLoad {
 public:
  explicit BesideLoad(std::function<Result()> work) : m_work(std::move(work)) {}
  BesideLoad(const BesideLoad&) = delete;
  BesideLoad& operator=(const BesideLoad&) = delete;

  LoadStart Starter() {
    return [this] {
      try {
        m_result = std::async(std::launch::async, [work = m_work] {
          Result result = work();
          // What the work freed would stay apart for this thread while the load goes on growing.
          Kestrune::KReturnFreedMemory();
          return result;
        });
      } catch (const std::system_error&) {
        // No thread: the work waits for Take.
      }
    };
  }

  /// The work's result; rethrows what it threw.
  Result Take() { return m_result.valid() ? m_result.get() : m_work(); }

 private:
  const std::function<Result()> m_work;
  std::future<Result> m_result;  // its end waits for the thread
};

}  // namespace kpreset
