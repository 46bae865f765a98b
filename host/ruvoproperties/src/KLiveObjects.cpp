// Counting of live property objects and vaults.
#include "KLiveObjects.h"

#include <atomic>

#include "KLiveCount.h"

namespace Kestrune {

namespace {

std::atomic<std::int64_t> g_live{0};
std::atomic<std::uint32_t> g_lastObjectId{0};

}  // namespace

std::int64_t KLivePropertyObjects() { return g_live.load(); }

namespace live_count {

void Born() { ++g_live; }
void Died() { --g_live; }

std::uint32_t NextObjectId() {
  std::uint32_t id = ++g_lastObjectId;
  while (id == 0) id = ++g_lastObjectId;  // 0 stays free for "no object" after the ids wrap
  return id;
}

}  // namespace live_count

}  // namespace Kestrune
