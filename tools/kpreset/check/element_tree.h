// The elements of one preset file as check saw them: names, attributes and where each starts. The
// schema rules look at one element at a time; what the reader reaches depends on its neighbours.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "known_names.h"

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
  // The number the reader reads from the value, kept once asked for (ReadAsReader): several rules ask.
  enum class Number : std::int8_t { NotAsked, Read, None };
  mutable Number numberState = Number::NotAsked;
  mutable std::int32_t number = 0;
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

  // In line: the rules ask them of every element, many times. Names of the format are compared by
  // identity: a name of the file is the format's only when its known constant was found for it.

  /// The attribute called `name`, one of the format's attribute constants, or null.
  const AttributeSeen* Attribute(const char16_t* name) const {
    assert(KnownAttribute(name, std::char_traits<char16_t>::length(name)) == name);
    for (const auto& seen : attributes)
      if (seen.known == name) return &seen;
    return nullptr;
  }
  /// True when the element is called `name`, one of the format's element constants.
  bool Is(const char16_t* name) const {
    assert(KnownElement(name, std::char_traits<char16_t>::length(name)) == name);
    return known == name;
  }
  /// True when the element says anything: attributes, elements or text.
  bool HoldsContent() const { return !attributes.empty() || !children.empty() || text.has_value(); }
};

/// Every element in document order (a parent before its children); the root, if any, first. Nodes
/// a cleared tree held are kept for the next file, with their strings' and lists' storage: a folder of
/// presets is read with few allocations.
class ElementTree {
 public:
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  const ElementNode& operator[](std::size_t i) const { return m_nodes[i]; }
  ElementNode& operator[](std::size_t i) { return m_nodes[i]; }

  /// A new last node with `attributes` attributes, every field as a new node's but the attributes':
  /// the caller sets each one's name, value, place and constant.
  ElementNode& Add(std::size_t attributes);
  void Clear() { m_size = 0; }

 private:
  std::vector<ElementNode> m_nodes;
  std::size_t m_size = 0;
};

}  // namespace kpreset
