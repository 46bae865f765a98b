#include "element_tree.h"

#include <cstring>

namespace kpreset {

ElementNode& ElementTree::Open(std::size_t attributes) {
  const auto index = static_cast<std::uint32_t>(m_nodes.size());
  ElementNode& node = m_nodes.emplace_back();
  node.attributes = m_attributes.Take(attributes);
  for (AttributeSeen& attribute : node.attributes) attribute = AttributeSeen{};
  if (!m_open.empty()) {
    node.parent = m_open.back();
    m_openChildren[m_open.size() - 1].push_back(index);
  }
  m_open.push_back(index);
  if (m_openChildren.size() < m_open.size()) m_openChildren.emplace_back();
  m_openChildren[m_open.size() - 1].clear();
  return node;
}

void ElementTree::Close() {
  const std::vector<std::uint32_t>& children = m_openChildren[m_open.size() - 1];
  Run<std::uint32_t> kept = m_children.Take(children.size());
  std::copy(children.begin(), children.end(), kept.begin());
  m_nodes[m_open.back()].children = kept;
  m_open.pop_back();
}

TreeText ElementTree::Keep(std::string_view text) {
  if (text.empty()) return {};
  char* kept = Room(text.size());
  std::memcpy(kept, text.data(), text.size());
  return std::string_view(kept, text.size());
}

void ElementTree::Clear() {
  m_nodes.clear();
  m_open.clear();
  m_attributes.Clear();
  m_children.Clear();
  m_texts.Clear();
}

}  // namespace kpreset
