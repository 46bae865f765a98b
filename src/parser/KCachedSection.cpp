// Optional sections created on first write; a new one is attached only once it is filled, so a failure
// on the way leaves the document as it was.
#include "parser/KCachedSection.h"

#include <xercesc/util/XMLString.hpp>

#include "format/KPresetFormat.h"
#include "support/KDomAccess.h"

using namespace xercesc;

namespace Kestrune {

namespace {

constexpr std::size_t kNotASection = ~std::size_t{0};

// The position of a section of the root among the format's sections.
std::size_t FormatPosition(const XMLCh* name) {
  std::size_t position = 0;
  for (const KPresetElementInfo& element : kPresetElements) {
    if (element.parent != PresetElement::kRoot) continue;
    if (XMLString::equals(element.name, name)) return position;
    ++position;
  }
  return kNotASection;
}

// The node a new section `name` goes before: right after the last section the format puts before it, or
// before the first element when there is none. Elements the format does not know are passed over.
DOMNode* PlaceOf(DOMElement* root, const XMLCh* name) {
  const std::size_t position = FormatPosition(name);
  DOMElement* earlier = nullptr;
  for (DOMElement* child = FirstElementChild(root); child != nullptr; child = NextElementSibling(child)) {
    const std::size_t at = FormatPosition(child->getTagName());
    if (at != kNotASection && at < position) earlier = child;
  }
  return earlier != nullptr ? earlier->getNextSibling() : FirstElementChild(root);
}

}  // namespace

DOMElement* KCachedSection::Open() const {
  if (cached != nullptr) return cached;
  if (root == nullptr) return nullptr;
  return CreatePresetElement(document, name);
}

void KCachedSection::Commit(DOMElement* section) const {
  if (section == cached) return;
  DOMNode* before = inFormatOrder ? PlaceOf(root, name) : nullptr;
  cached = static_cast<DOMElement*>(root->insertBefore(section, before));
}

}  // namespace Kestrune
