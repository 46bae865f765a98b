// The current user's temporary folder, as Windows names it, and unique temporary files in it.
#include <windows.h>

#include <string>

#include "KFiles.h"
#include "KRandomName.h"

namespace ruvo {

namespace {

constexpr char kTempFilePrefix[] = "ktmp-";
constexpr int kNameAttempts = 64;

mirel::KWString FromWide(const std::wstring& text) {
  return mirel::KWString(reinterpret_cast<const char16_t*>(text.c_str()), text.size());
}

}  // namespace

// GetTempPathW gives the user's own folder (TMP, TEMP or the profile's), ending in a separator; it is
// private to the user by its access control list.
mirel::KWString RuvoGetTempFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) return {};
  const DWORD attributes = ::GetFileAttributesW(buffer);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return {};
  return FromWide(std::wstring(buffer, length));
}

mirel::KWString RuvoGetTempFileName() {
  const mirel::KWString folder = RuvoGetTempFolder();
  if (folder.empty()) return {};
  std::wstring prefix(reinterpret_cast<const wchar_t*>(folder.c_str()));
  for (const char c : kTempFilePrefix)
    if (c != '\0') prefix += static_cast<wchar_t>(c);
  prefix += std::to_wstring(::GetCurrentProcessId()) + L"-";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string random = RandomNamePart();
    const std::wstring path = prefix + std::wstring(random.begin(), random.end());
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
      return FromWide(path);
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return {};
  }
  return {};
}

}  // namespace ruvo
