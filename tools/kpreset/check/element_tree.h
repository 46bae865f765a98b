// The elements of one preset file as check saw them: names, attributes and where each starts. The
// schema rules look at one element at a time; what the reader reaches depends on its neighbours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kpreset {

/// Where something starts in the file (line and column as the XML parser counts them, from 1).
struct Position {
  std::uint64_t line = 0;
  std::uint64_t column = 0;
};

/// Where an element or one of its attributes starts, before it is looked up in the file: most places
/// are never printed, so finding a start tag's places waits until a finding needs them (PlaceFinder).
/// The line is kUnplaced; the column holds the element's index and its attribute's (1 on) or 0.
inline constexpr std::uint64_t kUnplaced = static_cast<std::uint64_t>(-1);
inline Position UnplacedElement(std::size_t element, std::size_t attribute = static_cast<std::size_t>(-1)) {
  return {kUnplaced, static_cast<std::uint64_t>(element) << 32 | static_cast<std::uint32_t>(attribute + 1)};
}

struct AttributeSeen {
  std::string name;
  std::string value;
  Position at;                      ///< unplaced (UnplacedElement)
  const char16_t* known = nullptr;  ///< the format's constant for the name (known_names.h), or null
};

struct ElementNode {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::string name;
  const char16_t* known = nullptr;  ///< the format's constant for the name (known_names.h), or null
  Position at;                      ///< unplaced (UnplacedElement)
  Position end;                     ///< where the parser reports the start tag's end
  std::vector<AttributeSeen> attributes;
  std::size_t parent = kNone;
  std::vector<std::size_t> children;  ///< element children, in order
  std::optional<Position> text;       ///< the first text inside that is not white space

  /// The attribute called `name`, one of the format's attribute constants, or null.
  const AttributeSeen* Attribute(const char16_t* name) const;
  /// True when the element is called `name`, one of the format's element constants.
  bool Is(const char16_t* name) const;
  /// True when the element says anything: attributes, elements or text.
  bool HoldsContent() const { return !attributes.empty() || !children.empty() || text.has_value(); }
};

/// Every element in document order (a parent before its children); the root, if any, first.
using ElementTree = std::vector<ElementNode>;

}  // namespace kpreset
