// Saving to a file: 8-bit and UTF-16 paths, and replacing a file only once the new content is complete.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format/KPresetSchema.h"
#include "ktest/KFileTesting.h"
#include "ktest/KPresetXml.h"
#include "ktest/KSinkDouble.h"
#include "ktest/KTestPaths.h"
#include "ktest/KTestReader.h"

using namespace Kestrune;
using ktest::FolderEntries;
using ktest::NewReader;
using ktest::U16;

namespace {

class DocumentSave : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(reader->LoadPresetFile(U16(fixture).c_str()), ResultOk); }
  KResult Save(const std::string& path) { return reader->SavePresetFile(U16(path).c_str()); }

  const std::string fixture = ktest::DataPath("preset_full.xml");
  const std::string fixtureBytes = ktest::ReadFile(fixture);
  ktest::TempDir dir;
  KComPtr<CKXercesPresetFileParser> reader = NewReader();
};

TEST_F(DocumentSave, EightBitAndUtf16PathsWriteTheSameFile) {
  ASSERT_EQ(reader->SavePresetFileA(dir.File("narrow.xml").c_str()), ResultOk);
  ASSERT_EQ(Save(dir.File("wide.xml")), ResultOk);
  EXPECT_EQ(ktest::ReadFile(dir.File("narrow.xml")), fixtureBytes);
  EXPECT_EQ(ktest::ReadFile(dir.File("wide.xml")), fixtureBytes);
  EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"narrow.xml", "wide.xml"}));
}

// An 8-bit path is UTF-8 here; bytes that are not UTF-8 name no file the caller could mean, and are
// refused with nothing written rather than read as some other name.
TEST_F(DocumentSave, AnEightBitPathIsReadAsUtf8WhereItIsUtf8) {
  const struct {
    std::string given;
    std::string saved;
  } cases[] = {
      {"caf\xC3\xA9.xml", "caf\xC3\xA9.xml"},
      {"\xE2\x82\xAC-\xF0\x9F\x98\x80.xml", "\xE2\x82\xAC-\xF0\x9F\x98\x80.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    ASSERT_EQ(reader->SavePresetFileA(dir.File(c.given).c_str()), ResultOk);
    EXPECT_EQ(ktest::ReadFile(dir.File(c.saved)), fixtureBytes);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{c.saved});
    ASSERT_EQ(::unlink(dir.File(c.saved).c_str()), 0);
  }
  for (const char* notUtf8 :
       {"lat\xE9.xml", "\xFF.xml", "over\xC0\xAF.xml", "cut\xE2\x82.xml", "surrogate\xED\xA0\x80.xml"}) {
    SCOPED_TRACE(notUtf8);
    EXPECT_EQ(reader->SavePresetFileA(dir.File(notUtf8).c_str()), ErrorFailure);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{});
  }
}

TEST_F(DocumentSave, ANullPathWritesNothingAndSucceeds) {
  EXPECT_EQ(reader->SavePresetFile(nullptr), ResultOk);
  EXPECT_EQ(reader->SavePresetFileA(nullptr), ResultOk);
  EXPECT_TRUE(FolderEntries(dir.path()).empty());
}

TEST_F(DocumentSave, WithoutADocumentNothingIsWritten) {
  ASSERT_EQ(reader->Initialize(), ResultOk);
  EXPECT_EQ(Save(dir.File("none.xml")), ErrorFailure);
  EXPECT_EQ(reader->SavePresetFileA(dir.File("none.xml").c_str()), ErrorFailure);
  EXPECT_EQ(reader->SavePresetFile(nullptr), ErrorFailure);
  EXPECT_TRUE(FolderEntries(dir.path()).empty());
}

TEST_F(DocumentSave, ReplacesAnExistingFileAndKeepsItsPermissions) {
  const std::string target = dir.File("preset.xml");
  ktest::WriteFile(target, "old content");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(Save(target), ResultOk);
  EXPECT_EQ(ktest::ReadFile(target), fixtureBytes);
  EXPECT_EQ(ktest::PermissionBits(target), 0640);
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"preset.xml"});

  // A new file gets the permissions any created file gets: 0666 narrowed by the umask.
  const mode_t previous = ::umask(027);
  const KResult created = Save(dir.File("new.xml"));
  ::umask(previous);
  ASSERT_EQ(created, ResultOk);
  EXPECT_EQ(ktest::PermissionBits(dir.File("new.xml")), 0640);
}

TEST_F(DocumentSave, SavingThroughASymlinkUpdatesTheLinkedFile) {
  ASSERT_EQ(::mkdir(dir.File("real").c_str(), 0700), 0);
  const std::string real = dir.File("real/preset.xml");
  ktest::WriteFile(real, "old content");
  ASSERT_EQ(::symlink(real.c_str(), dir.File("link.xml").c_str()), 0);
  ASSERT_EQ(Save(dir.File("link.xml")), ResultOk);
  EXPECT_EQ(ktest::ReadFile(real), fixtureBytes);
  struct stat info;
  ASSERT_EQ(::lstat(dir.File("link.xml").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"link.xml", "real", "real/preset.xml"}));
}

// A save that fails leaves the previous file byte for byte as it was, and no new file beside it.
TEST_F(DocumentSave, AFailedSaveLeavesThePreviousFileUntouched) {
  const std::string target = dir.File("preset.xml");
  const std::string previous = "previous preset, kept";
  ktest::WriteFile(target, previous);
  {
    // The disk fills up part-way: the new content is larger than what may still be written.
    ktest::FileSizeLimit diskFull(previous.size());
    EXPECT_EQ(Save(target), ErrorFailure);
  }
  EXPECT_EQ(ktest::ReadFile(target), previous);
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"preset.xml"});

  // Targets that cannot be written at all.
  ASSERT_EQ(::mkdir(dir.File("folder.xml").c_str(), 0700), 0);
  EXPECT_EQ(Save(dir.File("folder.xml")), ErrorFailure);
  EXPECT_EQ(Save(dir.File("missing/preset.xml")), ErrorFailure);
  EXPECT_EQ(Save(dir.File("preset.xml/child.xml")), ErrorFailure);
  EXPECT_EQ(Save(""), ErrorFailure);
  EXPECT_EQ(reader->SavePresetFileA(""), ErrorFailure);
  EXPECT_EQ(ktest::ReadFile(target), previous);
  EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"folder.xml", "preset.xml"}));
}

// XML 1.1 lets a file hold the controls U+0001..U+001F and U+007F..U+009F as references only, and
// U+0085 and U+2028 are line ends to its reader unless referenced: a loaded document holding any of them
// in an attribute saves, by both saves, with those characters written as references, reads back the
// same and saves again byte for byte.
TEST_F(DocumentSave, AnXml11DocumentWithControlsSavesThemAsReferences) {
  const auto nameOf = [](CKXercesPresetFileParser* from) {
    std::uint32_t length = 0;
    from->GetPresetName(nullptr, &length);
    std::u16string name(length, u'\0');
    if (length != 0) from->GetPresetName(name.data(), &length);
    return name;
  };
  const struct {
    std::string references;
    std::u16string text;
  } cases[] = {
      {"&#x1;", u"\u0001"},
      {"&#x7;&#x1F;", u"\u0007\u001F"},
      {"&#x7F;&#x9F;", u"\u007F\u009F"},
      {"&#x85;", u"\u0085"},
      {"&#x2028;", u"\u2028"},
      {"&#x1;&#x7;&#x1F;&#x7F;&#x85;&#x9F;&#x2028;&#x9;", u"\u0001\u0007\u001F\u007F\u0085\u009F\u2028\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.references);
    const std::u16string expected = u"a" + c.text + u"b";
    const std::string xml = "<?xml version=\"1.1\"?>" +
                            ktest::PresetXml("<Header Name=\"a" + c.references + "b\" Version=\"1\"/>" +
                                             "<WriterPreferences><PropertyVault Version=\"a" + c.references +
                                             "b\"/></WriterPreferences>");
    KComPtr<CKXercesPresetFileParser> loaded = NewReader();
    ASSERT_EQ(ktest::LoadXml(loaded.Get(), dir, xml), ResultOk);
    ASSERT_EQ(nameOf(loaded.Get()), expected);
    const std::string target = dir.File("controls.xml");
    ASSERT_EQ(loaded->SavePresetFile(U16(target).c_str()), ResultOk);
    ktest::SinkDouble sink;
    ASSERT_EQ(loaded->SavePresetToStream(&sink), ResultOk);
    EXPECT_EQ(sink.received, ktest::ReadFile(target));
    const std::u16string saved = ktest::Utf16LeUnits(ktest::ReadFile(target));
    for (const char16_t unit : c.text) {
      if (unit == u'\t') continue;
      EXPECT_EQ(saved.find(unit), std::u16string::npos) << ktest::U8(saved);
    }
    KComPtr<CKXercesPresetFileParser> again = NewReader();
    ASSERT_EQ(again->LoadPresetFile(U16(target).c_str()), ResultOk);
    EXPECT_EQ(nameOf(again.Get()), expected);
    ASSERT_EQ(again->SavePresetFile(U16(target + "2").c_str()), ResultOk);
    EXPECT_EQ(ktest::ReadFile(target + "2"), ktest::ReadFile(target));
  }
}

// A file of many blocks is written whole and in order, and a write that fails in any block, the last
// included, still fails the save.
TEST_F(DocumentSave, ALargeFileIsWrittenWholeOrNotAtAll) {
  std::string properties;
  for (int i = 0; i < 3000; ++i)
    properties += "<Property Data=\"" + std::string(i % 97, 'a' + i % 26) + "\" ID=\"" + std::to_string(i) +
                  "\" Name=\"p" + std::to_string(i) + "\" Size=\"" + std::to_string(i % 97) +
                  "\" Type=\"KDataType_STRING\"/>";
  const std::string xml = ktest::PresetXml("<Header Comments=\"" + std::string(70000, 'c') +
                                           "\" Name=\"large\" Version=\"1\" WriterFormatName=\"MP4\"/>"
                                           "<WriterPreferences><PropertyVault>" +
                                           properties + "</PropertyVault></WriterPreferences><MediaList/>");
  const std::string bytes = ktest::Utf16LeWithBom(xml);
  ASSERT_GT(bytes.size(), 4u * 64 * 1024);
  const std::string source = dir.File("source.xml");
  ktest::WriteFile(source, bytes);
  ASSERT_EQ(reader->LoadPresetFile(U16(source).c_str()), ResultOk);

  const std::string target = dir.File("preset.xml");
  for (const std::size_t limit : {std::size_t{100000}, bytes.size() / 2, bytes.size() - 1}) {
    ktest::WriteFile(target, fixtureBytes);
    {
      ktest::FileSizeLimit diskFull(limit);
      EXPECT_EQ(Save(target), ErrorFailure) << "limit " << limit;
    }
    EXPECT_EQ(ktest::ReadFile(target), fixtureBytes) << "limit " << limit;
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"preset.xml", "source.xml"}));
  }
  ASSERT_EQ(Save(target), ResultOk);
  EXPECT_EQ(ktest::ReadFile(target), bytes);
}

TEST_F(DocumentSave, AProtectedFileOrFolderIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string target = dir.File("preset.xml");
  ktest::WriteFile(target, "read-only preset");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  EXPECT_EQ(Save(target), ErrorFailure);
  EXPECT_EQ(ktest::ReadFile(target), "read-only preset");

  ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  EXPECT_EQ(Save(target), ErrorFailure);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  EXPECT_EQ(ktest::ReadFile(target), "read-only preset");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"preset.xml"});
}

}  // namespace

// The loaded elements live in the namespace the root declares; what a setter adds has no namespace of
// its own and must be saved as a plain child, not re-declared out of it with xmlns="".
TEST_F(DocumentSave, ElementsAddedToALoadedPresetAreSavedWithoutNamespaceDeclarations) {
  ASSERT_EQ(reader->AddTarget(9, u"Added"), ResultOk);
  const std::string xml = ktest::SaveToXml(reader.Get(), dir);
  EXPECT_NE(xml.find("Name=\"Added\""), std::string::npos) << xml;
  EXPECT_EQ(xml.find("xmlns=\"\""), std::string::npos) << xml;

  auto again = NewReader();
  ASSERT_EQ(again->LoadPresetFile(U16(dir.File("saved.xml")).c_str()), ResultOk);
  std::int32_t count = 0;
  ASSERT_EQ(again->GetTargetCount(&count), ResultOk);
  std::int32_t id = 0;
  std::uint32_t length = 0;
  EXPECT_EQ(again->GetTargetNameAndID(static_cast<std::uint32_t>(count - 1), &id, nullptr, &length),
            ResultOk);
  EXPECT_EQ(id, 9);
  EXPECT_EQ(length, 5u);
}
