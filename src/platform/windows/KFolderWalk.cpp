// The folder walk through FindFirstFileExW on the \\?\ form: the C run-time's folder functions, which
// std::filesystem lists through, take no path past MAX_PATH, and a short folder can hold long paths.
#include <windows.h>

#include <cerrno>

#include "platform/KFolderWalk.h"
#include "platform/windows/KFullPath.h"
#include "platform/windows/KWin32Error.h"
#include "ruvofoundation/KStrings.h"

namespace Kestrune {

namespace {

// The long form of a full path, whatever its length.
std::wstring LongForm(const mirel::KWString& full) {
  const std::wstring path(reinterpret_cast<const wchar_t*>(full.c_str()), full.size());
  if (path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0) return path;
  if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + path.substr(2);  // \\server\share\...
  return L"\\\\?\\" + path;
}

// `name` below `folder` as std::filesystem joins them: a separator unless the folder ends with one, or
// is a drive's current folder ("C:").
std::string Below(const std::string& folder, const std::string& name) {
  const char last = folder.empty() ? '\\' : folder.back();
  const bool joined = last == '\\' || last == '/' || (folder.size() == 2 && last == ':');
  return joined ? folder + name : folder + "\\" + name;
}

class Walk {
 public:
  Walk(const std::function<bool(const std::string&)>& wanted,
       const std::function<void(const KFolderEntry&)>& visit)
      : m_wanted(wanted), m_visit(visit) {}

  // Visits `self` (none for the folder walked), then the entries of the folder. 0, or the errno value of
  // a listing that failed; a folder below that may not be entered is told of in `self` and not walked.
  int Folder(const std::wstring& wide, const std::string& named, KFolderEntry* self) {
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW((wide + L"\\*").c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    const DWORD failure = search == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    if (self != nullptr) {
      if (failure == ERROR_ACCESS_DENIED) self->enterError = EACCES;
      m_visit(*self);
    }
    if (failure == ERROR_ACCESS_DENIED && self != nullptr) return 0;
    if (failure != ERROR_SUCCESS) return failure == ERROR_FILE_NOT_FOUND ? 0 : KErrnoOf(failure);
    int error = 0;
    do {
      error = Entry(wide, named, found);
    } while (error == 0 && ::FindNextFileW(search, &found));
    if (error == 0 && ::GetLastError() != ERROR_NO_MORE_FILES) error = KLastErrno();
    ::FindClose(search);
    return error;
  }

 private:
  int Entry(const std::wstring& folder, const std::string& named, const WIN32_FIND_DATAW& found) {
    const std::wstring wideName = found.cFileName;
    if (wideName == L"." || wideName == L"..") return 0;
    std::string name;
    if (ruvo::KUTF16ToUTF8(reinterpret_cast<const char16_t*>(wideName.c_str()), name) != ResultOk)
      return EILSEQ;
    const std::wstring wide = folder + L"\\" + wideName;
    KFolderEntry entry;
    entry.path = Below(named, name);
    const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !link) {
      entry.kind = KFileKind::kFolder;
      return Folder(wide, entry.path, &entry);
    }
    if (!m_wanted(name)) return 0;
    // A link is looked at through: what it names, or nothing.
    entry.kind = KKindOfFile(reinterpret_cast<const char16_t*>(wide.c_str()));
    entry.danglingLink = link && entry.kind == KFileKind::kMissing;
    m_visit(entry);
    return 0;
  }

  const std::function<bool(const std::string&)>& m_wanted;
  const std::function<void(const KFolderEntry&)>& m_visit;
};

}  // namespace

int KWalkFolder(const std::string& folder, const std::function<bool(const std::string& name)>& wanted,
                const std::function<void(const KFolderEntry&)>& visit) {
  mirel::KWString wide;
  mirel::KWString full;
  if (ruvo::KUTF8ToUTF16(folder.c_str(), wide) != ResultOk) return EILSEQ;
  if (!KFullPath(wide.c_str(), full)) return ENOENT;
  std::wstring path = LongForm(full);
  // A trailing separator ("presets\\") would make the search pattern's an empty name, which the long
  // form refuses.
  while (path.size() > 7 && path.back() == L'\\' && path[path.size() - 2] != L':') path.pop_back();
  return Walk(wanted, visit).Folder(path, folder, nullptr);
}

}  // namespace Kestrune
