// Optional sections created on first write; a new one is attached only once it is filled, so a failure
// on the way leaves the document as it was.
#include "parser/KCachedSection.h"
#include "support/KDomAccess.h"

using namespace xercesc;

namespace Kestrune {

DOMElement* KCachedSection::Open() const {
  if (cached != nullptr) return cached;
  if (root == nullptr) return nullptr;
  return CreatePresetElement(document, name);
}

void KCachedSection::Commit(DOMElement* section) const {
  if (section == cached) return;
  cached = static_cast<DOMElement*>(root->appendChild(section));
}

}  // namespace Kestrune
