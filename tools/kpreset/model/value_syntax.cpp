// Mirrors the property classes' value readers; the tests build each form so a change there shows.
#include "model/value_syntax.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace kpreset {

using namespace Kestrune;

std::string ValueForm(KDataType type) {
  constexpr const char* kUnsigned = "a whole number from 0 to 4294967295";
  switch (type) {
    case KDataType_BOOL:
      return "0 or 1";
    case KDataType_LONG:
      return "a whole number from -2147483648 to 2147483647";
    case KDataType_DWORD:
    case KDataType_ENUM:
    case KDataType_ENUMLONG:
    case KDataType_GROUP:
      return kUnsigned;
    case KDataType_FLOAT:
      return "a decimal number such as 29.97";
    case KDataType_RATIO:
      return "SELECTION;NUMERATOR:DENOMINATOR such as 0;16:9, each " + std::string(kUnsigned);
    case KDataType_EXENUM:
      return "SELECTION or SELECTION;HEX such as 1;0200: " + std::string(kUnsigned) +
             ", then hexadecimal digits, two per byte";
    case KDataType_CUSTOMDATA:
    case KDataType_UNKNOWN:
      return "hexadecimal digits, two per byte";
    default:
      return {};
  }
}

bool IsNumberType(KDataType type) {
  switch (type) {
    case KDataType_BOOL:
    case KDataType_LONG:
    case KDataType_DWORD:
    case KDataType_ENUM:
    case KDataType_ENUMLONG:
    case KDataType_GROUP:
    case KDataType_FLOAT:
      return true;
    default:
      return false;
  }
}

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
