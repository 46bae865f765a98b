// Result codes as text: every code the library defines has its own name and a meaning.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KResultText.h"
#include "ktest/KTestReader.h"

using namespace Kestrune;

namespace {

// Usable where a constant expression is needed, e.g. in a table of messages built at compile time.
static_assert(KResultText::Of(ErrorFailure).name[0] == 'E');
static_assert(noexcept(KResultText::Of(ResultOk)));

struct DefinedCode {
  std::string name;
  KResult code;
};

// The codes as KResult.h defines them, read from the header itself, so that a code added there
// without a text here fails this test.
std::vector<DefinedCode> CodesDefinedInTheHeader() {
  std::vector<DefinedCode> codes;
  for (const auto& groups :
       ktest::SourceMatches("include/KResult.h", R"(constexpr KResult (\w+) = (0x[0-9A-Fa-f]+|0);)"))
    codes.push_back({groups[0], static_cast<KResult>(std::stoul(groups[1], nullptr, 0))});
  return codes;
}

TEST(ResultText, NamesEveryCodeTheHeaderDefinesByItsConstant) {
  const auto codes = CodesDefinedInTheHeader();
  ASSERT_GE(codes.size(), 12u) << "the header's definitions were not found";
  std::set<std::string> meanings;
  for (const auto& defined : codes) {
    const KResultText text = KResultText::Of(defined.code);
    EXPECT_EQ(std::string(text.name), defined.name) << std::hex << defined.code;
    ASSERT_NE(text.meaning, nullptr);
    const std::string meaning = text.meaning;
    EXPECT_FALSE(meaning.empty()) << defined.name;
    EXPECT_EQ(meaning.find('\n'), std::string::npos) << defined.name << ": one line";
    EXPECT_NE(meaning.back(), '.') << defined.name;
    meanings.insert(meaning);
  }
  // The two null-pointer codes say the same; every other code says something of its own.
  EXPECT_EQ(meanings.size(), codes.size() - 1);
}

TEST(ResultText, AnUnknownCodeHasNoNameAndSaysWhetherItIsAFailure) {
  const struct {
    KResult code;
    const char* meaning;
  } cases[] = {
      {0x00000001u, "an unknown informational code"},
      {0x40000000u, "an unknown informational code"},
      {0x80004005u, "an unknown failure code"},
      {0xFFFFFFFFu, "an unknown failure code"},
  };
  for (const auto& c : cases) {
    const KResultText text = KResultText::Of(c.code);
    EXPECT_STREQ(text.name, "") << std::hex << c.code;
    EXPECT_STREQ(text.meaning, c.meaning) << std::hex << c.code;
  }
}

}  // namespace
