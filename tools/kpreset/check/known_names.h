// The format's own name constants found for the names a file uses, so that the rules compare names by
// identity instead of by text: every element and attribute of a file is looked at many times.
#pragma once

#include <cstddef>
#include <string>

namespace kpreset {

/// The element name constant of the format (PresetElement) whose text is `name` (`length` units), or
/// null when the format has no element of that name.
const char16_t* KnownElement(const char16_t* name, std::size_t length);
/// The attribute name constant of the format (PresetAttribute) whose text is `name`, or null.
const char16_t* KnownAttribute(const char16_t* name, std::size_t length);
/// KnownAttribute of a UTF-8 name.
const char16_t* KnownAttributeNamed(const std::string& name);

/// A name constant of the format and its text in UTF-8, for the names of the tree, which are made for
/// every element and attribute of a file.
struct KnownName {
  const char16_t* name;
  std::string text;
};
/// KnownElement and KnownAttribute with the name's UTF-8 text; null for a name the format lacks.
const KnownName* FindKnownElement(const char16_t* name, std::size_t length);
const KnownName* FindKnownAttribute(const char16_t* name, std::size_t length);

}  // namespace kpreset
