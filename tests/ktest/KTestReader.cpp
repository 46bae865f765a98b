/*
 * Carries XML between the UTF-8 of the tests and the UTF-16LE files of the reader. LoadXml
 * converts and writes a file before the reader opens it; SaveToXml lets the reader write one and
 * decodes it again. NewReader supplies the reader for both. A failed write or a missing reader
 * throws, while an unreadable file comes back as empty text.
 */
#include "ktest/KTestReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace ktest {

using namespace Kestrune;

// Expects well-formed UTF-8. The lead byte gives the number of bytes that follow and the top bits
// of the code point, and each following byte adds six bits: C3 A9 starts with 3 and ends as (3 <<
// 6) | 0x29 = 0xE9.
std::u16string U16(const std::string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c >> 5) == 6) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c >> 4) == 14) {
      cp = c & 0x0F;
      extra = 2;
    } else {
      cp = c & 0x07;
      extra = 3;
    }
    // The bound on i + k stops a sequence cut off by the end of the text.
    for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    i += extra + 1;
    // Code points beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, which gives D83D
    // and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string U8(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate takes the next unit as its partner, and ++i keeps that unit from being
    // encoded again: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. One at the very end has
    // no partner and takes the three-byte branch.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size())
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (cp < 0x80)
      out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

KComPtr<CKXercesPresetFileParser> NewReader(IKServicesManager* services) {
  IKPresetFileParser* raw = nullptr;
  if (KGetPresetReader(&raw, services) != ResultOk || raw == nullptr)
    throw std::runtime_error("KGetPresetReader failed");
  // The cast is unchecked and relies on the factory creating exactly this class.
  auto reader = KComPtr<CKXercesPresetFileParser>::Adopt(static_cast<CKXercesPresetFileParser*>(raw));
  reader->Initialize();
  return reader;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Catches a failed open too, since writing to such a stream does nothing and leaves it failed.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();  // in blocks: files of several MB are read in every round of some tests
  return bytes.str();
}

std::vector<std::vector<std::string>> SourceMatches(const std::string& relativePath,
                                                    const std::string& pattern) {
  // The regex iterators point into this string and to the expression, so both must stay alive
  // through the loop.
  const std::string source = ReadFile(std::string(KXML_SOURCE_DIR) + "/" + relativePath);
  const std::regex expression(pattern);
  std::vector<std::vector<std::string>> matches;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), expression); it != std::sregex_iterator();
       ++it) {
    std::vector<std::string> groups;
    // Group 0, the whole match, is left out; a group that took no part gives an empty string.
    for (std::size_t i = 1; i < it->size(); ++i) groups.push_back((*it)[i].str());
    matches.push_back(std::move(groups));
  }
  return matches;
}

std::string Utf16LeWithBom(const std::string& xml) { return Utf16LeWithBom(U16(xml)); }

std::string Utf16LeWithBom(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::u16string Utf16LeUnits(const std::string& bytes) {
  std::u16string units;
  // The unsigned casts prevent sign extension: without them the bytes E9 00 could become FFE9
  // instead of 00E9.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return units;
}

KResult LoadXml(IKPresetFileParser* reader, const TempDir& dir, const std::string& xml) {
  // Shared by all calls, so a second load into the same folder gets a new file name.
  static int counter = 0;
  const std::string path = dir.File("fixture" + std::to_string(++counter) + ".xml");
  WriteFile(path, Utf16LeWithBom(xml));
  return reader->LoadPresetFile(U16(path).c_str());
}

std::string SaveToXml(IKPresetFileParser4* reader, const TempDir& dir) {
  const std::string path = dir.File("saved.xml");
  EXPECT_EQ(reader->SavePresetFile(U16(path).c_str()), ResultOk);
  const std::string bytes = ReadFile(path);
  // Without this check substr(2) would throw on an empty file or one that was never written.
  if (bytes.size() < 2) return std::string();
  const std::u16string units = Utf16LeUnits(bytes.substr(2));
  return U8(units);
}

}  // namespace ktest
