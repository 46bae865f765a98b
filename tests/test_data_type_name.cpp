// Data-type names for people: every number the enumeration defines has its own spelling, and the
// format's table answers with the same texts.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KDataType.h"
#include "format/KDataTypeNames.h"
#include "ktest/KTestReader.h"

using namespace Kestrune;
using ktest::U8;

namespace {

// A host may build a table of names at compile time.
static_assert(KDataTypeName(KDataType_LONG)[0] == u'K');
static_assert(noexcept(KDataTypeName(KDataType_BOOL)));

struct Enumerator {
  std::string name;
  unsigned number;
};

// The enumerators as KDataType.h spells them, read from the header itself, so that one added there
// without a name fails here.
std::vector<Enumerator> EnumeratorsOfTheHeader() {
  std::vector<Enumerator> found;
  for (const auto& groups : ktest::SourceMatches("include/KDataType.h", R"((KDataType_\w+) = (\d+),)"))
    found.push_back({groups[0], static_cast<unsigned>(std::stoul(groups[1]))});
  return found;
}

TEST(DataTypeName, SpellsEveryEnumeratorAsTheHeaderDoes) {
  const auto enumerators = EnumeratorsOfTheHeader();
  ASSERT_GE(enumerators.size(), 15u) << "the header's enumerators were not found";
  for (const auto& e : enumerators)
    EXPECT_EQ(U8(KDataTypeName(static_cast<KDataType>(e.number))), e.name) << e.number;
}

TEST(DataTypeName, IsTheTextTheFormatWritesAndReads) {
  for (const KDataTypeInfo& row : kDataTypes) {
    EXPECT_EQ(std::u16string(row.name), KDataTypeName(row.type));
    if (row.hasTypeText) {
      EXPECT_EQ(DataTypeOfTypeText(KDataTypeName(row.type)), row.type) << U8(row.name);
    }
  }
}

TEST(DataTypeName, IsEmptyNeverNullForANumberWithoutAName) {
  for (unsigned number : {1u, 2u, 22u, 28u, 30u, 0xFFFFFFFFu}) {
    const char16_t* name = KDataTypeName(static_cast<KDataType>(number));
    ASSERT_NE(name, nullptr) << number;
    EXPECT_EQ(name[0], u'\0') << number;
  }
}

}  // namespace
