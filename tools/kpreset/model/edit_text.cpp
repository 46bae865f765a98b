// The quoting is JSON's, so that a quoted text is read back by a JSON parser.
#include "model/edit_text.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "text/control_characters.h"

namespace kpreset {

namespace {

// JSON's two-character escapes.
const char* ShortEscape(char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      // A null sends Quoted on to the check for control characters, and to a plain copy of the
      // byte if that finds none.
      return nullptr;
  }
}

}  // namespace

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned code = 0;
    if (const char* escape = ShortEscape(text[i])) {
      out += escape;
    } else if (const std::size_t control = ControlCharacterAt(text, i, code)) {
      AppendEscapedControl(out, code);
      // The loop adds the last step itself, so a control character of two bytes moves i by one
      // here.
      i += control - 1;
    } else {
      out += text[i];
    }
  }
  return out + "\"";
}

std::size_t EditAssignmentAt(const std::string& edit) {
  int depth = 0;
  for (std::size_t i = 0; i < edit.size(); ++i) {
    if (edit[i] == '[') ++depth;
    // A stray ']' leaves the depth at 0, so a later '=' still ends the path.
    if (edit[i] == ']' && depth > 0) --depth;
    if (edit[i] == '=' && depth == 0) return i;
  }
  return std::string::npos;
}

namespace {

bool IsPlain(const std::string& text) {
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '"')) return false;
  unsigned code = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (ControlCharacterAt(text, i, code) != 0) return false;
  return true;
}

}  // namespace

std::string EditPathText(const std::string& path) {
  // The added '=' has to be the first one found. "a=b" is quoted because the search stops at 1 and
  // not at 3, "a[b" because the open bracket hides the '='.
  return IsPlain(path) && EditAssignmentAt(path + "=") == path.size() ? path : Quoted(path);
}

std::string EditValueText(const std::string& text) { return IsPlain(text) ? text : Quoted(text); }

bool IsQuotedEditText(const std::string& written) { return !written.empty() && written.front() == '"'; }

std::optional<std::string> UnquotedEditText(const std::string& written, std::size_t& end) {
  // The text must start with '"', so the search for the closing quote begins after it; a backslash
  // skips the next character too.
  end = 1;
  while (end < written.size() && written[end] != '"') end += written[end] == '\\' ? 2 : 1;
  // Without a closing quote the end is held to the text's size, and the parse then fails.
  end = std::min(end + 1, written.size());
  try {
    const auto json = nlohmann::json::parse(written.substr(0, end));
    if (json.is_string()) return json.get<std::string>();
  } catch (const nlohmann::json::exception&) {
  }
  return std::nullopt;
}

}  // namespace kpreset
