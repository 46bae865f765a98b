// What the reader makes of a file's texts beyond the schema: flags it keeps 8 bits of, data-type names
// it does not know, media kinds it does not tell apart. What it cannot read at all is a loss.
#include <optional>
#include <string>

#include "check_rules.h"
#include "format/KDataTypeNames.h"
#include "format/KMediaFormat.h"
#include "format/KPresetFormat.h"
#include "model/data_type_names.h"
#include "text/utf_conversion.h"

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

bool Contains(const std::vector<const char16_t*>& names, const char16_t* name) {
  for (const char16_t* entry : names)
    if (entry == name) return true;
  return false;
}

// Why the reader makes a plain property of a Property with these Flags, or an empty text when it
// makes a switchable one: Flags neither on nor off, or a type without a switchable form.
std::string PlainFlags(const ElementNode& property, std::int32_t flags) {
  if (flags != kFlagsSwitchedOn && flags != kFlagsSwitchedOff)
    return "read as a plain property; a switchable one has Flags 1 (on) or 2 (off)";
  // A Type the reader does not know is a finding of its own.
  const AttributeSeen* type = property.Attribute(Attribute::kType);
  if (type == nullptr || !IsKnownTypeText(type->value)) return {};
  const Kestrune::KDataType number = Kestrune::DataTypeOfTypeText(ToUtf16(std::string(type->value)).c_str());
  if (CanBeSwitchable(number)) return {};
  return "a " + DataTypeName(number) + " property is never switchable; read as a plain property";
}

// Numbers the reader cannot read at all are losses, which the reach rules report.
void CheckNumbers(const ElementNode& element, FindingList& out) {
  for (const auto& rule : kNumeric) {
    if (!element.Is(rule.element)) continue;
    for (const auto& attribute : element.attributes) {
      if (attribute.known == nullptr || !Contains(rule.numbers, attribute.known)) continue;
      const auto number = ReadAsReader(attribute);
      if (!number) continue;
      const auto where = [&] { return element.name + " " + attribute.name + "=\"" + attribute.value + "\""; };
      if (Contains(rule.flags, attribute.known) && (*number < 0 || *number > 255)) {
        out.Warning(attribute.at, Rule::kFlagBits,
                    where() + ": the reader keeps only the low 8 bits of this flag");
      } else if (element.Is(Element::kProperty) && attribute.known == Attribute::kFlags) {
        const std::string plain = PlainFlags(element, *number);
        if (!plain.empty()) out.Warning(attribute.at, Rule::kPlainFlags, where() + ": " + plain);
      }
    }
  }
}

void CheckTexts(const ElementNode& element, FindingList& out) {
  if (element.Is(Element::kProperty)) {
    if (const AttributeSeen* type = element.Attribute(Attribute::kType);
        type != nullptr && !IsKnownTypeText(type->value)) {
      // Any other text is a loss the reach reports: the reader reads the data, a save renames the type.
      if (SameText(type->value, kNamelessTypeText))
        out.Warning(type->at, Rule::kNamelessType,
                    "Property Type=\"" + type->value +
                        "\": written for a data type without a name; read as custom data");
    }
  } else if (element.Is(Element::kMedia)) {
    const AttributeSeen* format = element.Attribute(Attribute::kMediaFormat);
    if (format != nullptr && !SameText(format->value, MediaFormatText::kAudio) &&
        !SameText(format->value, MediaFormatText::kVideo))
      out.Warning(format->at, Rule::kMediaFormat,
                  "Media MediaFormat=\"" + format->value +
                      "\": the reader recognises only Audio and Video; a stream "
                      "of another kind can hide the streams after it");
  }
}

}  // namespace

void CheckReaderNeeds(const ElementNode& element, FindingList& out) {
  if (element.known == nullptr) return;  // the reader reads nothing of an element the format lacks
  CheckNumbers(element, out);
  CheckTexts(element, out);
}

}  // namespace kpreset
