// Temporary file in the destination's own folder, so that the final rename never crosses file systems.
#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "tool_error.h"

namespace kpreset {
namespace {

// "out/a.xml" gives "out", "/a.xml" gives "/" and a bare "a.xml" gives ".", so the result can
// always be joined with a slash and a name.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Reason() { return std::strerror(errno); }

// mkstemp makes the file readable by its owner only; a finished output gets what the umask allows.
mode_t DefaultMode() {
  // umask can only be read by setting it, so it is set to 0 and put straight back; a mask of 022
  // gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

PendingFile::PendingFile(std::string destination) : m_destination(std::move(destination)) {
  struct stat info {};
  // Checked first because the rename would refuse a folder only after everything was written; a
  // destination that does not exist yet passes.
  if (stat(m_destination.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    throw ToolError("cannot write " + m_destination + ": it is a folder");
  std::string pattern = FolderOf(m_destination) + "/." + NameOf(m_destination) + ".XXXXXX";
  // mkstemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) throw ToolError("cannot write " + m_destination + ": " + Reason());
  // Only the name is kept; writers open the file again by path.
  close(fd);
  m_temporary = name.data();
}

PendingFile::~PendingFile() {
  if (!m_committed) std::remove(m_temporary.c_str());
}

void PendingFile::Commit() {
  // The mode is set before the rename, so the destination never appears with owner-only
  // permissions. If either step fails, m_committed stays false and the destructor removes the
  // temporary file.
  if (chmod(m_temporary.c_str(), DefaultMode()) != 0 ||
      std::rename(m_temporary.c_str(), m_destination.c_str()) != 0)
    throw ToolError("cannot write " + m_destination + ": " + Reason());
  m_committed = true;
}

void WriteFileAtomically(const std::string& destination, const std::string& bytes) {
  PendingFile file(destination);
  {
    std::ofstream out(file.path(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out errors of buffered writes before the check; the enclosing block then
    // closes the stream before Commit renames the file.
    out.flush();
    if (!out) throw ToolError("cannot write " + destination + ": " + Reason());
  }
  file.Commit();
}

std::string ReadWholeFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw ToolError("cannot read " + path + ": " + Reason());
  if (S_ISDIR(info.st_mode)) throw ToolError("cannot read " + path + ": it is a folder");
  // Refused before opening, since opening a pipe could block until a writer comes.
  if (!S_ISREG(info.st_mode)) throw ToolError("cannot read " + path + ": not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError("cannot read " + path + ": " + Reason());
  std::ostringstream content;
  // An empty file sets the fail state on content, not on in, so it comes back as an empty string.
  content << in.rdbuf();
  if (in.bad()) throw ToolError("cannot read " + path + ": " + Reason());
  return content.str();
}

}  // namespace kpreset
