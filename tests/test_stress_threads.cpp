// Eight threads at once, each with readers of its own: created, initialized, loaded from a file and from
// a buffer, read in full, built, saved to a file and to a sink, reloaded and released, a few hundred
// times. Readers share nothing but the XML library, the services registry and the temporary folder, so
// every thread must see exactly what one thread alone sees, and nothing may be left in the folder.
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "IKPropertySerializer.h"
#include "KCustomData.h"
#include "ktest/KFileTesting.h"
#include "ktest/KPresetWalk.h"
#include "ktest/KPresetXml.h"
#include "ktest/KSinkDouble.h"
#include "ktest/KTestReader.h"
#include "ruvofoundation/KFiles.h"
#include "ruvoproperties/CKLongProperty.h"
#include "ruvoproperties/CKPropertyVault.h"
#include "ruvoproperties/CKServicesRegistry.h"
#include "ruvoproperties/CKWStringProperty.h"
#include "ruvoproperties/KLiveObjects.h"

using namespace Kestrune;
using ktest::U16;
using ktest::U8;

namespace {

constexpr int kThreads = 8;

// Rounds per thread; KXML_STRESS_ROUNDS raises or lowers it (a slow sanitizer build may want fewer).
int Rounds() {
  const char* text = std::getenv("KXML_STRESS_ROUNDS");
  const int rounds = text != nullptr ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 300;
}

// Every section, with properties of both plain and switchable kinds, as a host's file would have.
const std::string kPresetXml = ktest::PresetXml(
    "<Header Name=\"Stress\" Comments=\"eight at once\" FourCC=\"AVC1\" WriterFormatName=\"MP4\" "
    "Version=\"2\"><Custom Name=\"a\" Value=\"b\"/></Header>"
    "<WriterPreferences><PropertyVault Version=\"5\">"
    "<Property Name=\"Fast\" ID=\"1\" Type=\"KDataType_BOOL\" Size=\"4\" Data=\"1\"/>"
    "<Property Name=\"Rate\" ID=\"2\" Flags=\"1\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"-5\"/>"
    "<Property Name=\"Title\" ID=\"3\" Type=\"KDataType_WSTRING\" Size=\"12\" Data=\"H.264 HD\"/>"
    "<Property Name=\"Aspect\" ID=\"4\" Flags=\"2\" Type=\"KDataType_RATIO\" Size=\"8\" Data=\"2;16:9\"/>"
    "</PropertyVault></WriterPreferences>"
    "<MediaList><Media MediaFormat=\"Video\"><PropertyVault/><CodecInfo Name=\"H.264\"><PropertyVault>"
    "<Property Name=\"Q\" ID=\"5\" Type=\"KDataType_FLOAT\" Size=\"8\" Data=\"0.5\"/></PropertyVault>"
    "</CodecInfo></Media><Media MediaFormat=\"Audio\"><PropertyVault/><CodecInfo Name=\"AAC\">"
    "<PropertyVault/></CodecInfo></Media></MediaList>"
    "<Muxer><PropertyVault/><Target ID=\"1\" Name=\"Main\"><PropertyVault/><CodecInfo Name=\"H.264\" "
    "MediaFormat=\"Video\"><PropertyVault/></CodecInfo></Target></Muxer>"
    "<MetaData Value=\"StandardMetaData\"><PropertyVault/></MetaData>"
    "<FilterSettings><Deinterlace ApplyDeinterlace=\"1\"/><Crop Left=\"1\" Top=\"2\" Right=\"3\" "
    "Bottom=\"4\" Zoom=\"0\" ApplyCrop=\"1\"/></FilterSettings>"
    "<PreFilters State=\"1\"><PreFilter ID=\"5\" State=\"1\"><PropertyVault/></PreFilter></PreFilters>"
    "<PostEncodeCmds State=\"0\"><PostEncodeCmd ID=\"9\"><PropertyVault/></PostEncodeCmd></PostEncodeCmds>");

// Counts results that are failures; a thread's work is checked by what it counts, not by gtest
// assertions from many threads.
struct Tally {
  std::uint32_t failed = 0;
  std::uint32_t mismatched = 0;
  void Check(KResult result) { failed += Failed(result) ? 1 : 0; }
};

using VaultPtr = std::unique_ptr<CKPropertyVault>;

VaultPtr NumberVault(std::int32_t value, const char16_t* text) {
  VaultPtr vault = std::make_unique<CKPropertyVault>(nullptr);
  auto* number = new CKLongProperty(nullptr, nullptr);
  number->SetCurValue(value);
  auto* words = new CKWStringProperty(nullptr, nullptr);
  words->SetCurString(text);
  std::uint32_t id = 1;
  for (IKProperty* property : {static_cast<IKProperty*>(number), static_cast<IKProperty*>(words)}) {
    auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(property);
    serializer->SetPropertyName(id == 1 ? "Number" : "Words");
    serializer->SetPropertyID(id++);
    vault->AddProperty(property);
    property->Release();
  }
  vault->SetVaultVersion(u"3");
  return vault;
}

// Builds one preset through every setter, in the order the getters need.
void Build(IKPresetFileParser4& reader, Tally& tally) {
  const VaultPtr vault = NumberVault(42, u"built");
  tally.Check(reader.SetPresetName(u"Built"));
  tally.Check(reader.SetPresetComments(u"by a thread"));
  tally.Check(reader.SetWriterFormatName(u"MP4"));
  tally.Check(reader.SetFourCC(u"AVC1"));
  tally.Check(reader.SetPresetVersion(u"4"));
  KCustomData custom;
  custom.SetName(u"owner");
  custom.SetData(u"stress");
  tally.Check(reader.SetCustomData(&custom, 1));
  tally.Check(reader.SetWriterPreferences(vault.get()));
  tally.Check(reader.AddMediaEntries(2));
  for (std::uint32_t index : {0u, 1u}) {
    const std::int32_t kind = static_cast<std::int32_t>(index);
    tally.Check(reader.SetMediaFormat(index, kind));
    tally.Check(reader.SetMediaProperties(kind, vault.get()));
    tally.Check(reader.SetCodecName(kind, kind == 0 ? u"AAC" : u"H.264"));
    tally.Check(reader.SetCodecProperties(kind, vault.get()));
  }
  tally.Check(reader.SetMuxerProperties(vault.get()));
  tally.Check(reader.AddTarget(-7, u"Main"));
  tally.Check(reader.SetTargetProperties(0, vault.get()));
  tally.Check(reader.SetTargetCodecProperties(0, KMediaKind_Video, u"H.264", vault.get()));
  tally.Check(reader.SetMetaData(vault.get(), vault.get()));
  tally.Check(reader.SetPreFiltersState(1));
  tally.Check(reader.AddPreFilter(5, 1));
  tally.Check(reader.SetPreFilterProperties(0, vault.get()));
  tally.Check(reader.SetPostEncodeCmdsState(1));
  tally.Check(reader.AddPostEncodeCmd(9));
  tally.Check(reader.SetPostEncodeCmdProperties(0, vault.get()));
  tally.Check(reader.SetDeinterlace(1));
  const KCropRect rect{1, 2, 3, 4};
  tally.Check(reader.SetCrop(1, &rect, 0));
  tally.Check(reader.SetEmulateVideo(1));
}

// What one thread alone gets: the walks of the file, of the built preset's save, and that save.
struct Expected {
  ktest::KWalkTally loaded;
  std::string saved;
  ktest::KWalkTally reloaded;
};

bool Same(const ktest::KWalkTally& a, const ktest::KWalkTally& b) {
  return a.operations == b.operations && a.failures == b.failures && a.properties == b.properties &&
         a.text == b.text;
}

KComPtr<IKPresetFileParser4> NewReader(IKServicesManager* services, Tally& tally) {
  IKPresetFileParser* raw = nullptr;
  tally.Check(KGetPresetReader(&raw, services));
  auto first = KComPtr<IKPresetFileParser>::Adopt(raw);
  auto reader = KComPtr<IKPresetFileParser4>::QueryFrom(first.Get());
  if (!reader) {
    ++tally.failed;
    return reader;
  }
  tally.Check(reader->Initialize());
  return reader;
}

// One round of one thread; the same steps make the expected results when run alone first.
Expected Round(IKServicesManager* services, const std::u16string& fixturePath, const std::u16string& text,
               const ktest::TempDir& dir, Tally& tally) {
  Expected seen;
  {
    auto reader = NewReader(services, tally);
    if (!reader) return seen;
    tally.Check(reader->LoadPresetFile(fixturePath.c_str()));
    seen.loaded = ktest::WalkPreset(*reader.Get());
    tally.Check(reader->Initialize());
    tally.Check(reader->LoadPresetFromBuffer(text.data(), static_cast<std::uint32_t>(text.size())));
    if (!Same(ktest::WalkPreset(*reader.Get()), seen.loaded)) ++tally.mismatched;
  }
  const std::string savedPath = dir.File("built.kpreset");
  {
    auto builder = NewReader(services, tally);
    if (!builder) return seen;
    Build(*builder.Get(), tally);
    tally.Check(builder->SavePresetFile(U16(savedPath).c_str()));
    ktest::SinkDouble sink;
    tally.Check(builder->SavePresetToStream(&sink));
    seen.saved = ktest::ReadFile(savedPath);
    if (sink.received != seen.saved) ++tally.mismatched;
  }
  {
    auto reader = NewReader(services, tally);
    if (!reader) return seen;
    tally.Check(reader->LoadPresetFile(U16(savedPath).c_str()));
    seen.reloaded = ktest::WalkPreset(*reader.Get());
  }
  return seen;
}

TEST(StressThreads, EightThreadsWorkTheirOwnReadersAtOnceAndSeeWhatOneThreadSees) {
  ktest::TempDir base;
  const ktest::TempFolderOverride privateTemp(base.File("tmp"));
  ASSERT_EQ(::mkdir(base.File("tmp").c_str(), 0700), 0);
  const std::string tempFolder = U8(ruvo::RuvoGetTempFolder());
  ASSERT_FALSE(tempFolder.empty());
  const std::int64_t liveAtStart = KLivePropertyObjects();

  ktest::TempDir fixtures;
  const std::string fixturePath = fixtures.File("stress.kpreset");
  ktest::WriteFile(fixturePath, ktest::Utf16LeWithBom(kPresetXml));
  const std::string fileBytes = ktest::ReadFile(fixturePath);
  std::u16string text(fileBytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(fileBytes[2 * i]) |
                                    static_cast<unsigned char>(fileBytes[2 * i + 1]) << 8);

  auto services = KComPtr<CKServicesRegistry>::Adopt(new CKServicesRegistry());
  Tally alone;
  ktest::TempDir aloneDir;
  const Expected expected = Round(services.Get(), U16(fixturePath), text, aloneDir, alone);
  ASSERT_EQ(alone.failed, 0u);
  ASSERT_EQ(alone.mismatched, 0u);
  ASSERT_GT(expected.loaded.properties, 4u) << "the fixture's vaults were read";
  ASSERT_GT(expected.reloaded.properties, 10u) << "the built vaults were saved and read back";
  ASSERT_GT(expected.saved.size(), 1000u);

  const int rounds = Rounds();
  std::atomic<std::uint32_t> failed{0}, mismatched{0}, done{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      ktest::TempDir dir;
      Tally tally;
      while (!go.load()) std::this_thread::yield();
      for (int round = 0; round < rounds; ++round) {
        const Expected seen = Round(services.Get(), U16(fixturePath), text, dir, tally);
        if (!Same(seen.loaded, expected.loaded) || seen.saved != expected.saved ||
            !Same(seen.reloaded, expected.reloaded))
          ++tally.mismatched;
        ++done;
      }
      failed += tally.failed;
      mismatched += tally.mismatched;
    });
  }
  go = true;
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(done.load(), static_cast<std::uint32_t>(kThreads * rounds));
  EXPECT_EQ(failed.load(), 0u) << "operations that failed";
  EXPECT_EQ(mismatched.load(), 0u) << "rounds whose results differ from one thread's alone";
  EXPECT_EQ(KLivePropertyObjects(), liveAtStart) << "property objects or vaults outlived their readers";
  EXPECT_EQ(ktest::FolderEntries(tempFolder), std::vector<std::string>{}) << "left in " << tempFolder;
}

// Found by the test above under ThreadSanitizer: readers made at once with a services manager raced on
// the factory's memory-service pointer. The lookup is one step now, so it happens once.
TEST(StressThreads, TheMemoryServiceIsLookedUpOnceWhenReadersAreMadeAtOnce) {
  auto services = KComPtr<CKServicesRegistry>::Adopt(new CKServicesRegistry());
  int memoryService = 0;
  ASSERT_EQ(services->RegisterService("Kest Memory Service", &memoryService), ResultOk);
  std::atomic<std::uint32_t> failed{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < 50; ++i) {
        IKPresetFileParser* reader = nullptr;
        if (KGetPresetReader(&reader, services.Get()) != ResultOk || reader == nullptr) {
          ++failed;
          continue;
        }
        reader->Release();
      }
    });
  }
  go = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failed.load(), 0u);
  // 0 when an earlier test of this process already found the service.
  EXPECT_LE(services->AcquireCount("Kest Memory Service"), 1u);
}

}  // namespace
