// Two presets compared part by part, order included.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/preset_model.h"

namespace kpreset {

enum class DifferenceKind { Changed, Added, Removed, Moved };
/// "changed", "added", "removed" or "moved".
const char* DifferenceKindName(DifferenceKind kind);

/// One difference: a readable path (`Media[Video]/Codec/Bitrate`, `.type` etc. for a property's other
/// fields) and the value on each side, absent where that side has none. For a move, the positions in
/// the list the part belongs to (counted from 0).
struct Difference {
  std::string path;
  std::optional<std::string> before;
  std::optional<std::string> after;
  DifferenceKind kind = DifferenceKind::Changed;
  /// The part stands for the presence of a section or list item, not for a value.
  bool marker = false;
  /// For a property that only one side has: its type and identifier ("LONG, ID 9").
  std::string detail;
};

struct CompareOptions {
  /// Streams, targets, list entries, custom entries and properties in another order are no difference.
  bool ignoreOrder = false;
  /// True for a property whose byte size is the one its data gives; a size difference between two
  /// such properties only repeats their data difference. Unset: every size counts.
  std::function<bool(const Property&)> sizeFollowsData;
};

/// The differences from `a` to `b` in document order: `a`'s parts in turn, and each part only `b` has
/// after the part it follows in `b`.
std::vector<Difference> Compare(const Preset& a, const Preset& b, const CompareOptions& options = {});

}  // namespace kpreset
