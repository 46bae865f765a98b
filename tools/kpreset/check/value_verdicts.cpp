#include "value_verdicts.h"

#include "plugin/property_objects.h"

namespace kpreset {

std::optional<std::string> ValueVerdicts::WhyNot(Kestrune::KDataType type, std::optional<bool> switchedOn,
                                                 std::string_view data) {
  // The type and the state in a fixed-length head, then the text; the key's storage is kept.
  m_key.assign(reinterpret_cast<const char*>(&type), sizeof type);
  m_key += !switchedOn ? '-' : *switchedOn ? '1' : '0';
  m_key += data;
  if (const auto known = m_verdicts.find(m_key); known != m_verdicts.end()) return known->second;
  std::optional<std::string> verdict = WhyNotAValue(type, switchedOn, std::string(data));
  if (m_verdicts.size() < kMostRemembered) m_verdicts.emplace(m_key, verdict);
  return verdict;
}

}  // namespace kpreset
