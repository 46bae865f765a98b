// The schema file: its exact bytes, and the format's element table against the schema text.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "format/KPresetFormat.h"
#include "format/KPresetSchema.h"
#include "ktest/KPresetXml.h"
#include "ktest/KTestPaths.h"
#include "ktest/KTestReader.h"

using namespace Kestrune;

namespace {

// The schema text without its byte-order mark, as 8-bit text (every character is ASCII).
std::string TextOfFile(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    EXPECT_EQ(bytes[i + 1], '\0') << "non-ASCII unit at byte " << i;
    text.push_back(bytes[i]);
  }
  return text;
}

TEST(SchemaFile, MatchesTheCheckedInCopyByteForByte) {
  const std::string written = SchemaFileBytes();
  const std::string expected = ktest::ReadFile(ktest::DataPath(kSchemaFileName));
  ASSERT_EQ(expected.size(), kSchemaFileSize);
  EXPECT_EQ(written.size(), 11406u);
  EXPECT_TRUE(written == expected)
      << "first difference at byte "
      << std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first -
             written.begin();
}

TEST(SchemaFile, BeginsAndEndsAsTheFormatSays) {
  const std::string bytes = SchemaFileBytes();
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  const std::string text = TextOfFile(bytes);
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
  EXPECT_EQ(joined, TextOfFile(SchemaFileBytes()));
  EXPECT_EQ(std::string(SchemaChunks()[0]), "<?xml version = \"1.0\" encoding = \"UTF-16\"?>");
}

TEST(PresetFormat, EveryElementOfTheTableIsDeclaredInTheSchemaAndNoOther) {
  const std::string text = TextOfFile(SchemaFileBytes());
  int declared = 0;
  for (const KPresetElementInfo& element : kPresetElements) {
    const std::string declaration = "<ElementType name=\"" + ktest::U8(element.name) + "\"";
    EXPECT_EQ(ktest::CountOf(text, declaration), element.inSchema ? 1 : 0) << declaration;
    declared += element.inSchema ? 1 : 0;
  }
  EXPECT_EQ(ktest::CountOf(text, "<ElementType name="), declared);
}

}  // namespace
