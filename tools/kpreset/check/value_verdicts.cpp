#include "value_verdicts.h"

#include "plugin/property_objects.h"

namespace kpreset {

std::optional<std::string> ValueVerdicts::WhyNot(Kestrune::KDataType type, std::optional<bool> switchedOn,
                                                 const std::string& data) {
  // The type and the state in a fixed-length head, then the text.
  std::string key(reinterpret_cast<const char*>(&type), sizeof type);
  key += !switchedOn ? '-' : *switchedOn ? '1' : '0';
  key += data;
  if (const auto known = m_verdicts.find(key); known != m_verdicts.end()) return known->second;
  std::optional<std::string> verdict = WhyNotAValue(type, switchedOn, data);
  if (m_verdicts.size() < kMostRemembered) m_verdicts.emplace(std::move(key), verdict);
  return verdict;
}

}  // namespace kpreset
