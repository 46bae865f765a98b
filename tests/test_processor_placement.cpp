// A thread kept off a processor runs elsewhere, where the process may run elsewhere.
#include <thread>

#include <gtest/gtest.h>

#include "platform/KProcessorPlacement.h"

#if defined(__linux__)
#include <sched.h>
#endif

using namespace Kestrune;

#if defined(__linux__)
TEST(ProcessorPlacement, AThreadKeptOffAProcessorItRunsOnMovesElsewhere) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
  if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "the process may run on one processor only";
  const int maker = KProcessorOfThisThread();
  ASSERT_GE(maker, 0);
  int before = -1;
  int after = -1;
  std::thread worker([&] {
    // Where Linux would leave it: on the maker's processor, which the worker may still use afterwards.
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(maker, &only);
    ::sched_setaffinity(0, sizeof only, &only);
    before = KProcessorOfThisThread();
    ::sched_setaffinity(0, sizeof allowed, &allowed);
    KKeepThisThreadOff(maker);
    after = KProcessorOfThisThread();
  });
  worker.join();
  EXPECT_EQ(before, maker);
  EXPECT_GE(after, 0);
  EXPECT_NE(after, maker);
}
#else
TEST(ProcessorPlacement, AThreadKeptOffAProcessorItRunsOnMovesElsewhere) {
  GTEST_SKIP() << "this system gives each new thread a processor of its own in turn";
}
#endif
