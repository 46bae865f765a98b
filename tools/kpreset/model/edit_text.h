// How a text is written in an edit and in the readable views: plain where that reads back unchanged,
// else as a JSON string, so that what `show --paths` prints `set` takes back unchanged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kpreset {

/// A text in double quotes, with quotes, backslashes and control characters (C1 as well as C0, see
/// text/control_characters.h) escaped as in JSON, so that separators and trailing spaces inside it show.
std::string Quoted(const std::string& text);

/// Where an edit's path ends: the first '=' outside brackets, as names in brackets
/// ("Header/Custom[a=b]") may hold any character.
std::size_t EditAssignmentAt(const std::string& edit);
/// A path of an edit as written: as it is where it reads back unchanged before `=VALUE`, else quoted.
std::string EditPathText(const std::string& path);
/// A value of an edit as written: as it is where that is plain (no control character, no space at
/// either end, no leading '"'), else quoted; a line break is always quoted, so an edit is one line.
std::string EditValueText(const std::string& text);
/// True for a text an edit writes quoted: one that starts with '"'.
bool IsQuotedEditText(const std::string& written);
/// The text a quoted edit text stands for, read as a JSON string from its opening '"' to its closing one,
/// with `end` set past that; nothing when no JSON string is there.
std::optional<std::string> UnquotedEditText(const std::string& written, std::size_t& end);

}  // namespace kpreset
