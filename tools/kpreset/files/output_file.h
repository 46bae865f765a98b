// Where the tool's outputs go: a file replaced whole through the library's file replacement, standard
// output, or a pipe or device written as it is.
#pragma once

#include <string>

namespace Kestrune {
class KFileLock;
}

namespace kpreset {

/// Writes `bytes` to `path`. `-` is standard output; a FIFO, a character device (`/dev/null`) and the
/// process's own descriptors (`/dev/stdout`, `/dev/fd/N`) are written directly and never replaced.
/// Anything else is a file replaced whole or not at all by the library's replacement code, which keeps
/// an existing file's permissions, syncs the data to disk and refuses what it may not replace (a file
/// the user cannot write, a socket, a folder). An existing file is replaced under its KFileLock, the lock
/// `set` holds while it edits. Throws ToolError saying why `path` cannot be written.
void WriteOutput(const std::string& path, const std::string& bytes);

/// Throws ToolError (usage) when `out` names the regular file `in` names (for `-`, the file standard
/// input is open on), whose content writing would replace by another form of it; `input` says what `in`
/// is to `command` ("the preset it reads").
void RefuseOutputOverInput(const std::string& command, const std::string& in, const std::string& out,
                           const std::string& input);

/// Throws the ToolError for a file `path` names that cannot be locked, as the lock failed with `error`:
/// where its file system gives no locks, why and what to do instead (`task` says it for a command).
[[noreturn]] void FailToLock(const std::string& path, int error, const std::string& task);

/// Replaces the file `path` names, whose lock this process holds since it read it, with `bytes`. Refuses
/// with ToolError, writing nothing, when a program that does not take the lock changed or replaced the
/// file since.
void ReplaceLockedFile(const std::string& path, const Kestrune::KFileLock& lock, const std::string& bytes);

}  // namespace kpreset
