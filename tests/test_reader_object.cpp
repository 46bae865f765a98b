// The factory and the reader object: identity, counting, start-up and the operation table.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ktest/KTestReader.h"
#include "ruvoproperties/IKServicesManager.h"
#include "support/KUnknownObject.h"
#include "support/KXercesRuntime.h"

using namespace Kestrune;

namespace {

// A services manager that records what the plug-in asks of it.
class RecordingServices final : public KUnknownObject<KRefCounting::kCounting, IKServicesManager> {
 public:
  KResult AcquireService(const char* name, std::uint32_t flags, void** service) override {
    lookups.push_back(name);
    lastFlags = flags;
    *service = answer;
    return answer != nullptr ? ResultOk : ErrorFailure;
  }
  std::uint32_t CallCount() const { return static_cast<std::uint32_t>(lookups.size()) + References(); }

  std::vector<std::string> lookups;
  std::uint32_t lastFlags = 99;
  void* answer = nullptr;
};

IKPresetFileParser* Create(IKServicesManager* services) {
  IKPresetFileParser* reader = nullptr;
  EXPECT_EQ(KGetPresetReader(&reader, services), ResultOk);
  EXPECT_NE(reader, nullptr);
  return reader;
}

}  // namespace

// The module-wide memory-service pointer outlives a test, so its tests run in a fixed order in one test.
TEST(Factory, LooksTheMemoryServiceUpOnceAndOnlyWithAServicesManager) {
  RecordingServices services;
  EXPECT_EQ(KGetPresetReader(nullptr, &services), ErrorInvalidPointer);
  EXPECT_TRUE(services.lookups.empty());
  EXPECT_EQ(services.References(), 1u) << "a null out must cause no call at all";

  // Without a services manager no lookup is possible; a lookup that finds nothing is retried.
  Create(nullptr)->Release();
  Create(&services)->Release();
  ASSERT_EQ(services.lookups.size(), 1u);
  EXPECT_EQ(services.lookups[0], "Kest Memory Service");
  EXPECT_EQ(services.lastFlags, 0u);

  static int memoryService = 0;
  services.answer = &memoryService;
  Create(&services)->Release();
  EXPECT_EQ(services.lookups.size(), 2u);
  Create(&services)->Release();
  Create(&services)->Release();
  EXPECT_EQ(services.lookups.size(), 2u) << "once found, the service is not looked up again";
  EXPECT_EQ(services.References(), 1u) << "every reader gave back its reference on the services manager";
}

TEST(Factory, HandsOutDistinctReadersWithExactlyOneReference) {
  IKPresetFileParser* a = Create(nullptr);
  IKPresetFileParser* b = Create(nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->AddRef(), 2u);
  EXPECT_EQ(a->Release(), 1u);
  EXPECT_EQ(a->Release(), 0u);
  EXPECT_EQ(b->Release(), 0u);
}

TEST(Reader, HoldsOneReferenceOnTheServicesManagerForItsLife) {
  RecordingServices services;
  IKPresetFileParser* reader = Create(&services);
  EXPECT_EQ(services.References(), 2u);
  reader->Initialize();
  EXPECT_EQ(services.References(), 2u);
  reader->Release();
  EXPECT_EQ(services.References(), 1u);
}

TEST(Reader, AnswersItsFiveInterfacesWithOnePointerAndOneMoreReference) {
  IKPresetFileParser* reader = Create(nullptr);
  const _KGUID* answered[] = {&iidOf<IKPresetFileParser>(), &iidOf<IKPresetFileParser2>(),
                              &iidOf<IKPresetFileParser3>(), &iidOf<IKPresetFileParser4>(),
                              &iidOf<IKUnknown>()};
  std::uint32_t expected = 1;
  for (const _KGUID* iid : answered) {
    void* out = nullptr;
    EXPECT_EQ(reader->QueryInterface(*iid, &out), ResultOk);
    EXPECT_EQ(out, static_cast<void*>(reader));
    ++expected;
  }
  EXPECT_EQ(reader->AddRef(), expected + 1);
  for (std::uint32_t i = 0; i < expected; ++i) reader->Release();

  const _KGUID unknownIds[] = {
      iidOf<IKPropertySerializer>(),
      iidOf<IKOptionalProperty>(),
      iidOf<IKPresetSink>(),
      {0x3760D976, 0x5521, 0x4FB1, {0x9E, 0x7B, 0xBD, 0x3E, 0xF0, 0xD2, 0x66, 0xCE}}};
  for (const _KGUID& iid : unknownIds) {
    void* out = reader;
    EXPECT_EQ(reader->QueryInterface(iid, &out), InfoNoInterface);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(reader->QueryInterface(iidOf<IKUnknown>(), nullptr), ErrorInvalidPointer);
  EXPECT_EQ(reader->Release(), 0u);
}

TEST(Reader, HoldsOneXmlStartUpHoweverOftenItIsInitialized) {
  const std::int64_t before = KXercesRuntime::ActiveStartups();
  {
    auto reader = ktest::NewReader();  // initialized once
    EXPECT_EQ(reader->XmlStartCount(), 1);
    EXPECT_EQ(KXercesRuntime::ActiveStartups(), before + 1);
    EXPECT_EQ(reader->Initialize(), ResultOk);
    EXPECT_EQ(reader->XmlStartCount(), 1);
    EXPECT_EQ(KXercesRuntime::ActiveStartups(), before + 1);
  }
  EXPECT_EQ(KXercesRuntime::ActiveStartups(), before) << "destruction shuts the start-up down once";

  IKPresetFileParser* never = Create(nullptr);
  EXPECT_EQ(KXercesRuntime::ActiveStartups(), before);
  never->Release();
  EXPECT_EQ(KXercesRuntime::ActiveStartups(), before) << "no shut-down without a start-up";
}

TEST(Reader, InitializeForgetsWhatWasLoaded) {
  ktest::TempDir dir;
  auto reader = ktest::NewReader();
  ASSERT_EQ(ktest::LoadXml(reader.Get(), dir,
                           "<KestrunePresetFile><Header Version=\"1\"/><WriterPreferences/><MediaList>"
                           "<Media MediaFormat=\"Video\"/></MediaList><Muxer/></KestrunePresetFile>"),
            ResultOk);
  std::uint32_t count = 0;
  reader->Initialize();
  std::uint32_t length = 7;
  EXPECT_EQ(reader->GetPresetVersion(nullptr, &length), ErrorFailure) << "no header is held any more";
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(reader->GetMediaCount(&count), ResultOk);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(reader->SavePresetFile(ktest::U16(dir.File("x.xml")).c_str()), ErrorFailure);
}

TEST(Reader, ManyThreadsCreateInitializeAndReleaseReadersAtOnce) {
  const std::int64_t before = KXercesRuntime::ActiveStartups();
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&failures] {
      for (int i = 0; i < 40; ++i) {
        IKPresetFileParser* reader = nullptr;
        if (KGetPresetReader(&reader, nullptr) != ResultOk) {
          ++failures;
          continue;
        }
        if (reader->Initialize() != ResultOk) ++failures;
        auto* p4 = static_cast<IKPresetFileParser4*>(reader);
        if (static_cast<CKXercesPresetFileParser*>(p4)->EnsureDocument("x-schema:KestrunePresetSchema.xml") !=
            ResultOk)
          ++failures;
        if (p4->SavePresetFile(nullptr) != ResultOk) ++failures;
        if (reader->Release() != 0) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(KXercesRuntime::ActiveStartups(), before);
}

#if defined(__GNUC__) && !defined(_WIN32)
// A host compiled against its own copy of the interfaces reaches every operation at a fixed slot. In the
// Itanium C++ ABI a pointer to a virtual member holds 1 + the slot's byte offset in the table.
template <class Member>
std::ptrdiff_t SlotOf(Member member) {
  std::ptrdiff_t raw = 0;
  static_assert(sizeof(member) >= sizeof(raw), "unexpected member pointer layout");
  std::memcpy(&raw, &member, sizeof(raw));
  return (raw - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

TEST(Reader, KeepsThePublishedOperationTable) {
  using P = IKPresetFileParser4;
  const std::vector<std::pair<std::ptrdiff_t, const char*>> table = {
      {SlotOf(&P::QueryInterface), "QueryInterface"},
      {SlotOf(&P::AddRef), "AddRef"},
      {SlotOf(&P::Release), "Release"},
      {SlotOf(&P::Initialize), "Initialize"},
      {SlotOf(&P::GetPresetName), "GetPresetName"},
      {SlotOf(&P::SetPresetName), "SetPresetName"},
      {SlotOf(&P::GetPresetComments), "GetPresetComments"},
      {SlotOf(&P::SetPresetComments), "SetPresetComments"},
      {SlotOf(&P::GetWriterFormatName), "GetWriterFormatName"},
      {SlotOf(&P::SetWriterFormatName), "SetWriterFormatName"},
      {SlotOf(&P::GetFourCC), "GetFourCC"},
      {SlotOf(&P::SetFourCC), "SetFourCC"},
      {SlotOf(&P::GetPresetVersion), "GetPresetVersion"},
      {SlotOf(&P::SetPresetVersion), "SetPresetVersion"},
      {SlotOf(&P::GetCustomData), "GetCustomData"},
      {SlotOf(&P::SetCustomData), "SetCustomData"},
      {SlotOf(&P::GetWriterPreferences), "GetWriterPreferences"},
      {SlotOf(&P::SetWriterPreferences), "SetWriterPreferences"},
      {SlotOf(&P::GetMediaCount), "GetMediaCount"},
      {SlotOf(&P::AddMediaEntries), "AddMediaEntries"},
      {SlotOf(&P::GetMediaFormat), "GetMediaFormat"},
      {SlotOf(&P::SetMediaFormat), "SetMediaFormat"},
      {SlotOf(&P::GetMediaProperties), "GetMediaProperties"},
      {SlotOf(&P::SetMediaProperties), "SetMediaProperties"},
      {SlotOf(&P::GetCodecName), "GetCodecName"},
      {SlotOf(&P::SetCodecName), "SetCodecName"},
      {SlotOf(&P::GetCodecProperties), "GetCodecProperties"},
      {SlotOf(&P::SetCodecProperties), "SetCodecProperties"},
      {SlotOf(&P::GetMuxerProperties), "GetMuxerProperties"},
      {SlotOf(&P::SetMuxerProperties), "SetMuxerProperties"},
      {SlotOf(&P::GetTargetCount), "GetTargetCount"},
      {SlotOf(&P::GetTargetNameAndID), "GetTargetNameAndID"},
      {SlotOf(&P::AddTarget), "AddTarget"},
      {SlotOf(&P::GetTargetProperties), "GetTargetProperties"},
      {SlotOf(&P::SetTargetProperties), "SetTargetProperties"},
      {SlotOf(&P::GetMetaData), "GetMetaData"},
      {SlotOf(&P::SetMetaData), "SetMetaData"},
      {SlotOf(&P::LoadPresetFromBuffer), "LoadPresetFromBuffer"},
      {SlotOf(&P::SavePresetFileA), "SavePresetFileA"},
      {SlotOf(&P::SavePresetToStream), "SavePresetToStream"},
      {SlotOf(&P::LoadPresetFile), "LoadPresetFile"},
      {SlotOf(&P::GetPreFiltersState), "GetPreFiltersState"},
      {SlotOf(&P::GetPreFilterCount), "GetPreFilterCount"},
      {SlotOf(&P::GetPreFilterID), "GetPreFilterID"},
      {SlotOf(&P::GetPreFilterState), "GetPreFilterState"},
      {SlotOf(&P::GetPreFilterProperties), "GetPreFilterProperties"},
      {SlotOf(&P::ResetPreFilters), "ResetPreFilters"},
      {SlotOf(&P::SetPreFiltersState), "SetPreFiltersState"},
      {SlotOf(&P::AddPreFilter), "AddPreFilter"},
      {SlotOf(&P::SetPreFilterProperties), "SetPreFilterProperties"},
      {SlotOf(&P::GetTargetCodecProperties), "GetTargetCodecProperties"},
      {SlotOf(&P::SetTargetCodecProperties), "SetTargetCodecProperties"},
      {SlotOf(&P::GetPostEncodeCmdsState), "GetPostEncodeCmdsState"},
      {SlotOf(&P::GetPostEncodeCmdCount), "GetPostEncodeCmdCount"},
      {SlotOf(&P::GetPostEncodeCmdID), "GetPostEncodeCmdID"},
      {SlotOf(&P::GetPostEncodeCmdProperties), "GetPostEncodeCmdProperties"},
      {SlotOf(&P::ResetPostEncodeCmds), "ResetPostEncodeCmds"},
      {SlotOf(&P::SetPostEncodeCmdsState), "SetPostEncodeCmdsState"},
      {SlotOf(&P::AddPostEncodeCmd), "AddPostEncodeCmd"},
      {SlotOf(&P::SetPostEncodeCmdProperties), "SetPostEncodeCmdProperties"},
      {SlotOf(&P::SetDeinterlace), "SetDeinterlace"},
      {SlotOf(&P::GetDeinterlace), "GetDeinterlace"},
      {SlotOf(&P::SetCrop), "SetCrop"},
      {SlotOf(&P::GetCrop), "GetCrop"},
      {SlotOf(&P::SetEmulateVideo), "SetEmulateVideo"},
      {SlotOf(&P::GetEmulateVideo), "GetEmulateVideo"},
      {SlotOf(&P::SavePresetFile), "SavePresetFile"},
  };
  for (std::size_t i = 0; i < table.size(); ++i)
    EXPECT_EQ(table[i].first, static_cast<std::ptrdiff_t>(i)) << table[i].second;

  // The class's own slots follow: the destructor pair of this ABI, then its two internal operations.
  EXPECT_EQ(SlotOf(&CKXercesPresetFileParser::CreatePropertyFromElement), 69);
  EXPECT_EQ(SlotOf(&CKXercesPresetFileParser::EnsureDocument), 70);
}
#endif
