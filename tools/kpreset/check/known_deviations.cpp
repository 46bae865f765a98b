// Where documents the library writes knowingly differ from the schema it carries.

#include "check_rules.h"
#include "format/KPresetFormat.h"
#include "text.h"

namespace kpreset {
namespace {

using namespace Kestrune;

bool Is(const std::string& name, const char16_t* formatName) { return ToUtf16(name) == formatName; }

struct RepeatedElement {
  const char16_t* element;
  const char16_t* parent;
};

// The writing operations append a new element on each call instead of replacing the first.
constexpr RepeatedElement kRepeated[] = {
    {PresetElement::kMetaData, PresetElement::kRoot},
    {PresetElement::kDeinterlace, PresetElement::kFilterSettings},
    {PresetElement::kCrop, PresetElement::kFilterSettings},
};

}  // namespace

bool IsWrittenUndeclared(const std::string& element, const std::string& parent) {
  for (const auto& info : kPresetElements)
    if (!info.inSchema && info.parent != nullptr && Is(element, info.name) && Is(parent, info.parent))
      return true;
  return false;
}

bool IsRepeatedByLibrary(const std::string& element, const std::string& parent) {
  for (const auto& entry : kRepeated)
    if (Is(element, entry.element) && Is(parent, entry.parent)) return true;
  return false;
}

// Streams are added without their vault and codec entry, which later calls append.
bool IsBuiltWithoutChildren(const std::string& element) { return Is(element, PresetElement::kMedia); }

// A property whose value text is empty is written without Data, and read back as empty text.
bool IsLeftOutWhenEmpty(const std::string& element, const std::string& attribute) {
  return Is(element, PresetElement::kProperty) && attribute == "Data";
}

bool IsRootNamespaceAttribute(const std::string& attribute) { return Is(attribute, kNamespaceAttribute); }

}  // namespace kpreset
