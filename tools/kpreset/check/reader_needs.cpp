// What the reader needs of a file beyond the schema: the numbers it parses, the data-type names it
// knows, and the few texts it tells apart.
#include <xercesc/util/NumberFormatException.hpp>
#include <xercesc/util/XMLString.hpp>

#include "check_rules.h"
#include "data_types.h"
#include "text.h"

namespace kpreset {
namespace {

struct NumericAttributes {
  const char* element;
  std::vector<const char*> numbers;  // read with XMLString::parseInt
  std::vector<const char*> flags;    // of those, the ones kept as 8 bits
};

const NumericAttributes kNumeric[] = {
    {"Property", {"ID", "Flags", "Size"}, {}},
    {"Target", {"ID"}, {}},
    {"PreFilters", {"State"}, {}},
    {"PreFilter", {"ID", "State"}, {}},
    {"PostEncodeCmds", {"State"}, {}},
    {"PostEncodeCmd", {"ID"}, {}},
    {"Deinterlace", {"ApplyDeinterlace"}, {"ApplyDeinterlace"}},
    {"Crop", {"Left", "Top", "Right", "Bottom", "Zoom", "ApplyCrop"}, {"Zoom", "ApplyCrop"}},
    {"EmulateVideo", {"DoEmulateVideo"}, {"DoEmulateVideo"}},
};

const AttributeSeen* Find(const std::vector<AttributeSeen>& attributes, const char* name) {
  for (const auto& attribute : attributes)
    if (attribute.name == name) return &attribute;
  return nullptr;
}

bool Contains(const std::vector<const char*>& names, const std::string& name) {
  for (const char* entry : names)
    if (name == entry) return true;
  return false;
}

// The reader's own number parser decides; it reads any text that strtol would, sign and blanks included.
std::optional<long long> ParseAsReader(const std::string& text) {
  try {
    return xercesc::XMLString::parseInt(ToUtf16(text).c_str());
  } catch (const xercesc::XMLException&) {
    return std::nullopt;
  }
}

bool SchemaTypesNumber(const ElementRule* rule, const std::string& attribute) {
  const AttributeRule* declared = rule != nullptr ? rule->Attribute(attribute) : nullptr;
  return declared != nullptr &&
         (declared->dataType == "ui4" || declared->dataType == "int" || declared->dataType == "i4");
}

void CheckNumbers(const std::string& element, const ElementRule* schemaRule,
                  const std::vector<AttributeSeen>& attributes, Position at, FindingList& out) {
  for (const auto& rule : kNumeric) {
    if (element != rule.element) continue;
    for (const auto& attribute : attributes) {
      if (!Contains(rule.numbers, attribute.name)) continue;
      const auto number = ParseAsReader(attribute.value);
      const std::string where = element + " " + attribute.name + "=\"" + attribute.value + "\"";
      if (!number) {
        if (!SchemaTypesNumber(schemaRule, attribute.name))
          out.Error(at, where + ": the reader cannot read this as a number");
      } else if (Contains(rule.flags, attribute.name) && (*number < 0 || *number > 255)) {
        out.Warning(at, where + ": the reader keeps only the low 8 bits of this flag");
      } else if (element == "Property" && attribute.name == "Flags" && *number != 1 && *number != 2) {
        out.Warning(at, where + ": read as a plain property; a switchable one has Flags 1 (on) or 2 (off)");
      }
    }
  }
}

void CheckTexts(const std::string& element, const std::vector<AttributeSeen>& attributes, Position at,
                FindingList& out) {
  if (element == "Property") {
    if (const AttributeSeen* type = Find(attributes, "Type");
        type != nullptr && !IsKnownTypeText(type->value)) {
      if (type->value == "InValid") {
        out.Warning(at,
                    "Property Type=\"InValid\": written for a data type without a name; read as custom data");
      } else {
        out.Error(at, "Property Type=\"" + type->value +
                          "\" is not a data type the reader knows; it reads the "
                          "property as custom data");
      }
    }
  } else if (element == "Header") {
    if (const AttributeSeen* version = Find(attributes, "Version");
        version != nullptr && version->value.empty())
      out.Error(at, "Header Version is empty: the reader reads no property of a preset without a version");
  } else if (element == "Media") {
    const AttributeSeen* format = Find(attributes, "MediaFormat");
    if (format != nullptr && format->value != "Audio" && format->value != "Video")
      out.Warning(at, "Media MediaFormat=\"" + format->value +
                          "\": the reader recognises only Audio and Video; a stream "
                          "of another kind can hide the streams after it");
  } else if (element == "MetaData") {
    const AttributeSeen* value = Find(attributes, "Value");
    if (value != nullptr && value->value != "StandardMetaData" && value->value != "CustomMetaData" &&
        value->value != "StandardAndCustomMetaData")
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
