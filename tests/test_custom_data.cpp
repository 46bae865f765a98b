// The exported custom-data record: owned copies, the two-call read, assignment.
#include <string>

#include <ostream>

#include <gtest/gtest.h>

#include "KCustomData.h"

using namespace Kestrune;

namespace {

// The record's two fields behave alike; every test runs over both.
struct Field {
  const char* label;
  void (KCustomData::*set)(const char16_t*);
  void (KCustomData::*get)(char16_t*, std::uint32_t*) const;
  char16_t* KCustomData::*held;
};

// Names the case in test listings instead of dumping the member pointers' bytes.
void PrintTo(const Field& field, std::ostream* out) { *out << field.label; }

const Field kFields[] = {
    {"name", &KCustomData::SetName, &KCustomData::GetName, &KCustomData::m_name},
    {"data", &KCustomData::SetData, &KCustomData::GetData, &KCustomData::m_data},
};

constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// Reads a field by the two-call convention into a buffer guarded past its end.
std::u16string ReadField(const KCustomData& record, const Field& field) {
  std::uint32_t length = kUntouched;
  (record.*field.get)(nullptr, &length);
  EXPECT_NE(length, kUntouched);
  std::u16string buffer(length + 2, u'#');
  std::uint32_t again = kUntouched;
  (record.*field.get)(buffer.data(), &again);
  EXPECT_EQ(again, length);
  EXPECT_EQ(buffer[length], u'\0') << "the terminator comes along";
  EXPECT_EQ(buffer[length + 1], u'#') << "nothing past the terminator";
  return buffer.substr(0, length);
}

class RecordField : public ::testing::TestWithParam<Field> {};

TEST_P(RecordField, KeepsItsOwnCopyAndHandsItOutInTwoCalls) {
  const Field& field = GetParam();
  KCustomData record;
  std::u16string source = u"Bitrate \u00e9\U0001F3A5";
  (record.*field.set)(source.c_str());
  EXPECT_NE(record.*field.held, source.c_str());
  source.assign(source.size(), u'x');
  EXPECT_EQ(ReadField(record, field), u"Bitrate \u00e9\U0001F3A5");

  // A length pointer alone reports; a buffer alone is filled; both null is allowed.
  std::uint32_t length = 0;
  char16_t buffer[16] = {u'#'};
  (record.*field.get)(nullptr, &length);
  EXPECT_EQ(length, 11u);
  (record.*field.get)(buffer, nullptr);
  EXPECT_EQ(std::u16string(buffer), u"Bitrate \u00e9\U0001F3A5");
  (record.*field.get)(nullptr, nullptr);

  // Setting again replaces the string (the sanitizer run catches a leaked first block).
  (record.*field.set)(u"second");
  EXPECT_EQ(ReadField(record, field), u"second");
}

TEST_P(RecordField, EmptyStringIsATerminatorAndNullEmptiesTheField) {
  const Field& field = GetParam();
  KCustomData record;
  (record.*field.set)(u"");
  ASSERT_NE(record.*field.held, nullptr);
  EXPECT_EQ((record.*field.held)[0], u'\0');
  std::uint32_t length = kUntouched;
  char16_t buffer[2] = {u'#', u'#'};
  (record.*field.get)(buffer, &length);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(buffer[0], u'\0');
  EXPECT_EQ(buffer[1], u'#');

  (record.*field.set)(u"text");
  (record.*field.set)(nullptr);
  EXPECT_EQ(record.*field.held, nullptr);
}

TEST_P(RecordField, NeverSetReportsLengthZeroAndCopiesNothing) {
  const Field& field = GetParam();
  const KCustomData record;
  std::uint32_t length = kUntouched;
  char16_t buffer[2] = {u'#', u'#'};
  (record.*field.get)(buffer, &length);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(buffer[0], u'#');
}

INSTANTIATE_TEST_SUITE_P(BothFields, RecordField, ::testing::ValuesIn(kFields),
                         [](const ::testing::TestParamInfo<Field>& info) {
                           return std::string(info.param.label);
                         });

TEST(CustomDataRecord, StartsEmptyAndIsTwoPointers) {
  KCustomData record;
  EXPECT_EQ(record.m_name, nullptr);
  EXPECT_EQ(record.m_data, nullptr);
  // Hosts index arrays of records and read the fields directly.
  KCustomData records[2];
  EXPECT_EQ(reinterpret_cast<char*>(&records[1]) - reinterpret_cast<char*>(&records[0]), 2 * sizeof(void*));
  EXPECT_EQ(reinterpret_cast<char*>(&records[0].m_data) - reinterpret_cast<char*>(&records[0]),
            sizeof(void*));
}

TEST(CustomDataRecord, AssignmentCopiesBothStringsIntoBlocksOfItsOwn) {
  KCustomData source;
  source.SetName(u"Author");
  source.SetData(u"Studio");
  KCustomData target;
  target.SetName(u"old name");
  target.SetData(u"old data");

  target = source;
  EXPECT_EQ(std::u16string(target.m_name), u"Author");
  EXPECT_EQ(std::u16string(target.m_data), u"Studio");
  EXPECT_NE(target.m_name, source.m_name);
  EXPECT_NE(target.m_data, source.m_data);
  source.SetName(u"changed");
  EXPECT_EQ(std::u16string(target.m_name), u"Author");
}

TEST(CustomDataRecord, AssignmentFromNullFieldsLeavesThemNull) {
  KCustomData onlyData;
  onlyData.SetData(u"v");
  KCustomData target;
  target.SetName(u"n");
  target.SetData(u"d");
  target = onlyData;
  EXPECT_EQ(target.m_name, nullptr);
  EXPECT_EQ(std::u16string(target.m_data), u"v");

  const KCustomData empty;
  target = empty;
  EXPECT_EQ(target.m_name, nullptr);
  EXPECT_EQ(target.m_data, nullptr);
}

TEST(CustomDataRecord, SelfAssignmentChangesNothing) {
  KCustomData record;
  record.SetName(u"Name");
  record.SetData(u"Data");
  char16_t* name = record.m_name;
  char16_t* data = record.m_data;
  KCustomData& alias = record;
  record = alias;
  EXPECT_EQ(record.m_name, name);
  EXPECT_EQ(record.m_data, data);
  EXPECT_EQ(std::u16string(record.m_name), u"Name");
  EXPECT_EQ(std::u16string(record.m_data), u"Data");
}

}  // namespace
