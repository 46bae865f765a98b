// The places of findings, looked up in the file only for the elements and attributes a finding names.
#pragma once

#include <cstddef>
#include <vector>

#include "element_tree.h"
#include "preset_check.h"
#include "source_text.h"

namespace kpreset {

/// Turns an unplaced Position (UnplacedElement) into where its start tag or attribute starts.
class PlaceFinder {
 public:
  /// Both must outlive this object; the tree may grow between calls.
  PlaceFinder(const SourceText& source, const ElementTree& tree) : m_source(source), m_tree(tree) {}

  /// `at` itself when it is placed already.
  Position Find(Position at) const;
  /// Places every unplaced finding, start tag after start tag in document order: SourceText's cursor
  /// then passes once through the file.
  void PlaceAll(std::vector<Finding>& findings) const;

 private:
  const SourceText& m_source;
  const ElementTree& m_tree;
  mutable std::size_t m_element = static_cast<std::size_t>(-1);
  mutable TagPlaces m_places;
};

}  // namespace kpreset
