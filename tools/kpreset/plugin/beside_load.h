// Work on a preset file that runs on a thread of its own while the library loads the same file, such as
// the search for what the reader cannot reach: a second parse that would otherwise cost about as much
// as the load.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/KFreedMemory.h"
#include "platform/KProcessorPlacement.h"
#include "plugin/plugin_host.h"
#include "text/xerces_session.h"

namespace kpreset {

/// Started by the load (Starter, a LoadStart) once its reader is made and initialized; its result, or
/// what it threw, is taken after the load. The thread is made with the object, before the reader, and
/// keeps off the processor of the thread that made it: Linux starts a new thread on its maker's processor
/// and leaves it there while that one is busy, so the work took turns with the load (show of a preset of
/// 1,000 properties took 33 ms, 27 without the work, 26 with the work elsewhere). While the reader is made,
/// the thread starts the tool's Xerces-C, which such work uses (the run's session stops it once the thread
/// has ended), so that neither the load nor the work pays for it. A load that fails before it starts the work
/// ends the thread unused; a process with no thread to spare does the work when it is taken.
template <typename Result>
class BesideLoad {
 public:
  explicit BesideLoad(std::function<Result()> work)
      : m_work(std::move(work)),
        m_result(m_promise.get_future()),
        m_makerProcessor(Kestrune::KProcessorOfThisThread()) {
    try {
      m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread: the work waits for Take.
    }
  }
  BesideLoad(const BesideLoad&) = delete;
  BesideLoad& operator=(const BesideLoad&) = delete;
  ~BesideLoad() {
    if (!m_thread.joinable()) return;
    Signal(State::Cancelled);
    m_thread.join();
  }

  LoadStart Starter() {
    return [this] { Signal(State::Started); };
  }

  /// The work's result; rethrows what it threw.
  Result Take() {
    if (!m_thread.joinable()) return m_work();
    Signal(State::Started);
    return m_result.get();
  }

 private:
  enum class State { Waiting, Started, Cancelled };

  void Run() {
    // Otherwise the work would take turns with the load on one processor for as long as that one is busy.
    Kestrune::KKeepThisThreadOff(m_makerProcessor);
    try {
      NeedXerces();
    } catch (const XercesUnavailable&) {
      // The work starts it again, and throws what the start threw.
    }
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [this] { return m_state != State::Waiting; });
      if (m_state == State::Cancelled) return;
    }
    // Before the work frees its first large block, which would change how the load allocates.
    Kestrune::KKeepLargeBlocksMapped();
    try {
      Result result = m_work();
      // What the work freed would stay apart for this thread while the load goes on growing.
      Kestrune::KReturnFreedMemory();
      m_promise.set_value(std::move(result));
    } catch (...) {
      m_promise.set_exception(std::current_exception());
    }
  }

  void Signal(State state) {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      if (m_state != State::Waiting) return;
      m_state = state;
    }
    m_wake.notify_one();
  }

  const std::function<Result()> m_work;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  State m_state = State::Waiting;
  std::promise<Result> m_promise;
  std::future<Result> m_result;
  const int m_makerProcessor;
  std::thread m_thread;  // last: made once everything it uses is
};

}  // namespace kpreset
