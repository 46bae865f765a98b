// What an input looks like when it is not what a command reads, so a message can say what to run.
#pragma once

#include <string>

namespace kpreset {

/// Why bytes the reader cannot load are not a preset file ("this is kpreset's JSON form: use kpreset
/// build"); a general text when nothing more can be told.
std::string DescribeNonPreset(const std::string& bytes);
/// What bytes that do not begin as XML are (kpreset's JSON form, other JSON, text, binary, nothing);
/// empty for bytes that begin with '<', whose XML parser's own message says more.
std::string DescribeNonXml(const std::string& bytes);
/// For XML whose root element is not a preset's, what it is instead; empty otherwise.
std::string DescribeForeignRoot(const std::string& bytes);
/// Why bytes are not kpreset's JSON form, when they look like something else (empty, a preset file,
/// JSON in UTF-16); empty otherwise.
std::string DescribeNonJson(const std::string& bytes);

}  // namespace kpreset
