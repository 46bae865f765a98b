// Attributes against the element type's declarations, and the XDR number types the schema uses.
#include <cstdint>
#include <string_view>

#include "check_rules.h"

namespace kpreset {
namespace {

// Digits only, at most `limit` when read as an unsigned number. Asked for every number attribute of a
// file: read in place, without a copy.
bool IsUnsigned(std::string_view text, std::uint64_t limit) {
  // Ten digits are enough for 4294967295, and the largest ten-digit number, 9999999999, is far
  // from overflowing 64 bits. Longer texts are refused whatever their value, leading zeros
  // included.
  if (text.empty() || text.size() > 10) return false;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value <= limit;
}

// Takes an optional sign and checks the digits after it against the limit for that sign:
// "-2147483648" passes, "2147483648" does not. A sign alone leaves an empty text, which IsUnsigned
// refuses.
bool IsSigned32(std::string_view text) {
  if (text.empty()) return false;
  const bool negative = text[0] == '-';
  if (!negative && text[0] != '+') return IsUnsigned(text, 2147483647ull);
  return IsUnsigned(text.substr(1), negative ? 2147483648ull : 2147483647ull);
}

// Reports at most one finding for a value. An attribute whose rule has no number type passes
// through unchecked.
void CheckType(const AttributeRule& rule, const std::string& element, TreeText value, Position at,
               FindingList& out) {
  // Most values are right: the text of a finding is made only for one.
  const auto where = [&] { return element + " " + rule.name + "=\"" + value + "\""; };
  if (rule.number == NumberType::Unsigned32) {
    if (IsUnsigned(value, 4294967295ull)) return;
    // "-1" stands for 4294967295 and is only a deviation. "-2147483649" does not fit 32 bits and
    // goes on to the error below, as does "+5", since ui4 takes no sign other than this minus.
    if (value.size() > 1 && value[0] == '-' && IsSigned32(value)) {
      out.Deviation(at, Rule::kNegativeUnsigned,
                    where() +
                        " is negative, not ui4: the library writes unsigned numbers from 2147483648 up as "
                        "negative ones, and reads them back as the same 32 bits (known deviation)");
      return;
    }
    out.Error(at, Rule::kAttributeType, where() + ": not an unsigned 32-bit number (ui4)");
  } else if (rule.number == NumberType::Signed32) {
    if (!IsSigned32(value))
      out.Error(at, Rule::kAttributeType, where() + ": not a signed 32-bit number (" + rule.dataType + ")");
  }
}

}  // namespace

// Type names outside these three give None, which means that no number check applies, not that the
// type is unknown.
NumberType NumberTypeOf(const std::string& dataType) {
  if (dataType == "ui4") return NumberType::Unsigned32;
  if (dataType == "int" || dataType == "i4") return NumberType::Signed32;
  return NumberType::None;
}

bool IsSchemaNumber(const std::string& dataType, const std::string& text) {
  switch (NumberTypeOf(dataType)) {
    case NumberType::Unsigned32:
      // The same two cases as in CheckType, where the second one is a deviation; here both count
      // as numbers, so keep the two in step.
      return IsUnsigned(text, 4294967295ull) || (text.size() > 1 && text[0] == '-' && IsSigned32(text));
    case NumberType::Signed32:
      return IsSigned32(text);
    case NumberType::None:
      break;
  }
  return true;
}

namespace {

// Names are the same when both are the same name of the format, or neither is one and their texts agree.
bool SameName(const AttributeSeen& seen, const AttributeRule& declared) {
  return seen.known != nullptr ? seen.known == declared.known
                               : declared.known == nullptr && seen.name == declared.name;
}

// Looks from the declaration to the attributes present; Declared below looks the other way.
// CheckAttributes only asks whether the result is null.
const AttributeSeen* Find(Run<AttributeSeen> attributes, const AttributeRule& declared) {
  for (const auto& attribute : attributes)
    if (SameName(attribute, declared)) return &attribute;
  return nullptr;
}

const AttributeRule* Declared(const ElementRule& rule, const AttributeSeen& attribute) {
  for (const auto& declared : rule.attributes)
    if (SameName(attribute, declared)) return &declared;
  return nullptr;
}

}  // namespace

// Works in two passes: first each attribute present is matched to a declaration, then each
// required declaration is matched to an attribute. The first pass places findings at the
// attribute, the second at the element, since a missing attribute has no place of its own.
void CheckAttributes(const ElementRule& rule, bool isRoot, Run<AttributeSeen> attributes, Position at,
                     FindingList& out) {
  for (const auto& attribute : attributes) {
    const AttributeRule* declared = Declared(rule, attribute);
    if (declared != nullptr) {
      CheckType(*declared, rule.name, attribute.value, attribute.at, out);
    } else if (isRoot && IsRootNamespaceAttribute(attribute.name)) {
      // Only the root gets this leniency; the same attribute on another element falls to the error
      // below.
      out.Deviation(attribute.at, Rule::kRootXmlns,
                    "the root's " + attribute.name +
                        " is not declared in the schema; the library writes it in every preset it builds "
                        "(known deviation)");
    } else {
      out.Error(attribute.at, Rule::kUndeclaredAttribute,
                "attribute " + attribute.name + " is not declared for " + rule.name);
    }
  }
  for (const auto& declared : rule.attributes)
    if (declared.required && Find(attributes, declared) == nullptr) {
      // The absence alone decides this: for these pairs of element and attribute it is a warning,
      // for others an error.
      if (IsLeftOutWhenEmpty(rule.name, declared.name)) {
        out.Deviation(at, Rule::kEmptyData,
                      rule.name + " without " + declared.name +
                          ": the library leaves it out for an empty value and "
                          "reads it back as empty (known deviation)");
      } else {
        out.Error(at, Rule::kRequiredAttribute, rule.name + " lacks its required attribute " + declared.name);
      }
    }
}

}  // namespace kpreset
