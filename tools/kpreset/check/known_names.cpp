#include "known_names.h"

#include <cstring>
#include <string>
#include <vector>

#include "format/KPresetFormat.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

using namespace Kestrune;

// The names by length, so that a lookup compares a name with the few of its length only.
class NamesByLength {
 public:
  template <class Names>
  explicit NamesByLength(const Names& names) {
    for (const char16_t* name : names) {
      const std::size_t length = std::char_traits<char16_t>::length(name);
      if (m_byLength.size() <= length) m_byLength.resize(length + 1);
      m_byLength[length].push_back({name, ToUtf8(name)});
    }
  }

  const KnownName* Find(const char16_t* name, std::size_t length) const {
    if (length >= m_byLength.size()) return nullptr;
    for (const KnownName& known : m_byLength[length])
      if (known.name[0] == name[0] && std::memcmp(known.name, name, length * sizeof(char16_t)) == 0)
        return &known;
    return nullptr;
  }

 private:
  std::vector<std::vector<KnownName>> m_byLength;
};

std::vector<const char16_t*> ElementNames() {
  std::vector<const char16_t*> names;
  for (const auto& element : kPresetElements) names.push_back(element.name);
  return names;
}

}  // namespace

const KnownName* FindKnownElement(const char16_t* name, std::size_t length) {
  static const NamesByLength names(ElementNames());
  return names.Find(name, length);
}

const KnownName* FindKnownAttribute(const char16_t* name, std::size_t length) {
  static const NamesByLength names(kPresetAttributeNames);
  return names.Find(name, length);
}

const char16_t* KnownElement(const char16_t* name, std::size_t length) {
  const KnownName* known = FindKnownElement(name, length);
  return known != nullptr ? known->name : nullptr;
}

const char16_t* KnownAttribute(const char16_t* name, std::size_t length) {
  const KnownName* known = FindKnownAttribute(name, length);
  return known != nullptr ? known->name : nullptr;
}

const char16_t* KnownAttributeNamed(const std::string& name) {
  // The format's names are ASCII: a name beyond it is none of them.
  std::u16string wide;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return nullptr;
    wide.push_back(static_cast<unsigned char>(c));
  }
  return KnownAttribute(wide.c_str(), wide.size());
}

}  // namespace kpreset
