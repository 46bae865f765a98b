// A section of the preset that the reader caches and creates on first write.
#pragma once

#include <xercesc/dom/DOM.hpp>

namespace Kestrune {

/// A section element the reader caches (header, pre-filters, post-encode commands, filter settings). A new
/// one is kept under the root: appended in a document this reader built, put in the format's place in a
/// loaded one, so that a file that was valid stays so. Without a root (a document that still holds a list
/// element a reset made the reader forget, which a load would read first) there is nowhere to keep it, and
/// an element left detached would silently lose what the caller stores in it.
struct KCachedSection {
  xercesc::DOMDocument* document;
  xercesc::DOMElement* root;  // null when no new element can be kept
  xercesc::DOMElement*& cached;
  const XMLCh* name;
  bool inFormatOrder;  // a loaded document: a new element goes where the format puts it

  /// The cached element, or a new detached one to fill before Commit; null when none can be kept.
  xercesc::DOMElement* Open() const;
  /// After filling: attaches a new element from Open under the root and caches it.
  void Commit(xercesc::DOMElement* section) const;
};

}  // namespace Kestrune
