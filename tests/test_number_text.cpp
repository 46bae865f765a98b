// The decimal text forms of number attributes: written signed, read within 32 bits or refused.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "parser/KNumberText.h"
#include "parser/KXercesRuntime.h"
#include "support/KTestReader.h"

using namespace Kestrune;
using ktest::U16;

namespace {

class NumberText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(KXercesRuntime::Start()); }
  static void TearDownTestSuite() { KXercesRuntime::Stop(); }
};

TEST_F(NumberText, WritesTheSignedDecimalOfThe32BitPattern) {
  const struct {
    std::uint32_t bits;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {2147483647u, "2147483647"},
      {2147483648u, "-2147483648"},  // unsigned values from 2^31 up read negative
      {4294967295u, "-1"},
      {4294967291u, "-5"},
  };
  for (const auto& c : cases) {
    KDecimalText text(static_cast<std::int32_t>(c.bits));
    EXPECT_EQ(std::u16string(text.get()), U16(c.text)) << c.bits;
  }
}

TEST_F(NumberText, ReadsDecimalsWithin32BitsAndRefusesTheRestWithoutTouchingTheValue) {
  const struct {
    const char* text;
    KResult result;
    std::int32_t value;  // expected on success
  } cases[] = {
      {"12", ResultOk, 12},
      {"-1", ResultOk, -1},
      {"+3", ResultOk, 3},
      {" 42\t", ResultOk, 42},
      {"007", ResultOk, 7},
      {"2147483647", ResultOk, 2147483647},
      {"-2147483648", ResultOk, INT32_MIN},
      {"2147483648", ErrorFailure, 0},
      {"4294967295", ErrorFailure, 0},  // does not wrap to -1
      {"-2147483649", ErrorFailure, 0},
      {"99999999999999999999", ErrorFailure, 0},
      {"", ErrorFailure, 0},
      {"  ", ErrorFailure, 0},
      {"12abc", ErrorFailure, 0},
      {"abc", ErrorFailure, 0},
      {"1.5", ErrorFailure, 0},
      {"0x10", ErrorFailure, 0},
      {"--1", ErrorFailure, 0},
  };
  for (const auto& c : cases) {
    std::int32_t value = 555;
    EXPECT_EQ(ParseDecimal(U16(c.text).c_str(), value), c.result) << '"' << c.text << '"';
    EXPECT_EQ(value, c.result == ResultOk ? c.value : 555) << '"' << c.text << '"';
  }
  std::int32_t value = 555;
  EXPECT_EQ(ParseDecimal(nullptr, value), ErrorFailure);
  EXPECT_EQ(value, 555);
}

}  // namespace
