// The decimal text forms of number attributes: written signed, read within 32 bits or refused.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "format/KNumberText.h"
#include "ktest/KTestReader.h"
#include "support/KXercesRuntime.h"

using namespace Kestrune;
using ktest::U16;
using ktest::U8;

namespace {

// Both tests run between one Start and one Stop of the Xerces runtime, so the conversions in them
// find it already started.
class NumberText : public ::testing::Test {
 protected:
  // A fatal assertion returns from the function it stands in, which is allowed here because
  // SetUpTestSuite returns void.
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
    // The cast keeps the 32 bits and changes how they are read: 4294967291 is 2^32 - 5, so it
    // becomes -5 and is written as "-5". The failure message shows the unsigned pattern instead.
    KDecimalText text(static_cast<std::int32_t>(c.bits));
    EXPECT_EQ(std::u16string(text.get()), U16(c.text)) << c.bits;
  }
}

TEST_F(NumberText, ReadsDecimalsWithin32BitsAndRefusesTheRestWithoutTouchingTheValue) {
  const struct {
    const char16_t* text;
    KResult result;
    std::int32_t value;  // expected on success
  } cases[] = {
      {u"12", ResultOk, 12},
      {u"-1", ResultOk, -1},
      {u"+3", ResultOk, 3},
      {u"-0", ResultOk, 0},
      {u" 42\t", ResultOk, 42},
      {u"  12 ", ResultOk, 12},
      {u"\r\n7\n\r", ResultOk, 7},
      {u"\v\f 8", ResultOk, 8},  // leading vertical tab and form feed have always been taken
      {u"007", ResultOk, 7},
      {u"2147483647", ResultOk, 2147483647},
      {u"+2147483647", ResultOk, 2147483647},
      {u"-2147483648", ResultOk, INT32_MIN},
      {u"000000000000002147483647", ResultOk, 2147483647},
      {u"2147483648", ErrorFailure, 0},
      {u"4294967295", ErrorFailure, 0},  // does not wrap to -1
      {u"-2147483649", ErrorFailure, 0},
      {u"99999999999999999999", ErrorFailure, 0},
      {u"", ErrorFailure, 0},
      {u"  ", ErrorFailure, 0},
      {u"-", ErrorFailure, 0},
      {u"+", ErrorFailure, 0},
      {u"8\v", ErrorFailure, 0},  // but trailing ones refused
      {u"12abc", ErrorFailure, 0},
      {u"abc", ErrorFailure, 0},
      {u"1.5", ErrorFailure, 0},
      {u"1e3", ErrorFailure, 0},
      {u"0x10", ErrorFailure, 0},
      {u"--1", ErrorFailure, 0},
      {u"+-1", ErrorFailure, 0},
      {u"- 1", ErrorFailure, 0},
      {u"1 2", ErrorFailure, 0},
      {u"\u0661\u0662", ErrorFailure, 0},  // Arabic-Indic digits
      {u"\uff11", ErrorFailure, 0},        // fullwidth digit
      {u"\u00a05", ErrorFailure, 0},       // no-break space is no XML white space
      {u"5\u2003", ErrorFailure, 0},
  };
  for (const auto& c : cases) {
    const std::u16string text(c.text);
    // No row expects 555, so the number works both ways: a success that wrote nothing and a
    // refusal that wrote something would both show.
    std::int32_t value = 555;
    EXPECT_EQ(ParseDecimal(text.c_str(), value), c.result) << '"' << U8(text) << '"';
    // The value column is ignored for refused rows. "12abc" must leave 555 behind, not the 12 that
    // was read before the letters.
    EXPECT_EQ(value, c.result == ResultOk ? c.value : 555) << '"' << U8(text) << '"';
  }
  std::int32_t value = 555;
  // A null text is answered like unreadable text, with ErrorFailure and not a pointer error, and
  // it leaves the value alone too.
  EXPECT_EQ(ParseDecimal(nullptr, value), ErrorFailure);
  EXPECT_EQ(value, 555);
}

}  // namespace
