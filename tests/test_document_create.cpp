// The skeleton of a new preset, and a built preset saved and loaded back through a file and a buffer.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "format/KPresetSchema.h"
#include "ktest/KTestPaths.h"
#include "ktest/KTestReader.h"

using namespace Kestrune;
using ktest::NewReader;
using ktest::U16;
using ktest::U8;

namespace {

// Adjacent literals join without a separator, so the expected text has no line break even after
// the declaration. The comparison is exact: one added space, or double quotes in the declaration,
// would fail it.
constexpr char kSkeleton[] =
    "<?xml version='1.0' encoding='UTF-16' standalone='no' ?>"
    "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\">"
    "<Header/><WriterPreferences/><MediaList/><Muxer/></KestrunePresetFile>";

class DocumentCreate : public ::testing::Test {
 protected:
  ktest::TempDir dir;
  // Every test starts with a reader from NewReader(), which can create or load a document at once
  // but holds none yet.
  KComPtr<CKXercesPresetFileParser> reader = NewReader();
};

TEST_F(DocumentCreate, NewDocumentIsTheDeclarationAndTheRootWithFourEmptySections) {
  ASSERT_EQ(reader->EnsureDocument(kSchemaNamespace), ResultOk);
  EXPECT_EQ(ktest::SaveToXml(reader.Get(), dir), kSkeleton);
  // Later calls change nothing.
  ASSERT_EQ(reader->EnsureDocument("x-other"), ResultOk);
  // The namespace passed in the second call, "x-other", appears nowhere: the first call's root and
  // its xmlns stay.
  EXPECT_EQ(ktest::SaveToXml(reader.Get(), dir), kSkeleton);
}

TEST_F(DocumentCreate, IsSavedAsUtf16LittleEndianWithAByteOrderMarkAndNothingBetweenElements) {
  // No EnsureDocument comes first: the setter creates the document itself. U+1D11E takes two
  // UTF-16 units, D834 DD1E, so the saved file must hold the bytes 34 D8 1E DD for it.
  ASSERT_EQ(reader->SetPresetName(u"Caf\u00e9 \U0001D11E"), ResultOk);  // one character beyond the BMP
  ASSERT_EQ(reader->AddMediaEntries(2), ResultOk);
  const std::string path = dir.File("built.xml");
  ASSERT_EQ(reader->SavePresetFile(U16(path).c_str()), ResultOk);
  const std::string bytes = ktest::ReadFile(path);
  // The expectation is built as raw bytes, not compared as converted text, so that a wrong byte
  // order or a missing mark shows up.
  const std::string expected = ktest::Utf16LeWithBom(
      "<?xml version='1.0' encoding='UTF-16' standalone='no' ?>"
      "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><Header Name=\"Caf\u00e9 "
      "\U0001D11E\"/>"
      "<WriterPreferences/><MediaList><Media MediaFormat=\"Unknown\"/><Media "
      "MediaFormat=\"Unknown\"/></MediaList>"
      "<Muxer/></KestrunePresetFile>");
  EXPECT_EQ(bytes, expected);
  // Saving does not change the document: a second save gives the same bytes.
  ASSERT_EQ(reader->SavePresetFile(U16(path).c_str()), ResultOk);
  EXPECT_EQ(ktest::ReadFile(path), expected);
}

TEST_F(DocumentCreate, OnALoadedDocumentDoesNothing) {
  const std::string fixture = ktest::DataPath("preset_full.xml");
  ASSERT_EQ(reader->LoadPresetFile(U16(fixture).c_str()), ResultOk);
  EXPECT_EQ(reader->EnsureDocument(kSchemaNamespace), ResultOk);
  const std::string path = dir.File("again.xml");
  ASSERT_EQ(reader->SavePresetFile(U16(path).c_str()), ResultOk);
  // Equal bytes show that EnsureDocument neither added a section nor replaced the loaded root.
  EXPECT_EQ(ktest::ReadFile(path), ktest::ReadFile(fixture));
}

TEST_F(DocumentCreate, NeedsTheXmlLibraryAndIsGoneAfterInitialize) {
  IKPresetFileParser* raw = nullptr;
  ASSERT_EQ(KGetPresetReader(&raw, nullptr), ResultOk);
  auto fresh = KComPtr<CKXercesPresetFileParser>::Adopt(static_cast<CKXercesPresetFileParser*>(raw));
  // This reader comes straight from the factory and Initialize has not been called on it here, so
  // both creating and saving a document fail.
  EXPECT_EQ(fresh->EnsureDocument(kSchemaNamespace), ErrorFailure);
  EXPECT_EQ(fresh->SavePresetFile(U16(dir.File("none.xml")).c_str()), ErrorFailure);

  // The created document belongs to the reader: Initialize gives it up (the sanitizer run sees a leak
  // otherwise), and so does destruction.
  ASSERT_EQ(reader->EnsureDocument(kSchemaNamespace), ResultOk);
  ASSERT_EQ(reader->Initialize(), ResultOk);
  EXPECT_EQ(reader->SavePresetFile(U16(dir.File("none.xml")).c_str()), ErrorFailure);
  // The failed save left no content behind at that path.
  EXPECT_EQ(ktest::ReadFile(dir.File("none.xml")), "");
  // A document is created once more and left in place, so that the fixture's teardown covers
  // release by destruction.
  ASSERT_EQ(reader->EnsureDocument(kSchemaNamespace), ResultOk);
}

// What a reader shows of a preset, for comparing two readers.
std::string Summary(IKPresetFileParser4* reader) {
  std::string summary;
  std::uint32_t length = 0;
  if (reader->GetPresetName(nullptr, &length) == ResultOk && length > 0) {
    // The length leaves out the terminator: "Round trip" gives 10, and the string gets exactly
    // that size.
    std::u16string name(length, u'\0');
    reader->GetPresetName(name.data(), &length);
    summary += "name=" + U8(name);
  }
  std::uint32_t count = 0;
  reader->GetMediaCount(&count);
  summary += " media=" + std::to_string(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Results are not checked here. A getter that writes nothing leaves -1, or 9 for the flag
    // below, and the odd number shows in the summary.
    std::int32_t kind = -1;
    reader->GetMediaFormat(i, &kind);
    summary += " " + std::to_string(kind);
  }
  std::int32_t value = -1;
  reader->GetPreFiltersState(&value);
  summary += " prefilters=" + std::to_string(value);
  std::uint8_t flag = 9;
  reader->GetDeinterlace(&flag);
  summary += " deinterlace=" + std::to_string(flag);
  return summary;
}

TEST_F(DocumentCreate, ABuiltPresetLoadsBackThroughAFileAndABufferAlike) {
  ASSERT_EQ(reader->SetPresetName(u"Round trip"), ResultOk);
  // The entries must exist before SetMediaFormat can address them as 0 and 1.
  ASSERT_EQ(reader->AddMediaEntries(2), ResultOk);
  ASSERT_EQ(reader->SetMediaFormat(0, KMediaKind_Video), ResultOk);
  ASSERT_EQ(reader->SetMediaFormat(1, KMediaKind_Audio), ResultOk);
  ASSERT_EQ(reader->SetPreFiltersState(1), ResultOk);
  ASSERT_EQ(reader->SetDeinterlace(1), ResultOk);
  const std::string path = dir.File("built.xml");
  ASSERT_EQ(reader->SavePresetFile(U16(path).c_str()), ResultOk);

  KComPtr<CKXercesPresetFileParser> fromFile = NewReader();
  ASSERT_EQ(fromFile->LoadPresetFile(U16(path).c_str()), ResultOk);
  // After the count of 2 come the kinds in entry order: 1 for the video entry, then 0 for the
  // audio entry.
  EXPECT_EQ(Summary(fromFile.Get()), "name=Round trip media=2 1 0 prefilters=1 deinterlace=1");

  // The buffer carries the file's text as it is, byte-order mark included.
  const std::string bytes = ktest::ReadFile(path);
  std::u16string text(bytes.size() / 2, u'\0');
  // Copying bytes unchanged relies on a little-endian machine: the file's leading FF FE becomes
  // the single unit U+FEFF.
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  KComPtr<CKXercesPresetFileParser> fromBuffer = NewReader();
  ASSERT_EQ(fromBuffer->LoadPresetFromBuffer(text.data(), static_cast<std::uint32_t>(text.size())), ResultOk);
  EXPECT_EQ(Summary(fromBuffer.Get()), Summary(fromFile.Get()));

  // Loaded and saved again, both give the built text without its declaration.
  const std::string fromFileSaved = ktest::SaveToXml(fromFile.Get(), dir);
  EXPECT_EQ(fromFileSaved.find("<?xml"), std::string::npos);
  EXPECT_EQ(
      fromFileSaved.rfind(
          "<KestrunePresetFile xmlns=\"x-schema:KestrunePresetSchema.xml\"><Header Name=\"Round trip\"/>", 0),
      0u);
  EXPECT_EQ(ktest::SaveToXml(fromBuffer.Get(), dir), fromFileSaved);
  const std::string built = ktest::SaveToXml(reader.Get(), dir);
  EXPECT_EQ(built, "<?xml version='1.0' encoding='UTF-16' standalone='no' ?>" + fromFileSaved);
}

}  // namespace
