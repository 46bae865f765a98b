// The lock an edit of a file holds: a second process waits for it, follows the file through a replacement
// made while it waited, and a change by a program that does not take the lock is seen.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ktest/KTestReader.h"
#include "platform/KFileLock.h"
#include "platform/KFileReplacement.h"

using namespace Kestrune;
using ktest::ReadFile;
using ktest::WriteFile;

namespace {

void Append(const std::string& path, const std::string& text) { WriteFile(path, ReadFile(path) + text); }

// A child that takes the lock of `file` once told to, and runs `locked` with it. Forked before the parent
// locks, so it holds no copy of the parent's descriptor, which would keep the parent's lock alive.
class Waiter {
 public:
  template <class Locked>
  Waiter(const std::string& file, Locked locked) {
    if (::pipe(m_go) != 0) return;
    m_child = ::fork();
    if (m_child == 0) {
      ::close(m_go[1]);
      char go = 0;
      if (::read(m_go[0], &go, 1) != 1) ::_exit(2);
      KFileLock lock(file);
      locked(lock);
      ::_exit(0);
    }
    ::close(m_go[0]);
  }
  /// Lets the child go for the lock.
  void Go() {
    EXPECT_EQ(::write(m_go[1], "x", 1), 1);
    ::close(m_go[1]);
  }
  /// The child's exit status.
  int Wait() {
    int status = -1;
    if (m_child > 0) ::waitpid(m_child, &status, 0);
    return status;
  }

 private:
  int m_go[2] = {-1, -1};
  pid_t m_child = -1;
};

TEST(FileLock, ASecondProcessWaitsUntilTheLockIsGivenUp) {
  ktest::TempDir dir;
  const std::string file = dir.File("preset.kpreset");
  const std::string log = dir.File("log");
  WriteFile(file, "old");
  WriteFile(log, "");
  Waiter child(file, [&](KFileLock& lock) { Append(log, lock.Held() ? "child\n" : "child failed\n"); });
  {
    const KFileLock lock(file);
    ASSERT_TRUE(lock.Held()) << lock.Error();
    child.Go();
    // Long enough for the child to reach the lock; a child that did not wait would write first.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Append(log, "parent\n");
  }
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(ReadFile(log), "parent\nchild\n");
}

TEST(FileLock, AWaiterLocksTheFileThatReplacedTheOneItWaitedFor) {
  ktest::TempDir dir;
  const std::string file = dir.File("preset.kpreset");
  const std::string seen = dir.File("seen");
  WriteFile(file, "old");
  Waiter child(file, [&](KFileLock& lock) {
    std::string bytes;
    const bool read = lock.Held() && lock.ReadAll(bytes) == 0;
    WriteFile(seen, read && lock.Unchanged(file) ? bytes : "stale");
  });
  {
    const KFileLock lock(file);
    ASSERT_TRUE(lock.Held());
    child.Go();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(KReplaceFile(file, "new", 3), 0);
  }
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(ReadFile(seen), "new");
}

TEST(FileLock, SeesAChangeByAProgramThatDoesNotLock) {
  ktest::TempDir dir;
  const std::string file = dir.File("preset.kpreset");
  WriteFile(file, "old");
  {
    KFileLock lock(file);
    std::string bytes;
    ASSERT_EQ(lock.ReadAll(bytes), 0);
    EXPECT_EQ(bytes, "old");
    EXPECT_TRUE(lock.Unchanged(file));
    Append(file, "!");  // written in place
    EXPECT_FALSE(lock.Unchanged(file));
  }
  {
    const KFileLock lock(file);
    WriteFile(dir.File("other"), "other");
    ASSERT_EQ(std::rename(dir.File("other").c_str(), file.c_str()), 0);  // replaced
    EXPECT_FALSE(lock.Unchanged(file));
  }
  {
    const KFileLock lock(file);
    ASSERT_EQ(::unlink(file.c_str()), 0);  // removed
    EXPECT_FALSE(lock.Unchanged(file));
  }
}

TEST(FileLock, OnlyAnExistingRegularFileIsLocked) {
  ktest::TempDir dir;
  EXPECT_EQ(KFileLock(dir.File("missing")).Error(), ENOENT);
  EXPECT_EQ(KFileLock(dir.path()).Error(), EINVAL);
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  EXPECT_EQ(KFileLock(dir.File("fifo")).Error(), EINVAL);  // and without waiting for a writer
  const KFileLock none(dir.File("missing"));
  EXPECT_FALSE(none.Held());
  EXPECT_FALSE(none.Unchanged(dir.File("missing")));
}

}  // namespace
