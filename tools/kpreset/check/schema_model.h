// The XDR schema interpreted: element types with their attributes and content models.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "known_names.h"

namespace kpreset {

/// The number types of XDR the rules read: ui4, and int or i4; None for every other dt:type.
enum class NumberType { None, Unsigned32, Signed32 };
/// The number type a dt:type names.
NumberType NumberTypeOf(const std::string& dataType);

/// An attribute an element type declares, resolved against its AttributeType.
struct AttributeRule {
  std::string name;
  std::string dataType;  ///< the dt:type ("string", "ui4", "int", ...)
  bool required = false;
  NumberType number = NumberTypeOf(dataType);
  const char16_t* known = KnownAttributeNamed(name);  ///< the format's constant for the name, or null
};

/// One child element in a content model.
struct ChildRule {
  std::string element;
  int minOccurs = 1;
  int maxOccurs = 1;  ///< -1: unbounded ("*")
};

/// XDR content and order of an element type.
enum class Content { EltOnly, TextOnly, Mixed, Empty };
enum class Order { Seq, One, Many };

struct ElementRule {
  std::string name;
  Content content = Content::Mixed;
  Order order = Order::Many;
  std::vector<AttributeRule> attributes;
  std::vector<ChildRule> children;

  /// The attribute rule of `name`, or null.
  const AttributeRule* Attribute(const std::string& attribute) const;
  /// The child rule of `name`, or null.
  const ChildRule* Child(std::string_view element) const;
};

struct Schema {
  std::string name;
  std::map<std::string, ElementRule, std::less<>> elements;

  /// The element type `name`, or null when the schema does not declare it.
  const ElementRule* Element(std::string_view element) const;
};

/// Parses an XDR schema file's bytes (the encoding its declaration names); throws ToolError.
Schema ParseSchema(const std::string& bytes);

}  // namespace kpreset
