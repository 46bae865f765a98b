// Byte and text forms shared by the property classes.
#include "KPropertyForms.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Kestrune::property_forms {

namespace {

// The number parsers work on 8-bit text; any unit beyond ASCII cannot belong to a number.
bool NarrowAscii(const std::u16string& text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (char16_t unit : text) {
    if (unit == 0 || unit > 0x7F) return false;
    out += static_cast<char>(unit);
  }
  return true;
}

std::u16string Widen(const char* first, const char* last) { return std::u16string(first, last); }

int HexDigit(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  return -1;
}

}  // namespace

KResult CopyTextOut(const std::u16string& text, char16_t* buffer, std::uint32_t* length) {
  if (length == nullptr) return ErrorInvalidPointer;
  *length = static_cast<std::uint32_t>(text.size());
  if (buffer != nullptr && !text.empty()) {
    text.copy(buffer, text.size());
    buffer[text.size()] = u'\0';
  }
  return ResultOk;
}

KResult CopyBytesOut(const std::vector<std::uint8_t>& bytes, void* buffer, std::uint32_t* size) {
  if (size == nullptr) return ErrorInvalidPointer;
  const auto needed = static_cast<std::uint32_t>(bytes.size());
  if (buffer != nullptr) {
    if (*size < needed) {
      *size = needed;
      return ErrorFailure;
    }
    if (needed != 0) std::memcpy(buffer, bytes.data(), needed);
  }
  *size = needed;
  return ResultOk;
}

std::vector<std::uint8_t> BytesOf(const void* data, std::uint32_t size) {
  const auto* first = static_cast<const std::uint8_t*>(data);
  return size == 0 ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(first, first + size);
}

std::u16string DecimalText(std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
  return Widen(digits, end);
}

bool ParseDecimal(const std::u16string& text, std::int64_t minimum, std::int64_t maximum,
                  std::int64_t& value) {
  std::string narrow;
  if (!NarrowAscii(text, narrow) || narrow.empty()) return false;
  std::int64_t parsed = 0;
  const char* last = narrow.data() + narrow.size();
  const auto [end, error] = std::from_chars(narrow.data(), last, parsed);
  if (error != std::errc() || end != last || parsed < minimum || parsed > maximum) return false;
  value = parsed;
  return true;
}

bool ParseUnsigned32(const std::u16string& text, std::uint32_t& value) {
  std::int64_t number = 0;
  if (!ParseDecimal(text, 0, 0xFFFFFFFF, number)) return false;
  value = static_cast<std::uint32_t>(number);
  return true;
}

bool SplitAt(const std::u16string& text, char16_t separator, std::u16string& head, std::u16string& tail) {
  const std::size_t at = text.find(separator);
  if (at == std::u16string::npos) return false;
  head = text.substr(0, at);
  tail = text.substr(at + 1);
  return true;
}

std::u16string DoubleText(double value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
  return Widen(digits, end);
}

bool ParseDouble(const std::u16string& text, double& value) {
  std::string narrow;
  if (!NarrowAscii(text, narrow) || narrow.empty()) return false;
  double parsed = 0;
  const char* last = narrow.data() + narrow.size();
  const auto [end, error] = std::from_chars(narrow.data(), last, parsed, std::chars_format::general);
  if (error != std::errc() || end != last || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

std::u16string HexText(const std::uint8_t* data, std::size_t size) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 0xF];
  }
  return text;
}

bool ParseHex(const std::u16string& text, std::vector<std::uint8_t>& bytes) {
  if (text.size() % 2 != 0) return false;
  std::vector<std::uint8_t> parsed;
  parsed.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    parsed.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  bytes = std::move(parsed);
  return true;
}

}  // namespace Kestrune::property_forms
