// The foundation's files on C run-time descriptors over Win32 handles and UTF-16 paths at any length.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <climits>
#include <string>

#include "KFiles.h"
#include "KSystemFiles.h"

namespace ruvo {

int SystemOpenPort(const char16_t* path, bool write, bool shared) {
  const std::wstring wide = KWin32Path(path);
  if (wide.empty()) return -1;
  // An unshared port keeps others from opening the file while it is open.
  const DWORD share = shared ? (FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE) : 0;
  const HANDLE handle = ::CreateFileW(wide.c_str(), write ? GENERIC_WRITE : GENERIC_READ, share, nullptr,
                                      write ? CREATE_ALWAYS : OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  const int fd =
      ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), (write ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
  if (fd < 0) ::CloseHandle(handle);
  return fd;
}

bool SystemWritePort(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const unsigned chunk = size < INT_MAX ? static_cast<unsigned>(size) : INT_MAX;
    const int written = ::_write(fd, data, chunk);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool SystemClosePort(int fd) { return ::_close(fd) == 0; }

bool SystemDeleteFile(const char16_t* path) noexcept {
  // Clean-up runs while allocation failures unwind: a failure to make the long form is a failure here.
  try {
    const std::wstring wide = KWin32Path(path);
    return !wide.empty() && ::_wunlink(wide.c_str()) == 0;
  } catch (...) {
    return false;
  }
}

std::FILE* SystemOpenCFile(const char16_t* path, const char* mode) {
  const std::wstring wide = KWin32Path(path);
  std::wstring wideMode;
  for (const char* m = mode; *m != '\0'; ++m)
    wideMode += static_cast<wchar_t>(static_cast<unsigned char>(*m));
  return wide.empty() ? nullptr : ::_wfopen(wide.c_str(), wideMode.c_str());
}

bool SystemChmod(const char16_t* path, int mode) {
  const std::wstring wide = KWin32Path(path);
  // Windows keeps only the owner's write bit, as the read-only attribute.
  return !wide.empty() &&
         ::_wchmod(wide.c_str(), (mode & 0200) != 0 ? (_S_IREAD | _S_IWRITE) : _S_IREAD) == 0;
}

}  // namespace ruvo
