// The rules the API reference gives hosts, each checked on the reader as a host calls it: the two-call
// convention of every string getter, informational codes that hand out nothing, and streams addressed
// by media kind.
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ktest/KPresetXml.h"
#include "ktest/KTestReader.h"

using namespace Kestrune;
using ktest::NewReader;
using ktest::PresetXml;
using ktest::U16;

namespace {

// No text or entry count in these presets comes near this value, so a length or count that still
// holds it was not written by the call.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;
// The character occurs in none of the expected texts, so a buffer unit that still holds it was not
// written.
constexpr char16_t kGuard = u'#';

// Values of 28 units, one per string getter, in a preset that holds each of them.
const std::string kValue = "abcdefghijklmnopqrstuvwxyz01";
// The same text stands in each place, so one expected string and one length serve the whole getter
// table. The stream and the target codec are both Audio because the table asks for that kind.
const std::string kFilled =
    "<Header Name=\"" + kValue + "\" Comments=\"" + kValue + "\" WriterFormatName=\"" + kValue +
    "\" FourCC=\"" + kValue + "\" Version=\"" + kValue +
    "\"/><MediaList><Media MediaFormat=\"Audio\"><PropertyVault/><CodecInfo Name=\"" + kValue +
    "\"><PropertyVault/></CodecInfo></Media></MediaList><Muxer><PropertyVault/><Target ID=\"1\" Name=\"" +
    kValue + "\"><PropertyVault/><CodecInfo MediaFormat=\"Audio\" Name=\"" + kValue +
    "\"><PropertyVault/></CodecInfo></Target></Muxer>";
// The same sections with every text empty, and with every text absent.
const std::string kEmpty =
    "<Header Name=\"\" Comments=\"\" WriterFormatName=\"\" FourCC=\"\" Version=\"\"/><MediaList><Media "
    "MediaFormat=\"Audio\"><PropertyVault/><CodecInfo Name=\"\"><PropertyVault/></CodecInfo></Media></"
    "MediaList><Muxer><PropertyVault/><Target ID=\"1\" Name=\"\"><PropertyVault/><CodecInfo "
    "MediaFormat=\"Audio\" Name=\"\"><PropertyVault/></CodecInfo></Target></Muxer>";
const std::string kAbsent =
    "<Header/><MediaList><Media MediaFormat=\"Audio\"><PropertyVault/><CodecInfo><PropertyVault/></"
    "CodecInfo></Media></MediaList><Muxer><PropertyVault/><Target ID=\"1\"><PropertyVault/><CodecInfo "
    "MediaFormat=\"Audio\"><PropertyVault/></CodecInfo></Target></Muxer>";

using StringGetter = std::function<KResult(IKPresetFileParser4&, char16_t*, std::uint32_t*)>;

struct Getter {
  // Shown by SCOPED_TRACE, so that a failure inside a loop tells which getter it came from.
  const char* name;
  StringGetter get;
  // True where a null length pointer is refused with ErrorNullArgument, false where the text is
  // copied without one.
  bool lengthRequired;
};

// Getters with different parameters are brought to one shape, buffer and length. The lambdas
// supply the rest: kind Audio and target index 0, which exist in kFilled, kEmpty and kAbsent
// alike.
const Getter kGetters[] = {
    {"GetPresetName",
     [](IKPresetFileParser4& r, char16_t* b, std::uint32_t* n) { return r.GetPresetName(b, n); }, false},
    {"GetPresetComments",
     [](IKPresetFileParser4& r, char16_t* b, std::uint32_t* n) { return r.GetPresetComments(b, n); }, false},
    {"GetWriterFormatName",
     [](IKPresetFileParser4& r, char16_t* b, std::uint32_t* n) { return r.GetWriterFormatName(b, n); },
     false},
    {"GetFourCC", [](IKPresetFileParser4& r, char16_t* b, std::uint32_t* n) { return r.GetFourCC(b, n); },
     false},
    {"GetPresetVersion",
     [](IKPresetFileParser4& r, char16_t* b, std::uint32_t* n) { return r.GetPresetVersion(b, n); }, false},
    {"GetCodecName",
     [](IKPresetFileParser4& r, char16_t* b, std::uint32_t* n) {
       return r.GetCodecName(KMediaKind_Audio, b, n);
     },
     true},
    {"GetTargetNameAndID",
     [](IKPresetFileParser4& r, char16_t* b, std::uint32_t* n) {
       // The signature needs somewhere to put the ID; the tests that use the table look at the
       // name alone.
       std::int32_t id = 0;
       return r.GetTargetNameAndID(0, &id, b, n);
     },
     true},
    {"GetTargetCodecProperties",
     [](IKPresetFileParser4& r, char16_t* b, std::uint32_t* n) {
       // The vault handed out belongs to the caller, so each call deletes it. Starting from null
       // keeps the delete harmless when none is handed out.
       CKPropertyVault* vault = nullptr;
       const KResult result = r.GetTargetCodecProperties(0, KMediaKind_Audio, b, n, &vault);
       delete vault;
       return result;
     },
     false},
};

class HostRules : public ::testing::Test {
 protected:
  // Each call starts a new reader, so a test can load several presets in turn without state
  // carried over. It returns void because ASSERT_EQ can only be used in such a function.
  void Load(const std::string& sections) {
    reader = NewReader();
    reader->Initialize();
    ASSERT_EQ(ktest::LoadXml(reader.Get(), dir, PresetXml(sections)), ResultOk);
  }

  // Declared before the reader and therefore destroyed after it.
  ktest::TempDir dir;
  KComPtr<CKXercesPresetFileParser> reader;
};

TEST_F(HostRules, LengthsCountUnitsWithoutTheTerminatorAndAreNoCapacity) {
  Load(kFilled);
  for (const Getter& getter : kGetters) {
    SCOPED_TRACE(getter.name);
    std::uint32_t length = kUntouched;
    // A null buffer asks for the length alone: 28 here, with the terminator left for the caller to
    // add.
    ASSERT_EQ(getter.get(*reader.Get(), nullptr, &length), ResultOk);
    EXPECT_EQ(length, kValue.size());
    // A length of 4 does not limit the copy: the whole value and its terminator are written.
    std::u16string buffer(64, kGuard);
    std::uint32_t small = 4;
    ASSERT_EQ(getter.get(*reader.Get(), buffer.data(), &small), ResultOk);
    EXPECT_EQ(buffer.substr(0, kValue.size()), U16(kValue));
    EXPECT_EQ(buffer[kValue.size()], u'\0');
    // The value takes units 0 to 27 and the terminator unit 28; the guard at 29 shows that the
    // copy stopped there.
    EXPECT_EQ(buffer[kValue.size() + 1], kGuard);
    // The 4 passed in is replaced by 28, so the parameter is output only. A host has to size its
    // buffer from the first call.
    EXPECT_EQ(small, kValue.size());
  }
}

TEST_F(HostRules, AnEmptyOrAbsentValueIsOkAndLeavesLengthAndBufferUntouched) {
  for (const std::string* sections : {&kEmpty, &kAbsent}) {
    Load(*sections);
    for (const Getter& getter : kGetters) {
      SCOPED_TRACE(getter.name);
      std::uint32_t length = kUntouched;
      char16_t buffer[2] = {kGuard, kGuard};
      // The result is the same as for a filled value. A host can tell the two apart only by
      // presetting the length itself.
      EXPECT_EQ(getter.get(*reader.Get(), buffer, &length), ResultOk);
      EXPECT_EQ(length, kUntouched);
      EXPECT_EQ(buffer[0], kGuard);
    }
  }
}

TEST_F(HostRules, OnlySomeGettersRequireTheLengthPointer) {
  Load(kFilled);
  for (const Getter& getter : kGetters) {
    SCOPED_TRACE(getter.name);
    // Without a length nothing tells the caller how much was written, so the buffer is simply made
    // larger than the 29 units needed.
    std::u16string buffer(64, kGuard);
    const KResult result = getter.get(*reader.Get(), buffer.data(), nullptr);
    if (getter.lengthRequired) {
      EXPECT_EQ(result, ErrorNullArgument);
      // The refusal comes before the copy, since the first unit is still the guard.
      EXPECT_EQ(buffer[0], kGuard);
    } else {
      EXPECT_EQ(result, ResultOk);
      EXPECT_EQ(buffer.substr(0, kValue.size()), U16(kValue));
    }
  }
}

TEST_F(HostRules, CustomDataCountsFirstThenFillsTheCallersArray) {
  Load("<Header Version=\"1\"><Custom Name=\"a\" Value=\"1\"/><Custom Name=\"b\" Value=\"2\"/></Header>");
  // A null array pointer selects the counting call; a pointer to records selects the filling one.
  KCustomData* none = nullptr;
  std::uint32_t count = kUntouched;
  ASSERT_EQ(reader->GetCustomData(&none, &count), ResultOk);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(none, nullptr) << "the counting call allocates nothing";
  KCustomData records[2];
  // The getter takes the address of a pointer, which an array cannot give, so a separate variable
  // holds it and is compared afterwards.
  KCustomData* first = records;
  ASSERT_EQ(reader->GetCustomData(&first, &count), ResultOk);
  EXPECT_EQ(first, records) << "the caller's array is filled, not replaced";
  // The second record is checked because it also proves that entries come in document order.
  EXPECT_EQ(std::u16string(records[1].m_name), u"b");
  EXPECT_EQ(std::u16string(records[1].m_data), u"2");

  Load("<Header Version=\"1\"/>");
  count = kUntouched;
  EXPECT_EQ(reader->GetCustomData(&none, &count), ResultOk);
  EXPECT_EQ(count, kUntouched) << "no entries: the count is left as it was";
}

TEST_F(HostRules, InformationalCodesSucceedWhileHandingOutNothing) {
  // Target 0 has a Video codec and no Audio one, and FilterSettings is present but empty. The
  // first leads to InfoNoMatch, the second to InfoNotFound.
  Load(
      "<Header Version=\"1\"/><Muxer><PropertyVault/><Target ID=\"1\" Name=\"t\"><PropertyVault/><CodecInfo "
      "MediaFormat=\"Video\" Name=\"v\"><PropertyVault/></CodecInfo></Target></Muxer><FilterSettings/>");
  CKPropertyVault* vault = nullptr;
  const KResult noMatch = reader->GetTargetCodecProperties(0, KMediaKind_Audio, nullptr, nullptr, &vault);
  EXPECT_EQ(noMatch, InfoNoMatch);
  EXPECT_TRUE(Succeeded(noMatch));
  EXPECT_EQ(vault, nullptr);

  // Starts at a nonzero value, so the 0 expected below shows that the getter cleared it.
  std::uint8_t flag = 7;
  const KResult notFound = reader->GetDeinterlace(&flag);
  EXPECT_EQ(notFound, InfoNotFound);
  EXPECT_TRUE(Succeeded(notFound));
  EXPECT_EQ(flag, 0);

  // Starts non-null for the same reason: QueryInterface has to overwrite it with null. Checking
  // Succeeded alone would not tell a host that it got no interface.
  void* out = &flag;
  const _KGUID unknown = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  const KResult noInterface = reader->QueryInterface(unknown, &out);
  EXPECT_EQ(noInterface, InfoNoInterface);
  EXPECT_TRUE(Succeeded(noInterface));
  EXPECT_EQ(out, nullptr);

  // Without a FilterSettings element the same getter fails instead.
  Load("<Header Version=\"1\"/>");
  EXPECT_EQ(reader->GetDeinterlace(&flag), ErrorFailure);
}

TEST_F(HostRules, StreamsAreAddressedByKindSoASecondOfOneKindIsOutOfReach) {
  Load(
      "<Header Version=\"1\"/><MediaList><Media MediaFormat=\"Audio\"><PropertyVault/><CodecInfo "
      "Name=\"first\"><PropertyVault/></CodecInfo></Media><Media "
      "MediaFormat=\"Audio\"><PropertyVault/><CodecInfo "
      "Name=\"second\"><PropertyVault/></CodecInfo></Media></MediaList>");
  std::uint32_t count = 0;
  ASSERT_EQ(reader->GetMediaCount(&count), ResultOk);
  EXPECT_EQ(count, 2u);
  std::int32_t kind = -1;
  // Index 1 reaches the second stream here, since the count and the format go by position. The
  // getters below take a kind and stop at the first match.
  EXPECT_EQ(reader->GetMediaFormat(1, &kind), ResultOk);
  EXPECT_EQ(kind, KMediaKind_Audio);
  std::uint32_t length = 0;
  char16_t name[16] = {};
  ASSERT_EQ(reader->GetCodecName(KMediaKind_Audio, name, &length), ResultOk);
  EXPECT_EQ(std::u16string(name), u"first");
  CKPropertyVault* vault = nullptr;
  // A kind with no stream is an error, unlike the missing target codec above, which is
  // informational.
  EXPECT_EQ(reader->GetMediaProperties(KMediaKind_Video, &vault), ErrorFailure);
  EXPECT_EQ(vault, nullptr);
}

}  // namespace
