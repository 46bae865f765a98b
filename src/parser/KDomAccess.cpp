// DOM reads and writes shared by the section accessors.
#include "parser/KDomAccess.h"

#include "parser/KNumberText.h"

using namespace xercesc;

namespace Kestrune {

const XMLCh* AttributeText(const DOMNode* node, const XMLCh* name) {
  if (node == nullptr) return nullptr;
  DOMNamedNodeMap* attributes = node->getAttributes();
  if (attributes == nullptr) return nullptr;
  DOMNode* attribute = attributes->getNamedItem(name);
  return attribute != nullptr ? attribute->getNodeValue() : nullptr;
}

DOMNode* ChildAt(const DOMNode* parent, std::uint64_t position) {
  if (parent == nullptr) return nullptr;
  // getChildNodes()->item(i) walks from the first child on every call; one walk here is enough.
  DOMNode* child = parent->getFirstChild();
  for (; child != nullptr && position > 0; --position) child = child->getNextSibling();
  return child;
}

DOMElement* CreatePresetElement(DOMDocument* document, const XMLCh* name) {
  const DOMElement* root = document->getDocumentElement();
  const XMLCh* ns = root != nullptr ? root->getNamespaceURI() : nullptr;
  return ns != nullptr ? document->createElementNS(ns, name) : document->createElement(name);
}

void SetDecimalAttribute(DOMElement* element, const XMLCh* name, std::int32_t value) {
  element->setAttribute(name, KDecimalText(value).get());
}

}  // namespace Kestrune
