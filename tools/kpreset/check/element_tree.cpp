#include "element_tree.h"

namespace kpreset {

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
