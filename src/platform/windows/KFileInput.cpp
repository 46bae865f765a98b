// Opening a file to read by its UTF-16 name, read through a C run-time descriptor.
#include <windows.h>

#include "platform/KFileInput.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/KFileKind.h"
#include "platform/windows/KWin32Error.h"
#include "ruvofoundation/KFiles.h"
#include "ruvofoundation/KStrings.h"

namespace Kestrune {

namespace {

// Opened sharing reading, writing and deletion, as a POSIX file is: a save of the file, by this process
// or another, puts its new content in place while this one is read (the C run-time's _wopen shares no
// deletion, which would make that save fail).
int OpenShared(const std::wstring& wide) {
  if (wide.empty()) return -1;
  const HANDLE handle =
      ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = KLastErrno();
    return -1;
  }
  const int file = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (file < 0) {
    ::CloseHandle(handle);
    errno = EMFILE;
  }
  return file;
}

// Only a regular file is kept open; a folder or a device is refused.
int OpenRegular(const char16_t* path, int& error) {
  // The long form where MAX_PATH would cut the path short.
  const std::wstring wide = ruvo::KWin32Path(path);
  // A pipe is told by its name: opening it would take the one connection its server gives.
  if (!wide.empty() && KKindOfFile(path) == KFileKind::kPipe) {
    error = EINVAL;
    return -1;
  }
  const int file = OpenShared(wide);
  struct _stat64 info;
  if (file < 0 || ::_fstat64(file, &info) != 0) {
    // Windows refuses to open a folder as a file with EACCES.
    error = wide.empty() ? ENOENT : errno;
    if (file < 0 && error == EACCES && KKindOfFile(path) == KFileKind::kFolder) error = EISDIR;
  } else if ((info.st_mode & _S_IFMT) != _S_IFREG) {
    error = (info.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : EINVAL;
  } else {
    return file;
  }
  if (file >= 0) ::_close(file);
  return -1;
}

}  // namespace

KFileInput::KFileInput(const std::string& path) { Open(path); }

KFileInput::KFileInput(const char16_t* path) {
  if (path == nullptr) {
    m_error = ENOENT;
    return;
  }
  m_file = OpenRegular(path, m_error);
}

KFileInput::~KFileInput() {
  if (m_file >= 0) ::_close(m_file);
}

void KFileInput::Open(const std::string& path) {
  mirel::KWString wide;
  if (Kestrune::Failed(ruvo::KUTF8ToUTF16(path.c_str(), wide))) {
    m_error = EILSEQ;
    return;
  }
  m_file = OpenRegular(wide.c_str(), m_error);
}

long long KFileInput::Read(void* buffer, std::size_t size) {
  if (m_file < 0) return -1;
  const int got = ::_read(m_file, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
  if (got < 0) m_error = errno;
  return got;
}

}  // namespace Kestrune
