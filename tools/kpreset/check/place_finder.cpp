#include "place_finder.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "check_rules.h"
#include "text/utf_conversion.h"

namespace kpreset {

Position PlaceFinder::Find(Position at) const {
  if (at.line != kUnplaced) return at;
  const std::size_t element = static_cast<std::size_t>(at.column >> 32);
  const std::uint32_t attribute = static_cast<std::uint32_t>(at.column);
  if (element != m_element) {
    m_source.Tag(m_tree[element].end, m_places);
    m_element = element;
  }
  if (attribute == 0) return m_places.start;
  // The last place of that name counts, as the parser keeps the last of any repeated name.
  const std::u16string name = ToUtf16(std::string(m_tree[element].attributes[attribute - 1].name));
  for (auto place = m_places.attributes.rbegin(); place != m_places.attributes.rend(); ++place)
    if (place->first == name) return place->second;
  return m_places.start;
}

Position FindingList::Placed(Position at) const { return m_places != nullptr ? m_places->Find(at) : at; }

void PlaceFinder::PlaceAll(std::vector<Finding>& findings) const {
  std::vector<std::pair<std::uint64_t, std::size_t>> unplaced;  // element and attribute, finding
  for (std::size_t i = 0; i < findings.size(); ++i)
    if (findings[i].line == kUnplaced) unplaced.emplace_back(findings[i].column, i);
  std::sort(unplaced.begin(), unplaced.end());
  for (const auto& [column, i] : unplaced) {
    const Position at = Find({kUnplaced, column});
    findings[i].line = at.line;
    findings[i].column = at.column;
  }
}

}  // namespace kpreset
