// kpreset's whole-file reads within a limit, on every side: a file over the limit is refused, never read
// in part and passed on as if whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>

#include "ktest/KFileTesting.h"
#include "platform/KFileIO.h"

using namespace Kestrune;

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FileIO, AFileIsReadWholeUpToItsLimitAndRefusedPastIt) {
  ktest::TempDir dir;
  const std::string path = dir.File("ten.bin");
  const std::string content = "0123456789";
  WriteBytes(path, content);
  struct Case {
    std::uint64_t limit;
    int error;
  };
  for (const Case c : {Case{UINT64_MAX, 0}, Case{10, 0}, Case{9, EFBIG}, Case{0, EFBIG}}) {
    SCOPED_TRACE("limit " + std::to_string(c.limit));
    std::string bytes = "stale";
    EXPECT_EQ(KReadFile(path, bytes, c.limit), c.error);
    if (c.error == 0) {
      EXPECT_EQ(bytes, content);
    }
    KPathReport report;
    EXPECT_EQ(KReadInput(path, bytes, c.limit, report), c.error);
    if (c.error == 0) {
      EXPECT_EQ(bytes, content);
    }
    EXPECT_EQ(KRegularFileLargerThan(path, c.limit), c.error == EFBIG);
  }
}

TEST(FileIO, AnEmptyFileReadsAsNothing) {
  ktest::TempDir dir;
  const std::string path = dir.File("empty.bin");
  WriteBytes(path, "");
  std::string bytes = "stale";
  EXPECT_EQ(KReadFile(path, bytes, 0), 0);
  EXPECT_EQ(bytes, "");
}

#if !defined(_WIN32)
// A device that never ends is refused once past the limit, not read until the memory runs out.
TEST(FileIO, AnEndlessDeviceIsRefusedPastTheLimit) {
  std::string bytes;
  EXPECT_EQ(KReadFile("/dev/zero", bytes, 1 << 20), EFBIG);
  KPathReport report;
  EXPECT_EQ(KReadInput("/dev/zero", bytes, 1 << 20, report), EFBIG);
}
#endif

}  // namespace
