// The two-call string convention from the caller's side.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "KResult.h"

namespace kpreset {

/// Asks `get(buffer, length)` for the length with a null buffer, then for the text with room for the
/// length plus one. Absent when either call fails or the text is empty (the convention does not tell
/// those apart).
template <class Get>
std::optional<std::u16string> ReadTwoCall(Get&& get) {
  std::uint32_t length = 0;
  if (Kestrune::Failed(get(nullptr, &length)) || length == 0) return std::nullopt;
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  std::uint32_t again = length;
  if (Kestrune::Failed(get(text.data(), &again))) return std::nullopt;
  text.resize(length);
  return text;
}

}  // namespace kpreset
