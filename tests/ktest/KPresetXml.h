// Inline preset fixtures and pieces of saved preset text for the section tests.
#pragma once

#include <string>

namespace ktest {

/// A preset document: the root with the library's namespace around `sections`, which are given verbatim
/// (so a fixture controls every node, white space included).
std::string PresetXml(const std::string& sections);

/// The first element called `name` in `xml`, from its start tag to its end (self-closing or with its
/// closing tag); empty when there is none. For comparing one section of saved text exactly.
std::string ElementText(const std::string& xml, const std::string& name);

/// `xml` from its root element's start tag on: saved text without its XML declaration.
std::string RootElement(const std::string& xml);

/// How often `piece` occurs in `text`.
int CountOf(const std::string& text, const std::string& piece);

}  // namespace ktest
