// Full Windows paths for the parser, in the long form where they need it.
#include <windows.h>

#include <string>

#include "platform/windows/KFullPath.h"
#include "ruvofoundation/KFiles.h"

namespace Kestrune {

bool KFullPath(const char16_t* path, mirel::KWString& out) {
  const wchar_t* wide = reinterpret_cast<const wchar_t*>(path);
  const DWORD needed = ::GetFullPathNameW(wide, 0, nullptr, nullptr);
  if (needed == 0) return false;
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(wide, needed, &full[0], nullptr);
  if (length == 0 || length >= needed) return false;
  full.resize(length);
  // Made long where MAX_PATH would cut it short; a short path stays as it is.
  const std::wstring native = ruvo::KWin32Path(reinterpret_cast<const char16_t*>(full.c_str()));
  if (native.empty()) return false;
  out.assign(reinterpret_cast<const char16_t*>(native.c_str()), native.size());
  return true;
}

}  // namespace Kestrune
