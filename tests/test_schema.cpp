// The schema file: its exact bytes, and the format's element table against the schema text.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "format/KPresetFormat.h"
#include "format/KPresetSchema.h"
#include "parser/KSchemaFile.h"
#include "support/KPresetXml.h"
#include "support/KTestPaths.h"
#include "support/KTestReader.h"

using namespace Kestrune;

namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, CloseFile>;

std::string WrittenSchema() {
  FilePtr file(std::tmpfile());
  EXPECT_NE(file, nullptr);
  EXPECT_EQ(WriteSchemaFile(file.get()), ResultOk);
  std::string bytes;
  std::rewind(file.get());
  for (int c; (c = std::fgetc(file.get())) != EOF;) bytes.push_back(static_cast<char>(c));
  return bytes;
}

// The schema text without its byte-order mark, as 8-bit text (every character is ASCII).
std::string SchemaText(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    EXPECT_EQ(bytes[i + 1], '\0') << "non-ASCII unit at byte " << i;
    text.push_back(bytes[i]);
  }
  return text;
}

TEST(SchemaFile, MatchesTheCheckedInCopyByteForByte) {
  const std::string written = WrittenSchema();
  const std::string expected = ktest::ReadFile(ktest::DataPath(kSchemaFileName));
  ASSERT_EQ(expected.size(), kSchemaFileSize);
  EXPECT_EQ(written.size(), 11406u);
  EXPECT_TRUE(written == expected)
      << "first difference at byte "
      << std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first -
             written.begin();
}

TEST(SchemaFile, BeginsAndEndsAsTheFormatSays) {
  const std::string bytes = WrittenSchema();
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  const std::string text = SchemaText(bytes);
  EXPECT_EQ(text.size(), 5702u);
  // The declaration runs straight into the schema start tag, and the closing tag ends the file.
  EXPECT_EQ(
      text.rfind("<?xml version = \"1.0\" encoding = \"UTF-16\"?><Schema name=\"KestrunePresetSchema\"", 0),
      0u);
  const std::string ending = "</ElementType>\t\t\n\t\t</Schema>";
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
  // Chunk 11 has no separator after it; the only space-then-tabs run sits before the root's last line.
  EXPECT_NE(text.find("maxOccurs=\"*\" />\t\t</ElementType><ElementType name=\"PostEncodeCmd\""),
            std::string::npos);
  EXPECT_NE(
      text.find("<element type=\"PostEncodeCmds\" minOccurs=\"0\" maxOccurs=\"1\" /> \t\t</ElementType>"),
      std::string::npos);
  EXPECT_EQ(ktest::CountOf(text, "\n"), 10);
}

TEST(SchemaFile, ChunksFollowEachOtherDirectly) {
  std::string joined;
  for (std::size_t i = 0; i < kSchemaChunkCount; ++i) joined += SchemaChunks()[i];
  EXPECT_EQ(joined, SchemaText(WrittenSchema()));
  EXPECT_EQ(std::string(SchemaChunks()[0]), "<?xml version = \"1.0\" encoding = \"UTF-16\"?>");
}

TEST(SchemaFile, NullOrUnwritableStreamFails) {
  EXPECT_EQ(WriteSchemaFile(nullptr), ErrorFailure);
  ktest::TempDir dir;
  ktest::WriteFile(dir.File("read-only"), "x");
  FilePtr readOnly(std::fopen(dir.File("read-only").c_str(), "rb"));
  ASSERT_NE(readOnly, nullptr);
  EXPECT_EQ(WriteSchemaFile(readOnly.get()), ErrorFailure);
}

TEST(PresetFormat, EveryElementOfTheTableIsDeclaredInTheSchemaAndNoOther) {
  const std::string text = SchemaText(WrittenSchema());
  int declared = 0;
  for (const KPresetElementInfo& element : kPresetElements) {
    const std::string declaration = "<ElementType name=\"" + ktest::U8(element.name) + "\"";
    EXPECT_EQ(ktest::CountOf(text, declaration), element.inSchema ? 1 : 0) << declaration;
    declared += element.inSchema ? 1 : 0;
  }
  EXPECT_EQ(ktest::CountOf(text, "<ElementType name="), declared);
}

}  // namespace
