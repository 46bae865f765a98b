// The elements of one preset file as check saw them: names, attributes and where each starts. The
// schema rules look at one element at a time; what the reader reaches depends on its neighbours.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

/// A name or value of the tree, in UTF-8: held by the tree until it is cleared, or by the format's name
/// table. It joins strings as a std::string does, for the findings' messages.
struct TreeText : std::string_view {
  TreeText() = default;
  TreeText(std::string_view text) : std::string_view(text) {}  // NOLINT: a view is a text
  explicit operator std::string() const { return std::string(data(), size()); }
};
inline std::string operator+(std::string left, TreeText right) {
  return left.append(right.data(), right.size());
}
inline std::string operator+(TreeText left, const std::string& right) { return std::string(left) + right; }
inline std::string operator+(const char* left, TreeText right) { return std::string(left) + right; }
inline std::string operator+(TreeText left, const char* right) { return std::string(left) + right; }

/// A run of records the tree holds, in place until the tree is cleared.
template <class T>
class Run {
 public:
  Run() = default;
  Run(T* first, std::size_t size) : m_first(first), m_size(static_cast<std::uint32_t>(size)) {}
  T* begin() const { return m_first; }
  T* end() const { return m_first + m_size; }
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  T& operator[](std::size_t i) const { return m_first[i]; }
  T& front() const { return m_first[0]; }
  T& back() const { return m_first[m_size - 1]; }

 private:
  T* m_first = nullptr;
  std::uint32_t m_size = 0;
};

/// Records handed out in runs that never move, from a few large blocks: a file's attributes, names and
/// children cost no allocation each. Cleared, it keeps its blocks for the next file.
template <class T>
class RunStore {
 public:
  Run<T> Take(std::size_t size) {
    while (m_block < m_blocks.size() && m_used + size > m_blocks[m_block].size) {
      ++m_block;
      m_used = 0;
    }
    if (m_block == m_blocks.size())
      m_blocks.push_back({std::make_unique<T[]>(std::max(size, kBlock)), std::max(size, kBlock)});
    T* first = m_blocks[m_block].records.get() + m_used;
    m_used += size;
    return {first, size};
  }
  void Clear() { m_block = m_used = 0; }

 private:
  static constexpr std::size_t kBlock = 64 * 1024 / sizeof(T) + 1;
  struct Block {
    std::unique_ptr<T[]> records;
    std::size_t size;
  };
  std::vector<Block> m_blocks;
  std::size_t m_block = 0;
  std::size_t m_used = 0;
};

struct AttributeSeen {
  TreeText name;
  TreeText value;
  Position at;                      ///< unplaced (UnplacedElement)
  const char16_t* known = nullptr;  ///< the format's constant for the name (known_names.h), or null
  // The number the reader reads from the value, kept once asked for (ReadAsReader): several rules ask.
  enum class Number : std::int8_t { NotAsked, Read, None };
  mutable Number numberState = Number::NotAsked;
  mutable std::int32_t number = 0;
};

struct ElementNode {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  TreeText name;
  const char16_t* known = nullptr;  ///< the format's constant for the name (known_names.h), or null
  Position at;                      ///< unplaced (UnplacedElement)
  Position end;                     ///< where the parser reports the start tag's end
  Run<AttributeSeen> attributes;
  Run<std::uint32_t> children;  ///< element children, in order; set when the element closes
  std::size_t parent = kNone;
  Position text;  ///< the first text inside that is not white space; line 0 when there is none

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
  bool HoldsText() const { return text.line != 0; }
  /// True when the element says anything: attributes, elements or text.
  bool HoldsContent() const { return !attributes.empty() || !children.empty() || HoldsText(); }
};

/// Every element in document order (a parent before its children); the root, if any, first. The
/// records and texts live in a few blocks the tree keeps for the next file: a folder of presets is read
/// with few allocations, and a large file costs some tens of bytes for each attribute.
class ElementTree {
 public:
  std::size_t size() const { return m_nodes.size(); }
  bool empty() const { return m_nodes.empty(); }
  const ElementNode& operator[](std::size_t i) const { return m_nodes[i]; }
  ElementNode& operator[](std::size_t i) { return m_nodes[i]; }

  /// A new last node, a child of the last one opened and not yet closed, with `attributes` attributes
  /// whose fields the caller sets; the node's other fields are a new node's.
  ElementNode& Open(std::size_t attributes);
  /// The last node opened and not yet closed is closed: its children are set.
  void Close();
  /// `text`, held by the tree.
  TreeText Keep(std::string_view text);
  /// Room for `size` characters, held by the tree.
  char* Room(std::size_t size) { return size != 0 ? m_texts.Take(size).begin() : nullptr; }
  void Clear();

 private:
  std::vector<ElementNode> m_nodes;
  std::vector<std::uint32_t> m_open;                       // the nodes opened and not yet closed
  std::vector<std::vector<std::uint32_t>> m_openChildren;  // the children of each, their storage kept
  RunStore<AttributeSeen> m_attributes;
  RunStore<std::uint32_t> m_children;
  RunStore<char> m_texts;
};

}  // namespace kpreset
