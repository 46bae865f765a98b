// The Windows side of the file lock: LockFileEx on the file's first byte, taken through a handle that
// shares reading, writing and deletion, so the lock never keeps another program from reading the file or
// from putting a new one in its place. Not built or run on the POSIX machines the tests run on.
#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/KFileLock.h"

namespace Kestrune {

namespace {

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

// The 8-bit form of a path is UTF-8 on Windows, as a command line gives it to kpreset.
std::wstring WidePath(const std::string& path) {
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                        static_cast<int>(path.size()), nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(),
                      units);
  return wide;
}

HANDLE OpenShared(const std::string& path) {
  const std::wstring wide = WidePath(path);
  if (wide.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    default:
      return EIO;
  }
}

}  // namespace

KFileLock::KFileLock(const std::string& path) {
  for (;;) {
    HANDLE file = OpenShared(path);
    if (file == INVALID_HANDLE_VALUE) {
      m_error = ErrnoOf(GetLastError());
      return;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
      CloseHandle(file);
      m_error = EINVAL;
      return;
    }
    OVERLAPPED first{};
    State locked;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &first) || !StateOf(file, locked)) {
      m_error = ErrnoOf(GetLastError());
      CloseHandle(file);
      return;
    }
    // Replaced while this process waited: the lock to take is the new file's.
    HANDLE named = OpenShared(path);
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
      return GetLastError() == ERROR_HANDLE_EOF ? 0 : ErrnoOf(GetLastError());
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
