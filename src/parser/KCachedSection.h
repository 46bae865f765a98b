// An optional section of the preset that the reader caches and creates on first write.
#pragma once

#include <xercesc/dom/DOM.hpp>

namespace Kestrune {

/// A section element the reader caches (pre-filters, post-encode commands, filter settings). A new one
/// can only be kept under a root element this reader holds: a loaded document has none, and an element
/// left detached would silently lose what the caller stores in it.
struct KCachedSection {
  xercesc::DOMDocument* document;
  xercesc::DOMElement* root;  // null for a loaded document
  xercesc::DOMElement*& cached;
  const XMLCh* name;

  /// The cached element, or a new detached one to fill before Commit; null when none can be kept.
  xercesc::DOMElement* Open() const;
  /// After filling: attaches a new element from Open as the root's last child and caches it.
  void Commit(xercesc::DOMElement* section) const;
};

}  // namespace Kestrune
