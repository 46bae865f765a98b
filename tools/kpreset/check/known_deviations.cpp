// Where documents the library writes knowingly differ from the schema it carries.

#include "check_rules.h"
#include "format/KPresetFormat.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

using namespace Kestrune;

struct RepeatedElement {
  const char16_t* element;
  const char16_t* parent;
};

// Elements the library's documents hold more than once: SetMetaData, SetDeinterlace and SetCrop appended
// a new element on each call before they took the place of the one an earlier call wrote, and files
// saved then keep the further elements.
constexpr RepeatedElement kRepeated[] = {
    {PresetElement::kMetaData, PresetElement::kRoot},
    {PresetElement::kDeinterlace, PresetElement::kFilterSettings},
    {PresetElement::kCrop, PresetElement::kFilterSettings},
};

}  // namespace

bool IsWrittenUndeclared(std::string_view element, std::string_view parent) {
  for (const auto& info : kPresetElements)
    if (!info.inSchema && info.parent != nullptr && SameText(element, info.name) &&
        SameText(parent, info.parent))
      return true;
  return false;
}

bool IsRepeatedByLibrary(std::string_view element, std::string_view parent) {
  for (const auto& entry : kRepeated)
    if (SameText(element, entry.element) && SameText(parent, entry.parent)) return true;
  return false;
}

// Streams are added without their vault and codec entry, which later calls append.
bool IsBuiltWithoutChildren(std::string_view element) { return SameText(element, PresetElement::kMedia); }

// A property whose value text is empty is written without Data, and read back as empty text.
bool IsLeftOutWhenEmpty(std::string_view element, std::string_view attribute) {
  return SameText(element, PresetElement::kProperty) && SameText(attribute, PresetAttribute::kData);
}

bool IsRootNamespaceAttribute(std::string_view attribute) {
  return SameText(attribute, PresetAttribute::kNamespace);
}

}  // namespace kpreset
