// What the property library makes of a Property's Data, asked once for each type, state and text: each
// question makes a property object, and the presets of a folder repeat the same values many times.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "KDataType.h"

namespace kpreset {

class ValueVerdicts {
 public:
  /// WhyNotAValue(type, switchedOn, data), remembered for the next same question.
  std::optional<std::string> WhyNot(Kestrune::KDataType type, std::optional<bool> switchedOn,
                                    std::string_view data);

 private:
  // Enough for the values of many presets; a file of more distinct values is asked one by one.
  static constexpr std::size_t kMostRemembered = 1 << 16;
  std::unordered_map<std::string, std::optional<std::string>> m_verdicts;
  std::string m_key;  // the question asked last
};

}  // namespace kpreset
