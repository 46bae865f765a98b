// The quoting is JSON's, so that a quoted text is read back by a JSON parser.
#include "model/edit_text.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace kpreset {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::size_t EditAssignmentAt(const std::string& edit) {
  int depth = 0;
  for (std::size_t i = 0; i < edit.size(); ++i) {
    if (edit[i] == '[') ++depth;
    if (edit[i] == ']' && depth > 0) --depth;
    if (edit[i] == '=' && depth == 0) return i;
  }
  return std::string::npos;
}

namespace {

bool IsPlain(const std::string& text) {
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '"')) return false;
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

std::string EditPathText(const std::string& path) {
  return IsPlain(path) && EditAssignmentAt(path + "=") == path.size() ? path : Quoted(path);
}

std::string EditValueText(const std::string& text) { return IsPlain(text) ? text : Quoted(text); }

bool IsQuotedEditText(const std::string& written) { return !written.empty() && written.front() == '"'; }

std::optional<std::string> UnquotedEditText(const std::string& written, std::size_t& end) {
  end = 1;
  while (end < written.size() && written[end] != '"') end += written[end] == '\\' ? 2 : 1;
  end = std::min(end + 1, written.size());
  try {
    const auto json = nlohmann::json::parse(written.substr(0, end));
    if (json.is_string()) return json.get<std::string>();
  } catch (const nlohmann::json::exception&) {
  }
  return std::nullopt;
}

}  // namespace kpreset
