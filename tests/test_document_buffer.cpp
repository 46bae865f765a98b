// Loading a preset given as UTF-16 text in memory: it reads what a file of the same bytes reads, and no
// file is written anywhere, the temporary folder included.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ktest/KFileTesting.h"
#include "ktest/KPresetXml.h"
#include "ktest/KTestPaths.h"
#include "ktest/KTestReader.h"

using namespace Kestrune;
using ktest::U16;
using ktest::U8;

namespace {

class DocumentBuffer : public ::testing::Test {
 protected:
  // Nothing at all may appear in the temporary folder, not even the private folder inside it.
  void TearDown() override { EXPECT_EQ(ktest::FolderEntries(temp.path()), std::vector<std::string>{}); }
  KResult LoadText(const std::u16string& text) {
    return reader->LoadPresetFromBuffer(text.data(), static_cast<std::uint32_t>(text.size()));
  }

  ktest::TempDir dir;
  ktest::TempDir other;
  ktest::TempDir temp;
  ktest::TempFolderOverride tempFolder{temp.path()};
  KComPtr<CKXercesPresetFileParser> reader = ktest::NewReader();
};

TEST_F(DocumentBuffer, ReadsWhatAFileOfTheSameBytesReads) {
  const std::string path = ktest::DataPath("preset_full.xml");
  const std::string fileBytes = ktest::ReadFile(path);
  ASSERT_EQ(LoadText(ktest::Utf16LeUnits(fileBytes)), ResultOk);  // the byte-order mark is part of the text
  std::uint32_t count = 0;
  EXPECT_EQ(reader->GetMediaCount(&count), ResultOk);
  EXPECT_EQ(count, 3u);

  auto fromFile = ktest::NewReader();
  ASSERT_EQ(fromFile->LoadPresetFile(U16(path).c_str()), ResultOk);
  EXPECT_EQ(ktest::SaveToXml(reader.Get(), dir), ktest::SaveToXml(fromFile.Get(), other));
}

TEST_F(DocumentBuffer, TextThatIsNoPresetFailsToLoadAndLeavesNoDocument) {
  const std::u16string cases[] = {
      u"", u"not xml", ktest::Utf16LeUnits(ktest::ReadFile(ktest::DataPath("preset_truncated.xml"))),
      u"<doc/>", u"<doc>" + U16(ktest::PresetXml("<Header Name=\"n\" Version=\"1\"/>")) + u"</doc>"};
  for (const std::u16string& text : cases) {
    SCOPED_TRACE(U8(text));
    EXPECT_EQ(LoadText(text), ErrorLoadFailed);
    EXPECT_EQ(reader->SavePresetFile(U16(dir.File("out.xml")).c_str()), ErrorFailure) << "a document is held";
    reader->Initialize();
  }
  EXPECT_EQ(reader->LoadPresetFromBuffer(nullptr, 5), ErrorInvalidPointer);
  EXPECT_EQ(reader->LoadPresetFromBuffer(nullptr, 0), ErrorLoadFailed);
}

// A host's own UTF-16 string needs no byte-order mark or declaration; UTF-8 bytes handed over as they
// lie still load by the parser's detection.
TEST_F(DocumentBuffer, UndeclaredTextIsUtf16AndUtf8BytesAreStillDetected) {
  const std::string xml = ktest::PresetXml("<Header Name=\"caf\xC3\xA9\" Version=\"1\"/>");
  std::string utf8Bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml;
  if (utf8Bytes.size() % 2 != 0) utf8Bytes += ' ';
  const std::u16string cases[] = {U16(xml), u"\n" + U16(xml),
                                  u"<?xml-stylesheet type=\"text/xsl\" href=\"view.xsl\"?>" + U16(xml),
                                  u"<!-- made by hand -->" + U16(xml), ktest::Utf16LeUnits(utf8Bytes)};
  for (const std::u16string& text : cases) {
    SCOPED_TRACE(U8(text));
    ASSERT_EQ(LoadText(text), ResultOk);
    std::uint32_t length = 0;
    ASSERT_EQ(reader->GetPresetName(nullptr, &length), ResultOk);
    std::u16string name(length, u'\0');
    ASSERT_EQ(reader->GetPresetName(name.data(), &length), ResultOk);
    EXPECT_EQ(name, u"caf\u00E9");
    reader->Initialize();
  }
}

// A load from memory needs no disk: neither a temporary folder that cannot be made nor a process that
// may write no byte to any file stops it.
TEST_F(DocumentBuffer, NeedsNoTemporaryFolderAndNoRoomOnDisk) {
  const std::u16string text = ktest::Utf16LeUnits(ktest::ReadFile(ktest::DataPath("preset_full.xml")));
  {
    const ktest::TempFolderOverride missing(temp.File("does-not-exist"));
    EXPECT_EQ(LoadText(text), ResultOk);
  }
  reader->Initialize();
  {
    ktest::FileSizeLimit diskFull(1);
    EXPECT_EQ(LoadText(text), ResultOk);
  }
  std::uint32_t count = 0;
  EXPECT_EQ(reader->GetMediaCount(&count), ResultOk);
  EXPECT_EQ(count, 3u);
}

}  // namespace
