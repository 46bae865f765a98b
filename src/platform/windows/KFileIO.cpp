// Whole-file reads and direct writes through Win32 handles on UTF-16 paths.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>

#include "platform/KFileIO.h"
#include "platform/KFileKind.h"
#include "platform/windows/KWin32Error.h"
#include "ruvofoundation/KFiles.h"
#include "ruvofoundation/KStrings.h"

namespace Kestrune {

namespace {

constexpr DWORD kReadBlock = 64 * 1024;

// An empty result means the path has no usable wide form; callers must test for it before any
// system call.
std::wstring WidePath(const std::string& path) {
  mirel::KWString wide;
  if (ruvo::KUTF8ToUTF16(path.c_str(), wide) != ResultOk) return {};
  return ruvo::KWin32Path(wide.c_str());
}

// To the end, refusing as soon as there is more than `limit`: a device or pipe that never ends would fill
// the memory.
int ReadAll(HANDLE handle, std::string& bytes, std::uint64_t limit) {
  bytes.clear();
  LARGE_INTEGER size;
  // Only a disk file has a size to go by, so pipes and devices are held to the limit by the loop
  // alone.
  if (::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileSizeEx(handle, &size) && size.QuadPart > 0) {
    if (static_cast<std::uint64_t>(size.QuadPart) > limit) return EFBIG;
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  }
  char block[kReadBlock];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(handle, block, kReadBlock, &got, nullptr)) {
      const DWORD error = ::GetLastError();
      // The writer of a pipe closing it, or its server disconnecting (which it does only once it has
      // flushed what it wrote), is its end, as on POSIX.
      return error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED || error == ERROR_HANDLE_EOF
                 ? 0
                 : KErrnoOf(error);
    }
    if (got == 0) return 0;
    // Needed after the size check too, as a file may grow while it is read. With a limit of
    // 100000, a block of 65536 fits and a second full one would make 131072, so EFBIG is returned
    // and `bytes` keeps the first block.
    if (bytes.size() + static_cast<std::uint64_t>(got) > limit) return EFBIG;
    bytes.append(block, got);
  }
}

// Never creates a file. A path without a wide form sets the last error itself, so that callers can
// turn any failure into an errno value with KLastErrno.
HANDLE OpenExisting(const std::string& path, DWORD access) {
  const std::wstring wide = WidePath(path);
  if (wide.empty()) {
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return ::CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// `bytes` keeps its old content when the open fails; after that ReadAll clears it first.
int KReadFile(const std::string& path, std::string& bytes, std::uint64_t limit) {
  const HANDLE file = OpenExisting(path, GENERIC_READ);
  if (file == INVALID_HANDLE_VALUE) return KLastErrno();
  const int error = ReadAll(file, bytes, limit);
  ::CloseHandle(file);
  return error;
}

bool KRegularFileLargerThan(const std::string& path, std::uint64_t limit) {
  // Told by the kind first: opening a pipe's name would take the one connection its server gives.
  if (KKindOfFile(path) != KFileKind::kRegular) return false;
  // Asking for the attributes alone is enough for the size and needs no right to read the content.
  const HANDLE file = OpenExisting(path, FILE_READ_ATTRIBUTES);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  // A file of exactly `limit` bytes is not larger. Failures give false as well, so false does not
  // promise that the file fits; a later read still needs its own limit.
  const bool larger = ::GetFileSizeEx(file, &size) && static_cast<std::uint64_t>(size.QuadPart) > limit;
  ::CloseHandle(file);
  return larger;
}

int KReadStandardInput(std::string& bytes, std::uint64_t limit) {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  // GetStdHandle gives null when the process has no such stream and INVALID_HANDLE_VALUE when the
  // call fails. The handle belongs to the process, so it is not closed here.
  if (input == INVALID_HANDLE_VALUE || input == nullptr) return EBADF;
  return ReadAll(input, bytes, limit);
}

int KWriteToDescriptor(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // _write takes an unsigned count but returns an int, so each chunk is kept to 1 GiB, which
    // fits both: 2.5 GiB goes out as 1, 1 and 0.5 if every write is complete.
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    const int wrote = ::_write(fd, bytes.data() + done, chunk);
    // A write that takes nothing counts as EIO, or the loop would never end.
    if (wrote <= 0) return wrote < 0 && errno != 0 ? errno : EIO;
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}

int KWriteToDevice(const std::string& path, const std::string& bytes) {
  const HANDLE device = OpenExisting(path, GENERIC_WRITE);
  if (device == INVALID_HANDLE_VALUE) return KLastErrno();
  int error = 0;
  for (std::size_t done = 0; error == 0 && done < bytes.size();) {
    DWORD wrote = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    // A short write is no error: `done` moves on by what was taken and the rest is tried again.
    // Taking nothing is one, even if the call succeeded.
    if (!::WriteFile(device, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0)
      error = wrote == 0 && ::GetLastError() == ERROR_SUCCESS ? EIO : KLastErrno();
    done += wrote;
  }
  // The handle is closed whatever happened before, but a failed close is reported only when no
  // write failed, so the first error is the one returned.
  if (!::CloseHandle(device) && error == 0) error = KLastErrno();
  return error;
}

int KMakeFolder(const std::string& path) {
  const std::wstring wide = WidePath(path);
  if (wide.empty()) return ENOENT;
  // Calling this again for the same folder gives 0. Only the last component is created; a missing
  // parent is an error.
  if (::CreateDirectoryW(wide.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) return 0;
  return KLastErrno();
}

bool KIsTerminal(KStandardStream stream) {
  const DWORD which = stream == kStandardInput    ? STD_INPUT_HANDLE
                      : stream == kStandardOutput ? STD_OUTPUT_HANDLE
                                                  : STD_ERROR_HANDLE;
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console's handle, so a stream sent to a file, a pipe or NUL
  // is no terminal, though NUL is a character device too.
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

bool KStandardInputIs(const std::string& path) {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  BY_HANDLE_FILE_INFORMATION in{};
  // Only a disk file has an identity to compare; input from a console or a pipe matches no path.
  if (input == nullptr || input == INVALID_HANDLE_VALUE || ::GetFileType(input) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(input, &in))
    return false;
  const std::wstring wide = WidePath(path);
  if (wide.empty()) return false;
  // FILE_FLAG_BACKUP_SEMANTICS lets the open succeed on a folder too.
  const HANDLE named = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION out{};
  // Volume and file index are compared instead of names, so another spelling or a hard link of the
  // same file matches. Both handles are open meanwhile, which keeps the index from being reused
  // for another file.
  const bool same = ::GetFileInformationByHandle(named, &out) &&
                    in.dwVolumeSerialNumber == out.dwVolumeSerialNumber &&
                    in.nFileIndexHigh == out.nFileIndexHigh && in.nFileIndexLow == out.nFileIndexLow;
  ::CloseHandle(named);
  return same;
}

}  // namespace Kestrune
