// The current user's temporary folder, as Windows names it, and unique temporary files in it.
#include <windows.h>

#include <random>
#include <string>

#include "KFiles.h"

namespace ruvo {

namespace {

constexpr char kTempFilePrefix[] = "ktmp-";
constexpr std::size_t kRandomLength = 6;
constexpr int kNameAttempts = 64;

std::wstring RandomPart() {
  static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters / sizeof *kLetters) - 2);
  std::wstring part;
  for (std::size_t i = 0; i < kRandomLength; ++i) part += kLetters[pick(random)];
  return part;
}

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
    const std::wstring path = prefix + RandomPart();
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
