// Outputs that are not files of their own (pipes, terminals, descriptors) cannot be replaced: replacing
// them would put a plain file where the device or pipe was.
#include "files/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "files/input_file.h"
#include "platform/KFileLock.h"
#include "platform/KFileReplacement.h"
#include "platform/posix/KStreamTarget.h"

namespace kpreset {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw ToolError("cannot write " + path + ": " + reason);
}

std::string Reason(const char* otherwise) { return errno != 0 ? std::strerror(errno) : otherwise; }

void WriteAll(int fd, const std::string& path, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) Fail(path, Reason("nothing could be written"));
    done += static_cast<std::size_t>(wrote);
  }
}

// The folder part of `path`, as the user wrote it, for messages.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A pipe or device is opened through the walked folder, never by its name again: another user cannot
// swap the name for a link between the look and the open.
void WriteToStream(const Kestrune::KTargetFolder& where, const std::string& path, const std::string& bytes) {
  Kestrune::KDescriptor stream;
  if (const int error = Kestrune::OpenStreamTarget(where, stream)) {
    if (error == ELOOP || error == EINVAL) Fail(path, "it changed from a pipe or device while being opened");
    Fail(path, std::strerror(error));
  }
  WriteAll(stream.Get(), path, bytes);
  if (::close(stream.Release()) != 0 && errno != EINTR) Fail(path, Reason("closing it failed"));
}

void Replace(Kestrune::KTargetFolder where, const std::string& path, const std::string& bytes) {
  Kestrune::KFileReplacement file(std::move(where));
  file.Write(bytes.data(), bytes.size());
  if (file.Commit() != Kestrune::ResultOk) {
    if (file.FolderRefused())
      Fail(path,
           "the folder " + FolderOf(path) + " is not writable (" + std::strerror(file.Error()) +
               "); the new content is written to a new file there, which then takes the old one's place");
    Fail(path, std::strerror(file.Error()));
  }
  if (file.ReplacedLinks() > 1)
    ReportWarning(path + " had " + std::to_string(file.ReplacedLinks() - 1) +
                  " other hard link(s); they keep the old content, as the new content is a new file");
}

// One walk of the path, with the library's link rule; everything after goes through its folder.
Kestrune::KTargetFolder Walk(const std::string& path) {
  Kestrune::KTargetFolder where(path);
  if (where.error == EISDIR) Fail(path, "it is a folder");
  if (where.linkRefused)
    Fail(path,
         "it goes through a link another user owns in a folder everyone may write, which is not followed");
  if (where.error != 0) Fail(path, std::strerror(where.error));
  return where;
}

void ReplaceFile(Kestrune::KTargetFolder where, const std::string& path, const std::string& bytes) {
  // Waits for an edit of the same file by another kpreset (or host) to end, so neither undoes the other.
  const Kestrune::KFileLock lock(path);
  if (!lock.Held() && lock.Error() != ENOENT) Fail(path, std::strerror(lock.Error()));
  Replace(std::move(where), path, bytes);
}

}  // namespace

void ReplaceLockedFile(const std::string& path, const Kestrune::KFileLock& lock, const std::string& bytes) {
  if (!lock.Unchanged(path))
    Fail(path, "another program changed it while kpreset edited it (its change is kept; run the edit again)");
  Replace(Walk(path), path, bytes);
}

void WriteOutput(const std::string& path, const std::string& bytes) {
  if (path == kStandardStream) {
    WriteOut(bytes);
    return;
  }
  const int own = OwnDescriptor(path);
  if (own >= 0) {
    WriteAll(own, path, bytes);
    return;
  }
  Kestrune::KTargetFolder where = Walk(path);
  switch (Kestrune::KindOf(where)) {
    case Kestrune::KTargetKind::kStream:
      return WriteToStream(where, path, bytes);
    case Kestrune::KTargetKind::kSocket:
      Fail(path, "it is a socket (kpreset writes files, pipes and devices)");
    default:
      return ReplaceFile(std::move(where), path, bytes);
  }
}

}  // namespace kpreset
