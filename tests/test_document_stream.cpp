// Saving into a host sink: chunks of 100 bytes, stopping on the sink's request, and the temporary file.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IKPresetSink.h"
#include "KFiles.h"
#include "format/KPresetSchema.h"
#include "support/KFileTesting.h"
#include "support/KTestReader.h"

using namespace Kestrune;
using ktest::U16;

namespace {

// Records what it receives. WriteChunk answers `stopCode` from call number `stopAt` on (1-based; 0 never).
class RecordingSink : public IKPresetSink {
 public:
  KResult QueryInterface(const _KGUID&, void** out) override {
    *out = nullptr;
    return InfoNoInterface;
  }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  KResult WriteChunk(std::uint32_t size, const void* bytes) override {
    sizes.push_back(size);
    received.append(static_cast<const char*>(bytes), size);
    return stopAt != 0 && sizes.size() >= stopAt ? stopCode : ResultOk;
  }
  KResult Finish(bool complete) override {
    finishes.push_back(complete);
    return finishResult;
  }

  std::vector<std::uint32_t> sizes;
  std::string received;
  std::vector<bool> finishes;
  std::size_t stopAt = 0;
  KResult stopCode = ResultOk;
  KResult finishResult = ResultOk;
};

// A reader whose save is swapped out through the operation table, as the streamed save reaches it.
class ReaderWithOwnSave : public CKXercesPresetFileParser {
 public:
  enum class Save { DeleteTheFile, Fail };
  ReaderWithOwnSave(Save save) : CKXercesPresetFileParser(nullptr), m_save(save) {}
  KResult SavePresetFile(const char16_t* path) override {
    if (m_save == Save::Fail) return 0xC0FFEE01;
    const KResult result = CKXercesPresetFileParser::SavePresetFile(path);
    ruvo::RuvoDeleteFile(path);
    return result;
  }

 private:
  Save m_save;
};

class DocumentStream : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(reader->EnsureDocument(kSchemaNamespace), ResultOk); }
  void TearDown() override {
    EXPECT_TRUE(ktest::FolderEntries(temp.path()).empty() ||
                ktest::FolderEntries(temp.path()) == std::vector<std::string>{TempName()});
  }

  // The foundation library's temporary folder inside `temp`, which has to be empty after each save.
  std::string TempName() const { return "kestrune-" + std::to_string(::geteuid()); }
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> files;
    for (const std::string& entry : ktest::FolderEntries(temp.path()))
      if (entry != TempName()) files.push_back(entry);
    return files;
  }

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
  ASSERT_EQ(ruvo::RuvoGetTempFolder().rfind(U16(temp.path()), 0), 0u) << "the test owns the temporary folder";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string saved = SaveOfSize(c.size);
    ASSERT_EQ(saved.size(), c.size);
    RecordingSink sink;
    sink.finishResult = 0x40001234;  // the sink's own answer becomes the result
    EXPECT_EQ(reader->SavePresetToStream(&sink), 0x40001234u);
    EXPECT_EQ(sink.sizes, c.chunks);
    EXPECT_EQ(sink.received, saved);
    EXPECT_EQ(sink.finishes, std::vector<bool>{true});
    EXPECT_TRUE(TemporaryFiles().empty());
  }
}

TEST_F(DocumentStream, StopsAtTheFirstRefusedChunkAndStillFinishes) {
  RecordingSink sink;
  sink.stopAt = 1;
  sink.stopCode = InfoNoMatch;  // any code but 0 asks to stop, informational ones too
  EXPECT_EQ(reader->SavePresetToStream(&sink), ResultOk);
  EXPECT_EQ(sink.sizes, std::vector<std::uint32_t>{100});
  EXPECT_EQ(sink.finishes, std::vector<bool>{true});
  EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(DocumentStream, WithoutASinkOrADocumentNothingIsSent) {
  EXPECT_EQ(reader->SavePresetToStream(nullptr), ErrorFailure);
  ASSERT_EQ(reader->Initialize(), ResultOk);
  RecordingSink sink;
  EXPECT_EQ(reader->SavePresetToStream(&sink), ErrorFailure);
  EXPECT_TRUE(sink.sizes.empty());
  EXPECT_TRUE(sink.finishes.empty());
  EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(DocumentStream, ASaveThatFailsOrVanishesIsReportedAndTheSinkGetsNothing) {
  for (const auto save : {ReaderWithOwnSave::Save::Fail, ReaderWithOwnSave::Save::DeleteTheFile}) {
    auto own = KComPtr<CKXercesPresetFileParser>::Adopt(new ReaderWithOwnSave(save));
    own->Initialize();
    ASSERT_EQ(own->EnsureDocument(kSchemaNamespace), ResultOk);
    RecordingSink sink;
    EXPECT_EQ(own->SavePresetToStream(&sink),
              save == ReaderWithOwnSave::Save::Fail ? 0xC0FFEE01 : ErrorFailure);
    EXPECT_TRUE(sink.sizes.empty());
    EXPECT_TRUE(sink.finishes.empty());
    EXPECT_TRUE(TemporaryFiles().empty());
  }
}

}  // namespace
