// Random name parts from std::random_device, which draws on the system's random source on every side.
#include "KRandomName.h"

#include <random>

namespace ruvo {

namespace {

constexpr std::size_t kRandomLength = 6;

}  // namespace

std::string RandomNamePart() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  std::string part;
  for (std::size_t i = 0; i < kRandomLength; ++i) part += kLetters[pick(random)];
  return part;
}

}  // namespace ruvo
