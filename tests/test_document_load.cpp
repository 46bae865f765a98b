// Loading preset files: the cached sections and Media list, loads that replace each other, and files
// that cannot be loaded.
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "ktest/KFileTesting.h"
#include "ktest/KPresetXml.h"
#include "ktest/KTestPaths.h"
#include "ktest/KTestReader.h"

using namespace Kestrune;
using ktest::NewReader;
using ktest::PresetXml;
using ktest::U16;
using ktest::U8;

namespace {

std::string PresetName(IKPresetFileParser* reader) {
  std::uint32_t length = 0;
  if (reader->GetPresetName(nullptr, &length) != ResultOk || length == 0) return std::string();
  std::u16string name(length, u'\0');
  EXPECT_EQ(reader->GetPresetName(name.data(), &length), ResultOk);
  return U8(name);
}

std::uint32_t MediaCount(IKPresetFileParser* reader) {
  std::uint32_t count = 99;
  EXPECT_EQ(reader->GetMediaCount(&count), ResultOk);
  return count;
}

KResult LoadFile(IKPresetFileParser* reader, const std::string& path) {
  return reader->LoadPresetFile(U16(path).c_str());
}

class DocumentLoad : public ::testing::Test {
 protected:
  KResult Load(const std::string& xml) { return ktest::LoadXml(reader.Get(), dir, xml); }

  ktest::TempDir dir;
  KComPtr<CKXercesPresetFileParser> reader = NewReader();
};

TEST_F(DocumentLoad, CachesEverySectionOfACompletePreset) {
  ASSERT_EQ(LoadFile(reader.Get(), ktest::DataPath("preset_full.xml")), ResultOk);
  EXPECT_EQ(PresetName(reader.Get()), "Broadcast HD");

  // The Media list holds all three entries, in document order.
  ASSERT_EQ(MediaCount(reader.Get()), 3u);
  const std::int32_t expectedKinds[] = {KMediaKind_Video, KMediaKind_Audio, KMediaKind_Audio};
  for (std::uint32_t i = 0; i < 3; ++i) {
    std::int32_t kind = -1;
    EXPECT_EQ(reader->GetMediaFormat(i, &kind), ResultOk);
    EXPECT_EQ(kind, expectedKinds[i]) << "entry " << i;
  }

  std::int32_t value = -1;
  EXPECT_EQ(reader->GetTargetCount(&value), ResultOk);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(reader->GetPreFiltersState(&value), ResultOk);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(reader->GetPostEncodeCmdsState(&value), ResultOk);
  EXPECT_EQ(value, 0);
  std::uint8_t apply = 0;
  EXPECT_EQ(reader->GetDeinterlace(&apply), ResultOk);
  EXPECT_EQ(apply, 1);

  // A loaded document saved again is the same file: no declaration is added, nothing reformatted.
  const std::string saved = dir.File("again.xml");
  ASSERT_EQ(reader->SavePresetFile(U16(saved).c_str()), ResultOk);
  EXPECT_EQ(ktest::ReadFile(saved), ktest::ReadFile(ktest::DataPath("preset_full.xml")));
}

TEST_F(DocumentLoad, ReadsUtf8FilesThroughTheParsersOwnEncodingDetection) {
  ASSERT_EQ(LoadFile(reader.Get(), ktest::DataPath("preset_utf8.xml")), ResultOk);
  EXPECT_EQ(PresetName(reader.Get()), "Größe – Übersicht");
  EXPECT_EQ(MediaCount(reader.Get()), 1u);
}

TEST_F(DocumentLoad, AbsentOptionalSectionsStayUncachedAndTheLoadSucceeds) {
  ASSERT_EQ(Load(PresetXml("<Header Name=\"Bare\" WriterFormatName=\"MP4\" Version=\"1\"/>"
                           "<WriterPreferences><PropertyVault/></WriterPreferences><MediaList/>"
                           "<Muxer><PropertyVault/></Muxer>")),
            ResultOk);
  EXPECT_EQ(PresetName(reader.Get()), "Bare");
  EXPECT_EQ(MediaCount(reader.Get()), 0u);
  std::int32_t state = 0;
  std::uint8_t apply = 0;
  EXPECT_EQ(reader->GetPreFiltersState(&state), ErrorFailure);
  EXPECT_EQ(reader->GetPostEncodeCmdsState(&state), ErrorFailure);
  EXPECT_EQ(reader->GetDeinterlace(&apply), ErrorFailure);
  CKPropertyVault* standard = nullptr;
  EXPECT_EQ(reader->GetMetaData(&standard, nullptr), ErrorFailure);
  EXPECT_EQ(standard, nullptr);
}

TEST_F(DocumentLoad, TakesTheFirstElementOfASectionNameAnywhereUnderTheRoot) {
  ASSERT_EQ(Load(PresetXml("<Extra><Header Name=\"nested\" WriterFormatName=\"A\" Version=\"1\"/></Extra>"
                           "<Header Name=\"top\" WriterFormatName=\"B\" Version=\"1\"/>"
                           "<MediaList><Media MediaFormat=\"Audio\"><Extra><Media MediaFormat=\"Video\"/>"
                           "</Extra></Media><Media MediaFormat=\"Audio\"/></MediaList>"
                           "<Extra><Media MediaFormat=\"Video\"/></Extra>")),
            ResultOk);
  EXPECT_EQ(PresetName(reader.Get()), "nested");
  // Every Media in document order, a Media inside another one right after it.
  ASSERT_EQ(MediaCount(reader.Get()), 4u);
  const std::int32_t expectedKinds[] = {KMediaKind_Audio, KMediaKind_Video, KMediaKind_Audio,
                                        KMediaKind_Video};
  for (std::uint32_t i = 0; i < 4; ++i) {
    std::int32_t kind = -1;
    EXPECT_EQ(reader->GetMediaFormat(i, &kind), ResultOk);
    EXPECT_EQ(kind, expectedKinds[i]) << "entry " << i;
  }
}

TEST_F(DocumentLoad, ALoadReplacesWhatTheReaderHeld) {
  // Without Initialize in between: the Media list starts afresh and the earlier parser is released
  // (the sanitizer run catches a parser or document left alive).
  ASSERT_EQ(LoadFile(reader.Get(), ktest::DataPath("preset_full.xml")), ResultOk);
  ASSERT_EQ(LoadFile(reader.Get(), ktest::DataPath("preset_utf8.xml")), ResultOk);
  EXPECT_EQ(MediaCount(reader.Get()), 1u);
  EXPECT_EQ(PresetName(reader.Get()), "Größe – Übersicht");

  // A document being built is released too.
  KComPtr<CKXercesPresetFileParser> builder = NewReader();
  ASSERT_EQ(builder->SetPresetName(u"built"), ResultOk);
  ASSERT_EQ(LoadFile(builder.Get(), ktest::DataPath("preset_full.xml")), ResultOk);
  EXPECT_EQ(PresetName(builder.Get()), "Broadcast HD");
  EXPECT_EQ(MediaCount(builder.Get()), 3u);
}

TEST_F(DocumentLoad, NeedsTheXmlLibraryStartedByInitialize) {
  IKPresetFileParser* raw = nullptr;
  ASSERT_EQ(KGetPresetReader(&raw, nullptr), ResultOk);
  auto fresh = KComPtr<IKPresetFileParser>::Adopt(raw);
  EXPECT_EQ(LoadFile(fresh.Get(), ktest::DataPath("preset_full.xml")), ErrorFailure);
  EXPECT_EQ(fresh->LoadPresetFile(nullptr), ErrorFailure);
  EXPECT_EQ(reader->LoadPresetFile(nullptr), ErrorLoadFailed);
}

// Files that are not a preset: each load fails, the reader is left with no document at all, and after
// the next Initialize it loads a good file as before.
struct BadFile {
  const char* what;
  std::string bytes;
};

const BadFile kBadFiles[] = {
    {"empty file", ""},
    {"byte-order mark only", "\xFF\xFE"},
    {"plain text", "this is not XML at all\n"},
    {"binary junk", std::string("\x00\x01\x02\xFF\xFE\xFD\x80\x81", 8)},
    {"mismatched end tag", ktest::Utf16LeWithBom(PresetXml("<Header Name=\"a\"></Heder>"))},
    {"two roots", ktest::Utf16LeWithBom(PresetXml("") + "<KestrunePresetFile/>")},
    {"no root element", ktest::Utf16LeWithBom("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!-- nothing -->")},
    // Well-formed XML of another kind: it would open as a preset with nothing in it.
    {"another root element", ktest::Utf16LeWithBom("<doc><Header Name=\"a\" Version=\"1\"/></doc>")},
    {"the root's name in another case", ktest::Utf16LeWithBom("<kestrunepresetfile/>")},
    {"the root's name with a prefix",
     ktest::Utf16LeWithBom("<k:KestrunePresetFile xmlns:k=\"x-schema:KestrunePresetSchema.xml\"/>")},
    {"the preset nested under another root",
     ktest::Utf16LeWithBom("<doc>" + PresetXml("<Header/>") + "</doc>")},
    {"UTF-16 cut after an odd byte", ktest::Utf16LeWithBom(PresetXml("<Header/>")).substr(0, 51)},
    {"lone high surrogate", ktest::Utf16LeWithBom("<KestrunePresetFile Name=\"") +
                                std::string("\x00\xD8", 2) + ktest::Utf16LeWithBom("\"/>").substr(2)},
    {"lone low surrogate", ktest::Utf16LeWithBom("<KestrunePresetFile>") + std::string("\x00\xDC", 2) +
                               ktest::Utf16LeWithBom("</KestrunePresetFile>").substr(2)},
    {"UTF-8 declared, bytes invalid",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><KestrunePresetFile Name=\"\xC3\x28\"/>"},
    {"control character", ktest::Utf16LeWithBom(PresetXml("<Header Name=\"\x01\"/>"))},
};

TEST_F(DocumentLoad, FilesThatAreNotAPresetFailAndLeaveTheReaderUsable) {
  const std::string good = ktest::DataPath("preset_full.xml");
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.what);
    ASSERT_EQ(LoadFile(reader.Get(), good), ResultOk);
    const std::string path = dir.File("bad.xml");
    ktest::WriteFile(path, bad.bytes);
    EXPECT_EQ(LoadFile(reader.Get(), path), ErrorLoadFailed);
    EXPECT_EQ(MediaCount(reader.Get()), 0u);
    EXPECT_EQ(reader->SavePresetFile(U16(dir.File("out.xml")).c_str()), ErrorFailure) << "a document is held";
    EXPECT_EQ(reader->Initialize(), ResultOk);
  }
  EXPECT_EQ(LoadFile(reader.Get(), good), ResultOk);
  EXPECT_EQ(MediaCount(reader.Get()), 3u);
}

TEST_F(DocumentLoad, APresetCutShortFailsInsteadOfLoadingThePartBeforeTheCut) {
  // The parser hands back what it read, root and all; a later save would cut the user's file.
  EXPECT_EQ(LoadFile(reader.Get(), ktest::DataPath("preset_truncated.xml")), ErrorLoadFailed);
  EXPECT_EQ(MediaCount(reader.Get()), 0u);
  EXPECT_EQ(PresetName(reader.Get()), "");
}

TEST_F(DocumentLoad, PathsAreFileNamesNotUrls) {
  // Characters that mean something in a URL, or lie beyond ASCII, are part of the file name.
  const std::string bytes = ktest::ReadFile(ktest::DataPath("preset_full.xml"));
  for (const char* name : {"with space.xml", "hash#1.xml", "percent%41.xml", "query?x.xml", "file:name.xml",
                           "Gr\u00f6\u00dfe.xml", "\u65e5\u672c.xml"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    ktest::WriteFile(path, bytes);
    ASSERT_EQ(LoadFile(reader.Get(), path), ResultOk);
    ASSERT_EQ(reader->SavePresetFile(U16(path + ".saved").c_str()), ResultOk);
    EXPECT_EQ(ktest::ReadFile(path + ".saved"), bytes);
  }
}

// A path longer than the system's one-call limit (PATH_MAX) is a legal path: a save reaches its file one
// folder at a time, and so does a load of what the save wrote.
TEST_F(DocumentLoad, APathLongerThanPathMaxLoadsAsItSaves) {
  const std::string deep = ktest::MakeDeepFolder(dir.path(), PATH_MAX);
  ASSERT_FALSE(deep.empty());
  const std::string path = deep + "/preset.xml";
  ASSERT_EQ(LoadFile(reader.Get(), ktest::DataPath("preset_full.xml")), ResultOk);
  ASSERT_EQ(reader->SavePresetFile(U16(path).c_str()), ResultOk);
  KComPtr<CKXercesPresetFileParser> again = ktest::NewReader();
  ASSERT_EQ(LoadFile(again.Get(), path), ResultOk);
  EXPECT_EQ(PresetName(again.Get()), PresetName(reader.Get()));
  EXPECT_EQ(MediaCount(again.Get()), MediaCount(reader.Get()));
  ktest::RemoveTree(dir.File(std::string(200, 'f')));
}

TEST_F(DocumentLoad, PathsThatNameNoReadableFileFail) {
  // A pipe nobody writes to would keep the parser waiting for ever.
  ASSERT_EQ(::mkdir(dir.File("folder.xml").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo(dir.File("pipe.xml").c_str(), 0600), 0);
  ktest::WriteFile(dir.File("plain"), "x");
  const std::string paths[] = {dir.File("missing.xml"),     dir.File("folder.xml"),
                               dir.File("plain/child.xml"), dir.path(),
                               dir.File("pipe.xml"),        ""};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(LoadFile(reader.Get(), path), ErrorLoadFailed);
    EXPECT_EQ(reader->Initialize(), ResultOk);
  }
  EXPECT_EQ(LoadFile(reader.Get(), ktest::DataPath("preset_utf8.xml")), ResultOk);
}

}  // namespace
