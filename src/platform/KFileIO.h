// Reading and writing whole files, streams and devices by their 8-bit paths, for kpreset: the plug-in
// itself reads through Xerces-C and writes through KFileReplacement.
#pragma once

#include <cstddef>
#include <string>

namespace Kestrune {

/// The standard streams by their descriptor numbers, as every platform's C run-time has them.
enum KStandardStream : int { kStandardInput = 0, kStandardOutput = 1, kStandardError = 2 };

/// Reads the file, pipe or device `path` names (UTF-8 on Windows) to its end, or its first `limit`
/// bytes, into `bytes`; 0, or the errno value of the failure.
int KReadFile(const std::string& path, std::string& bytes, std::size_t limit = static_cast<std::size_t>(-1));
/// Reads standard input to its end; 0 or the errno value.
int KReadStandardInput(std::string& bytes);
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

}  // namespace Kestrune
