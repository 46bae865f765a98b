// Outputs that are not files of their own (pipes, terminals, descriptors) cannot be replaced: replacing
// them would put a plain file where the device or pipe was. The platform layer tells which is which.
#include "files/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "command_line/command_line.h"
#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "files/input_file.h"
#include "files/preset_search.h"
#include "platform/KFileIO.h"
#include "platform/KFileLock.h"

namespace kpreset {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw ToolError("cannot write " + path + ": " + reason);
}

// The folder part of `path`, as the user wrote it, for messages: up to its last separator, which is a
// backslash too on Windows.
std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::u8path(path).parent_path().u8string();
  return folder.empty() ? "." : folder;
}

// Throws the ToolError of an output that failed with `error`; warns of hard links that keep the old
// content when it succeeded.
void Report(const std::string& path, int error, const Kestrune::KPathReport& report) {
  if (error == 0) {
    if (report.replacedLinks > 1)
      ReportWarning(path + " had " + std::to_string(report.replacedLinks - 1) +
                    " other hard link(s); they keep the old content, as the new content is a new file");
    return;
  }
  if (report.kind == Kestrune::KFileKind::kFolder) Fail(path, "it is a folder");
  if (report.linkRefused)
    Fail(path,
         "it goes through a link another user owns in a folder everyone may write, which is not followed");
  if (report.kind == Kestrune::KFileKind::kSocket)
    Fail(path, "it is a socket (kpreset writes files, pipes and devices)");
  if (report.streamChanged) Fail(path, "it changed from a pipe or device while being opened");
  if (report.pipeRefused)
    Fail(path, "it is a pipe another user owns in a folder everyone may write, which is not written to");
  // Every replacement holds locks: on the file replaced, and on the new file while it is written.
  if (error == ENOLCK || error == ENOSYS)
    FailToLock(path, error,
               "write to a file on a file system that has them (a local disk) and copy it there");
  if (error == ENOENT && !IsFolder(FolderOf(path))) Fail(path, "there is no folder " + FolderOf(path));
  if (report.folderRefused)
    Fail(path, "the folder " + FolderOf(path) + " is not writable (" + std::strerror(error) +
                   "); the new content is written to a new file there, which then takes the old one's place");
  Fail(path, std::strerror(error));
}

}  // namespace

void RefuseOutputOverInput(const std::string& command, const std::string& in, const std::string& out,
                           const std::string& input) {
  // The paths are UTF-8: a plain std::string would be taken in the ANSI code page on Windows, and a name
  // outside it would match no file.
  namespace fs = std::filesystem;
  std::error_code error;
  if (out == kStandardStream || !fs::is_regular_file(fs::u8path(out), error)) return;
  // `- < FILE` reads the file as surely as naming it does.
  if (in == kStandardStream ? !Kestrune::KStandardInputIs(out)
                            : !fs::equivalent(fs::u8path(in), fs::u8path(out), error))
    return;
  throw ToolError(command + ": the output " + out + " is " + input +
                      "; writing there would replace it (name another file)",
                  kExitUsage);
}

void FailToLock(const std::string& path, int error, const std::string& task) {
  if (error != ENOLCK && error != ENOSYS)
    throw ToolError("cannot lock " + path + ": " + std::strerror(error));
  throw ToolError("cannot lock " + path + ": its file system gives no file locks (" + std::strerror(error) +
                  "), and kpreset replaces a file only under its locks, so that no other edit can write "
                  "over it or half of it; nothing was written. Instead, " +
                  task + " on a file system that has them (a local disk)");
}

void ReplaceLockedFile(const std::string& path, const Kestrune::KFileLock& lock, const std::string& bytes) {
  if (!lock.Unchanged(path))
    Fail(path, "another program changed it while kpreset edited it (its change is kept; run the edit again)");
  Kestrune::KPathReport report;
  const int error = Kestrune::KReplaceOutput(path, bytes, report);
  Report(path, error, report);
}

void WriteOutput(const std::string& path, const std::string& bytes) {
  if (path == kStandardStream) {
    WriteOut(bytes);
    return;
  }
  Kestrune::KPathReport report;
  const int error = Kestrune::KWriteOutput(path, bytes, report);
  Report(path, error, report);
}

}  // namespace kpreset
