// The library's count of live objects and its source of object ids.
#pragma once

#include <cstdint>

namespace Kestrune::live_count {

/// Counts one more live property object or vault.
void Born();
/// Counts one less.
void Died();
/// A fresh object id (never 0).
std::uint32_t NextObjectId();

}  // namespace Kestrune::live_count
