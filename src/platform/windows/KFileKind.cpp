// File kinds from the file's attributes, or from its handle for what is no file on a disk.
#include <windows.h>

#include <cerrno>

#include "platform/KFileKind.h"
#include "platform/windows/KFullPath.h"
#include "platform/windows/KWin32Error.h"
#include "ruvofoundation/KFiles.h"
#include "ruvofoundation/KStrings.h"

namespace Kestrune {

namespace {

// Whether `path` is in the named pipes' namespace (\\.\pipe\..., spelt in any of its forms). Told by the
// name: opening a pipe to ask its handle would take the connection its server gives one client, and
// leave none for the read or write that follows.
bool IsPipeName(const std::wstring& path) {
  mirel::KWString full;
  constexpr int kPrefixLength = 9;  // \\.\pipe\ and \\?\pipe\ alike
  if (!KFullPath(reinterpret_cast<const char16_t*>(path.c_str()), full) || full.size() < kPrefixLength)
    return false;
  for (const wchar_t* prefix : {L"\\\\.\\pipe\\", L"\\\\?\\pipe\\"})
    if (::CompareStringOrdinal(reinterpret_cast<const wchar_t*>(full.c_str()), kPrefixLength, prefix,
                               kPrefixLength, TRUE) == CSTR_EQUAL)
      return true;
  return false;
}

KFileKind KindOfWide(const std::wstring& path, int* error) {
  const auto missing = [error](int code) {
    if (error != nullptr) *error = code;
    return KFileKind::kMissing;
  };
  if (path.empty()) return missing(ENOENT);
  if (IsPipeName(path)) return KFileKind::kPipe;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  const bool plain = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
  if (plain && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return KFileKind::kFolder;
  // Devices ("NUL", "CON", "COM1") have no attributes of a file, or some that say nothing (the null
  // device answers like a file on some systems): their handle says.
  const HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return plain ? KFileKind::kRegular : missing(KLastErrno());
  const DWORD type = ::GetFileType(handle);
  ::CloseHandle(handle);
  if (type == FILE_TYPE_PIPE) return KFileKind::kPipe;
  if (type == FILE_TYPE_CHAR) return KFileKind::kCharacter;
  return type == FILE_TYPE_DISK ? KFileKind::kRegular : KFileKind::kOther;
}

}  // namespace

KFileKind KKindOfFile(const char16_t* path, int* error) {
  return KindOfWide(path != nullptr ? ruvo::KWin32Path(path) : std::wstring(), error);
}

KFileKind KKindOfFile(const std::string& path, int* error) {
  mirel::KWString wide;
  if (ruvo::KUTF8ToUTF16(path.c_str(), wide) != ResultOk) wide.clear();
  return KKindOfFile(wide.c_str(), error);
}

}  // namespace Kestrune
