// Readers, UTF-16 helpers and preset files for the tests.
#pragma once

#include <string>
#include <vector>

#include "KXMLPresetReader.h"
#include "ktest/KFileTesting.h"
#include "parser/CKXercesPresetFileParser.h"

namespace ktest {

using Kestrune::KComPtr;

/// UTF-8 (ASCII in practice) to UTF-16, unit for unit for ASCII.
std::u16string U16(const std::string& text);
/// UTF-16 to UTF-8 for readable assertion messages.
std::string U8(const std::u16string& text);

/// A reader from the factory, initialized, with the services manager given (may be null).
KComPtr<Kestrune::CKXercesPresetFileParser> NewReader(Kestrune::IKServicesManager* services = nullptr);

/// Writes bytes to a file (created or truncated); `path` is UTF-8 on every system.
void WriteFile(const std::string& path, const std::string& bytes);
/// Reads a whole file (`path` in UTF-8); empty when it cannot be read.
std::string ReadFile(const std::string& path);
/// The groups of every match of `pattern` in the project's source file `relativePath` ("include/KResult.h"),
/// in order: a test reads the definitions of a header itself, so that one added there without its
/// counterpart fails.
std::vector<std::vector<std::string>> SourceMatches(const std::string& relativePath,
                                                    const std::string& pattern);
/// UTF-16LE bytes with a byte-order mark for an ASCII/UTF-8 XML text, as the library saves files.
std::string Utf16LeWithBom(const std::string& xml);
/// UTF-16LE bytes with a byte-order mark for UTF-16 text.
std::string Utf16LeWithBom(const std::u16string& text);
/// The UTF-16 units of UTF-16LE bytes; an odd last byte is dropped.
std::u16string Utf16LeUnits(const std::string& bytes);

/// Writes `xml` as a UTF-16LE file with a byte-order mark in `dir` and loads it into `reader`.
Kestrune::KResult LoadXml(Kestrune::IKPresetFileParser* reader, const TempDir& dir, const std::string& xml);

/// Saves the reader's document into `dir` and returns the file's bytes decoded to UTF-8 (BOM dropped).
std::string SaveToXml(Kestrune::IKPresetFileParser4* reader, const TempDir& dir);

}  // namespace ktest
