// The Windows side of the file lock: LockFileEx on one byte far past any file's end, taken through a
// handle that shares reading, writing and deletion, so the lock never keeps another program from reading
// the file or from putting a new one in its place. Windows byte-range locks are mandatory: a locked byte
// of the content would fail every other program's read of it.
#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/KFileLock.h"
#include "platform/windows/KWin32Error.h"
#include "ruvofoundation/KFiles.h"
#include "ruvofoundation/KStrings.h"

namespace Kestrune {

namespace {

constexpr DWORD kLastMissingWaitMs = 32;
// The locked byte: past the end of any file there is, which Windows allows a lock on.
constexpr std::uint64_t kLockedByte = 0x7FFFFFFFFFFFFFFEull;

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool StateOf(HANDLE file, KFileLock::State& state) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return false;
  state.device = info.dwVolumeSerialNumber;
  state.file = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  state.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  state.modified = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                             info.ftLastWriteTime.dwLowDateTime);
  state.changed = state.modified;  // Windows keeps no separate change time in this record
  return true;
}

// The 8-bit form of a path is UTF-8 on Windows, as a command line gives it to kpreset; past MAX_PATH in
// the \\?\ form.
HANDLE OpenShared(const std::string& path) {
  mirel::KWString utf16;
  const std::wstring wide =
      ruvo::KUTF8ToUTF16(path.c_str(), utf16) == ResultOk ? ruvo::KWin32Path(utf16.c_str()) : std::wstring();
  if (wide.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// ReplaceFileW moves the replaced file away before the new one takes its name, so a file that another
// process is replacing is missing for a moment: a missing file is looked for again a few times, a little
// longer each time (about 60 ms in all), before it counts as missing.
HANDLE OpenExisting(const std::string& path) {
  for (DWORD wait = 1;; wait *= 2) {
    const HANDLE file = OpenShared(path);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_NOT_FOUND || wait > kLastMissingWaitMs)
      return file;
    Sleep(wait);
  }
}

}  // namespace

KFileLock::KFileLock(const std::string& path) {
  for (;;) {
    HANDLE file = OpenExisting(path);
    if (file == INVALID_HANDLE_VALUE) {
      m_error = KErrnoOf(GetLastError());
      return;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
      CloseHandle(file);
      m_error = EINVAL;
      return;
    }
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(kLockedByte);
    at.OffsetHigh = static_cast<DWORD>(kLockedByte >> 32);
    State locked;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at) || !StateOf(file, locked)) {
      m_error = KErrnoOf(GetLastError());
      CloseHandle(file);
      return;
    }
    // Replaced while this process waited: the lock to take is the new file's.
    HANDLE named = OpenExisting(path);
    State now;
    const bool same = named != INVALID_HANDLE_VALUE && StateOf(named, now) && now.device == locked.device &&
                      now.file == locked.file;
    if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
    if (!same) {
      CloseHandle(file);
      continue;
    }
    m_handle = reinterpret_cast<std::intptr_t>(file);
    m_state = locked;
    return;
  }
}

KFileLock::~KFileLock() {
  if (Held()) CloseHandle(HandleOf(m_handle));  // gives the lock up with the handle
}

int KFileLock::ReadAll(std::string& bytes) {
  if (!Held()) return m_error;
  bytes.clear();
  char chunk[1 << 16];
  for (std::uint64_t offset = 0;;) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(HandleOf(m_handle), chunk, sizeof chunk, &got, &at))
      return GetLastError() == ERROR_HANDLE_EOF ? 0 : KErrnoOf(GetLastError());
    if (got == 0) return 0;
    bytes.append(chunk, got);
    offset += got;
  }
}

bool KFileLock::Unchanged(const std::string& path) const {
  if (!Held()) return false;
  State now;
  if (!StateOf(HandleOf(m_handle), now) || !(now == m_state)) return false;
  HANDLE named = OpenShared(path);
  if (named == INVALID_HANDLE_VALUE) return false;
  State there;
  const bool same = StateOf(named, there) && there.device == now.device && there.file == now.file;
  CloseHandle(named);
  return same;
}

}  // namespace Kestrune
