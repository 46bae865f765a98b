// The exported custom-data record, exercised through the shared plug-in as a host reaches it: owned
// copies, the two-call read, assignment, moves and what destruction leaves behind.
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

// What a host relies on when it keeps records in its own containers.
static_assert(!std::is_copy_constructible_v<KCustomData>, "a copy would share the strings");
static_assert(std::is_nothrow_move_constructible_v<KCustomData>, "a growing vector moves its records");
static_assert(std::is_nothrow_move_assignable_v<KCustomData>);

// Room for one record that outlives it, so that the fields can be looked at after the destructor ran.
class RecordStorage {
 public:
  KCustomData& Construct() { return *new (m_bytes) KCustomData(); }
  // The field's bytes as the destructor left them, read without touching the ended object.
  char16_t* FieldAfterDestruction(std::size_t index) const {
    char16_t* field = nullptr;
    std::memcpy(&field, m_bytes + index * sizeof(char16_t*), sizeof field);
    return field;
  }

 private:
  alignas(KCustomData) unsigned char m_bytes[sizeof(KCustomData)];
};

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

TEST_P(RecordField, CanBeSetFromItsOwnText) {
  // A host that trims a value hands the record a pointer into the string it holds; the old string
  // must still be readable while the new one is copied.
  const Field& field = GetParam();
  KCustomData record;
  (record.*field.set)(u"  Bitrate of the second audio stream");
  (record.*field.set)(record.*field.held + 2);
  EXPECT_EQ(ReadField(record, field), u"Bitrate of the second audio stream");
  (record.*field.set)(record.*field.held);
  EXPECT_EQ(ReadField(record, field), u"Bitrate of the second audio stream");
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

TEST(CustomDataRecord, DestructionLeavesBothFieldsNullSoASecondOneFreesNothing) {
  RecordStorage storage;
  KCustomData& record = storage.Construct();
  record.SetName(u"Author");
  record.SetData(u"Studio");
  record.~KCustomData();
  EXPECT_EQ(storage.FieldAfterDestruction(0), nullptr) << "name";
  EXPECT_EQ(storage.FieldAfterDestruction(1), nullptr) << "data";
  // A host that destroys a record twice must not free a string twice (the allocator or the sanitizer
  // run aborts if it does).
  record.~KCustomData();
}

TEST(CustomDataRecord, MoveConstructionTakesTheStringsAndEmptiesTheSource) {
  KCustomData source;
  source.SetName(u"Author");
  source.SetData(u"Studio");
  char16_t* name = source.m_name;
  char16_t* data = source.m_data;
  KCustomData moved(std::move(source));
  EXPECT_EQ(moved.m_name, name);
  EXPECT_EQ(moved.m_data, data);
  EXPECT_EQ(source.m_name, nullptr);
  EXPECT_EQ(source.m_data, nullptr);
  EXPECT_EQ(ReadField(moved, kFields[0]), u"Author");
}

TEST(CustomDataRecord, MoveAssignmentFreesTheOldStringsAndTakesTheOthers) {
  KCustomData source;
  source.SetData(u"Studio");
  char16_t* data = source.m_data;
  KCustomData target;
  target.SetName(u"old name");
  target.SetData(u"old data");
  target = std::move(source);  // the old strings are freed: the sanitizer run reports a leak otherwise
  EXPECT_EQ(target.m_name, nullptr);
  EXPECT_EQ(target.m_data, data);
  EXPECT_EQ(source.m_name, nullptr);
  EXPECT_EQ(source.m_data, nullptr);

  KCustomData& alias = target;
  target = std::move(alias);
  EXPECT_EQ(target.m_data, data) << "moving a record onto itself keeps its strings";
  EXPECT_EQ(ReadField(target, kFields[1]), u"Studio");
}

TEST(CustomDataRecord, AVectorOfRecordsGrowsAndKeepsEveryEntry) {
  std::vector<KCustomData> records;
  for (int i = 0; i < 100; ++i) {
    records.emplace_back();
    const std::u16string name = u"name " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    records.back().SetName(name.c_str());
    records.back().SetData(std::u16string(static_cast<std::size_t>(i), u'x').c_str());
  }
  ASSERT_EQ(records.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(ReadField(records[i], kFields[0]),
              u"name " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
    EXPECT_EQ(ReadField(records[i], kFields[1]), std::u16string(static_cast<std::size_t>(i), u'x'));
  }
  records.erase(records.begin());
  EXPECT_EQ(ReadField(records[0], kFields[1]), u"x");
}

}  // namespace
