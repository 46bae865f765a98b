// Write-beside-and-replace of a file with Win32's own means: ReplaceFileW, MoveFileExW, FlushFileBuffers.
#include <windows.h>

#include "platform/windows/KFileReplacement.h"

#include "platform/KFileKind.h"
#include "platform/windows/KFullPath.h"
#include "platform/windows/KNewFileNames.h"
#include "platform/windows/KWin32Error.h"
#include "ruvofoundation/KFiles.h"
#include "ruvofoundation/KStrings.h"

namespace Kestrune {

namespace {

// A target held by someone else is tried this often, waiting a little longer each time (about 2 s).
constexpr int kPlaceAttempts = 12;
constexpr DWORD kFirstWaitMs = 20;

HANDLE AsHandle(void* file) { return static_cast<HANDLE>(file); }

// Where the target's name starts: after its last separator.
std::size_t NameStart(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash != std::wstring::npos) return slash + 1;
  return path.size() >= 2 && path[1] == L':' ? 2 : 0;  // "C:name" is relative to the drive's folder
}

// Marks or unmarks an open file for deletion when its last handle closes.
bool MarkForDeletion(HANDLE file, bool deleted) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleted ? TRUE : FALSE;
  return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// The attributes a replaced file keeps; read-only targets are refused before they get here.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Whether other programs let the target be deleted (replaced) now. Asked first, so that a target held
// without delete sharing is waited for without ReplaceFileW trying: some implementations leave a
// temporary file behind for each try.
bool MayBeReplaced(const std::wstring& target) {
  const HANDLE probe =
      ::CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return ::GetLastError() != ERROR_SHARING_VIOLATION;
  ::CloseHandle(probe);
  return true;
}

bool IsMissing(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
         ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool IsTransient(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
         error == ERROR_USER_MAPPED_FILE;
}

}  // namespace

KFileReplacement::KFileReplacement(const char16_t* path, KNewFile) { OpenPath(path); }

KFileReplacement::KFileReplacement(const std::string& path, KNewFile) {
  mirel::KWString wide;
  if (ruvo::KUTF8ToUTF16(path.c_str(), wide) == ResultOk)
    OpenPath(wide.c_str());
  else
    Fail(EILSEQ);
}

// The target by its full path: ReplaceFileW takes no other, and a later change of the current folder
// cannot move it.
void KFileReplacement::OpenPath(const char16_t* path) {
  if (path == nullptr || *path == 0) return Fail(ENOENT);
  if (ruvo::KWin32Path(path).empty()) return Fail(EILSEQ);  // a lone surrogate
  mirel::KWString full;
  if (!KFullPath(path, full)) return Fail(ENOENT);
  Open(std::wstring(reinterpret_cast<const wchar_t*>(full.c_str()), full.size()));
}

KFileReplacement::~KFileReplacement() { Discard(); }

void KFileReplacement::Open(const std::wstring& target) {
  m_target = target;
  const std::size_t nameStart = NameStart(target);
  if (nameStart == target.size()) return Fail(EISDIR);  // a trailing separator names a folder
  // A device ("NUL", "COM1": \\.\NAME once full) has no folder to write beside it; it and a pipe are no
  // file to replace, whatever attributes their names answer with.
  const std::wstring folder = target.substr(0, nameStart);
  if (folder == L"\\\\.\\" || folder == L"\\\\?\\") return Fail(EINVAL);
  const KFileKind kind = KKindOfFile(reinterpret_cast<const char16_t*>(target.c_str()));
  if (kind == KFileKind::kFolder) return Fail(EISDIR);
  if (kind != KFileKind::kMissing && kind != KFileKind::kRegular) return Fail(EINVAL);
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // Replacing a read-only file would get round its protection, as renaming over it would on POSIX.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Fail(EISDIR);
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Fail(EACCES);
    m_targetExisted = true;
  } else {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return Fail(KErrnoOf(error));
  }
  // The new files' names come from the target's name in UTF-8, as on every side.
  const std::wstring name = target.substr(nameStart);
  if (Kestrune::Failed(ruvo::KUTF16ToUTF8(reinterpret_cast<const char16_t*>(name.c_str()), m_name)))
    return Fail(EILSEQ);
  RemoveDeadNewFiles(folder, m_name);
  OpenNew();
}

bool KFileReplacement::OpenNew() {
  HANDLE file = nullptr;
  HANDLE marker = nullptr;
  const int error =
      CreateNamedNewFile(m_target.substr(0, NameStart(m_target)), m_name, file, marker, m_temporary);
  if (error != 0) {
    Fail(error);
    return false;
  }
  m_file = file;
  m_marker = marker;
  // Where the file system cannot mark it, a killed save leaves it for the next save to remove.
  (void)MarkForDeletion(file, true);
  return true;
}

void KFileReplacement::Write(const void* data, std::size_t size) {
  if (Failed() || size == 0) return;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const DWORD chunk = size < (1u << 30) ? static_cast<DWORD>(size) : (1u << 30);
    DWORD written = 0;
    if (!::WriteFile(AsHandle(m_file), bytes, chunk, &written, nullptr) || written == 0)
      return Fail(KLastErrno());
    bytes += written;
    size -= written;
  }
}

// ReplaceFileW for an existing target (its attributes and security descriptor stay), MoveFileExW for a
// new one or one that is gone; a target someone holds for a moment is tried again.
bool KFileReplacement::PutInPlace() {
  const DWORD attributes = m_targetExisted ? ::GetFileAttributesW(m_target.c_str()) : INVALID_FILE_ATTRIBUTES;
  DWORD wait = kFirstWaitMs;
  for (int attempt = 0;; ++attempt) {
    BOOL placed = FALSE;
    // A target gone since the replacement began (removed by another program, or by a ReplaceFileW that
    // then failed to move the new file in) is made anew: ReplaceFileW would fail, and the new content
    // would be dropped with nothing left in its place.
    if (!m_targetExisted || IsMissing(m_target)) {
      placed = ::MoveFileExW(m_temporary.c_str(), m_target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    } else if (MayBeReplaced(m_target)) {
      placed = ::ReplaceFileW(m_target.c_str(), m_temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                              nullptr, nullptr);
    } else {
      ::SetLastError(ERROR_SHARING_VIOLATION);
    }
    if (placed) {
      // Not every implementation of ReplaceFileW carries the attributes over (Wine's does not).
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKeptAttributes) != 0)
        (void)::SetFileAttributesW(m_target.c_str(), attributes & kKeptAttributes);
      return true;
    }
    const DWORD error = ::GetLastError();
    // The target is gone and the new file still under its own name: the next try moves it in, whatever
    // the tries so far.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT && IsMissing(m_target)) continue;
    if (!IsTransient(error) || attempt + 1 >= kPlaceAttempts) {
      Fail(IsTransient(error) ? EBUSY : KErrnoOf(error));
      return false;
    }
    ::Sleep(wait);
    wait = wait * 3 / 2;
  }
}

KResult KFileReplacement::Commit() {
  if (!Failed()) {
    // On disk before it takes the target's place: otherwise a crash right after could leave it empty.
    if (!::FlushFileBuffers(AsHandle(m_file)) || !MarkForDeletion(AsHandle(m_file), false))
      Fail(KLastErrno());
  }
  if (!Failed()) {
    // ReplaceFileW opens the new file itself; close errors count too.
    const HANDLE file = AsHandle(m_file);
    m_file = nullptr;
    if (!::CloseHandle(file)) Fail(KLastErrno());
  }
  if (!Failed() && PutInPlace()) m_temporary.clear();
  Discard();  // gives the name up, and removes the new file when it was not put in place
  return Failed() ? ErrorFailure : ResultOk;
}

void KFileReplacement::Discard() noexcept {
  if (m_file != nullptr) {
    // Marked for deletion, it goes with its handle; the explicit delete covers a file system that
    // could not mark it.
    (void)MarkForDeletion(AsHandle(m_file), true);
    ::CloseHandle(AsHandle(m_file));
    m_file = nullptr;
  }
  if (!m_temporary.empty()) {
    ::DeleteFileW(m_temporary.c_str());
    m_temporary.clear();
  }
  // Only once the new file is gone: until then the name is this save's.
  HANDLE marker = AsHandle(m_marker);
  ReleaseNewFileMarker(marker);
  m_marker = nullptr;
}

}  // namespace Kestrune
