// What saves and loads promise, kept with Windows means: UTF-16 and long paths, a target another
// program holds or that is read-only, an existing target's attributes, the ANSI code page of
// SavePresetFileA, and the object lock.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ktest/KFileTesting.h"
#include "ktest/KTestPaths.h"
#include "ktest/KTestReader.h"
#include "platform/KFileIO.h"
#include "platform/KFileInput.h"
#include "platform/KFileKind.h"
#include "platform/KFileLock.h"
#include "platform/KFileReplacement.h"
#include "ruvofoundation/KFiles.h"
#include "ruvofoundation/KObjectLock.h"

using namespace Kestrune;

namespace {

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// The bytes of a file, read by its UTF-16 name; empty when it cannot be opened.
std::string ReadWide(const std::wstring& path) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char block[65536];
  DWORD got = 0;
  while (::ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
  ::CloseHandle(file);
  return bytes;
}

void WriteWide(const std::wstring& path, const std::string& bytes) {
  const HANDLE file =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD wrote = 0;
  ASSERT_TRUE(::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr));
  ::CloseHandle(file);
}

// The names in a folder, "." and ".." left out.
std::vector<std::wstring> Names(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return names;
}

class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(reader->LoadPresetFile(ktest::U16(fixture).c_str()), ResultOk);
    folder = Wide(ktest::U16(dir.path()));
  }
  std::u16string In(const std::u16string& name) const { return ktest::U16(dir.path()) + u"\\" + name; }

  const std::string fixture = ktest::DataPath("preset_full.xml");
  const std::string fixtureBytes = ktest::ReadFile(fixture);
  ktest::TempDir dir;
  std::wstring folder;
  KComPtr<CKXercesPresetFileParser> reader = ktest::NewReader();
};

// The narrow C run-time would have written "prÃ©set-Ã¼.kpreset"; the name must arrive as it is given,
// and so must a path past MAX_PATH, which only the \\?\ form reaches.
TEST_F(WindowsFiles, NonAsciiAndLongPathsSaveAndLoadUnderTheirOwnNames) {
  std::u16string deep = ktest::U16(dir.path());
  for (int i = 0; i < 6; ++i) {
    deep += u"\\" + std::u16string(50, static_cast<char16_t>(u'a' + i));
    ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + Wide(deep)).c_str(), nullptr));
  }
  const std::u16string cases[] = {In(u"pr\u00E9set-\u00FC.kpreset"), In(u"\u6620\u50CF \U0001F600.kpreset"),
                                  deep + u"\\long.kpreset"};
  ASSERT_GT(cases[2].size(), static_cast<std::size_t>(MAX_PATH));
  for (const std::u16string& path : cases) {
    SCOPED_TRACE(ktest::U8(path));
    ASSERT_EQ(reader->SavePresetFile(path.c_str()), ResultOk);
    EXPECT_EQ(ReadWide((path.size() >= MAX_PATH ? L"\\\\?\\" : L"") + Wide(path)), fixtureBytes);
    const auto copy = ktest::NewReader();
    EXPECT_EQ(copy->LoadPresetFile(path.c_str()), ResultOk);
  }
  EXPECT_EQ(Names(folder).size(), 3u) << "the two files and the folder, nothing beside them";
  // The folders past MAX_PATH are removed here: the fixture's clean-up cannot reach them.
  ::DeleteFileW((L"\\\\?\\" + Wide(cases[2])).c_str());
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(::RemoveDirectoryW((L"\\\\?\\" + Wide(deep)).c_str()));
    deep.erase(deep.rfind(u'\\'));
  }
}

// Win32 drops a trailing dot or space from a name and takes a reserved name (CON, NUL, COM1, in some
// versions with an extension too) for a device. A save under such a name reports success only when a
// file of the folder holds the preset that a load of the very name given reads back; a device is no
// such file, and neither a save nor a load under its name may reach it or leave anything behind.
TEST_F(WindowsFiles, NamesWin32ChangesOrTakesForDevicesSaveOnlyWhatLoadsBack) {
  const struct {
    const char16_t* given;
    const wchar_t* stored;  // the file a successful save leaves, or null where nothing may be left
  } cases[] = {
      {u"trailing-dot.kpreset.", L"trailing-dot.kpreset"},
      {u"trailing-space.kpreset ", L"trailing-space.kpreset"},
      {u"CON", nullptr},
      {u"nul", nullptr},
      {u"COM1", nullptr},
      {u"con.kpreset", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ktest::U8(c.given));
    const std::u16string path = In(c.given);
    const KResult saved = reader->SavePresetFile(path.c_str());
    const auto copy = ktest::NewReader();
    const KResult loaded = copy->LoadPresetFile(path.c_str());
    const std::vector<std::wstring> names = Names(folder);
    if (c.stored != nullptr) {
      EXPECT_EQ(saved, ResultOk);
      EXPECT_EQ(loaded, ResultOk);
      EXPECT_EQ(names, std::vector<std::wstring>{c.stored});
      EXPECT_EQ(ReadWide(folder + L"\\" + c.stored), fixtureBytes);
    } else if (saved == ResultOk) {
      // A version of Windows that no longer reserves the name keeps an ordinary file of it.
      EXPECT_EQ(loaded, ResultOk);
      EXPECT_EQ(names.size(), 1u);
      EXPECT_EQ(ReadWide(folder + L"\\" + Wide(c.given)), fixtureBytes);
    } else {
      EXPECT_EQ(saved, ErrorFailure);
      EXPECT_EQ(loaded, ErrorLoadFailed) << "a device is no preset file";
      EXPECT_EQ(names, std::vector<std::wstring>{}) << "nothing is left beside the device";
    }
    for (const std::wstring& name : names) ::DeleteFileW((folder + L"\\" + name).c_str());
  }
}

// "A" means the process's ANSI code page on Windows: é is one byte there.
TEST_F(WindowsFiles, AnEightBitPathIsInTheAnsiCodePage) {
  if (::GetACP() != 1252)
    GTEST_SKIP() << "the case is written for code page 1252, this process has " << ::GetACP();
  const std::string narrow = dir.path() + "\\pr\xE9set.kpreset";
  ASSERT_EQ(reader->SavePresetFileA(narrow.c_str()), ResultOk);
  EXPECT_EQ(ReadWide(folder + L"\\pr\u00E9set.kpreset"), fixtureBytes);
  EXPECT_EQ(Names(folder), std::vector<std::wstring>{L"pr\u00E9set.kpreset"});
}

// A program that holds the target open without delete sharing keeps the save from replacing it: the
// save waits a little, then fails, the old content in place and nothing left beside it. Once the file is
// let go the same save succeeds.
TEST_F(WindowsFiles, ATargetHeldOpenByAnotherProgramIsLeftIntactAndTheSaveFails) {
  const std::wstring target = folder + L"\\held.kpreset";
  WriteWide(target, "old");
  const HANDLE held = ::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  KFileReplacement file(In(u"held.kpreset").c_str());
  file.Write("new", 3);
  EXPECT_EQ(file.Commit(), ErrorFailure);
  EXPECT_EQ(file.Error(), EBUSY);
  ::CloseHandle(held);
  EXPECT_EQ(ReadWide(target), "old");
  EXPECT_EQ(Names(folder), std::vector<std::wstring>{L"held.kpreset"});
  ASSERT_EQ(reader->SavePresetFile(In(u"held.kpreset").c_str()), ResultOk);
  EXPECT_EQ(ReadWide(target), fixtureBytes);
}

// Read-only is Windows' write protection: replacing the file would get round it, as renaming over a
// file without write permission would on POSIX.
TEST_F(WindowsFiles, AReadOnlyTargetIsRefused) {
  const std::wstring target = folder + L"\\protected.kpreset";
  WriteWide(target, "old");
  ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  KFileReplacement file(In(u"protected.kpreset").c_str());
  EXPECT_EQ(file.Error(), EACCES);
  EXPECT_EQ(reader->SavePresetFile(In(u"protected.kpreset").c_str()), ErrorFailure);
  EXPECT_EQ(ReadWide(target), "old");
  EXPECT_EQ(Names(folder), std::vector<std::wstring>{L"protected.kpreset"});
}

// ReplaceFileW gives the new content the old file's attributes.
TEST_F(WindowsFiles, AnExistingTargetKeepsItsAttributes) {
  const std::wstring target = folder + L"\\hidden.kpreset";
  WriteWide(target, "old");
  ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_EQ(reader->SavePresetFile(In(u"hidden.kpreset").c_str()), ResultOk);
  EXPECT_EQ(ReadWide(target), fixtureBytes);
  EXPECT_NE(::GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(Names(folder), std::vector<std::wstring>{L"hidden.kpreset"});
}

// A file being read is no obstacle to its replacement, as on POSIX: the reader keeps the content it
// opened, the save puts the new one in place.
TEST_F(WindowsFiles, AFileBeingReadCanBeReplaced) {
  const std::wstring target = folder + L"\\read.kpreset";
  WriteWide(target, "old");
  KFileInput input(In(u"read.kpreset").c_str());
  ASSERT_EQ(input.Error(), 0);
  KFileReplacement file(In(u"read.kpreset").c_str());
  file.Write("new", 3);
  EXPECT_EQ(file.Commit(), ResultOk) << file.Error();
  EXPECT_EQ(ReadWide(target), "new");
  char bytes[8] = {};
  EXPECT_EQ(input.Read(bytes, sizeof bytes), 3);
  EXPECT_EQ(std::string(bytes), "old");
}

// A target removed by another program while the new content was written is not a reason to drop that
// content: the save puts it under the target's name, as a rename does on POSIX.
TEST_F(WindowsFiles, ATargetRemovedBeforeTheCommitGetsTheNewContent) {
  const std::wstring target = folder + L"\\gone.kpreset";
  WriteWide(target, "old");
  KFileReplacement file(In(u"gone.kpreset").c_str());
  file.Write("new", 3);
  ASSERT_TRUE(::DeleteFileW(target.c_str()));
  EXPECT_EQ(file.Commit(), ResultOk) << file.Error();
  EXPECT_EQ(ReadWide(target), "new");
  EXPECT_EQ(Names(folder), std::vector<std::wstring>{L"gone.kpreset"});
}

// The edit lock excludes only other takers of the same lock. Windows byte-range locks are mandatory, so
// a lock on the content would make every other program's read of it fail while an edit runs: no byte of
// the content may be locked, for reading through another handle or for that handle's own range lock.
TEST_F(WindowsFiles, TheEditLockLeavesTheContentFreeToRead) {
  const std::wstring target = folder + L"\\locked.kpreset";
  WriteWide(target, "old");
  const KFileLock lock(ktest::U8(In(u"locked.kpreset")));
  ASSERT_TRUE(lock.Held()) << lock.Error();
  EXPECT_EQ(ReadWide(target), "old");
  const HANDLE other = ::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  OVERLAPPED start{};
  EXPECT_TRUE(::LockFileEx(other, LOCKFILE_FAIL_IMMEDIATELY, 0, 3, 0, &start)) << ::GetLastError();
  ::CloseHandle(other);
}

// A path Win32 takes only in the \\?\ form gets it, made full: one long because of the current folder
// it is relative to, one in the device namespace, a share's, one with forward slashes; a short one stays.
TEST_F(WindowsFiles, APathPastMaxPathGetsTheLongFormWin32Takes) {
  // A current folder Windows takes, and a name in it that the full path puts past the limit.
  ASSERT_LT(folder.size(), 180u);
  const std::wstring deep = folder + L"\\" + std::wstring(200 - folder.size(), L'd');
  const std::wstring relative(60, L'r');
  ASSERT_TRUE(::CreateDirectoryW(deep.c_str(), nullptr));
  wchar_t previous[MAX_PATH];
  ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, previous), 0u);
  ASSERT_TRUE(::SetCurrentDirectoryW(deep.c_str()));
  const std::wstring made = ruvo::KWin32Path(reinterpret_cast<const char16_t*>(relative.c_str()));
  ::SetCurrentDirectoryW(previous);
  EXPECT_EQ(made, L"\\\\?\\" + deep + L"\\" + relative);

  const std::wstring name(270, L'n');
  const struct {
    std::wstring path, expected;
  } cases[] = {
      {L"\\\\.\\C:\\" + name, L"\\\\?\\C:\\" + name},
      {L"\\\\server\\share\\" + name, L"\\\\?\\UNC\\server\\share\\" + name},
      {L"C:/folder/" + name, L"\\\\?\\C:\\folder\\" + name},
      {L"C:/short.kpreset", L"C:/short.kpreset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.begin() + 12));
    EXPECT_EQ(ruvo::KWin32Path(reinterpret_cast<const char16_t*>(c.path.c_str())), c.expected);
  }
}

// The null device answers for attributes like a file on some systems (Wine's among them): only its
// handle tells it from one, and output sent there is written to it, not replaced under a lock.
TEST(WindowsDevices, TheNullDeviceIsACharacterDeviceWrittenAsItIs) {
  for (const std::string path : {"NUL", "\\\\.\\NUL"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(KKindOfFile(path), KFileKind::kCharacter);
    KPathReport report;
    EXPECT_EQ(KWriteOutput(path, "<bytes/>", report), 0);
  }
}

// A device or pipe is no file to replace, as on POSIX: the save is refused with EINVAL before anything is
// made beside it, whatever attributes the name answers with.
TEST(WindowsDevices, ASaveToADeviceOrPipeIsRefused) {
  const HANDLE pipe = ::CreateNamedPipeW(L"\\\\.\\pipe\\kxml-test-save", PIPE_ACCESS_INBOUND,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  for (const char16_t* path : {u"NUL", u"CON", u"COM1", u"\\\\.\\NUL", u"\\\\.\\pipe\\kxml-test-save"}) {
    SCOPED_TRACE(ktest::U8(path));
    KFileReplacement file(path);
    file.Write("new", 3);
    EXPECT_EQ(file.Commit(), ErrorFailure);
    EXPECT_EQ(file.Error(), EINVAL);
  }
  ::CloseHandle(pipe);
}

// A named pipe's server serves one client per connection: finding out what the path names must not take
// that connection (opening the pipe would), or the read or write that follows finds no server.
TEST(WindowsDevices, ANamedPipeIsReadAndWrittenThroughTheOneConnectionItServes) {
  const std::string preset = "<KestrunePresetFile/>";
  for (const bool toPipe : {false, true}) {
    SCOPED_TRACE(toPipe ? "written" : "read");
    const std::wstring name = toPipe ? L"\\\\.\\pipe\\kxml-test-out" : L"\\\\.\\pipe\\kxml-test-in";
    const HANDLE pipe = ::CreateNamedPipeW(name.c_str(), toPipe ? PIPE_ACCESS_INBOUND : PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    std::string served;
    std::thread server([&] {
      // A client may come, and for the written case write and go, before the server waits for it.
      if (!::ConnectNamedPipe(pipe, nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED &&
          ::GetLastError() != ERROR_NO_DATA)
        return;
      char block[4096];
      DWORD done = 0;
      if (toPipe) {
        while (::ReadFile(pipe, block, sizeof block, &done, nullptr) && done > 0) served.append(block, done);
      } else {
        ::WriteFile(pipe, preset.data(), static_cast<DWORD>(preset.size()), &done, nullptr);
        ::FlushFileBuffers(pipe);
      }
      ::DisconnectNamedPipe(pipe);
    });
    const std::string path(name.begin(), name.end());
    EXPECT_EQ(KKindOfFile(path), KFileKind::kPipe);
    KPathReport report;
    std::string bytes;
    EXPECT_EQ(toPipe ? KWriteOutput(path, preset, report) : KReadInput(path, bytes, 1 << 20, report), 0);
    if (!toPipe) {
      EXPECT_EQ(bytes, preset);
    }
    // A server still waiting for its client is let go by a connection of our own.
    const HANDLE release = ::CreateFileW(name.c_str(), toPipe ? GENERIC_WRITE : GENERIC_READ, 0, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
    if (release != INVALID_HANDLE_VALUE) ::CloseHandle(release);
    server.join();
    ::CloseHandle(pipe);
    if (toPipe) {
      EXPECT_EQ(served, preset);
    }
  }
}

// A load takes only a file: a pipe is refused by its name, before the connection its server gives its one
// client is taken, so the pipe is still there for that client.
TEST(WindowsDevices, ALoadRefusesAPipeWithoutTakingItsConnection) {
  const wchar_t name[] = L"\\\\.\\pipe\\kxml-test-load";
  const HANDLE pipe =
      ::CreateNamedPipeW(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  const KFileInput input(reinterpret_cast<const char16_t*>(name));
  EXPECT_EQ(input.Error(), EINVAL);
  const HANDLE client = ::CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(client, INVALID_HANDLE_VALUE) << ::GetLastError();
  if (client != INVALID_HANDLE_VALUE) ::CloseHandle(client);
  ::CloseHandle(pipe);
}

// The object lock is a critical section: re-entrant for its holder, exclusive between threads.
TEST(WindowsObjectLock, ExcludesOtherThreadsAndLetsItsHolderReenter) {
  ruvo::KObjectLock lock;
  long long counter = 0;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        ruvo::KLockGuard outer(lock);
        ruvo::KLockGuard inner(lock);  // the holder takes it again without blocking
        if (inside.fetch_add(1) != 0) overlapped = true;
        if (lock.Depth() != 2) overlapped = true;
        ++counter;
        inside.fetch_sub(1);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(counter, 8 * 20000);
  EXPECT_EQ(lock.Depth(), 0);
}

}  // namespace
