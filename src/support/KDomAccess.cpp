// DOM reads and writes shared by the section accessors.
#include "support/KDomAccess.h"

#include "format/KNumberText.h"

using namespace xercesc;

namespace Kestrune {

const XMLCh* AttributeText(const DOMNode* node, const XMLCh* name) {
  if (node == nullptr) return nullptr;
  DOMNamedNodeMap* attributes = node->getAttributes();
  if (attributes == nullptr) return nullptr;
  DOMNode* attribute = attributes->getNamedItem(name);
  if (attribute == nullptr) return nullptr;
  // An attribute's getNodeValue reaches its text through a dynamic_cast, a large share of a load's time.
  // For an attribute of one text node, what a parse and setAttribute make, it returns that node's value:
  // taken here directly. Any other attribute goes the general way.
  const DOMNode* text = attribute->getFirstChild();
  if (text != nullptr && text->getNodeType() == DOMNode::TEXT_NODE && text->getNextSibling() == nullptr)
    return text->getNodeValue();
  return attribute->getNodeValue();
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
