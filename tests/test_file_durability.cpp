// A replacement reported as done survives a power cut: the new file is on disk before it takes the
// target's place, and the folder, which holds the new name, is on disk after. This program stands in for
// the C library's fsync, renameat and linkat to see their order; no other program may link it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ktest/KTestReader.h"
#include "platform/KFileReplacement.h"

namespace {

std::vector<std::string> g_calls;
bool g_recording = false;

std::string Kind(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return "?";
  return S_ISDIR(info.st_mode) ? "folder" : S_ISREG(info.st_mode) ? "file" : "other";
}

void Record(const std::string& call) {
  if (g_recording) g_calls.push_back(call);
}

}  // namespace

extern "C" int fsync(int fd) {
  Record("fsync " + Kind(fd));
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

// Only what took effect is recorded: a link may be tried in two ways before one works.
extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  const int result = static_cast<int>(::syscall(SYS_renameat, fromFolder, from, toFolder, to));
  if (result == 0) Record("rename");
  return result;
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  const int result = static_cast<int>(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
  if (result == 0) Record("link");
  return result;
}

namespace {

using Kestrune::KNewFile;

TEST(FileDurability, TheFileIsSyncedBeforeItTakesThePlaceAndTheFolderAfter) {
  ktest::TempDir dir;
  const struct {
    const char* name;
    KNewFile form;
    bool targetExists;
    std::vector<std::string> calls;
  } cases[] = {
      {"unnamed, new target", KNewFile::kUnnamedWherePossible, false, {"fsync file", "link", "fsync folder"}},
      {"unnamed, replacing",
       KNewFile::kUnnamedWherePossible,
       true,
       {"fsync file", "link", "rename", "fsync folder"}},
      {"named, new target", KNewFile::kNamed, false, {"fsync file", "rename", "fsync folder"}},
      {"named, replacing", KNewFile::kNamed, true, {"fsync file", "rename", "fsync folder"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir.File("preset.kpreset");
    ::unlink(target.c_str());
    if (c.targetExists) ktest::WriteFile(target, "old");
    g_calls.clear();
    g_recording = true;
    Kestrune::KFileReplacement file(target, c.form);
    file.Write("new", 3);
    const Kestrune::KResult committed = file.Commit();
    g_recording = false;
    ASSERT_EQ(committed, Kestrune::ResultOk);
    EXPECT_EQ(g_calls, c.calls);
    EXPECT_EQ(ktest::ReadFile(target), "new");
  }
}

}  // namespace
