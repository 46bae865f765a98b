/*
 * Finds element children by position and counts them, resuming from the last child found while the
 * parent and the document's change count stay the same. For a non-null parent, At and Count both
 * go through Follow first, which drops the remembered child and count together.
 */
#include "support/KChildCursor.h"

#include <xercesc/dom/impl/DOMDocumentImpl.hpp>

#include "support/KDomAccess.h"

using namespace xercesc;

namespace Kestrune {

namespace {

// Every document Xerces-C makes is its DOMDocumentImpl, which counts the changes to its tree for its
// own node lists.
int ChangesOf(const DOMNode* node) {
  return static_cast<const DOMDocumentImpl*>(node->getOwnerDocument())->changes();
}

}  // namespace

bool KChildCursor::Follow(const DOMNode* parent) {
  const int changes = ChangesOf(parent);
  if (parent == m_parent && changes == m_changes) return true;
  m_parent = parent;
  m_changes = changes;
  m_element = nullptr;
  m_counted = false;
  return false;
}

DOMElement* KChildCursor::At(const DOMNode* parent, std::uint64_t position) {
  if (parent == nullptr) return nullptr;
  DOMElement* child = nullptr;
  std::uint64_t at = 0;
  // Sibling links are followed forward only: after position 3, asking for 5 takes two steps, while
  // asking for 2 starts again from the first child.
  if (Follow(parent) && m_element != nullptr && position >= m_position) {
    child = m_element;
    at = m_position;
  } else {
    child = FirstElementChild(parent);
  }
  for (; child != nullptr && at < position; ++at) child = NextElementSibling(child);
  // A miss past the end keeps the last child found, so the cursor stays usable.
  if (child != nullptr) {
    m_element = child;
    m_position = position;
  }
  return child;
}

std::uint64_t KChildCursor::Count(const DOMNode* parent) {
  if (parent == nullptr) return 0;
  if (!Follow(parent) || !m_counted) {
    m_count = ElementChildCount(parent);
    m_counted = true;
  }
  return m_count;
}

}  // namespace Kestrune
