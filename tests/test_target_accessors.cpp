// The muxer's targets: positions among the Muxer's children, names and identifiers.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "ktest/KPresetXml.h"
#include "ktest/KSectionReader.h"
#include "ktest/KTestReader.h"

using namespace Kestrune;
using ktest::U16;
using ktest::U8;

namespace {

// Tests hand Load just the markup inside the Muxer; the two tags given to the base class here
// enclose it. Expected counts and indexes therefore refer to the elements a test writes itself.
class Targets : public ktest::SectionReader {
 protected:
  Targets() : SectionReader("<Muxer>", "</Muxer>") {}
  // Starts from -99 because -1 and 0 are both real answers, so a call that reports ResultOk
  // without storing anything still shows up.
  std::int32_t Count() {
    std::int32_t count = -99;
    EXPECT_EQ(reader->GetTargetCount(&count), ResultOk);
    return count;
  }
};

// One target read the two-call way: length first, then the name into a buffer of that size plus one.
struct TargetReadout {
  KResult result;
  std::int32_t id = -99;
  // 1000 means that no length was stored. A missing or empty name leaves it there, so 0 is not
  // used as the sign for "no name".
  std::uint32_t length = 1000;
  std::string name;
};

// Asks for identifier and length first, then for the name with a null identifier pointer, which
// also shows that the identifier is optional. A target without a name ends after the first call
// with an empty name.
TargetReadout ReadTarget(IKPresetFileParser* reader, std::uint32_t index) {
  TargetReadout r;
  r.result = reader->GetTargetNameAndID(index, &r.id, nullptr, &r.length);
  if (r.result != ResultOk || r.length == 1000) return r;
  // Filled with '#' so that the terminator has to come from the call itself: for "Ccc" the length
  // is 3, the buffer holds 4, and buffer[3] must turn into zero.
  std::u16string buffer(r.length + 1, u'#');
  std::uint32_t again = 0;
  EXPECT_EQ(reader->GetTargetNameAndID(index, nullptr, buffer.data(), &again), ResultOk);
  EXPECT_EQ(again, r.length);
  EXPECT_EQ(buffer[r.length], u'\0');
  r.name = U8(buffer.substr(0, r.length));
  return r;
}

// The count is the number of child elements minus one, and index i reads element i + 1. With a
// vault and three targets that is 4 - 1 = 3, and index 2 reads element 3, "Ccc". Index 0xFFFFFFFF
// must be refused, since adding one in 32 bits wraps to 0, the vault's position.
TEST_F(Targets, TargetIIsElementIPlusOneOfTheMuxer) {
  const struct {
    const char* muxer;
    std::int32_t count;
    std::uint32_t index;
    KResult result;
    // In a row, id -99 and length 1000 are the start values of TargetReadout, so they state that
    // the call left that output alone.
    std::int32_t id;
    std::uint32_t length;
    const char* name;
  } cases[] = {
      {"<PropertyVault/><Target Name=\"A\" ID=\"1\"/><Target Name=\"Bb\" ID=\"2\"/><Target Name=\"Ccc\" "
       "ID=\"3\"/>",
       3, 2, ResultOk, 3, 3, "Ccc"},
      {"<PropertyVault/><Target Name=\"A\" ID=\"1\"/><Target Name=\"Bb\" ID=\"2\"/><Target Name=\"Ccc\" "
       "ID=\"3\"/>",
       3, 3, ErrorNullArgument, -99, 1000, ""},
      {"<PropertyVault/><Target Name=\"A\" ID=\"1\"/>", 1, 0xFFFFFFFFu, ErrorNullArgument, -99, 1000, ""},
      // Without the muxer's vault the first target stands at position 0 and cannot be reached.
      {"<Target Name=\"A\" ID=\"1\"/><Target Name=\"Bb\" ID=\"2\"/>", 1, 0, ResultOk, 2, 2, "Bb"},
      {"", -1, 0, ErrorNullArgument, -99, 1000, ""},
      // Hand-edited line breaks and comments are layout: only elements take positions.
      {"\n<!-- mp4 --><PropertyVault/>\n<Target Name=\"A\" ID=\"1\"/>\n", 1, 0, ResultOk, 1, 1, "A"},
      {"\n<!-- mp4 --><PropertyVault/>\n<Target Name=\"A\" ID=\"1\"/>\n", 1, 1, ErrorNullArgument, -99, 1000,
       ""},
      {"\n<!-- no vault -->\n", -1, 0, ErrorNullArgument, -99, 1000, ""},
      // Name and identifier are read independently; an empty one is as good as none.
      {"<PropertyVault/><Target Name=\"\" ID=\"7\"/>", 1, 0, ResultOk, 7, 1000, ""},
      {"<PropertyVault/><Target Name=\"N\" ID=\"\"/>", 1, 0, ResultOk, -99, 1, "N"},
      {"<PropertyVault/><Target/>", 1, 0, ResultOk, -99, 1000, ""},
      {"<PropertyVault/><Target Name=\"Neg\" ID=\"-2147483648\"/>", 1, 0, ResultOk, -2147483647 - 1, 3,
       "Neg"},
      // An unreadable identifier fails the call before anything is handed out.
      {"<PropertyVault/><Target Name=\"N\" ID=\"x7\"/>", 1, 0, ErrorFailure, -99, 1000, ""},
      {"<PropertyVault/><Target Name=\"N\" ID=\"4294967295\"/>", 1, 0, ErrorFailure, -99, 1000, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.muxer) + " index " + std::to_string(c.index));
    // One reader serves every row, so it is initialized again before the next document is loaded.
    ASSERT_EQ(reader->Initialize(), ResultOk);
    ASSERT_EQ(Load(c.muxer), ResultOk);
    // Counting does not look at identifiers: the rows with an unreadable ID still count 1, though
    // reading that target fails.
    EXPECT_EQ(Count(), c.count);
    const TargetReadout r = ReadTarget(reader.Get(), c.index);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.id, c.id);
    EXPECT_EQ(r.length, c.length);
    EXPECT_EQ(r.name, c.name);
  }
}

TEST_F(Targets, PointerRules) {
  ASSERT_EQ(Load("<PropertyVault/><Target Name=\"Main\" ID=\"5\"/>"), ResultOk);
  EXPECT_EQ(reader->GetTargetCount(nullptr), ErrorNullArgument);
  char16_t buffer[8] = u"xxxxxxx";
  std::int32_t id = 0;
  // The length pointer is required, and it is checked before anything is stored: id keeps 0
  // although the target's is 5, and the buffer keeps its first 'x'.
  EXPECT_EQ(reader->GetTargetNameAndID(0, &id, buffer, nullptr), ErrorNullArgument);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(buffer[0], u'x');
  // Without identifier pointer and buffer only the length is stored.
  std::uint32_t length = 0;
  EXPECT_EQ(reader->GetTargetNameAndID(0, nullptr, nullptr, &length), ResultOk);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(reader->AddTarget(1, nullptr), ErrorFailure);
  // The refused AddTarget left no half-made element behind, or this would be 2.
  EXPECT_EQ(Count(), 1);
}

TEST_F(Targets, WithoutADocumentNothingIsReadOrMade) {
  std::int32_t count = 5;
  std::uint32_t length = 5;
  EXPECT_EQ(reader->GetTargetCount(&count), ErrorFailure);
  EXPECT_EQ(reader->GetTargetNameAndID(0, nullptr, nullptr, &length), ErrorFailure);
  EXPECT_EQ(reader->AddTarget(1, u"Main"), ErrorFailure);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(length, 5u);
  // Saving must fail too, which shows that the failed AddTarget above did not create a document on
  // the way.
  EXPECT_EQ(reader->SavePresetFile(U16(dir.File("none.xml")).c_str()), ErrorFailure)
      << "no document was made";
}

TEST_F(Targets, ANewDocumentsEmptyMuxerCountsMinusOne) {
  ASSERT_EQ(reader->SetPreFiltersState(0), ResultOk);  // any building call makes the skeleton
  EXPECT_EQ(Count(), -1);
  ASSERT_EQ(reader->AddTarget(3, u"First"), ResultOk);
  // One child minus one gives 0, though a target was just added.
  EXPECT_EQ(Count(), 0);
  // The lone target stands where the muxer's vault belongs.
  std::uint32_t length = 0;
  // Index 0 asks for element 1, and the Muxer has just element 0.
  EXPECT_EQ(reader->GetTargetNameAndID(0, nullptr, nullptr, &length), ErrorNullArgument);
}

TEST_F(Targets, AddedTargetsCarrySignedIdentifiersAndAreCountedAtOnce) {
  ASSERT_EQ(Load("<PropertyVault/>"), ResultOk);
  const struct {
    std::int32_t id;
    const char* text;
  } cases[] = {
      {-5, "-5"}, {0, "0"}, {static_cast<std::int32_t>(4294967295u), "-1"}, {2147483647, "2147483647"}};
  std::int32_t index = 0;
  for (const auto& c : cases) {
    // The name repeats the identifier's text, "T-5" for -5, so the search in the saved XML below
    // can tie each ID to its own Name.
    ASSERT_EQ(reader->AddTarget(c.id, U16(std::string("T") + c.text).c_str()), ResultOk);
    EXPECT_EQ(Count(), index + 1);
    const TargetReadout r = ReadTarget(reader.Get(), static_cast<std::uint32_t>(index));
    EXPECT_EQ(r.result, ResultOk);
    EXPECT_EQ(r.id, c.id);
    EXPECT_EQ(r.name, std::string("T") + c.text);
    ++index;
  }
  const std::string xml = ktest::SaveToXml(reader.Get(), dir);
  for (const auto& c : cases)
    EXPECT_NE(xml.find(std::string("ID=\"") + c.text + "\" Name=\"T" + c.text + "\""), std::string::npos)
        << xml;
  // Identifiers and names may repeat.
  ASSERT_EQ(reader->AddTarget(-5, u"T-5"), ResultOk);
  // Four targets from the table plus the repeated one; a duplicate is added, not merged.
  EXPECT_EQ(Count(), 5);
}

}  // namespace
