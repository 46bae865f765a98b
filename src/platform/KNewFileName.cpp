// One name scheme for new files, so that both sides find the same leftovers of the same target.
#include "platform/KNewFileName.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace Kestrune {

namespace {

constexpr char kNamePrefix[] = ".kpreset-";

}  // namespace

std::string NewFileName(const std::string& target, int index) {
  std::uint32_t hash = 2166136261u;  // FNV-1a; the hash only keeps the name short
  for (const unsigned char byte : target) hash = (hash ^ byte) * 16777619u;
  char text[24];
  std::snprintf(text, sizeof text, "%08" PRIx32 "-%d", hash, index);
  return kNamePrefix + std::string(text);
}

}  // namespace Kestrune
