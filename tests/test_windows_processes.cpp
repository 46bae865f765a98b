// Saves and locks of processes that are killed, on Windows: a save killed while it writes leaves nothing,
// one killed before its new file took the target's place leaves a file the next save removes, while a
// running save's file is never taken; the file lock waits for its holder and is free once the holder is
// killed. The other process is this program, run again as a child that does one step and waits.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ktest/KFileTesting.h"
#include "ktest/KProcess.h"
#include "ktest/KTestReader.h"
#include "platform/KFileLock.h"
#include "platform/KFileReplacement.h"
#include "platform/windows/KNewFileNames.h"

using namespace Kestrune;

namespace {

// The child's step: "<step>|<target>|<ready file>" in this variable.
constexpr char kChildVariable[] = "KXML_TEST_CHILD";
constexpr DWORD kChildWaitsMs = 60000;  // a child nobody kills ends by itself
constexpr DWORD kBoundMs = 30000;       // how long a test waits for a child, at most

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  const HANDLE file =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD wrote = 0;
  if (file == INVALID_HANDLE_VALUE) return;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
  ::CloseHandle(file);
}

// Each step stops where a kill would find a save or a lock, says so through the ready file (no pipe a
// killed child could leave open), and waits.
void RunChildStep(const std::string& step, const std::string& target, const std::string& ready) {
  if (step == "writing") {
    static KFileReplacement save(target);  // never destroyed: only the kill ends it
    save.Write("half of the new", 15);
  } else if (step == "placing") {
    // As a save between closing its new file and ReplaceFileW: written, no longer marked for deletion.
    HANDLE file = nullptr, marker = nullptr;
    std::wstring path;
    const std::size_t slash = target.find_last_of("\\/");
    if (CreateNamedNewFile(Wide(target.substr(0, slash + 1)), target.substr(slash + 1), file, marker, path) !=
        0)
      ::ExitProcess(2);
    DWORD wrote = 0;
    ::WriteFile(file, "not yet placed", 14, &wrote, nullptr);
    ::CloseHandle(file);
  } else if (step == "locking") {
    static KFileLock lock(target);
    if (!lock.Held()) ::ExitProcess(2);
  } else {
    ::ExitProcess(2);
  }
  WriteBytes(Wide(ready), "ready");
  ::Sleep(kChildWaitsMs);
  ::ExitProcess(3);
}

// Runs before main in a child: the child does its step and never reaches the tests.
const bool kIsChild = [] {
  const char* value = std::getenv(kChildVariable);
  if (value == nullptr) return false;
  const std::string task = value;
  const std::size_t first = task.find('|'), second = task.find('|', first + 1);
  RunChildStep(task.substr(0, first), task.substr(first + 1, second - first - 1), task.substr(second + 1));
  return true;
}();

// A child that has done `step` on `target`; killed when the object goes, if not before.
class Child {
 public:
  Child(const std::string& step, const std::string& target, const std::string& ready) {
    const std::string task = step + "|" + target + "|" + ready;
    ktest::SetEnvironment(kChildVariable, task.c_str());
    m_process = ktest::StartProcess(ktest::OwnProgram(), {});
    ktest::SetEnvironment(kChildVariable, nullptr);
    // Polled, with a bound: a child that fails its step exits, and the test goes on to fail.
    for (DWORD waited = 0; waited < kBoundMs; waited += 20) {
      if (::GetFileAttributesW(Wide(ready).c_str()) != INVALID_FILE_ATTRIBUTES) {
        m_ready = true;
        return;
      }
      if (::WaitForSingleObject(m_process, 20) == WAIT_OBJECT_0) return;
    }
  }
  ~Child() {
    Kill();
    ::CloseHandle(m_process);
  }
  bool Ready() const { return m_ready; }
  /// Ends the child as TerminateProcess does, and waits until it has gone.
  bool Kill() {
    ::TerminateProcess(m_process, 9);
    return ::WaitForSingleObject(m_process, kBoundMs) == WAIT_OBJECT_0;
  }

 private:
  HANDLE m_process = nullptr;
  bool m_ready = false;
};

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  const HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = entry.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (::FindNextFileA(search, &entry));
  ::FindClose(search);
  return names;
}

TEST(WindowsKilledSaves, ASaveKilledWhileItWritesLeavesNothingAndTheTargetAsItWas) {
  ktest::TempDir dir;
  const std::string target = dir.File("preset.kpreset");
  ktest::WriteFile(target, "old");
  Child child("writing", target, dir.File("ready"));
  ASSERT_TRUE(child.Ready());
  ASSERT_TRUE(child.Kill());
  EXPECT_EQ(ktest::ReadFile(target), "old");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"preset.kpreset", "ready"}));
}

// The file of a save that still runs is its own, however long it takes; once that save is killed its file
// is a leftover, which the next save of the target removes. Neither is told by a process id.
TEST(WindowsKilledSaves, ALiveSavesFileIsLeftAloneAndADeadOnesIsRemoved) {
  ktest::TempDir dir;
  const std::string target = dir.File("preset.kpreset");
  ktest::WriteFile(target, "old");
  const std::string leftover = dir.File(NewFileName("preset.kpreset", 0));
  Child child("placing", target, dir.File("ready"));
  ASSERT_TRUE(child.Ready());
  ASSERT_EQ(ktest::ReadFile(leftover), "not yet placed");

  ASSERT_EQ(KReplaceFile(target, "first", 5), 0);
  EXPECT_EQ(ktest::ReadFile(target), "first");
  EXPECT_EQ(ktest::ReadFile(leftover), "not yet placed") << "a running save's file was taken";

  ASSERT_TRUE(child.Kill());
  ASSERT_EQ(KReplaceFile(target, "second", 6), 0);
  EXPECT_EQ(ktest::ReadFile(target), "second");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"preset.kpreset", "ready"}));
}

// Every name of a target held by a running save: the next save fails, and touches nothing.
TEST(WindowsKilledSaves, ASaveFailsWithEbusyWhenEveryNameIsHeld) {
  ktest::TempDir dir;
  const std::string target = dir.File("preset.kpreset");
  ktest::WriteFile(target, "old");
  std::vector<HANDLE> held;
  for (int i = 0; i < kNewFileNames; ++i) {
    HANDLE file = nullptr, marker = nullptr;
    std::wstring path;
    ASSERT_EQ(CreateNamedNewFile(Wide(dir.path() + "\\"), "preset.kpreset", file, marker, path), 0);
    ::CloseHandle(file);
    held.push_back(marker);
  }
  EXPECT_EQ(KReplaceFile(target, "new", 3), EBUSY);
  EXPECT_EQ(ktest::ReadFile(target), "old");
  for (HANDLE& marker : held) ReleaseNewFileMarker(marker);
  ASSERT_EQ(KReplaceFile(target, "new", 3), 0);
  EXPECT_EQ(ktest::ReadFile(target), "new");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"preset.kpreset"});
}

// The lock is exclusive between processes: a second locker waits while the holder runs, and gets it
// once the holder is killed.
TEST(WindowsFileLock, ASecondLockerWaitsForTheHolderAndGetsTheLockWhenItIsKilled) {
  ktest::TempDir dir;
  const std::string target = dir.File("preset.kpreset");
  ktest::WriteFile(target, "old");
  Child child("locking", target, dir.File("ready"));
  ASSERT_TRUE(child.Ready());
  std::atomic<bool> locked{false};
  std::thread waiter([&] {
    const KFileLock lock(target);
    locked = lock.Held();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(locked) << "the lock was taken while another process held it";
  EXPECT_TRUE(child.Kill());
  waiter.join();
  EXPECT_TRUE(locked);
}

}  // namespace
