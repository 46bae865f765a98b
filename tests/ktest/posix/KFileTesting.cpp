/*
 * Gives tests temporary folders, a file size limit and permission helpers through POSIX calls. The
 * size limit and the folder override change the whole process until their destructors restore the
 * earlier state, so nested ones must end in reverse order.
 */
#include "ktest/KFileTesting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace ktest {

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "kxml-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken rights away from the folder, and remove_all needs them to empty it. The
  // error_code overloads keep the destructor from throwing.
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ec);
  std::filesystem::remove_all(m_path, ec);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  // By default this signal ends the process; when it is ignored, a write beyond the limit fails
  // with an error instead.
  m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(RLIMIT_FSIZE, &m_previous);
  rlimit limited = m_previous;
  // Only the soft limit drops, so the destructor may raise it again without privileges.
  limited.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &m_previous);
  std::signal(SIGXFSZ, m_previousHandler);
}

TempFolderOverride::TempFolderOverride(const std::string& folder) {
  if (const char* previous = std::getenv("TMPDIR")) {
    m_previous = previous;
    m_hadPrevious = true;
  }
  ::setenv("TMPDIR", folder.c_str(), 1);
}

TempFolderOverride::~TempFolderOverride() {
  if (m_hadPrevious)
    ::setenv("TMPDIR", m_previous.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

std::string MakeDeepFolder(const std::string& base, std::size_t length) {
  const std::string name(200, 'f');
  std::string path = base;
  // Each level is made relative to its parent's descriptor, so the full path may outgrow what one
  // system call accepts. Each adds 201 characters: a base of 10 and a length of 400 go to 211,
  // then 412.
  int folder = ::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  while (folder >= 0 && path.size() <= length) {
    const int next = ::mkdirat(folder, name.c_str(), 0700) == 0
                         ? ::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)
                         : -1;
    ::close(folder);
    folder = next;
    path += "/" + name;
  }
  if (folder < 0) return {};
  ::close(folder);
  return path;
}

// rm walks a tree through descriptors, so it takes one of any depth.
void RemoveTree(const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/rm", "rm", "-rf", "--", path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    names.push_back(it->path().lexically_relative(folder).string());
  // Directory order is unspecified; sorting makes two listings comparable.
  std::sort(names.begin(), names.end());
  return names;
}

void LetOthersPassThrough(const std::string& folder) { ::chmod(folder.c_str(), 0711); }

int PermissionBits(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

}  // namespace ktest
