// Copying extended attributes from one open file to another.
#include "platform/posix/KAttributeCopy.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace Kestrune {

namespace {

constexpr char kSecurityPrefix[] = "security.";
constexpr char kCapabilities[] = "security.capability";
constexpr int kAttempts = 8;  // a list or value that keeps growing between the two calls is given up on

bool NoAttributes(int error) { return error == ENOTSUP || error == ENODATA; }

// The names of `file`'s attributes; 0, or errno. A file system without attributes gives none.
int ListNames(int file, std::vector<std::string>& names) {
  names.clear();
  std::vector<char> list;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const ssize_t size = ::flistxattr(file, nullptr, 0);
    if (size < 0) return NoAttributes(errno) ? 0 : errno;
    list.resize(static_cast<std::size_t>(size));
    const ssize_t got = size == 0 ? 0 : ::flistxattr(file, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return errno;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      names.emplace_back(list.data() + at);
      at += names.back().size() + 1;
    }
    return 0;
  }
  return ERANGE;
}

// The value of attribute `name` of `file`; 0, ENODATA when it has none, or errno.
int ReadValue(int file, const std::string& name, std::vector<char>& value) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const ssize_t size = ::fgetxattr(file, name.c_str(), nullptr, 0);
    if (size < 0) return errno;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = size == 0 ? 0 : ::fgetxattr(file, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return errno;
    value.resize(static_cast<std::size_t>(got));
    return 0;
  }
  return ERANGE;
}

bool IsSecurityLabel(const std::string& name) { return name.rfind(kSecurityPrefix, 0) == 0; }

}  // namespace

int CopyExtendedAttributes(int from, int to) {
  std::vector<std::string> wanted, present;
  if (const int error = ListNames(from, wanted)) return error;
  if (const int error = ListNames(to, present)) return error;
  std::vector<char> value, current;
  for (const std::string& name : wanted) {
    if (name == kCapabilities) continue;
    if (const int error = ReadValue(from, name, value)) {
      if (error == ENODATA) continue;  // removed since it was listed
      return error;
    }
    if (IsSecurityLabel(name) && ReadValue(to, name, current) == 0 && current == value) continue;
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return errno;
  }
  // What the new file got from its folder (a default access list) and the old one did not carry.
  for (const std::string& name : present) {
    if (IsSecurityLabel(name)) continue;
    bool kept = false;
    for (const std::string& old : wanted) kept = kept || old == name;
    if (!kept && ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA) return errno;
  }
  return 0;
}

}  // namespace Kestrune
