// The two-call string convention from the caller's side: the one reader the plug-in, kpreset and the
// tests ask property objects and vaults for their texts with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "KResult.h"

namespace Kestrune {

/// A string read by the two-call convention.
struct KTwoCallText {
  /// The first call's result when it failed or measured no text, otherwise the second call's.
  KResult result = ResultOk;
  /// The second call was made, so `text` holds what it wrote (also when it failed).
  bool fetched = false;
  /// The text, as long as the first call measured it.
  std::u16string text;

  /// The text when both calls succeeded and it is not empty; absent and empty are one state.
  std::optional<std::u16string> Value() const {
    if (!fetched || Failed(result) || text.empty()) return std::nullopt;
    return text;
  }
};

/// Asks `get(nullptr, &length)` for the length and, only when that succeeds with a length other than 0,
/// `get(buffer, &length)` with room for the length plus one. `get` returns the call's KResult.
template <class Get>
KTwoCallText ReadTwoCallText(Get&& get) {
  KTwoCallText read;
  std::uint32_t length = 0;
  read.result = get(nullptr, &length);
  if (Failed(read.result) || length == 0) return read;
  read.text.assign(std::size_t{length} + 1, u'\0');
  std::uint32_t again = length;
  read.result = get(read.text.data(), &again);
  read.fetched = true;
  read.text.resize(length);
  return read;
}

}  // namespace Kestrune
