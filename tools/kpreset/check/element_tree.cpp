#include "element_tree.h"

#include <cassert>
#include <string>

#include "known_names.h"

namespace kpreset {

// Names of the format are compared by identity: a name of the file is the format's only when its
// known constant was found for it.
const AttributeSeen* ElementNode::Attribute(const char16_t* attribute) const {
  assert(KnownAttribute(attribute, std::char_traits<char16_t>::length(attribute)) == attribute);
  for (const auto& seen : attributes)
    if (seen.known == attribute) return &seen;
  return nullptr;
}

bool ElementNode::Is(const char16_t* element) const {
  assert(KnownElement(element, std::char_traits<char16_t>::length(element)) == element);
  return known == element;
}

ElementNode& ElementTree::Add(std::size_t attributes) {
  if (m_size == m_nodes.size()) m_nodes.emplace_back();
  ElementNode& node = m_nodes[m_size++];
  node.name.clear();
  node.known = nullptr;
  node.at = node.end = Position{};
  node.attributes.resize(attributes);
  for (AttributeSeen& attribute : node.attributes) attribute.numberState = AttributeSeen::Number::NotAsked;
  node.parent = ElementNode::kNone;
  node.children.clear();
  node.text.reset();
  return node;
}

}  // namespace kpreset
