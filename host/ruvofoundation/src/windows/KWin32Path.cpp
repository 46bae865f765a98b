// UTF-16 paths in the form Win32's wide functions take at any length.
#include <windows.h>

#include "KFiles.h"

namespace ruvo {

namespace {

// Longest path the functions take without the \\?\ form (MAX_PATH, less the terminator; a folder
// to create must leave room for an 8.3 file name in it).
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

bool HasLoneSurrogate(const char16_t* path) {
  for (const char16_t* p = path; *p != 0; ++p) {
    if (*p >= 0xD800 && *p <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      ++p;
    } else if (*p >= 0xD800 && *p <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::wstring KWin32Path(const char16_t* path) {
  if (path == nullptr || *path == 0 || HasLoneSurrogate(path)) return {};
  std::wstring wide(reinterpret_cast<const wchar_t*>(path));
  if (wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  // The limit is on the full path: a short name is long once the current folder is put before it. The
  // long form takes no relative parts, "." or "..", nor '/': the full path resolves them.
  const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return wide.size() < kShortPathLimit ? wide : std::wstring();
  if (needed <= kShortPathLimit && wide.size() < kShortPathLimit) return wide;
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  if (full.rfind(L"\\\\.\\", 0) == 0) return L"\\\\?\\" + full.substr(4);  // \\.\C:\..., the device namespace
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
  return L"\\\\?\\" + full;
}

}  // namespace ruvo
