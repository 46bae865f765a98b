// A fixed set of names per target, each new file held alive by its marker's open handle.
#include "platform/windows/KNewFileNames.h"

#include "platform/windows/KWin32Error.h"

namespace Kestrune {

namespace {

constexpr wchar_t kMarkerSuffix[] = L".lock";
// A marker just given up is refused (delete pending) until its deletion completes.
constexpr int kPendingAttempts = 3;
constexpr DWORD kPendingWaitMs = 5;

// The names are ASCII, whatever the target's.
std::wstring NameIn(const std::wstring& folder, const std::string& target, int index) {
  const std::string name = NewFileName(target, index);
  return folder + std::wstring(name.begin(), name.end());
}

// The marker of `path`, taken: opened, or made when missing, without sharing, so that no other handle
// can be open on it at the same time.
HANDLE TakeMarker(const std::wstring& path, DWORD& error) {
  const std::wstring marker = path + kMarkerSuffix;
  for (int attempt = 0; attempt < kPendingAttempts; ++attempt) {
    const HANDLE held = ::CreateFileW(marker.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (held != INVALID_HANDLE_VALUE) return held;
    error = ::GetLastError();
    if (error != ERROR_ACCESS_DENIED) break;
    ::Sleep(kPendingWaitMs);
  }
  // Refused while a marker is there: one being given up, or something else under its name. Refused with
  // none there: the folder takes no new file.
  if (error == ERROR_ACCESS_DENIED && ::GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES)
    error = ERROR_SHARING_VIOLATION;
  return INVALID_HANDLE_VALUE;
}

// With its marker held, what is under `path` is a killed save's file, or something else: only a plain
// file is removed. True when the name is free now.
bool RemoveLeftover(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) return false;
  return ::DeleteFileW(path.c_str()) != 0 || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

}  // namespace

int CreateNamedNewFile(const std::wstring& folder, const std::string& target, HANDLE& file, HANDLE& marker,
                       std::wstring& path) {
  for (int index = 0; index < kNewFileNames; ++index) {
    std::wstring candidate = NameIn(folder, target, index);
    DWORD error = ERROR_SUCCESS;
    HANDLE held = TakeMarker(candidate, error);
    if (held == INVALID_HANDLE_VALUE) {
      if (error == ERROR_SHARING_VIOLATION) continue;
      return error == ERROR_PATH_NOT_FOUND ? ENOENT : KErrnoOf(error);
    }
    const HANDLE created = RemoveLeftover(candidate)
                               ? ::CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)
                               : INVALID_HANDLE_VALUE;
    if (created == INVALID_HANDLE_VALUE) {
      ReleaseNewFileMarker(held);
      continue;
    }
    file = created;
    marker = held;
    path.swap(candidate);  // nothing that can fail once the file has the name
    return 0;
  }
  return EBUSY;
}

void RemoveDeadNewFiles(const std::wstring& folder, const std::string& target) {
  for (int index = 0; index < kNewFileNames; ++index) {
    const std::wstring path = NameIn(folder, target, index);
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    DWORD error = ERROR_SUCCESS;
    HANDLE held = TakeMarker(path, error);
    if (held == INVALID_HANDLE_VALUE) continue;
    (void)RemoveLeftover(path);
    ReleaseNewFileMarker(held);
  }
}

void ReleaseNewFileMarker(HANDLE& marker) noexcept {
  if (marker == nullptr || marker == INVALID_HANDLE_VALUE) return;
  ::CloseHandle(marker);
  marker = nullptr;
}

}  // namespace Kestrune
