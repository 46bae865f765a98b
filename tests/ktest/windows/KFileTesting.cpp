// File-system conditions for the tests on Windows.
#include <windows.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "ktest/KFileTesting.h"

namespace ktest {

namespace {

std::wstring Wide(const std::string& utf8) { return std::filesystem::u8path(utf8).wstring(); }

}  // namespace

TempDir::TempDir() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device random;
  for (int attempt = 0; attempt < 64 && m_path.empty(); ++attempt) {
    const std::filesystem::path candidate = base / ("kxml-test-" + std::to_string(random() % 1000000000u));
    if (::CreateDirectoryW(candidate.wstring().c_str(), nullptr)) m_path = candidate.u8string();
  }
  if (m_path.empty()) throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Read-only files are removed too.
  for (auto it = std::filesystem::recursive_directory_iterator(std::filesystem::u8path(m_path), ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    ::SetFileAttributesW(it->path().wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
  std::filesystem::remove_all(std::filesystem::u8path(m_path), ec);
}

void LetOthersPassThrough(const std::string&) {}

TempFolderOverride::TempFolderOverride(const std::string& folder) {
  wchar_t previous[32768];
  const DWORD length = ::GetEnvironmentVariableW(L"TMP", previous, 32768);
  if (length > 0 && length < 32768) {
    m_previous = std::filesystem::path(std::wstring(previous, length)).u8string();
    m_hadPrevious = true;
  }
  // GetTempPathW takes TMP first, then TEMP.
  ::SetEnvironmentVariableW(L"TMP", Wide(folder).c_str());
  ::SetEnvironmentVariableW(L"TEMP", Wide(folder).c_str());
}

TempFolderOverride::~TempFolderOverride() {
  ::SetEnvironmentVariableW(L"TMP", m_hadPrevious ? Wide(m_previous).c_str() : nullptr);
  ::SetEnvironmentVariableW(L"TEMP", m_hadPrevious ? Wide(m_previous).c_str() : nullptr);
}

namespace {

// The \\?\ form, which Win32 takes at any length; `path` is a full one.
std::wstring LongForm(const std::string& path) {
  std::wstring wide = Wide(path);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  return L"\\\\?\\" + wide;
}

}  // namespace

std::string MakeDeepFolder(const std::string& base, std::size_t length) {
  const std::string name(200, 'f');
  std::string path = base;
  while (path.size() <= length) {
    path += "/" + name;
    if (!::CreateDirectoryW(LongForm(path).c_str(), nullptr)) return {};
  }
  return path;
}

namespace {

// Through the wide functions: the C run-time's, which std::filesystem uses, stop at MAX_PATH.
void RemoveLong(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((path + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        RemoveLong(path + L"\\" + name);
      else
        ::DeleteFileW((path + L"\\" + name).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  ::RemoveDirectoryW(path.c_str());
}

}  // namespace

void RemoveTree(const std::string& path) { RemoveLong(LongForm(path)); }

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  const std::filesystem::path root = std::filesystem::u8path(folder);
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    names.push_back(it->path().lexically_relative(root).generic_u8string());
  std::sort(names.begin(), names.end());
  return names;
}

int PermissionBits(const std::string& path) {
  struct _stat64 info;
  return ::_wstat64(Wide(path).c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

}  // namespace ktest
