// What the reader needs of a file beyond the schema: the numbers it parses, the data-type names it
// knows, and the few texts it tells apart.
#include <optional>

#include "check_rules.h"
#include "data_types.h"
#include "format/KDataTypeNames.h"
#include "format/KMediaFormat.h"
#include "format/KMetaDataLayout.h"
#include "format/KNumberText.h"
#include "format/KPresetFormat.h"
#include "text.h"

namespace kpreset {
namespace {

using namespace Kestrune;
namespace Element = PresetElement;
namespace Attribute = PresetAttribute;

struct NumericAttributes {
  const char16_t* element;
  std::vector<const char16_t*> numbers;  // read with the reader's decimal reader
  std::vector<const char16_t*> flags;    // of those, the ones kept as 8 bits
};

const NumericAttributes kNumeric[] = {
    {Element::kProperty, {Attribute::kID, Attribute::kFlags, Attribute::kSize}, {}},
    {Element::kTarget, {Attribute::kID}, {}},
    {Element::kPreFilters, {Attribute::kState}, {}},
    {Element::kPreFilter, {Attribute::kID, Attribute::kState}, {}},
    {Element::kPostEncodeCmds, {Attribute::kState}, {}},
    {Element::kPostEncodeCmd, {Attribute::kID}, {}},
    {Element::kDeinterlace, {Attribute::kApplyDeinterlace}, {Attribute::kApplyDeinterlace}},
    {Element::kCrop,
     {Attribute::kLeft, Attribute::kTop, Attribute::kRight, Attribute::kBottom, Attribute::kZoom,
      Attribute::kApplyCrop},
     {Attribute::kZoom, Attribute::kApplyCrop}},
    {Element::kEmulateVideo, {Attribute::kDoEmulateVideo}, {Attribute::kDoEmulateVideo}},
};

const AttributeSeen* Find(const std::vector<AttributeSeen>& attributes, const char16_t* name) {
  for (const auto& attribute : attributes)
    if (SameText(attribute.name, name)) return &attribute;
  return nullptr;
}

bool Contains(const std::vector<const char16_t*>& names, const std::string& name) {
  for (const char16_t* entry : names)
    if (SameText(name, entry)) return true;
  return false;
}

// The reader's own number reader decides: signed 32-bit numbers only, whatever the schema's type allows.
std::optional<std::int32_t> ParseAsReader(const std::string& text) {
  std::int32_t value = 0;
  if (Failed(ParseDecimal(ToUtf16(text).c_str(), value))) return std::nullopt;
  return value;
}

// True when the schema's own type check already reports the text as no number of its type.
bool SchemaRefusesNumber(const ElementRule* rule, const std::string& attribute, const std::string& text) {
  const AttributeRule* declared = rule != nullptr ? rule->Attribute(attribute) : nullptr;
  return declared != nullptr && !IsSchemaNumber(declared->dataType, text);
}

void CheckNumbers(const std::string& element, const ElementRule* schemaRule,
                  const std::vector<AttributeSeen>& attributes, Position at, FindingList& out) {
  for (const auto& rule : kNumeric) {
    if (!SameText(element, rule.element)) continue;
    for (const auto& attribute : attributes) {
      if (!Contains(rule.numbers, attribute.name)) continue;
      const auto number = ParseAsReader(attribute.value);
      const std::string where = element + " " + attribute.name + "=\"" + attribute.value + "\"";
      if (!number) {
        if (!SchemaRefusesNumber(schemaRule, attribute.name, attribute.value))
          out.Error(at, where + ": the reader cannot read this as a number");
      } else if (Contains(rule.flags, attribute.name) && (*number < 0 || *number > 255)) {
        out.Warning(at, where + ": the reader keeps only the low 8 bits of this flag");
      } else if (SameText(element, Element::kProperty) && SameText(attribute.name, Attribute::kFlags) &&
                 *number != kFlagsSwitchedOn && *number != kFlagsSwitchedOff) {
        out.Warning(at, where + ": read as a plain property; a switchable one has Flags 1 (on) or 2 (off)");
      }
    }
  }
}

void CheckTexts(const std::string& element, const std::vector<AttributeSeen>& attributes, Position at,
                FindingList& out) {
  if (SameText(element, Element::kProperty)) {
    if (const AttributeSeen* type = Find(attributes, Attribute::kType);
        type != nullptr && !IsKnownTypeText(type->value)) {
      if (SameText(type->value, kNamelessTypeText)) {
        out.Warning(at, "Property Type=\"" + type->value +
                            "\": written for a data type without a name; read as custom data");
      } else {
        out.Error(at, "Property Type=\"" + type->value +
                          "\" is not a data type the reader knows; it reads the "
                          "property as custom data");
      }
    }
  } else if (SameText(element, Element::kHeader)) {
    if (const AttributeSeen* version = Find(attributes, Attribute::kVersion);
        version != nullptr && version->value.empty())
      out.Error(at, "Header Version is empty: the reader reads no property of a preset without a version");
  } else if (SameText(element, Element::kMedia)) {
    const AttributeSeen* format = Find(attributes, Attribute::kMediaFormat);
    if (format != nullptr && !SameText(format->value, MediaFormatText::kAudio) &&
        !SameText(format->value, MediaFormatText::kVideo))
      out.Warning(at, "Media MediaFormat=\"" + format->value +
                          "\": the reader recognises only Audio and Video; a stream "
                          "of another kind can hide the streams after it");
  } else if (SameText(element, Element::kMetaData)) {
    const AttributeSeen* value = Find(attributes, Attribute::kValue);
    if (value != nullptr && !SameText(value->value, MetaDataLayoutText::kStandard) &&
        !SameText(value->value, MetaDataLayoutText::kCustom) &&
        !SameText(value->value, MetaDataLayoutText::kStandardAndCustom))
      out.Warning(at, "MetaData Value=\"" + value->value + "\": the reader hands out no vault for it");
  }
}

}  // namespace

void CheckReaderNeeds(const std::string& element, const ElementRule* rule,
                      const std::vector<AttributeSeen>& attributes, Position at, FindingList& out) {
  CheckNumbers(element, rule, attributes, at, out);
  CheckTexts(element, attributes, at, out);
}

}  // namespace kpreset
