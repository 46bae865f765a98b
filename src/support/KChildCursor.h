// Element children by position, for the lists a host walks by index (targets, pre-filters, post-encode
// commands).
#pragma once

#include <cstdint>

#include <xercesc/dom/DOM.hpp>

namespace Kestrune {

/// Remembers the last element child it found, and the count, so that asking for positions 0, 1, ...,
/// n-1 in turn walks the children once instead of once per position. Any change to the document (Xerces-C
/// counts them per document) or another parent starts it over from the first child; Reset() when the
/// document goes, since a new one may reuse the addresses.
class KChildCursor {
 public:
  /// The element child of `parent` at `position` (from 0); null past the end or for a null parent.
  xercesc::DOMElement* At(const xercesc::DOMNode* parent, std::uint64_t position);
  /// How many element children `parent` has; 0 when it is null.
  std::uint64_t Count(const xercesc::DOMNode* parent);
  void Reset() { m_parent = nullptr; }

 private:
  // Makes the cursor follow `parent` as the document is now; false when nothing is remembered of it.
  bool Follow(const xercesc::DOMNode* parent);

  const xercesc::DOMNode* m_parent = nullptr;
  int m_changes = 0;
  std::uint64_t m_position = 0;
  xercesc::DOMElement* m_element = nullptr;  // at m_position; null: none found yet
  std::uint64_t m_count = 0;
  bool m_counted = false;
};

}  // namespace Kestrune
