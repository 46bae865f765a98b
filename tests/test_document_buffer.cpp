// Loading a preset given as UTF-16 text in memory: the temporary preset file, the schema file written
// beside it, and both gone afterwards whatever happened.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KFiles.h"
#include "format/KPresetSchema.h"
#include "support/KFileTesting.h"
#include "support/KPresetXml.h"
#include "support/KTestPaths.h"
#include "support/KTestReader.h"

using namespace Kestrune;
using ktest::U16;
using ktest::U8;

namespace {

// What the file load saw, taken while the temporary files still exist.
struct LoadView {
  std::string path;
  std::string presetBytes;
  std::string schemaBytes;
  int schemaMode = -1;
};

// A reader whose file load, reached through the operation table, looks at the files first.
class ReaderWatchingItsLoad : public CKXercesPresetFileParser {
 public:
  explicit ReaderWatchingItsLoad(LoadView& view) : CKXercesPresetFileParser(nullptr), m_view(view) {}
  KResult LoadPresetFile(const char16_t* path) override {
    m_view.path = U8(path);
    m_view.presetBytes = ktest::ReadFile(m_view.path);
    const std::string schema = U8(ruvo::RuvoGetTempFolder()) + kSchemaFileName;
    m_view.schemaBytes = ktest::ReadFile(schema);
    m_view.schemaMode = ktest::PermissionBits(schema);
    return CKXercesPresetFileParser::LoadPresetFile(path);
  }

 private:
  LoadView& m_view;
};

std::u16string Units(const std::string& bytes) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
  return units;
}

class DocumentBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    reader = KComPtr<CKXercesPresetFileParser>::Adopt(new ReaderWatchingItsLoad(view));
    reader->Initialize();
  }
  KResult LoadText(const std::u16string& text) {
    return reader->LoadPresetFromBuffer(text.data(), static_cast<std::uint32_t>(text.size()));
  }
  // Everything in the temporary folder but the folder itself.
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> files;
    for (const std::string& entry : ktest::FolderEntries(temp.path()))
      if (entry != "kestrune-" + std::to_string(::geteuid())) files.push_back(entry);
    return files;
  }
  std::string SchemaPath() const { return U8(ruvo::RuvoGetTempFolder()) + kSchemaFileName; }

  ktest::TempDir temp;
  ktest::TempFolderOverride tempFolder{temp.path()};
  LoadView view;
  KComPtr<CKXercesPresetFileParser> reader;
};

TEST_F(DocumentBuffer, WritesTheTextByteForByteWithTheSchemaBesideItAndRemovesBoth) {
  const std::string fileBytes = ktest::ReadFile(ktest::DataPath("preset_full.xml"));
  const std::u16string text = Units(fileBytes);  // the byte-order mark is part of the text
  ASSERT_EQ(LoadText(text), ResultOk);

  EXPECT_EQ(view.presetBytes.size(), 2 * text.size());
  EXPECT_EQ(view.presetBytes, fileBytes);
  EXPECT_EQ(view.path.rfind(U8(ruvo::RuvoGetTempFolder()), 0), 0u) << view.path;
  EXPECT_EQ(view.schemaBytes, ktest::ReadFile(ktest::DataPath(kSchemaFileName)));
  EXPECT_EQ(view.schemaMode, 0600);
  EXPECT_TRUE(TemporaryFiles().empty());

  std::uint32_t count = 0;
  EXPECT_EQ(reader->GetMediaCount(&count), ResultOk);
  EXPECT_EQ(count, 3u);
}

TEST_F(DocumentBuffer, AFailedParseRemovesBothFilesToo) {
  const std::u16string cases[] = {u"", u"not xml",
                                  Units(ktest::ReadFile(ktest::DataPath("preset_truncated.xml")))};
  for (const std::u16string& text : cases) {
    SCOPED_TRACE(U8(text));
    EXPECT_EQ(LoadText(text), ErrorLoadFailed);
    EXPECT_EQ(view.presetBytes.size(), 2 * text.size());
    EXPECT_TRUE(TemporaryFiles().empty());
    reader->Initialize();
  }
  // Without a byte-order mark or a declaration the parser does not take the text for UTF-16.
  EXPECT_EQ(LoadText(U16(ktest::PresetXml(""))), ErrorLoadFailed);
}

TEST_F(DocumentBuffer, AnEarlierReadOnlySchemaCopyIsReplaced) {
  ktest::WriteFile(SchemaPath(), "stale");
  ASSERT_EQ(::chmod(SchemaPath().c_str(), 0444), 0);
  ASSERT_EQ(LoadText(Units(ktest::ReadFile(ktest::DataPath("preset_full.xml")))), ResultOk);
  EXPECT_EQ(view.schemaBytes.size(), kSchemaFileSize);
  EXPECT_EQ(view.schemaMode, 0600);
  EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(DocumentBuffer, FailuresBeforeTheParseLeaveNoTemporaryPresetBehind) {
  const std::u16string text = Units(ktest::ReadFile(ktest::DataPath("preset_full.xml")));
  {
    // The temporary preset cannot be written to the end: the stream's own code comes back.
    ktest::FileSizeLimit diskFull(64);
    EXPECT_EQ(LoadText(text), ErrorFailure);
  }
  EXPECT_TRUE(TemporaryFiles().empty());

  // The schema file cannot be created: a folder holds its name.
  ASSERT_EQ(::mkdir(SchemaPath().c_str(), 0700), 0);
  EXPECT_EQ(LoadText(text), ErrorFileCreate);
  EXPECT_EQ(TemporaryFiles(),
            std::vector<std::string>{"kestrune-" + std::to_string(::geteuid()) + "/" + kSchemaFileName});
  EXPECT_TRUE(view.path.empty()) << "the file load was reached";
}

TEST_F(DocumentBuffer, ANullTextIsRefusedUnlessItIsEmpty) {
  EXPECT_EQ(reader->LoadPresetFromBuffer(nullptr, 5), ErrorInvalidPointer);
  EXPECT_TRUE(view.path.empty());
  EXPECT_EQ(reader->LoadPresetFromBuffer(nullptr, 0), ErrorLoadFailed);
  EXPECT_TRUE(view.presetBytes.empty());
  EXPECT_TRUE(TemporaryFiles().empty());
}

}  // namespace
