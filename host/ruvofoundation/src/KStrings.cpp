// UTF-16 string helpers and the UTF-16 to UTF-8 conversion.
#include "KStrings.h"

#include "KNativeText.h"

namespace ruvo {

namespace {

// Converts between UTF-16 and 8-bit text. One encoder serves both UTF-8 outputs: it joins
// surrogate pairs and passes each byte to a callback, which either grows a string or fills a fixed
// buffer. Decoding is left to NativeToUTF16.
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// One code point as UTF-8, each byte handed to `put`.
template <class Put>
void EncodeUTF8(std::uint32_t code, Put&& put) {
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // U+20AC becomes E2 82 AC: the top four bits, then two groups of six.
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  }
}

// Zero-terminated UTF-16 as UTF-8 bytes handed to `put`; false at a lone surrogate.
template <class Put>
bool EncodeUTF8(const char16_t* text, Put&& put) {
  for (const char16_t* p = text; *p != u'\0'; ++p) {
    std::uint32_t code = *p;
    // p[1] is readable because p[0] is not the terminator; a high surrogate at the very end sees
    // the zero and fails as lone.
    if (IsHighSurrogate(p[0]) && IsLowSurrogate(p[1])) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (p[1] - 0xDC00u);
      ++p;
    } else if (IsHighSurrogate(p[0]) || IsLowSurrogate(p[0])) {
      return false;
    }
    EncodeUTF8(code, put);
  }
  return true;
}

}  // namespace

mirel::KWString KAsciiToUTF16(const char* text) {
  mirel::KWString out;
  if (text == nullptr) return out;
  // Without the unsigned step, a signed char 0xE9 would widen to 0xFFE9 instead of 0x00E9.
  for (const char* p = text; *p != '\0'; ++p) out += static_cast<char16_t>(static_cast<unsigned char>(*p));
  return out;
}

Kestrune::KResult KUTF16ToUTF8(const char16_t* text, std::string& out) {
  out.clear();
  if (text == nullptr) return Kestrune::ResultOk;
  std::string result;
  if (!EncodeUTF8(text, [&](std::uint32_t byte) { result += static_cast<char>(byte); }))
    return Kestrune::ErrorFailure;
  out.swap(result);
  return Kestrune::ResultOk;
}

bool UTF16ToUTF8Into(const char16_t* text, char* buffer, std::size_t capacity) noexcept {
  if (text == nullptr || capacity == 0) return false;
  std::size_t used = 0;
  const bool encoded = EncodeUTF8(text, [&](std::uint32_t byte) {
    // Bytes past the end are counted but not stored, so the check below sees the overflow.
    if (used < capacity) buffer[used] = static_cast<char>(byte);
    ++used;
  });
  // Equality fails too, since the terminator needs a byte: four bytes of text need a capacity of
  // five.
  if (!encoded || used >= capacity) return false;
  buffer[used] = '\0';
  return true;
}

std::uint32_t KWLen(const char16_t* text) {
  if (text == nullptr) return 0;
  std::uint32_t length = 0;
  while (text[length] != u'\0') ++length;
  return length;
}

char16_t* KWCopy(char16_t* dest, const char16_t* source, std::uint32_t count) {
  if (dest == nullptr) return dest;
  std::uint32_t i = 0;
  if (source != nullptr) {
    // The terminator is not part of `count`, so `dest` needs room for count + 1 units.
    for (; (count == 0 || i < count) && source[i] != u'\0'; ++i) dest[i] = source[i];
  }
  dest[i] = u'\0';
  return dest;
}

Kestrune::KResult KUTF8ToUTF16(const char* text, mirel::KWString& out) {
  out.clear();
  if (text == nullptr) return Kestrune::ResultOk;
  // An allocation that throws is reported as ErrorFailure, like invalid text.
  try {
    if (NativeToUTF16(text, out)) return Kestrune::ResultOk;
  } catch (...) {
  }
  out.clear();
  return Kestrune::ErrorFailure;
}

}  // namespace ruvo
