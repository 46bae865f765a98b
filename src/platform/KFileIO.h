// Reading and writing whole files, streams and devices by their 8-bit paths, for kpreset: the plug-in
// itself reads through Xerces-C and writes through KFileReplacement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/KFileKind.h"

namespace Kestrune {

/// The standard streams by their descriptor numbers, as every platform's C run-time has them.
enum KStandardStream : int { kStandardInput = 0, kStandardOutput = 1, kStandardError = 2 };

/// Reads the file, pipe or device `path` names (UTF-8 on Windows) to its end into `bytes`; 0, EFBIG as
/// soon as it holds more than `limit` bytes, or the errno value of the failure.
int KReadFile(const std::string& path, std::string& bytes, std::uint64_t limit = UINT64_MAX);
/// Reads standard input to its end; 0, EFBIG when it holds more than `limit` bytes, or the errno value.
int KReadStandardInput(std::string& bytes, std::uint64_t limit = UINT64_MAX);
/// Writes all of `bytes` to the open descriptor `fd`; 0 or the errno value (EIO when nothing could be
/// written).
int KWriteToDescriptor(int fd, const std::string& bytes);
/// Opens a pipe or device as it is (never created or truncated) and writes all of `bytes` to it; 0 or
/// the errno value.
int KWriteToDevice(const std::string& path, const std::string& bytes);
/// Makes the folder `path` (mode 0755 where modes exist); 0 when made or already there, else errno.
int KMakeFolder(const std::string& path);
/// Whether the standard stream is a terminal (a console on Windows).
bool KIsTerminal(KStandardStream stream);
/// Whether standard input is open on the very file `path` names (a shell's `< FILE`).
bool KStandardInputIs(const std::string& path);

/// The descriptor a path names in the process's own descriptor table (/dev/stdin, /dev/stdout,
/// /dev/stderr, /dev/fd/N, /proc/self/fd/N), or -1. On POSIX systems such a path stands for what the
/// descriptor is open on (a pipe, a terminal, a file opened for appending), which the functions below
/// read or write through the descriptor itself.
inline int KOwnDescriptor(const std::string& path) {
  if (path == "/dev/stdin") return kStandardInput;
  if (path == "/dev/stdout") return kStandardOutput;
  if (path == "/dev/stderr") return kStandardError;
  for (const std::string folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.compare(0, folder.size(), folder) != 0) continue;
    const std::string number = path.substr(folder.size());
    char* end = nullptr;
    const long fd = std::strtol(number.c_str(), &end, 10);
    if (!number.empty() && *end == '\0' && fd >= 0 && fd < 1 << 20) return static_cast<int>(fd);
  }
  return -1;
}

// kpreset's inputs and outputs. On POSIX systems a path is walked one folder at a time (KTargetFolder),
// as a save walks it: any legal path is reached, a link only by the library's link rule, and everything
// after the walk goes through the walked folder, never the name again.

/// What a path named when that, not an errno value alone, is why it was refused.
struct KPathReport {
  KFileKind kind = KFileKind::kOther;  ///< kFolder, kSocket or kBlock where that kind was refused
  bool linkRefused = false;            ///< EACCES: the path goes through a link the link rule does not follow
  bool folderRefused = false;  ///< the file's folder may not be written, so no new file can take its place
  bool streamChanged = false;  ///< a pipe or device became something else while being opened
  bool pipeRefused = false;    ///< EPERM: a pipe another user owns in a folder everyone may write
  unsigned long replacedLinks = 0;  ///< the hard links the replaced file had (POSIX), 0 where not known
};

/// What `path` names for a search: kFolder for a folder to search, kMissing when nothing by that name
/// (`error` ENOENT) or the path cannot be walked (`error` says why; Windows gives ENOENT for both), else
/// the kind it names, kOther where it cannot be told.
KFileKind KKindOfTarget(const std::string& path, int* error = nullptr);
/// Whether `path` is input that can be read only once: a pipe, a character device, one of the process's
/// own descriptors.
bool KIsStreamPath(const std::string& path);
/// Whether `path` names a regular file holding more than `limit` bytes; false where it cannot be told.
bool KRegularFileLargerThan(const std::string& path, std::uint64_t limit);
/// Reads all of what `path` names: a regular file, a pipe, a character device, an own descriptor. 0, or
/// EFBIG when it holds more than `limit` bytes (a regular file that large is refused unread), EISDIR for a
/// folder, EINVAL for a socket or block device (`report.kind` says which), or the errno value.
int KReadInput(const std::string& path, std::string& bytes, std::uint64_t limit, KPathReport& report);
/// Writes all of `bytes` to what `path` names: a pipe, a character device or an own descriptor as it is,
/// anything else replaced whole by KFileReplacement under its KFileLock. 0, or EISDIR for a folder,
/// EINVAL for a socket (`report.kind`), or the errno value, `report` saying more.
int KWriteOutput(const std::string& path, const std::string& bytes, KPathReport& report);
/// Replaces the file `path` names whole, for a caller that holds its KFileLock; 0 or as KWriteOutput.
int KReplaceOutput(const std::string& path, const std::string& bytes, KPathReport& report);

}  // namespace Kestrune
