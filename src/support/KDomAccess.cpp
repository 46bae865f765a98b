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

namespace {

// The node passed in is itself a candidate, so callers hand over the first node to consider. The
// loop stops only at an element or at null, which is what makes the downcast valid.
DOMElement* ElementAtOrAfter(DOMNode* node) {
  while (node != nullptr && node->getNodeType() != DOMNode::ELEMENT_NODE) node = node->getNextSibling();
  return static_cast<DOMElement*>(node);
}

}  // namespace

DOMElement* FirstElementChild(const DOMNode* parent) {
  return parent != nullptr ? ElementAtOrAfter(parent->getFirstChild()) : nullptr;
}

DOMElement* LastElementChild(const DOMNode* parent) {
  DOMNode* node = parent != nullptr ? parent->getLastChild() : nullptr;
  while (node != nullptr && node->getNodeType() != DOMNode::ELEMENT_NODE) node = node->getPreviousSibling();
  return static_cast<DOMElement*>(node);
}

DOMElement* NextElementSibling(const DOMNode* node) {
  return node != nullptr ? ElementAtOrAfter(node->getNextSibling()) : nullptr;
}

DOMElement* ElementChildAt(const DOMNode* parent, std::uint64_t position) {
  // getChildNodes()->item(i) walks from the first child on every call; one walk here is enough.
  DOMElement* child = FirstElementChild(parent);
  // Two ends are possible: position reaches 0 and child is the answer, or the siblings run out
  // first and child is null. With three children, position 2 takes two steps and position 3 ends
  // at null.
  for (; child != nullptr && position > 0; --position) child = NextElementSibling(child);
  return child;
}

// Walks all the siblings on each call, so keep it out of loop conditions; KChildCursor remembers
// the result for repeated questions.
std::uint64_t ElementChildCount(const DOMNode* parent) {
  std::uint64_t count = 0;
  for (DOMElement* child = FirstElementChild(parent); child != nullptr; child = NextElementSibling(child))
    ++count;
  return count;
}

KXmlVersion XmlVersionOf(const DOMNode* node) {
  if (node == nullptr) return KXmlVersion::k1_0;
  // The DOM gives a document node no owner document, so a document has to be recognised by its
  // type and used directly.
  const DOMDocument* document = node->getNodeType() == DOMNode::DOCUMENT_NODE
                                    ? static_cast<const DOMDocument*>(node)
                                    : node->getOwnerDocument();
  return document != nullptr ? XmlVersionOfText(document->getXmlVersion()) : KXmlVersion::k1_0;
}

bool FileCarries(const DOMNode* node, const XMLCh* text) { return XmlCarries(XmlVersionOf(node), text); }

bool FileCarriesEveryText(const DOMDocument& document) {
  const KXmlVersion version = XmlVersionOf(&document);
  // One preorder walk over sibling and parent links.
  const DOMNode* node = document.getFirstChild();
  while (node != nullptr) {
    const XMLCh* value = node->getNodeValue();
    const DOMNode::NodeType type = node->getNodeType();
    // A character reference is not recognised inside a comment, processing instruction or CDATA
    // section, so there each character must be able to stand as itself. Text and attribute values
    // may fall back on references and get the looser test.
    const bool literal = type == DOMNode::COMMENT_NODE || type == DOMNode::PROCESSING_INSTRUCTION_NODE ||
                         type == DOMNode::CDATA_SECTION_NODE;
    // Elements have a null value and skip this test; what they hold is checked through their
    // attributes here and their children later in the walk.
    if (value != nullptr && !(literal ? XmlCarriesLiterally(version, value) : XmlCarries(version, value)))
      return false;
    if (const DOMNamedNodeMap* attributes = node->getAttributes()) {
      for (XMLSize_t i = 0; i < attributes->getLength(); ++i)
        if (!XmlCarries(version, attributes->item(i)->getNodeValue())) return false;
    }
    // Children come before siblings. When a node has neither, the loop below climbs until an
    // ancestor has a next sibling. In <a><b/>x</a> the order is a, b, x; the climb then passes a
    // and the document and reaches null, which ends the walk.
    if (const DOMNode* child = node->getFirstChild()) {
      node = child;
      continue;
    }
    while (node != nullptr && node->getNextSibling() == nullptr) node = node->getParentNode();
    if (node != nullptr) node = node->getNextSibling();
  }
  return true;
}

DOMElement* CreatePresetElement(DOMDocument* document, const XMLCh* name) {
  // A document without a root element yet gives a null namespace, so its first element is made
  // without one. The new element is not attached to the tree; the caller has to insert it.
  const DOMElement* root = document->getDocumentElement();
  const XMLCh* ns = root != nullptr ? root->getNamespaceURI() : nullptr;
  return ns != nullptr ? document->createElementNS(ns, name) : document->createElement(name);
}

void SetDecimalAttribute(DOMElement* element, const XMLCh* name, std::int32_t value) {
  // The KDecimalText temporary lives until the end of this statement, so its text is valid for the
  // whole setAttribute call.
  element->setAttribute(name, KDecimalText(value).get());
}

}  // namespace Kestrune
