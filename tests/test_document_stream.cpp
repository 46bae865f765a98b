// Saving into a host sink: chunks of 100 bytes, stopping on the sink's request, and the temporary file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IKPresetSink.h"
#include "format/KPresetSchema.h"
#include "ktest/KFileTesting.h"
#include "ktest/KPresetXml.h"
#include "ktest/KSinkDouble.h"
#include "ktest/KTestReader.h"
#include "ruvofoundation/KFiles.h"

using namespace Kestrune;
using ktest::U16;

namespace {

// Every private-use character of the Basic Multilingual Plane, as references.
std::string PrivateUse() {
  std::string text;
  char reference[16];
  for (unsigned code = 0xE000; code <= 0xF8FF; ++code) {
    std::snprintf(reference, sizeof reference, "&#x%X;", code);
    text += reference;
  }
  return text;
}

class DocumentStream : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(reader->EnsureDocument(kSchemaNamespace), ResultOk); }
  // The bytes go to the sink from memory: nothing at all appears in the temporary folder.
  void TearDown() override { EXPECT_EQ(ktest::FolderEntries(temp.path()), std::vector<std::string>{}); }

  // Loads a preset whose save is exactly `size` bytes long (the name is padded); returns the saved bytes.
  std::string SaveOfSize(std::size_t size) {
    const std::size_t base = Saved("a").size();
    EXPECT_LE(base, size);
    return Saved(std::string(1 + (size - base) / 2, 'a'));
  }
  std::string Saved(const std::string& name) {
    EXPECT_EQ(ktest::LoadXml(reader.Get(), dir,
                             "<KestrunePresetFile><Header Name=\"" + name + "\"/></KestrunePresetFile>"),
              ResultOk);
    const std::string path = dir.File("sized.xml");
    EXPECT_EQ(reader->SavePresetFile(U16(path).c_str()), ResultOk);
    return ktest::ReadFile(path);
  }

  ktest::TempDir dir;
  ktest::TempDir temp;
  ktest::TempFolderOverride tempFolder{temp.path()};
  KComPtr<CKXercesPresetFileParser> reader = ktest::NewReader();
};

TEST_F(DocumentStream, SendsTheSavedBytesInChunksOfAHundred) {
  struct Case {
    std::size_t size;
    std::vector<std::uint32_t> chunks;
  };
  // The end is only seen by the read that finds nothing, so an exact multiple ends with an empty chunk.
  const Case cases[] = {{250, {100, 100, 50}}, {200, {100, 100, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string saved = SaveOfSize(c.size);
    ASSERT_EQ(saved.size(), c.size);
    ktest::SinkDouble sink;
    sink.finishResult = 0x40001234;  // the sink's own answer becomes the result
    EXPECT_EQ(reader->SavePresetToStream(&sink), 0x40001234u);
    EXPECT_EQ(sink.sizes, c.chunks);
    EXPECT_EQ(sink.received, saved);
    EXPECT_EQ(sink.finishes, std::vector<bool>{true});
  }
}

TEST_F(DocumentStream, StopsAtTheFirstRefusedChunkAndStillFinishes) {
  ktest::SinkDouble sink;
  sink.refuseFrom = 1;
  sink.refusal = InfoNoMatch;  // any code but 0 asks to stop, informational ones too
  EXPECT_EQ(reader->SavePresetToStream(&sink), ResultOk);
  EXPECT_EQ(sink.sizes, std::vector<std::uint32_t>{100});
  EXPECT_EQ(sink.finishes, std::vector<bool>{true});
}

TEST_F(DocumentStream, WithoutASinkOrADocumentNothingIsSent) {
  EXPECT_EQ(reader->SavePresetToStream(nullptr), ErrorFailure);
  ASSERT_EQ(reader->Initialize(), ResultOk);
  ktest::SinkDouble sink;
  EXPECT_EQ(reader->SavePresetToStream(&sink), ErrorFailure);
  EXPECT_TRUE(sink.sizes.empty());
  EXPECT_TRUE(sink.finishes.empty());
}

// The sink hears nothing unless all the bytes could be made.
TEST_F(DocumentStream, ASaveThatCannotBeMadeIsReportedAndTheSinkGetsNothing) {
  // An XML 1.1 document holding a control character, which is saved as a reference, and every
  // private-use character, so that nothing is left to mark where the reference goes.
  ASSERT_EQ(
      ktest::LoadXml(reader.Get(), dir,
                     "<?xml version=\"1.1\"?>" +
                         ktest::PresetXml("<Header Name=\"bell &#x7;\" Comments=\"" + PrivateUse() + "\"/>")),
      ResultOk);
  ktest::SinkDouble sink;
  EXPECT_EQ(reader->SavePresetToStream(&sink), ErrorFailure);
  EXPECT_TRUE(sink.sizes.empty());
  EXPECT_TRUE(sink.finishes.empty());
}

// The bytes are those a save to a file writes, also for a preset of many chunks.
TEST_F(DocumentStream, SendsWhatASaveToAFileWrites) {
  ASSERT_EQ(reader->SetPresetName(std::u16string(5000, u'n').c_str()), ResultOk);
  ASSERT_EQ(reader->SavePresetFile(U16(dir.File("saved.xml")).c_str()), ResultOk);
  ktest::SinkDouble sink;
  EXPECT_EQ(reader->SavePresetToStream(&sink), ResultOk);
  EXPECT_EQ(sink.received, ktest::ReadFile(dir.File("saved.xml")));
  EXPECT_EQ(sink.sizes.size(), sink.received.size() / 100 + 1);
}

}  // namespace
