// Inputs the fuzzer of kpreset's JSON reader found, each kept as the case it showed to be wrong.
#include <gtest/gtest.h>

#include <string>

#include "ktest/KKpresetRun.h"

namespace ktest {
namespace {

// A number no JSON number type holds was an "unexpected failure" (the parser's range error escaped the
// reader), not a message about the input; the message names its place and path.
TEST(KpresetFuzzFindings, ANumberTooLargeForAnyTypeIsBadJson) {
  ktest::TempDir dir;
  const std::string source = dir.File("huge.json");
  ktest::WriteFile(source, R"({"kpreset": 1, "header": {"version": "1"}, "media": [{"kind": 4101e308}]})");
  const ktest::ProcessResult run =
      ktest::RunProcess(KPRESET_PATH, {"build", source, "-o", dir.File("out.kpreset")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("media[0].kind: the number 4101e308 is too large to be read"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("unexpected failure"), std::string::npos) << run.err;
  EXPECT_EQ(ktest::ReadFile(dir.File("out.kpreset")), "");
}

}  // namespace
}  // namespace ktest
