// Failing resources: a disk that fills up part-way through a save, folders and files the process may not
// write, and an allocation that fails at each allocation of one load and of one save in turn. Every
// failure must come back as a failure code, with the previous file intact, nothing left behind and no
// property object or vault lost.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "IKPropertySerializer.h"
#include "KCustomData.h"
#include "allocation/KAllocationFailure.h"
#include "ktest/KFileTesting.h"
#include "ktest/KPresetWalk.h"
#include "ktest/KPresetXml.h"
#include "ktest/KProcess.h"
#include "ktest/KSinkDouble.h"
#include "ktest/KTestReader.h"
#include "ruvofoundation/KFiles.h"
#include "ruvoproperties/CKLongProperty.h"
#include "ruvoproperties/CKPropertyVault.h"
#include "ruvoproperties/CKWStringProperty.h"
#include "ruvoproperties/KLiveObjects.h"

using namespace Kestrune;
using ktest::AllocationFailure;
using ktest::U16;
using ktest::U8;

namespace {

const std::string kPresetXml = ktest::PresetXml(
    "<Header Name=\"Faults\" FourCC=\"AVC1\" WriterFormatName=\"MP4\" Version=\"2\">"
    "<Custom Name=\"a\" Value=\"b\"/></Header>"
    "<WriterPreferences><PropertyVault Version=\"5\">"
    "<Property Name=\"Rate\" ID=\"2\" Flags=\"1\" Type=\"KDataType_LONG\" Size=\"4\" Data=\"-5\"/>"
    "<Property Name=\"Title\" ID=\"3\" Type=\"KDataType_WSTRING\" Size=\"12\" Data=\"H.264 HD\"/>"
    "</PropertyVault></WriterPreferences>"
    "<MediaList><Media MediaFormat=\"Video\"><PropertyVault/><CodecInfo Name=\"H.264\"><PropertyVault>"
    "<Property Name=\"Q\" ID=\"5\" Type=\"KDataType_FLOAT\" Size=\"8\" Data=\"0.5\"/></PropertyVault>"
    "</CodecInfo></Media></MediaList>"
    "<Muxer><PropertyVault/><Target ID=\"1\" Name=\"Main\"><PropertyVault>"
    "<Property Name=\"Fast\" ID=\"1\" Type=\"KDataType_BOOL\" Size=\"4\" Data=\"1\"/></PropertyVault>"
    "</Target></Muxer>"
    "<MetaData Value=\"StandardMetaData\"><PropertyVault/></MetaData>");

// The text as a host holds a file it read: with its byte-order mark, which tells the parser the encoding.
std::u16string PresetText() { return u"\xFEFF" + U16(kPresetXml); }

// ---- child processes -----------------------------------------------------------------------------

constexpr int kSkip = ktest::kChildSkipped;
using ktest::RunInChild;

// ---- one load and one save, with every buffer made before anything is armed ----------------------

constexpr int kLoadSteps = 7;

// What the load scenario saw. The vaults are only taken while allocations may fail; Settle() reads them
// into text and destroys them afterwards, so that the test's own allocations never fail.
struct LoadOutcome {
  static constexpr int kVaults = 5;
  KResult results[kLoadSteps] = {};
  CKPropertyVault* vaults[kVaults] = {};
  char16_t name[32] = {};
  std::uint32_t customCount = 0;
  std::u16string settled;  // every vault's properties and the custom entry, as text

  LoadOutcome() = default;
  LoadOutcome(const LoadOutcome&) = delete;
  LoadOutcome& operator=(const LoadOutcome&) = delete;
  ~LoadOutcome() { Settle(nullptr); }

  bool AnyFailed() const {
    for (KResult result : results)
      if (Failed(result)) return true;
    return false;
  }
  bool operator==(const LoadOutcome& other) const {
    return std::equal(std::begin(results), std::end(results), std::begin(other.results)) &&
           std::u16string(name) == std::u16string(other.name) && customCount == other.customCount &&
           settled == other.settled;
  }

  void Settle(const KCustomData* record) {
    for (CKPropertyVault*& vault : vaults) {
      settled += u"[";
      if (vault != nullptr) settled += ktest::DescribeVault(*vault);
      settled += u"]";
      delete std::exchange(vault, nullptr);
    }
    if (record != nullptr && record->m_name != nullptr) settled += record->m_name;
    if (record != nullptr && record->m_data != nullptr) settled += record->m_data;
  }
};

// The buffer load followed by the getters of the header and of one vault in each kind of section.
void LoadAndRead(IKPresetFileParser4& reader, const std::u16string& text, KCustomData* records,
                 LoadOutcome& out) {
  out.results[0] = reader.LoadPresetFromBuffer(text.data(), static_cast<std::uint32_t>(text.size()));
  std::uint32_t length = 0;
  out.results[1] = reader.GetPresetName(nullptr, &length);
  if (Succeeded(out.results[1]) && length < 32) out.results[1] = reader.GetPresetName(out.name, &length);
  KCustomData* none = nullptr;
  out.results[2] = reader.GetCustomData(&none, &out.customCount);
  if (Succeeded(out.results[2]) && out.customCount == 1)
    out.results[2] = reader.GetCustomData(&records, &length);
  out.results[3] = reader.GetWriterPreferences(&out.vaults[0]);
  out.results[4] = reader.GetCodecProperties(KMediaKind_Video, &out.vaults[1]);
  out.results[5] = reader.GetTargetProperties(0, &out.vaults[2]);
  out.results[6] = reader.GetMetaData(&out.vaults[3], &out.vaults[4]);
}

// A fresh record for each round, so that one round's custom entry cannot stand in for the next one's.
void ResetRecord(KCustomData& record) {
  record.SetName(nullptr);
  record.SetData(nullptr);
}

using VaultPtr = std::unique_ptr<CKPropertyVault>;

VaultPtr SmallVault() {
  VaultPtr vault = std::make_unique<CKPropertyVault>(nullptr);
  auto* number = new CKLongProperty(nullptr, nullptr);
  number->SetCurValue(42);
  auto* words = new CKWStringProperty(nullptr, nullptr);
  words->SetCurString(u"saved words");
  std::uint32_t id = 1;
  for (IKProperty* property : {static_cast<IKProperty*>(number), static_cast<IKProperty*>(words)}) {
    auto serializer = KComPtr<IKPropertySerializer>::QueryFrom(property);
    serializer->SetPropertyName(id == 1 ? "Number" : "Words");
    serializer->SetPropertyID(id++);
    vault->AddProperty(property);
    property->Release();
  }
  return vault;
}

constexpr int kBuildSteps = 11;

// Builds a preset with vaults in several sections into `reader`, keeping each setter's result.
void Build(CKXercesPresetFileParser& reader, CKPropertyVault& vault, KResult (&results)[kBuildSteps]) {
  results[0] = reader.SetPresetName(u"Built");
  results[1] = reader.SetPresetVersion(u"4");
  results[2] = reader.SetWriterPreferences(&vault);
  results[3] = reader.AddMediaEntries(1);
  results[4] = reader.SetMediaFormat(0, KMediaKind_Video);
  results[5] = reader.SetMediaProperties(KMediaKind_Video, &vault);
  results[6] = reader.SetCodecName(KMediaKind_Video, u"H.264");
  results[7] = reader.SetCodecProperties(KMediaKind_Video, &vault);
  results[8] = reader.SetMuxerProperties(&vault);
  results[9] = reader.AddTarget(3, u"Main");
  results[10] = reader.SetTargetProperties(0, &vault);
}

// A reader holding the built preset.
KComPtr<CKXercesPresetFileParser> BuiltReader() {
  auto reader = ktest::NewReader();
  const VaultPtr vault = SmallVault();
  KResult results[kBuildSteps];
  Build(*reader.Get(), *vault, results);
  for (KResult result : results) EXPECT_EQ(result, ResultOk);
  return reader;
}

// The checks of a child process: each failed one is printed and counted, and the count becomes the
// child's exit status.
class ChildChecks {
 public:
  bool Expect(bool ok, const std::string& what) {
    if (!ok) {
      std::fprintf(stderr, "child check failed: %s\n", what.c_str());
      ++m_failed;
    }
    return ok;
  }
  int Status() const { return m_failed < 99 ? m_failed : 99; }

 private:
  int m_failed = 0;
};

// A child's exit status in words for the parent's message.
std::string ChildStatus(int status) {
  if (status > 128) return "the child was killed by signal " + std::to_string(status - 128);
  if (status >= 100) return "the child crashed or threw (status " + std::to_string(status) + ")";
  return std::to_string(status) + " checks of the child failed, printed above";
}

std::string Hex(KResult result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
  return text;
}

// The scenarios fail allocations inside Xerces-C, whose parser does not free what it holds when an
// allocation fails part-way (its own choice on out-of-memory), so they run in a child process: the
// leak checker of a sanitizer build sees none of that, and the library's own objects are counted.
TEST(AllocationFailure, EachAllocationOfALoadFailingInTurnGivesAFailureCodeAndLosesNothing) {
  ktest::TempDir temp;
  const int status = RunInChild([&] {
    ChildChecks checks;
    const ktest::TempFolderOverride privateTemp(temp.path());
    const std::string tempFolder = U8(ruvo::RuvoGetTempFolder());
    const std::u16string text = PresetText();
    const std::int64_t liveAtStart = KLivePropertyObjects();
    KCustomData records[1];

    LoadOutcome reference;
    std::uint64_t allocations = 0;
    {
      auto reader = ktest::NewReader();
      {
        AllocationFailure none(0);
        LoadAndRead(*reader.Get(), text, records, reference);
        allocations = AllocationFailure::Count();
      }
      reference.Settle(&records[0]);
    }
    if (!checks.Expect(!reference.AnyFailed() && allocations > 100 &&
                           reference.settled.find(u"Title") != std::u16string::npos &&
                           reference.settled.find(u"Fast") != std::u16string::npos,
                       "the load works without failures"))
      return checks.Status();

    std::uint64_t reported = 0, absorbed = 0, failAt = 1;
    for (;; ++failAt) {
      auto reader = ktest::NewReader();
      LoadOutcome outcome;
      bool happened = false;
      ResetRecord(records[0]);
      {
        AllocationFailure shortage(failAt);
        LoadAndRead(*reader.Get(), text, records, outcome);
        happened = AllocationFailure::Happened();
      }
      outcome.Settle(&records[0]);
      if (!happened) break;  // every allocation of the scenario has failed once
      const std::string when = "allocation " + std::to_string(failAt) + " failing";
      if (outcome.AnyFailed())
        ++reported;
      else if (checks.Expect(outcome == reference,
                             when + ": success reported with other results: " + U8(outcome.settled)))
        ++absorbed;  // the failure was absorbed without loss
      // The reader is whole: a new load into it gives everything.
      LoadOutcome again;
      checks.Expect(reader->Initialize() == ResultOk, when + ": Initialize after it");
      ResetRecord(records[0]);
      LoadAndRead(*reader.Get(), text, records, again);
      again.Settle(&records[0]);
      checks.Expect(again == reference, when + ": a load after it differs");
      checks.Expect(ktest::FolderEntries(tempFolder).empty(), when + ": temporary files left");
      reader.Reset();
      checks.Expect(KLivePropertyObjects() == liveAtStart, when + ": property objects or vaults leaked");
    }
    checks.Expect(failAt > allocations && reported > 0, "every counted allocation failed once");
    std::printf("load: %llu allocations, %llu failures reported, %llu absorbed without loss\n",
                static_cast<unsigned long long>(failAt - 1), static_cast<unsigned long long>(reported),
                static_cast<unsigned long long>(absorbed));
    return checks.Status();
  });
  EXPECT_EQ(status, 0) << ChildStatus(status);
}

TEST(AllocationFailure, EachAllocationOfASaveFailingInTurnKeepsThePreviousFile) {
  ktest::TempDir dir;
  const int status = RunInChild([&] {
    ChildChecks checks;
    const std::string target = dir.File("preset.kpreset");
    const std::u16string path = U16(target);
    const std::string previous = "the previous preset";
    const std::int64_t liveAtStart = KLivePropertyObjects();
    auto reader = BuiltReader();
    if (!checks.Expect(reader->SavePresetFile(path.c_str()) == ResultOk, "the save works without failures"))
      return checks.Status();
    const std::string reference = ktest::ReadFile(target);

    std::uint64_t reported = 0, absorbed = 0, failAt = 1;
    for (;; ++failAt) {
      ktest::WriteFile(target, previous);
      KResult saved = ResultOk;
      bool happened = false;
      {
        AllocationFailure shortage(failAt);
        saved = reader->SavePresetFile(path.c_str());
        happened = AllocationFailure::Happened();
      }
      if (!happened) {
        checks.Expect(saved == ResultOk, "the save without a failure");
        break;
      }
      const std::string when = "allocation " + std::to_string(failAt) + " failing";
      const std::string now = ktest::ReadFile(target);
      if (saved == ErrorFailure) {
        ++reported;
        checks.Expect(now == previous, when + ": the previous file was changed");
      } else if (checks.Expect(saved == ResultOk && now == reference, when + ": result " + Hex(saved))) {
        ++absorbed;
      }
      checks.Expect(ktest::FolderEntries(dir.path()) == std::vector<std::string>{"preset.kpreset"},
                    when + ": files left beside the target");
      // A file left behind would be reported again by every later round.
      for (const std::string& name : ktest::FolderEntries(dir.path()))
        if (name != "preset.kpreset") ::unlink(dir.File(name).c_str());
    }
    checks.Expect(reported > 0, "failures were reported");
    // The document is unchanged by all of it.
    checks.Expect(reader->SavePresetFile(path.c_str()) == ResultOk && ktest::ReadFile(target) == reference,
                  "a save after all of it writes the same file");
    reader.Reset();
    checks.Expect(KLivePropertyObjects() == liveAtStart, "property objects or vaults leaked");
    std::printf("save: %llu allocations, %llu failures reported, %llu absorbed without loss\n",
                static_cast<unsigned long long>(failAt - 1), static_cast<unsigned long long>(reported),
                static_cast<unsigned long long>(absorbed));
    return checks.Status();
  });
  EXPECT_EQ(status, 0) << ChildStatus(status);
}

// Building: a setter that runs out of memory says so, and a preset whose setters all succeeded saves
// exactly what the same preset saves without any failure.
TEST(AllocationFailure, EachAllocationOfBuildingFailingInTurnIsReportedOrHarmless) {
  ktest::TempDir dir;
  const int status = RunInChild([&] {
    ChildChecks checks;
    const std::string target = dir.File("built.kpreset");
    const std::u16string path = U16(target);
    const std::int64_t liveAtStart = KLivePropertyObjects();
    const VaultPtr vault = SmallVault();
    std::string reference;
    {
      auto reader = BuiltReader();
      checks.Expect(reader->SavePresetFile(path.c_str()) == ResultOk, "the save works without failures");
      reference = ktest::ReadFile(target);
    }
    std::uint64_t reported = 0, absorbed = 0, failAt = 1;
    for (;; ++failAt) {
      auto reader = ktest::NewReader();
      KResult results[kBuildSteps];
      bool happened = false;
      {
        AllocationFailure shortage(failAt);
        Build(*reader.Get(), *vault, results);
        happened = AllocationFailure::Happened();
      }
      if (!happened) break;
      const std::string when = "allocation " + std::to_string(failAt) + " failing";
      if (std::any_of(std::begin(results), std::end(results), [](KResult r) { return Failed(r); })) {
        ++reported;
      } else {
        checks.Expect(reader->SavePresetFile(path.c_str()) == ResultOk, when + ": saving");
        if (checks.Expect(ktest::ReadFile(target) == reference,
                          when + ": success reported, other file saved"))
          ++absorbed;
      }
      reader.Reset();
      checks.Expect(KLivePropertyObjects() == liveAtStart + 3, when + ": property objects or vaults leaked");
    }
    checks.Expect(reported > 0, "failures were reported");
    std::printf("build: %llu allocations, %llu failures reported, %llu absorbed without loss\n",
                static_cast<unsigned long long>(failAt - 1), static_cast<unsigned long long>(reported),
                static_cast<unsigned long long>(absorbed));
    return checks.Status();
  });
  EXPECT_EQ(status, 0) << ChildStatus(status);
}

// Streams are added all or none: a shortage part-way leaves no stream of the call in the document, where
// the next call and every codec and format setter would take them for the host's own.
TEST(AllocationFailure, AddingStreamsThatRunsOutOfMemoryAddsNone) {
  ktest::TempDir dir;
  const int status = RunInChild([&] {
    ChildChecks checks;
    constexpr std::uint32_t kStreams = 5000;
    std::uint64_t failAt = 1, reported = 0;
    for (;; ++failAt) {
      auto reader = ktest::NewReader();
      checks.Expect(reader->SetPresetName(u"streams") == ResultOk, "a skeleton is built");
      KResult added = ResultOk;
      bool happened = false;
      {
        AllocationFailure shortage(failAt);
        added = reader->AddMediaEntries(kStreams);
        happened = AllocationFailure::Happened();
      }
      if (!happened) break;
      const std::string when = "allocation " + std::to_string(failAt) + " failing";
      const int streams = ktest::CountOf(ktest::SaveToXml(reader.Get(), dir), "<Media ");
      if (Failed(added)) {
        ++reported;
        checks.Expect(streams == 0, when + ": " + std::to_string(streams) + " streams left by a failed call");
      } else {
        checks.Expect(streams == static_cast<int>(kStreams), when + ": success reported, streams missing");
      }
    }
    checks.Expect(reported > 0, "failures were reported");
    return checks.Status();
  });
  EXPECT_EQ(status, 0) << ChildStatus(status);
}

// ---- the file system, in child processes ------------------------------------------------------------

// Bits of a child's exit status, one per check, so that the parent can say which one failed.
enum Check : int {
  kResultWrong = 1,
  kPreviousChanged = 2,
  kFilesLeft = 4,
  kSinkCalled = 8,
  kSinkShort = 16,
};

std::string Describe(int status) {
  if (status >= 100) return ChildStatus(status);
  std::string text;
  if (status & kResultWrong) text += " wrong result;";
  if (status & kPreviousChanged) text += " previous file changed;";
  if (status & kFilesLeft) text += " files left behind;";
  if (status & kSinkCalled) text += " the sink was called;";
  if (status & kSinkShort) text += " the sink did not get the whole preset;";
  return text;
}

// The disk fills up at a given size: at once, inside the byte-order mark, part-way, and one byte short,
// where only the last buffered bytes, written when the file is closed, cannot go.
TEST(FileSizeLimit, ASaveThatRunsOutOfRoomAnywhereKeepsThePreviousFile) {
  ktest::TempDir dir;
  const std::string target = dir.File("preset.kpreset");
  const std::string previous = "the previous preset";
  std::size_t full = 0;
  {
    auto reader = BuiltReader();
    ASSERT_EQ(reader->SavePresetFile(U16(dir.File("full.kpreset")).c_str()), ResultOk);
    full = ktest::ReadFile(dir.File("full.kpreset")).size();
    ASSERT_EQ(::unlink(dir.File("full.kpreset").c_str()), 0);
  }
  ASSERT_GT(full, 300u);

  for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, full / 2, full - 1}) {
    ktest::WriteFile(target, previous);
    const int status = RunInChild([&] {
      auto reader = BuiltReader();
      int failed = 0;
      {
        ktest::FileSizeLimit diskFull(limit);
        if (reader->SavePresetFile(U16(target).c_str()) != ErrorFailure) failed |= kResultWrong;
      }
      if (ktest::ReadFile(target) != previous) failed |= kPreviousChanged;
      if (ktest::FolderEntries(dir.path()) != std::vector<std::string>{"preset.kpreset"})
        failed |= kFilesLeft;
      return failed;
    });
    EXPECT_EQ(status, 0) << "limit " << limit << " of " << full << " bytes:" << Describe(status);
  }

  // With room for all of it the same child saves.
  const int status = RunInChild([&] {
    auto reader = BuiltReader();
    ktest::FileSizeLimit roomEnough(full);
    return reader->SavePresetFile(U16(target).c_str()) == ResultOk ? 0 : int{kResultWrong};
  });
  EXPECT_EQ(status, 0) << Describe(status);
  EXPECT_EQ(ktest::ReadFile(target).size(), full);
}

// A streamed save needs no disk: a process that may write no more than 100 bytes to any file still sends
// the whole preset, and nothing appears in the temporary folder.
TEST(FileSizeLimit, AStreamedSaveWritesNoFile) {
  ktest::TempDir temp;
  const int status = RunInChild([&] {
    const ktest::TempFolderOverride privateTemp(temp.path());
    auto reader = BuiltReader();
    ktest::SinkDouble sink;
    int failed = 0;
    {
      ktest::FileSizeLimit diskFull(100);
      if (reader->SavePresetToStream(&sink) != ResultOk) failed |= kResultWrong;
    }
    if (sink.Calls() < 2) failed |= kSinkShort;
    if (!ktest::FolderEntries(temp.path()).empty()) failed |= kFilesLeft;
    return failed;
  });
  EXPECT_EQ(status, 0) << Describe(status);
}

// Neither a folder the process may not write nor a file it may not write is replaced. The superuser may
// write anywhere, so a child gives up its rights first; without that right to give up, the child itself
// cannot take it (the test is then skipped).
TEST(ReadOnly, AFolderOrFileTheProcessMayNotWriteIsNotReplaced) {
  constexpr uid_t kNobody = 65534;
  ktest::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string lockedFolder = dir.File("locked");
  const std::string openFolder = dir.File("open");
  ASSERT_EQ(::mkdir(lockedFolder.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(openFolder.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(openFolder.c_str(), 0777), 0);  // past the umask
  const std::string previous = "the previous preset";
  const std::string inLocked = lockedFolder + "/preset.kpreset";
  const std::string lockedFile = openFolder + "/preset.kpreset";
  ktest::WriteFile(inLocked, previous);
  ktest::WriteFile(lockedFile, previous);
  ASSERT_EQ(::chmod(inLocked.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(lockedFile.c_str(), 0444), 0);
  const bool superuser = ::geteuid() == 0;
  if (!superuser) {
    ASSERT_EQ(::chmod(lockedFolder.c_str(), 0555), 0);
  }

  for (const std::string& target : {inLocked, lockedFile}) {
    const int status = RunInChild([&] {
      if (superuser && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return kSkip;
      const std::string folder = target.substr(0, target.rfind('/'));
      if (::access(folder.c_str(), W_OK) == 0 && ::access(target.c_str(), W_OK) == 0)
        return kSkip;  // the rights could not be given up
      auto reader = BuiltReader();
      int failed = 0;
      if (reader->SavePresetFile(U16(target).c_str()) != ErrorFailure) failed |= kResultWrong;
      if (ktest::ReadFile(target) != previous) failed |= kPreviousChanged;
      if (ktest::FolderEntries(folder) != std::vector<std::string>{"preset.kpreset"}) failed |= kFilesLeft;
      return failed;
    });
    if (status == kSkip) GTEST_SKIP() << "this process can neither drop its rights nor lose write access";
    EXPECT_EQ(status, 0) << target << ":" << Describe(status);
  }
  ::chmod(lockedFolder.c_str(), 0755);
}

}  // namespace
