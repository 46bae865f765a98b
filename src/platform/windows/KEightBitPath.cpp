// 8-bit paths are in the ANSI code page on Windows: what the "A" functions of the system take.
#include <windows.h>

#include <climits>
#include <cstring>

#include "platform/KEightBitPath.h"

namespace Kestrune {

bool KEightBitPathToUTF16(const char* path, mirel::KWString& out) {
  const std::size_t length = std::strlen(path);
  if (length == 0 || length > INT_MAX) {
    out.clear();
    return length == 0;
  }
  const int size = static_cast<int>(length);
  const int needed = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, size, nullptr, 0);
  if (needed <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, size, &wide[0], needed) != needed)
    return false;
  out.assign(reinterpret_cast<const char16_t*>(wide.data()), wide.size());
  return true;
}

}  // namespace Kestrune
